/*
 * Keeps registry-style values in ini files through QSettings. A root and subkey become a file and
 * a group in locate, SettingsAccess then supplies the open settings, and a prefix on the stored
 * string tells numbers from text. A change is saved at once, or when the outermost
 * RegistryWriteBatch of the thread ends. WRITESTRING and WRITEINT read their value back
 * afterwards. Failed changes run the reporter, which all threads share, while the open batch and
 * the name of a damaged file are kept per thread.
 */
#include "platform/settings/RegistryManager.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <map>
#include <memory>
#include <utility>

#include "platform/settings/AppPaths.h"
#include "platform/settings/SettingsFileCheck.h"

namespace {

// The settings files a write batch has changed, each open once for the batch.
struct OpenBatch {
    // Counts nested batches; the files are saved when it falls back to 0.
    int depth = 0;
    // Keyed by the path from locate, so all subkeys of one application share one QSettings and one
    // save.
    std::map<QString, std::unique_ptr<QSettings>> files;
};

// One batch per thread: a batch open here does not hold back the saves of another thread.
OpenBatch& openBatch()
{
    thread_local OpenBatch batch;
    return batch;
}

// The settings of a file: the batch's when a batch is open (its kept values
// included), else a fresh object for this one access.
class SettingsAccess {
public:
    explicit SettingsAccess(const QString& file)
    {
        OpenBatch& batch = openBatch();
        if (batch.depth == 0) {
            m_own = std::make_unique<QSettings>(file, QSettings::IniFormat);
            m_settings = m_own.get();
            return;
        }
        // operator[] adds an empty entry for a file new to this batch, filled just below. Reads
        // come this way too, so a file that was only read is also synced at the end.
        std::unique_ptr<QSettings>& kept = batch.files[file];
        if (!kept)
            kept = std::make_unique<QSettings>(file, QSettings::IniFormat);
        // Borrowed from the batch, so this access must not outlive it.
        m_settings = kept.get();
    }
    QSettings& operator*() const { return *m_settings; }
    QSettings* operator->() const { return m_settings; }
    bool inBatch() const { return !m_own; }

private:
    // Set only outside a batch; inBatch() relies on that.
    std::unique_ptr<QSettings> m_own;
    QSettings* m_settings = nullptr;
};

// The file refused by this thread's latest check before a change; empty when that check passed or
// the name has been taken.
QString& damagedFile()
{
    thread_local QString file;
    return file;
}

// A file QSettings cannot parse (or too large to read) is written to
// nothing: its next save would drop the lines it could not read.
bool refusedAsDamaged(const QString& file)
{
    const bool sound = settingsfile::soundForWriting(file);
    // A sound file clears an earlier refusal, so a later failure of another kind is not put down
    // to the old file.
    damagedFile() = sound ? QString() : file;
    return !sound;
}

std::function<void()>& reporter()
{
    static std::function<void()> instance;
    return instance;
}

// The prefix carries the type: the number 12 is stored as "dword:12", while ordinary text is
// stored as it is.
const QString kNumberPrefix = QStringLiteral("dword:");
const QString kTextPrefix = QStringLiteral("sz:");

// These strings become file names, so changing one would leave the values already stored under
// that root behind.
QString rootFileName(RegistryRootKey root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA:
        return QStringLiteral("HKEY_DYN_DATA");
    default:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
}

// QSettings treats "/" as a group separator; a registry name may hold one.
QString safeName(QString name)
{
    // Without this "a/b" would be read as the value b in the group a; it is stored and looked up
    // as "a_b" instead.
    return name.replace(QLatin1Char('/'), QLatin1Char('_'));
}

// Value names ignore case, as the registry's do: an existing value is found (and
// overwritten) under the spelling it was first written with.
QString keyOf(QSettings& settings, const QString& group, const QString& valueName)
{
    const QString name = safeName(valueName);
    const QString exact = group.isEmpty() ? name : group + QLatin1Char('/') + name;
    // The exact spelling goes first: it saves listing the group, and it wins when a file holds two
    // spellings that differ only in case.
    if (settings.contains(exact))
        return exact;
    settings.beginGroup(group);
    const QStringList names = settings.childKeys();
    settings.endGroup();
    for (const QString& existing : names)
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return group.isEmpty() ? existing : group + QLatin1Char('/') + existing;
    return exact;
}

// Text that itself begins with a prefix gets "sz:" in front, so it cannot be taken for a number:
// "dword:5" is stored as "sz:dword:5", and readValue takes off one "sz:" to give "dword:5" again.
// "sz:x" has to be escaped as well, or reading would shorten it to "x".
QString encodeText(const QString& text)
{
    if (text.startsWith(kNumberPrefix) || text.startsWith(kTextPrefix))
        return kTextPrefix + text;
    return text;
}

// Drops blanks at the end only; tabs and leading blanks stay.
QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// Removes leading/trailing blanks, then backslashes at either end while longer than one.
QString normalisedSubkey(const QString& subkey)
{
    QString s = subkey.trimmed();
    while (s.size() > 1 && s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    while (s.size() > 1 && s.startsWith(QLatin1Char('\\')))
        s.remove(0, 1);
    return s;
}

bool groupExists(QSettings& settings, const QString& file, const QString& group)
{
    // The top of a file has no group to look for, so the file itself stands for the key, even when
    // it is still empty.
    if (group.isEmpty())
        return QFileInfo::exists(file);
    // Looks for the last part among the groups of its parent: for "A/B/C" it lists the groups in
    // "A/B" and looks for "C". Case counts here, unlike in value names.
    const qsizetype slash = group.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash < 0 ? QString() : group.left(slash);
    const QString last = group.mid(slash + 1);
    settings.beginGroup(parent);
    const bool found = settings.childGroups().contains(last);
    settings.endGroup();
    return found;
}

// A write that QSettings could not save stays pending in its shared file cache;
// put the previous state back so the failed value is not read as stored.
void undoPendingWrite(QSettings& settings, const QString& key, const QVariant& previous)
{
    // An invalid previous value means the key was absent before the write.
    if (previous.isValid())
        settings.setValue(key, previous);
    else
        settings.remove(key);
}

} // namespace

// Hands the name over and clears it, so each refusal is told once.
QString takeDamagedSettingsFile()
{
    return std::exchange(damagedFile(), QString());
}

void setRegistryErrorReporter(std::function<void()> newReporter)
{
    reporter() = std::move(newReporter);
}

RegistryWriteBatch::RegistryWriteBatch()
{
    ++openBatch().depth;
}

RegistryWriteBatch::~RegistryWriteBatch()
{
    OpenBatch& batch = openBatch();
    // An inner batch saves nothing; its changes wait for the outermost one.
    if (--batch.depth > 0)
        return;
    bool failed = false;
    for (auto& [file, settings] : batch.files) {
        // Every file is synced even after one has failed, and the failures together give a single
        // report.
        settings->sync();
        failed = failed || settings->status() != QSettings::NoError;
    }
    // Cleared before the report: with the depth at 0 as well, a reporter that uses the registry
    // gets fresh settings.
    batch.files.clear();
    if (failed)
        REGISTRYMANAGER().UPDATEERRORMESSAGE();
}

REGISTRYMANAGER::REGISTRYMANAGER()
{
    REGISTRYMANAGER::INIT();
}

void REGISTRYMANAGER::INIT()
{
    m_workingSubkey.clear();
    m_keyClass.clear();
    m_lastError = 0;
    m_root = HKEY_LOCAL_MACHINE;
}

QString REGISTRYMANAGER::WORKING_SUBKEY(const QString& subkey)
{
    m_workingSubkey = normalisedSubkey(subkey);
    return m_workingSubkey;
}

// An unknown root falls back to HKEY_LOCAL_MACHINE; the return value is the root actually taken.
RegistryRootKey REGISTRYMANAGER::HKEY(RegistryRootKey root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
    case HKEY_CURRENT_USER:
    case HKEY_LOCAL_MACHINE:
    case HKEY_USERS:
    case HKEY_CURRENT_CONFIG:
    case HKEY_DYN_DATA:
        m_root = root;
        break;
    default:
        m_root = HKEY_LOCAL_MACHINE;
    }
    return m_root;
}

