// System and process functions: letting waiting events through, starting
// programs (with or without a bounded wait), the start parameters, the
// computer and session names, the number separators, the read-only look and
// the child-control helpers, the DBF column test and the display text of a
// multiple selection. Programs start from argument lists, never a shell.
#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

void VELTOEXECWHILEEVENT();
// Gives the heap's free pages back to the system: the start-up's windows and
// reads that are gone leave them behind, scattered through the heap.
void releaseFreedMemory();
// Called first, before any thread starts: the few threads of the program and
// of Qt allocate from the heap's one arena rather than each from an arena of
// its own, and Qt's painting hands a large fill to one helper thread rather
// than to one per core; each such thread or arena would otherwise keep its
// pages for the rest of the run.
void limitThreadMemory();
// Thousands "." and decimal "," for the program's number formatting.
void SETGREEKFORMAT();
// The host name, at most 15 characters.
QString VELTOGETCOMPUTERNAME();
// The name of the system account the program runs as: from the account
// database, else $USER or $LOGNAME (a session may set neither).
QString workstationUserName();

// Starts the program with the arguments (split like a command line: blanks
// separate, double quotes group, no shell) and waits for its end, at most
// (mostWaits + 1) half-seconds. False when it cannot start or does not end in time;
// the program then keeps running.
bool VELTOEXECWAIT(const QString& program, const QString& arguments, int mostWaits);
// Starts the program without waiting, in `currentFolder` when given. The
// process id, 0 when it could not start. `commandLine` holds the arguments.
qint64 VELTORUNEXEVIAPROCESS(const QString& application, const QString& commandLine,
                             const QString& currentFolder = QString());

// The parameters after the program name, upper-cased.
QString VELTOGETSTARTPARAMETERS();
QString startParametersOf(const QStringList& arguments);

// The session name: the SESSIONNAME environment value where the environment
// sets one; otherwise "Console" for the machine's own screen, or the remote
// session: the X display of another host, else "SSH " and the client address.
QVariant VELTOOLEGETSESSIONID();
// The same from the values given (DISPLAY, SSH_CONNECTION).
QString linuxSessionName(const QString& display, const QString& sshConnection);

// The read-only look: navy text and no focus for read only, black and focus for
// editable, unless a colour is given; check boxes are disabled instead.
void SETREADONLY(QWidget* control, bool readOnly, const QColor& colour = QColor());
// False for no window and for one that has been destroyed.
bool ISVALIDWINDOW(const QPointer<QWidget>& window);
void SETZORDERLAST(QWidget* control);
// The direct children of the window whose class is exactly `className`.
QList<QWidget*> GETALLCONTROLS(const QWidget* window, const QString& className);

// True when the DBF file opens (shared) and has the field.
bool VELTODBFCOLUMNEXISTS(const QString& dbfFile, const QString& fieldName);

// One line for a multiple selection: the first `width` characters of each
// item's text (all of it for a single item), "," between, "NOT:" in front when negated.
QString SETDISPLAYSTRING(const QList<QStringList>& items, const QVariant& unused = QVariant(),
                         int width = 0, const QVariant& negated = QVariant());

// The update server's account: host ("UpdateServerHost", which may name its
// port) and user ("UpdateServerUser") from the settings, the password sealed
// in the workstation's secret store (never the settings file), port 21, mode 0.
void VELTOOURFTPCONNECTIONINFO(QString& host, QString& user, QString& password, int& port,
                               int& mode);
// The owner-only file an installation may leave the password in; its first
// use moves it into the secret store.
QString updateServerPasswordFile();
// Empty when none is kept.
QString updateServerPassword();
bool setUpdateServerPassword(const QString& password);

// True when the program runs as root or as a member of the administrators'
// groups (sudo, wheel, admin).
bool VELTOISUSERADMINISTRATOR();
// Replaces the check above (tests); an empty function restores it.
void setAdministratorCheck(std::function<bool()> check);
// True when the program runs as root (its effective user): what must never
// run as root (the web pages) asks this.
bool runsAsRoot();
// Replaces the check above: the test harness, which CI runs as root, has each
// test see an ordinary user unless the test says otherwise; an empty function
// restores it.
void setRootCheck(std::function<bool()> check);
// The session line of the about dialog: the given session, else this
// session's name, without surrounding blanks.
QString VELTOGETSESSIONINFOTEXT(const QString& session = QString());
