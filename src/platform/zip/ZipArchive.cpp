/*
 * Packs files into a new zip through libzip and unpacks an existing one, with one archive per
 * object at a time. create() opens a handle for writing, addFiles() expands masks and queues
 * entries on it, and close() has libzip read the sources and write the file. open() gives a
 * read-only handle for the entry queries and extract(). m_writing tells the two modes apart, so
 * addFiles() refuses a handle from open() and extract() refuses one from create(). Failures of
 * these calls pass through fail(), which keeps the code and text for lastError() and
 * lastErrorText().
 */
#include "platform/zip/ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "platform/zip/ZipLibrary.h"

namespace {

// Blank parts are dropped: "a.txt | | b*" gives "a.txt" and "b*".
QStringList splitMasks(const QString& masks)
{
    QStringList list;
    for (const QString& mask : masks.split(QLatin1Char('|'))) {
        const QString trimmed = mask.trimmed();
        if (!trimmed.isEmpty())
            list << trimmed;
    }
    return list;
}

// "*.*" matches every name, as on the systems these masks come from.
QRegularExpression maskPattern(const QString& mask)
{
    // Read as a plain wildcard, "*.*" would demand a dot and miss a name such as README, so it
    // gets a pattern of its own.
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return QRegularExpression(QStringLiteral(".*"));
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(mask),
                              QRegularExpression::CaseInsensitiveOption);
}

QString zipErrorText(zip_t* archive)
{
    return archive ? QString::fromLocal8Bit(zipapi::fn().zip_strerror(archive)) : QString();
}

} // namespace

// An archive not closed by now is dropped unwritten: only close() saves it.
ZipArchive::~ZipArchive()
{
    if (m_zip)
        discard();
}

// Looks at the text alone. Backslashes count as separators, so "a\..\b" is refused like "a/../b",
// while "a/..b" passes because only a whole part equal to ".." counts. A colon in second place, as
// in "C:x", reads as a drive and is refused.
bool ZipArchive::safeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return false;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

// Returns the code it stores, so a caller can record the error and leave in one statement.
int ZipArchive::fail(int code, const QString& text)
{
    m_lastError = code;
    m_lastErrorText = text;
    return code;
}

int ZipArchive::create(const QString& path, const QString& comment)
{
    // Entries queued on an earlier archive and not yet closed are lost here.
    if (m_zip)
        discard();
    m_lastError = 0;
    m_lastErrorText.clear();
    if (!zipapi::load())
        return fail(NoLibrary, zipapi::loadError());
    if (QFileInfo::exists(path))
        return fail(Exists, QStringLiteral("the file exists already: ") + path);
    // libzip writes only at close: a folder that is not there fails now.
    if (!QFileInfo(path).absoluteDir().exists())
        return fail(OpenFailed, QStringLiteral("the folder does not exist: ") + QFileInfo(path).absolutePath());
    int error = 0;
    m_zip = zipapi::fn().zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!m_zip) {
        zip_error_t details;
        // There is no handle to ask, so the text is built from the bare code, and it is copied
        // before zip_error_fini frees it.
        zipapi::fn().zip_error_init_with_code(&details, error);
        const QString text = QString::fromLocal8Bit(zipapi::fn().zip_error_strerror(&details));
        zipapi::fn().zip_error_fini(&details);
        return fail(OpenFailed, text + QStringLiteral(": ") + path);
    }
    m_writing = true;
    m_path = path;
    if (!comment.isEmpty()) {
        const QByteArray bytes = comment.toUtf8();
        zipapi::fn().zip_set_archive_comment(m_zip, bytes.constData(), zip_uint16_t(bytes.size()));
    }
    // libzip calls this while zip_close works, in steps of about 1%. done runs from 0 to 1: 0.337
    // gives int(33.7 + 0.5) = 34. The raw this pointer holds because the class can be neither
    // copied nor moved.
    zipapi::fn().zip_register_progress_callback_with_state(
        m_zip, 0.01,
        [](zip_t*, double done, void* self) {
            auto* archive = static_cast<ZipArchive*>(self);
            if (archive->progress)
                archive->progress(archive->m_current, int(done * 100.0 + 0.5));
        },
        nullptr, this);
    return 0;
}

