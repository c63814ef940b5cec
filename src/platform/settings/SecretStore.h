// The secrets a workstation must keep to do its work (the archive password of
// the backups): never in the settings file and never in clear on disk. Each
// value is sealed (AES-256-GCM, bound to its name) under a random key of the
// workstation that lives in an owner-only file of the owner-only data folder;
// the sealed values live in an owner-only file of the owner-only settings
// folder, so neither folder alone, copied elsewhere, gives a secret away.
// Nothing here shows, logs or returns a value to anything but its caller.
#pragma once

#include <QString>

namespace secretstore {

// The value kept under `name`; empty when none is kept or it cannot be read.
QString read(const QString& name);
bool has(const QString& name);
// Keeps the value; an empty value removes it. False when it could not be written.
bool write(const QString& name, const QString& value);

// A value sealed under the workstation's key for the caller to keep elsewhere
// (a token kept in a shared database): bound to `context`, so it opens only
// under the same context on the workstation that sealed it. Empty when it
// could not be sealed or opened.
QByteArray seal(const QString& context, const QByteArray& plain);
QByteArray open(const QString& context, const QByteArray& sealed);
// A short name of the workstation's key (a digest of it, which tells nothing
// of the key); empty while the workstation has none.
QString keyName();

// The files (for tests and for the checks that no secret lies in the clear).
QString storeFile();
QString keyFile();

} // namespace secretstore
