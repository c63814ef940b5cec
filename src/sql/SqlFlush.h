// Closing a connection and opening it again (the data migration calls it for
// the application connection, the calendar synchronisation for its own).
#pragma once

#include <QString>
#include <memory>

#include "platform/odbc/OdbcConnection.h"

// Reopens the application connection; with no arguments on the settings'
// data source and login. True when it is open again.
bool FLUSHSQLDATA();
bool FLUSHSQLDATA(const QString& dataSource, const QString& user, const QString& password);
// The same on the connection held in `connection`, replaced by the new one.
bool FLUSHSQLDATAEXTCONN(const QString& dataSource, const QString& user, const QString& password,
                         std::unique_ptr<odbc::Connection>& connection);

// Every NUL, carriage return and line feed of the text becomes a blank.
QString VELTOSQLMEMOCLEARALL(const QString& text);
