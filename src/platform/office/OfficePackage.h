// The zip container of an Office document (.docx, .xlsx, .pptx, .odt) held in
// memory: its entries in their stored order, read, changed and added by name,
// and written back as a whole. Saving writes a new file beside the target and
// renames it over the target only when it is complete, so a failure leaves the
// old file as it was.
//
// Opening refuses what could write outside the package when unpacked or fill
// the memory: entry names with "..", "\" or a leading "/", repeated names, and
// more than the limits below (counted while reading; stated sizes may lie).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace office {

class Package {
public:
    static constexpr qint64 MaxEntrySize = qint64(256) << 20;
    static constexpr qint64 MaxTotalSize = qint64(1) << 30;
    static constexpr int MaxEntries = 20000;

    // False (and a technical text in `error`) when the file is no usable zip.
    bool open(const QString& path, QString* error);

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
};

// True when a zip entry name stays inside the package when unpacked.
bool safeEntryName(const QString& name);

// True when the file is a document under a password: a compound file (the
// form Office gives an encrypted .docx, .xlsx or .pptx), a zip with encrypted
// entries, or an OpenDocument file whose manifest lists encrypted parts.
bool isEncryptedDocument(const QString& path);

} // namespace office
