// System functions, waits, clipboard, control helpers, the DBF code-page and
// column tests, the picture loader and the low-resources warning.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "core/ResourceChecks.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "core/WaitFunctions.h"
#include "platform/dbf/DbfTable.h"
#include "platform/settings/AppPaths.h"
#include "platform/settings/SecretStore.h"

namespace {

// Covers small helpers of many kinds: texts and session names, widgets, DBF files, the clipboard,
// waits, pictures, the low-resources warning and the update server account. The tests of waits and
// resources put in a clock or meter of their own, which their fixtures take out again. Files are
// made under the test root, and an expected message box is registered before the call that shows
// it.
TEST(SystemFunctions, DisplayStringOfASelection) {
    const QList<QStringList> two = {{" Surgery and more", "1"}, {"Cardiology", "2"}};
    // Each name is cut to the given length first and trimmed afterwards: the ten characters "
    // Surgery a" lose their leading blank and leave nine.
    EXPECT_EQ(SETDISPLAYSTRING(two, {}, 10, true), "NOT:Surgery a,Cardiology");
    // A length of 0 means no cut.
    EXPECT_EQ(SETDISPLAYSTRING(two, {}, 0), "Surgery and more,Cardiology");
    EXPECT_EQ(SETDISPLAYSTRING({{"  A very long single item  "}}, {}, 3), "A very long single item")
        << "a single item is shown whole";
    // The number 1 is not taken as true, so NOT: is missing. With length 3, " Su" becomes Su.
    EXPECT_EQ(SETDISPLAYSTRING(two, {}, 3, 1), "Su,Car") << "only a logical true negates";
    EXPECT_EQ(SETDISPLAYSTRING({}, {}, 10, true), "NOT:");
}

TEST(SystemFunctions, StartParametersSeparatorsAndNames) {
    // The program's own path is left out; the rest is joined with blanks in upper case.
    EXPECT_EQ(startParametersOf({"/opt/tolvarin/tolvarin", "/update", "1", "2"}), "/UPDATE 1 2");
    EXPECT_EQ(startParametersOf({"/opt/tolvarin/tolvarin"}), "");
    SETGREEKFORMAT();
    EXPECT_EQ(AppRuntime.thousandsSeparator, u'.');
    EXPECT_EQ(AppRuntime.decimalSeparator, u',');
    const QString computer = VELTOGETCOMPUTERNAME();
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_LE(computer.size(), 15);

    qputenv("SESSIONNAME", "RDP-Tcp#3 ");
    // The session id keeps the trailing blank of the variable, while the info text below is
    // trimmed.
    EXPECT_EQ(VELTOOLEGETSESSIONID().toString(), "RDP-Tcp#3 ");
    EXPECT_EQ(VELTOGETSESSIONINFOTEXT(), "RDP-Tcp#3");
    EXPECT_EQ(VELTOGETSESSIONINFOTEXT("  Console "), "Console");
    qunsetenv("SESSIONNAME");
    // An unset variable must not show through as its own name between percent signs.
    EXPECT_FALSE(VELTOOLEGETSESSIONID().toString().contains(u'%'));
    // A local display, or neither display nor SSH data, gives Console. With SSH data the display
    // name is used if there is one, else SSH and the first field, the client's address.
    const struct {
        const char* display;
        const char* ssh;
        const char* session;
    } sessions[] = {{":0", "", "Console"},
                    {"unix:1.0", "", "Console"},
                    {"", "", "Console"},
                    {"localhost:10.0", "10.1.2.3 5022 10.1.2.4 22", "localhost:10.0"},
                    {"", "10.1.2.3 5022 10.1.2.4 22", "SSH 10.1.2.3"}};
    for (const auto& s : sessions)
        EXPECT_EQ(linuxSessionName(QString::fromLatin1(s.display), QString::fromLatin1(s.ssh)),
                  QString::fromLatin1(s.session))
            << s.display << " / " << s.ssh;
}

TEST(SystemFunctions, ControlHelpers) {
    // QPointer turns null when the window is deleted, which the last checks need.
    QPointer<QWidget> window = new QWidget;
    auto* edit = new QLineEdit(window);
    auto* check = new QCheckBox(window);
    auto* inner = new QWidget(window);
    // Lies one level deeper, so the search for direct children must not find it.
    new QLineEdit(inner);
    auto* button = new QPushButton(window);

    EXPECT_EQ(GETALLCONTROLS(window, "QLineEdit"), QList<QWidget*>{edit})
        << "only direct children of exactly that class";
    // The check box and the button both derive from this class, but a base class name matches
    // neither.
    EXPECT_EQ(GETALLCONTROLS(window, "QAbstractButton").size(), 0);

    SETREADONLY(edit, true);
    SETREADONLY(check, true);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 128));
    // A check box has no read-only state, so it is disabled instead.
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(ISCONTROLDISABLED(check));
    EXPECT_FALSE(ISCONTROLDISABLED(button));
    window->setEnabled(false);
    EXPECT_FALSE(ISCONTROLDISABLED(button)) << "a disabled parent does not count";
    SETREADONLY(edit, false, Qt::red);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::red));

    SETZORDERLAST(edit);
    // Qt keeps child widgets in stacking order from the bottom up, so the lowest one comes first.
    EXPECT_EQ(window->children().first(), edit);

    EXPECT_TRUE(ISVALIDWINDOW(window));
    delete window.data();
    EXPECT_FALSE(ISVALIDWINDOW(window));
    EXPECT_FALSE(ISVALIDWINDOW(nullptr));
}