// The subkey is added below the working subkey, and a leading backslash does not make it absolute:
// with "A" as working subkey, "\B\" gives "A\B", while an empty subkey or a lone "\" gives "A".
QString REGISTRYMANAGER::BUILD_FULL_SUBKEY(const QString& subkey) const
{
    QString s = normalisedSubkey(subkey);
    if (s == QLatin1String("\\"))
        s.clear();
    if (s.isEmpty())
        return m_workingSubkey;
    if (m_workingSubkey.isEmpty())
        return s;
    return m_workingSubkey + QLatin1Char('\\') + s;
}

// Paths below RegistryRootPath go to a file of their own for each application. If that root path
// has two parts, a path of four parts takes its third as the file's key and its fourth as the
// group. Any other path goes to the file named after the root, with the whole path as the group.
REGISTRYMANAGER::Location REGISTRYMANAGER::locate(const QString& subkey) const
{
    QStringList parts = BUILD_FULL_SUBKEY(subkey).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = safeName(part);
    const QStringList rootParts = RegistryRootPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Both roots lead to the same application file, so a value written under one is found under
    // the other.
    const bool userScope = m_root == HKEY_LOCAL_MACHINE || m_root == HKEY_CURRENT_USER;
    // At least one part must follow the root path, as it names the file; this also keeps the at()
    // calls below in range.
    bool underRoot = userScope && parts.size() > rootParts.size();
    for (qsizetype i = 0; underRoot && i < rootParts.size(); ++i)
        underRoot = parts.at(i).compare(rootParts.at(i), Qt::CaseInsensitive) == 0;
    if (underRoot) {
        const QString applicationKey = parts.at(rootParts.size());
        return {AppPaths::settingsFile(applicationKey),
                parts.mid(rootParts.size() + 1).join(QLatin1Char('/'))};
    }
    return {AppPaths::settingsFile(rootFileName(m_root)), parts.join(QLatin1Char('/'))};
}

