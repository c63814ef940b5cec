// The application connection: the one ODBC connection, opened at start-up and
// kept for the run, on which the statement functions and table classes work.
#pragma once

#include <QHash>
#include <QStringList>

#include <memory>

#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlDialect.h"

// The application connection, or null when none is open.
odbc::Connection* appSqlConnection();
// Makes `connection` the application connection (an earlier one is closed).
void setAppSqlConnection(std::unique_ptr<odbc::Connection> connection);
// Closes and forgets the application connection.
void dropAppSqlConnection();
// The dialect of the application connection (SQLite's when none is open).
const SqlDialect& appSqlDialect();
// The program's greek_upper() of `expression` (its own text: a column name)
// on the application connection, as the dialect writes it (SqlDialect::greekUpper).
QString appGreekUpper(const QString& expression);
// The program's order of names on every server, for `expression` (its own
// text: a column name): its greek_upper() form, so that case and accents do
// not move a name, then the text itself, both in byte order (the order of
// the patients' name index). appNameOrderBy gives them as an ORDER BY list
// ("DESC" after each when `descending`); appNameOrderKeys as the keys a
// list's order is expanded by (orderKeysExpanded), for each column given.
QStringList appNameOrder(const QString& expression);
QString appNameOrderBy(const QString& expression, bool descending = false);
QHash<QString, QStringList> appNameOrderKeys(const QStringList& columns);
// The name every session of this workstation carries on the server, for the
// other workstations to see (a restore lists them): the program, the
// computer and the account. Every connection the program opens is named so.
QString workstationSessionName();
// Appends a line (`what`: `words`) to the program's log, tolvarin.log in the
// data folder (the user's alone): what the server or one of its tools said,
// where the message on the screen says in the user's language what
// happened, and what a restore put in the database's place. The log's path.
QString writeProgramLog(const QString& what, const QString& words);
// Gives back the memory SQLite keeps for the pages the application connection
// has read (its page cache); later statements read them again from the file,
// which the system's cache still holds. Nothing on other servers.
void releaseAppSqlCache();

// Opens a data source and makes it the application connection for the life of
// the object, restoring none afterwards (tests, tools).
class ScopedAppSqlConnection {
public:
    explicit ScopedAppSqlConnection(const QString& dataSource, const odbc::Attributes& attributes = {});
    ~ScopedAppSqlConnection();
    bool isOpen() const { return appSqlConnection() && appSqlConnection()->isOpen(); }
    odbc::Error error() const { return m_error; }

private:
    odbc::Error m_error;
};
