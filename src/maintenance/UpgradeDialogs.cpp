// The windows of the schema upgrade (sql/SqlAutoUpdate.h), installed when the
// program starts: the build asked for, the log-in confirmed, the backup's
// folder chosen, the progress over the scripts, the report opened.
#include "controls/ProgressWindow.h"
#include "core/ModalRunner.h"
#include "maintenance/BackupFolderDialog.h"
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
    dialogs.showProgress = [](QWidget* owner, const QString& text, int total) -> std::shared_ptr<QObject> {
        auto progress = std::shared_ptr<VELTOPROGRESSWINDOW>(new VELTOPROGRESSWINDOW(owner), [](VELTOPROGRESSWINDOW* w) {
            w->ENDWINDOW();
            w->deleteLater();
        });
        progress->setWindowTitle(QStringLiteral("Διαδικασία Αναβάθμισης"));
        progress->SETTEXT(text);
        progress->NTOTAL = total;
        progress->SHOWBAR();
        progress->HIDEBUTTON(); // a script half run cannot be given up
        progress->SHOW();
        return progress;
    };
    dialogs.advanceProgress = [](QObject* progress) {
        if (auto* window = qobject_cast<VELTOPROGRESSWINDOW*>(progress))
            window->ADVANCE();
    };
    dialogs.chooseBackupFolder = [](QWidget* owner, const QString& folder,
                                    const QString& fileName) -> std::optional<QString> {
        DDGETBACKUPPATH dialog(owner, {folder, fileName, true});
        runModal(dialog);
        if (!dialog.LOKPRESSED)
            return std::nullopt;
        return dialog.CPATH;
    };
    setUpgradeDialogs(std::move(dialogs));
    return true;
}();

} // namespace
