#include "platform/odbc/DriverLogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace odbc {

QString quietDriverList(const QString& odbcinstIni)
{
    // Read by hand: this runs at every start, and a regular expression here
    // would be the only one the program compiles before its first window.
    QStringList lines = odbcinstIni.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QStringView name = QStringView(line).left(equals).trimmed();
        if (name.compare(QLatin1String("CommLog"), Qt::CaseInsensitive) != 0 &&
            name.compare(QLatin1String("Debug"), Qt::CaseInsensitive) != 0)
            continue;
        qsizetype value = equals + 1;
        // Blanks after "=" stay; a line end's "\r" goes with the old value.
        while (value < line.size() && (line.at(value) == QLatin1Char(' ') || line.at(value) == QLatin1Char('\t')))
            ++value;
        if (QStringView(line).mid(value).trimmed() != QLatin1String("0"))
            line = line.left(value) + QLatin1Char('0');
    }
    return lines.join(QLatin1Char('\n'));
}

bool switchOffDriverLogs(const QString& folder)
{
    // Where unixODBC looks, read as it reads it (its own lookup keeps the first
    // answer for the whole process, so it must not be asked before the switch).
    const QString systemFolder = qEnvironmentVariable("ODBCSYSINI", QStringLiteral("/etc"));
    const QString listName = qEnvironmentVariable("ODBCINSTINI", QStringLiteral("odbcinst.ini"));
    QFile system(systemFolder + QLatin1Char('/') + listName);
    // A driver list runs to a few kilobytes; one past the bound is used as it is.
    constexpr qint64 kMaxDriverList = 1 << 20;
    if (!system.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = system.read(kMaxDriverList + 1);
    if (bytes.size() > kMaxDriverList)
        return false;
    const QString original = QString::fromUtf8(bytes);
    const QString quiet = quietDriverList(original);
    if (quiet == original)
        return false;
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner))
        return false;
    // Written as a new file, not through a saved file's flush to the disk: the
    // copy serves this process alone and goes with its folder, and the flush
    // held the start-up on a busy disk. A link or an older copy in its place
    // is taken away first, never written through.
    const QString copyPath = folder + QLatin1Char('/') + listName;
    QFile::remove(copyPath);
    QFile copy(copyPath);
    const QByteArray quietBytes = quiet.toUtf8();
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || copy.write(quietBytes) != quietBytes.size() ||
        !copy.flush()) {
        copy.close();
        QFile::remove(copyPath);
        return false;
    }
    copy.close();
    // The system's data sources and file data sources, as the system has them now.
    for (const char* entry : {"odbc.ini", "ODBCDataSources"}) {
        const QString link = folder + QLatin1Char('/') + QLatin1String(entry);
        const QString target = systemFolder + QLatin1Char('/') + QLatin1String(entry);
        QFile::remove(link);
        if (QFileInfo::exists(target) && !QFile::link(target, link))
            return false;
    }
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    return true;
}

} // namespace odbc
