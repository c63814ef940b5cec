/*
 * Cuts and joins paths, reads and writes whole files, claims new file names, opens documents, runs
 * the file dialogs and searches folders. Text functions convert to and from UTF-8 around two
 * byte-level helpers, which tell the user themselves when a file fails to open or to be written. A
 * new name is claimed by creating the file, and the run remembers what it created. Reads with
 * progress and folder searches stop when the shared GLCONTINUE turns false; a search does not set
 * it, so it must be true beforehand.
 */
#include "core/FileFunctions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/ProgressSteps.h"
#include "core/TextFunctions.h"
#include "platform/dbf/DbfFile.h"
#include "platform/files/RegularFile.h"
#include "platform/process/DesktopOpen.h"
#include "platform/settings/AppPaths.h"

namespace {

bool isSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

// Gives -1 when there is no separator. Both kinds count, so a path that mixes them is cut at the
// later one.
int lastSeparator(const QString& path) {
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// Gives the extension without its dot and in capitals, so " report.Docx " yields "DOCX"; the names
// it is compared with must be written that way.
QString upperExtension(const QString& file) {
    return VELTOGETFILEEXTENSION(file.trimmed()).toUpper();
}

bool extensionIn(const QString& file, std::initializer_list<const char*> group) {
    if (file.trimmed().isEmpty())
        return false;
    const QString extension = upperExtension(file);
    for (const char* member : group)
        if (extension == QLatin1String(member))
            return true;
    return false;
}

void cautionBox(const QString& greek, const QString& english) {
    MSGBOX(cautionHeading(), GLT({greek, english, english}), QStringLiteral("!"), QStringLiteral("O"), 1,
           true);
}

// Files this run created through the unique-name function.
QSet<QString>& ownFiles() {
    static QSet<QString> files;
    return files;
}

// Creates the file only when no file or link of that name exists.
int createExclusive(const QString& path) {
    // O_EXCL makes the test and the creation one step, so two programs cannot both get the same
    // name. Mode 0600 leaves the new file to its owner alone.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Replaces `bytes` with the file's content, block by block. With progress the block size must be
// at least 1, since the number of steps is the file size divided by it.
bool readWholeFile(const QString& file, QByteArray& bytes, ProgressSteps* progress,
                   qint64 blockSize) {
    bytes.clear();
    QFile in(file);
    if (!regularfile::open(in)) {
        cautionBox(QStringLiteral("Το αρχείο ") + file + QStringLiteral(" δεν άνοιξε"),
                   QStringLiteral("Cannot open file ") + file);
        return false;
    }
    const qint64 size = in.size();
    if (progress) {
        progress->setTotalSteps(size / blockSize);
        progress->showBarAndCancel();
    } else {
        // Without a progress window nobody can cancel this read, and a flag left false by an
        // earlier cancel would keep the loop from starting.
        GLCONTINUE = true;
    }
    while (GLCONTINUE) {
        const QByteArray block = in.read(blockSize);
        if (block.isEmpty())
            break;
        if (progress)
            progress->advance();
        bytes += block;
    }
    // Only a read with progress can count as cancelled. The blocks read until then stay in
    // `bytes`, so a caller must go by the result and not by whether there is content.
    return !(progress && !GLCONTINUE);
}

bool writeWholeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    // Once this open succeeds the old content is gone; a write that fails later leaves the file
    // incomplete, not as it was.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        cautionBox(QStringLiteral("Το αρχείο ") + file + QStringLiteral(" δεν δημιουργήθηκε"),
                   QStringLiteral("Cannot create file ") + file);
        return false;
    }
    // A write may only reach the buffer; the flush hands it to the system, so that a full disk
    // shows here. The error is read again after the close, for a failure that comes only then.
    const bool complete = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (!complete || out.error() != QFileDevice::NoError) {
        cautionBox(QStringLiteral("Το αρχείο ") + file + QStringLiteral(" δεν γράφτηκε ολόκληρο"),
                   QStringLiteral("The file ") + file +
                       QStringLiteral(" was not written completely"));
        return false;
    }
    return true;
}