int ZipArchive::open(const QString& path)
{
    if (m_zip)
        discard();
    m_lastError = 0;
    m_lastErrorText.clear();
    if (!zipapi::load())
        return fail(NoLibrary, zipapi::loadError());
    int error = 0;
    m_zip = zipapi::fn().zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!m_zip)
        return fail(OpenFailed, QStringLiteral("the archive could not be opened: ") + path);
    // With this false, a failing close() leaves the file at m_path alone, since it was not made
    // here.
    m_writing = false;
    m_path = path;
    return 0;
}

// Queues one file. libzip reads its content only at zip_close, so the file has to stay in place
// until then.
int ZipArchive::addOne(const QString& file, const QString& entryName, const QString& comment)
{
    zip_source_t* source = zipapi::fn().zip_source_file(m_zip, QFile::encodeName(file).constData(), 0, -1);
    if (!source)
        return fail(AddFailed, zipErrorText(m_zip) + QStringLiteral(": ") + file);
    // With ZIP_FL_OVERWRITE a second file under the same entry name takes the place of the first.
    // Once this succeeds the archive owns source; after a failure it is still ours to free.
    const zip_int64_t index =
        zipapi::fn().zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zipapi::fn().zip_source_free(source);
        return fail(AddFailed, zipErrorText(m_zip) + QStringLiteral(": ") + file);
    }
    // Backups are large: the fastest deflate level keeps packing close to disk speed.
    zipapi::fn().zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    if (!comment.isEmpty()) {
        const QByteArray bytes = comment.toUtf8();
        zipapi::fn().zip_file_set_comment(m_zip, zip_uint64_t(index), bytes.constData(), zip_uint16_t(bytes.size()),
                             ZIP_FL_ENC_UTF_8);
    }
    if (!password.isEmpty() &&
        zipapi::fn().zip_file_set_encryption(m_zip, zip_uint64_t(index), ZIP_EM_AES_256, password.toUtf8().constData()) != 0)
        return fail(NoEncryption, zipErrorText(m_zip));
    // Progress reports come during close(), so they carry the name of the last file queued.
    m_current = file;
    return 0;
}

int ZipArchive::addFiles(const QString& masks, const QString& comment)
{
    if (!m_zip || !m_writing)
        return fail(NotOpen, QStringLiteral("no archive is being created"));
    if (!password.isEmpty() && !zipapi::fn().zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        return fail(NoEncryption, QStringLiteral("AES-256 encryption is not available"));
    const QDir base(basePath.isEmpty() ? QDir::currentPath() : basePath);
    int added = 0;
    for (const QString& mask : splitMasks(masks)) {
        // An absolute mask ignores base, a relative one is resolved against it. Only the file part
        // acts as a wildcard; the folder part is taken literally.
        const QFileInfo info(base, mask);
        const QDir folder = info.absoluteDir();
        const QStringList filters{info.fileName()};
        QDirIterator it(folder.absolutePath(), filters, QDir::Files,
                        processSubfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            const QString file = it.next();
            QString name = QFileInfo(file).fileName();
            if (preservePaths) {
                const QString relative = base.relativeFilePath(file);
                name = relative.startsWith(QLatin1String("..")) ? QDir::cleanPath(file).mid(1) : relative;
            }
            // Entries queued so far stay queued. The code stays in m_lastError, which close()
            // returns even after a good write, unless a later addFiles() succeeds and resets it.
            if (const int error = addOne(file, name, comment))
                return error;
            ++added;
        }
    }
    if (added == 0)
        return fail(NoMatch, QStringLiteral("no file matches ") + masks);
    m_lastError = 0;
    return 0;
}

int ZipArchive::close()
{
    if (!m_zip)
        return fail(NotOpen, QStringLiteral("no archive is open"));
    if (zipapi::fn().zip_close(m_zip) != 0) {
        // A failed zip_close leaves the handle alive. The text is read before discard() frees the
        // handle it belongs to.
        const QString text = zipErrorText(m_zip);
        discard();
        if (m_writing)
            QFile::remove(m_path); // a half-written archive of ours
        return fail(WriteFailed, text);
    }
    m_zip = nullptr;
    if (m_writing && progress)
        progress(m_current, 100);
    return m_lastError;
}

void ZipArchive::discard()
{
    if (m_zip)
        zipapi::fn().zip_discard(m_zip);
    m_zip = nullptr;
}

int ZipArchive::fileCount() const
{
    return m_zip ? int(zipapi::fn().zip_get_num_entries(m_zip, 0)) : 0;
}

QStringList ZipArchive::entryNames() const
{
    // The position in the list is the libzip index of the entry; extract() relies on that.
    QStringList names;
    for (int i = 0; i < fileCount(); ++i)
        names << QString::fromUtf8(zipapi::fn().zip_get_name(m_zip, zip_uint64_t(i), 0));
    return names;
}

// Unix zips keep the mode in the high 16 bits: attributes 0x81A40000 give 0x81A4, octal 100644, a
// regular file with permissions 644.
quint32 ZipArchive::entryUnixMode(int index) const
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (!m_zip || zipapi::fn().zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &opsys, &attributes) != 0 ||
        opsys != ZIP_OPSYS_UNIX)
        return 0;
    return attributes >> 16;
}

