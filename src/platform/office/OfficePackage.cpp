#include "platform/office/OfficePackage.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/files/RegularFile.h"
#include "platform/office/XmlEdit.h"
#include "platform/zip/ZipLibrary.h"

namespace office {

namespace {

// Reads at most `limit` bytes of an entry whose packed size is `packed` (0:
// not known); more than that, or more than MaxRatio times its packed size,
// is a refusal.
Refusal readEntry(zip_t* zip, zip_uint64_t index, qint64 limit, qint64 packed, QByteArray* data) {
    zip_file_t* file = zipapi::fn().zip_fopen_index(zip, index, 0);
    if (!file)
        return Refusal::NotReadable;
    data->clear();
    char buffer[65536];
    Refusal refusal = Refusal::None;
    for (;;) {
        const zip_int64_t got = zipapi::fn().zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            refusal = Refusal::NotReadable;
            break;
        }
        if (got == 0)
            break;
        if (data->size() + got > limit) {
            refusal = Refusal::TooLarge;
            break;
        }
        data->append(buffer, qsizetype(got));
        if (packed > 0 && data->size() > Package::RatioFloor && data->size() > packed * Package::MaxRatio) {
            refusal = Refusal::OverCompressed;
            break;
        }
    }
    zipapi::fn().zip_fclose(file);
    if (refusal != Refusal::None)
        data->clear();
    return refusal;
}

bool startsAsCompoundFile(const QString& path) {
    QFile file(path);
    return regularfile::open(file) && file.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1");
}

} // namespace

bool safeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QChar(0)))
        return false;
    for (const QString& step : name.split(QLatin1Char('/')))
        if (step == QLatin1String(".."))
            return false;
    return true;
}