// The single way in for reads. m_lastError tells a missing value from an unreadable file, and the
// type tells what was found.
REGISTRYMANAGER::StoredValue REGISTRYMANAGER::readValue(const QString& subkey,
                                                        const QString& valueName)
{
    const Location where = locate(subkey);
    const SettingsAccess access(where.file);
    QSettings& settings = *access;
    StoredValue result;
    if (settings.status() == QSettings::AccessError) {
        m_lastError = REGISTRY_ACCESS_DENIED;
        return result;
    }
    const QString key = keyOf(settings, where.group, valueName);
    if (!settings.contains(key)) {
        m_lastError = REGISTRY_NOT_FOUND;
        return result;
    }
    m_lastError = REGISTRY_SUCCESS;
    const QVariant raw = settings.value(key);
    if (raw.typeId() != QMetaType::QString) {
        // A hand-edited list or other form: present, but neither text nor number.
        result.type = StoredType::Other;
        return result;
    }
    const QString text = raw.toString();
    if (text.startsWith(kNumberPrefix)) {
        bool ok = false;
        const qint64 number = text.mid(kNumberPrefix.size()).toLongLong(&ok);
        result.type = ok ? StoredType::Number : StoredType::Other;
        // Keeps the low 32 bits: "dword:4294967295" gives -1.
        result.number = static_cast<qint32>(number);
    } else {
        result.type = StoredType::Text;
        result.text = text.startsWith(kTextPrefix) ? text.mid(kTextPrefix.size()) : text;
    }
    return result;
}

// A value that is not text gives an empty string although m_lastError is REGISTRY_SUCCESS, as the
// value does exist.
QString REGISTRYMANAGER::GETSTRING(const QString& subkey, const QString& valueName)
{
    const StoredValue value = readValue(subkey, valueName);
    return value.type == StoredType::Text ? trimmedRight(value.text) : QString();
}

// 0 also stands for a missing value or one that is no number, so a caller who must tell them apart
// needs more than the result.
qint32 REGISTRYMANAGER::GETINT(const QString& subkey, const QString& valueName)
{
    const StoredValue value = readValue(subkey, valueName);
    return value.type == StoredType::Number ? value.number : 0;
}

// Stores an already encoded string and returns the code without touching m_lastError; the callers
// set it and report.
qint32 REGISTRYMANAGER::writeRaw(const QString& subkey, const QString& valueName,
                                 const QString& raw)
{
    const Location where = locate(subkey);
    const SettingsAccess access(where.file);
    QSettings& settings = *access;
    const QString key = keyOf(settings, where.group, valueName);
    // Kept for undoPendingWrite; it stays invalid when the value is new.
    const QVariant previous = settings.contains(key) ? settings.value(key) : QVariant();
    if (previous.typeId() == QMetaType::QString && previous.toString() == raw)
        return REGISTRY_SUCCESS; // stored already: the file stays as it is
    if (refusedAsDamaged(where.file))
        return REGISTRY_CORRUPT;
    AppPaths::preparePrivateFile(where.file);
    settings.setValue(key, raw);
    // Success here means only that the batch has taken the value. A failed save shows up later, in
    // the report at the batch's end.
    if (access.inBatch())
        return REGISTRY_SUCCESS; // saved when the batch ends
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        undoPendingWrite(settings, key, previous);
        return REGISTRY_ACCESS_DENIED;
    }
    return REGISTRY_SUCCESS;
}

qint32 REGISTRYMANAGER::WRITESTRING(const QString& subkey, const QString& valueName,
                                    const QString& value)
{
    // Cut before encoding, so the limit applies to the caller's text and not to an added "sz:".
    const QString stored = value.left(REGISTRY_MAX_WRITE_LENGTH);
    const qint32 result = writeRaw(subkey, valueName, encodeText(stored));
    m_lastError = result;
    if (result != REGISTRY_SUCCESS) {
        UPDATEERRORMESSAGE();
        return result;
    }
    // Compared without outer blanks, because GETSTRING drops those at the end. A mismatch is
    // reported, but the result stays that of the write.
    if (GETSTRING(subkey, valueName).trimmed() != stored.trimmed())
        UPDATEERRORMESSAGE(true);
    // GETSTRING has overwritten m_lastError, so the write's own code is put back.
    m_lastError = result;
    return result;
}

