#include "platform/office/OfficePackage.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

#include "platform/zip/ZipLibrary.h"

namespace office {

namespace {

QString zipErrorText(int code) {
    zip_error_t failure;
    zipapi::fn().zip_error_init_with_code(&failure, code);
    const QString text = QString::fromUtf8(zipapi::fn().zip_error_strerror(&failure));
    zipapi::fn().zip_error_fini(&failure);
    return text;
}

// Reads at most `limit` bytes of an entry; more than that is a failure.
bool readEntry(zip_t* zip, zip_uint64_t index, qint64 limit, QByteArray* data) {
    zip_file_t* file = zipapi::fn().zip_fopen_index(zip, index, 0);
    if (!file)
        return false;
    data->clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zipapi::fn().zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (data->size() + got > limit) {
            ok = false;
            break;
        }
        data->append(buffer, qsizetype(got));
    }
    zipapi::fn().zip_fclose(file);
    return ok;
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

bool isEncryptedDocument(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return true;
    file.close();
    if (!zipapi::load())
        return false;
    int code = 0;
    zip_t* zip = zipapi::fn().zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return false;
    bool encrypted = false;
    const zip_int64_t count = std::min<zip_int64_t>(zipapi::fn().zip_get_num_entries(zip, 0), Package::MaxEntries);
    for (zip_int64_t i = 0; i < count && !encrypted; ++i) {
        zip_stat_t stat;
        if (zipapi::fn().zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        QByteArray manifest;
        if (!encrypted && (stat.valid & ZIP_STAT_NAME) && qstrcmp(stat.name, "META-INF/manifest.xml") == 0 &&
            readEntry(zip, zip_uint64_t(i), qint64(1) << 20, &manifest))
            encrypted = manifest.contains("encryption-data");
    }
    zipapi::fn().zip_discard(zip);
    return encrypted;
}

bool Package::open(const QString& path, QString* error) {
    m_entries.clear();
    if (!zipapi::load()) {
        *error = zipapi::loadError();
        return false;
    }
    int code = 0;
    zip_t* zip = zipapi::fn().zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, zipErrorText(code));
        return false;
    }
    const zip_int64_t count = zipapi::fn().zip_get_num_entries(zip, 0);
    if (count > MaxEntries) {
        zipapi::fn().zip_discard(zip);
        *error = QStringLiteral("%1 holds too many entries").arg(path);
        return false;
    }
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zipapi::fn().zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            zipapi::fn().zip_discard(zip);
            *error = QStringLiteral("%1: entry %2 cannot be read").arg(path).arg(i);
            return false;
        }
        Entry entry;
        entry.name = QString::fromUtf8(stat.name);
        if (!safeEntryName(entry.name) || seen.contains(entry.name)) {
            zipapi::fn().zip_discard(zip);
            *error = QStringLiteral("%1: refused entry name \"%2\"").arg(path, entry.name);
            return false;
        }
        seen.insert(entry.name);
        if (entry.name.endsWith(QLatin1Char('/')))
            continue; // folder entries carry nothing
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            zipapi::fn().zip_discard(zip);
            *error = QStringLiteral("%1: entry \"%2\" is encrypted").arg(path, entry.name);
            return false;
        }
        entry.stored = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE;
        if (!readEntry(zip, zip_uint64_t(i), std::min(MaxEntrySize, MaxTotalSize - total),
                       &entry.data)) {
            zipapi::fn().zip_discard(zip);
            *error = QStringLiteral("%1: entry \"%2\" is damaged or too large")
                         .arg(path, entry.name);
            return false;
        }
        total += entry.data.size();
        m_entries << entry;
    }
    zipapi::fn().zip_discard(zip);
    return true;
}

int Package::indexOf(const QString& name) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return i;
    return -1;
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
    return index < 0 ? QByteArray() : m_entries[index].data;
}

void Package::write(const QString& name, const QByteArray& data, bool stored) {
    const int index = indexOf(name);
    if (index >= 0) {
        m_entries[index].data = data;
        return;
    }
    m_entries << Entry{name, data, stored};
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
    zip_error_t failure;
    zipapi::fn().zip_error_init(&failure);
    zip_source_t* memory = zipapi::fn().zip_source_buffer_create(nullptr, 0, 0, &failure);
    zip_t* zip = memory ? zipapi::fn().zip_open_from_source(memory, ZIP_TRUNCATE, &failure) : nullptr;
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
        // The entries' bytes live until zip_close below has read them.
        zip_source_t* source =
            zipapi::fn().zip_source_buffer(zip, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index =
            source ? zipapi::fn().zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                   : -1;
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
