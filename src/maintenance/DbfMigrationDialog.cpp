/*
 * Moves the DBF data into an SQL database from a dialog and shows how far the work has come.
 * OKBUTTON connects first, then calls the checks and the copy of a DbfMigration in a fixed order
 * on the GUI thread, while the migration's two callbacks feed the labels and the table bar.
 * ENABLEDISABLECONTROLS takes the dialog through its states: 1 for input, 2 while running, 3 when
 * done. LINPROGRESS, set there, keeps the window open during a run, and LCONNECTED decides whether
 * closing the window drops the program's connection.
 */
#include "maintenance/DbfMigrationDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "maintenance/DbfMigration.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlStartup.h"

DDVELTOEXPORTDBF2SQL::DDVELTOEXPORTDBF2SQL(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("DDVeltoExportDbf2SQL"));
    m_status = DialogResource::control<QLabel>(this, QStringLiteral("CSTATUS"));
    m_table = DialogResource::control<QLabel>(this, QStringLiteral("CTABLE"));
    m_statusBar = DialogResource::control<QProgressBar>(this, QStringLiteral("STATUSBAR"));
    m_tableBar = DialogResource::control<QProgressBar>(this, QStringLiteral("TABLEBAR"));
    m_ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKButton"));
    m_exit = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    m_table->setFont(bold);
    connect(m_ok, &QPushButton::clicked, this, &DDVELTOEXPORTDBF2SQL::OKBUTTON);
    connect(m_exit, &QPushButton::clicked, this, &DDVELTOEXPORTDBF2SQL::CANCELBUTTON);
    ENABLEDISABLECONTROLS(1);
    NTOTALTABLES = int(AppDbfDataDictionary.size());
    CDATABASE(AppSettings.dataSourceName);
    CUSERNAME(QString());
    CPASSWORD(QString());
}

// The cast lets the const getters look up a control through the same call as the constructor.
QLineEdit* DDVELTOEXPORTDBF2SQL::edit(const char* name) const {
    return DialogResource::control<QLineEdit>(const_cast<DDVELTOEXPORTDBF2SQL*>(this),
                                              QString::fromLatin1(name));
}

QString DDVELTOEXPORTDBF2SQL::CDATABASE() const {
    return edit("CDATABASE")->text();
}
void DDVELTOEXPORTDBF2SQL::CDATABASE(const QString& value) {
    edit("CDATABASE")->setText(value);
}
QString DDVELTOEXPORTDBF2SQL::CUSERNAME() const {
    return edit("CUSERNAME")->text();
}
void DDVELTOEXPORTDBF2SQL::CUSERNAME(const QString& value) {
    edit("CUSERNAME")->setText(value);
}
QString DDVELTOEXPORTDBF2SQL::CPASSWORD() const {
    return edit("CPASSWORD")->text();
}
void DDVELTOEXPORTDBF2SQL::CPASSWORD(const QString& value) {
    edit("CPASSWORD")->setText(value);
}
QString DDVELTOEXPORTDBF2SQL::CSTATUS() const {
    return m_status->text();
}

// Only state 1 enables OK, so after a run (state 3) the user can read the result and leave, but
// not start again. The edits become read-only in state 2 rather than disabled.
void DDVELTOEXPORTDBF2SQL::ENABLEDISABLECONTROLS(int state) {
    const bool running = state == 2;
    for (const char* name : {"CDATABASE", "CUSERNAME", "CPASSWORD"})
        edit(name)->setReadOnly(running);
    for (const char* name : {"CSTATUSTXT", "CSTATUS", "CSTATUSPROGRESSTXT", "STATUSBAR"})
        DialogResource::control<QWidget>(this, QString::fromLatin1(name))->setEnabled(running);
    for (const char* name : {"CTABLETXT", "CTABLE", "CTABLEPROGRESSTXT", "TABLEBAR"})
        DialogResource::control<QWidget>(this, QString::fromLatin1(name))->setEnabled(running);
    // The loops above have just disabled the status group; its caption and label come back so that
    // the result can be read.
    if (state == 3) {
        DialogResource::control<QWidget>(this, QStringLiteral("CSTATUSTXT"))->setEnabled(true);
        m_status->setEnabled(true);
    }
    // Both labels are emptied here, so a result text must be set after this call, as OKBUTTON
    // does.
    if (state != 2) {
        m_status->clear();
        m_table->clear();
        edit("CDATABASE")->setFocus();
    }
    m_ok->setEnabled(state == 1);
    m_exit->setEnabled(!running);
    LINPROGRESS = running;
}

