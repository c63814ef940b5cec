/*
 * Keeps the workstation's archive password and packs the data files into one encrypted zip.
 * VELTOZIPINIT loads the default folders, names, masks and password into the public fields, and
 * AUTODATAZIP later works from those fields, so it has to run first unless the caller fills them.
 * AUTODATAZIP then takes the archive through create, password, add and close, and one result code
 * carries the outcome to the end. The archive object reports its progress back through the
 * ZIPSTATUS signal.
 */
#include "maintenance/VeltoZip.h"

#include <QFile>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "platform/settings/SecretStore.h"

namespace {
const QString kArchivePassword = QStringLiteral("ArchivePassword");
} // namespace

QString archivePassword()
{
    // A password an installation wrote into the settings file in the clear
    // moves into the secret store at its first use.
    REGISTRYLOCALMACHINE registry;
    const QString plain = registry.GETSTRING(applicationRegistryKeyPath(), kArchivePassword);
    if (registry.LASTERROR() == REGISTRY_SUCCESS) {
        // If the secret store refuses the password, the settings value stays and is returned as it
        // is, so the next call tries the move again. The value is deleted only after a successful
        // write, or when it is empty.
        if (!plain.isEmpty() && !secretstore::write(kArchivePassword, plain))
            return plain;
        registry.DELETEVALUE(applicationRegistryKeyPath(), kArchivePassword);
    }
    return secretstore::read(kArchivePassword);
}

bool setArchivePassword(const QString& password)
{
    return secretstore::write(kArchivePassword, password);
}

QString archivePasswordHint()
{
    return greekOrEnglish(QString::fromUtf8("Ορίστε τον κωδικό στο παράθυρο «Συντήρηση Βάσης», "
                                            "με τον σύνδεσμο «Κωδικός αρχείων zip»."),
                          QStringLiteral("Set it in the \"Database Maintenance\" window, with the link "
                                         "\"Zip archive password\"."));
}

VELTOZIP::VELTOZIP(QObject* owner) : QObject(owner)
{
    m_archive.progress = [this](const QString& file, int percent) { Q_EMIT ZIPSTATUS(file, percent, 0); };
}

bool VELTOZIP::VELTOZIPINIT()
{
    VELTODEFAULTSETTINGS();
    return true;
}

void VELTOZIP::VELTODEFAULTSETTINGS()
{
    // File names are appended straight to this folder, so it has to end with a separator.
    const QString folder = programFolder();
    CZIPFOLDER = folder + QStringLiteral("Zip Files/");
    CSOURCEFOLDER = folder;
    CZIPFILE = QStringLiteral("Velto.Zip");
    CSFXFILE = QStringLiteral("Velto.Exe");
    CFILESTOZIP = folder + QStringLiteral("*.Dbf | ") + folder + QStringLiteral("*.Fpt | ") + folder +
                  QStringLiteral("*.Log");
    // The password is read once, here. A later setArchivePassword does not reach CPASSWORD until
    // these defaults are loaded again.
    CPASSWORD = archivePassword();
    m_archive.preservePaths = false;
    m_archive.processSubfolders = false;
}

int VELTOZIP::MAKESFX(const QString&, const QString&, const QString&)
{
    return ZipArchive::OpenFailed;
}

bool VELTOZIP::AUTODATAZIP(bool selfExtracting)
{
    const QString archive = CZIPFOLDER + CZIPFILE;
    // Starting from a failure code makes an empty password skip the whole packing block and end in
    // the warning and false.
    int result = ZipArchive::NoEncryption;
    // An unprotected archive of the practice's data is never written.
    if (!CPASSWORD.isEmpty())
        result = CREATEZIP(archive, QString::fromUtf8("Δημιουργήθηκε από την Velto"));
    if (result == 0) {
        PASSWORD(CPASSWORD);
        result = ADDFILE(CFILESTOZIP, greekOrEnglish(QString::fromUtf8("Αρχεία δεδομένων προγραμμάτων Velto."),
                                                     QStringLiteral("Velto data files.")));
        // The archive is written at close: its outcome decides.
        const int closed = CLOSE();
        // CLOSE runs even after a failed ADDFILE, but then the code from ADDFILE is kept and the
        // archive is removed.
        if (result == 0)
            result = closed;
        else
            QFile::remove(archive);
        if (result == 0 && selfExtracting) {
            result = MAKESFX(CZIPFOLDER + CSFXFILE, archive,
                             greekOrEnglish(QString::fromUtf8("Δημιουργήθηκε αυτόματα από την Velto."),
                                            QStringLiteral("Created by Velto.")));
            if (result == 0)
                result = QFile::remove(archive) ? 0 : -1;
        }
    }
    const bool success = result == 0;
    if (!success)
        MSGBOX(greekOrEnglish(QString::fromUtf8("Προσοχή!"), QStringLiteral("Warning!")),
               greekOrEnglish(QString::fromUtf8("Εμφανίστηκε κάποιο πρόβλημα με τη δημιουργία του αρχείου Zip."),
                              QStringLiteral("Zip creation failed.")),
               QStringLiteral("*"));
    return success;
}
