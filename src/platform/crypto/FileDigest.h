// The SHA-256 of a whole file, read once with OpenSSL's digest (a restore's
// staged backup of half a gigabyte takes a fraction of a second); Qt's own
// digest where libcrypto cannot be loaded.
#pragma once

#include <QByteArray>
#include <QString>

// The digest of `file`, and its size in `bytes`; empty when it cannot be read.
QByteArray sha256OfFile(const QString& file, qint64* bytes);
