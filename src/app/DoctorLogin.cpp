#include "app/DoctorLogin.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include "core/ActivityLog.h"

namespace {

const QString kPrefix = QStringLiteral("$pbkdf2-sha256$");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

DoctorLogin::StoreFactory g_factory = nullptr;

QByteArray derive(const QString& code, const QByteArray& salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt,
                                              rounds, kHashBytes);
}

constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

struct ParsedHash {
    int rounds = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<ParsedHash> parseHash(const QString& stored)
{
    if (!stored.startsWith(kPrefix))
        return std::nullopt;
    const QStringList parts = stored.mid(kPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok = false;
    ParsedHash parsed;
    parsed.rounds = parts.at(0).toInt(&ok);
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), kBase64);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), kBase64);
    if (!ok || parsed.rounds < 1 || parsed.rounds > 10'000'000 || !salt || !hash ||
        hash.decoded.size() != kHashBytes || salt.decoded.isEmpty())
        return std::nullopt;
    parsed.salt = salt.decoded;
    parsed.hash = hash.decoded;
    return parsed;
}

} // namespace

QString DoctorLogin::hashCode(const QString& code, int rounds)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    return kPrefix + QString::number(rounds) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64(kBase64)) + QLatin1Char('$') +
           QString::fromLatin1(derive(code, salt, rounds).toBase64(kBase64));
}

bool DoctorLogin::isHash(const QString& stored)
{
    return parseHash(stored).has_value();
}

bool DoctorLogin::matchesHash(const QString& stored, const QString& typed)
{
    const auto parsed = parseHash(stored);
    return parsed && equalConstantTime(derive(typed, parsed->salt, parsed->rounds), parsed->hash);
}

bool DoctorLogin::matchesStored(const QString& stored, const QString& typed)
{
    return isHash(stored) ? matchesHash(stored, typed)
                          : equalConstantTime(stored.toUtf8(), typed.toUtf8());
}

bool DoctorLogin::equalConstantTime(const QByteArray& a, const QByteArray& b)
{
    // Every byte of the longer text is visited; a length difference alone fails.
    const qsizetype length = std::max(a.size(), b.size());
    unsigned difference = unsigned(a.size() ^ b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char x = i < a.size() ? uchar(a.at(i)) : 0;
        const unsigned char y = i < b.size() ? uchar(b.at(i)) : 0;
        difference |= unsigned(x ^ y);
    }
    return difference == 0;
}

DoctorLogin::Verdict DoctorLogin::check(qint64 doctorId, const QString& typedCode)
{
    const auto codes = m_store.storedCodes(doctorId);
    if (!codes)
        return Verdict::Failed;
    if (codes->size() != 1)
        return Verdict::NoSingleDoctor;
    const QString stored = codes->first().trimmed();
    const QString typed = typedCode.trimmed();

    if (!matchesStored(stored, typed))
        return Verdict::WrongCode;
    // A code typed into the table in the clear: accepted once, then hashed.
    if (!isHash(stored) && !m_store.replaceCode(doctorId, hashCode(typed)))
        return Verdict::Failed;

    AppDoctorID.m_id = doctorId;
    AppDoctorID.m_name.clear();
    // The activity log names the doctor who did the work.
    AppActivityLogUserId = qint32(doctorId);
    if (const auto all = m_store.doctors())
        for (const DoctorEntry& entry : *all)
            if (entry.id == doctorId)
                AppDoctorID.m_name = entry.name;
    return Verdict::Accepted;
}

void DoctorLogin::logOut()
{
    AppDoctorID.m_id = 0;
    AppDoctorID.m_name.clear();
    AppActivityLogUserId = 0;
}

void DoctorLogin::setStoreFactory(StoreFactory factory)
{
    g_factory = factory;
}

std::unique_ptr<DoctorStore> DoctorLogin::applicationStore()
{
    if (g_factory)
        return g_factory();
    return sqlDoctorStore();
}
