#include <QApplication>

#include "app/App.h"
#include "core/SystemFunctions.h"
#include "gui/StandardIconCache.h"
#include "platform/odbc/DriverLogs.h"
#include "platform/system/FontConfigWarmUp.h"
#include "platform/settings/AppPaths.h"

int main(int argc, char* argv[])
{
    // Before any thread starts.
    limitThreadMemory();
    // Before anything else: fontconfig's reading overlaps the window system's
    // connection (the splash screen waits for it).
    fontwarmup::start();
    QApplication qtApp(argc, argv);
    installStandardIconCache();
    // Before the first ODBC call: no driver writes its logs into /tmp.
    if (AppPaths::ensurePrivateDir(AppPaths::tempDir()))
        odbc::switchOffDriverLogs(AppPaths::tempDir() + QStringLiteral("/odbc"));
    APP app;
    app.INITIALIZE();
    return app.START();
}
