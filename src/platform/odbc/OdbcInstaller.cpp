/*
 * Lists, reads, writes and removes data sources through the installer API, and remembers for the
 * whole process which ones it wrote. Names are checked before they become section names, and a
 * ConfigMode object chooses between the user's and the system's files while a call runs. A
 * successful write ends with an entry in the table behind written(), a successful removal takes it
 * out, and writtenThisRun hands out a copy. That table is shared between threads and is used only
 * under writtenLock().
 */
#include "platform/odbc/OdbcInstaller.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <cstring>

#include <odbcinst.h>
#include <sqlext.h>

#include "platform/odbc/OdbcConnection.h"

namespace {

// Restores the installer's configuration mode when a call is done, so reads
// elsewhere keep seeing user and system data sources alike.
class ConfigMode {
public:
    explicit ConfigMode(UWORD mode) { SQLSetConfigMode(mode); }
    // Sets the default instead of the mode found before, so these objects must not be nested: an
    // inner one would end an outer ODBC_USER_DSN early.
    ~ConfigMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    ConfigMode(const ConfigMode&) = delete;
    ConfigMode& operator=(const ConfigMode&) = delete;
};

QString installerError() {
    QStringList messages;
    // The installer keeps at most eight errors, numbered from 1.
    for (WORD i = 1; i <= 8; ++i) {
        DWORD code = 0;
        char text[SQL_MAX_MESSAGE_LENGTH] = {};
        WORD length = 0;
        const SQLRETURN rc = SQLInstallerError(i, &code, text, sizeof text, &length);
        if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc))
            break;
        messages << QString::fromUtf8(text);
    }
    return messages.join(QLatin1Char('\n'));
}

// An empty key is passed as NULL, which asks for the names of the section's keys instead of a
// value. A missing entry and an empty value both come back as an empty string, and the buffer
// limits what can be read to under 4096 bytes.
QString readProfile(const QString& section, const QString& key, const char* file) {
    char buffer[4096] = {};
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const int length = SQLGetPrivateProfileString(
        s.constData(), k.isEmpty() ? nullptr : k.constData(), "", buffer, sizeof buffer, file);
    return length > 0 ? QString::fromUtf8(buffer, length) : QString();
}

// A data-source name goes into odbc.ini as a section name: no brackets, no
// line breaks, nothing the ini syntax would read differently.
bool validName(const QString& name) {
    // Outer blanks are refused, not trimmed, so the caller's name and the section name are the
    // same text.
    if (name.trimmed().isEmpty() || name != name.trimmed())
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('=') ||
            c == QLatin1Char(';') || c.unicode() < 0x20)
            return false;
    return true;
}

// Values may hold brackets, equals signs and semicolons, unlike names. Control characters are
// refused because a line break would start a new ini line, and with it a new key or section.
bool validValue(const QString& value) {
    for (const QChar c : value)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

// The data sources written in this run, by the user's odbc.ini they went
// into and their name (which the driver manager compares without case). The
// start-up's connections opened ahead read it from their own thread.
QMutex& writtenLock() {
    static QMutex lock;
    return lock;
}

// Take writtenLock() before calling this and keep it for as long as the reference or an iterator
// is in use.
QHash<QString, OdbcInstaller::WrittenDataSource>& written() {
    static QHash<QString, OdbcInstaller::WrittenDataSource> sources;
    return sources;
}

// The file is worked out on every call, so an entry written under one ODBCINI is not found under
// another. The line break keeps the two parts apart, since a written name cannot contain one:
// "Sales" gives the file's path, a line break and "SALES".
QString writtenKey(const QString& name) {
    return qEnvironmentVariable("ODBCINI", QDir::homePath() + QStringLiteral("/.odbc.ini")) + QLatin1Char('\n') +
           name.toUpper();
}

} // namespace