// The settings take the typed values before the attempt and keep them if it fails. The name is
// trimmed and put in upper case: " velto " becomes "VELTO".
bool DDVELTOEXPORTDBF2SQL::CONNECTTODATABASE() {
    AppSettings.dataSourceName = CDATABASE().trimmed().toUpper();
    AppSettings.sqlLoginName = CUSERNAME().trimmed();
    AppSettings.sqlLoginPassword = CPASSWORD().trimmed();
    auto connection = std::make_unique<odbc::Connection>();
    const bool opened = connection->open(AppSettings.dataSourceName, sqlLoginAttributes());
    // Taken before the move below, which leaves `connection` empty.
    const QString reason = connection->lastError().message();
    setAppSqlConnection(std::move(connection));
    if (!opened)
        VELTOWARNINGBOX(QStringLiteral("Απέτυχε η σύνδεση με την βάση δεδομένων") + CR + CR +
                        reason);
    return opened;
}

void DDVELTOEXPORTDBF2SQL::advanceStatus() {
    m_statusBar->setValue(m_statusBar->value() + 1);
}

void DDVELTOEXPORTDBF2SQL::OKBUTTON() {
    // A failed connection returns with the dialog still in state 1, so the login can be corrected
    // and tried again.
    LCONNECTED = CONNECTTODATABASE();
    if (!LCONNECTED)
        return;
    ENABLEDISABLECONTROLS(2);
    m_statusBar->setRange(0, NSTATUSPROGRESSTOTAL);
    m_statusBar->setValue(0);
    // The migration works on the program's connection by reference, so that connection must not be
    // replaced until the run is over.
    DbfMigration migration(*appSqlConnection(), AppDbfDataDictionary, AppSettings.dataSourceName);
    migration.onStatus = [this](const QString& text) {
        m_status->setText(text);
        // Each new step starts the table bar again. The floor of 1 matters because a range of 0 to
        // 0 turns a QProgressBar into a busy indicator.
        m_tableBar->setRange(0, std::max(1, NTOTALTABLES));
        m_tableBar->setValue(0);
        // The work blocks this thread, so the labels and bars are painted from here. User input is
        // held back, so no click can start something in the middle of a step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    migration.onTable = [this](const QString& title, int done, int) {
        m_table->setText(title);
        m_tableBar->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The first failure makes `ok` false and the && skips the remaining steps, though the bar
    // still advances. It stands at 4 of 5 while COPYDATA runs.
    bool ok = migration.ISDATABASEEMPTY();
    advanceStatus();
    ok = ok && migration.CHECKTABLES();
    advanceStatus();
    ok = ok && migration.CHECKFIELDS();
    advanceStatus();
    ok = ok && migration.CHECKIDS();
    advanceStatus();
    ok = ok && migration.COPYDATA();
    ENABLEDISABLECONTROLS(3);
    m_statusBar->setValue(0);
    m_tableBar->setValue(0);
    m_status->setText(ok ? QStringLiteral("Η διαδικασία ολοκληρώθηκε με επιτυχία.")
                         : QStringLiteral("Η διαδικασία δεν ολοκληρώθηκε με επιτυχία."));
    // Old dates are listed only after a successful copy, one line for each date with its table,
    // record and field.
    if (ok && !migration.oldDates().isEmpty()) {
        QString lines;
        for (const DbfMigrationOldDate& old : migration.oldDates())
            lines += CR + QStringLiteral("%1, εγγραφή %2, %3: %4")
                              .arg(old.table)
                              .arg(old.record)
                              .arg(old.field, old.date.toString(QStringLiteral("dd/MM/yyyy")));
        MSGBOX(QStringLiteral("Προσοχή!"),
               QStringLiteral(
                   "Οι παρακάτω ημερομηνίες είναι πριν από το 1753 και μεταφέρθηκαν όπως ήταν. "
                   "Ελέγξτε τις:") +
                   lines,
               QStringLiteral("!"), QStringLiteral("O"), 1);
    }
}

// Calls QDialog::reject directly, past the override below, so the connection made here stays in
// place for the program.
void DDVELTOEXPORTDBF2SQL::CANCELBUTTON() {
    LINPROGRESS = false;
    LCONNECTED = false;
    m_leaving = true;
    QDialog::reject();
}

// The way out by Escape or the window's close button: refused during a run, and otherwise the
// connection opened here is dropped.
void DDVELTOEXPORTDBF2SQL::reject() {
    if (!QUERYCLOSE())
        return;
    if (LCONNECTED && !m_leaving)
        setAppSqlConnection(nullptr);
    LCONNECTED = false;
    QDialog::reject();
}

// QDialog::closeEvent goes on to call reject(), so the connection is dealt with there.
void DDVELTOEXPORTDBF2SQL::closeEvent(QCloseEvent* event) {
    if (!QUERYCLOSE()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

TOLVARIN_REGISTER_CLASS(DDVELTOEXPORTDBF2SQL, QDialog, QWidget)
