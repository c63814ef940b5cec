// `VELTORTFZOOMDIALOG`: the rich-text twin of the memo zoom dialog: one rich
// text (RTF) in a large rich edit, handed back after OK. Ready comments come
// from the standard rich-text picker (SUGGESTBUTTON) or from the caller's
// table (SELECTREADYCOMMENTS) and go in where the user right-clicked.
#pragma once

#include <QDialog>

#include "dialogs/ReadyCommentsInsert.h"

class RICHEDIT;

class VELTORTFZOOMDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTORTFZOOMDIALOG(QWidget* owner, const QString& rtfText, const QString& caption,
                       const ReadyCommentsInfo& readyComments = {});

    QString CRTFTEXT;
    QString CDIALOGCAPTION;
    ReadyCommentsInfo AREADYCOMMENTSINFO;
    bool LREADYCOMMENTS_ACTIVE = false;
    bool LOKPRESSED = false;
    int NLASTSTARTPOS = 0;

    RICHEDIT* RTFTEXT() const { return m_edit; }
    int SHOW();

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();
    void SUGGESTBUTTON();
    void SELECTREADYCOMMENTS();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SETCURSORTOEND();

    RICHEDIT* m_edit = nullptr;
};
