/*
 * Collects the files of a folder that were saved within the last minutes and lets the user choose
 * one. The search loads the folder under a progress window, filters the entries into an array and
 * gives null if the job was stopped, while no match gives an empty array. The time limit ends the
 * loop at the first file that is too old, so it relies on entries that come newest first.
 */
#include "documents/RecentFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QTime>

#include "controls/ProgressWindow.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/ProgressSteps.h"
#include "documents/LastSavedDialog.h"
#include "grid/ArrayServer.h"

namespace {

// Lets the folder load drive the progress window. It keeps only a reference, so the window must
// live as long as steps are reported.
class RecentFilesProgress : public ProgressSteps {
public:
    explicit RecentFilesProgress(VELTOPROGRESSWINDOW& window) : m_window(window) {}
    void setTotalSteps(qint64 total) override { m_window.NTOTAL = qint32(total); }
    void showBarAndCancel() override {
        m_window.SHOWBAR();
        m_window.SHOWBUTTON();
    }
    void advance() override { m_window.ADVANCE(); }

private:
    VELTOPROGRESSWINDOW& m_window;
};

// Seconds from the saved minute to now; negative for a minute still to come.
int secondsSince(const QString& savedMinute, const QTime& now) {
    const QTime saved = QTime::fromString(savedMinute, QStringLiteral("hh:mm"));
    // Unreadable time text also gives -1, so the caller skips that file as one still to come.
    return saved.isValid() ? saved.secsTo(now) : -1;
}

} // namespace

std::unique_ptr<VELTOARRAYSERVER> searchRecentFiles(const RecentFilesSearch& search, QWidget* owner) {
    const QString folder = VELTOADDBACKSLASHTOPATHNAME(search.folder.trimmed());
    auto files = std::make_unique<VELTOARRAYSERVER>(LastSavedFileStructure());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto progress = std::make_unique<VELTOPROGRESSWINDOW>(owner ? owner : GOMAINWINDOW);
    progress->SETTEXT(greekOrEnglish(QStringLiteral("Παρακαλώ περιμένετε..."), QStringLiteral("Please wait...")));
    progress->SHOWBUTTON();
    progress->SHOW();
    RecentFilesProgress steps(*progress);

    // Taken once, so that date and clock belong together and each file is measured against the
    // same moment.
    const QDateTime moment = search.now.isValid() ? search.now : practiceNow();
    const QDate today = moment.date();
    const QTime clock = moment.time();
    // With extensions given the mask is not used: everything is loaded and the loop sorts out the
    // extensions.
    const QString mask = search.extensions.isEmpty() ? search.mask : QStringLiteral("*.*");
    const DirectoryEntries entries = folder.isEmpty() ? DirectoryEntries() : VELTODIRECTORYLOAD(folder, mask, true, &steps);
    if (progress->jobContinues()) {
        // Zero minutes means no time limit, so the whole list is walked and its size can serve as
        // the bar's total.
        if (search.minutes == 0) {
            progress->NTOTAL = qint32(entries.size());
            progress->SHOWBAR();
            progress->SHOWBUTTON();
        }
        for (const DirectoryEntry& entry : entries) {
            const QString name = entry.name.trimmed();
            const QString minute = entry.time.left(5);
            // A tilde marks temporary files such as Office's "~$plan.docx".
            if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('~')))
                continue;
            if (!search.extensions.isEmpty() &&
                !search.extensions.contains(VELTOGETFILEEXTENSION(name), Qt::CaseInsensitive))
                continue;
            if (QFileInfo(name).isSymLink())
                continue;
            if (search.minutes == 0) {
                if (!progress->jobContinues())
                    break;
                progress->ADVANCE();
            } else {
                if (entry.date < today)
                    break; // every further file is older
                const int elapsed = secondsSince(minute, clock);
                if (entry.date > today || elapsed < 0)
                    continue; // saved "after" now: a clock difference, not the end of the list
                // With a limit of 10 at 10:35:30, a file of 10:25 is 630 seconds old, 10 whole
                // minutes, and stays; one of 10:24 gives 11 and ends the loop. The hour test is
                // needed because the remainder drops hours: 3900 seconds would count as 5 minutes.
                if (elapsed / 3600 > 0 || (elapsed % 3600) / 60 > search.minutes)
                    break;
            }
            files->Append({name, VELTOEXTRACTFILENAME(name), VELTOEXTRACTPATHNAME(name), entry.date, minute});
        }
    }
    // Read while the window still exists, as it is destroyed just below.
    const bool continues = progress->jobContinues();
    progress->ENDWINDOW();
    progress.reset();
    QApplication::restoreOverrideCursor();
    if (!continues)
        return nullptr;
    files->GoTop();
    return files;
}

QString selectRecentFile(QWidget* owner, const RecentFilesSearch& search, const QString& typeText,
                         const QString& minutesText) {
    std::unique_ptr<VELTOARRAYSERVER> files = searchRecentFiles(search, owner);
    if (!files)
        return {};
    // The list gets a bare pointer; the array stays owned here and, declared first, outlives the
    // dialog.
    VELTODOCLASTSAVED list(owner, {QVariant::fromValue(files.get()),
                                   VELTOADDBACKSLASHTOPATHNAME(search.folder.trimmed()), typeText, minutesText});
    runModal(list);
    return list.LOKPRESSED ? list.CSELECTEDFILE : QString();
}
