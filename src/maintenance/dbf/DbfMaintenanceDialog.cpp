/*
 * Drives table and index maintenance from a dialog: it shows what is missing, creates or rebuilds
 * it, packs the tables and writes them to a password-protected zip. RUNOVERALLCHECK() scans the
 * work folder and leaves the missing lists, the totals and the button states that the next action
 * relies on, so the repair actions end by calling it again. The dialog passes itself as the
 * progress target to the long-running functions, which run on the GUI thread and move the two bars
 * and the monitor line through it. Index work, packing and zipping start only after the check that
 * no other workstation holds a data file.
 */
#include "maintenance/dbf/DbfMaintenanceDialog.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cstdio>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "maintenance/DbfDataDictionary.h"
#include "maintenance/VeltoZip.h"
#include "maintenance/dbf/DuplicateKeyCheck.h"
#include "platform/settings/AppPaths.h"
#include "support/SupportPassword.h"

TOLVARIN_REGISTER_CLASS(DLGREINDEX, VELTODIALOG, QWidget)

namespace {

// The values index the style sheets in paintStatus(), so their order must match that array: 0
// green, 1 yellow, 2 red.
enum StatusColours { AllThere, SomeMissing, AllMissing };

// The Greek words arrive as UTF-8 byte strings, hence fromUtf8. Only a count of exactly 1 takes
// the singular; callers handle 0 before they get here.
QString missingCountText(int n, const char* greekOne, const char* greekMany) {
    return QString::fromUtf8(n == 1 ? greekOne : greekMany);
}

// A size as the closing report gives it: whole megabytes from 1,000,000 bytes, else kilobytes.
QString zipSizeText(qint64 bytes) {
    // Integer division drops the remainder: 1,999,999 bytes gives "1 Mb", 999,999 gives "999 Kb"
    // and anything under 1000 gives "0 Kb".
    return bytes >= 1000000 ? QString::number(bytes / 1000000) + QStringLiteral(" Mb")
                            : QString::number(bytes / 1000) + QStringLiteral(" Kb");
}

// Zip archives of the tables: the data files, their memos and the logs.
QStringList dbfZipMasks(const QString& folder) {
    // The mask is appended straight to the folder, so the folder must end with a separator. Both
    // the file count for the progress bar and the list given to the archive come from here, which
    // keeps the two in step.
    return {folder + QStringLiteral("*.Dbf"), folder + QStringLiteral("*.Fpt"), folder + QStringLiteral("*.Dbt"),
            folder + QStringLiteral("*.Log")};
}

} // namespace

// The controls must be built before any lookup, and the label and bar pointers set before
// CLEARPROGRESSMONITOR() and RUNOVERALLCHECK(), which use them without a null check.
DLGREINDEX::DLGREINDEX(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("DlgReindex"));
    using DialogResource::control;
    m_statusDbf = control<QLabel>(this, QStringLiteral("STATUSDBF"));
    m_statusNtx = control<QLabel>(this, QStringLiteral("STATUSNTX"));
    m_monitor = control<QLabel>(this, QStringLiteral("MONITOR"));
    m_bar1 = control<QProgressBar>(this, QStringLiteral("PROGRESSBAR1"));
    m_bar2 = control<QProgressBar>(this, QStringLiteral("PROGRESSBAR2"));
    for (QLabel* status : {m_statusDbf, m_statusNtx})
        status->setAutoFillBackground(true);
    // Each name must match a control in the DlgReindex resource, because button() finds the push
    // button by that text and the result goes straight into connect().
    const QList<QPair<const char*, void (DLGREINDEX::*)()>> actions = {
        {"MISSINGDBF", &DLGREINDEX::MISSINGDBF}, {"MISSINGNTX", &DLGREINDEX::MISSINGNTX},
        {"ALLNTX", &DLGREINDEX::ALLNTX},         {"ZIPBUTTON", &DLGREINDEX::ZIPBUTTON},
        {"PACKREINDEXALLBUTTON", &DLGREINDEX::PACKREINDEXALLBUTTON}, {"OKBUTTON", &DLGREINDEX::OKBUTTON}};
    for (const auto& [name, action] : actions)
        connect(button(name), &QPushButton::clicked, this, action);
    if (GLFORCEENGLISH)
        SETENGLISH();
    CLEARPROGRESSMONITOR();
    RUNOVERALLCHECK();
    POSTINIT();
}

