// The Doctor table on the application connection as the log-in's store.
#include "app/DoctorLogin.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

class SqlDoctorStore : public DoctorStore {
public:
    // A failed query gives nullopt and a table without rows an empty list, so a caller can tell
    // the two apart. GetData counts columns from 1: BaId is 1 and BaName 2.
    std::optional<QVector<DoctorEntry>> doctors() override
    {
        SQLSelect select(QStringLiteral("SELECT BaId, BaName FROM Doctor"));
        if (!select.VELTOSQLEXECUTE())
            return std::nullopt;
        QVector<DoctorEntry> out;
        for (; !select.Eof(); select.Skip())
            out.append({select.GetData(1).toLongLong(), select.GetData(2).toString().trimmed()});
        return out;
    }

    std::optional<QStringList> storedCodes(qint64 doctorId) override
    {
        // An id without a row gives an empty list, not nullopt. The codes are passed on exactly as
        // read, without the trimming the names get.
        SQLSelect select(QStringLiteral("SELECT S_SCode FROM Doctor WHERE BaId = ?"), nullptr,
                         {doctorId});
        if (!select.VELTOSQLEXECUTE())
            return std::nullopt;
        QStringList codes;
        for (; !select.Eof(); select.Skip())
            codes << select.GetData(1).toString();
        return codes;
    }

    bool replaceCode(qint64 doctorId, const QString& stored) override
    {
        // The values are bound in the order of the question marks: the new code first, then the
        // id.
        return SQLStatement(QStringLiteral("UPDATE Doctor SET S_SCode = ? WHERE BaId = ?"),
                            nullptr, {stored, doctorId})
            .VELTOSQLEXECUTE();
    }
};

} // namespace

std::unique_ptr<DoctorStore> DoctorLogin::sqlDoctorStore()
{
    return std::make_unique<SqlDoctorStore>();
}
