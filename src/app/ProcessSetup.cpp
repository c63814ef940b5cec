#include "app/ProcessSetup.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "core/SystemFunctions.h"
#include "gui/StandardIconCache.h"
#include "platform/odbc/DriverLogs.h"
#include "platform/settings/AppPaths.h"
#include "platform/system/FontConfigWarmUp.h"

namespace processsetup {

ProcessResources::ProcessResources() = default;

ProcessResources::~ProcessResources()
{
    m_driverList.reset();
    // The per-user temporary folder goes too when the run left it empty.
    QDir().rmdir(AppPaths::tempDir());
}

void beforeApplication()
{
    // Before any thread starts.
    limitThreadMemory();
    // fontconfig's reading overlaps the window system's connection (the splash
    // screen waits for it).
    fontwarmup::start();
}

std::unique_ptr<ProcessResources> afterApplication()
{
    auto resources = std::make_unique<ProcessResources>();
    installStandardIconCache();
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

} // namespace processsetup
