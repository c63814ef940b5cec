/*
 * Decides whether a path may be linked as a document, and keeps the path rules and search folders
 * those decisions and the pickers rely on. Rules and folders are single shared objects handed out
 * by reference, so a change counts from the next call on. Files and folders are checked by one
 * common core, after which files alone also face a length limit. A refusal can explain itself in a
 * message built from the shared rules. The folders pass between memory and the registry, except
 * the one for scans, which lives in memory only.
 */
#include "documents/DocumentPaths.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <memory>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "office/OpenDocumentsPicker.h"

namespace {

// Loading, reloading and saving share these names; a name changed here leaves the folders users
// have already stored unread.
const QString kDocumentsFolderValue = QStringLiteral("DocSearchFolder");
const QString kEmailsFolderValue = QStringLiteral("EmailSearchFolder");

QString ge(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

void cautionBox(const QString& text, const QString& icon = QStringLiteral("!")) {
    MSGBOX(ge("Προσοχή", "Caution"), text, icon, QStringLiteral("O"), 1, true);
}

// Busy pointer and "Please, wait..." around a quick look at the desktop.
class WaitAround {
public:
    // Without an owner the wait window hangs on the main window. The pointer is set first and
    // restored last, so it covers the whole life of the window.
    explicit WaitAround(QWidget* owner) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_wait = std::make_unique<VELTOPROGRESSWINDOW>(owner ? owner : GOMAINWINDOW);
        m_wait->SETTEXT(ge("Παρακαλώ, περιμένετε...", "Please, wait..."));
        m_wait->SHOW();
    }
    // Runs on every way out of the scope, also on an early return, so the pointer and the wait
    // window cannot be left behind.
    ~WaitAround() {
        m_wait->ENDWINDOW();
        QApplication::restoreOverrideCursor();
    }

private:
    std::unique_ptr<VELTOPROGRESSWINDOW> m_wait;
};

} // namespace

bool linkKindNeedsFolder(int kind) {
    // The range relies on the order of the link kinds: whatever stands between LINK_EMAIL_MSG and
    // LINK_OTHER needs a folder. A kind inserted there gets the folder check in EXECUTE without
    // further change, and one placed outside has to be named here as the scanner is.
    return (kind >= LINK_EMAIL_MSG && kind <= LINK_OTHER) || kind == LINK_SCANNER;
}

DocumentPathRules& AppDocumentPathRules() {
    static DocumentPathRules rules;
    return rules;
}

// The registry is read on the first call only; later calls return the values in memory, which a
// caller may change through the reference. A registry value changed elsewhere is seen only after
// reloadDocumentFolders.
DocumentFolders& AppDocumentFolders() {
    static DocumentFolders folders;
    static bool read = false;
    if (!read) {
        read = true;
        folders.documents = VELTOGETSTRREGISTRYVALUE(kDocumentsFolderValue).trimmed();
        folders.emails = VELTOGETSTRREGISTRYVALUE(kEmailsFolderValue).trimmed();
    }
    return folders;
}

void reloadDocumentFolders() {
    DocumentFolders& folders = AppDocumentFolders();
    folders.documents = VELTOGETSTRREGISTRYVALUE(kDocumentsFolderValue).trimmed();
    folders.emails = VELTOGETSTRREGISTRYVALUE(kEmailsFolderValue).trimmed();
    // The folder for scans has no registry value here, so a reload empties it instead of reading
    // it again.
    folders.scanned.clear();
}

// Registry and memory get the same trimmed text, so readers in this run and the next start agree.
// The folder for scans is left as it is.
void saveDocumentFolders(const QString& documents, const QString& emails) {
    VELTOSETSTRREGISTRYVALUE(kDocumentsFolderValue, documents.trimmed());
    VELTOSETSTRREGISTRYVALUE(kEmailsFolderValue, emails.trimmed());
    AppDocumentFolders().documents = documents.trimmed();
    AppDocumentFolders().emails = emails.trimmed();
}

// Application 14, the one listed in documentOwnerRows, is not among these. For it EXECUTE
// therefore takes the plain folder check, and the path rules below let any path pass.
bool VELTOAPPHASDOCSETTINGSANDTOOLS() {
    switch (AppSettings.applicationId) {
    case 1:
    case 2:
    case 3:
    case 7:
    case 10:
        return true;
    default:
        return false;
    }
}

