// The database tools against a server that fails the wire's demands: one
// that offers no TLS, one that does not prove over TLS that it knows the
// password (SCRAM without channel binding). The backup run, the restore and
// the query tool each say so as the start-up says it, in Greek first, and
// a backup offers Retry, as other work does.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <odbcinst.h>

#include "fixtures/FakePostgres.h"
#include "maintenance/AdministratorLogin.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/QueryAnalyzerDialog.h"
#include "maintenance/StandaloneBackup.h"

using testenv::expectModal;

namespace {

class WireRefusalTest : public MaintenanceTest {
protected:
    void pointAt(int port)
    {
        const QByteArray number = QByteArray::number(port);
        EXPECT_TRUE(SQLWritePrivateProfileString(AppSettings.dataSourceName.toUtf8().constData(), "Port",
                                                 number.constData(), "odbc.ini"));
    }
};

} // namespace

TEST_P(WireRefusalTest, TheToolsTellARefusedServerAsTheStartUpDoes)
{
    if (!SqlDialect::forConnection(db()).checksLogins())
        return; // an embedded database has no wire
    const QString backup = testenv::root() + QStringLiteral("/data/before.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(db(), backup, &reason)) << reason.toStdString();
    // The query tool's administrator passes the gate while the server is the real one.
    const testenv::Administrator admin = testenv::makeAdministrator(app);
    DDVELTOSQLQUERYANALYZER tool;
    auto* query = tool.findChild<QPlainTextEdit*>(QStringLiteral("QUERY"));
    auto* results = tool.findChild<QPlainTextEdit*>(QStringLiteral("RESULTS"));
    auto* stop = tool.findChild<QPushButton*>(QStringLiteral("STOPBUTTON"));
    const auto run = [&] {
        query->setPlainText(QStringLiteral("SELECT 1"));
        QTest::mouseClick(tool.findChild<QPushButton*>(QStringLiteral("RUNBUTTON")), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !stop->isEnabled(); }, 60000));
    };
    expectModal(testenv::typeLogin(admin.user, admin.password));
    run();
    ASSERT_EQ(results->toPlainText(), QStringLiteral("Το statement ολοκληρώθηκε με επιτυχία."));
    const int serverPort = qEnvironmentVariableIntValue("TOLVARIN_TEST_PG_PORT");
    const auto back = qScopeGuard([&] { pointAt(serverPort); });

    struct Relay {
        const char* what;
        QByteArray reply;
        const char* certificate;
        const char* told; // the start-up's words
    };
    const Relay relays[] = {
        {"no TLS", fakepg::kCleartext, nullptr, "Ο server δεν δέχεται κρυπτογραφημένη σύνδεση (TLS)"},
        {"SCRAM without channel binding", fakepg::kSasl, "selfsigned.crt",
         "Ο server δεν απέδειξε ότι γνωρίζει τον κωδικό του χρήστη"},
    };
    for (const Relay& relay : relays) {
        SCOPED_TRACE(relay.what);
        const QString told = QString::fromUtf8(relay.told);
        fakepg::FakePostgres server(relay.reply, relay.certificate);
        pointAt(server.port());

        // The backup run: the server's refusal, not the folder; Retry asks the server again.
        DLGSQLBACKUP backupRun(nullptr);
        backupRun.CBACKUPFILENAME = testenv::root() + QStringLiteral("/data/refused.Bak");
        QString first, second;
        expectModal(answerBox(&first, QMessageBox::Retry));
        expectModal(answerBox(&second, QMessageBox::Cancel));
        const int asked = server.encryptionRequests() + server.startups();
        EXPECT_FALSE(backupRun.GETSQLBACKUP());
        EXPECT_EQ(testenv::pendingModals(), 0);
        for (const QString& said : {first, second}) {
            EXPECT_TRUE(said.contains(told)) << said.toStdString();
            EXPECT_FALSE(said.contains(QString::fromUtf8("φάκελος"))) << said.toStdString();
        }
        EXPECT_GE(server.encryptionRequests() + server.startups(), asked + 2) << "Retry tried again";
        EXPECT_FALSE(QFile::exists(backupRun.CBACKUPFILENAME));
        // The stand-alone backup the same way.
        QString standAlone;
        expectModal(answerBox(nullptr, QMessageBox::Retry));
        expectModal(answerBox(&standAlone, QMessageBox::Cancel));
        EXPECT_FALSE(VELTOSQLBACKUP(nullptr, AppSqlDatabaseName, backupRun.CBACKUPFILENAME, true, QString()));
        EXPECT_EQ(testenv::pendingModals(), 0);
        EXPECT_TRUE(standAlone.contains(told)) << standAlone.toStdString();

        // The restore: stopped before anything changed, said why.
        QString restoreSaid;
        expectModal(answerBox(&restoreSaid));
        EXPECT_FALSE(VELTOSQLRESTORE(AppSettings.dataSourceName, backup, 0, QString(), true));
        EXPECT_TRUE(restoreSaid.contains(told)) << restoreSaid.toStdString();
        EXPECT_TRUE(restoreSaid.contains(QString::fromUtf8("η βάση έμεινε όπως ήταν"))) << restoreSaid.toStdString();

        // The query tool's session.
        run();
        EXPECT_TRUE(results->toPlainText().startsWith(told)) << results->toPlainText().toStdString();
        EXPECT_FALSE(server.passwordSent());
    }
}

INSTANTIATE_TEST_SUITE_P(Sql, WireRefusalTest, testing::ValuesIn(testenv::passwordDataSources()),
                         testenv::dataSourceTestName);