QStringList refusalTexts(Refusal refusal, const QString& file) {
    struct Text {
        Refusal refusal;
        const char* greek;
        const char* english;
    };
    // The bounds are filled in where a text names them.
    static const Text texts[] = {
        {Refusal::NotReadable, "Το αρχείο δεν διαβάζεται ως έγγραφο Office: είναι κατεστραμμένο ή άλλης μορφής.",
         "The file cannot be read as an Office document: it is damaged or of another kind."},
        {Refusal::Encrypted,
         "Το έγγραφο είναι κρυπτογραφημένο (προστατεύεται με κωδικό) και δεν συμπληρώνεται εδώ. Ανοίξτε το στο "
         "πρόγραμμά του, αφαιρέστε τον κωδικό και αποθηκεύστε το ξανά.",
         "The document is encrypted (protected by a password) and cannot be merged here. Open it in its program, "
         "remove the password and save it again."},
        {Refusal::TooLarge,
         "Το έγγραφο είναι μεγαλύτερο απ' όσο δέχεται το πρόγραμμα (αποσυμπιεσμένο: {entry} MB ένα μέρος του, "
         "{total} MB όλο) και δεν ανοίγει.",
         "The document is larger than the program accepts (unpacked: {entry} MB for one of its parts, {total} MB "
         "in all) and is not opened."},
        {Refusal::OverCompressed,
         "Ένα μέρος του εγγράφου αποσυμπιέζεται σε πάνω από {ratio} φορές το μέγεθός του, όπως κανένα κανονικό "
         "έγγραφο: το έγγραφο δεν ανοίγει.",
         "A part of the document unpacks to more than {ratio} times its size, as no ordinary document does: the "
         "document is not opened."},
        {Refusal::TooManyEntries, "Το έγγραφο αποτελείται από περισσότερα από {entries} μέρη και δεν ανοίγει.",
         "The document is made of more than {entries} parts and is not opened."},
        {Refusal::UnsafeName,
         "Το έγγραφο έχει μέρη με ονόματα που δεν επιτρέπονται (έξω από το έγγραφο ή διπλά) και δεν ανοίγει.",
         "The document has parts with names that are not allowed (outside the document or repeated) and is not "
         "opened."},
        {Refusal::Macros, "Το έγγραφο έχει μακροεντολές και δεν γίνεται δεκτό.",
         "The document holds macros and is not accepted."},
        {Refusal::OtherKind, "Το αρχείο δεν είναι έγγραφο .docx, .xlsx, .pptx ή .odt.",
         "The file is not a .docx, .xlsx, .pptx or .odt document."},
        {Refusal::Damaged,
         "Το έγγραφο είναι κατεστραμμένο (λείπει ή δεν διαβάζεται ένα μέρος του) και δεν ανοίγει.",
         "The document is damaged (a part of it is missing or cannot be read) and is not opened."},
        {Refusal::TooMuchText,
         "Το έγγραφο έχει περισσότερο κείμενο απ' όσο μπορεί να έχει ένα υπόδειγμα (το πολύ {text} MB κειμένου "
         "XML, μαζί με την κεφαλίδα και το υποσέλιδο που μπαίνουν σ' αυτό) και δεν συμπληρώνεται.",
         "The document holds more text than a template can (at most {text} MB of XML text, together with the "
         "header and footer joined into it) and is not merged."},
        {Refusal::MergedTooLarge,
         "Με τις τιμές του σε κάθε σύμβολο το έγγραφο θα είχε πάνω από {merged} MB κειμένου XML, περισσότερο απ' "
         "όσο γράφει το πρόγραμμα: δεν συμπληρώνεται.",
         "With its values at every symbol the document would hold more than {merged} MB of XML text, more than "
         "the program writes: it is not merged."},
        {Refusal::TooComplex,
         "Ένα μέρος του εγγράφου έχει στοιχείο με περισσότερα από {attributes} χαρακτηριστικά ή περισσότερα από "
         "{elements} στοιχεία, όπως κανένα κανονικό έγγραφο: το έγγραφο δεν ανοίγει.",
         "A part of the document has an element of more than {attributes} attributes or more than {elements} "
         "elements, as no ordinary document does: the document is not opened."},
    };
    const Text* text = &texts[0];
    for (const Text& t : texts)
        if (t.refusal == refusal)
            text = &t;
    const auto filled = [&](const char* words) {
        return QString::fromUtf8(words)
                   .replace(QLatin1String("{entry}"), QString::number(Package::MaxEntrySize >> 20))
                   .replace(QLatin1String("{total}"), QString::number(Package::MaxTotalSize >> 20))
                   .replace(QLatin1String("{ratio}"), QString::number(Package::MaxRatio))
                   .replace(QLatin1String("{entries}"), QString::number(Package::MaxEntries))
                   .replace(QLatin1String("{text}"), QString::number(MaxXmlText >> 20))
                   .replace(QLatin1String("{merged}"), QString::number(MaxMergedText >> 20))
                   .replace(QLatin1String("{attributes}"), QString::number(xml::MaxAttributes))
                   .replace(QLatin1String("{elements}"), QString::number(xml::MaxElements)) +
               QLatin1Char('\r') + file;
    };
    const QString english = filled(text->english);
    return {filled(text->greek), english, english};
}

Package::~Package() {
    close();
}

void Package::close() {
    if (m_zip)
        zipapi::fn().zip_discard(m_zip);
    m_zip = nullptr;
    m_entries.clear();
    m_index.clear();
    m_file.clear();
    m_readFailure.clear();
}

