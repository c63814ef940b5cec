#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "core/AppSettings.h"
#include "maintenance/AdministratorLogin.h"
#include "maintenance/UpgradeSecurityDialog.h"
#include "sql/SqlAutoUpdate.h"

using testenv::expectModal;

namespace {

// The gate as the maintenance tools open it, on each server: the SQLite
// practice and the PostgreSQL role that must give its password.
class AdministratorGateTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        AppSettings.dataSourceName = QString::fromStdString(GetParam());
        scoped = std::make_unique<ScopedAppSqlConnection>(AppSettings.dataSourceName);
        ASSERT_TRUE(scoped->isOpen()) << scoped->error().message().toStdString();
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        // Whatever the environment says, it decides nothing.
        qputenv("TOLVARIN_SQL_USER", "nobody");
    }
    void TearDown() override
    {
        qunsetenv("TOLVARIN_SQL_USER");
        AppSettings = ApplicationSettings();
        scoped.reset();
    }
    bool server() const { return GetParam() != "TOLVARIN"; }

    // Tries the gate once with what the user types; what the gate said.
    bool tryGate(const QString& user, const QString& password, QString* said)
    {
        DDUPDATESECURITY gate(nullptr, -1000, 0);
        gate.show();
        said->clear();
        testenv::typeLogin(user, password)(gate);
        return gate.LOKPRESSED;
    }

    testenv::TestApplication app;
    std::unique_ptr<ScopedAppSqlConnection> scoped;
};

std::function<int(QDialog&)> recordBox(QString* text)
{
    return [text](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            *text = box->text();
        dialog.reject();
        return int(QDialog::Rejected);
    };
}

TEST_P(AdministratorGateTest, OnlyTheAdministratorsOwnLoginOpensIt)
{
    const testenv::Administrator admin = testenv::makeAdministrator(app);
    struct Case {
        QString user, password;
        const char* message; // part of the refusal; nullptr: admitted
    };
    const QList<Case> cases =
        server() ? QList<Case>{{admin.user, admin.password + QStringLiteral("x"), "λάθος password"},
                               {admin.user, QString(), "λάθος password"},
                               {QStringLiteral("postgres"), admin.password, "λάθος username"},
                               {QString(), admin.password, "Πρέπει να συμπληρώσετε το username"},
                               {QStringLiteral(" ") + admin.user + QStringLiteral(" "), admin.password, nullptr}}
                 : QList<Case>{{admin.user, QStringLiteral("1234"), "κωδικός δεν είναι σωστός"},
                               {admin.user, QString(), "κωδικός δεν είναι σωστός"},
                               {QStringLiteral("nobody"), admin.password + QStringLiteral(" "), nullptr}};
    for (const Case& c : cases) {
        QString said;
        if (c.message)
            expectModal(recordBox(&said));
        AppSettings.sqlLoginPassword.clear();
        EXPECT_EQ(tryGate(c.user, c.password, &said), c.message == nullptr) << c.user.toStdString();
        if (c.message) {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.message))) << said.toStdString();
        }
        // The password a server accepted is kept in memory for the backup tools.
        EXPECT_EQ(AppSettings.sqlLoginPassword, server() && !c.message ? admin.password : QString());
    }
}

TEST_P(AdministratorGateTest, NobodyGetsInWithoutTheRightToAdminister)
{
    if (server()) {
        // A role the server lets in with any password proves nothing.
        scoped.reset();
        scoped = std::make_unique<ScopedAppSqlConnection>(testenv::postgresDataSource());
        ASSERT_TRUE(scoped->isOpen());
        QString said;
        expectModal(recordBox(&said));
        EXPECT_FALSE(tryGate(qEnvironmentVariable("TOLVARIN_TEST_PG_USER", QStringLiteral("tolvarin")),
                             QStringLiteral("anything"), &said));
        EXPECT_TRUE(said.contains(QStringLiteral("οποιοδήποτε password"))) << said.toStdString();
        return;
    }
    for (const bool loggedIn : {false, true}) {
        const testenv::Administrator doctor = testenv::makeAdministrator(app, 1);
        if (!loggedIn)
            app.doctorId = 0;
        QString said;
        expectModal(recordBox(&said));
        EXPECT_FALSE(tryGate(doctor.user, doctor.password, &said));
        EXPECT_TRUE(said.contains(loggedIn ? QStringLiteral("δεν έχει δικαίωμα διαχείρισης")
                                           : QStringLiteral("Δεν έχει συνδεθεί ιατρός")))
            << said.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, AdministratorGateTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);

} // namespace
