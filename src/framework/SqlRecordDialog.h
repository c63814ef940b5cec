// VELTOSQLDIALOG: a modal dialog that edits one row of an SQL table in mode 1
// new (the row is inserted when the dialog opens and removed again on Cancel),
// 2 edit or 3 view (nothing can be changed, nothing is written). OK writes the
// changed columns only while the stored row is still as read; otherwise the
// user is asked, and a failed write keeps the dialog open with the entries.
#pragma once

#include <QDialog>
#include <QVariant>

#include "framework/ControlTable.h"
#include "framework/RecordRow.h"

class QFormLayout;

class VELTOSQLDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit VELTOSQLDIALOG(QWidget* owner = nullptr);

    // Fields a concrete dialog sets in its constructor.
    QString CTABLE;
    QString CINSERTINTO; // makes the row of a new record (the master's value in it)
    QString CINITIALCAPTION;

    // The parameter array {mode, master value, key (0 for new), key column};
    // false (after the ghost-record message) when there is no row to edit.
    bool OPEN(int mode, const QVariant& masterId, const QVariant& key, const QString& keyColumn);

    void declareControls(const QList<ControlSpec>& specs);
    ControlTable& controls() { return m_controls; }

    int NUSERACTION = 0;
    QVariant NMASTERID;
    QVariant NDETAILID;
    QString CKEYFIELDNAME;
    bool LOKPRESSED = false;

    bool OKBUTTON();
    void CANCELBUTTON();

    virtual bool DATAVALIDATION() { return true; }
    virtual void PRECOMMIT() {}
    virtual void POSTCOMMIT() {}
    virtual bool MSGOTHERUSERHASCHANGED();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool mayClose();
    QFormLayout* m_form = nullptr;
    ControlTable m_controls;
    RecordRow m_row;
    bool m_open = false;
};