bool Package::open(const QString& path, QString* error) {
    close();
    m_refusal = Refusal::None;
    if (!zipapi::load()) {
        *error = zipapi::loadError();
        return false;
    }
    const auto refuse = [&](Refusal refusal, const QString& text) {
        close();
        m_refusal = refusal;
        *error = text;
        return false;
    };
    QFile source(path);
    regularfile::Refusal why = regularfile::Refusal::None;
    int errorNumber = 0;
    if (!regularfile::open(source, &why, &errorNumber))
        return refuse(Refusal::NotReadable, regularfile::refusalTexts(path, why, errorNumber).value(1));
    if (source.size() > MaxFileSize)
        return refuse(Refusal::TooLarge, QStringLiteral("%1 is larger than any package within the bounds").arg(path));
    m_file = source.readAll();
    if (m_file.size() != source.size())
        return refuse(Refusal::NotReadable, QStringLiteral("cannot read %1: %2").arg(path, source.errorString()));
    zip_error_t failure;
    zipapi::fn().zip_error_init(&failure);
    zip_source_t* bytes = zipapi::fn().zip_source_buffer_create(m_file.constData(), zip_uint64_t(m_file.size()), 0,
                                                                &failure);
    m_zip = bytes ? zipapi::fn().zip_open_from_source(bytes, ZIP_RDONLY, &failure) : nullptr;
    if (!m_zip) {
        const QString why = QString::fromUtf8(zipapi::fn().zip_error_strerror(&failure));
        zipapi::fn().zip_error_fini(&failure);
        if (bytes)
            zipapi::fn().zip_source_free(bytes);
        // Office writes a document under a password as a compound file.
        return refuse(startsAsCompoundFile(path) ? Refusal::Encrypted : Refusal::NotReadable,
                      QStringLiteral("cannot open %1: %2").arg(path, why));
    }
    zipapi::fn().zip_error_fini(&failure);
    const zip_int64_t count = zipapi::fn().zip_get_num_entries(m_zip, 0);
    if (count > MaxEntries)
        return refuse(Refusal::TooManyEntries, QStringLiteral("%1 holds too many entries").arg(path));
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zipapi::fn().zip_stat_index(m_zip, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return refuse(Refusal::NotReadable, QStringLiteral("%1: entry %2 cannot be read").arg(path).arg(i));
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.index = i;
        if (!safeEntryName(entry.name) || seen.contains(entry.name))
            return refuse(Refusal::UnsafeName, QStringLiteral("%1: refused entry name \"%2\"").arg(path, entry.name));
        seen.insert(entry.name);
        if (entry.name.endsWith(QLatin1Char('/')))
            continue; // folder entries carry nothing (and are saved as they are)
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return refuse(Refusal::Encrypted, QStringLiteral("%1: entry \"%2\" is encrypted").arg(path, entry.name));
        entry.stored = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE;
        entry.packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(std::min<zip_uint64_t>(stat.comp_size, MaxFileSize)) : 0;
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? qint64(std::min<zip_uint64_t>(stat.size, MaxTotalSize + 1))
                                                  : MaxEntrySize;
        if (entry.size > MaxEntrySize || total + entry.size > MaxTotalSize)
            return refuse(Refusal::TooLarge, QStringLiteral("%1: entry \"%2\" is too large").arg(path, entry.name));
        if (entry.packed > 0 && entry.size > RatioFloor && entry.size > entry.packed * MaxRatio)
            return refuse(Refusal::OverCompressed,
                          QStringLiteral("%1: entry \"%2\" unpacks to too much").arg(path, entry.name));
        total += entry.size;
        m_index.insert(entry.name, int(m_entries.size()));
        m_entries << entry;
    }
    return true;
}

int Package::indexOf(const QString& name) const {
    return m_index.value(name, -1);
}

QStringList Package::names() const {
    QStringList names;
    for (const Entry& entry : m_entries)
        names << entry.name;
    return names;
}

bool Package::contains(const QString& name) const {
    return indexOf(name) >= 0;
}

QByteArray Package::read(const QString& name) const {
    const int index = indexOf(name);
    if (index < 0)
        return {};
    const Entry& entry = m_entries[index];
    if (entry.data)
        return *entry.data;
    // Unpacked no further than the size the file states (within the bounds
    // checked on opening), so the entries read together stay inside them.
    QByteArray data;
    const Refusal refusal = readEntry(m_zip, zip_uint64_t(entry.index), entry.size, entry.packed, &data);
    if (refusal != Refusal::None) {
        m_refusal = refusal;
        m_readFailure = entry.name;
        return {};
    }
    entry.data = data;
    return data;
}

void Package::write(const QString& name, const QByteArray& data, bool stored) {
    const int index = indexOf(name);
    if (index >= 0) {
        m_entries[index].data = data;
        m_entries[index].changed = true;
        return;
    }
    Entry entry;
    entry.name = name;
    entry.data = data;
    entry.changed = true;
    entry.stored = stored;
    m_index.insert(name, int(m_entries.size()));
    m_entries << entry;
}

