// What every window that links a document shares: the longest path a link
// may hold, the path rules of the editions that have them, the three folders
// the "recently saved" ways search, the numbering of the ways of linking, and
// the two quick ways of taking a document the desktop has open.
//
// Paths are stored as the full, canonical path of an existing file or folder
// (a folder ends in "/"); the length is counted in characters.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The ways of obtaining a document, as the chooser and the document dialog number them.
enum DocLinkKind {
    LINK_ACTIVE_WORD = 1,   // the document the word processor had last
    LINK_OPEN_OFFICE = 2,   // a pick among the documents the desktop has open
    LINK_EMAIL_MSG = 3,     // recently saved .msg
    LINK_EMAIL_EML = 4,     // recently saved .eml
    LINK_IMAGE = 5,         // recently saved .jpg
    LINK_VIDEO = 6,         // recently saved .wmv, .avi
    LINK_PDF = 7,           // recently saved .pdf
    LINK_OTHER = 8,         // recently saved file of a chosen type
    LINK_DISK_FILE = 9,     // a file picked on disk
    LINK_PLACEMARK = 10,    // recently saved placemark (.kmz)
    LINK_DISK_FOLDER = 11,  // a folder picked on disk
    LINK_SCANNER = 12,      // a new scan
    LINK_TYPED = 13,        // a typed or pasted path
};

inline constexpr int kMaxDocumentPathLength = 200;
// The longest path a typed-path edit takes in (the system's own limit).
inline constexpr int kMaxTypedPathLength = 4096;

// True for the kinds that search a folder and so need one first.
bool linkKindNeedsFolder(int kind);

// The path rules of the editions with document settings; nothing here
// changes them (no rules in this edition).
struct DocumentPathRules {
    bool universalPaths = false;
    bool folderRestriction = false;
    QStringList allowedFolders;
    QString allowedFoldersText;
};
DocumentPathRules& AppDocumentPathRules();

// The folders of the run. They start from the workstation's settings
// ("DocSearchFolder", "EmailSearchFolder"); the scanning dialog's folder
// choice changes the documents folder for the run.
struct DocumentFolders {
    QString documents;
    QString emails;
    QString scanned;
};
DocumentFolders& AppDocumentFolders();
// Reads the folders from the workstation's settings again.
void reloadDocumentFolders();
// Stores the documents and e-mail folders as the workstation's settings.
void saveDocumentFolders(const QString& documents, const QString& emails);

bool VELTOAPPHASDOCSETTINGSANDTOOLS();

bool VELTOVALIDATEDOCUMENTPATHCORE(bool universalPaths, bool folderRestriction, const QStringList& allowed,
                                   const QString& path, bool showMessage, bool isFolder, bool mentionLength);
// A folder: the rules only, never the length.
bool VELTOVALIDATEPATH(const QString& folder, bool showMessage);
// A document: the rules, then the length (an empty path passes).
bool VELTOVALIDATEDOCUMENTPATH(const QString& path, bool showMessage, bool mentionLength);
void VELTOSHOWINVALIDDOCUMENTPATHMESSAGE(bool isFolder, bool mentionLength);
void VELTOSHOWINVALIDDOCNAMELENGTHMESSAGE(const QString& path);
// The folder explanation and question of a kind; empty for a kind with no folder.
QString PREPAREFOLDERSELECTIONMESSAGE(int kind);
void VELTOSHOWNODOCMASTERIDMESSAGE(const QString& entity);

// The document the word processor had last (the desktop's list of recently
// used documents); empty after "There is no Word document opened".
QString VELTOSELECTFILELASTOPENED(QWidget* owner);
// A pick among the documents the desktop has open or used last (the Office
// layer's picker over the desktop's recently used list); empty when cancelled.
QString VELTOSELECTFILEFROMOPENED(QWidget* owner);

// The length of a path in characters.
int documentPathLength(const QString& path);
// The form a chosen path is stored in: the canonical path of an existing
// file, or of an existing folder followed by "/"; empty when nothing exists there.
QString canonicalDocumentPath(const QString& chosen);