qint64 ZipArchive::entrySize(int index) const
{
    zip_stat_t st;
    zipapi::fn().zip_stat_init(&st);
    // A field of st counts only when its bit in valid is set, so the bit is tested as well as the
    // call.
    if (!m_zip || zipapi::fn().zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return qint64(st.size);
}

qint64 ZipArchive::entryCompressedSize(int index) const
{
    zip_stat_t st;
    zipapi::fn().zip_stat_init(&st);
    if (!m_zip || zipapi::fn().zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_COMP_SIZE))
        return -1;
    return qint64(st.comp_size);
}

namespace {

// Makes `folder` and records each level it made, outermost first.
bool makeExtractFolder(const QString& folder, QStringList* made)
{
    // Climbs from the folder to the first level that exists. With /out present and /out/a/b asked
    // for, missing becomes /out/a, /out/a/b. The caller removes them in reverse, deepest first.
    QStringList missing;
    for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        // The root is its own parent, so without this stop the climb could run forever.
        if (QFileInfo(at).path() == at)
            break;
    }
    if (!QDir().mkpath(folder))
        return false;
    *made += missing;
    return true;
}

// A new hidden file beside `target`, which it replaces once written.
bool openExtractPart(const QString& target, QFile* file)
{
    const QFileInfo info(target);
    for (int n = 0; n < 1000; ++n) {
        // NewOnly fails on a file that exists, so nothing is overwritten and the next number is
        // tried: .x.txt.part0, then .x.txt.part1. Staying in the target's folder lets the final
        // rename work within one file system.
        file->setFileName(info.dir().filePath(QStringLiteral(".%1.part%2").arg(info.fileName()).arg(n)));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
    }
    return false;
}

} // namespace

