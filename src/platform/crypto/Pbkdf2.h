// PBKDF2-HMAC-SHA-256 on OpenSSL's SHA-256 block function.
//
// OpenSSL's own PBKDF2 runs a whole HMAC per round (context copies, padding,
// the digest's dispatch): about 0.3 µs a round on top of the two blocks a
// round costs. Here the inner and outer pad states are hashed once, and each
// round is the two blocks alone, already padded: the check of a code at the
// log-in's rounds takes a fraction of OpenSSL's PBKDF2, with the same keys.
#pragma once

#include <QByteArray>
#include <optional>

namespace cryptoapi {

// The derived key of `length` bytes; nullopt when libcrypto or its SHA-256
// block function cannot be loaded (the caller derives another way).
std::optional<QByteArray> pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int rounds,
                                           int length);

} // namespace cryptoapi
