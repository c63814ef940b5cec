// How texts travel between the program and a driver. The program speaks the
// wide (UTF-16) calls; unixODBC hands a wide call on to a driver that has no
// wide entry points (the SQLite driver) by cutting each UTF-16 unit to one
// byte, and widens each byte such a driver gives back: every Greek letter of a
// path, a statement or a message is lost on the way. Such a driver is spoken
// to through the narrow calls, in UTF-8, which it takes and gives as they are.
#pragma once

#include <QString>

namespace odbc {

// True when the driver (a name in odbcinst.ini or its library's path) has the
// wide entry points. A driver whose library cannot be found keeps the wide
// calls: the driver manager cannot load it either.
bool driverTakesWideText(const QString& driver);

} // namespace odbc
