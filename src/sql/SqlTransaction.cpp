/*
 * Runs a named transaction through the connection's own begin, commit and rollback calls, with an
 * optional on-top window asking the user to wait. INIT stores the connection and name and has
 * SETUP derive the message; OPEN shows the window and begins, CLOSE ends the work and closes the
 * window. Both hand their outcome to finish, which reports a failure and returns the result
 * unchanged. The connection is borrowed and not deleted here.
 */
#include "sql/SqlTransaction.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlExecute.h"

VELTOSQLTRANSACTION::VELTOSQLTRANSACTION(odbc::Connection* connection, const QString& name)
{
    INIT(connection, name);
}

VELTOSQLTRANSACTION::~VELTOSQLTRANSACTION()
{
    // Removes a window still up because CLOSE was not called; deleting null does nothing.
    delete OWAIT.data();
}

void VELTOSQLTRANSACTION::INIT(odbc::Connection* connection, const QString& name)
{
    OCONNECTION = connection;
    CTRANSACTION = name;
    SETUP();
}

void VELTOSQLTRANSACTION::SETUP()
{
    // Built from CTRANSACTION, so the name must be set before SETUP runs.
    CWAITMESSAGE = (GNLANGUAGE == LANGUAGE_GREEK && !GLFORCEENGLISH)
                       ? QStringLiteral("Ενημερώνονται αρχεία ( ") + CTRANSACTION + QStringLiteral(" )...")
                       : QStringLiteral("Updating files ( ") + CTRANSACTION + QStringLiteral(" )...");
    // INIT resets these through SETUP, so a caller's own choice has to come after it.
    LWAITSHOW = true;
    LDISTRIBUTED = false;
}

bool VELTOSQLTRANSACTION::finish(const QString& statement, bool ok)
{
    if (!ok) {
        const odbc::Error error = OCONNECTION ? OCONNECTION->lastError()
                                              : odbc::Error::local(QStringLiteral("08003"),
                                                                   QStringLiteral("Connection not open"));
        if (OCONNECTION)
            reportSqlFailure(error, statement, false);
    }
    if (LDEBUGMSGBOX) {
        const QString text = statement + QStringLiteral(" : ") + (ok ? QStringLiteral(".T.") : QStringLiteral(".F."));
        // The lambda holds its own copy of the text, so it does not depend on finish still
        // running.
        odbc::whenNoWorkHeld([text] { MSGBOX(QVariant(text)); });
    }
    return ok;
}

bool VELTOSQLTRANSACTION::OPEN()
{
    if (LWAITSHOW) {
        auto* window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(new QLabel(CWAITMESSAGE, window));
        window->show();
        OWAIT = window;
    }
    // This text is not executed here; it names the step in finish's reports.
    const QString statement = (LDISTRIBUTED ? QStringLiteral("BEGIN DISTRIBUTED TRANSACTION ")
                                            : QStringLiteral("BEGIN TRANSACTION ")) +
                              CTRANSACTION;
    bool ok = OCONNECTION && OCONNECTION->isOpen() && !OCONNECTION->isLost();
    if (ok) {
        // Work of single statements is already ended; a read still open is ended
        // here so the transaction starts from the current state of the database.
        if (!OCONNECTION->inTransaction())
            ok = OCONNECTION->commit();
        if (ok)
            OCONNECTION->beginTransaction();
    }
    return finish(statement, ok);
}

bool VELTOSQLTRANSACTION::CLOSE(bool commit)
{
    const QString statement =
        (commit ? QStringLiteral("COMMIT TRANSACTION ") : QStringLiteral("ROLLBACK TRANSACTION ")) + CTRANSACTION;
    bool ok = OCONNECTION && OCONNECTION->isOpen() && !OCONNECTION->isLost();
    if (ok)
        ok = commit ? OCONNECTION->commit() : OCONNECTION->rollback();
    // OWAIT turns null by itself if the user closed the window, because closing deletes it.
    if (LWAITSHOW && OWAIT)
        OWAIT->close();
    return finish(statement, ok);
}
