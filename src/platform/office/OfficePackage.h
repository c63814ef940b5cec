// The zip container of an Office document (.docx, .xlsx, .pptx, .odt): its
// entries in their stored order, read, changed and added by name, and written
// back as a whole. The file's bytes are held as they came; an entry is
// unpacked only when it is first read, and saving copies every entry that was
// not written as it stands in the file, still packed: a merge unpacks and
// packs again only the parts it changes. Saving writes a new file beside the
// target and renames it over the target only when it is complete, so a
// failure leaves the old file as it was.
//
// Opening refuses what could write outside the package when unpacked or fill
// the memory: entry names with "..", "\" or a leading "/", repeated names, and
// more than the limits below, by the sizes the zip states; an entry read is
// held to its stated size as it unpacks (stated sizes may lie). A practice's
// templates are letters and forms of a few pictures: the limits lie far
// beyond them and far below what would slow or fill the machine, and an entry
// that unpacks to more than MaxRatio times its packed size (a zip bomb) is
// refused.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/zip/ZipArchive.h"

struct zip;
typedef struct zip zip_t;

namespace office {

// Why a document was not opened: what the user is told (refusalTexts).
enum class Refusal {
    None,           // not refused (or for a reason of the system, given in the technical text)
    NotReadable,    // no zip, or a damaged one
    Encrypted,      // under a password
    TooLarge,       // an entry or all of them past the limits
    OverCompressed, // an entry that unpacks to more than MaxRatio times its size
    TooManyEntries,
    UnsafeName,     // an entry name that would leave the package when unpacked
    Macros,         // a macro-enabled document
    OtherKind,      // no .docx, .xlsx, .pptx or .odt
    Damaged,        // a zip that is no document of its kind
    TooMuchText,    // more XML text to merge than MaxXmlText (OfficeDocument)
    TooComplex,     // a part past the XML bounds of xml::plainStructure (attributes, elements)
    MergedTooLarge, // a merge whose texts would come to more than MaxMergedText (OfficeDocument)
};

// The XML text a merge parses at most, in bytes: the parts of a document it
// reads as XML (main part, headers, footers, notes, slides, sheets, styles,
// lists, relations) together with the documents joined into it. A practice's
// templates hold a few hundred KB of it; parsing and merging is what costs
// time and memory, several times the text, so the bound is counted before
// any of it is parsed.
inline constexpr qint64 MaxXmlText = qint64(5) << 20;
// What the merged texts may come to, in characters of XML text, all parts
// together: the values go in at every symbol they stand for, so a template
// inside MaxXmlText may ask for any size (100,000 symbols of 1,000
// characters took 9 s and 989 MB; the bound's own file 25 s and 5.5 GB). At
// the bound a merge takes about a second.
inline constexpr qint64 MaxMergedText = qint64(8) << 20;

// The user's message for a refusal, naming the file: {Greek, English, Turkish}.
QStringList refusalTexts(Refusal refusal, const QString& file);

class Package {
public:
    static constexpr qint64 MaxEntrySize = qint64(32) << 20;
    static constexpr qint64 MaxTotalSize = qint64(64) << 20;
    static constexpr int MaxEntries = 5000;
    // Unpacked bytes per packed byte; checked past RatioFloor bytes of an entry.
    static constexpr qint64 MaxRatio = ZipArchive::MaxRatio;
    static constexpr qint64 RatioFloor = qint64(1) << 20;
    // The file itself: what its entries may unpack to, and their headers.
    static constexpr qint64 MaxFileSize = MaxTotalSize + (qint64(4) << 20);

    Package() = default;
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // False (and a technical text in `error`) when the file is no usable zip;
    // refusal() says why.
    bool open(const QString& path, QString* error);
    // Why the open refused the file, or why an entry read since could not be
    // unpacked (a package with such an entry is not saved).
    Refusal refusal() const { return m_refusal; }

    QStringList names() const;
    bool contains(const QString& name) const;
    // The entry's bytes; empty when there is none, or when it cannot be
    // unpacked (refusal() then says why).
    QByteArray read(const QString& name) const;
    // Replaces an entry's bytes, or adds the entry at the end (kept
    // uncompressed when `stored`).
    void write(const QString& name, const QByteArray& data, bool stored = false);
    // A name in `folder` (with "/" at its end, or empty) that no entry has:
    // stem + extension, else stem + 2, stem + 3 ...
    QString freeName(const QString& folder, const QString& stem, const QString& extension) const;

    // Writes the package to `path` (beside it first, then renamed over it).
    bool save(const QString& path, QString* error) const;

private:
    struct Entry {
        QString name;
        qint64 index = -1; // in the file; -1 for an entry added since
        qint64 size = 0;   // unpacked, as the file states it
        qint64 packed = 0; // 0 when the file does not say
        mutable std::optional<QByteArray> data; // once read or written
        bool changed = false;
        bool stored = false; // kept uncompressed (ODF's "mimetype" must be)
    };
    int indexOf(const QString& name) const;
    void close();

    QByteArray m_file;      // the package's file as it came
    zip_t* m_zip = nullptr; // over m_file, for the entries read
    QList<Entry> m_entries;
    QHash<QString, int> m_index;
    mutable Refusal m_refusal = Refusal::None;
    mutable QString m_readFailure;
};

// True when a zip entry name stays inside the package when unpacked.
bool safeEntryName(const QString& name);

} // namespace office
