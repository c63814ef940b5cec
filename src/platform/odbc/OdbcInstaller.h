// The data sources of the user, through unixODBC's installer API.
//
// Data sources are always written as user data sources (the user's odbc.ini,
// the file ODBCINI names when it is set); a system data source needs root.
// Reading looks at both, the user's first, as the driver manager does.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace OdbcInstaller {

using Attributes = QList<QPair<QString, QString>>;

// True when a user or system data source of that name exists.
bool dataSourceExists(const QString& name);
// One attribute of a data source ("Driver", "Database", ...); empty when missing.
QString attribute(const QString& dataSource, const QString& key);
// Every data source the driver manager knows (user and system), as
// {name, driver description}, in the driver manager's order.
QList<QPair<QString, QString>> dataSources();
// The drivers named in odbcinst.ini.
QStringList installedDrivers();
// The library of a driver, as the driver manager finds it: a path stands for
// itself, a name is looked up in odbcinst.ini (Driver64, then Driver). The
// library may be a bare file name, which the driver manager looks for in its
// own folder of drivers. Empty when the driver is unknown.
QString driverLibrary(const QString& driver);
// Writes (or rewrites) the user data source with the driver and the attributes,
// in their order. False with the installer's message in `error`.
bool writeUserDataSource(const QString& name, const QString& driver, const Attributes& attributes,
                         QString* error = nullptr);
// Removes the user data source; false when it could not be removed.
bool removeUserDataSource(const QString& name);

// A data source this program wrote in this run, as it wrote it (for the
// user's odbc.ini of that moment). The driver manager keeps what it once read
// of odbc.ini in a cache of its own, which the installer's writes do not
// clear: a data source it looked for (or opened) before the program wrote it
// stays missing (IM002), or as it was, for the rest of the run. A connection
// to such a data source is therefore made from what was written.
struct WrittenDataSource {
    QString driver;
    Attributes attributes;
};
std::optional<WrittenDataSource> writtenThisRun(const QString& name);

} // namespace OdbcInstaller
