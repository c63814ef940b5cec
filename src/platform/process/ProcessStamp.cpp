#include "platform/process/ProcessStamp.h"

#include <QFile>
#include <QStringList>
#include <QSysInfo>

#include <unistd.h>

namespace {

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096).trimmed() : QByteArray();
}

QString bootId()
{
    return QString::fromLatin1(readSmallFile(QStringLiteral("/proc/sys/kernel/random/boot_id")));
}

// Field 22 of /proc/<pid>/stat: the start time in clock ticks since boot, which
// tells a process from a later one that was given the same number. Empty for
// a process that has ended, a zombie included.
QString startTime(qint64 pid)
{
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const int end = stat.lastIndexOf(')'); // the command name may hold blanks and ')'
    if (end < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    if (fields.size() <= 19 || fields.at(0) == "Z" || fields.at(0) == "X")
        return {};
    return QString::fromLatin1(fields.at(19));
}

QString host()
{
    return QSysInfo::machineHostName();
}

} // namespace

QString processStamp()
{
    const qint64 pid = ::getpid();
    return host() + QLatin1Char('|') + bootId() + QLatin1Char('|') + QString::number(pid) + QLatin1Char('|') +
           startTime(pid);
}

std::optional<bool> processStampAlive(const QString& stamp)
{
    const QStringList parts = stamp.split(QLatin1Char('|'));
    bool numeric = false;
    const qint64 pid = parts.value(2).toLongLong(&numeric);
    if (parts.size() != 4 || !numeric || pid <= 0)
        return std::nullopt;
    if (parts.at(0) != host())
        return std::nullopt;
    if (parts.at(1) != bootId())
        return false;
    const QString started = startTime(pid);
    return !started.isEmpty() && started == parts.at(3);
}
