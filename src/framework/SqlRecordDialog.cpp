/*
 * Carries the edit of one table row from opening to commit or withdrawal. OPEN sets the mode and
 * key, inserts or reads the row and raises m_open; until it succeeds, closing touches nothing in
 * the database. OK, Cancel and the window's close all pass through mayClose, which goes by
 * LOKPRESSED to write, to delete the row inserted at opening, or just to close. writeOnOk keeps
 * check, write and log in one transaction; its result says whether the dialog may close, not
 * whether anything was saved, which is what LOKPRESSED tells afterwards.
 */
#include "framework/SqlRecordDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/RowChanges.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/RecordDelete.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlQueries.h"
#include "sql/SqlTransaction.h"

TOLVARIN_REGISTER_ABSTRACT_CLASS(VELTOSQLDIALOG, QDialog)

void addRecordDialogButtons(QDialog* dialog, QBoxLayout* layout, const std::function<void()>& ok,
                            const std::function<void()>& cancel)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* okButton = buttons->addButton(QDialogButtonBox::Ok);
    okButton->setObjectName(QStringLiteral("OKButton"));
    QPushButton* cancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    cancelButton->setText(GLT({QStringLiteral("Ακύρωση"), QStringLiteral("Cancel"), QStringLiteral("İptal")}));
    layout->addWidget(buttons);
    // With the dialog as context object the connections end when it is destroyed, so the callbacks
    // may capture it.
    QObject::connect(okButton, &QPushButton::clicked, dialog, ok);
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, cancel);
}

VELTOSQLDIALOG::VELTOSQLDIALOG(QWidget* owner) : QDialog(owner)
{
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    addRecordDialogButtons(this, layout, [this] { OKBUTTON(); }, [this] { CANCELBUTTON(); });
}

