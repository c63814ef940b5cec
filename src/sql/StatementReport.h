// The report of a statement the server refused, for the start-up checks that
// run their own statements: SQL state, server message and the statement.
#pragma once

namespace odbc {
class Statement;
}

void reportStatementFailure(const odbc::Statement& statement);