namespace OdbcInstaller {

QList<QPair<QString, QString>> dataSources() {
    QList<QPair<QString, QString>> list;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR description[512];
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    while (SQL_SUCCEEDED(SQLDataSources(odbc::environment(), direction, name, sizeof name, &nameLength, description,
                                        sizeof description, &descriptionLength))) {
        list << qMakePair(QString::fromUtf8(reinterpret_cast<char*>(name)),
                          QString::fromUtf8(reinterpret_cast<char*>(description)));
        // Asking for the first entry again would restart the list and never end the loop.
        direction = SQL_FETCH_NEXT;
    }
    return list;
}

bool dataSourceExists(const QString& name) {
    if (!validName(name))
        return false;
    ConfigMode mode(ODBC_BOTH_DSN);
    // Sections of odbc.ini: a NULL key lists them, separated by NULs.
    char buffer[16384] = {};
    const int length =
        SQLGetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "odbc.ini");
    if (length <= 0)
        return false;
    const QList<QByteArray> sections = QByteArray(buffer, length).split('\0');
    // The split leaves empty pieces after the last NUL, which are skipped. The two fixed names are
    // the ini file's own index and settings sections, not data sources.
    for (const QByteArray& section : sections)
        if (!section.isEmpty() &&
            QString::fromUtf8(section).compare(name, Qt::CaseInsensitive) == 0 &&
            section != "ODBC Data Sources" && section != "ODBC")
            return true;
    return false;
}

QString attribute(const QString& dataSource, const QString& key) {
    if (!validName(dataSource) || key.isEmpty())
        return {};
    ConfigMode mode(ODBC_BOTH_DSN);
    return readProfile(dataSource, key, "odbc.ini");
}

QStringList installedDrivers() {
    char buffer[16384] = {};
    WORD length = 0;
    if (!SQLGetInstalledDrivers(buffer, sizeof buffer, &length))
        return {};
    // Names end in a zero each; an empty name ends the list. Read without
    // copying the whole buffer: most of it is empty.
    QStringList drivers;
    const char* const end = buffer + sizeof buffer;
    // With "A", zero, "BC", zero, zero in the buffer, name moves by 2, then by 3, and stops at the
    // last zero. The check against end stops it when the names fill the buffer.
    for (const char* name = buffer; name < end && *name;) {
        const size_t size = strnlen(name, size_t(end - name));
        drivers << QString::fromUtf8(name, qsizetype(size));
        name += size + 1;
    }
    return drivers;
}

QString driverLibrary(const QString& driver) {
    if (driver.contains(QLatin1Char('/')))
        return driver;
    if (driver.trimmed().isEmpty())
        return {};
    const QString library = readProfile(driver, QStringLiteral("Driver64"), "ODBCINST.INI");
    return library.isEmpty() ? readProfile(driver, QStringLiteral("Driver"), "ODBCINST.INI") : library;
}

bool writeUserDataSource(const QString& name, const QString& driver, const Attributes& attributes,
                         QString* error) {
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (!validName(name))
        return fail(QStringLiteral("invalid data source name"));
    // Everything is checked before the first write, so a refused attribute leaves odbc.ini as it
    // was.
    for (const auto& [key, value] : attributes)
        if (!validName(key) || !validValue(value))
            return fail(QStringLiteral("invalid data source attribute %1").arg(key));

    ConfigMode mode(ODBC_USER_DSN);
    const QByteArray dsn = name.toUtf8();
    const QByteArray drv = driver.toUtf8();
    // Must come before the attributes: it replaces an existing section of that name, and would
    // drop whatever had been written into it.
    if (!SQLWriteDSNToIni(dsn.constData(), drv.constData()))
        return fail(installerError());
    for (const auto& [key, value] : attributes) {
        const QByteArray k = key.toUtf8();
        const QByteArray v = value.toUtf8();
        if (!SQLWritePrivateProfileString(dsn.constData(), k.constData(), v.constData(),
                                          "odbc.ini"))
            return fail(installerError());
    }
    // The section now holds exactly these: SQLWriteDSNToIni made it anew.
    QMutexLocker lock(&writtenLock());
    // Replaces an earlier entry for the same file and name, so the table holds the latest
    // successful write.
    written().insert(writtenKey(name), {driver, attributes});
    return true;
}

bool removeUserDataSource(const QString& name) {
    if (!validName(name))
        return false;
    ConfigMode mode(ODBC_USER_DSN);
    const QByteArray dsn = name.toUtf8();
    if (!SQLRemoveDSNFromIni(dsn.constData()))
        return false;
    // Reached only once the section is gone from the file; a failed removal keeps the remembered
    // entry.
    QMutexLocker lock(&writtenLock());
    written().remove(writtenKey(name));
    return true;
}

std::optional<WrittenDataSource> writtenThisRun(const QString& name) {
    QMutexLocker lock(&writtenLock());
    const auto found = written().constFind(writtenKey(name));
    if (found == written().cend())
        return std::nullopt;
    // The copy is made while the lock is still held, so a write in another thread cannot change
    // the entry halfway.
    return *found;
}

} // namespace OdbcInstaller
