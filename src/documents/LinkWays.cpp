/*
 * Holds the steps for obtaining a path that do not depend on a particular window. The kind decides
 * which search folder counts, which message appears and which file mask is used. A caller first
 * checks or confirms the folder in its SearchFolders copy, then builds the recent-files search
 * from that same copy. Confirming a missing folder also changes the folders shared by the whole
 * run and, for two application identifiers, the database.
 */
#include "documents/LinkWays.h"

#include "core/AppSettings.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "documents/DocumentPaths.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlQueries.h"

namespace {

bool emailKind(int kind) {
    return kind == LINK_EMAIL_MSG || kind == LINK_EMAIL_EML;
}

bool greekTitles() {
    return !GLFORCEENGLISH && GNLANGUAGE == LANGUAGE_GREEK;
}

} // namespace

// The result points into this structure, so a write through it changes the window's copy. The
// first test relies on the kinds from LINK_IMAGE to LINK_OTHER being consecutive: a kind numbered
// between them gets the documents folder.
QString* SearchFolders::of(int kind) {
    if (kind >= LINK_IMAGE && kind <= LINK_OTHER)
        return &documents;
    if (emailKind(kind))
        return &emails;
    if (kind == LINK_SCANNER)
        return &scanned;
    return nullptr;
}

bool searchFolderGiven(int kind, const SearchFolders& folders) {
    // The e-mail kinds search the e-mail folder: an empty one is refused too,
    // never searched as the working folder.
    if (!(emailKind(kind) ? folders.emails : folders.documents).trimmed().isEmpty())
        return true;
    MSGBOX(QString(),
           greekOrEnglish(QStringLiteral("Πρέπει να ορίσετε Κατάλογο Αναζήτησης Εγγράφων στις Τοπικές Ρυθμίσεις."),
                          QStringLiteral("You must define a Search Folder in Local Settings")),
           QStringLiteral("i"), QStringLiteral("O"), 1);
    return false;
}

bool confirmSearchFolder(QWidget* owner, int kind, SearchFolders& folders) {
    // A kind without a search folder is refused at once, with no question asked.
    QString* folder = folders.of(kind);
    if (!folder)
        return false;
    if (!folder->isEmpty())
        return true;
    if (!MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!"), QStringLiteral("Warning!")),
                PREPAREFOLDERSELECTIONMESSAGE(kind), QStringLiteral("!"), QStringLiteral("YN"), 1, true)
             .toBool())
        return false;
    // Cancelling the folder dialog gives an empty path; nothing has been written by then, so the
    // copies and the table keep their values.
    const QString chosen = VELTOSELECTDIR(owner, QStringLiteral("Επιλογή Καταλόγου Αναζήτησης"), QString());
    if (chosen.isEmpty())
        return false;
    *folder = chosen;
    // The shared folders are changed too, so a chooser opened later in the run loads the new one.
    // The parentheses around the choice below are needed: without them the assignment would belong
    // to the last alternative alone.
    DocumentFolders& shared = AppDocumentFolders();
    (emailKind(kind) ? shared.emails : kind == LINK_SCANNER ? shared.scanned : shared.documents) = chosen;
    // The editions with a practice settings table keep the folder there.
    if (AppSettings.applicationId == 1 || AppSettings.applicationId == 2) {
        // The column name comes from these three fixed words, while the chosen folder goes into
        // the statement through ASSQLSTRING.
        const QString column = emailKind(kind)        ? QStringLiteral("OpenEPath")
                               : kind == LINK_SCANNER ? QStringLiteral("OpenSPath")
                                                      : QStringLiteral("OpenFPath");
        VELTOSQLSTATEMENT(QStringLiteral("UPDATE CompDat SET ") + column + QStringLiteral(" = ") + ASSQLSTRING(chosen) +
                          QStringLiteral(" WHERE CId = 1"));
    }
    return true;
}

QString pickDocumentFile(QWidget* owner, const QString& startFolder) {
    // Masks and names are parallel lists: a further mask needs its name at the same position.
    QStringList masks{QStringLiteral("*.*")};
    QStringList names{greekTitles() ? QStringLiteral("Ολα τα αρχεία") : QStringLiteral("All Files")};
    return VELTOSELECTFILE(owner,
                           greekTitles() ? QStringLiteral("Σχετικό Αρχείο Εγγράφου...")
                                         : QStringLiteral("Relative Doument File..."),
                           startFolder.trimmed(), 1, masks, names);
}

QString pickDocumentFolder(QWidget* owner, const QString& startFolder) {
    // No documents folder: the dialog opens where the user last chose one.
    return VELTOSELECTDIR(owner, greekTitles() ? QStringLiteral("Επιλογή καταλόγου") : QStringLiteral("Select folder"),
                          startFolder.trimmed());
}

// Turns a kind into search criteria. LINK_IMAGE gives the mask "*.jpg", which is also the text
// shown; a kind without a case of its own takes the trimmed otherMask.
RecentFilesSearch recentFilesOfKind(int kind, const SearchFolders& folders, const QString& otherMask,
                                    QString* typeText) {
    RecentFilesSearch search;
    search.minutes = 10;
    search.folder = (emailKind(kind) ? folders.emails : folders.documents).trimmed();
    switch (kind) {
    case LINK_EMAIL_MSG:
        search.mask = QStringLiteral("*.msg");
        break;
    case LINK_EMAIL_EML:
        search.mask = QStringLiteral("*.eml");
        break;
    case LINK_IMAGE:
        search.mask = QStringLiteral("*.jpg");
        break;
    case LINK_VIDEO:
        // Two file types do not fit into one mask, so the video kind fills extensions and leaves
        // mask empty. The text to show is therefore written out separately below.
        search.extensions = {QStringLiteral("wmv"), QStringLiteral("avi")};
        break;
    case LINK_PDF:
        search.mask = QStringLiteral("*.pdf");
        break;
    default:
        search.mask = otherMask.trimmed();
        break;
    }
    // The caller may pass null when it needs no text.
    if (typeText)
        *typeText = kind == LINK_VIDEO ? QStringLiteral("*.wmv, *.avi") : search.mask;
    return search;
}
