// The memo edit dialog `VELTOEDITMEMODIALOG`: one long plain text under the
// caller's caption, with OK and Exit. Given a record, it shows and changes
// the record's field XMEMO; otherwise the caller reads XMEMO() after it closes.
#pragma once

#include <QDialog>

#include "office/RecordAccess.h"

class QPlainTextEdit;

class VELTOEDITMEMODIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOEDITMEMODIALOG(QWidget* owner, const QString& caption, RecordAccess record = {});

    QString CDIALOGCAPTION;
    bool LOKPRESSED = false;

    QString XMEMO() const;
    void XMEMO(const QString& value);
    // Shows the dialog modally.
    int SHOW();

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();

private:
    QPlainTextEdit* m_memo = nullptr;
    RecordAccess m_record;
};
