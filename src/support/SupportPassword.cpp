/*
 * Keeps the support password as one registry text of three parts joined by '$': the number of
 * rounds, the salt and the derived hash. set() writes that text, and matches() splits it and
 * derives a hash from the typed password with the stored salt and rounds to compare the two.
 * confirm() is the dialog in front of matches(). Both set() and matches() trim the password before
 * deriving; they must go on doing it alike, or stored passwords stop matching.
 */
#include "support/SupportPassword.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "core/CodeHash.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"

namespace supportpassword {

namespace {

const QString kValue = QStringLiteral("SupportPasswordHash");
const QString kClearValue = QStringLiteral("SupportPassword");
// Applies to new hashes only: matches() takes the count from the stored text, so a change here
// leaves passwords already stored valid.
constexpr int kRounds = 60000;
constexpr int kSaltBytes = 16;

QByteArray derive(const QString& password, const QByteArray& salt, int rounds)
{
    return codehash::pbkdf2Sha256(password.toUtf8(), salt, rounds, 32);
}

// Compares every byte whatever the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= unsigned(uchar(a.at(i)) ^ uchar(b.at(i)));
    return difference == 0;
}

} // namespace

void set(const QString& password)
{
    if (password.trimmed().isEmpty()) {
        VELTOSETSTRREGISTRYVALUE(kValue, QString());
        return;
    }
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange() writes whole 32-bit words, here 16 / 4 = 4 of them. A salt length that is not a
    // multiple of 4 would leave its last bytes uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    VELTOSETSTRREGISTRYVALUE(kValue, QString::number(kRounds) + QLatin1Char('$') +
                                         QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
                                         QString::fromLatin1(derive(password.trimmed(), salt, kRounds).toBase64()));
}

bool isSet()
{
    return !VELTOGETSTRREGISTRYVALUE(kValue).trimmed().isEmpty() ||
           !VELTOGETSTRREGISTRYVALUE(kClearValue).trimmed().isEmpty();
}

bool matches(const QString& typed)
{
    // A password an installer left in the clear ("SupportPassword") is moved
    // into its hash at the first use and the clear value emptied.
    const QString clear = VELTOGETSTRREGISTRYVALUE(kClearValue);
    if (!clear.trimmed().isEmpty()) {
        set(clear);
        // Left in place, the clear value would replace the stored hash again at every check.
        VELTOSETSTRREGISTRYVALUE(kClearValue, QString());
    }
    const QStringList parts = VELTOGETSTRREGISTRYVALUE(kValue).split(QLatin1Char('$'));
    // Base64 text has no '$', so a complete value splits into exactly three parts; an empty value
    // gives one part and ends here.
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int rounds = parts.at(0).toInt(&ok);
    const QByteArray salt = QByteArray::fromBase64(parts.at(1).toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts.at(2).toLatin1());
    // The upper limit keeps a damaged setting from holding up the window in an endless derivation.
    if (!ok || rounds < 1 || rounds > 10'000'000 || salt.isEmpty() || hash.isEmpty())
        return false;
    return sameBytes(derive(typed.trimmed(), salt, rounds), hash);
}

bool confirm(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Κωδικός Υποστήριξης"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Πληκτρολογήστε τον κωδικό:"), &dialog));
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("PASSWORD"));
    edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return runModal(dialog) == QDialog::Accepted && matches(edit->text());
}

} // namespace supportpassword
