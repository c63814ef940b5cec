#include <QMessageBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "dialogs/DataSourceDialog.h"
#include "platform/odbc/OdbcInstaller.h"
#include "sql/DataSourceSetup.h"

namespace {
const QString kName = QStringLiteral("TOLVARIN_NEW");

QString attr(const char* key) {
    return OdbcInstaller::attribute(kName, QString::fromLatin1(key));
}

void clickOk(QDialog& dialog) {
    dialog.accept();
}
} // namespace

TEST(DataSourceDialog, OkOnThePreselectedEmbeddedDatabaseCreatesTheUserDataSource) {
    bool embeddedPreselected = false;
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        embeddedPreselected = dialog.embeddedChoice()->isChecked();
        EXPECT_FALSE(dialog.hostEdit()->isEnabled());
        clickOk(dialog);
        return dialog.result();
    });
    DDODBCCONNECT dialog(kName);
    dialog.Show();

    EXPECT_TRUE(embeddedPreselected);
    EXPECT_TRUE(dialog.LCONFIRMED);
    EXPECT_EQ(attr("Driver"), QStringLiteral("SQLite3"));
    EXPECT_EQ(attr("Database"), DataSourceSetup::embeddedDatabasePath());
    EXPECT_TRUE(DataSourceSetup::embeddedDatabasePath().startsWith(testenv::root() + "/data/"));
    EXPECT_FALSE(attr("LoadExt").isEmpty()) << "greek_upper() is loaded by the data source";
    EXPECT_FALSE(QFile::exists(DataSourceSetup::settingsFilePath()));
}

TEST(DataSourceDialog, AServerNeedsHostAndDatabaseAndIsWrittenWithoutPassword) {
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DDODBCCONNECT&>(d);
        QTest::mouseClick(dialog.serverChoice(), Qt::LeftButton);
        EXPECT_TRUE(dialog.hostEdit()->isEnabled());
        QTest::keyClicks(dialog.hostEdit(), QStringLiteral("db.practice.lan"));
        // The database is still empty: the dialog says so and stays open.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        clickOk(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(OdbcInstaller::dataSourceExists(kName));

        QTest::keyClicks(dialog.databaseEdit(), QStringLiteral("tolvarin"));
        dialog.portEdit()->setValue(5433);
        QTest::keyClicks(dialog.userEdit(), QStringLiteral("reception"));
        clickOk(dialog);
        return dialog.result();
    });
    DDODBCCONNECT dialog(kName);
    dialog.Show();

    ASSERT_TRUE(dialog.LCONFIRMED);
    EXPECT_EQ(attr("Driver"), QStringLiteral("PostgreSQL Unicode"));
    EXPECT_EQ(attr("Servername"), QStringLiteral("db.practice.lan"));
    EXPECT_EQ(attr("Port"), QStringLiteral("5433"));
    EXPECT_EQ(attr("Database"), QStringLiteral("tolvarin"));
    EXPECT_EQ(attr("Username"), QStringLiteral("reception"));
    EXPECT_TRUE(attr("Password").isEmpty());
    const auto file = DataSourceSetup::readSettingsFile(DataSourceSetup::settingsFilePath());
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->dataSource, kName);
    EXPECT_EQ(file->database, QStringLiteral("tolvarin"));
    EXPECT_EQ(file->server, QStringLiteral("db.practice.lan:5433"));
}

TEST(DataSourceDialog, CancelCreatesNothing) {
    testenv::expectModal(testenv::closeBox());
    DDODBCCONNECT dialog(kName);
    dialog.Show();
    EXPECT_FALSE(dialog.LCONFIRMED);
    EXPECT_FALSE(OdbcInstaller::dataSourceExists(kName));
}
