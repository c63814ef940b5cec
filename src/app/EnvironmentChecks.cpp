/*
 * Decides at start-up whether the workstation can run the program, and warns about little memory,
 * little disk space or a small screen. VELTOUSERACCESSCHECK first fills the folder paths in
 * AppEnvironment, then tries the folders, the registry and the data components, collects the
 * outcome in AccessProblems and shows one message built by userAccessMessage. The folder checks
 * and removeEmptyWorkFolders work on those paths, so they belong after it. SYSTEMCHECK and the
 * resolution check only warn. CHECKWINDOWSPOSITION compares the stored resolution with the current
 * one and resets the window layout when they differ.
 */
#include "app/EnvironmentChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStorageInfo>

#include <unistd.h>

#include "app/DamagedSettingsFile.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "core/TextFunctions.h"
#include "gui/WindowGeometry.h"
#include "platform/settings/AppPaths.h"

namespace {

// VELTOFILEACCESSCHECK appends this name when it is handed a folder, so that there is a file to
// open.
const QString kCheckFileName = QStringLiteral("Velto.Chk");
// Where the maker offers the database components; no address is configured.
const QString kComponentsDownloadPage;

// At least one character is kept: "/" stays "/", while "/tmp/v//" becomes "/tmp/v".
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The folder made, or taken as it is, only when it is the user's own (never
// another user's, nor one others may write into); then tried for writing.
bool prepareFolder(const QString& folder, bool testWhenPresent, AppPaths::PrivateDir* state = nullptr)
{
    // Read before preparePrivateDir, which may make the folder; asked afterwards, a folder just
    // made would count as present too.
    const bool present = QFileInfo(folder).isDir();
    const AppPaths::PrivateDir found = AppPaths::preparePrivateDir(withoutTrailingSlash(folder));
    // Handed over before the early return, so that the caller learns the reason of a refusal.
    if (state)
        *state = found;
    if (found != AppPaths::PrivateDir::Ready)
        return false;
    // A folder made just now is tried for writing in either case; one that was there before is
    // tried only when testWhenPresent is set.
    return present && !testWhenPresent ? true : VELTOFILEACCESSCHECK(folder, 0);
}

// Ends in a space because userAccessMessage appends the rest of the sentence directly.
QString downloadSentence()
{
    return GLFORCEENGLISH ? QStringLiteral("which can be downloaded from ") + kComponentsDownloadPage +
                            QLatin1Char(' ')
                      : QStringLiteral("που μπορείτε να βρείτε μεταξύ άλλων και στο ") +
                            kComponentsDownloadPage + QLatin1Char(' ');
}

// These warnings stay Greek whatever GLFORCEENGLISH holds.
void warnGreek(const QString& text)
{
    MSGBOX(QStringLiteral("Προσοχή"), text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

} // namespace

QString GETPROGRAMNAME()
{
    return QCoreApplication::applicationFilePath();
}

// The path is upper-cased first, so a program file ending in ".dbg" counts as well.
// HASCORRECTINSTALLER then accepts without comparing.
bool ISRUNFROMIDE()
{
    return GETPROGRAMNAME().toUpper().endsWith(QLatin1String(".DBG"));
}

// For a path ending in ".DBG" the answers are fixed: the program version for "ProductVersion", a
// literal for "ProductInstaller" and "RUN FROM IDE" for other names. The ending is compared
// case-sensitively.
QString VELTOGETVERSIONINFO(const QString& file, const QString& valueName)
{
    if (file.endsWith(QLatin1String(".DBG"))) {
        if (valueName == QLatin1String("ProductVersion"))
            return AppSettings.programVersion;
        if (valueName == QLatin1String("ProductInstaller"))
            return QStringLiteral("Install28-2831j");
        return QStringLiteral("RUN FROM IDE");
    }
    // Program files on this platform carry no version resource.
    return {};
}

QString VELTOGETINSTALLERVERSION()
{
    // A missing, unreadable or empty file gives the word for unknown, so the message in
    // HASCORRECTINSTALLER has something to show. The content is returned untrimmed; the comparison
    // there trims it.
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/Install.Ver"));
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromLatin1(file.readAll());
    if (text.isEmpty())
        return GNLANGUAGE == LANGUAGE_GREEK ? QStringLiteral("ΑΓΝΩΣΤΟ") : QStringLiteral("UNKNOWN");
    return text;
}

bool HASCORRECTINSTALLER(bool showMessage)
{
    if (ISRUNFROMIDE())
        return true;
    const QString installed = VELTOGETINSTALLERVERSION();
    const QString expected = AppEnvironment.installerVersion;
    // The expected name only has to be the beginning of the installed one, so that further text
    // after it does no harm: expected "AB12" accepts an installed "AB12-3", but expected "AB12-3"
    // refuses "AB12".
    if (FULLGREEKUPPER(installed.trimmed()).startsWith(FULLGREEKUPPER(expected.trimmed())))
        return true;
    // The flag governs the message alone, not the result. The text announces the end of the
    // program, but nothing is ended here: that is left to whoever receives the false.
    if (showMessage) {
        const QString text =
            GLFORCEENGLISH
                ? QStringLiteral("This software requires the installer ") + expected +
                      QStringLiteral(" however the installer ") + installed +
                      QStringLiteral(" is currently installed.") +
                      QStringLiteral("Τhe application will terminate. Please install the proper "
                                     "installer immediately. ")
                : QStringLiteral("Η εφαρμογή απαιτεί τον installer ") + expected +
                      QStringLiteral(", ενώ εγκατεστημένος είναι ο ") + installed +
                      QStringLiteral(".") +
                      QStringLiteral("Θα τερματήστει η λειτουργία της. Παρακαλώ εγκαταστήστε άμεσα "
                                     "τον σωστό installer !");
        MSGBOX(GLFORCEENGLISH ? QStringLiteral("Warning!") : QStringLiteral("Προσοχή!"), text,
               QStringLiteral("*"));
    }
    return false;
}

QString VELTOGETLOCALCOMPONENTSDIR()
{
    // Joined without a separator, so tempFolder must already end in "/". VELTOUSERACCESSCHECK sees
    // to that before it calls this.
    return AppEnvironment.tempFolder + LOCAL_COMPONENTS_FOLDER_NAME + QLatin1Char('/');
}

// Finds out by really opening a file, so the answer is what the file system allows at this moment.
// An unknown mode gives false.
bool VELTOFILEACCESSCHECK(const QString& path, int mode)
{
    QString name = path.trimmed();
    // A folder gets the check file's name; an existing folder counts as a folder
    // even when its name holds a ".".
    if (QFileInfo(name).isDir() || !QFileInfo(name).fileName().contains(QLatin1Char('.'))) {
        // "/tmp/v" becomes "/tmp/v/Velto.Chk", whether the folder exists or not. A path such as
        // "/tmp/a.txt" that is no folder is tested as the file itself.
        if (!name.endsWith(QLatin1Char('/')))
            name += QLatin1Char('/');
        name += kCheckFileName;
    }
    QFile file(name);
    switch (mode) {
    case 0:
        // WriteOnly creates the file or empties an existing one, and the file is then removed.
        // This mode must therefore not be given a file whose content matters; with a folder only
        // the check file is touched.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        file.remove();
        return true;
    case 1:
    case 2:
        // Modes 1 and 2 share one test. ExistingOnly makes a missing file fail instead of being
        // created, and the file is closed when the QFile goes out of scope.
        return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    case 3:
        if (file.open(QIODevice::ReadOnly))
            return true;
        // Mode 3 alone tells the user the system's reason; the other modes report through the
        // result only.
        MSGBOX(QVariant(file.errorString()));
        return false;
    default:
        return false;
    }
}

// Gives no reason for a refusal. VELTOUSERACCESSCHECK needs one and so calls prepareFolder itself.
bool VELTOPREPARETEMPDIR()
{
    return prepareFolder(AppEnvironment.tempFolder, true);
}

namespace {
// Why the temporary folder was refused: not the user's own (another user's,
// a link, open to others), as opposed to not writable.
bool notTheUsersOwn(AppPaths::PrivateDir state)
{
    // NotMade and Ready give false: a folder that could not be made, or that is the user's own but
    // cannot be written, gets the message about write permissions instead.
    return state == AppPaths::PrivateDir::Link || state == AppPaths::PrivateDir::OtherOwner ||
           state == AppPaths::PrivateDir::OpenToOthers || state == AppPaths::PrivateDir::NotADirectory;
}
} // namespace

bool VELTOPREPARELOCALCOMPONENTSDIR()
{
    // With false, a components folder that already exists passes once preparePrivateDir reports it
    // Ready; no check file is written into it.
    return prepareFolder(AppEnvironment.localComponentsFolder, false);
}

bool VELTOLOCALCOMPONENTSFOLDERACCESSCHECK(int mode)
{
    return VELTOFILEACCESSCHECK(AppEnvironment.localComponentsFolder, mode);
}

// Tests by writing the number 1 under the value name, "Access" when none is given, first in the
// root key and then in the application's own. The second write is tried only after the first
// succeeded, and the values stay in place afterwards.
bool VELTOREGISTRYACCESSCHECK(const QString& valueName)
{
    const QString name = valueName.isEmpty() ? QStringLiteral("Access") : valueName;
    const bool wasSilent = GLREGISTRYQUIET;
    GLREGISTRYQUIET = true;
    REGISTRYLOCALMACHINE registry;
    bool ok = registry.WRITEINT(RegistryRootPath, name, 1) == REGISTRY_SUCCESS;
    if (ok)
        ok = registry.WRITEINT(applicationRegistryKeyPath(), name, 1) == REGISTRY_SUCCESS;
    // The flag goes back to what it was rather than to false, so a caller that had already set it
    // keeps it set. No path returns before this line, so a failed write restores it too.
    GLREGISTRYQUIET = wasSilent;
    return ok;
}

bool VELTOISADOINSTALLED()
{
    // The second connection is a second ODBC connection of the driver manager
    // that the program is linked with: it is always present.
    return true;
}

// Answers with the configured requirement, not with a value read from the system.
QString VELTOGETADOVERSION()
{
    return AppEnvironment.requiredAdoVersion;
}

// versionFound stays empty unless a version was found to be too low. userAccessMessage relies on
// this to tell a missing component from an old one.
bool VELTOISADOINSTALLATIONVALID(QString& versionFound)
{
    versionFound.clear();
    bool result = VELTOISADOINSTALLED();
    if (!result)
        return false;
    const QString version = VELTOGETADOVERSION();
    if (version.isEmpty()) {
        // A blank version is only warned about: the result stays true, so it does not stop the
        // start.
        MSGBOX(GLFORCEENGLISH ? QStringLiteral("Warning") : QStringLiteral("Προσοχή"),
               GLFORCEENGLISH
                   ? QStringLiteral("The ADO Connection is installed, but the version is blank")
                   : QStringLiteral(
                         "Το ADO Connection είναι εγκατεστημένο, αλλά η version εμφανίζεται κενή"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    } else if (version.toDouble() < AppEnvironment.requiredAdoVersion.toDouble()) {
        // The versions are compared as decimal numbers: 2.7 against a required 2.8 is lower and
        // ends here. Text that is no number counts as 0.
        versionFound = version;
        result = false;
    }
    return result;
}

// Builds one paragraph for each failed check between a fixed opening and a fixed closing. The
// folder names come from AppEnvironment, so they must be set before the call. Whether there is a
// problem at all is for the caller to test: with no flag set, the opening and closing are returned
// all the same.
QPair<QString, QString> userAccessMessage(const AccessProblems& p)
{
    const QString cr2 = QStringLiteral("\r\r");
    const QString temp = quoted(withoutTrailingSlash(AppEnvironment.tempFolder));
    const QString components = quoted(AppEnvironment.localComponentsFolder);
    const QString key = quoted(QStringLiteral("HKEY_LOCAL_MACHINE\\") + RegistryRootPath);
    const QString ado = AppEnvironment.requiredAdoVersion;
    const QString mdac = greekOrEnglish(
        QStringLiteral("Παρακαλώ εγκαταστήστε τα Microsoft Data Access Components (MDAC) version 2.8 "),
        QStringLiteral("Please install Microsoft Data Access Components (MDAC) version 2.8 "));
    const QString fixIt = downloadSentence() + greekOrEnglish(QStringLiteral("για να λύσετε αυτό το ζήτημα."),
                                                              QStringLiteral("to fix this issue."));

    QString text = greekOrEnglish(
        QStringLiteral("Η εφαρμογή δεν επιτρέπεται να ξεκινήσει διότι ανιχνεύθηκαν το/τα "
                       "παρακάτω προβλήματα:"),
        QStringLiteral("The program is not allowed to start, because of the following "
                       "problem(s)::"));
    text += cr2;
    // tempFolderNotOwn is set only together with tempFolder, so it has to be asked first. The
    // other way round, the text about write permissions would hide the one about the folder's
    // owner.
    if (p.tempFolderNotOwn)
        text += greekOrEnglish(
                    QStringLiteral("- Ο φάκελος προσωρινών αρχείων ") + temp +
                        QStringLiteral(" υπάρχει ήδη, αλλά δεν ανήκει μόνο στον τρέχοντα χρήστη: ανήκει σε "
                                       "άλλον χρήστη, είναι σύνδεσμος (link) ή μπορούν να γράψουν σε αυτόν "
                                       "και άλλοι. Η εφαρμογή δεν τον χρησιμοποιεί, γιατί εκεί άλλος χρήστης "
                                       "θα μπορούσε να αλλάξει τα αρχεία της (π.χ. ένα backup πριν από την "
                                       "επαναφορά του). Ο διαχειριστής του υπολογιστή πρέπει να τον "
                                       "διαγράψει."),
                    QStringLiteral("- The temporary folder ") + temp +
                        QStringLiteral(" exists but is not the current user's alone: it belongs to another "
                                       "user, is a link or others may write into it. The program does not use "
                                       "it, since another user could change the program's files there (a "
                                       "backup before it is restored, say). The computer's administrator must "
                                       "remove it.")) +
                cr2;
    else if (p.tempFolder)
        text += greekOrEnglish(
                    QStringLiteral("- Η εφαρμογή για τη λειτουργία της χρειάζεται να έχει "
                                   "δικαιώματα εγγραφής (write permissions) στο folder ") +
                        temp + QStringLiteral(". Ωστόσο το ") + temp +
                        QStringLiteral(" είτε δεν μπορεί να δημιουργηθεί, είτε υπάρχει και ο "
                                       "τρέχων χρήστης των windows δεν μπορεί να γράψει σε αυτό."),
                    QStringLiteral("- The program requires write permissions on the folder ") +
                        temp + QStringLiteral(". But the ") + temp +
                        QStringLiteral(" either failed to be creater or exists but the current "
                                       "windows user does not have write permissions on it. ")) +
                cr2;
    // VELTOUSERACCESSCHECK leaves this flag false when the temporary folder was refused, so from
    // there the user reads about the outer folder alone.
    if (p.localComponents)
        text += greekOrEnglish(
                    QStringLiteral("- Για την εκτέλεση της διαδικασίας “Register Controls”, "
                                   "απαιτούνται δικαιώματα εγγραφής (write permissions) στο "
                                   "Folder ") +
                        components +
                        QStringLiteral(", που δεν διαθέτει ο τρέχων χρήστης των Windows. Η "
                                       "εφαρμογή πρέπει να εκτελεστεί ξανά από χρήστη των Windows "
                                       "που να διαθέτει δικαιώματα διαχειριστή (administrative "
                                       "rights)."),
                    QStringLiteral("- To register the controls the program requires write "
                                   "permissions on the folder ") +
                        components +
                        QStringLiteral(" . The procedure needs to rerun by a windows user with "
                                       "administrative rights")) +
                cr2;
    if (p.registry)
        text += greekOrEnglish(
                    QStringLiteral("- Η εφαρμογή για τη λειτουργία της χρειάζεται να έχει "
                                   "δικαιώματα εγγραφής (write permissions) στο Registry Key ") +
                        key +
                        QStringLiteral(", που χρησιμοποιείται αποκλειστικά για τις ανάγκες της."),
                    QStringLiteral("- The program requires write permissions on the Registry Key ") +
                        key + QStringLiteral(", used exclusively by it.")) +
                cr2;
    // An empty adoVersionFound means that no version was found too low, so the text asks for the
    // component itself. A filled one leads to the next branch, which names the version found
    // beside the required one.
    if (p.ado && p.adoVersionFound.isEmpty())
        text += greekOrEnglish(
                    QStringLiteral("- Η εφαρμογή για την λειτουργία της απαιτεί να είναι "
                                   "εγκατεστημένο το ADO Connection έκδοσης ") +
                        quoted(ado) + QStringLiteral(" ή μεταγενέστερης. "),
                    QStringLiteral("- The program requires ADO Connection of version ") +
                        quoted(ado) + QStringLiteral(" or greater. ")) +
                mdac + fixIt + cr2;
    else if (p.ado)
        text += greekOrEnglish(
                    QStringLiteral("- To εγκατεστημένο στον Η/Υ σας ADO Connection είναι στην "
                                   "έκδοση ") +
                        p.adoVersionFound +
                        QStringLiteral(". Η εφαρμογή για την λειτουργία της απαιτεί την έκδοση ") +
                        ado + QStringLiteral(" Παρακαλώ εγκαταστήστε τα Microsoft Data ACCESS "
                                             "Components (MDAC) version 2.8 "),
                    QStringLiteral("- The ADO Connection installed is version ") +
                        p.adoVersionFound +
                        QStringLiteral(". The program requires at least version ") + ado +
                        QStringLiteral(" ") + mdac) +
                fixIt + cr2;
    text += greekOrEnglish(
        QStringLiteral("Παρακαλούμε να ενημερώσετε τον τεχνικό των συστημάτων Η/Υ της εταιρίας σας "
                       "για να πραγματοποιήσει τις απαραίτητες ρυθμίσεις και να επανεκκινήσετε "
                       "την εφαρμογή."),
        QStringLiteral("Please, contact your system administrator to perform the necessary "
                       "settings and restart the program."));
    // Title first, then text: VELTOUSERACCESSCHECK unpacks the pair in this order.
    return {greekOrEnglish(QStringLiteral("Προσοχή! Η εφαρμογή δεν επιτρέπεται να ξεκινήσει"),
                           QStringLiteral("Caution! The program is not allowed to start")),
            text};
}

// The order counts: the paths come first because the checks read them, then the settings files,
// then the checks. A failed check does not stop the later ones, apart from the components folder,
// so that one message can name the problems together.
bool VELTOUSERACCESSCHECK()
{
    // The per-user temporary folder stands where the Windows drive's TEMP folder was.
    QString temp = AppPaths::tempDir();
    // The names below are appended directly: "/tmp/v" becomes "/tmp/v/", which gives
    // "/tmp/v/00001" for the scripts folder. Without the slash it would be "/tmp/v00001", outside
    // the temporary folder.
    if (!temp.endsWith(QLatin1Char('/')))
        temp += QLatin1Char('/');
    AppEnvironment.tempFolder = temp;
    AppEnvironment.scriptsFolder = temp + QStringLiteral("00001");
    AppEnvironment.localComponentsFolder = VELTOGETLOCALCOMPONENTSDIR();
    // Stands before VELTOREGISTRYACCESSCHECK, which writes values: a refusal here leaves before
    // that write and without the combined message.
    if (!acceptSettingsFiles())
        return false;

    AccessProblems problems;
    AppPaths::PrivateDir tempState = AppPaths::PrivateDir::NotMade;
    problems.tempFolder = !prepareFolder(AppEnvironment.tempFolder, true, &tempState);
    // The reason counts only for a refused folder. One that is Ready but fails the write test has
    // tempFolder true and this flag false.
    problems.tempFolderNotOwn = problems.tempFolder && notTheUsersOwn(tempState);
    // Inside a temporary folder that is refused nothing is made.
    problems.localComponents = !problems.tempFolder && !VELTOPREPARELOCALCOMPONENTSDIR();
    problems.registry = !VELTOREGISTRYACCESSCHECK();
    // Without SQL storage the component check is not run at all, so its own message about a blank
    // version cannot appear either.
    problems.ado = AppSettings.sqlStorage && !VELTOISADOINSTALLATIONVALID(problems.adoVersionFound);
    // tempFolderNotOwn needs no test of its own, since it is never true without tempFolder.
    if (!problems.tempFolder && !problems.localComponents && !problems.registry && !problems.ado)
        return true;
    const auto [title, text] = userAccessMessage(problems);
    MSGBOX(title, text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return false;
}

// The temporary folder comes last because the other two lie inside it. Tried first, it would still
// hold them and so would not be empty.
void removeEmptyWorkFolders()
{
    // A folder goes only when it is empty and the user's own: nothing of
    // anyone's is lost, and a folder another user put under the name stays.
    for (const QString& folder : {AppEnvironment.localComponentsFolder, AppEnvironment.scriptsFolder,
                                  AppEnvironment.tempFolder})
        AppPaths::removeOwnDirIfEmpty(folder);
}

bool VELTOCHECKVXDFILE()
{
    // The network-redirector hint concerns one Windows 95 release only.
    return true;
}

// The findings lead to warnings only; the result is true even when memory or disk space is short.
bool SYSTEMCHECK()
{
    // The processor test asked for a Pentium; every machine this builds on passes.
    const qint64 memory = qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for a value it cannot tell, and a negative product skips the warning. The
    // division drops the remainder: 64 MiB are 67108864 bytes, which gives 65 and passes, while
    // anything below 61440000 bytes gives less than 60 and warns.
    if (memory > 0 && memory / 1024000 < 60)
        warnGreek(QStringLiteral(
            "Η μνήμη του συστήματος είναι λιγότερη από την προτεινόμενη ( 64ΜΒ )."));
    // Measures the volume that holds the temporary folder. Before VELTOUSERACCESSCHECK has set
    // that path, the root folder stands in.
    const QStorageInfo disk(AppEnvironment.tempFolder.isEmpty() ? QDir::rootPath()
                                                                : AppEnvironment.tempFolder);
    // bytesAvailable gives -1 for an invalid volume, which would divide to 0 and look like a full
    // disk; isValid keeps that from warning. The limit lies at 204800000 bytes.
    if (disk.isValid() && disk.bytesAvailable() / 1024000 < 200)
        warnGreek(QStringLiteral(
            "Ο χώρος στο σκληρό δίσκο είναι λιγότερος από τον προτεινόμενο ( 200ΜΒ )."));
    VELTOCHECKSCREENRESOLUTION();
    return true;
}

QPair<QString, QString> screenResolutionWarning(const QSize& screen)
{
    // The limit is lower than the size the text suggests: 1024 x 600 passes in silence, while 1023
    // x 768 and 1366 x 599 both bring the warning.
    if (screen.width() >= 1024 && screen.height() >= 600)
        return {};
    const QString size = QString::number(screen.width()) + QStringLiteral(" x ") +
                         QString::number(screen.height());
    if (GLFORCEENGLISH)
        return {QStringLiteral("Caution"),
                QStringLiteral("Your screen resolution is ") + size +
                    QStringLiteral("\rWe suggest to use a resolution of 1024 x 768 or greater\r"
                                   "for the appropriate application performance")};
    return {QStringLiteral("Προσοχή"),
            QStringLiteral("Η ανάλυση της οθόνης σας είναι ") + size +
                QStringLiteral("\rΣυνιστούμε την χρήση ανάλυσης 1024 x 768 ή μεγαλύτερης\r"
                               "για την καλύτερη χρήση του προγράμματος")};
}

namespace {
QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the result is an invalid QSize, -1 by -1. It counts as too small
    // for the warning and reads "-1 x -1" as text.
    return screen ? screen->size() : QSize();
}
} // namespace

void VELTOCHECKSCREENRESOLUTION()
{
    const auto [title, text] = screenResolutionWarning(screenSize());
    if (!title.isEmpty())
        MSGBOX(title, text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// CHECKWINDOWSPOSITION stores this text and compares it literally. A change of its format would
// look like a new resolution and reset the saved window layout once.
QString VELTOGETSCREENRESOLUTIONSTRING()
{
    const QSize size = screenSize();
    return QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height());
}

void CHECKWINDOWSPOSITION()
{
    const QString current = VELTOGETSCREENRESOLUTIONSTRING();
    const QString stored = VELTOGETSTRREGISTRYVALUE(QStringLiteral("Screen Resolution"));
    if (stored == current)
        return;
    // An empty value means that no resolution has been recorded yet, so there is no change to
    // react to and the layout stays. A stored "1920 x 1080" against a current "1280 x 1024" does
    // reset it.
    if (!stored.isEmpty())
        RESETWINDOWSPOSITIONANDDIMENSION(true);
    // Without this the next start would find the old value again and reset the windows each time.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("Screen Resolution"), current);
}

void WRITEBG(int)
{
    // The grid buffer keys lived in WIN.INI for the old grid; the Qt grids read
    // nothing there, so there is nothing to write.
}

bool REGBROWSERSETTINGS()
{
    return true;
}