// The core works only on its arguments, and touches the shared rules just for the message. An
// application without document settings has no such rules, so it accepts the path before looking
// at it.
bool VELTOVALIDATEDOCUMENTPATHCORE(bool universalPaths, bool folderRestriction, const QStringList& allowed,
                                   const QString& path, bool showMessage, bool isFolder, bool mentionLength) {
    if (!VELTOAPPHASDOCSETTINGSANDTOOLS())
        return true;
    // Trimming and upper case on both sides make the comparison with the allowed folders ignore
    // case and stray blanks.
    const QString tested = path.trimmed().toUpper();
    // Both separators compare alike.
    const auto slashed = [](QString text) { return text.replace(QLatin1Char('\\'), QLatin1Char('/')); };
    bool passes = true;
    if (folderRestriction) {
        // A file is judged by the folder it lies in, a folder by itself. The separator added at
        // the end of both sides keeps whole names apart: C:/DOCS as a root must not admit
        // C:/DOCS2.
        const QString folder = VELTOADDBACKSLASHTOPATHNAME(slashed(isFolder ? tested : VELTOEXTRACTPATHNAME(tested)));
        // Under the restriction a path is refused until a root matches, so an empty list of
        // allowed folders refuses everything.
        passes = false;
        for (const QString& entry : allowed) {
            const QString root = VELTOADDBACKSLASHTOPATHNAME(slashed(entry.trimmed().toUpper()));
            // Any text starts with an empty one, so a blank entry in the list would otherwise open
            // every folder.
            if (!root.isEmpty() && folder.startsWith(root)) {
                passes = true;
                break;
            }
        }
    }
    // A universal path (\\server\share, //server/share) only when allowed.
    if (passes && !universalPaths &&
        (tested.contains(QStringLiteral("\\\\")) || tested.contains(QStringLiteral("//"))))
        passes = false;
    // The message waits until both rules are judged, so a refused path gives one box and not two.
    if (!passes && showMessage)
        VELTOSHOWINVALIDDOCUMENTPATHMESSAGE(isFolder, mentionLength);
    return passes;
}

// Passes isFolder as true, so the folder itself is compared and not its parent. The length limit
// is not applied to folders here.
bool VELTOVALIDATEPATH(const QString& folder, bool showMessage) {
    const DocumentPathRules& rules = AppDocumentPathRules();
    return VELTOVALIDATEDOCUMENTPATHCORE(rules.universalPaths, rules.folderRestriction, rules.allowedFolders,
                                         folder, showMessage, true, false);
}

// Counts whole characters and not the 16-bit units of QString. A character outside the basic plane
// takes two units: five letters and one such character count 6 here, where size() gives 7.
int documentPathLength(const QString& path) {
    return int(path.toUcs4().size());
}

// The rules come first and end the check when they fail, so at most one message appears. The
// length limit holds in every application, also where the core accepts any path. A path of exactly
// kMaxDocumentPathLength characters still passes.
bool VELTOVALIDATEDOCUMENTPATH(const QString& path, bool showMessage, bool mentionLength) {
    const DocumentPathRules& rules = AppDocumentPathRules();
    if (!VELTOVALIDATEDOCUMENTPATHCORE(rules.universalPaths, rules.folderRestriction, rules.allowedFolders, path,
                                       showMessage, false, mentionLength))
        return false;
    const QString trimmed = path.trimmed();
    if (documentPathLength(trimmed) > kMaxDocumentPathLength) {
        if (showMessage)
            VELTOSHOWINVALIDDOCNAMELENGTHMESSAGE(trimmed);
        return false;
    }
    return true;
}

