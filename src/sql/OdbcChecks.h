// The checks of the program's data source: that it exists and connects
// before the start-up goes on (creating it when missing), and, once the
// application connection is open, the driver's version and the data-source
// switches the program refuses.
#pragma once

#include <QString>

class ApplicationControl;

// True when the data source works or was created; false after its message.
bool VELTOODBCCHECK();
// True when a user or system data source of that name exists.
bool ISODBCCONNECTIONEXISTS(const QString& dataSource);
// Creates the data source from the ODBC settings file; true when created.
bool VELTOCREATEODBCFROMFILE();
// Shows the data-source dialog; true when the user created the data source there.
bool VELTOCREATEODBCFROMWINDOW();
// The same for a data source that exists but cannot be used: the dialog shows
// it as it is, with `reason` (the driver missing, the server's message).
bool VELTOCREATEODBCFROMWINDOW(const QString& reason);
// Opens the data-source dialog (this platform's ODBC administrator); always true.
bool OPENODBCADMINISTRATOR();
// False, after its message and the quit path, when the driver is too old.
bool VELTOCHECKODBCSQLDRIVERVERSION(ApplicationControl* app);
// False, after its message, when the data source has "Regional" set to yes.
bool VELTOISODBCPARAMETERSVALID();

// The newest driver version refused for a server ("SQLite", "PostgreSQL"):
// the first two fields of the version count, a later one passes.
QString refusedDriverVersion(const QString& serverName);
// True when `version` is later than `refused` in its first two fields.
bool driverVersionAccepted(const QString& version, const QString& refused);
