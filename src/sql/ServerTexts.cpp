#include "sql/ServerTexts.h"

#include "core/Glt.h"
#include "core/MessageBox.h"

namespace servertexts {

namespace {

QString tryAgainWithoutRestart()
{
    return GLT({QStringLiteral("και δοκιμάστε ξανά: δεν χρειάζεται επανεκκίνηση του προγράμματος."),
                QStringLiteral("and try again: the program need not be restarted."),
                QStringLiteral("ve yeniden deneyin: programı yeniden başlatmak gerekmez.")});
}

} // namespace

QString sqliteDiskFull(const QString& databaseFile)
{
    return GLT({QStringLiteral("Ο δίσκος όπου βρίσκεται η βάση δεδομένων είναι γεμάτος: η αλλαγή δεν "
                               "αποθηκεύτηκε."),
                QStringLiteral("The disk that holds the database is full: the change was not saved."),
                QStringLiteral("Veritabanının bulunduğu disk dolu: değişiklik kaydedilmedi.")}) +
           CR +
           GLT({QStringLiteral("Αρχείο της βάσης: "), QStringLiteral("Database file: "),
                QStringLiteral("Veritabanı dosyası: ")}) +
           databaseFile + CR + CR +
           GLT({QStringLiteral("Ελευθερώστε χώρο στον δίσκο αυτό (σβήστε ή μεταφέρετε αλλού αρχεία που δεν "
                               "χρειάζονται) "),
                QStringLiteral("Free some space on that disk (delete files that are not needed, or move them "
                               "elsewhere) "),
                QStringLiteral("O diskte yer açın (gerekmeyen dosyaları silin veya başka yere taşıyın) ")}) +
           tryAgainWithoutRestart();
}

QString postgresDiskFull(const QString& server)
{
    return GLT({QStringLiteral("Ο δίσκος του PostgreSQL server %1 είναι γεμάτος: η αλλαγή δεν αποθηκεύτηκε."),
                QStringLiteral("The disk of the PostgreSQL server %1 is full: the change was not saved."),
                QStringLiteral("PostgreSQL sunucusu %1 diski dolu: değişiklik kaydedilmedi.")})
               .arg(server) +
           CR + CR +
           GLT({QStringLiteral("Ζητήστε από τον διαχειριστή του server να ελευθερώσει χώρο στον δίσκο του "),
                QStringLiteral("Ask the server's administrator to free some space on its disk "),
                QStringLiteral("Sunucu yöneticisinden diskinde yer açmasını isteyin ")}) +
           tryAgainWithoutRestart();
}

QString sqliteWriteRefused(const QString& databaseFile, const QString& reason)
{
    return GLT({QStringLiteral("Η βάση δεδομένων %1 δεν δέχεται εγγραφές, οπότε το πρόγραμμα δεν μπορεί να "
                               "δουλέψει σε αυτήν."),
                QStringLiteral("The database %1 accepts no writes, so the program cannot work in it."),
                QStringLiteral("%1 veritabanı yazmayı kabul etmiyor, bu yüzden program onunla çalışamaz.")})
               .arg(databaseFile) +
           CR + QLatin1Char('(') + reason + QLatin1Char(')') + CR + CR +
           GLT({QStringLiteral("Ελέγξτε ότι το αρχείο, τα αρχεία -wal και -shm δίπλα του και ο φάκελός τους "
                               "επιτρέπουν εγγραφή στον χρήστη σας, και ότι ο δίσκος τους δεν είναι μόνο για "
                               "ανάγνωση."),
                QStringLiteral("Check that the file, the -wal and -shm files beside it and their folder may be "
                               "written by your user, and that their disk is not read-only."),
                QStringLiteral("Dosyanın, yanındaki -wal ve -shm dosyalarının ve klasörlerinin kullanıcınız "
                               "tarafından yazılabildiğini ve disklerinin salt okunur olmadığını denetleyin.")});
}

QString postgresWriteRefused(const QString& role, const QString& database, const QString& server,
                             const QString& reason)
{
    return GLT({QStringLiteral("Ο ρόλος %1 δεν μπορεί να γράψει στη βάση %2 του PostgreSQL server %3, οπότε το "
                               "πρόγραμμα δεν μπορεί να δουλέψει σε αυτήν."),
                QStringLiteral("The role %1 cannot write in the database %2 of the PostgreSQL server %3, so the "
                               "program cannot work in it."),
                QStringLiteral("%1 rolü %3 PostgreSQL sunucusunun %2 veritabanına yazamıyor, bu yüzden program "
                               "onunla çalışamaz.")})
               .arg(role, database, server) +
           CR + QLatin1Char('(') + reason + QLatin1Char(')') + CR + CR +
           GLT({QStringLiteral("Ο κάτοχος της βάσης δίνει στον ρόλο τα δικαιώματα που χρειάζεται (οι εντολές "
                               "GRANT του README)· ο διαχειριστής του server ελέγχει ότι η βάση δέχεται εγγραφές."),
                QStringLiteral("The database's owner gives the role the rights it needs (the README's GRANT "
                               "statements); the server's administrator checks that the database accepts writes."),
                QStringLiteral("Veritabanının sahibi role gereken hakları verir (README'deki GRANT komutları); "
                               "sunucu yöneticisi veritabanının yazmayı kabul ettiğini denetler.")});
}

} // namespace servertexts
