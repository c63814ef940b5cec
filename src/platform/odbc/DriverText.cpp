#include "platform/odbc/DriverText.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <dlfcn.h>

#include "platform/odbc/OdbcInstaller.h"

namespace odbc {

namespace {

// The driver manager looks for a library named without a folder in the
// folder of drivers beside its own library first ("odbc" in its libdir).
// Its library is found by one of its functions, as the dynamic linker
// resolves it (the program's own reference may be a stub of its own).
QString driverManagerDriverFolder()
{
    void* function = dlsym(RTLD_DEFAULT, "SQLAllocHandle");
    Dl_info info = {};
    if (!function || dladdr(function, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QStringLiteral("/odbc");
}

bool libraryTakesWideText(const QString& library)
{
    QStringList candidates;
    if (!library.contains(QLatin1Char('/'))) {
        static const QString folder = driverManagerDriverFolder();
        if (!folder.isEmpty())
            candidates << folder + QLatin1Char('/') + library;
    }
    candidates << library;
    for (const QString& candidate : candidates) {
        // Loaded as the driver manager will load it; it stays loaded for it.
        QLibrary driver(candidate);
        if (driver.load())
            return driver.resolve("SQLDriverConnectW") != nullptr;
    }
    return true;
}

} // namespace

bool driverTakesWideText(const QString& driver)
{
    static QMutex lock;
    static QHash<QString, bool> known;
    const QString library = OdbcInstaller::driverLibrary(driver);
    if (library.isEmpty())
        return true;
    QMutexLocker locker(&lock);
    const auto found = known.constFind(library);
    if (found != known.cend())
        return *found;
    const bool wide = libraryTakesWideText(library);
    known.insert(library, wide);
    return wide;
}

} // namespace odbc
