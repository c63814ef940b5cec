// The login role's rights on the practice's schema, told in the user's
// language as the owner of the database gives or takes them (GRANT and
// REVOKE statements): at start-up for a role that lacks some or holds one it
// must not, and while the program runs for a statement the server refused
// because a right was taken away meanwhile. Also at start-up, what another
// role made in the schema, with the DROP statements that remove it.
#pragma once

#include <QString>
#include <QStringList>

namespace odbc {
class Connection;
class Error;
} // namespace odbc

// The text of the start-up's refusal, or empty when the role's rights are as
// they must be (SqlDialect::missingRights, excessRights).
QString roleRightsRefusal(odbc::Connection& connection);

// The text of the start-up's refusal while the practice's schema holds what
// another role made there (SqlDialect::foreignObjects), naming the DROP
// statements that remove it; empty when everything there is the owner's.
// A catalogue that cannot be read refuses the start too: what is there is
// then unknown. Nothing is changed in the database.
QString foreignObjectsRefusal(odbc::Connection& connection);

// For a statement the server refused for want of a right (the dialect's
// isPermissionDenied): tells, once no work is held, which rights the role
// lacks now, with the GRANT statements that give them, and true; false for
// any other failure, nothing told.
bool tellRefusedRight(const odbc::Error& error);
