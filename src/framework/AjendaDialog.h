// VELTOAJENDADIALOG: the base of an appointment record dialog opened from a
// page window. It takes its mode and the identifiers of the row it edits from
// a parameter array {mode, master id, detail id, detail record number, link
// id}, shows the mode in its caption, is read-only in view mode, and hands its
// outcome back through public fields the page reads after the dialog closed.
// A concrete appointment dialog derives from it and does the editing.
#pragma once

#include <QDialog>
#include <QVariant>

class VELTOAJENDADIALOG : public QDialog {
    Q_OBJECT
public:
    // `resource` names the dialog layout (empty: the subclass builds its own
    // controls before calling POSTINIT).
    VELTOAJENDADIALOG(QWidget* owner, const QString& resource, const QVariantList& parameters);

    // Takes the mode and identifiers from parameters 1 to 4.
    virtual void PREINIT(const QVariantList& parameters);
    // Caption by mode, read-only controls in view mode; a subclass sets its
    // fields and its controls first, then calls this.
    virtual void POSTINIT();
    void SETWINDOWCAPTION();

    int NUSERACTION = 0; // 1 new, 2 edit, 3 view
    qint64 NMASTERID = 0;
    qint64 NDETAILID = 0;
    qint64 NDETAILRECNO = 0;
    bool LOKPRESSED = false;
    QObject* OAPP = nullptr;
    QString CINITIALCAPTION;
    QVariantList APARAMETERS; // as given; a subclass may read the fifth
};