// The rules listed are read from AppDocumentPathRules and not from the arguments of the core. The
// two callers above hand over those same rules; a caller with others would show the user the wrong
// list.
void VELTOSHOWINVALIDDOCUMENTPATHMESSAGE(bool isFolder, bool mentionLength) {
    const DocumentPathRules& rules = AppDocumentPathRules();
    QString text;
    if (isFolder) {
        text = ge("Το path που επιλέξατε, δεν ανταποκρίνεται στους κανόνες σύνδεσης εγγράφων που έχετε ορίσει "
                  "στις Γενικές Ρυθμίσεις και για το λόγο αυτό δεν μπορεί να επιλεχθεί. ",
                  "The path you selected, does not comply with the document connention rules you defined in "
                  "the General Settings and therefore it cannot be selected. ");
    } else {
        text = ge("Το έγγραφο(α) που επιλέξατε, δεν ανταποκρίνεται στους κανόνες σύνδεσης εγγράφων που έχετε "
                  "ορίσει στις Γενικές Ρυθμίσεις ",
                  "The document(s) you selected, does not comply with the document connention rules you "
                  "defined in the General Settings ");
        if (mentionLength)
            text += ge("ή το πλήθος των χαρακτήρων της ονομασίας του υπερβαίνει το όριο των ",
                       "or the count of the characters of the file name exceeds the limit of ") +
                    QString::number(kMaxDocumentPathLength) + ge(" χαρακτήρων ", " characters ");
        text += ge("και για το λόγο αυτό ΔΕΝ ΘΑ ΣΥΝΔΕΘΕΙ. ", "and therefore IT WILL NOT BE CONNECTED. ");
    }
    text += ge("Εχετε επιλέξει τους ακόλουθους κανόνες :", "You have defined the following rules : ") + CR + CR;
    text += QStringLiteral("1. ") + (rules.universalPaths ? ge("Να επιτρέπεται ", "Allow ")
                                                          : ge("Να μην επιτρέπεται ", "Do not allow ")) +
            ge("η σύνδεση εγγράφων με universal path της μορφής \\\\ComputerName\\Share\\...",
               "the document connection with universal path of the form \\\\ComputerName\\Share\\...") +
            CR + CR;
    text += QStringLiteral("2. ");
    if (rules.folderRestriction) {
        // Works on a copy, so the commas of the shared text stay. "C:\A,C:\B" is shown as two
        // lines.
        QString folders = rules.allowedFoldersText;
        folders.replace(QLatin1Char(','), CR);
        text += ge("Να επιτρέπεται η σύνδεση εγγράφων μόνο κάτω από τα ακόλουθα paths :",
                   "Allow the document connection only under the following paths :") +
                CR + folders;
    } else {
        text += ge("Εχετε επιλέξει να επιτρέπεται η σύνδεση εγγράφων κάτω από οποιοδήποτε path",
                   "You have set to allow the document connection under any path");
    }
    cautionBox(text);
}

void VELTOSHOWINVALIDDOCNAMELENGTHMESSAGE(const QString& path) {
    // The path is longer than a line of the box: it wraps inside it.
    const QString quoted = QStringLiteral("\"") + breakableLongWords(path.trimmed()) + QStringLiteral("\"");
    cautionBox(GLFORCEENGLISH ? QStringLiteral("The document ") + quoted +
                                QStringLiteral(" cannot be selected, because the count of the characters of the "
                                               "file name, including the path, exceeds the allowed limit of ") +
                                QString::number(kMaxDocumentPathLength) + QStringLiteral(" characters.")
                          : QStringLiteral("Το έγγραφο ") + quoted +
                                QStringLiteral(" δεν μπορεί να επιλεχθεί, γιατί το πλήθος των χαρακτήρων της "
                                               "ονομασίας του, συμπεριλαμβανομένης της διαδρομής του, "
                                               "υπερβαίνει το επιτρεπτό όριο των ") +
                                QString::number(kMaxDocumentPathLength) + QStringLiteral(" χαρακτήρων."));
}

