// What a restore that does not happen tells the user: in Greek, naming the
// backup, never the zip layer's or the driver's own words; and after the
// server went away, the choice every other work offers (Reconnect or End)
// before anything else.
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <zip.h>

#include "common/OwnPostgresServer.h"
#include "maintenance/BackupFiles.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/StandaloneBackup.h"

using testenv::expectModal;

namespace {

// A zip of one entry of that name and content.
bool writeZip(const QString& file, const char* name, const QByteArray& content) {
    int error = 0;
    zip_t* raw = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!raw)
        return false;
    zip_source_t* data =
        zip_source_buffer(raw, content.constData(), zip_uint64_t(content.size()), 0);
    const bool added = zip_file_add(raw, name, data, 0) >= 0;
    return zip_close(raw) == 0 && added;
}

} // namespace

TEST_P(MaintenanceTest, AZipThatDoesNotOpenIsRefusedInGreekNamingIt) {
    const QString root = testenv::root();
    QFile broken(root + QStringLiteral("/broken.Zip"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a zip at all");
    broken.close();
    ASSERT_TRUE(
        writeZip(root + QStringLiteral("/escape.Zip"), "../../escape.db", "SQLite format 3"));
    // Packs to a few hundred KB; past the room a backup of that size may take.
    ASSERT_TRUE(
        writeZip(root + QStringLiteral("/bomb.Zip"), "bomb.Bak", QByteArray(80 << 20, '\0')));
    const auto before = snapshot();

    const std::pair<QString, const char*> cases[] = {
        {root + QStringLiteral("/broken.Zip"), "δεν ανοίγει ως zip"},
        {root + QStringLiteral("/escape.Zip"), "βγαίνει έξω από τον φάκελο"},
        {root + QStringLiteral("/bomb.Zip"), "πολύ περισσότερα δεδομένα"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file.toStdString());
        QString text;
        expectModal(answerBox(&text));
        EXPECT_FALSE(
            VELTOSQLRESTORE(AppSettings.dataSourceName, file, 0, QStringLiteral("κωδικός"), true));
        EXPECT_TRUE(text.contains(QString::fromUtf8(reason))) << text.toStdString();
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        for (const char* english : {"archive", "entry", "bytes"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/escape.db")));
}

// The server restarted since the last statement: the restore first offers
// Reconnect, then says it did not happen (in Greek, not the driver's
// "connection lost (08S01)"), and once connected again it runs.
TEST(RestoreAfterALostConnection, OffersReconnectAndThenRuns) {
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    testenv::OwnPostgresServer server;
    ASSERT_GT(server.port(), 0);
    const QString dataSource = QStringLiteral("TOLVARIN_OWN");
    ASSERT_TRUE(server.writeDataSource(dataSource));
    testenv::TestApplication app;
    ScopedAppSqlConnection connection(dataSource);
    ASSERT_TRUE(connection.isOpen()) << connection.error().message().toStdString();
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    AppSettings.dataSourceName = dataSource;
    AppSqlDatabaseName = QStringLiteral("PRACTICE");
    const QString backup = testenv::root() + QStringLiteral("/data/own.Bak");
    QString reason;
    ASSERT_TRUE(takeDatabaseBackup(*appSqlConnection(), backup, &reason)) << reason.toStdString();

    server.halt();
    server.resume();
    bool offered = false;
    QString told;
    expectModal([&](QDialog& box) {
        auto* reconnect = box.findChild<QPushButton*>(QStringLiteral("RECONNECT"));
        offered = reconnect != nullptr;
        if (reconnect)
            reconnect->click();
        return box.result();
    });
    expectModal(answerBox(&told));
    EXPECT_FALSE(VELTOSQLRESTORE(dataSource, backup, 0, QString(), true));
    EXPECT_TRUE(offered) << "no Reconnect";
    EXPECT_TRUE(told.contains(QString::fromUtf8("Διακόπηκε η επικοινωνία"))) << told.toStdString();
    EXPECT_TRUE(told.contains(backup)) << told.toStdString();
    for (const char* raw : {"08S01", "SQLExecDirect", "connection"})
        EXPECT_FALSE(told.contains(QLatin1String(raw))) << told.toStdString();

    QString done;
    expectModal(answerBox(nullptr, QMessageBox::Yes));
    expectModal(answerBox(&done));
    EXPECT_TRUE(VELTOSQLRESTORE(dataSource, backup, 0, QString(), true)) << done.toStdString();
    AppSettings = ApplicationSettings();
    AppSqlDatabaseName.clear();
}

// Each server's instantiation of MaintenanceTest is made in DatabaseMaintenanceTest.cpp.
