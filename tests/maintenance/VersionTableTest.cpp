/*
 * Checks how the updater finds the installed build in the Version table and when it refuses to go
 * on. Each test changes the table first, then connects an updater, queues the answers to the
 * dialogs it will open, and calls GETCURRENTINSTALLEDVERSION. The first test carries on to the end
 * of an upgrade and reads the written row back; the second covers the states that stop it. Both
 * run against each configured data source.
 */
#include <QLineEdit>
#include <QPushButton>

#include "core/PracticeTime.h"
#include "maintenance/MaintenanceFixture.h"
#include "sql/SqlAutoUpdate.h"

using testenv::expectModal;

namespace {

// The build dialog: types a build and presses OK (an empty text only presses).
std::function<int(QDialog&)> typeBuild(const QString& build)
{
    // The text is captured by value, as the returned function runs after typeBuild has ended.
    return [build](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("VERSION")), build);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    };
}

} // namespace

class VersionTableTest : public MaintenanceTest {
protected:
    std::unique_ptr<VELTOSQLAUTOUPDATE> connected()
    {
        auto update = std::make_unique<VELTOSQLAUTOUPDATE>(nullptr);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns one.
        EXPECT_TRUE(update->CONNECT());
        return update;
    }
};

TEST_P(VersionTableTest, AMissingTableIsCreatedWithTheBuildTheUserTypes)
{
    exec(QStringLiteral("DROP TABLE Version"));
    auto update = connected();
    // The program's build is that of its version text, whatever level its
    // scripts reach.
    EXPECT_EQ(update->NPROGRAMVERSION, 115);
    // A build of 0 is refused by the dialog itself, which stays open.
    expectModal([](QDialog& dialog) {
        // The refusal box opens inside the OK click, while the build dialog is still up, so its
        // answer has to be queued before that click.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        typeBuild(QStringLiteral("0"))(dialog);
        EXPECT_TRUE(dialog.isVisible());
        // keyClicks adds to what the field holds; without clearing, 112 would be typed next to the
        // refused 0.
        dialog.findChild<QLineEdit*>(QStringLiteral("VERSION"))->clear();
        return typeBuild(QStringLiteral("112"))(dialog);
    });
    ASSERT_TRUE(update->GETCURRENTINSTALLEDVERSION());
    EXPECT_EQ(update->NSERVERVERSION, 112);
    EXPECT_TRUE(update->CBACKUPPATH.isEmpty());
    EXPECT_EQ(first(QStringLiteral("SELECT COUNT(*) FROM Version")), QStringLiteral("1"));
    EXPECT_EQ(first(QStringLiteral("SELECT Build FROM Version")).toDouble(), 112);
    // The new row keeps a NULL folder, which CBACKUPPATH shows as empty.
    EXPECT_TRUE(odbc::firstValue(db(), QStringLiteral("SELECT BackupDir FROM Version")).isNull());

    // The upgrade's end: the program's build, today, and an empty folder written as ''.
    ASSERT_TRUE(update->UPDATETOCURRENTVERSION());
    EXPECT_EQ(first(QStringLiteral("SELECT Build FROM Version")).toDouble(), 115);
    EXPECT_EQ(first(QStringLiteral("SELECT LastUpdate FROM Version")), odbc::dateText(practiceNow().date()));
    const QVariant folder = odbc::firstValue(db(), QStringLiteral("SELECT BackupDir FROM Version"));
    // Checked apart from the text, since a NULL would also turn into an empty string.
    EXPECT_FALSE(folder.isNull());
    EXPECT_EQ(folder.toString(), QString());
}

TEST_P(VersionTableTest, WhatStopsTheUpgrade)
{
    struct Case {
        const char* what;
        // The order counts: the UPDATE needs the row that the next case deletes, and the DROP
        // comes last because the table is rebuilt only after it.
        const char* setup;
        bool cancelDialog;
        const char* message;
    } cases[] = {
        {"build 0", "UPDATE Version SET Build = 0", false, "Η έκδοση πρέπει να είναι μεγαλύτερη από το 0."},
        {"table without a row", "DELETE FROM Version", false, "Ο πίνακας έκδοσης υπάρχει, αλλά δεν έχει εγγραφή"},
        {"table missing, dialog cancelled", "DROP TABLE Version", true, "Δεν δώσατε έκδοση του προγράμματος."},
    };
    for (const Case& c : cases) {
        exec(QLatin1String(c.setup));
        auto update = connected();
        if (c.cancelDialog)
            expectModal([](QDialog& dialog) {
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")), Qt::LeftButton);
                return dialog.result();
            });
        QString text;
        // Queued after the cancel click, in the order the two dialogs appear.
        expectModal(answerBox(&text));
        EXPECT_FALSE(update->GETCURRENTINSTALLEDVERSION()) << c.what;
        // Only the start is compared, so the message may go on with further detail.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.message))) << c.what << ": " << text.toStdString();
        update.reset();
        if (c.cancelDialog) {
            // Cancelling must not leave a newly created table behind.
            EXPECT_FALSE(SqlMaintenance::forConnection(db()).tables(db()).contains(QStringLiteral("Version"),
                                                                                    Qt::CaseInsensitive));
            exec(QStringLiteral("CREATE TABLE Version (Build NUMERIC(11, 0), LastUpdate VARCHAR(23), "
                                "BackupDir VARCHAR(250), BackupFile VARCHAR(250), Options TEXT)"));
            // Leaves the database with a one-row Version table again after the DROP.
            exec(QStringLiteral("INSERT INTO Version (Build) VALUES (6)"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, VersionTableTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