QPushButton* DLGREINDEX::button(const char* name) const {
    // The lookup is given a non-const dialog, so the const is cast away here; this lets const code
    // reach a button by name.
    return DialogResource::control<QPushButton>(const_cast<DLGREINDEX*>(this), QString::fromLatin1(name));
}

void DLGREINDEX::SETENGLISH() {
    setWindowTitle(QStringLiteral("Reindex Utility"));
    // The group boxes are fetched as plain widgets and titled through the Qt property, so their
    // concrete class need not be known here.
    DialogResource::control<QWidget>(this, QStringLiteral("GROUPBOX1"))->setProperty("title", QStringLiteral("File Status"));
    DialogResource::control<QWidget>(this, QStringLiteral("GROUPBOX2"))->setProperty("title", QStringLiteral("Actions"));
    button("MISSINGDBF")->setText(QStringLiteral("Create Missing Data Files"));
    button("MISSINGNTX")->setText(QStringLiteral("Create Missing Index Files"));
    button("ALLNTX")->setText(QStringLiteral("Create All Index Files"));
    button("ZIPBUTTON")->setText(QStringLiteral("Backup to Zip File"));
}

void DLGREINDEX::paintStatus(QLabel* label, const QString& text, int colours) {
    static const char* const sheets[] = {"QLabel { color: black; background-color: rgb(0, 255, 0); }",
                                         "QLabel { color: black; background-color: rgb(255, 255, 0); }",
                                         "QLabel { color: white; background-color: rgb(255, 0, 0); }"};
    label->setStyleSheet(QString::fromLatin1(sheets[colours]));
    label->setText(text);
}

// Rebuilds everything the actions depend on from the files as they are now: both missing lists,
// the totals reported to the progress target, the status colours and which buttons can be pressed.
// Call it after any change to the files, or the next action works from a stale list.
void DLGREINDEX::RUNOVERALLCHECK() {
    AMISSINGDBF.clear();
    AMISSINGNTX.clear();
    NNUMBEROFOVERALLNTXVALUE = NNUMBEROFMISSINGNTXVALUE = NNUMBEROFDKFILESVALUE = 0;
    const bool ntx = dbfUsesNtxFiles();
    for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary)) {
        // Counts in the same unit as the missing list. Tables with 3, 0 and 2 orders make 5 files
        // with NTX, one per order, but 2 with CDX, one per table that has any order.
        NNUMBEROFOVERALLNTXVALUE += ntx ? int(entry.orders.size()) : (entry.orders.isEmpty() ? 0 : 1);
        NNUMBEROFDKFILESVALUE += entry.extended ? 1 : 0;
    }
    AMISSINGDBF = VELTOCHECKALLTABLES();
    const int m = int(AMISSINGDBF.size());
    const int t = int(AppDbfDataDictionary.size());
    if (m == 0)
        paintStatus(m_statusDbf,
                    greekOrEnglish(QStringLiteral("Τα Αρχεία Δεδομένων Είναι Εντάξει"), QStringLiteral("All Data Files Are Ok")),
                    AllThere);
    else if (m < t)
        paintStatus(m_statusDbf,
                    greekOrEnglish(missingCountText(m, "Λείπει", "Λείπουν") + u' ' + QString::number(m) + u' ' +
                                       missingCountText(m, "Αρχείο", "Αρχεία") + QStringLiteral(" Δεδομένων"),
                                   QString::number(m) + QStringLiteral(" Data ") +
                                       (m == 1 ? QStringLiteral("File Is ") : QStringLiteral("Files Are ")) +
                                       QStringLiteral("Missing")),
                    SomeMissing);
    else
        paintStatus(m_statusDbf,
                    greekOrEnglish(QStringLiteral("Λείπουν ΟΛΑ Τα Αρχεία Δεδομένων"), QStringLiteral("ALL Data Files Are Missing")),
                    AllMissing);
    button("MISSINGDBF")->setEnabled(m > 0);

    // The index files are always looked at: a table whose index was not built
    // never reads as in order.
    AMISSINGNTX = VELTOCHECKALLINDEXES();
    // Zero is tested first, so a dictionary without any orders reads as in order, although 0 would
    // also equal the overall count.
    const int k = int(AMISSINGNTX.size());
    NNUMBEROFMISSINGNTXVALUE = k;
    if (k == 0)
        paintStatus(m_statusNtx,
                    greekOrEnglish(QStringLiteral("Τα Αρχεία Δεικτών Είναι Εντάξει"), QStringLiteral("All Index Files Are Ok")),
                    AllThere);
    else if (k == NNUMBEROFOVERALLNTXVALUE)
        paintStatus(m_statusNtx,
                    greekOrEnglish(QStringLiteral("Λείπουν ΟΛΑ Τα Αρχεία Δεικτών"), QStringLiteral("ALL Index Files Are Missing")),
                    AllMissing);
    else
        paintStatus(m_statusNtx,
                    greekOrEnglish(missingCountText(k, "Λείπει", "Λείπουν") + u' ' + QString::number(k) + u' ' +
                                       missingCountText(k, "Αρχείο", "Αρχεία") +
                                       (ntx ? QStringLiteral(" Δεικτών") : QStringLiteral(" Πολλαπλών Δεικτών (.CDX)")),
                                   QString::number(k) + QStringLiteral(" Index ") +
                                       (k == 1 ? QStringLiteral("File Is ") : QStringLiteral("Files Are ")) +
                                       QStringLiteral("Missing")),
                    SomeMissing);
    // An index is built from its table, so both index buttons stay off while even one data file is
    // missing; the data files have to be created first.
    button("MISSINGNTX")->setEnabled(k > 0 && m == 0);
    button("ALLNTX")->setEnabled(m == 0);
    // Only selects the wording of the question in MISSINGDBF().
    LALLFILESMISSING = m == t && k == NNUMBEROFOVERALLNTXVALUE;
}

