// The start-up defaults: run-time settings, environment checks and the
// program-wide objects that live for the whole run. A failing check ends the
// start-up after its own message, before anything else runs.
#include <QCoreApplication>

#include "app/EnvironmentChecks.h"
#include "core/ActivityLog.h"
#include "core/AppSettings.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "core/ResourceChecks.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "core/TaxDocumentTypes.h"
#include "gui/OwnPictures.h"
#include "gui/WindowGeometry.h"
#include "sms/SmsStatus.h"
#include "sql/OdbcChecks.h"
#include "framework/OpenWindowRegistry.h"
#include "support/ComponentRegistration.h"

namespace {
// The welcome sound stays off.
constexpr bool kWelcomeSound = false;

void runComponentRegistration(bool first)
{
    VELTOACTIVEXREGISTRATOR registrator(nullptr, first);
    registrator.CHECK();
    registrator.DESTROY();
}
} // namespace

bool VELTO_DEFAULTS()
{
    AppEnvironment.installerVersion = VELTOGETVERSIONINFO(GETPROGRAMNAME(), "ProductInstaller");
    AppEnvironment.requiredAdoVersion = QStringLiteral("2.8");
    AppEnvironment.smsTestNumber = QStringLiteral("6900000000");
    traceStartupStep("VELTOUSERACCESSCHECK");
    if (!VELTOUSERACCESSCHECK())
        return false;

    applyRuntimeSettings();
    WRITEBG(32);
    if (!HASCORRECTINSTALLER(true))
        return false;
    AppResourceCheck = VELTOCANCHECKFORLOWRESOURCES();
    if (AppEnvironment.applicationIcon.isNull())
        AppEnvironment.applicationIcon = programIcon();
    if (AppEnvironment.reportCreditLine.isEmpty())
        AppEnvironment.reportCreditLine =
            (GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK)
                ? QStringLiteral("Printed by Tolvarin")
                : QStringLiteral("Εκτύπωση από το Tolvarin");
    SETGREEKFORMAT();
    VELTOCHECKVXDFILE();
    SYSTEMCHECK();
    // The DBF layer's default driver here is the CDX one.
    AppEnvironment.ntxDriver = false;

    AppActiveXRegistered = false;
    runComponentRegistration(true);
    runComponentRegistration(false);
    if (kWelcomeSound)
        WELCOMESOUND();
    AppOpenWindowsRegistry.clear();
    VELTOCLEARTEMPFILES();
    REGBROWSERSETTINGS();
    // The activity log is written only when the workstation's setting asks for it.
    AppActivityLogOn = GETREGISTRYINT(QStringLiteral("ActivityLog")) == 1;
    AppVeltoLog = std::make_shared<VELTOLOG>();

    traceStartupStep("VELTOODBCCHECK");
    if (!VELTOODBCCHECK())
        return false;
    if (AppSettings.applicationId >= 0 && AppSettings.applicationId != 11 &&
        AppSettings.applicationId != 13 && !VELTOCHECKREGISTRYSTRUCTURE())
        return false;
    LOADMSSTATUSARRAY();
    SIGNER_LOAD_PARASTATIKA_DATA();
    CHECKWINDOWSPOSITION();
    return true;
}