QString Package::freeName(const QString& folder, const QString& stem,
                          const QString& extension) const {
    QString name = folder + stem + QLatin1Char('.') + extension;
    for (int n = 2; contains(name); ++n)
        name = folder + stem + QString::number(n) + QLatin1Char('.') + extension;
    return name;
}

bool Package::save(const QString& path, QString* error) const {
    if (!zipapi::load()) {
        *error = zipapi::loadError();
        return false;
    }
    if (!m_readFailure.isEmpty()) {
        *error = QStringLiteral("cannot save: entry \"%1\" could not be unpacked").arg(m_readFailure);
        return false;
    }
    // The new package is the old one with the changed entries replaced and
    // the new ones added: libzip copies every other entry still packed.
    zip_error_t failure;
    zipapi::fn().zip_error_init(&failure);
    // libzip writes the new package into the buffer, sharing the old one's
    // first bytes where they stay the same, and frees what it shares as its
    // own: it gets a copy it owns, never the package's bytes.
    void* copy = m_file.isEmpty() ? nullptr : std::malloc(size_t(m_file.size()));
    if (copy)
        std::memcpy(copy, m_file.constData(), size_t(m_file.size()));
    zip_source_t* memory = (copy || m_file.isEmpty())
                               ? zipapi::fn().zip_source_buffer_create(copy, zip_uint64_t(copy ? m_file.size() : 0),
                                                                       1, &failure)
                               : nullptr;
    if (!memory)
        std::free(copy);
    zip_t* zip = memory ? zipapi::fn().zip_open_from_source(memory, m_file.isEmpty() ? ZIP_TRUNCATE : 0, &failure)
                        : nullptr;
    if (!zip) {
        *error = QStringLiteral("cannot build the package: %1")
                     .arg(QString::fromUtf8(zipapi::fn().zip_error_strerror(&failure)));
        zipapi::fn().zip_error_fini(&failure);
        if (memory)
            zipapi::fn().zip_source_free(memory);
        return false;
    }
    zipapi::fn().zip_error_fini(&failure);
    zipapi::fn().zip_source_keep(memory);
    for (const Entry& entry : m_entries) {
        if (!entry.changed)
            continue;
        // The entries' bytes live until zip_close below has read them.
        const QByteArray& data = *entry.data;
        zip_source_t* source =
            zipapi::fn().zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        zip_int64_t index = -1;
        if (source && entry.index >= 0)
            index = zipapi::fn().zip_file_replace(zip, zip_uint64_t(entry.index), source, 0) == 0
                        ? entry.index
                        : -1;
        else if (source)
            index = zipapi::fn().zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0 ||
            zipapi::fn().zip_set_file_compression(zip, zip_uint64_t(index),
                                     entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0) {
            if (source && index < 0)
                zipapi::fn().zip_source_free(source);
            *error = QStringLiteral("cannot add %1: %2")
                         .arg(entry.name, QString::fromUtf8(zipapi::fn().zip_strerror(zip)));
            zipapi::fn().zip_discard(zip);
            zipapi::fn().zip_source_free(memory);
            return false;
        }
    }
    if (zipapi::fn().zip_close(zip) != 0) {
        *error = QStringLiteral("cannot build the package: %1")
                     .arg(QString::fromUtf8(zipapi::fn().zip_strerror(zip)));
        zipapi::fn().zip_discard(zip);
        zipapi::fn().zip_source_free(memory);
        return false;
    }
    QByteArray bytes;
    zip_stat_t stat;
    if (zipapi::fn().zip_source_open(memory) == 0) {
        if (zipapi::fn().zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            bytes.resize(qsizetype(stat.size));
            if (zipapi::fn().zip_source_read(memory, bytes.data(), stat.size) != zip_int64_t(stat.size))
                bytes.clear();
        }
        zipapi::fn().zip_source_close(memory);
    }
    zipapi::fn().zip_source_free(memory);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("cannot build the package");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace office