void DLGREINDEX::resetBar1(int range) {
    // A QProgressBar with range 0 to 0 turns into a busy indicator, so an empty job gets a range
    // of 1 instead.
    m_bar1->setRange(0, qMax(1, range));
    m_bar1->setValue(0);
}

void DLGREINDEX::advanceBar1() {
    // Extra steps stop at the maximum: with a range of 5, a sixth call leaves the bar at 5.
    m_bar1->setValue(qMin(m_bar1->maximum(), m_bar1->value() + 1));
    repaintNow();
}

void DLGREINDEX::resetBar2(int range) {
    m_bar2->setRange(0, qMax(1, range));
    m_bar2->setValue(0);
}

void DLGREINDEX::advanceBar2() {
    m_bar2->setValue(qMin(m_bar2->maximum(), m_bar2->value() + 1));
    repaintNow();
}

void DLGREINDEX::setMonitor(const QString& text) {
    m_monitor->setText(text);
    repaintNow();
}

void DLGREINDEX::CLEARPROGRESSMONITOR() {
    for (QProgressBar* bar : {m_bar1, m_bar2}) {
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    m_monitor->clear();
}

// The screen follows long work done on the GUI thread; typed keys and clicks wait.
void DLGREINDEX::repaintNow() {
    // Qt holds the excluded input back instead of dropping it, and delivers it once events are
    // processed normally. Timers, repaints and other events still run here, so code they trigger
    // can execute in the middle of a build.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool DLGREINDEX::confirmed(const QString& greekFirstLine, const QString& englishFirstLine) {
    return MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
                  greekOrEnglish(greekFirstLine + CR + QStringLiteral("Θέλετε σίγουρα να συνεχίσουμε ;"),
                                 englishFirstLine + CR + QStringLiteral("Are you sure ?")),
                  QStringLiteral("!"), QStringLiteral("YN"), 1, true)
        .toBool();
}

void DLGREINDEX::MISSINGDBF() {
    const bool yes = LALLFILESMISSING
                         ? confirmed(QStringLiteral("Θα γίνει κατασκευή ΟΛΩΝ των αρχείων δεδομένων"),
                                     QStringLiteral("All data files will be created"))
                         : confirmed(QStringLiteral("Θα γίνει κατασκευή των αρχείων δεδομένων που λείπουν"),
                                     QStringLiteral("All the missing data files will be created"));
    if (!yes)
        return;
    repaintNow();
    // Works from the list of the last RUNOVERALLCHECK() without scanning again.
    VELTOCREATEALLMISSINGTABLES(AMISSINGDBF);
    CLEARPROGRESSMONITOR();
    RUNOVERALLCHECK();
}

void DLGREINDEX::MISSINGNTX() {
    if (!VELTOCHECKUSERACTIVITY(this))
        return;
    if (!confirmed(QStringLiteral("Θα γίνει κατασκευή των αρχείων δεικτών που λείπουν"),
                   QStringLiteral("All missing index files will be created")))
        return;
    repaintNow();
    VELTOCREATEALLMISSINGINDEXES(AMISSINGNTX, this);
    CLEARPROGRESSMONITOR();
    RUNOVERALLCHECK();
}

