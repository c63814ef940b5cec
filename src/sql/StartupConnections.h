// The connections the start-up opens, opened once and ahead of it.
//
// The data-source check connects to see that the data source works; that
// connection is kept and becomes the application connection, instead of a
// second one being opened to the same database. Both it and the second
// connection can be opened ahead, on a thread of their own, while the splash
// screen shows: connecting (loading the driver, the database reading its
// schema) is a large part of the start-up, and the thread's work does not
// wait for the window system's.
//
// Each step takes the connection meant for it when it was opened for the
// same data source, login and ODBC settings file, waiting for the thread if it
// is still connecting; otherwise it opens its own, as before, and reports its
// own failure. An embedded database whose file is missing is not opened ahead
// nor by the check: the driver would make it anew, empty, before the start-up
// has looked at what a restore left.
#pragma once

#include <QString>
#include <memory>

#include "platform/odbc/OdbcConnection.h"

namespace startupconnections {

enum class Purpose { Application, Second };

// Starts opening both connections on a thread of their own (once).
void openAhead(const QString& dataSource, const odbc::Attributes& attributes);
// The connection opened ahead or kept for `purpose`, if it was made for this
// data source and login and is open; null otherwise (the caller opens its own).
std::unique_ptr<odbc::Connection> take(Purpose purpose, const QString& dataSource,
                                       const odbc::Attributes& attributes);
// Keeps the data-source check's open connection for the application's use.
void keepForApplication(std::unique_ptr<odbc::Connection> connection, const QString& dataSource,
                        const odbc::Attributes& attributes);
// Closes whatever nobody took (the start-up ended early).
void dropUntaken();
// Returns once the thread opening ahead has ended (the driver manager's
// settings are then the calling thread's alone).
void waitForOpenedAhead();

// False when the data source names an embedded database file that is not
// there, or that the program does not open (a link or another user's file at
// its name or its journals', databaseFileRefusal): the start-up's own
// connection makes the one, and says why of the other, without a connection
// opened before it.
bool databaseFileReady(const QString& dataSource);

} // namespace startupconnections
