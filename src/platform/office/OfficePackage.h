// The zip container of an Office document (.docx, .xlsx, .pptx, .odt) held in
// memory: its entries in their stored order, read, changed and added by name,
// and written back as a whole. Saving writes a new file beside the target and
// renames it over the target only when it is complete, so a failure leaves the
// old file as it was.
//
// Opening refuses what could write outside the package when unpacked or fill
// the memory: entry names with "..", "\" or a leading "/", repeated names, and
// more than the limits below (counted while reading; stated sizes may lie).
// A practice's templates are letters and forms of a few pictures: the limits
// lie far beyond them and far below what would slow or fill the machine, and
// an entry that unpacks to more than MaxRatio times its packed size (a zip
// bomb) is refused as soon as it shows.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
};

// The XML text a merge parses at most, in bytes: the parts of a document it
// reads as XML (main part, headers, footers, notes, slides, sheets, styles,
// lists, relations) together with the documents joined into it. A practice's
// templates hold a few hundred KB of it; parsing and merging is what costs
// time and memory, several times the text, so the bound is counted before
// any of it is parsed.
inline constexpr qint64 MaxXmlText = qint64(5) << 20;

// The user's message for a refusal, naming the file: {Greek, English, Turkish}.
QStringList refusalTexts(Refusal refusal, const QString& file);

class Package {
public:
    static constexpr qint64 MaxEntrySize = qint64(32) << 20;
    static constexpr qint64 MaxTotalSize = qint64(64) << 20;
    static constexpr int MaxEntries = 5000;
    // Unpacked bytes per packed byte; checked past RatioFloor bytes of an entry.
    static constexpr qint64 MaxRatio = 100;
    static constexpr qint64 RatioFloor = qint64(1) << 20;

    // False (and a technical text in `error`) when the file is no usable zip;
    // refusal() says why.
    bool open(const QString& path, QString* error);
    Refusal refusal() const { return m_refusal; }

    QStringList names() const;
    bool contains(const QString& name) const;
    // The entry's bytes; empty when there is none.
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
        QByteArray data;
        bool stored = false; // kept uncompressed (ODF's "mimetype" must be)
    };
    int indexOf(const QString& name) const;

    QList<Entry> m_entries;
    Refusal m_refusal = Refusal::None;
};

// True when a zip entry name stays inside the package when unpacked.
bool safeEntryName(const QString& name);

} // namespace office
