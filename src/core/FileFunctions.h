// File and folder functions every subsystem uses: name parts, document types
// and icons, unique and numbered names, text files, the file and folder
// pickers, folder listings, and opening a file or web address.
//
// Paths: "/" is the separator; "\" is accepted as one too when a name is taken
// apart, so paths stored by older workstations still split. Folders that the
// functions give back end in "/". Failures are shown in message boxes and
// turned into false, empty or absent results.
#pragma once

#include <QDate>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/PracticeTime.h"

class ProgressSteps;
class QWidget;

// One file of a folder listing: name (relative to the listed folder), size,
// date and time ("hh:mm:ss") of the last change, attribute letters
// ("D" folder, "R" read-only, "H" hidden).
struct DirectoryEntry {
    QString name;
    qint64 size = 0;
    QDate date;
    QString time;
    QString attributes;
};
using DirectoryEntries = QList<DirectoryEntry>;

QString VELTOEXTRACTFILENAME(const QString& path);
QString VELTOEXTRACTPATHNAME(const QString& path);
QString VELTOGETFILEEXTENSION(const QString& fileName);
QString VELTOEXTRACTFILENAMENOEXTENSION(const QString& path);
// Appends "/" to a folder that does not end in a separator; empty stays empty.
QString VELTOADDBACKSLASHTOPATHNAME(const QString& folder);

bool VELTODIREXISTS(const QString& folder);
bool VELTODIRCREATE(const QString& folder);
// openMode 0 read, 1 write, 2 read and write. False for a missing or read-only
// file, and for one another program holds locked.
bool VELTOCANUSEFILE(const QString& file, int openMode = 2);

bool VELTOISWORDDOCUMENT(const QString& file);
bool VELTOISEXCELDOCUMENT(const QString& file);
bool VELTOISPOWERPOINTDOCUMENT(const QString& file);
bool VELTOISPUBLISHERDOCUMENT(const QString& file);
bool VELTOISOUTLOOKMAILDOCUMENT(const QString& file);

// The icon name of a file type ("ICON_WORD", "ICON_FOLDER" ...), empty when none.
QString fileIconName(const QString& file);
// The 16x16 grid icon of a file type; a null icon when the type has none.
QIcon VELTOGETFILEICON(const QString& file);

// A file name the caller may create or overwrite: folder + name + "." + extension,
// else the next free numbered name (name1, name2 ...). A new name is created
// empty and exclusively (never through a link), so no other process gets it; a
// file this program made earlier is reused when nobody holds it. An empty folder
// means the per-user temporary folder. Empty when nothing can be created.
QString VELTOGETUNIQUETEMPFILENAME(const QString& folder, const QString& name,
                                   const QString& extension);
// The same, but always a file of its own: created now, never one made before.
QString newExclusiveFile(const QString& folder, const QString& name, const QString& extension);
// folder + name + (the number in the last file's name + 1) + "." + its extension.
QString VELTOGETNEXTFILENAME(const QString& folder, const QString& name, const QString& lastFile);

// Opens a document, folder or web address with the desktop's program.
bool VELTOOPENFILE(const QString& file, const QString& verb = QStringLiteral("open"),
                   bool showMessage = true);
bool VELTOOPENWEB(const QString& address);
// The shell-style failure text of a code, empty for a code that is no failure.
QString openFailureText(int code, const QString& file);

// Text files are UTF-8. Readers leave the text empty (or, after Cancel, partial).
bool VELTOREADFROMTXTFILE(const QString& file, QString& text, ProgressSteps* progress = nullptr);
bool VELTOREADFROMTXTFILEBLOCK(const QString& file, QString& text,
                               ProgressSteps* progress = nullptr, qint64 blockSize = 1);
// Creates or empties the file and writes the whole text; a short write is a failure.
bool VELTOWRITETOTEXTFILE(const QString& file, const QString& text);
bool OFC(const QString& file, const QString& text);
bool VELTOMARKTEXTFILEASUNICODE(const QString& file);
// A file beside the program, read in blocks of 100000; empty when unreadable.
QString LOADRTFFILE(const QString& fileName);

// Deletes the program's own ".tmp" files older than today from its per-user
// temporary folder; returns how many went.
int VELTOCLEARTEMPFILES(const QDate& today = practiceNow().date());

// The file picker; patterns and names are completed with the all-files filter in place.
QString VELTOSELECTFILE(QWidget* owner, const QString& caption, const QString& initialFolder,
                        int filterIndex, QStringList& patterns, QStringList& names);
QString VELTOSELECTDIR(QWidget* owner, const QString& title = QString(),
                       const QString& startFolder = QString());

// Newest first (date, then time).
DirectoryEntries& VELTODIRECTORYSORT(DirectoryEntries& entries);
DirectoryEntries VELTOFINDFILES(const QString& mask, const QString& folder,
                                ProgressSteps* progress = nullptr);
DirectoryEntries VELTODIRECTORYLOAD(const QString& folder, const QString& mask, bool sort,
                                    ProgressSteps* progress = nullptr);

// The folder of the program file, ending in "/".
QString programFolder();
