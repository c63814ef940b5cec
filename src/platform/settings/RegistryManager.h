// The program's "registry": typed values under key paths, kept in QSettings ini
// files of the user's settings folder, with every write read back and checked.
//
// Key paths keep the Windows form ("SOFTWARE\VeltoSW\TolvarinikoSQL\WindowsData").
// A path below RegistryRootPath names an application key; that key is the file
// AppPaths::settingsFile(<key>) and the rest of the path becomes QSettings groups.
// Any other path lives in a file named after its root (e.g. HKEY_CLASSES_ROOT.conf).
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER share the application keys: everything
// is per user on this platform.
//
// A write that stores what the file holds already writes nothing. Inside a
// RegistryWriteBatch the values are kept and each file is saved once, when the
// batch ends (a window's close saves its geometry, grid and toolbar this way).
//
// Result codes are the registry's: 0 success, 2 not found, 5 access denied,
// 1015 a file that cannot be parsed (written to nothing: QSettings would drop
// the lines it cannot read; settingsfile::inspect finds the line).
// Texts are stored as they are; numbers as "dword:<n>" so their type survives the
// ini format (a text that itself begins with "dword:" or "sz:" is stored as "sz:...").
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

using RegistryRootKey = quint32;
inline constexpr RegistryRootKey HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr RegistryRootKey HKEY_CURRENT_USER = 0x80000001u;
inline constexpr RegistryRootKey HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr RegistryRootKey HKEY_USERS = 0x80000003u;
inline constexpr RegistryRootKey HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr RegistryRootKey HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr RegistryRootKey HKEY_DYN_DATA = 0x80000006u;

inline constexpr qint32 REGISTRY_SUCCESS = 0;
inline constexpr qint32 REGISTRY_NOT_FOUND = 2;
inline constexpr qint32 REGISTRY_ACCESS_DENIED = 5;
inline constexpr qint32 REGISTRY_CORRUPT = 1015;

// Longest text a write stores.
inline constexpr int REGISTRY_MAX_WRITE_LENGTH = 2046;

// The path of the program's settings below the root ("SOFTWARE\VeltoSW").
inline QString RegistryRootPath = QStringLiteral("SOFTWARE\\VeltoSW");
// Set while bulk work writes many values: failed writes then show nothing.
inline bool GLREGISTRYQUIET = false;

// The settings file whose last write was refused as REGISTRY_CORRUPT, once:
// the reporter names it in place of the permission message.
QString takeDamagedSettingsFile();

// What a failed or unverified write shows. The application installs its bilingual
// message (app/RegistrySettings.h); without one the failure is only logged.
void setRegistryErrorReporter(std::function<void()> reporter);

// While an object of this class lives, registry writes of this thread are
// kept and every file they change is saved once, when the outermost batch
// ends; reads see the kept values. A file that cannot be saved then shows the
// registry's message once (unless GLREGISTRYQUIET).
class RegistryWriteBatch {
public:
    RegistryWriteBatch();
    ~RegistryWriteBatch();
    RegistryWriteBatch(const RegistryWriteBatch&) = delete;
    RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;
};

class REGISTRYMANAGER {
public:
    REGISTRYMANAGER();
    virtual ~REGISTRYMANAGER() = default;

    // Clears the working subkey, key class and last error; root HKEY_LOCAL_MACHINE.
    virtual void INIT();

    QString WORKING_SUBKEY() const { return m_workingSubkey; }
    QString WORKING_SUBKEY(const QString& subkey);
    RegistryRootKey HKEY() const { return m_root; }
    virtual RegistryRootKey HKEY(RegistryRootKey root);
    qint32 LASTERROR() const { return m_lastError; }
    qint32 LASTERROR(qint32 code) { return m_lastError = code; }

    QString BUILD_FULL_SUBKEY(const QString& subkey) const;

    // Reads never show a message; a missing key or value gives "" / 0 and code 2.
    QString GETSTRING(const QString& subkey, const QString& valueName);
    qint32 GETINT(const QString& subkey, const QString& valueName);

    // Writes create the key when missing, read the value back and report failures.
    qint32 WRITESTRING(const QString& subkey, const QString& valueName, const QString& value);
    qint32 WRITEINT(const QString& subkey, const QString& valueName, qint32 value);

    qint32 CREATEKEY(const QString& subkey);
    qint32 CREATESUBKEY(const QString& subkey) { return CREATEKEY(subkey); }
    // Names of the subkeys (not the values) of the key.
    QStringList GET_SUBKEY_VALUENAMES(const QString& subkey);
    qint32 DELETEVALUE(const QString& subkey, const QString& valueName);
    qint32 DELETEVALUENAME(const QString& subkey, const QString& valueName)
    {
        return DELETEVALUE(subkey, valueName);
    }
    qint32 DELETESUBKEY(const QString& subkey);
    qint32 FLUSH();

    void UPDATEERRORMESSAGE(bool afterVerification = false);

    // The settings file and group that a key path maps to (for tests and tools).
    struct Location {
        QString file;
        QString group;
    };
    Location locate(const QString& subkey) const;

protected:
    RegistryRootKey m_root = HKEY_LOCAL_MACHINE;

private:
    enum class StoredType { Missing, Text, Number, Other };
    struct StoredValue {
        StoredType type = StoredType::Missing;
        QString text;
        qint32 number = 0;
    };
    StoredValue readValue(const QString& subkey, const QString& valueName);
    qint32 writeRaw(const QString& subkey, const QString& valueName, const QString& raw);
    // Keeps the code as the last error and reports a failure.
    qint32 finishChange(qint32 code);

    QString m_workingSubkey;
    QString m_keyClass;
    qint32 m_lastError = 0;
};

// Registry objects with a fixed root: writing HKEY changes nothing.
template <RegistryRootKey Root>
class FixedRootRegistry : public REGISTRYMANAGER {
public:
    FixedRootRegistry() { FixedRootRegistry::INIT(); }
    void INIT() override
    {
        REGISTRYMANAGER::INIT();
        m_root = Root;
    }
    using REGISTRYMANAGER::HKEY;
    RegistryRootKey HKEY(RegistryRootKey) override { return m_root; }
};

class REGISTRYLOCALMACHINE : public FixedRootRegistry<HKEY_LOCAL_MACHINE> {};
class REGISTRYCLASSESROOT : public FixedRootRegistry<HKEY_CLASSES_ROOT> {};
class REGISTRYCURRENTUSER : public FixedRootRegistry<HKEY_CURRENT_USER> {};
class REGISTRYROOT : public FixedRootRegistry<HKEY_CLASSES_ROOT> {};