// The attribute letters are added in the fixed order R, H, D. The folder search compares the whole
// text with "D" and "RD", so another order or a new letter would change which folders it enters.
DirectoryEntry entryOf(const QFileInfo& info) {
    DirectoryEntry entry;
    entry.name = info.fileName();
    entry.size = info.isDir() ? 0 : info.size();
    const QDateTime changed = inPracticeTime(info.lastModified());
    entry.date = changed.date();
    entry.time = changed.time().toString(QStringLiteral("hh:mm:ss"));
    if (!info.isWritable())
        entry.attributes += u'R';
    if (info.isHidden())
        entry.attributes += u'H';
    if (info.isDir())
        entry.attributes += u'D';
    return entry;
}

} // namespace

// Ends in a separator, so a file name can be appended directly.
QString programFolder() {
    return VELTOADDBACKSLASHTOPATHNAME(QCoreApplication::applicationDirPath());
}

// A text without a separator gives the empty text, not the name: "a/b.txt" gives "b.txt", but
// "b.txt" gives nothing. Callers that may hold a bare name test for a separator first.
QString VELTOEXTRACTFILENAME(const QString& path) {
    const QString trimmed = path.trimmed();
    const int at = lastSeparator(trimmed);
    return at < 0 ? QString() : trimmed.mid(at + 1);
}

// The closing separator is dropped: "a/b/c.txt" gives "a/b". A file directly under the root gives
// the empty text, as does a bare name.
QString VELTOEXTRACTPATHNAME(const QString& path) {
    const QString trimmed = path.trimmed();
    const int at = lastSeparator(trimmed);
    return at < 0 ? QString() : trimmed.left(at);
}

