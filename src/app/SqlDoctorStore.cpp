// The Doctor table on the application connection as the log-in's store.
#include "app/DoctorLogin.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

namespace {

class SqlDoctorStore : public DoctorStore {
public:
    std::optional<QVector<DoctorEntry>> doctors() override
    {
        odbc::Connection* connection = appSqlConnection();
        if (!connection)
            return std::nullopt;
        odbc::Statement statement(*connection);
        const bool ok = statement.execute(QStringLiteral("SELECT BaId, BaName FROM Doctor"));
        QVector<DoctorEntry> out;
        while (ok && statement.next())
            out.append({statement.getInt64(0), statement.getString(1).trimmed()});
        return finish(statement, ok) ? std::optional(out) : std::nullopt;
    }

    std::optional<QStringList> storedCodes(qint64 doctorId) override
    {
        odbc::Connection* connection = appSqlConnection();
        if (!connection)
            return std::nullopt;
        odbc::Statement statement(*connection);
        const bool ok = statement.execute(
            QStringLiteral("SELECT S_SCode FROM Doctor WHERE BaId = ?"), {doctorId});
        QStringList codes;
        while (ok && statement.next())
            codes << statement.getString(0);
        return finish(statement, ok) ? std::optional(codes) : std::nullopt;
    }

    bool replaceCode(qint64 doctorId, const QString& stored) override
    {
        odbc::Connection* connection = appSqlConnection();
        if (!connection)
            return false;
        odbc::Statement statement(*connection);
        const bool ok = statement.execute(
            QStringLiteral("UPDATE Doctor SET S_SCode = ? WHERE BaId = ?"), {stored, doctorId});
        return finish(statement, ok);
    }

private:
    // Ends the statement's work and reports a failure with the server's diagnostics.
    static bool finish(odbc::Statement& statement, bool ok)
    {
        ok = ok && statement.lastError().isEmpty();
        statement.closeCursor();
        statement.connection().finishImplicit(ok);
        if (!ok)
            reportSqlFailure(statement.lastError(), statement.lastStatement(),
                             statement.lastStatement().startsWith(QLatin1String("SELECT")));
        return ok;
    }
};

} // namespace

std::unique_ptr<DoctorStore> DoctorLogin::sqlDoctorStore()
{
    return std::make_unique<SqlDoctorStore>();
}