int ZipArchive::extract(const QString& mask)
{
    if (!m_zip || m_writing)
        return fail(NotOpen, QStringLiteral("no archive is open for reading"));
    // Tested against the last part of each entry name, not against its folders.
    const QRegularExpression pattern = maskPattern(mask);
    const QDir target(basePath.isEmpty() ? QDir::currentPath() : basePath);
    const QStringList names = entryNames();
    // Every name is checked before anything is written.
    for (const QString& name : names)
        if (!safeEntryName(name))
            return fail(UnsafeEntry, QStringLiteral("unsafe entry name: ") + name);
    m_lastError = 0;
    const qint64 archiveSize = QFileInfo(m_path).size();
    // With the defaults a 1 MiB archive may write 100 MiB. A 100 KiB one gets the 64 MiB
    // allowance, since 100 times its size is less, and a 1 GiB one is held to the 64 GiB of
    // extractLimit.
    const qint64 limit =
        qMin(extractLimit, qMax(ratioAllowance, qint64(maxRatio * double(qMax<qint64>(archiveSize, 1)))));
    qint64 written = 0;
    // Each entry is written to a hidden file beside its place and takes that
    // place only when every entry is out: an extraction that fails on a later
    // entry leaves no file of its own behind, nor a file there before changed.
    struct Part {
        QString written;
        QString target;
    };
    QList<Part> parts;
    QStringList madeFolders;
    // Files go before folders because rmdir takes only empty ones; a folder that holds anything
    // else stays.
    const auto undo = [&](int code, const QString& text) {
        for (const Part& part : parts)
            QFile::remove(part.written);
        for (auto folder = madeFolders.crbegin(); folder != madeFolders.crend(); ++folder)
            QDir().rmdir(*folder);
        return fail(code, text);
    };
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (name.endsWith(QLatin1Char('/')) || !pattern.match(QFileInfo(name).fileName()).hasMatch())
            continue;
        zip_stat_t stat;
        zipapi::fn().zip_stat_init(&stat);
        // A stated size that is already too much ends the call before a file is made for the
        // entry. written carries over from earlier entries, so the limit covers the whole call.
        if (zipapi::fn().zip_stat_index(m_zip, zip_uint64_t(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
            written + qint64(stat.size) > limit)
            return undo(TooLarge, QStringLiteral("the archive would write more than %1 bytes").arg(limit));
        // Without preservePaths, entries with the same file name in different folders share one
        // target, and the last one renamed stays.
        const QString out = target.filePath(preservePaths ? name : QFileInfo(name).fileName());
        if (!makeExtractFolder(QFileInfo(out).absolutePath(), &madeFolders))
            return undo(ExtractFailed, QStringLiteral("folder not created for ") + out);
        zip_file_t* in = password.isEmpty()
                             ? zipapi::fn().zip_fopen_index(m_zip, zip_uint64_t(i), 0)
                             : zipapi::fn().zip_fopen_index_encrypted(m_zip, zip_uint64_t(i), 0, password.toUtf8().constData());
        if (!in) {
            const int code = zipapi::fn().zip_error_code_zip(zipapi::fn().zip_get_error(m_zip));
            return undo(code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD ? WrongPassword : ExtractFailed,
                        zipErrorText(m_zip) + QStringLiteral(": ") + name);
        }
        QFile file;
        bool ok = openExtractPart(out, &file);
        // Listed as soon as the file exists, so undo() also removes one that is only half written.
        if (ok)
            parts.append({file.fileName(), out});
        char buffer[1 << 16];
        zip_int64_t read = 0;
        bool over = false;
        // The limit is checked as the bytes come, whatever the entry said of its size.
        while (ok && (read = zipapi::fn().zip_fread(in, buffer, sizeof buffer)) > 0) {
            written += read;
            if (written > limit) {
                over = true;
                break;
            }
            ok = file.write(buffer, read) == read;
        }
        // zip_fread gives 0 at the end of the entry and a negative value on an error, such as a
        // checksum that does not match.
        if (read < 0)
            ok = false;
        zipapi::fn().zip_fclose(in);
        // flush() stands first so that it runs even after a failure. Buffered bytes that cannot
        // reach the disk show up here.
        ok = file.flush() && ok;
        file.close();
        if (over)
            return undo(TooLarge, QStringLiteral("the archive would write more than %1 bytes").arg(limit));
        if (!ok) {
            const int code = zipapi::fn().zip_error_code_zip(zipapi::fn().zip_get_error(m_zip));
            return undo(code == ZIP_ER_WRONGPASSWD ? WrongPassword : ExtractFailed,
                        QStringLiteral("entry not extracted: ") + name);
        }
        if (progress)
            progress(name, int((i + 1) * 100 / names.size()));
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // std::rename replaces a file already at the target, where QFile::rename would refuse.
        if (std::rename(QFile::encodeName(parts[i].written).constData(),
                        QFile::encodeName(parts[i].target).constData()) != 0) {
            // If the second of three renames fails, the first file stays in place and undo()
            // deletes the hidden files of the second and third.
            parts.remove(0, i); // those before are in place
            return undo(ExtractFailed, QStringLiteral("entry not put in place: ") + parts.first().target);
        }
    }
    return 0;
}

// An entry without a known time gives an invalid QDateTime.
QDateTime ZipArchive::entryTime(int index) const
{
    zip_stat_t stat;
    zipapi::fn().zip_stat_init(&stat);
    if (!m_zip || zipapi::fn().zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_MTIME))
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(stat.mtime));
}
