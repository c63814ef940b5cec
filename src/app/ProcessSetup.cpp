#include "app/ProcessSetup.h"

#include <QString>

#include "core/SystemFunctions.h"
#include "gui/ProgramStyle.h"
#include "platform/odbc/DriverLogs.h"
#include "platform/settings/AppPaths.h"
#include "platform/system/FontConfigWarmUp.h"

namespace processsetup {

void beforeApplication()
{
    // Before any thread starts.
    limitThreadMemory();
    // fontconfig's reading overlaps the window system's connection (the splash
    // screen waits for it).
    fontwarmup::start();
}

void afterApplication()
{
    installProgramStyle();
    // Before the first ODBC call: no driver writes its logs into /tmp.
    if (AppPaths::ensurePrivateDir(AppPaths::tempDir()))
        odbc::switchOffDriverLogs(AppPaths::tempDir() + QStringLiteral("/odbc"));
}

} // namespace processsetup
