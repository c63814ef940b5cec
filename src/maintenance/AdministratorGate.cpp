/*
 * Decides whether the person at the keyboard may administer the database, in one of two forms that
 * serverChecksLogins() tells apart. checkServerLogin() tries the typed role and password on a
 * second connection, then asks the server whether it wanted a password at all. checkDoctorCode()
 * reads the logged-in doctor's row and compares level and code. Both start from a Result that says
 * NoConnection and return at the first failed test, so Admitted is set only after the last one.
 */
#include "maintenance/AdministratorGate.h"

#include <sqlext.h>

#include "core/AppSettings.h"
#include "core/ApplicationControl.h"
#include "core/CodeHash.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/ServerWire.h"
#include "sql/SqlDialect.h"
#include "sql/SqlStartup.h"

namespace admingate {

namespace {

struct DoctorRow {
    bool found = false;
    QString name;
    QString code;
    int level = 0;
};

DoctorRow loggedInDoctor()
{
    DoctorRow row;
    const ApplicationControl* app = applicationControl();
    odbc::Connection* connection = appSqlConnection();
    const qint64 id = app ? app->currentDoctorId() : 0;
    // A missing application object also yields id 0, which stands for nobody logged in; the row
    // then goes back with found still false.
    if (!connection || id == 0)
        return row;
    odbc::Statement statement(*connection);
    if (statement.execute(QStringLiteral("SELECT BaName, S_SCode, S_Level FROM Doctor WHERE BaId = ?"), {id}) &&
        statement.next()) {
        row.found = true;
        row.name = statement.getString(0).trimmed();
        row.code = statement.getString(1).trimmed();
        row.level = int(statement.getInt64(2));
    }
    // The values are copied out by now, so the cursor can close before the implicit transaction on
    // the program's shared connection is finished.
    statement.closeCursor();
    connection->finishImplicit(true);
    return row;
}

bool isAuthenticationFailure(const odbc::Error& error)
{
    // The text is tested besides the two SQLSTATE codes, so a refused login that arrives under
    // another state still counts as a wrong password.
    return error.state() == QLatin1String("28P01") || error.state() == QLatin1String("28000") ||
           error.message().contains(QLatin1String("authentication failed"), Qt::CaseInsensitive);
}

} // namespace

bool serverChecksLogins()
{
    odbc::Connection* connection = appSqlConnection();
    return connection && SqlDialect::forConnection(*connection).checksLogins();
}

QString loggedInDoctorName()
{
    return loggedInDoctor().name;
}

Result checkServerLogin(const QString& typedUser, const QString& typedPassword)
{
    Result result;
    odbc::Connection* connection = appSqlConnection();
    if (!connection)
        return result;
    const QString user = typedUser.trimmed();
    const QString password = typedPassword.trimmed();
    // The role comes from the live connection, not from a setting, so it is the one the program
    // really runs under.
    const QString programUser = connection->infoText(SQL_USER_NAME).trimmed();
    if (user.isEmpty()) {
        result.verdict = Verdict::NoUser;
        return result;
    }
    // The constant-time comparison keeps the response time from telling how much of the name was
    // right.
    if (!codehash::equalConstantTime(user.toUtf8(), programUser.toUtf8())) {
        result.verdict = Verdict::WrongUser;
        return result;
    }
    if (password.isEmpty()) {
        result.verdict = Verdict::NoPassword;
        return result;
    }
    const QString dataSource = connection->dataSourceName();
    // A separate connection, so that a refused login leaves the program's own one untouched.
    odbc::Connection trial;
    if (!trial.open(dataSource, sqlLoginAttributes(user, password))) {
        const odbc::Error error = trial.lastError();
        result.verdict = isAuthenticationFailure(error) ? Verdict::WrongPassword : Verdict::ServerRefused;
        // A server that cannot prove itself is told as such: it got no password.
        result.detail = ServerWire::explained(error.message().trimmed());
        return result;
    }
    trial.close();
    // A password proves something only where the server asks for one: asked
    // of the server now, every time, and nobody is admitted on no answer.
    QString why;
    const std::optional<bool> asked = SqlDialect::forConnection(*connection).asksForPassword(*connection, user, &why);
    // Three answers are possible: no value means the server could not be asked, false that any
    // password gets in, true that the login above proved something.
    if (!asked) {
        result.verdict = Verdict::CheckUnknown;
        result.detail = ServerWire::explained(why);
        return result;
    }
    if (!*asked) {
        result.verdict = Verdict::PasswordNotChecked;
        return result;
    }
    // Stored only after every test has passed, so a refused password never replaces the one in
    // use.
    AppSettings.sqlLoginPassword = password;
    result.verdict = Verdict::Admitted;
    return result;
}

Result checkDoctorCode(const QString& code)
{
    Result result;
    if (!appSqlConnection())
        return result;
    const DoctorRow doctor = loggedInDoctor();
    if (!doctor.found) {
        result.verdict = Verdict::NoDoctor;
        return result;
    }
    // Level 9 passes and level 8 does not. The level is tested before the code, so a doctor below
    // it learns nothing about whether the code was right.
    if (doctor.level < kAdministratorLevel) {
        result.verdict = Verdict::NotAdministrator;
        result.detail = doctor.name;
        return result;
    }
    const QString typed = code.trimmed();
    if (!codehash::matchesStored(doctor.code, typed)) {
        result.verdict = Verdict::WrongCode;
        return result;
    }
    // Lets the caller tell an admission with nothing typed from one with a real code.
    result.codeEmpty = typed.isEmpty();
    result.verdict = Verdict::Admitted;
    return result;
}

} // namespace admingate