TEST(SystemFunctions, DbfColumnAndCodePage) {
    const QString greek = testenv::root() + "/GREEK.DBF";
    const QString oem = testenv::root() + "/OEM.DBF";
    const DbfStructure fields = {{"CODE", u'N', 6, 0}, {"NAME", u'C', 20, 0}};
    ASSERT_TRUE(DbfTable::create(greek, fields, DbfFormat::DBase3, DbfCodePage::Cp1253));
    ASSERT_TRUE(DbfTable::create(oem, fields, DbfFormat::DBase3, DbfCodePage::Cp737));
    EXPECT_TRUE(VELTODBFCOLUMNEXISTS(greek, "name"));
    EXPECT_FALSE(VELTODBFCOLUMNEXISTS(greek, "AGE"));
    // A missing file answers false, the same as a missing column.
    EXPECT_FALSE(VELTODBFCOLUMNEXISTS(testenv::root() + "/NONE.DBF", "NAME"));
    EXPECT_FALSE(VELTODBFISOEM(greek));
    EXPECT_TRUE(VELTODBFISOEM(oem));
    const QString shortFile = testenv::root() + "/SHORT.DBF";
    QFile file(shortFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ten bytes end before byte 29 of the header, where a DBF file keeps its code-page mark.
    // Without the mark the answer is OEM, as for a file that does not exist.
    file.write(QByteArray(10, '\xCB'));
    file.close();
    EXPECT_TRUE(VELTODBFISOEM(shortFile));
    EXPECT_TRUE(VELTODBFISOEM(testenv::root() + "/NONE.DBF"));
}

TEST(Clipboard, CopiesWholeOrInLinesOfSixty) {
    const QString text = QString(130, u'α');
    ASSERT_TRUE(VELTOCLIPBOARDCOPY("  " + text + "  ", true));
    const QString split = VELTOCLIPBOARDGETTEXT();
    // 130 characters make lines of 60, 60 and 10, and the last line ends with a carriage return
    // too. The blanks around the text are dropped before the split, or the first line would begin
    // with them.
    EXPECT_EQ(split, text.left(60) + '\r' + text.mid(60, 60) + '\r' + text.right(10) + '\r');
    ASSERT_TRUE(VELTOCLIPBOARDCOPY(QString(30, u'b'), true));
    EXPECT_EQ(VELTOCLIPBOARDGETTEXT(), QString(30, u'b') + '\r');
    // Without splitting, the text is copied untouched, outer blanks included.
    ASSERT_TRUE(VELTOCLIPBOARDCOPY(" as is ", false));
    EXPECT_EQ(VELTOCLIPBOARDGETTEXT(), " as is ");
}

class Waits : public testing::Test {
protected:
    // The test's clock refers to local variables of the test, so it must not stay in place after
    // they are gone.
    void TearDown() override { waitclock::setClock({}); }
};

TEST_F(Waits, AWaitThatCrossesMidnightEnds) {
    // Seconds since midnight, a hundredth further on each read.
    double now = 86399.90;
    int reads = 0;
    waitclock::setClock([&] {
        ++reads;
        const double value = now;
        now += 0.01;
        // Starts again from 0 at midnight, as a count of seconds in the day does.
        if (now >= 86400.0)
            now -= 86400.0;
        return value;
    });
    VELTODELAY(0.25);
    // One read for the start and 25 steps of 0.01 for the quarter second make 26; the upper bound
    // leaves room for rounding. Midnight falls after about ten steps.
    EXPECT_GE(reads, 26);
    EXPECT_LE(reads, 29) << "ends right after the time, not a day later";
    reads = 0;
    now = 86399.99;
    VELTODELAY(0);
    EXPECT_EQ(reads, 2) << "returns after the first advance of the clock";
    // Half a second before midnight and a quarter after it add up to 0.75.
    EXPECT_NEAR(waitclock::elapsedSeconds(86399.5, 0.25), 0.75, 1e-9);
}

TEST_F(Waits, EventsRunDuringTheWaitThatLetsThemThrough) {
    bool fired = false;
    // A timer of 0 ms still needs the event loop, so it fires in whichever wait processes events.
    QTimer::singleShot(0, [&] { fired = true; });
    VELTODELAY(0.02);
    EXPECT_FALSE(fired) << "the plain wait processes no events";
    VELTODELAYEWE(0.02);
    EXPECT_TRUE(fired);
    const double seconds = VELTOSECONDS();
    EXPECT_GE(seconds, 0);
    EXPECT_LT(seconds, 86400);
    // Rounding to hundredths again changes nothing, so the value already has that precision.
    EXPECT_DOUBLE_EQ(seconds, std::floor(seconds * 100 + 0.5) / 100);
}

TEST(Picture, LoadsAPictureFileOrGivesAnEmptyOne) {
    const QString path = testenv::root() + "/icon.png";
    // Width and height differ, so that swapping them would be noticed.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(path));
    QWidget owner;
    const QPixmap picture = VELTOOLEIMAGE(&owner, path);
    EXPECT_EQ(picture.size(), QSize(8, 6));
    EXPECT_TRUE(VELTOOLEIMAGE(&owner, testenv::root() + "/none.png").isNull());
    EXPECT_TRUE(owner.findChildren<QWidget*>().isEmpty()) << "the hidden control is released";
}

class Resources : public testing::Test {
protected:
    // The meter refers to local variables of the test, and the check flag is global, so both are
    // reset.
    void TearDown() override {
        resourcechecks::setMeter({});
        AppResourceCheck = false;
    }
};

TEST_F(Resources, OffOnThisSystemWithoutAMeter) {
    EXPECT_FALSE(VELTOCANCHECKFORLOWRESOURCES());
    AppResourceCheck = false;
    EXPECT_FALSE(VELTORESOURCESARELOW());
    EXPECT_TRUE(VELTOUNLOADRESDLL());
}

TEST_F(Resources, WarnsAtTheFirstKindBelowThirtyPercent) {
    QList<int> asked;
    // Percentages for kinds 0, 1 and 2. The 45 passes and the 29 is below 30, so the warning comes
    // at kind 1 and kind 2 is not asked.
    QList<int> values = {45, 29, 80};
    resourcechecks::setMeter([&](int kind) {
        asked << kind;
        return values.value(kind);
    });
    AppResourceCheck = VELTOCANCHECKFORLOWRESOURCES();
    ASSERT_TRUE(AppResourceCheck);
    // The text of the box is compared below, so its language is fixed.
    GLFORCEENGLISH = true;
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_TRUE(VELTORESOURCESARELOW());
    GLFORCEENGLISH = false;
    EXPECT_EQ(asked, (QList<int>{0, 1}));
    ASSERT_EQ(testenv::shownModals().size(), 1);
    EXPECT_TRUE(testenv::shownModals().first().contains("System low on resources !"));

    values = {30, 30, 30};
    EXPECT_FALSE(VELTORESOURCESARELOW()) << "30 is not below the threshold";
}

} // namespace