// Looks for the last dot of the whole text, so "x.tar.gz" gives "gz". A path with dots in its
// folders should be cut to its last part first.
QString VELTOGETFILEEXTENSION(const QString& fileName) {
    const int dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

// Only the last extension goes: "a/report.final.doc" gives "report.final".
QString VELTOEXTRACTFILENAMENOEXTENSION(const QString& path) {
    QString name = lastSeparator(path) >= 0 ? VELTOEXTRACTFILENAME(path) : path;
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString VELTOADDBACKSLASHTOPATHNAME(const QString& folder) {
    const QString trimmed = folder.trimmed();
    // An empty folder stays empty; adding a separator would turn it into the root folder. A
    // closing backslash counts as a separator too.
    if (trimmed.isEmpty() || isSeparator(trimmed.back()))
        return trimmed;
    return trimmed + u'/';
}

bool VELTODIREXISTS(const QString& folder) {
    const QFileInfo info(folder.trimmed());
    // For a folder the execute right is the right to enter it, so one that exists but is closed to
    // the user counts as missing.
    return info.isDir() && info.isExecutable();
}

bool VELTODIRCREATE(const QString& folder) {
    // Makes one level only: false when the parent is missing, and also when the folder is already
    // there.
    return QDir().mkdir(folder.trimmed());
}

// Modes 1 and 2 ask for writing, any other for reading only. The lock is given back at once, so
// the answer holds for the moment of the call and reserves nothing.
bool VELTOCANUSEFILE(const QString& file, int openMode) {
    const bool write = openMode == 1 || openMode == 2;
    DbfFile handle;
    if (!handle.open(file, write))
        return false;
    // Another program's lock on the file (fcntl) stands for a file held open.
    if (!handle.tryLock(0, 0, write ? DbfFile::Lock::Write : DbfFile::Lock::Read))
        return false;
    handle.unlock(0, 0);
    return true;
}

bool VELTOISWORDDOCUMENT(const QString& file) {
    return extensionIn(file, {"DOC", "DOCX"});
}

bool VELTOISEXCELDOCUMENT(const QString& file) {
    return extensionIn(file, {"XLS", "XLSX"});
}

bool VELTOISPOWERPOINTDOCUMENT(const QString& file) {
    return extensionIn(file, {"PPT"});
}

bool VELTOISPUBLISHERDOCUMENT(const QString& file) {
    return extensionIn(file, {"PUB"});
}

bool VELTOISOUTLOOKMAILDOCUMENT(const QString& file) {
    return extensionIn(file, {"MSG"});
}

namespace {
struct IconRow {
    std::initializer_list<const char*> extensions;
    const char* name;
    const char* theme; // freedesktop icon name
};

const std::initializer_list<IconRow>& iconRows() {
    // Static, because iconRowOf hands out pointers into this table. Extensions are written in
    // capitals without a dot, the form they are compared in.
    static const std::initializer_list<IconRow> rows = {
        {{"XLS", "XLSX"}, "ICON_EXCEL", "x-office-spreadsheet"},
        {{"DOC", "DOCX", "RTF"}, "ICON_WORD", "x-office-document"},
        {{"PPT", "PPTX"}, "ICON_POWERPOINT", "x-office-presentation"},
        {{"PDF"}, "ICON_PDF", "application-pdf"},
        {{"TXT"}, "ICON_TEXT", "text-x-generic"},
        {{"RAR"}, "ICON_RAR", "package-x-generic"},
        {{"ZIP"}, "ICON_ZIP", "package-x-generic"},
        {{"MSG"}, "ICON_OUTLOOK", "mail-message"},
        {{"EML"}, "ICON_OUTLOOK_EXPRESS", "mail-message-new"},
        {{"JPG", "JPEG", "BMP", "ICO", "GIF", "TIF", "PNG"}, "ICON_IMAGE", "image-x-generic"},
        {{"AVI", "MPG", "WMV", "ASF", "MP3", "WAV"}, "ICON_MEDIA", "video-x-generic"},
        {{"HTM", "XML"}, "ICON_IE", "text-html"},
        {{"PUB"}, "ICON_PUBLISHER", "x-office-drawing"},
        {{"DWG"}, "ICON_AUTOCAD", "image-x-generic"},
    };
    return rows;
}

// The last part of a path: a dot in a folder above it says nothing of its type.
QString lastPart(const QString& path) {
    const QString trimmed = path.trimmed();
    return lastSeparator(trimmed) >= 0 ? VELTOEXTRACTFILENAME(trimmed) : trimmed;
}

// Null both for a name without a dot and for an unknown extension; callers that treat the two
// differently must look for the dot themselves.
const IconRow* iconRowOf(const QString& file) {
    const QString trimmed = lastPart(file);
    if (!trimmed.contains(u'.'))
        return nullptr;
    const QString extension = upperExtension(trimmed);
    for (const IconRow& row : iconRows())
        for (const char* member : row.extensions)
            if (extension == QLatin1String(member))
                return &row;
    return nullptr;
}
} // namespace

// Judges by the name alone and never asks the disk: "scans" gives ICON_FOLDER, "a.pdf" gives
// ICON_PDF, and a name with an extension not in the table gives the empty text.
QString fileIconName(const QString& file) {
    const QString trimmed = file.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (!lastPart(trimmed).contains(u'.'))
        return QStringLiteral("ICON_FOLDER");
    const IconRow* row = iconRowOf(trimmed);
    return row ? QLatin1String(row->name) : QString();
}

QIcon VELTOGETFILEICON(const QString& file) {
    const QString name = fileIconName(file);
    if (name.isEmpty())
        return {};
    const IconRow* row = iconRowOf(file);
    // Unknown extensions have already left with an empty name, so a missing row can only mean a
    // folder here.
    const QString theme = row ? QLatin1String(row->theme) : QStringLiteral("folder");
    // The style's own file and folder pictures stand in when the theme lacks one.
    const QIcon fallback =
        QApplication::style()->standardIcon(row ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
    const QIcon themed = QIcon::fromTheme(theme, fallback);
    return QIcon(themed.pixmap(16, 16));
}

namespace {

// folder + name + "." + extension, else name1, name2 ...: the first that can be
// created exclusively, or (with `reuseOwn`) a file of this program's that
// nobody holds.
QString freeFileName(const QString& folder, const QString& name, const QString& extension, bool reuseOwn) {
    QString dir = VELTOADDBACKSLASHTOPATHNAME(folder);
    // Without a folder the files go to the program's own temporary folder, which must first exist
    // as a private one; when that fails there is no name to give.
    if (dir.isEmpty()) {
        if (!AppPaths::ensurePrivateDir(AppPaths::tempDir()))
            return {};
        dir = VELTOADDBACKSLASHTOPATHNAME(AppPaths::tempDir());
    }
    // For "note" and "tmp" the candidates are note.tmp, note1.tmp, note2.tmp and so on up to
    // note99999.tmp; after that the result is empty.
    for (int number = 0; number < 100000; ++number) {
        const QString candidate =
            dir + name + (number ? QString::number(number) : QString()) + u'.' + extension;
        // The absolute path, so that a file is known again when the same folder is given in
        // another form or the working folder has changed.
        const QString key = QFileInfo(candidate).absoluteFilePath();
        const QFileInfo existing(candidate);
        // The file may have been replaced since it was created, so its kind is looked at again.
        // One that is handed out again keeps its old content.
        if (reuseOwn && ownFiles().contains(key) && existing.isFile() && !existing.isSymLink() &&
            VELTOCANUSEFILE(candidate))
            return candidate;
        // Also reached for a name of this run whose file has since been deleted; it is then
        // created afresh.
        const int error = createExclusive(candidate);
        if (error == 0) {
            ownFiles().insert(key);
            return candidate;
        }
        // A taken name leads to the next number. Any other error, such as a missing folder or no
        // right to write, would meet every number alike, so the search ends.
        if (error != EEXIST && error != ELOOP)
            return {};
    }
    return {};
}

} // namespace

// Repeated calls with the same arguments may give the same file once nobody holds it, so the
// caller must overwrite what it finds there.
QString VELTOGETUNIQUETEMPFILENAME(const QString& folder, const QString& name,
                                   const QString& extension) {
    return freeFileName(folder, name, extension, true);
}

// Gives a file created by this very call, and so an empty one, never one handed out before.
QString newExclusiveFile(const QString& folder, const QString& name, const QString& extension) {
    return freeFileName(folder, name, extension, false);
}

// Continues the numbering of the last file: "docs/inv12.txt" with the name "inv" gives "inv13.txt"
// after the folder. The folder is joined as it stands and must end in a separator. `lastFile`
// needs a folder part, since a bare name is cut to nothing. The file is neither created nor looked
// for.
QString VELTOGETNEXTFILENAME(const QString& folder, const QString& name, const QString& lastFile) {
    const QString fileName = VELTOEXTRACTFILENAME(lastFile);
    const QString extension = VELTOGETFILEEXTENSION(fileName);
    // The first 9 in the pattern is taken as the place of the first digit. With none, the number
    // stays 0 and the new file gets 1.
    const int first = VELTOPATTERNALIZE(fileName, true).indexOf(u'9');
    qint64 number = 0;
    if (first >= 0) {
        int end = first;
        // At most 18 digits are taken, which fit a qint64 with room for the one added below.
        while (end < fileName.size() && fileName.at(end).isDigit() && end - first < 18)
            ++end;
        number = fileName.mid(first, end - first).toLongLong();
    }
    return folder + name + QString::number(number + 1) + u'.' + extension;
}

// The empty text means that the code is no failure, and VELTOOPENFILE goes by that. A new failure
// code therefore needs a case here, or it would pass for success; 0 is a failure, too.
QString openFailureText(int code, const QString& file) {
    auto text = [](const QString& greek, const QString& english) {
        return GLT({greek, english, english});
    };
    // A web address has no file extension: its kind is its scheme ("https:"),
    // never the digits after the last dot of its query.
    const QString scheme = QUrl(file.trimmed()).scheme().toLower();
    const bool webAddress = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                            scheme == QLatin1String("mailto");
    // Used by the message for a missing application: a mail address shows "mailto:", a file
    // "scan.xyz" shows "*.xyz".
    const QString extension = webAddress ? scheme + u':' : QStringLiteral("*.") + VELTOGETFILEEXTENSION(file);
    switch (code) {
    case 0:
        return text(QStringLiteral("Δεν υπάρχει διαθέσιμη μνήμη"),
                    QStringLiteral("Not enough memory available"));
    case 2:
        return text(QStringLiteral("Το συγκεκριμένο αρχείο ( ") + file +
                        QStringLiteral(" ) δεν βρέθηκε"),
                    QStringLiteral("The file ( ") + file + QStringLiteral(" ) was not found"));
    case 3:
        return text(QStringLiteral("Το συγκεκριμένο path δεν βρέθηκε"),
                    QStringLiteral("Path not found"));
    case 5:
        // Only the program's own checks refuse here (the desktop is never
        // asked to run anything), so the message names the program.
        return text(QStringLiteral("Το πρόγραμμα δεν ανοίγει το ( ") + file +
                        QStringLiteral(" ): ανοίγει μόνο αρχεία και φακέλους που δεν ξεκινούν "
                                       "πρόγραμμα, και διευθύνσεις http, https και mailto"),
                    QStringLiteral("The program does not open ( ") + file +
                        QStringLiteral(" ): it opens only files and folders that start no program, "
                                       "and http, https and mailto addresses"));
    case 8:
        return text(QStringLiteral("Δεν υπήρχε αρκετή μνήμη για να ολοκληρωθεί η διαδικασία"),
                    QStringLiteral("There was not enough memory to complete the operation"));
    case 11:
        return text(
            QStringLiteral(
                "Το .EXE αρχείο είναι μη επιτρεπτό (non-Win32 .EXE ή λάθος στο .EXE image)"),
            QStringLiteral(
                "The .EXE file is not permissible (non-Win32 .EXE or error in .EXE image) "));
    case 26:
        return text(QStringLiteral("Συνέβη sharing violation"),
                    QStringLiteral("There was a sharing violation"));
    case 27:
        return text(
            QStringLiteral("Η συσχέτηση του ονόματος του αρχείου είναι ελλειπής ή μη επιτρεπτή"),
            QStringLiteral("The file name correlation is incomplete or not permissible"));
    case 28:
        return text(
            QStringLiteral("Η συναλλαγή DDE δεν μπόρεσε να ολοκληρωθεί λόγω διακοπής της κλήσης"),
            QStringLiteral("The DDE connection failed due to call cancellation"));
    case 29:
        return text(QStringLiteral("Η συναλλαγή απέτυχε"), QStringLiteral("The connection failed"));
    case 30:
        return text(
            QStringLiteral("Η συναλλαγή DDE δεν μπόρεσε να ολοκληρωθεί επειδή ΑΛΛΗ συναλλαγή DDE "
                           "είναι σε επεξεργασία"),
            QStringLiteral("The DDE connection was not completed because ANOTHER DDE connection "
                           "is in process"));
    case 31:
        return text(
            QStringLiteral("Δεν υπάρχει εφαρμογή σχετιζόμενη με τον τύπο ") + extension +
                QStringLiteral(" του συγκεκριμένου αρχείου\rΠαρακαλούμε, επιλέξτε εφαρμογή με την "
                               "επιλογή \"Open With\""),
            QStringLiteral("There is no application associated with the ") + extension +
                QStringLiteral(" filename extension\rPlease, select application with the option "
                               "\"Open With\""));
    case 32:
        return text(QStringLiteral("Η συγκεκριμένη DLL δεν βρέθηκε"),
                    QStringLiteral("DLL not found"));
    default:
        return {};
    }
}

// True when the open code has no failure text. An empty name gives false without a message, even
// when messages are asked for.
bool VELTOOPENFILE(const QString& file, const QString& verb, bool showMessage) {
    const QString target = file.trimmed();
    if (target.isEmpty())
        return false;
    const int code = desktopopen::open(target, verb.isEmpty() ? QStringLiteral("open") : verb);
    const QString failure = openFailureText(code, target);
    if (failure.isEmpty())
        return true;
    if (showMessage)
        VELTOWARNINGBOX(failure);
    return false;
}

bool VELTOOPENWEB(const QString& address) {
    QString target = address.trimmed();
    if (target.isEmpty())
        target = QStringLiteral("Http://");
    // The general failure message is turned off, so that the user sees just the one about the
    // browser.
    const bool opened = VELTOOPENFILE(target, QStringLiteral("open"), false);
    if (!opened)
        MSGBOX(cautionHeading(),
               GLT({QStringLiteral("Δεν υπάρχει συμβατός Internet Browser..."),
                    QStringLiteral("There is no compatible Internet Browser..."),
                    QStringLiteral("There is no compatible Internet Browser...")}),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return opened;
}

bool VELTOREADFROMTXTFILE(const QString& file, QString& text, ProgressSteps* progress) {
    // One step per 4096 bytes: the reader no longer reads byte by byte.
    return VELTOREADFROMTXTFILEBLOCK(file, text, progress, 4096);
}

bool VELTOREADFROMTXTFILEBLOCK(const QString& file, QString& text, ProgressSteps* progress,
                               qint64 blockSize) {
    text.clear();
    QByteArray bytes;
    // A size below 1 becomes 1: the reader divides by it when it shows progress, and a read of no
    // bytes would look like the end of the file.
    const bool complete = readWholeFile(file, bytes, progress, std::max<qint64>(blockSize, 1));
    // Converted only when the bytes are together, because a block may end in the middle of a UTF-8
    // character; a Greek letter takes two bytes. After a cancel the text holds what was read until
    // then, and the result is false.
    text = QString::fromUtf8(bytes);
    return complete;
}

bool VELTOWRITETOTEXTFILE(const QString& file, const QString& text) {
    return writeWholeFile(file, text.toUtf8());
}

bool OFC(const QString& file, const QString& text) {
    return VELTOWRITETOTEXTFILE(file, text);
}

// Rewrites the file with the bytes FF FE, the UTF-16 little-endian mark, in front. The content
// itself is not converted, so it must be in that encoding already, and each call adds another
// mark.
bool VELTOMARKTEXTFILEASUNICODE(const QString& file) {
    QByteArray bytes;
    if (!readWholeFile(file, bytes, nullptr, 65536))
        return false;
    return writeWholeFile(file, QByteArray("\xFF\xFE", 2) + bytes);
}

// The name is taken relative to the program's folder. A file that cannot be opened and an empty
// one both give the empty text; only the first shows a message.
QString LOADRTFFILE(const QString& fileName) {
    QString text;
    if (!VELTOREADFROMTXTFILEBLOCK(programFolder() + fileName, text, nullptr, 100000))
        return {};
    return text;
}

int VELTOCLEARTEMPFILES(const QDate& today) {
    // Only the program's own per-user folder is cleared: it is private (0700)
    // and holds nothing but what this program wrote. Links and other users'
    // files are left alone.
    const QString folder = AppPaths::tempDir();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    int removed = 0;
    // The name is compared here: a QDir name filter is a regular expression, and
    // the start-up compiles none (PCRE's compiler stays out of the idle program).
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : files) {
        if (!info.fileName().endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive))
            continue;
        // The listing of files includes links that lead to files, so links are ruled out here one
        // by one.
        if (info.isSymLink() || !info.isFile() || info.ownerId() != ::getuid())
            continue;
        // Goes by the day in practice time, not by age: a file changed yesterday at 23:59 goes,
        // one changed today at 00:01 stays. Only removals that succeeded are counted.
        if (inPracticeTime(info.lastModified()).date() < today && QFile::remove(info.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

// Gives the chosen file's path, or the empty text when the user cancels. `patterns` and `names`
// run in parallel, and both are changed for the caller.
QString VELTOSELECTFILE(QWidget* owner, const QString& caption, const QString& initialFolder,
                        int filterIndex, QStringList& patterns, QStringList& names) {
    const QString allFiles = GLT({QStringLiteral("Ολα Τα Αρχεία"), QStringLiteral("All Files"),
                                  QStringLiteral("All Files")});
    // No first pattern means all files: that entry takes the first place and is the one selected,
    // whatever index was given.
    if (patterns.isEmpty() || patterns.first().isEmpty()) {
        if (patterns.isEmpty())
            patterns.append(QString());
        if (names.isEmpty())
            names.append(QString());
        patterns[0] = QStringLiteral("*.*");
        names[0] = allFiles;
        filterIndex = 1;
    } else {
        // Added to the caller's own lists, so a second call with the same lists would show the
        // entry twice.
        patterns.append(QStringLiteral("*.*"));
        names.append(allFiles);
    }
    QStringList filters;
    for (int i = 0; i < patterns.size(); ++i) {
        if (patterns[i].isEmpty())
            continue;
        QString pattern = patterns[i];
        // Qt separates patterns by spaces, so "*.doc;*.docx" becomes "*.doc *.docx". "*.*" becomes
        // "*", so that names without a dot are shown as well.
        pattern.replace(u';', u' ');
        pattern.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << names.value(i) + QStringLiteral(" (") + pattern + u')';
    }

    QFileDialog dialog(owner, caption, initialFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // The index starts at 1 and counts the filters that were kept, after empty patterns were
    // dropped. Outside that range the dialog keeps its own first choice.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString VELTOSELECTDIR(QWidget* owner, const QString& title, const QString& startFolder) {
    const QString caption =
        title.isEmpty()
            ? GLT({QStringLiteral("Επιλογή Directory"), QStringLiteral("Select Directory"),
                   QStringLiteral("Select Directory")})
            : title;
    // No start folder: where the user last chose one (the program's folder
    // is no folder of the user's).
    QFileDialog dialog(owner, caption, startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Ends in a separator, so that file names can be appended; a cancelled dialog has already
    // given the empty text.
    return VELTOADDBACKSLASHTOPATHNAME(dialog.selectedFiles().first());
}

DirectoryEntries& VELTODIRECTORYSORT(DirectoryEntries& entries) {
    auto key = [](const DirectoryEntry& entry) {
        // Year, month, day and time have fixed widths and run from large to small, so comparing
        // them as text compares them in time.
        return entry.date.toString(QStringLiteral("yyyyMMdd")) + entry.time;
    };
    // Newest first. Entries of the same second keep the order they came in, and the caller's own
    // list is the one sorted.
    std::stable_sort(
        entries.begin(), entries.end(),
        [&](const DirectoryEntry& a, const DirectoryEntry& b) { return key(a) > key(b); });
    return entries;
}

// Lists the matching files of a folder, then those of its subfolders by calling itself. Names are
// relative to the folder given; with an empty folder the search starts in the working folder.
DirectoryEntries VELTOFINDFILES(const QString& mask, const QString& folder,
                                ProgressSteps* progress) {
    QString base = folder.trimmed();
    if (base.isEmpty())
        base = QDir::currentPath();
    base = VELTOADDBACKSLASHTOPATHNAME(base);

    DirectoryEntries result;
    const QDir dir(base);
    const QFileInfoList files =
        dir.entryInfoList({mask}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : files)
        result.append(entryOf(info));

    // Linked folders are not followed, so a link back up the tree cannot loop.
    const QFileInfoList folders = dir.entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& info : folders) {
        // After a cancel no further folder is entered; what was found until then is still
        // returned, so a caller that needs the full list must look at the flag.
        if (!GLCONTINUE)
            break;
        if (progress)
            progress->advance();
        const DirectoryEntry sub = entryOf(info);
        // Enters only folders that are plain or read-only. A hidden one carries an H ("HD" or
        // "RHD") and is passed over, as is a name that starts with a dot.
        if ((sub.attributes != QStringLiteral("D") && sub.attributes != QStringLiteral("RD")) ||
            sub.name.startsWith(u'.'))
            continue;
        const DirectoryEntries inner = VELTOFINDFILES(mask, base + sub.name, progress);
        for (DirectoryEntry entry : inner) {
            if (progress)
                progress->advance();
            if (!GLCONTINUE)
                break;
            // Each level puts its own folder in front, so x.pdf in b inside a comes back from b as
            // "x.pdf", from a as "b/x.pdf" and from the top as "a/b/x.pdf".
            entry.name = sub.name + u'/' + entry.name;
            result.append(entry);
        }
    }
    return result;
}

DirectoryEntries VELTODIRECTORYLOAD(const QString& folder, const QString& mask, bool sort,
                                    ProgressSteps* progress) {
    DirectoryEntries entries = VELTOFINDFILES(mask, folder, progress);
    // A cancelled search leaves its partial list in the order it was found.
    if (GLCONTINUE && sort)
        VELTODIRECTORYSORT(entries);
    // The folder goes in front exactly as given, so it must end in a separator: "docs/" makes
    // "docs/a.txt". With an empty folder the names stay relative to the working folder.
    if (!folder.isEmpty())
        for (DirectoryEntry& entry : entries)
            entry.name = folder + entry.name;
    return entries;
}
