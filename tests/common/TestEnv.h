// Test harness shared by every test executable.
//
// Before each test the listener in TestMain.cpp gives the test its own settings
// folder, data folder, temporary folder and ODBC ini file (ODBCINI), and
// installs a modal answerer that serves the answers the test queued with
// expectModal(). A dialog that no answer was queued for fails the test and is
// rejected, so a test never hangs on a dialog.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace testenv {

// Root of this test's private folders.
QString root();
// The test program's own temporary folder, for what lives as long as the
// program (a test's own temporary folder, its root(), is inside it too). It
// goes when the program ends, also when it crashes.
QString runTempFolder();
// Where a test puts a PostgreSQL server of its own: beside the run's shared
// throwaway server, which the server's user can reach (a private temporary
// folder it cannot) and which goes when the run stops that server.
QString serverFolderParent();
// tests/fixtures of the source tree, found from the test program's own folder.
QString fixturesDir();
// The sanitizers the tests are built with (README; CMake's TOLVARIN_SANITIZE),
// empty in a plain build.
QString sanitizers();
// What another user of the computer may leave for the program: a folder of
// the program's temporary folder's name ("tolvarin-0") in a folder all may
// write (as /tmp is, sticky bit and all), owned by "nobody" and open to all.
// Empty when it cannot be made (only root gives a folder away).
QString folderOfAnotherUser();
// The offscreen platform with a screen of 1280 x 1024, for a program a test
// starts: large enough that it shows no resolution warning.
QString largeScreenPlatform();

// Queues the answer for the next modal dialog or message box.
void expectModal(std::function<int(QDialog&)> answer);
// How many queued answers are still waiting.
int pendingModals();
// Every dialog that ran in this test, as "title: text" (message boxes) or "title".
QStringList shownModals();

// Ready-made answers for message boxes.
std::function<int(QDialog&)> clickButton(int standardButton); // a QMessageBox::StandardButton
std::function<int(QDialog&)> closeBox();                       // Escape / title-bar close

// The answer to the program's "save as" of an output (a PDF, a workbook): the
// proposed name is kept in `proposed`; `name`, when given, is typed in its
// place (a bare name stays in the proposed folder); then the dialog is accepted.
std::function<int(QDialog&)> acceptSaveAs(QString* proposed = nullptr, const QString& name = QString());

// PostgreSQL of the test run (started by scripts/test). Its data source is
// written into every test's ODBC ini as "TOLVARIN_PG" whenever it is up.
//
// Every test reaches a throwaway server over TCP as a practice's workstation
// reaches its server: over TLS (the server's certificate is made when it
// starts; its root is serverRootCertificate()), logging in with SCRAM and
// channel binding, the role's password in this test's ~/.pgpass (0600),
// which holds the run's test role "tolvarin" before each test starts (the
// lines of TOLVARIN_TEST_PG_PASSFILE). Nothing logs in over TCP without a
// password: a role a test makes logs in with passwordLogin(). Over the
// server's socket (TOLVARIN_TEST_PG_SOCKET_DIR) every role gets in on trust.
bool postgresAvailable();
QString postgresDataSource(); // "TOLVARIN_PG"
// The schema this test's PostgreSQL connections work in (their search_path).
QString postgresSchema();
// The SQLite data source of every test, a database file in the data folder.
QString sqliteDataSource(); // "TOLVARIN"
// "TOLVARIN_PW": the server's role that must give a password (its database
// tolvarin_pw, this test's schema in it). usePasswordRole() makes the schema
// and puts the password into this test's ~/.pgpass; false without the server.
bool usePasswordRole();
QString passwordRolePassword();
// What a data source on a throwaway server holds, as the program writes it
// for a practice's server: 127.0.0.1 and the port, the database and the
// role, TLS and channel binding required.
QList<QPair<QString, QString>> serverDataSourceAttributes(int port, const QString& database, const QString& role);
// " LOGIN PASSWORD '...'", for a role a test makes ("CREATE ROLE clerk" +
// passwordLogin("clerk")): the role logs in over TCP with the run's test
// password, which this test's ~/.pgpass now gives it.
QString passwordLogin(const QString& role);
// That password: the one of "tolvarin" and of every role made with passwordLogin().
QString testRolePassword();
// Adds the lines of a password file (a throwaway server's DIR/pgpass) to
// this test's ~/.pgpass.
void addPasswordsOf(const QString& pgpassFile);
// The root certificate of the run's server's certificate (sslrootcert, for
// sslmode=verify-full).
QString serverRootCertificate();
// Points "TOLVARIN_PG" for the rest of this test at a database of its own,
// owned by a role of its own without the superuser's rights (both named
// like the schema, which is made there too), so that a test may count on
// no other session on that database; both are dropped when the test ends.
// False without the server.
bool usePrivatePostgresDatabase();

} // namespace testenv
