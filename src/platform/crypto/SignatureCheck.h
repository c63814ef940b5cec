// Checks of downloaded data: the SHA-256 digest of a file, and a detached
// signature over some bytes made with the private key whose public key (PEM,
// "-----BEGIN PUBLIC KEY-----") the installation trusts. Ed25519, Ed448, RSA
// and EC keys are taken (RSA and EC signatures over the SHA-256 digest).
#pragma once

#include <QByteArray>
#include <QString>

namespace signaturecheck {

// Lower-case hex digest of the file's bytes; empty when it cannot be read.
QString sha256OfFile(const QString& path);
// True only when the signature verifies over `data` with the public key.
// `reason` tells why not (no key, unreadable key, bad signature).
bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKeyPem,
            QString* reason = nullptr);

} // namespace signaturecheck
