// The windows of the schema upgrade (sql/SqlAutoUpdate.h), installed when the
// program starts: the build asked for, the log-in confirmed, the report opened.
#include "core/ModalRunner.h"
#include "maintenance/UpdateVersionDialog.h"
#include "maintenance/UpgradeResultsDialog.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "sql/SqlAutoUpdate.h"

namespace {

const bool g_upgradeDialogsInstalled = [] {
    UpgradeDialogs dialogs;
    dialogs.askInstalledBuild = [](QWidget*, qint32* build) {
        // Created without an owner, as the upgrade opens it before any window.
        DDGETUPDATEVERSION ask;
        runModal(ask);
        *build = ask.NVERSION;
        return ask.LOKPRESSED;
    };
    dialogs.confirmLogin = [](QWidget* owner, int programBuild, int databaseBuild) {
        DDUPDATESECURITY dialog(owner, programBuild, databaseBuild);
        runModal(dialog);
        return dialog.LOKPRESSED;
    };
    dialogs.showReport = [](const QString& report) { showUpgradeReport(report); };
    setUpgradeDialogs(std::move(dialogs));
    return true;
}();

} // namespace
