// The secrets a workstation must keep to do its work (the archive password of
// the backups): never in the settings file and never in clear on disk. Each
// value is sealed (AES-256-GCM, bound to its name) under a random key of the
// workstation that lives in an owner-only file of the owner-only data folder;
// the sealed values live in an owner-only file of the owner-only settings
// folder, so neither folder alone, copied elsewhere, gives a secret away.
// Nothing here shows, logs or returns a value to anything but its caller.
//
// The key is made once, when nothing is sealed yet, and never over a key file
// that exists. A key file that is missing while sealed values exist, that
// cannot be read whole, or that is not the key the store recorded (a whole
// key of another workstation copied in) is a damaged key (keyState): nothing
// can be opened, and nothing is sealed, until the user has been told which
// secrets are lost and chosen to start afresh (startAfresh), which keeps the
// old key file and the old store side by side.
#pragma once

#include <QString>
#include <QStringList>

namespace secretstore {

enum class KeyState {
    Ready,   // the key is there and whole
    None,    // no key and nothing sealed: the first seal makes one
    Missing, // no key file, but values were sealed under one
    Damaged, // a key file that cannot be read or is not a whole key
    Foreign, // a whole key, but not the one the kept values were sealed under
};
KeyState keyState();
// The names of the values kept in the store (whether or not they open).
QStringList keptNames();
// The short name (keyName()) of the key the kept values were sealed under, as
// the store recorded it; empty when it recorded none.
QString recordedKeyName();
// After the user's choice: a copy of the store and the key file (when any)
// go aside to names of their own in the key's folder, side by side, the
// store starts empty, and the next seal makes a new key. `keptAs` takes the
// old key file's new path, `storeKeptAs` the old store's copy. False when
// either could not be kept or the store written; nothing is lost then.
bool startAfresh(QString* keptAs = nullptr, QString* storeKeptAs = nullptr);

// The value kept under `name`; empty when none is kept or it cannot be read
// (keyState() tells a damaged key).
QString read(const QString& name);
bool has(const QString& name);
// Keeps the value; an empty value removes it. False when it could not be
// written, the key being damaged among the reasons.
bool write(const QString& name, const QString& value);

// A value sealed under the workstation's key for the caller to keep elsewhere
// (a token kept in a shared database): bound to `context`, so it opens only
// under the same context on the workstation that sealed it. Empty when it
// could not be sealed or opened (a damaged key seals nothing).
QByteArray seal(const QString& context, const QByteArray& plain);
QByteArray open(const QString& context, const QByteArray& sealed);
// A short name of the workstation's key (a digest of it, which tells nothing
// of the key); empty while the workstation has none.
QString keyName();

// The files (for tests and for the checks that no secret lies in the clear).
QString storeFile();
QString keyFile();

} // namespace secretstore
