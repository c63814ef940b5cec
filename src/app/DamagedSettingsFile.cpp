/*
 * Inspects the files that hold the program's registry-style settings and, for one that cannot be
 * used, asks the user whether to go on without it. The entry point at the end collects the file
 * paths and passes them one at a time to acceptFile, which lets a usable file through in silence.
 * For any other it builds a text from the inspection's result, puts a yes/no question and, on yes,
 * has the file set aside. A no travels back as false and ends the whole pass.
 */
#include "app/DamagedSettingsFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "platform/settings/RegistryManager.h"
#include "platform/settings/SettingsFileCheck.h"

namespace {

QString inQuotes(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The division is done in double so the fraction survives: 1572864 bytes give "1.5 MB", where
// whole-number division would give 1.
QString inMegabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

// Expects a check that is not usable. Each result tested returns its own text, and whatever is
// left falls to the last return, so a new kind of result needs its own branch here or it is
// reported as a line that cannot be parsed.
QString whatIsWrong(const QString& path, const settingsfile::Check& check)
{
    const QString file = inQuotes(path);
    if (check.result == settingsfile::Check::Result::TooLarge)
        return greekOrEnglish(
            QStringLiteral("Το αρχείο ρυθμίσεων ") + file + QStringLiteral(" έχει μέγεθος ") +
                inMegabytes(check.size) + QStringLiteral(", πάνω από τα ") + inMegabytes(settingsfile::kMaxSize) +
                QStringLiteral(" που διαβάζει η εφαρμογή."),
            QStringLiteral("The settings file ") + file + QStringLiteral(" is ") + inMegabytes(check.size) +
                QStringLiteral(" long, more than the ") + inMegabytes(settingsfile::kMaxSize) +
                QStringLiteral(" the program reads."));
    if (check.result == settingsfile::Check::Result::NotRegular)
        return greekOrEnglish(
            QStringLiteral("Στη θέση του αρχείου ρυθμίσεων ") + file +
                QStringLiteral(" δεν υπάρχει κανονικό αρχείο (είναι FIFO, συσκευή ή φάκελος), που δεν διαβάζεται."),
            QStringLiteral("In the place of the settings file ") + file +
                QStringLiteral(" there is no regular file (a FIFO, a device or a folder), which is not read."));
    // From here on the fault lies in the file's text, so the line number and its content are
    // quoted; the two cases above are told without them.
    const QString line = QString::number(check.line);
    const QString text = QStringLiteral("«") + check.lineText + QStringLiteral("»");
    if (check.result == settingsfile::Check::Result::Serialized)
        return greekOrEnglish(
            QStringLiteral("Το αρχείο ρυθμίσεων ") + file + QStringLiteral(" έχει στη γραμμή ") + line +
                QStringLiteral(" τιμή γραμμένη ως τύπος της Qt (@…), που η εφαρμογή δεν διαβάζει: οι ρυθμίσεις "
                               "της είναι κείμενα και αριθμοί:") +
                CR + text,
            QStringLiteral("The settings file ") + file + QStringLiteral(" holds on line ") + line +
                QStringLiteral(" a value written as a Qt type (@…), which the program does not read: its "
                               "settings are texts and numbers:") +
                CR + text);
    return greekOrEnglish(
        QStringLiteral("Το αρχείο ρυθμίσεων ") + file + QStringLiteral(" δεν διαβάζεται από τη γραμμή ") + line +
            QStringLiteral(": δεν είναι ούτε όνομα=τιμή ούτε [ενότητα]:") + CR + text,
        QStringLiteral("The settings file ") + file + QStringLiteral(" cannot be read from line ") + line +
            QStringLiteral(" on: it is neither name=value nor a [section]:") + CR + text);
}

// True when the start may go on with this file (as it is, or set aside).
bool acceptFile(const QString& path)
{
    const settingsfile::Check check = settingsfile::inspect(path);
    if (check.usable())
        return true;
    // Taken once, before the question: the name shown to the user and the later setAside use the
    // same moment, however long the message box stays open. At 14:07:09 the name ends in
    // "-140709".
    const QDateTime now = practiceNow();
    const QString keptAs = QFileInfo(path).fileName() + QStringLiteral(".damaged-") +
                           now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString text =
        whatIsWrong(path, check) + CR + CR +
        greekOrEnglish(QStringLiteral("Διορθώστε το σε έναν επεξεργαστή κειμένου και ξεκινήστε ξανά την εφαρμογή, "
                                      "ή συνεχίστε με νέο αρχείο ρυθμίσεων: το τωρινό φυλάσσεται δίπλα του ως ") +
                           inQuotes(keptAs) + QStringLiteral(".") + CR + CR +
                           QStringLiteral("Να συνεχίσει η εφαρμογή με νέο αρχείο ρυθμίσεων;"),
                       QStringLiteral("Mend it in a text editor and start the program again, or go on with a new "
                                      "settings file: this one is kept beside it as ") +
                           inQuotes(keptAs) + QStringLiteral(".") + CR + CR +
                           QStringLiteral("Go on with a new settings file?"));
    const bool goOn = MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή! Το αρχείο ρυθμίσεων δεν διαβάζεται"),
                                            QStringLiteral("Caution! The settings file cannot be read")),
                             text, QStringLiteral("!"), QStringLiteral("YN"), 1, true)
                          .toBool();
    // Leaves before setAside, so after a no the file stays in place for the user to mend.
    if (!goOn)
        return false;
    // Not set aside (the folder refuses it): the write check that follows
    // names the permission fault.
    settingsfile::setAside(path, now);
    return true;
}

} // namespace

bool acceptSettingsFiles()
{
    REGISTRYLOCALMACHINE registry;
    QStringList files;
    // Both keys may be located in the same file; listing it once keeps the user from being asked
    // twice about it.
    for (const QString& key : {RegistryRootPath, applicationRegistryKeyPath()}) {
        const QString file = registry.locate(key).file;
        if (!files.contains(file))
            files << file;
    }
    // The first no stops the loop and later files are not inspected. With two bad files, a yes and
    // then a no returns false although setAside has already been called for the first.
    for (const QString& file : files)
        if (!acceptFile(file))
            return false;
    return true;
}
