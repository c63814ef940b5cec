/*
 * Gathers the calls through which the program deals with its system: memory limits, account and
 * session names, child processes, widget looks, a DBF column test, the update server's account and
 * the privilege checks. The functions are largely independent of one another. What they share is
 * the pair of separators in AppRuntime and two replaceable checks, one for administrators and one
 * for root, which are asked before the real system calls. The update password comes from the
 * secret store first and from a file only when the store has none.
 */
#include "core/SystemFunctions.h"

#include <grp.h>
#include <malloc.h>
#include <pwd.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextEdit>
#include <QThreadPool>
#include <QWidget>

#include "core/AppSettings.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "platform/dbf/DbfTable.h"
#include "platform/process/ChildProcess.h"
#include "platform/settings/AppPaths.h"
#include "platform/settings/SecretStore.h"

void releaseFreedMemory()
{
    malloc_trim(0);
}

// The limit of one thread holds for everything that uses the global pool: its tasks run one after
// another, and a task that waits there for another queued task would never end.
void limitThreadMemory()
{
    mallopt(M_ARENA_MAX, 1);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

// Lets user input through as well, so a command can start inside the caller's loop; runResponsive,
// in contrast, holds input back.
void VELTOEXECWHILEEVENT() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Both separators change together, since one character in both roles would make numbers ambiguous.
// Afterwards formatAppNumber shows 1234.5 with two decimals as 1.234,50.
void SETGREEKFORMAT() {
    AppRuntime.thousandsSeparator = QLatin1Char('.');
    AppRuntime.decimalSeparator = QLatin1Char(',');
}

QString workstationUserName()
{
    // The record belongs to the C library and may be overwritten by a later look-up, so the name
    // is copied into a QString at once. An account without an entry falls through to the
    // environment.
    if (const passwd* account = ::getpwuid(::geteuid()); account && account->pw_name && *account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

QString VELTOGETCOMPUTERNAME() {
    return GETREGISTRYCOMPUTERNAME().left(15);
}

bool VELTOEXECWAIT(const QString& program, const QString& arguments, int mostWaits) {
    ChildProcess child;
    // Callers quote a program path that holds blanks.
    QString name = program.trimmed();
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    if (!child.start(name, QProcess::splitCommand(arguments)))
        return false;
    // The limit is in milliseconds: mostWaits 3 gives 2000, while 0 and negative values both give
    // 500.
    return child.waitForEnd((std::max(mostWaits, 0) + 1) * 500);
}

qint64 VELTORUNEXEVIAPROCESS(const QString& application, const QString& commandLine,
                             const QString& currentFolder) {
    QStringList words = QProcess::splitCommand(commandLine);
    QString program = application.trimmed();
    // Without an application the first word of the command line is the program: "tool -x 1" starts
    // tool with -x and 1. With an application given, every word is an argument.
    if (program.isEmpty()) {
        if (words.isEmpty())
            return 0;
        program = words.takeFirst();
    }
    ChildProcess child;
    if (!child.start(program, words, currentFolder.trimmed()))
        return 0;
    return child.pid();
}

QString startParametersOf(const QStringList& arguments) {
    // The first argument is the program itself and is dropped: prog, /a, b gives "/A B".
    // Upper-casing covers values too, so a parameter whose case matters cannot be read from here.
    return arguments.mid(1).join(u' ').trimmed().toUpper();
}

QString VELTOGETSTARTPARAMETERS() {
    return startParametersOf(QCoreApplication::arguments());
}

// A display on another host wins over the SSH client, so a session that has both is named by its
// display. ":0" has an empty host and goes on to the SSH test.
QString linuxSessionName(const QString& display, const QString& sshConnection) {
    // "host:10.0" is a display of another host; ":0" and "unix:0" are local.
    const QString host = display.section(QLatin1Char(':'), 0, 0).trimmed();
    if (!host.isEmpty() && host != QLatin1String("unix"))
        return display.trimmed();
    const QString client = sshConnection.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!client.isEmpty())
        return QStringLiteral("SSH ") + client;
    return QStringLiteral("Console");
}

QVariant VELTOOLEGETSESSIONID() {
    // Windows expands %SESSIONNAME% to "Console" or the remote session's name;
    // Linux has no such variable, so the session is told from the display.
    const QString named = qEnvironmentVariable("SESSIONNAME");
    if (!named.isEmpty())
        return named;
    return linuxSessionName(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("SSH_CONNECTION"));
}

void SETREADONLY(QWidget* control, bool readOnly, const QColor& colour) {
    if (!control)
        return;
    const QColor textColour =
        colour.isValid() ? colour : (readOnly ? QColor(0, 0, 128) : QColor(0, 0, 0));
    // Compares the exact class name, so a class derived from QCheckBox takes the other branch and
    // has its focus policy changed too.
    if (qstrcmp(control->metaObject()->className(), "QCheckBox") == 0) {
        control->setEnabled(!readOnly);
    } else {
        control->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setReadOnly(readOnly);
        else if (auto* text = qobject_cast<QTextEdit*>(control))
            text->setReadOnly(readOnly);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            plain->setReadOnly(readOnly);
        control->setEnabled(!readOnly);
    }
    QPalette palette = control->palette();
    // A read-only control is also disabled and is therefore drawn with the Disabled colours;
    // setting only the Active group would leave the chosen colour unseen.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, textColour);
        palette.setColor(group, QPalette::WindowText, textColour);
        palette.setColor(group, QPalette::ButtonText, textColour);
    }
    control->setPalette(palette);
}

bool ISVALIDWINDOW(const QPointer<QWidget>& window) {
    return !window.isNull();
}

void SETZORDERLAST(QWidget* control) {
    if (control)
        control->lower();
}

QList<QWidget*> GETALLCONTROLS(const QWidget* window, const QString& className) {
    QList<QWidget*> found;
    if (!window)
        return found;
    const QList<QWidget*> children = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        if (QLatin1String(child->metaObject()->className()) == className)
            found.append(child);
    return found;
}

bool VELTODBFCOLUMNEXISTS(const QString& dbfFile, const QString& fieldName) {
    DbfTable table;
    // A file that cannot be opened gives the same answer as a missing field, so false alone does
    // not prove that the column is absent.
    if (!table.open(dbfFile, DbfTable::OpenMode::Shared))
        return false;
    const bool exists = table.fieldPos(fieldName) > 0;
    table.close();
    return exists;
}

QString SETDISPLAYSTRING(const QList<QStringList>& items, const QVariant&, int width,
                         const QVariant& negated) {
    // Only a real bool negates; a number 1 or a text "true" in the variant is ignored.
    QString result = (negated.typeId() == QMetaType::Bool && negated.toBool())
                         ? QStringLiteral("NOT:")
                         : QString();
    // Width 0 means uncut. With width 3, Alpha and Beta give "Alp,Bet", while Alpha alone stays
    // whole.
    if (items.size() == 1)
        width = 0;
    for (int i = 0; i < items.size(); ++i) {
        // An item with no columns gives an empty text but keeps its comma, so the number of places
        // still matches the selection.
        QString text = items[i].value(0);
        if (width > 0)
            text = text.left(width);
        result += text.trimmed();
        if (i + 1 < items.size())
            result += u',';
    }
    return result;
}

namespace {
const QString kUpdateServerSecret = QStringLiteral("UpdateServerPassword");
} // namespace

void VELTOOURFTPCONNECTIONINFO(QString& host, QString& user, QString& password, int& port,
                               int& mode) {
    host = VELTOGETSTRREGISTRYVALUE(QStringLiteral("UpdateServerHost"));
    user = VELTOGETSTRREGISTRYVALUE(QStringLiteral("UpdateServerUser"));
    password = updateServerPassword();
    port = 21;
    mode = 0;
}

QString updateServerPasswordFile() {
    return AppPaths::configDir() + QStringLiteral("/VeltoSW/UpdateServer.secret");
}

QString updateServerPassword() {
    // Sealed in the workstation's secret store, never in the settings file. A
    // password an installation left in an owner-only file is moved into the
    // store at its first use and the file removed.
    const QString stored = secretstore::read(kUpdateServerSecret);
    if (!stored.isEmpty())
        return stored;
    QFile file(updateServerPasswordFile());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Any read or write right for group or others makes the file count as absent: the answer is
    // empty and the file stays where it is.
    if (!file.exists() || (file.permissions() & others) || !file.open(QIODevice::ReadOnly))
        return {};
    const QString password = QString::fromUtf8(file.readLine()).trimmed();
    file.close();
    // The file goes only after the store has accepted the password. If that write fails, the file
    // remains the one copy and the move is tried again at the next call.
    if (!password.isEmpty() && secretstore::write(kUpdateServerSecret, password))
        file.remove();
    return password;
}

bool setUpdateServerPassword(const QString& password) {
    return secretstore::write(kUpdateServerSecret, password);
}

QString VELTOGETSESSIONINFOTEXT(const QString& session)
{
    return (session.isEmpty() ? VELTOOLEGETSESSIONID().toString() : session).trimmed();
}

namespace {
std::function<bool()>& administratorCheck()
{
    // Built at first use, so a check can be installed even while other static objects are still
    // being initialised.
    static std::function<bool()> check;
    return check;
}
} // namespace

void setAdministratorCheck(std::function<bool()> check)
{
    administratorCheck() = std::move(check);
}

namespace {
std::function<bool()>& rootCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

void setRootCheck(std::function<bool()> check)
{
    rootCheck() = std::move(check);
}

bool runsAsRoot()
{
    // The replacement answers alone when installed; the effective user is not consulted then.
    return rootCheck() ? rootCheck()() : ::geteuid() == 0;
}

bool VELTOISUSERADMINISTRATOR()
{
    if (administratorCheck())
        return administratorCheck()();
    // Asks the system directly rather than runsAsRoot(), so a check set by setRootCheck does not
    // change this answer.
    if (geteuid() == 0)
        return true;
    // A size of zero only asks how many supplementary groups there are; the second call fills the
    // list. If that call fails it returns -1, the loop does not run and the answer is false.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (const group* g = getgrgid(groups[size_t(i)]))
            for (const char* name : {"sudo", "wheel", "admin"})
                if (qstrcmp(g->gr_name, name) == 0)
                    return true;
    return false;
}
