// The Doctor table as the log-in's store.
#include "app/DoctorLogin.h"
#include "app/MessageBox.h"

namespace {
// Until the application connection exists nothing can be read, so nobody logs in.
class UnavailableDoctorStore : public DoctorStore {
public:
    std::optional<QVector<DoctorEntry>> doctors() override { return QVector<DoctorEntry>{}; }
    std::optional<QStringList> storedCodes(qint64) override { return std::nullopt; }
    bool replaceCode(qint64, const QString&) override { return false; }
};
} // namespace

std::unique_ptr<DoctorStore> DoctorLogin::sqlDoctorStore()
{
    return std::make_unique<UnavailableDoctorStore>();
}
