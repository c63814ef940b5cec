// VELTODOCDIALOG: the record dialog of one document link, a row of table
// Documents: a file or folder (the full path, the file stays where it is)
// with a date, the doctor, a category and a comment, hanging on a master row
// (the patient: column ACode). It opens in mode 1 new, 2 edit or 3 view
// (nothing can be changed, nothing is written). A new row is inserted only
// by OK, so an abandoned one leaves nothing behind; an edit is written only
// while the stored row is still as read (otherwise the user is asked).
//
// Opening, as the page windows run their row editors: OPEN(mode, master key,
// document key or 0, key column), then modally; afterwards LOKPRESSED tells
// whether OK saved, NMASTERID gives the master key and NDETAILID the key of
// the saved row.
#pragma once

#include <QDialog>
#include <QVariant>

#include "framework/ControlTable.h"
#include "framework/RecordRow.h"

class QComboBox;
class QFormLayout;

class VELTODOCDIALOG : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
    Q_PROPERTY(QVariant NMASTERID MEMBER NMASTERID)
    Q_PROPERTY(QVariant NDETAILID MEMBER NDETAILID)
    Q_PROPERTY(int NUSERACTION MEMBER NUSERACTION)
    Q_PROPERTY(QString CKEYFIELDNAME MEMBER CKEYFIELDNAME)
public:
    explicit VELTODOCDIALOG(QWidget* owner = nullptr);

    // False (after the message) when the row to edit is not stored.
    Q_INVOKABLE bool OPEN(int mode, const QVariant& masterId, const QVariant& key, const QString& keyColumn);
    Q_INVOKABLE bool OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
    // The file pickers beside the path.
    Q_INVOKABLE void SELECTFILE();
    Q_INVOKABLE void SELECTFOLDER();

    QString CTABLE = QStringLiteral("Documents");
    QString CMASTERFIELDNAME = QStringLiteral("ACode");
    int NUSERACTION = 0;
    QVariant NMASTERID;
    QVariant NDETAILID;
    QString CKEYFIELDNAME = QStringLiteral("ID");
    bool LOKPRESSED = false;

    ControlTable& controls() { return m_controls; }

private:
    bool DATAVALIDATION();
    bool insertRow();
    bool writeRow();
    QHash<QString, QVariant> comboValues() const;
    static void fillCombo(QComboBox* combo, const QVariantList& rows);
    static void selectId(QComboBox* combo, const QVariant& id);

    QFormLayout* m_form = nullptr;
    ControlTable m_controls;
    QComboBox* m_doctor = nullptr;
    QComboBox* m_category = nullptr;
    RecordRow m_row;
    QVariant m_doctorRead;
    QVariant m_categoryRead;
};
