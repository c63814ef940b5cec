/*
 * Reads and writes the program's settings under one application key and tells the user when a
 * write fails. The getters that take defaults share one template, which also stores the default it
 * falls back on, so a read can cause a write. The setters and GETREGISTRYINT go straight to a
 * short-lived registry object. A static initialiser installs showRegistryErrorMessage as the error
 * reporter, so no caller has to do it before the first write.
 */
#include "core/RegistrySettings.h"

#include <QSysInfo>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/settings/SettingsFileCheck.h"

namespace {
// Every program that links the settings functions reports registry failures in
// the user's language, whoever writes first.
const bool g_reporterInstalled = (installRegistryErrorMessage(), true);
} // namespace

QString applicationRegistryKeyPath()
{
    // Built anew on each call from the root path and the application's own part, with one
    // backslash between them; the functions here that read or write a value take their key from
    // it.
    return RegistryRootPath + QLatin1Char('\\') + AppRegistryKey;
}

namespace {
// Reads a value of the application key; a failed read writes and returns the
// default, an empty (or zero) value is replaced by the second default when given.
template <typename T, typename Read, typename Write>
T getWithDefaults(const QString& valueName, const T& defaultValue,
                  const std::optional<T>& defaultIfEmpty, Read read, Write write)
{
    // One object serves the whole call, because LASTERROR must be asked of the object that did the
    // read, and before any write through it.
    REGISTRYLOCALMACHINE registry;
    const QString key = applicationRegistryKeyPath();
    const T value = (registry.*read)(key, valueName);
    // The default is returned whatever becomes of the write, so the caller gets a usable value
    // even when nothing can be stored.
    if (registry.LASTERROR() != REGISTRY_SUCCESS) {
        (registry.*write)(key, valueName, defaultValue);
        return defaultValue;
    }
    // T() is 0 for numbers and the empty string for text. With a second default of 5, a stored 0
    // is overwritten by 5 and 5 is returned, so 0 cannot be kept as a setting there; without a
    // second default the 0 is returned as it stands.
    if (value == T() && defaultIfEmpty) {
        (registry.*write)(key, valueName, *defaultIfEmpty);
        return *defaultIfEmpty;
    }
    return value;
}
} // namespace

QString VELTOGETSTRREGISTRYVALUE(const QString& valueName, const QString& defaultValue,
                                 const std::optional<QString>& defaultIfEmpty)
{
    // The member pointers choose the typed read and write; both must match the template's type.
    return getWithDefaults<QString>(valueName, defaultValue, defaultIfEmpty,
                                    &REGISTRYMANAGER::GETSTRING, &REGISTRYMANAGER::WRITESTRING);
}

bool VELTOSETSTRREGISTRYVALUE(const QString& valueName, const QString& value)
{
    REGISTRYLOCALMACHINE().WRITESTRING(applicationRegistryKeyPath(), valueName, value);
    return true;
}

qint32 VELTOGETINTREGISTRYVALUE(const QString& valueName, qint32 defaultValue,
                                const std::optional<qint32>& defaultIfZero)
{
    return getWithDefaults<qint32>(valueName, defaultValue, defaultIfZero,
                                   &REGISTRYMANAGER::GETINT, &REGISTRYMANAGER::WRITEINT);
}

bool VELTOSETINTREGISTRYVALUE(const QString& valueName, qint32 value)
{
    REGISTRYLOCALMACHINE().WRITEINT(applicationRegistryKeyPath(), valueName, value);
    return true;
}

qint32 GETREGISTRYINT(const QString& valueName)
{
    // Unlike the getters with defaults, this one stores nothing and does not look at the status of
    // the read.
    return REGISTRYLOCALMACHINE().GETINT(applicationRegistryKeyPath(), valueName);
}

QString GETREGISTRYCOMPUTERNAME()
{
    return QSysInfo::machineHostName();
}

void showRegistryErrorMessage()
{
    // Asked first, because a damaged settings file needs its own advice: the user is told to mend
    // the file, not to look for missing access rights.
    const QString damaged = takeDamagedSettingsFile();
    if (!damaged.isEmpty()) {
        // The file is inspected again here to learn the reason: too large, or damaged from a
        // certain line. The size limit is in bytes and the shift by 20 turns it into megabytes, so
        // 8388608 would show as 8.
        const settingsfile::Check check = settingsfile::inspect(damaged);
        const QString file = QStringLiteral("\"") + damaged + QStringLiteral("\"");
        const QString why =
            check.result == settingsfile::Check::Result::TooLarge
                ? greekOrEnglish(QStringLiteral(" είναι μεγαλύτερο από %1 MB").arg(settingsfile::kMaxSize >> 20),
                                 QStringLiteral(" is larger than %1 MB").arg(settingsfile::kMaxSize >> 20))
                : greekOrEnglish(QStringLiteral(" είναι κατεστραμμένο από τη γραμμή %1").arg(check.line),
                                 QStringLiteral(" is damaged from line %1 on").arg(check.line));
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή! Το αρχείο ρυθμίσεων δεν διαβάζεται"),
                              QStringLiteral("Caution! The settings file cannot be read")),
               greekOrEnglish(QStringLiteral("Το αρχείο ρυθμίσεων ") + file + why +
                                  QStringLiteral(": η ρύθμιση δεν γράφτηκε, για να μη χαθεί ό,τι δεν διαβάζεται.\r"
                                                 "Διορθώστε το σε έναν επεξεργαστή κειμένου."),
                              QStringLiteral("The settings file ") + file + why +
                                  QStringLiteral(": the setting was not written, so that nothing it cannot "
                                                 "read is lost.\rMend it in a text editor.")),
               QStringLiteral("*"));
        // Leaves here so that the general message does not follow the specific one.
        return;
    }
    // From here on the cause is not known in detail, and the texts speak of the registry in
    // general, in English when it is forced and otherwise in Greek.
    if (GLFORCEENGLISH) {
        MSGBOX(QStringLiteral("Caution! Registry value failed to be written!"),
               QStringLiteral("The registry was not succesfully updated.\r"
                              "Please notify the system Administrator."),
               QStringLiteral("*"));
        return;
    }
    MSGBOX(QStringLiteral("Προσοχή: Δεν ήταν εφικτό να γίνει εγγραφή στη Registry!"),
           QStringLiteral("Είναι πιθανό να μην έχετε τα απαραίτητα δικαιώματα πρόσβασης\r"
                          "στη Registry στην ενότητα του λογισμικού Velto. \r"
                          "Ενημερώστε τον τεχνικό των συστημάτων Η/Υ της εταιρίας σας\r"
                          "για να πραγματοποιήσει τις απαραίτητες ρυθμίσεις που αναφέρονται\r"
                          "στην ενότητα 'Ρυθμίσεις μετά την 1η είσοδο στο πρόγραμμα' στις\r"
                          "οδηγίες εγκατάστασης προγραμμάτων Velto\r"),
           QStringLiteral("*"));
}

void installRegistryErrorMessage()
{
    // Also runs during static initialisation, when objects of other source files may not be ready
    // yet, so it only hands over a function pointer and touches no settings or texts. Calling it
    // again hands over the same function.
    setRegistryErrorReporter(&showRegistryErrorMessage);
}