QString PREPAREFOLDERSELECTIONMESSAGE(int kind) {
    const QString lines = QStringLiteral("\r\n\r\n");
    const QString greekQuestion = QStringLiteral("Δεν έχετε ορίσει το συγκεκριμένο φάκελο. Θέλετε να το κάνετε "
                                                 "τώρα, με άμεση ενημέρωση των Γενικών Ρυθμίσεων;");
    // Left open at the end, unlike the Greek question: each branch below adds its own closing
    // words.
    const QString englishQuestion = QStringLiteral("You have not set the specific folder. Do you wish to do it now, ");
    if (kind >= LINK_IMAGE && kind <= LINK_OTHER)
        return GLFORCEENGLISH
                   ? QStringLiteral("With this option, you can immediately connect all the documents you have "
                                    "saved the last 10 minutes, in the pre-selected folder for the various "
                                    "documents (Various>General Settings >Documents settings  and tools).") +
                         lines + englishQuestion + QStringLiteral("with direct update of General Settings ? ")
                   : QStringLiteral("Με την επιλογή αυτή μπορείτε να συνδέετε άμεσα όλα τα έγγραφα που έχετε "
                                    "αποθηκεύσει τα τελευταία 10 λεπτά στον προεπιλεγμένο φάκελο για τα διάφορα "
                                    "έγγραφα (Διάφορα>Γενικές Ρυθμίσεις>Παράμετροι και εργαλεία εγγράφων).") +
                         lines + greekQuestion;
    if (kind == LINK_EMAIL_MSG || kind == LINK_EMAIL_EML)
        return GLFORCEENGLISH
                   ? QStringLiteral("With this option, you can immediately connect all the .msg ή .eml files "
                                    "saved the last  10 minutes, in the pre-selected folder for the e-mails "
                                    "(Various>General Settings >Documents settings  and tools).") +
                         lines + englishQuestion + QStringLiteral("With direct update of General Settings ? ")
                   : QStringLiteral("Με την επιλογή αυτή μπορείτε να συνδέετε άμεσα όλα τα .msg ή .eml αρχεία "
                                    "που έχουν αποθηκευτεί τα τελευταία 10 λεπτά στον προεπιλεγμένο φάκελο για "
                                    "τα e-mails (Διάφορα>Γενικές Ρυθμίσεις>Παράμετροι και εργαλεία εγγράφων).") +
                         lines + greekQuestion;
    if (kind == LINK_SCANNER)
        return GLFORCEENGLISH
                   ? QStringLiteral("With this option, you can immediately connect all the scanned documents. "
                                    "The Scanner saves the documents in the pre-selected folder for the Scanned "
                                    "documents (Various>General Settings >Documents Settings and tools).") +
                         lines + englishQuestion + QStringLiteral("with direct update of General Settings ? ")
                   : QStringLiteral("Με την επιλογή αυτή μπορείτε να συνδέετε άμεσα έγγραφα με σάρωση από το "
                                    "Scanner. To Scanner αποθηκεύει τα έγγραφα στον προεπιλεγμένο φάκελο για τα "
                                    "Scanned έγγραφα (Διάφορα>Γενικές Ρυθμίσεις>Παράμετροι και εργαλεία "
                                    "εγγράφων).") +
                         lines + greekQuestion;
    // A kind outside the groups above has no folder to ask for, and the empty text tells the
    // caller so.
    return {};
}

void VELTOSHOWNODOCMASTERIDMESSAGE(const QString& entity) {
    cautionBox(ge("Δεν έχει επιλεχθεί εγγραφή για την ενότητα ", "There is no record selected for the entity ") +
               QStringLiteral("\"") + entity + QStringLiteral("\"."));
}

QString VELTOSELECTFILELASTOPENED(QWidget* owner) {
    // Declared outside the block because it must outlive the wait object. The block ends the wait
    // before the message below, which would otherwise stand under a busy pointer and beside the
    // wait window.
    QString path;
    {
        WaitAround wait(owner);
        path = VELTOGETOPENDOCUMENTS(true);
    }
    if (path.isEmpty())
        MSGBOX(ge("Πληροφορία", "Information"), ge("Δεν υπάρχει ανοιχτό έγγραφο Word", "There is no Word document opened"),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
    // An empty path is still returned after the message, so callers must expect it.
    return path;
}

// Gives one spelling for a path however it was chosen: relative parts and symbolic links are
// resolved. Blank input and a path that does not exist both come back empty, so an empty result
// means there is nothing to link.
QString canonicalDocumentPath(const QString& chosen) {
    const QFileInfo info(chosen.trimmed());
    // The blank test is needed on its own, because the text is trimmed before it is looked up and
    // a path of spaces would name no file.
    if (chosen.trimmed().isEmpty() || !info.exists())
        return {};
    const QString canonical = info.canonicalFilePath();
    // Qt also returns an empty path when the target cannot be resolved; without this test a folder
    // could reach the line below with no name.
    if (canonical.isEmpty())
        return {};
    // A folder comes back with a separator at its end and a file without one.
    return info.isDir() ? VELTOADDBACKSLASHTOPATHNAME(canonical) : canonical;
}