void DLGREINDEX::ALLNTX() {
    if (!VELTOCHECKUSERACTIVITY(this))
        return;
    // The owner is told beforehand only if its meta-object declares PREREINDEXALL as a slot or
    // invokable method; other owners, or none, are passed over without a Qt warning.
    if (QWidget* owner = parentWidget(); owner && owner->metaObject()->indexOfMethod("PREREINDEXALL()") >= 0)
        QMetaObject::invokeMethod(owner, "PREREINDEXALL");
    if (!confirmed(QStringLiteral("Θα γίνει ανακατασκευή ΟΛΩΝ των αρχείων δεικτών"),
                   QStringLiteral("All index files will be reindexed")))
        return;
    repaintNow();
    // Duplicate keys are looked for only after a complete build; a result of 0 (an index refused)
    // or -1 (a data file not available) skips the search.
    if (VELTOCREATEALLINDEXES(this) == 1)
        VELTOCHECKDOUBLEKEYS(this, this);
    CLEARPROGRESSMONITOR();
    RUNOVERALLCHECK();
}

void DLGREINDEX::PACKREINDEXALLBUTTON() {
    if (!supportpassword::confirm(this)) {
        NOACCESSMESSAGE();
        return;
    }
    repaintNow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result is kept so that the wait cursor is restored before the early return; each
    // override must be matched by one restore.
    const bool free = VELTOCHECKUSERACTIVITY(this);
    QApplication::restoreOverrideCursor();
    if (!free)
        return;
    const bool yes = MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
                            greekOrEnglish(QStringLiteral("Θα γίνει pack ΟΛΩΝ των αρχείων δεδομένων") + CR +
                                               QStringLiteral("Θέλετε σίγουρα να συνεχίσουμε ;"),
                                           QStringLiteral("All data files will be packed") + CR +
                                               QStringLiteral("Are you sure ?")),
                            QStringLiteral("!"), QStringLiteral("YN"), 2, true)
                         .toBool();
    // The chain stops at the first failure: no pack unless the indexes were deleted, no rebuild
    // unless the pack succeeded. Packing renumbers records, so the old indexes could not be kept.
    // After a stop in between, the closing RUNOVERALLCHECK() shows which index files are gone. The
    // memo check only warns, and its result does not hold up the rebuild.
    if (yes && VELTODELETEALLINDEXES(this) && VELTOPACKALLFILES(this)) {
        // The pack leaves memos where they are; a memo file cut short is told
        // with the records it fails, numbered as the packed tables hold them.
        VELTOCHECKMEMOS(this);
        if (VELTOCREATEALLINDEXES(this) == 1)
            VELTOCHECKDOUBLEKEYS(this, this);
    }
    CLEARPROGRESSMONITOR();
    RUNOVERALLCHECK();
}

// Turns the percentage into steps of a bar whose range is the file count: 40 percent of 12 files
// is 480 / 100, so step 4. The bound keeps the value inside the bar's range.
void DLGREINDEX::ZIPSTATUS(const QString& file, int percent) {
    if (file != CCURRENTZIPPEDFILE)
        CCURRENTZIPPEDFILE = file;
    // The archive is written at its close, all files at once: the bar follows
    // the share written.
    m_bar1->setValue(qBound(0, percent * m_zipFiles / 100, m_bar1->maximum()));
    repaintNow();
}

