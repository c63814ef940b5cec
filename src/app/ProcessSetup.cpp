#include "app/ProcessSetup.h"

#include <pwd.h>
#include <unistd.h>

#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "app/StartupScreens.h"
#include "core/SystemFunctions.h"
#include "gui/ProgramStyle.h"
#include "platform/odbc/DriverLogs.h"
#include "platform/settings/AppPaths.h"
#include "platform/system/FontConfigWarmUp.h"
#include "platform/system/TerminationSignals.h"

namespace processsetup {

namespace {

// The runtime folder Qt makes in the temporary folder when the session names
// none (XDG_RUNTIME_DIR), as Qt names it; empty when the session names one or
// the folder was there before this process.
QString runtimeFolderToMake()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return {};
    const passwd* user = ::getpwuid(::getuid());
    if (!user)
        return {};
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name);
    return QFileInfo::exists(folder) ? QString() : folder;
}

QString& runtimeFolderMadeHere()
{
    static QString folder;
    return folder;
}

// The resources of this process's run while they live.
ProcessResources* g_current = nullptr;

} // namespace

ProcessResources::ProcessResources() = default;

ProcessResources::~ProcessResources()
{
    release();
    if (g_current == this)
        g_current = nullptr;
}

void ProcessResources::release()
{
    m_driverList.reset();
    // Qt's stand-in runtime folder, when this process made it and left it
    // empty (another program of the user's that put something there keeps it).
    if (!m_madeRuntimeFolder.isEmpty())
        QDir().rmdir(std::exchange(m_madeRuntimeFolder, QString()));
    // The per-user temporary folder goes too when the run left it empty.
    AppPaths::removeOwnDirIfEmpty(AppPaths::tempDir());
}

void beforeApplication()
{
    // A request to end that comes while the program starts is kept for its
    // event loop, not taken as the end of the process there and then.
    TerminationSignals::catchFromNow();
    runtimeFolderMadeHere() = runtimeFolderToMake();
    // Before any thread starts.
    limitThreadMemory();
    // fontconfig's reading overlaps the window system's connection (the splash
    // screen waits for it), and so does the look-up of the families the first
    // screens name: the application's, which Qt's theme for X11 names "Sans
    // Serif" (another theme's is looked up when first used), and the opening
    // dialog's.
    fontwarmup::start(QStringList{QStringLiteral("Sans Serif")} + startupScreenFamilies());
}

std::unique_ptr<ProcessResources> afterApplication()
{
    auto resources = std::make_unique<ProcessResources>();
    g_current = resources.get();
    resources->m_madeRuntimeFolder = runtimeFolderMadeHere();
    installProgramStyle();
    // Before the first ODBC call: no driver writes its logs into /tmp. The
    // copy of the driver list is this process's own, so a copy of the program
    // that ends takes nothing from one that runs on.
    if (AppPaths::ensurePrivateDir(AppPaths::tempDir())) {
        auto folder = std::make_unique<QTemporaryDir>(AppPaths::tempDir() + QStringLiteral("/odbc-XXXXXX"));
        if (folder->isValid() && odbc::switchOffDriverLogs(folder->path()))
            resources->m_driverList = std::move(folder);
    }
    return resources;
}

void releaseBeforeExit()
{
    if (g_current)
        g_current->release();
}

} // namespace processsetup