VELTOSQLDIALOG::VELTOSQLDIALOG(QWidget* owner, const QString& resource) : QDialog(owner)
{
    DialogResource::build(this, resource);
    if (auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")))
        connect(ok, &QPushButton::clicked, this, [this] { OKBUTTON(); });
    if (auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")))
        connect(cancel, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
}

void VELTOSQLDIALOG::declareControls(const QList<ControlSpec>& specs)
{
    // m_form is null when a resource laid the dialog out, so the call then does nothing.
    if (m_form)
        m_controls.build(specs, this, m_form);
}

bool VELTOSQLDIALOG::OPEN(int mode, const QVariant& masterId, const QVariant& key, const QString& keyColumn)
{
    NUSERACTION = mode;
    NMASTERID = masterId;
    NDETAILID = key;
    CKEYFIELDNAME = keyColumn;
    if (NUSERACTION == 1 && LINSERTONOK) {
        // Nothing is stored before OK.
        NDETAILID = 0;
    } else if (NUSERACTION == 1) {
        if (CINSERTINTO.isEmpty()) {
            MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Δεν έχει δηλωθεί το INSERT INTO statement..."),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
            // Key 0 sends the flow into the check below, which reports the missing record and
            // makes OPEN return false.
            NDETAILID = 0;
        } else {
            NDETAILID = VELTOSQLINSERTROW(CTABLE, CINSERTINTO, CKEYFIELDNAME);
        }
    }
    const QString word = NUSERACTION == 1   ? GLT({QStringLiteral("Εισαγωγή"), QStringLiteral("New"), QStringLiteral("New")})
                         : NUSERACTION == 2 ? GLT({QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Edit")})
                                            : GLT({QStringLiteral("Προβολή"), QStringLiteral("View"), QStringLiteral("View")});
    setWindowTitle(CINITIALCAPTION + QStringLiteral(" - ") + word);
    m_row = RecordRow(CTABLE, CKEYFIELDNAME);
    // There is no stored row to read yet: m_row stays empty and the controls are not loaded.
    if (NUSERACTION == 1 && LINSERTONOK) {
        m_open = true;
        return true;
    }
    // m_open is still false on this path, so a later close neither writes nor deletes.
    if (NDETAILID.toLongLong() == 0 || !m_row.read(NDETAILID)) {
        VELTORECORDDOESNOTEXISTMESSAGE();
        return false;
    }
    m_controls.load(m_row.values());
    if (NUSERACTION == 3)
        m_controls.disableAll({});
    m_open = true;
    return true;
}

bool VELTOSQLDIALOG::OKBUTTON()
{
    // View mode skips the checks because nothing will be written. DATAVALIDATION runs only after
    // the controls' own checks have passed.
    if (NUSERACTION != 3 && !(m_controls.validate() && DATAVALIDATION()))
        return false;
    // Must be set before done(), because mayClose reads it there to tell OK from Cancel.
    LOKPRESSED = true;
    done(QDialog::Accepted);
    // done() returns nothing, so its outcome is read back: still visible means the write was
    // refused, and a result other than Accepted means the dialog closed without saving.
    if (isVisible() || result() != QDialog::Accepted) {
        LOKPRESSED = false;
        return false;
    }
    return true;
}

void VELTOSQLDIALOG::CANCELBUTTON()
{
    LOKPRESSED = false;
    done(QDialog::Rejected);
}

bool VELTOSQLDIALOG::MSGOTHERUSERHASCHANGED()
{
    return askLeaveAfterOtherUserChange();
}

QHash<QString, QVariant> VELTOSQLDIALOG::VALUESTOWRITE()
{
    return m_controls.changedValues();
}

bool VELTOSQLDIALOG::CHECKBEFOREWRITE(odbc::Connection&, const QHash<QString, QVariant>&)
{
    return true;
}

bool VELTOSQLDIALOG::mayClose()
{
    if (!m_open)
        return true;
    if (!LOKPRESSED) {
        // Edit, view and insert-on-OK have stored nothing by now, so there is nothing to take
        // back.
        if (NUSERACTION != 1 || LINSERTONOK)
            return true;
        // The row inserted at opening goes again, logged as a cancelled new row.
        return deleteRecordWithDetails(CTABLE, CKEYFIELDNAME, NDETAILID, {}, LOG_CANCEL_NEW) != DeleteResult::Failed;
    }
    if (NUSERACTION == 3)
        return true;
    return writeOnOk();
}

bool VELTOSQLDIALOG::writeOnOk()
{
    // Runs before the values are collected, so what the hook changes in the controls is written
    // too.
    PRECOMMIT();
    const QHash<QString, QVariant> values = VALUESTOWRITE();
    odbc::Connection* db = appSqlConnection();
    if (!db)
        return false;
    // The check of the hook and the write see the same stored rows.
    VELTOSQLTRANSACTION transaction(db, QStringLiteral("VELTOSQLDIALOG"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return false;
    if (!CHECKBEFOREWRITE(*db, values)) {
        transaction.CLOSE(false);
        return false;
    }
    if (NUSERACTION == 1 && LINSERTONOK) {
        const qint64 key = insertRow(*db, values);
        // The log entry belongs to the insert: if it fails, the new row is rolled back with it.
        if (key <= 0 || !recordActivityLog(LOG_NEW_RECORD, CTABLE, key, QString())) {
            transaction.CLOSE(false);
            return false;
        }
        if (!transaction.CLOSE(true))
            return false;
        // Set only after the commit; a failed attempt leaves the key at 0 and the next OK inserts
        // afresh.
        NDETAILID = key;
        noteRowChanged(CTABLE, key);
        m_row.read(key, db);
        POSTCOMMIT();
        return true;
    }
    switch (m_row.write(values, db)) {
    case RecordRow::WriteResult::Written:
    // Unchanged counts as success: it is logged, committed and followed by POSTCOMMIT just as a
    // real write is.
    case RecordRow::WriteResult::Unchanged:
        recordActivityLog(NUSERACTION, CTABLE, NDETAILID.toLongLong(), QString());
        if (!transaction.CLOSE(true))
            return false;
        POSTCOMMIT();
        return true;
    case RecordRow::WriteResult::Conflict:
        // The transaction ends before the question, so no locks are held while the user decides.
        transaction.CLOSE(false);
        if (MSGOTHERUSERHASCHANGED()) {
            // True lets the dialog close, while the cleared flag makes done() report Rejected.
            LOKPRESSED = false;
            return true;
        }
        m_row.takeStoredRowAsRead(db); // the next OK stores the entries
        return false;
    case RecordRow::WriteResult::Missing:
        transaction.CLOSE(false);
        LOKPRESSED = false;
        VELTORECORDDOESNOTEXISTMESSAGE();
        return true;
    case RecordRow::WriteResult::Failed:
        break;
    }
    transaction.CLOSE(false);
    return false;
}

qint64 VELTOSQLDIALOG::insertRow(odbc::Connection& db, const QHash<QString, QVariant>& values)
{
    QStringList columns = values.keys();
    // The database assigns the key, so it is left out whatever its letter case. With key column
    // ID, the values ID=5, NAME=A, CODE=7 give "( CODE, NAME ) VALUES ( ?, ? )" with the
    // parameters 7, A.
    columns.removeIf([this](const QString& c) { return c.compare(CKEYFIELDNAME, Qt::CaseInsensitive) == 0; });
    // A hash has no fixed order; sorting gives the same statement text for the same columns.
    columns.sort();
    QVariantList params;
    QStringList marks;
    for (const QString& column : columns) {
        params << values.value(column);
        marks << QStringLiteral("?");
    }
    const SqlDialect& dialect = SqlDialect::forConnection(db);
    const QString sql = dialect.insertKeyStatement(QStringLiteral("INSERT INTO ") + CTABLE + QStringLiteral(" ( ") +
                                                       columns.join(QStringLiteral(", ")) + QStringLiteral(" ) VALUES ( ") +
                                                       marks.join(QStringLiteral(", ")) + QStringLiteral(" )"),
                                                   CKEYFIELDNAME);
    odbc::Statement insert(db);
    if (!insert.execute(sql, params)) {
        reportSqlFailure(insert.lastError(), sql, false);
        return 0;
    }
    // Depending on the dialect, the key comes as a result row of the insert itself or from a
    // second query, which must run on the same connection.
    if (dialect.keyReturnedByInsert())
        return insert.next() ? insert.getInt64(0) : 0;
    odbc::Statement identity(db);
    if (!identity.execute(dialect.identityQuery()) || !identity.next()) {
        reportSqlFailure(identity.lastError(), dialect.identityQuery(), true);
        return 0;
    }
    return identity.getInt64(0);
}

void VELTOSQLDIALOG::done(int result)
{
    if (!mayClose())
        return; // the dialog stays open with the entries
    m_open = false;
    // Leaving without saving (another user's change kept) is no acceptance.
    QDialog::done(LOKPRESSED ? result : QDialog::Rejected);
}

void VELTOSQLDIALOG::closeEvent(QCloseEvent* event)
{
    // Closing the window counts as Cancel, so a row inserted at opening is deleted here too.
    LOKPRESSED = false;
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent calls reject() on a visible dialog, which comes back through done();
    // with m_open cleared, mayClose does not delete the row a second time.
    m_open = false;
    QDialog::closeEvent(event);
}
