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

} // namespace servertexts
