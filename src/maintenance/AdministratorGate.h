// Who may open the database tools (the maintenance window, the restore, the
// query tool, an interactive schema upgrade).
//
// On a server with logins of its own (PostgreSQL) the typed role must be the
// one the program connects with, and the typed password must open a new
// connection to the practice's database on that server; a server that lets
// the role in with any password (trust or peer authentication) cannot confirm
// anybody and admits nobody. Whether the server asks for the password is
// asked of it at every try, never remembered; when it cannot be found out,
// nobody is admitted. On an embedded database (SQLite), which has no
// logins, the doctor logged in to the program must hold the administrator
// level and type their own code again. No environment value takes part.
#pragma once

#include <QString>

namespace admingate {

// The doctors' level (Doctor.S_Level) from which a doctor administers.
inline constexpr int kAdministratorLevel = 9;

enum class Verdict {
    Admitted,
    NoConnection,       // the program has no database connection
    NoUser,             // server: no role typed
    WrongUser,          // server: not the program's role
    NoPassword,         // server: no password typed
    WrongPassword,      // server: the server refused the password
    ServerRefused,      // server: the connection failed for another reason (detail)
    PasswordNotChecked, // server: any password gets in, so none proves anything
    CheckUnknown,       // server: whether it asks for a password could not be found out (detail)
    NoDoctor,           // embedded: nobody is logged in
    NotAdministrator,   // embedded: the doctor lacks the administrator level
    WrongCode,          // embedded: not the doctor's code
};

struct Result {
    Verdict verdict = Verdict::NoConnection;
    QString detail;          // the server's own words, where it gave some
    bool codeEmpty = false;  // embedded: admitted with an empty code
    bool admitted() const { return verdict == Verdict::Admitted; }
};

// True when the program's database checks logins itself (the typed role and
// password are asked); false when the logged-in doctor's code is asked.
bool serverChecksLogins();
// The name of the doctor logged in to the program; empty when none.
QString loggedInDoctorName();

// The server form. On success the password is kept in memory for the
// program's own backup and restore tools of this run (never on disk).
Result checkServerLogin(const QString& user, const QString& password);
// The embedded form: the logged-in doctor's code typed again.
Result checkDoctorCode(const QString& code);

} // namespace admingate
