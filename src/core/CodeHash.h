// Codes kept as salted PBKDF2 hashes ("$pbkdf2-sha256$<rounds>$<salt>$<hash>",
// at most 100 characters): making one, telling one from a code in the clear,
// and testing a typed code against a stored one in time that does not depend
// on where the texts differ. The doctors' log-in codes are kept this way.
#pragma once

#include <QByteArray>
#include <QString>

namespace codehash {

inline constexpr int kRounds = 60000;

QString hash(const QString& code, int rounds = kRounds);
bool isHash(const QString& stored);
// True when the typed code matches the stored hash.
bool matchesHash(const QString& stored, const QString& typed);
// True when the typed code matches the stored code: a hash by deriving, a code
// in the clear compared in constant time.
bool matchesStored(const QString& stored, const QString& typed);
// Equality in time independent of where the texts differ.
bool equalConstantTime(const QByteArray& a, const QByteArray& b);
// PBKDF2 with HMAC-SHA-256 (RFC 8018): `length` bytes derived from the password.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int rounds, int length);

} // namespace codehash
