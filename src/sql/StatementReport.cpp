/*
 * Shows a failed statement in a message box, in English or Greek: SQL state and message first,
 * then the statement's text after two carriage returns.
 */
#include "sql/StatementReport.h"

#include "app/Globals.h"
#include "app/MessageBox.h"
#include "platform/odbc/OdbcStatement.h"

void reportStatementFailure(const odbc::Statement& statement)
{
    const odbc::Error& error = statement.lastError();
    MSGBOX(AppEnglish ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           error.state() + QStringLiteral(": ") + error.message() + QStringLiteral("\r\r") +
               statement.lastStatement(),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}
