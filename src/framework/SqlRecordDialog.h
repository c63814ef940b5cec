// VELTOSQLDIALOG: a modal dialog that edits one row of an SQL table in mode 1
// new (the row is inserted when the dialog opens and removed again on Cancel),
// 2 edit or 3 view (nothing can be changed, nothing is written). OK writes the
// changed columns only while the stored row is still as read; otherwise the
// user is asked, and a failed write keeps the dialog open with the entries.
#pragma once

#include <QDialog>
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/ControlTable.h"
#include "framework/RecordRow.h"

class QBoxLayout;

// The OK and Cancel row of a record dialog (buttons named OKButton and
// CancelButton), added to the dialog's layout.
void addRecordDialogButtons(QDialog* dialog, QBoxLayout* layout, const std::function<void()>& ok,
                            const std::function<void()>& cancel);

class QFormLayout;
class VELTOSQLTABLE;

namespace odbc {
class Connection;
}

class VELTOSQLDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit VELTOSQLDIALOG(QWidget* owner = nullptr);
    // Laid out by a dialog resource instead of the form: its OKBUTTON and
    // CANCELBUTTON are the dialog's buttons; declareControls is not used.
    VELTOSQLDIALOG(QWidget* owner, const QString& resource);

    // Fields a concrete dialog sets in its constructor.
    QString CTABLE;
    QString CINSERTINTO; // makes the row of a new record (the master's value in it)
    QString CINITIALCAPTION;
    // A new record is inserted only by OK, with the values of VALUESTOWRITE,
    // so no half-made row is ever stored; CINSERTINTO is then not used.
    bool LINSERTONOK = false;
    // The table object its opener handed it (a page's SDIALOGTABLE); none by default.
    std::shared_ptr<VELTOSQLTABLE> OSERVER;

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
    // The columns OK writes (insert: every column of the new row); by default
    // the bound controls the user changed.
    virtual QHash<QString, QVariant> VALUESTOWRITE();
    // Runs inside the transaction that writes, before the write; false keeps
    // the dialog open with the entries. Its message waits for the rollback
    // (odbc::whenNoWorkHeld): nothing asks the user while the locks stand.
    virtual bool CHECKBEFOREWRITE(odbc::Connection& connection, const QHash<QString, QVariant>& values);
    // The row as read at opening (empty for a new record inserted on OK).
    const RecordRow& row() const { return m_row; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool mayClose();
    bool writeOnOk();
    // Inserts the new row; its key, or 0 after the failure report.
    qint64 insertRow(odbc::Connection& db, const QHash<QString, QVariant>& values);
    QFormLayout* m_form = nullptr;
    ControlTable m_controls;
    RecordRow m_row;
    bool m_open = false;
};
