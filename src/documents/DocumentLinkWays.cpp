// The ways of linking a file of the document record dialog: each fills the
// file field only (in the stored form of a path) and saves nothing.
#include <QApplication>
#include <QLineEdit>

#include "core/AppSettings.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "documents/DocumentDialogCore.h"
#include "documents/DocumentPaths.h"
#include "documents/DocumentScanDialog.h"
#include "documents/LinkChooser.h"
#include "documents/LinkWays.h"
#include "documents/RecentFiles.h"


// A kind that needs a search folder goes no further until one is given: applications with document
// settings go through CONFIRM_VALIDFOLDER, the others only through the plain check. Both must come
// before the switch, because the ways below use the folders in m_searchFolders. A kind without a
// case leaves the file field as it is.
void VELTODOCDIALOGCORE::EXECUTE(int kind) {
    if (linkKindNeedsFolder(kind) &&
        !(VELTOAPPHASDOCSETTINGSANDTOOLS() ? CONFIRM_VALIDFOLDER(kind) : DATAVALIDATION_SEARCHDIRECTORY(kind)))
        return;
    switch (kind) {
    case LINK_EMAIL_MSG:
    case LINK_EMAIL_EML:
        SELECTFILELASTSAVED(kind);
        break;
    case LINK_DISK_FILE:
        SELECTFILEDIRECT();
        break;
    case LINK_DISK_FOLDER:
        SELECTFOLDER();
        break;
    case LINK_SCANNER:
        SCANDOCUMENT();
        break;
    default:
        break;
    }
}

bool VELTODOCDIALOGCORE::DATAVALIDATION_SEARCHDIRECTORY(int kind) {
    return searchFolderGiven(kind, m_searchFolders);
}

bool VELTODOCDIALOGCORE::CONFIRM_VALIDFOLDER(int kind) {
    return confirmSearchFolder(this, kind, m_searchFolders);
}

void VELTODOCDIALOGCORE::UPDATEGENERALSETTINGS(int) {
    // confirmSearchFolder keeps the folder where the edition keeps it.
}

// CSEARCHDOCUMENTSDIRECTORY is a reference to m_searchFolders.documents, so the picker gets the
// same folder that the checks in EXECUTE work on. An empty result leaves the path already in the
// field untouched.
void VELTODOCDIALOGCORE::SELECTFILEDIRECT() {
    const QString chosen = pickDocumentFile(this, CSEARCHDOCUMENTSDIRECTORY);
    if (!chosen.isEmpty())
        setDocumentFile(chosen);
}

void VELTODOCDIALOGCORE::SELECTFOLDER() {
    const QString chosen = pickDocumentFolder(this, CSEARCHDOCUMENTSDIRECTORY);
    if (!chosen.isEmpty())
        setDocumentFile(chosen);
}

// recentFilesOfKind also fills the type through its last argument, so it has to run before
// selectRecentFile, which needs both the search and the type. With nothing chosen the field keeps
// its value.
void VELTODOCDIALOGCORE::SELECTFILELASTSAVED(int kind) {
    QString type;
    const RecentFilesSearch search = recentFilesOfKind(kind, m_searchFolders, CSEARCHFILETYPE, &type);
    const QString chosen = selectRecentFile(this, search, type, QStringLiteral("10"));
    if (!chosen.isEmpty())
        setDocumentFile(chosen);
}

// The scan gets the kind's word for automatic names and the master's id, so NMASTERID should be
// settled before it is called. An empty path leaves the field alone.
void VELTODOCDIALOGCORE::SCANDOCUMENT() {
    const QString scanned = scanDocumentFor(this, CAUTOFILENAME, NMASTERID);
    if (!scanned.isEmpty())
        setDocumentFile(scanned);
}

// The right is asked before the picker opens, so a user who may not edit gets the message at once
// and the field cannot change.
void VELTODOCDIALOGCORE::LINKFILEBUTTON() {
    if (LCANNOTEDITDOCS) {
        NOACCESSMESSAGE();
        return;
    }
    const QString chosen = VELTOSELECTFILEMORE(this, CAUTOFILENAME, NMASTERID);
    if (!chosen.isEmpty())
        setDocumentFile(chosen);
}

void VELTODOCDIALOGCORE::LINKFILELASTBUTTON() {
    if (LCANNOTEDITDOCS) {
        NOACCESSMESSAGE();
        return;
    }
    setDocumentFile(VELTOSELECTFILELASTOPENED(this));
}

void VELTODOCDIALOGCORE::LINKFILEOPENEDBUTTON() {
    if (LCANNOTEDITDOCS) {
        NOACCESSMESSAGE();
        return;
    }
    setDocumentFile(VELTOSELECTFILEFROMOPENED(this));
}

void VELTODOCDIALOGCORE::GENERATEBUTTON() {
    // Zero stands for no master record picked yet. CAUTOFILENAME goes into the message as the name
    // of the entity.
    if (NMASTERID == 0) {
        VELTOSHOWNODOCMASTERIDMESSAGE(CAUTOFILENAME);
        return;
    }
    // The template generator serves the kinds of other editions; the
    // patient's documents are not made from templates here.
}

void VELTODOCDIALOGCORE::OPENRELATIVEFILEBUTTON() {
    if (LCANNOTEDITDOCS) {
        NOACCESSMESSAGE();
        return;
    }
    // The path is taken from the field and not from the stored row, so a file just linked can be
    // opened before it is saved.
    const QString file = documentFile();
    if (file.isEmpty()) {
        MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QStringLiteral("Δεν έχετε επιλέξει αρχείο"), QStringLiteral("There is no file selected")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return;
    }
    // Qt keeps override cursors on a stack, so this call and the restore below must stay paired. A
    // return put between them would leave the busy pointer on for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The safe opener: an existing file or folder, nothing that runs.
    VELTOOPENFILE(file);
    QApplication::restoreOverrideCursor();
}

void VELTODOCDIALOGCORE::SYMBOLSBUTTON() {
    MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
           greekOrEnglish(QStringLiteral("Τα έγγραφα αυτής της καρτέλας δεν έχουν σύμβολα merge."),
                          QStringLiteral("The documents of this record have no merge symbols.")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}