namespace {

TEST(SystemFunctions, UpdateServerAccountKeepsThePasswordOutOfTheSettings) {
    VELTOSETSTRREGISTRYVALUE("UpdateServerHost", "updates.example.org");
    VELTOSETSTRREGISTRYVALUE("UpdateServerUser", "practice@example.org");
    // The starting values differ from the expected ones, so the checks show that the call sets
    // password, port and mode itself, even when there is no password to give.
    QString host, user, password = "stale";
    int port = 0, mode = -1;
    VELTOOURFTPCONNECTIONINFO(host, user, password, port, mode);
    EXPECT_EQ(host, "updates.example.org");
    EXPECT_EQ(user, "practice@example.org");
    EXPECT_EQ(password, "") << "no password file";
    // No port was stored, so the usual FTP port is given.
    EXPECT_EQ(port, 21);
    EXPECT_EQ(mode, 0);

    // A password file an installation left: trusted only when owner-only,
    // then moved into the sealed store and the file removed.
    QFile secret(updateServerPasswordFile());
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("s3cret\n");
    secret.close();
    secret.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    VELTOOURFTPCONNECTIONINFO(host, user, password, port, mode);
    EXPECT_EQ(password, "") << "a file others can read is not trusted";
    // The refused file was left in place: narrowing its permissions is enough for the next call to
    // take it.
    secret.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    VELTOOURFTPCONNECTIONINFO(host, user, password, port, mode);
    // The line break at the end of the file is not part of the password.
    EXPECT_EQ(password, "s3cret");
    EXPECT_FALSE(QFile::exists(updateServerPasswordFile()));
    // The file is gone by now, so this answer comes from the store.
    VELTOOURFTPCONNECTIONINFO(host, user, password, port, mode);
    EXPECT_EQ(password, "s3cret") << "kept sealed";
    // Searches the names of the stored values, across all groups, for one that contains Password.
    EXPECT_FALSE(QSettings(AppPaths::settingsFile(AppRegistryKey), QSettings::IniFormat)
                     .allKeys()
                     .join(QLatin1Char(' '))
                     .contains(QStringLiteral("Password")));

    ASSERT_TRUE(setUpdateServerPassword("n3w"));
    VELTOOURFTPCONNECTIONINFO(host, user, password, port, mode);
    EXPECT_EQ(password, "n3w");
    // Reads the raw bytes of the store, since reading through the account function would give the
    // opened password.
    QFile store(secretstore::storeFile());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_FALSE(store.readAll().contains("n3w")) << "sealed, not in the clear";
}

} // namespace
