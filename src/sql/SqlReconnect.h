// After a lost connection to the database server: the user may wait for the
// server and connect again, or end the program, which stays the last choice.
// The application connection and the second one are made again in place (the
// windows and table objects holding them work on), so what the open windows
// hold is kept and a save that failed can be made again. A transaction the
// loss cut off is never finished on the new session (odbc::Connection::
// reconnect): its work was rolled back by the server with the old one.
#pragma once

#include <functional>

enum class ReconnectAnswer {
    Reconnected, // both connections work again
    EndProgram,  // the user chose to end the program
    AlreadyAsked // another failure is being answered already: nothing to do
};

// Shows the choice (again after a failed try, with the server's words) until
// the connections work again or the user ends the program.
ReconnectAnswer offerReconnect();