// Writes the archive under a temporary name, renames it over the final one only when it is
// complete, then reads the totals back for the closing message. A result of 0 means success
// throughout, and the first error is the one kept.
void DLGREINDEX::ZIPBUTTON() {
    if (!MSGBOX(QStringLiteral("Προσοχή!!!"), QStringLiteral("Θα γίνει συμπίεση των αρχείων σε Zip. Θέλετε να προχωρήσετε;"),
                QStringLiteral("!"), QStringLiteral("YN"), 1, true)
             .toBool())
        return;
    // The tables are copied as the files hold them: nobody may be writing them.
    if (!VELTOCHECKUSERACTIVITY(this))
        return;
    const QString password = archivePassword();
    if (password.isEmpty()) {
        MSGBOX(QStringLiteral("Προσοχή!!!"),
               QStringLiteral("Δεν έχει οριστεί κωδικός για τα αρχεία zip: το αντίγραφο των αρχείων δεν γράφεται "
                              "χωρίς κωδικό.") +
                   CR + archivePasswordHint(),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Both buttons stay disabled until the closing message box has been answered, since that box
    // runs an event loop of its own.
    button("ZIPBUTTON")->setEnabled(false);
    button("OKBUTTON")->setEnabled(false);
    const QString folder = dbfWorkFolder();
    m_zipFiles = 0;
    for (const QString& mask : dbfZipMasks(folder)) {
        // Only the name part of the mask goes to the iterator, which looks in the folder itself
        // and not in subfolders, so archives under "Zip Files/" are not counted.
        QDirIterator files(folder, {QFileInfo(mask).fileName()}, QDir::Files);
        while (files.hasNext()) {
            files.next();
            ++m_zipFiles;
        }
    }
    CCURRENTZIPPEDFILE.clear();
    resetBar1(m_zipFiles);

    VELTOZIP zip(this);
    zip.VELTOZIPINIT();
    zip.CZIPFOLDER = folder + QStringLiteral("Zip Files/");
    zip.CFILESTOZIP = dbfZipMasks(folder).join(QStringLiteral(" | "));
    // The archive object is local, so the connection ends with it when the function returns.
    connect(&zip, &VELTOZIP::ZIPSTATUS, this, [this](const QString& file, int percent, int) { ZIPSTATUS(file, percent); });
    const QString archive = zip.CZIPFOLDER + zip.CZIPFILE;
    // Written under another name first: the last good archive stays until the new one is whole.
    const QString partial = zip.CZIPFOLDER + QStringLiteral(".partial-") + zip.CZIPFILE;
    // Clears what an interrupted run may have left under the temporary name; when there is
    // nothing, the call just returns false.
    QFile::remove(partial);
    AppPaths::ensurePrivateDir(zip.CZIPFOLDER);
    int result = zip.CREATEZIP(partial, QStringLiteral("Δημιουργήθηκε από την Velto"));
    if (result == 0) {
        // Set after the archive is created and before files are added, so that it is in place when
        // they go in.
        zip.PASSWORD(password);
        result = zip.ADDFILE(zip.CFILESTOZIP, QStringLiteral("Αρχεία δεδομένων προγραμμάτων Velto."));
        // Closed even when adding failed, as the archive was opened by then; an error from ADDFILE
        // takes precedence over one from CLOSE.
        const int closed = zip.CLOSE();
        result = result != 0 ? result : closed;
    }
    // Taken before the same object is used again to read the archive back.
    const QString failure = zip.lastErrorText();
    if (result == 0) {
        // Rights are narrowed to the owner before the rename, so the archive does not appear under
        // its final name with wider ones.
        QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // QFile::rename() refuses to overwrite an existing file, whereas the POSIX rename replaces
        // the previous archive in one step.
        if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(archive).constData()) != 0)
            result = -1;
    }
    // What was written, read back from the archive itself.
    int files = 0;
    qint64 packed = 0, unpacked = 0;
    if (result == 0 && zip.OPENZIP(archive) == 0) {
        files = zip.FILECOUNT();
        // Entries are numbered from 1, and a negative size counts as 0 so that it cannot lower the
        // totals.
        for (int n = 1; n <= files; ++n) {
            unpacked += qMax<qint64>(0, zip.FILESIZE(n));
            packed += qMax<qint64>(0, zip.FILESIZEZ(n));
        }
        zip.CLOSE();
    } else if (result == 0) {
        result = -1;
    }
    // After a successful rename nothing is left under this name; after a failure this removes the
    // incomplete archive.
    QFile::remove(partial);
    QApplication::restoreOverrideCursor();
    if (result == 0)
        MSGBOX(QStringLiteral("Πληροφορίες αρχείου συμπίεσης"),
               QStringLiteral("Αρχείο συμπίεσης : ") + archive + CR + QStringLiteral("Σύνολο συμπιεσμένων αρχείων : ") +
                   QString::number(files) + CR + QStringLiteral("Μέγεθος συμπιεσμένων αρχείων : ") + zipSizeText(packed) +
                   CR + QStringLiteral("Μέγεθος ασυμπίεστων αρχείων : ") + zipSizeText(unpacked),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    else
        MSGBOX(QStringLiteral("Προσοχή!!!"),
               QStringLiteral("Το αρχείο συμπίεσης δεν γράφτηκε.") + CR + failure +
                   (QFile::exists(archive) ? CR + QStringLiteral("Το προηγούμενο αρχείο ") + archive +
                                                 QStringLiteral(" έμεινε ως είχε.")
                                           : QString()),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    button("ZIPBUTTON")->setEnabled(true);
    button("OKBUTTON")->setEnabled(true);
    CCURRENTZIPPEDFILE.clear();
    resetBar1(1);
}
