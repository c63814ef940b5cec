// The support password: the code that maintenance tasks reserved to the
// support staff ask for (starting and stopping the statement trace).
//
// It is a setting of the workstation kept only as a salted PBKDF2 hash
// (registry value "SupportPasswordHash"); nothing is built in, so with no
// password set up nothing is accepted. An installation may set it up in the
// clear as "SupportPassword": the first check replaces that by the hash. The
// typed code is never logged or shown.
#pragma once

#include <QString>

class QWidget;

namespace supportpassword {

// Stores the hash of a new password (an empty password removes it).
void set(const QString& password);
// True when a password is set up (as its hash, or still in the clear).
bool isSet();
// True when a password is set up and the typed one (trimmed) matches it.
bool matches(const QString& typed);
// Asks for the password in a small dialog; true only when it matches.
// Cancel and a wrong password both give false (the caller reports it).
bool confirm(QWidget* owner);

} // namespace supportpassword
