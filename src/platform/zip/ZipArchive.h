// Zip archives over libzip: create with a comment, add files by masks (with an
// optional AES-256 password), open, extract by mask into a folder, progress
// reports. Entries whose names hold ".." or start at the root are refused on
// extraction, and extraction stops beyond a total size and a size-to-archive
// ratio. An extraction that fails leaves nothing of its own: each entry is
// written beside its place and put there only when every entry is out, and
// the folders it made are removed again. Error codes: 0 success, negative values below.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

struct zip;

class ZipArchive {
public:
    enum Error {
        NoError = 0,
        OpenFailed = -1,     // the archive could not be created or opened
        NotOpen = -2,        // no archive is open
        AddFailed = -3,      // a file could not be added
        NoMatch = -4,        // no file matched the masks
        WriteFailed = -5,    // writing the archive failed (at close)
        ExtractFailed = -6,  // an entry could not be extracted
        UnsafeEntry = -7,    // an entry's name leaves the target folder
        NoEncryption = -8,   // this libzip cannot write AES-256
        WrongPassword = -9,  // an encrypted entry did not open with the password
        Exists = -10,        // the archive to create exists already
        TooLarge = -11,      // extracting would write more than the limits allow
        NoLibrary = -12,     // libzip cannot be loaded
    };

    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Creates a new archive (never over an existing file) with a global comment.
    int create(const QString& path, const QString& comment = {});
    // Opens an existing archive for reading and extraction.
    int open(const QString& path);
    // Adds the files that the masks name; masks are separated by " | " and are
    // full paths whose file part may hold * and ?. Relative masks are taken
    // against basePath. Files added after a password is set are AES-256 encrypted.
    int addFiles(const QString& masks, const QString& comment = {});
    // Extracts the entries whose names match the mask ("*.*" every entry) into basePath.
    int extract(const QString& mask = QStringLiteral("*.*"));
    // Writes the archive (for a new one) and closes it; the result of the write.
    int close();
    // Drops a new archive without writing it.
    void discard();

    bool isOpen() const { return m_zip != nullptr; }
    int lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastErrorText; }
    int fileCount() const;
    QStringList entryNames() const;
    // The stored sizes of an entry of an archive opened for reading (0-based;
    // -1 when unknown): as written, and compressed.
    qint64 entrySize(int index) const;
    qint64 entryCompressedSize(int index) const;
    // The time stored with an entry (its file's modification time).
    QDateTime entryTime(int index) const;
    // The Unix mode stored with an entry (file type and permission bits); 0
    // when the archive was made elsewhere and keeps none.
    quint32 entryUnixMode(int index) const;

    QString basePath;
    QString password;
    bool preservePaths = false;
    bool processSubfolders = false;
    // How many times its own size an archive may unpack to, beyond the
    // allowance: the bound the Office packages hold each entry to as well.
    static constexpr qint64 MaxRatio = 100;

    // What one extract() may write, counted while it writes (the sizes an
    // archive states may lie): at most extractLimit bytes in all, and beyond
    // ratioAllowance bytes at most maxRatio times the archive's own size.
    qint64 extractLimit = qint64(64) << 30;
    qint64 ratioAllowance = qint64(64) << 20;
    double maxRatio = MaxRatio;
    // (file name being worked on, percentage 0..100)
    std::function<void(const QString&, int)> progress;

    // True when a new entry's name is safe to extract (no "..", not absolute).
    static bool safeEntryName(const QString& name);

private:
    int fail(int code, const QString& text);
    int addOne(const QString& file, const QString& entryName, const QString& comment);

    zip* m_zip = nullptr;
    bool m_writing = false;
    QString m_path;
    QString m_current;
    int m_lastError = 0;
    QString m_lastErrorText;
};