qint32 REGISTRYMANAGER::WRITEINT(const QString& subkey, const QString& valueName, qint32 value)
{
    const qint32 result = writeRaw(subkey, valueName, kNumberPrefix + QString::number(value));
    m_lastError = result;
    if (result != REGISTRY_SUCCESS) {
        UPDATEERRORMESSAGE();
        return result;
    }
    // GETINT must run first, since it sets m_lastError. The second test matters for 0, which
    // GETINT also returns when nothing was found.
    const bool equal = GETINT(subkey, valueName) == value && m_lastError == REGISTRY_SUCCESS;
    if (!equal)
        UPDATEERRORMESSAGE(true);
    m_lastError = result;
    return result;
}

qint32 REGISTRYMANAGER::CREATEKEY(const QString& subkey)
{
    // An ini file has no empty groups: creating a key means making sure its file
    // can be written; the group appears with its first value.
    const Location where = locate(subkey);
    return finishChange(AppPaths::preparePrivateFile(where.file) ? REGISTRY_SUCCESS : REGISTRY_ACCESS_DENIED);
}

// Lists the groups directly below the key, not its values. An empty list with REGISTRY_SUCCESS
// means a key without subkeys; REGISTRY_NOT_FOUND means there is no such key.
QStringList REGISTRYMANAGER::GET_SUBKEY_VALUENAMES(const QString& subkey)
{
    const Location where = locate(subkey);
    const SettingsAccess access(where.file);
    QSettings& settings = *access;
    if (!groupExists(settings, where.file, where.group)) {
        m_lastError = REGISTRY_NOT_FOUND;
        return {};
    }
    settings.beginGroup(where.group);
    const QStringList names = settings.childGroups();
    settings.endGroup();
    m_lastError = REGISTRY_SUCCESS;
    return names;
}

qint32 REGISTRYMANAGER::DELETEVALUE(const QString& subkey, const QString& valueName)
{
    const Location where = locate(subkey);
    const SettingsAccess access(where.file);
    QSettings& settings = *access;
    const QString key = keyOf(settings, where.group, valueName);
    if (!settings.contains(key))
        return finishChange(REGISTRY_NOT_FOUND);
    if (refusedAsDamaged(where.file))
        return finishChange(REGISTRY_CORRUPT);
    const QVariant previous = settings.value(key);
    settings.remove(key);
    if (access.inBatch())
        return finishChange(REGISTRY_SUCCESS);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return finishChange(REGISTRY_SUCCESS);
    // Puts the value back, so that the failed removal is not read as done.
    settings.setValue(key, previous);
    return finishChange(REGISTRY_ACCESS_DENIED);
}

qint32 REGISTRYMANAGER::DELETESUBKEY(const QString& subkey)
{
    const Location where = locate(subkey);
    const SettingsAccess access(where.file);
    QSettings& settings = *access;
    // An empty group is refused because QSettings::remove with an empty key would clear the whole
    // file.
    if (where.group.isEmpty() || !groupExists(settings, where.file, where.group))
        return finishChange(REGISTRY_NOT_FOUND);
    if (refusedAsDamaged(where.file))
        return finishChange(REGISTRY_CORRUPT);
    // Takes the group's values and all groups below it.
    settings.remove(where.group);
    if (access.inBatch())
        return finishChange(REGISTRY_SUCCESS);
    settings.sync();
    return finishChange(settings.status() == QSettings::NoError ? REGISTRY_SUCCESS
                                                                : REGISTRY_ACCESS_DENIED);
}

// The common end of the create and delete calls: it records the code and reports it when it is
// above 0.
qint32 REGISTRYMANAGER::finishChange(qint32 code)
{
    m_lastError = code;
    if (code > 0)
        UPDATEERRORMESSAGE();
    return code;
}

qint32 REGISTRYMANAGER::FLUSH()
{
    // Every write is saved to its file before it returns (or when its batch ends).
    m_lastError = REGISTRY_SUCCESS;
    return m_lastError;
}

void REGISTRYMANAGER::UPDATEERRORMESSAGE(bool)
{
    if (GLREGISTRYQUIET) {
        takeDamagedSettingsFile(); // told to nobody, so never to a later failure
        return;
    }
    // The first pair of brackets fetches the stored function and the second calls it; with none
    // set, a warning goes to the log.
    if (reporter())
        reporter()();
    else
        qWarning("registry value could not be written");
}
