// The SMS log windows over the DBF file, as a user uses them: the list by
// send date positioned on the latest message, the search by date (with its
// warning) and by key after the change-search key, the view of one record and
// its status refresh, New that adds nothing, and Delete of the current row
// only for a doctor with the right to administer, with its log entry.
#include <QDir>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "controls/RightSle.h"
#include "core/AppSettings.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "sms/SmsDbFixture.h"
#include "sms/SmsLogArea.h"
#include "sms/SmsLog.h"
#include "sms/SmsLogDbf.h"
#include "sms/SmsLogWindows.h"

namespace {

// Writes a five-row DBF log into a temporary folder, makes that folder current, and opens the log
// window over it with SQL mode off. The tests drive the window by keys and clicks, then compare
// three views: the rows in the list, the record the window's working table stands on, and the file
// read again through a separate table object. The doctor and the rights still come from the SQL
// data source of the base fixture.
class SmsLogDbfWindow : public SmsDbFixture {
protected:
    void SetUp() override
    {
        SmsDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // Stays empty when SetUp returns earlier, and TearDown uses that to know whether there is
        // a folder to go back to.
        keptFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // Keys 1..5 in the file's order; send dates out of that order.
        const QString path = folder.filePath(QStringLiteral("SMSLogDBF.DBF"));
        ASSERT_TRUE(DbfTable::create(path, smsLogDbfStructure(), DbfFormat::FoxPro));
        DbfTable file;
        ASSERT_TRUE(file.open(path));
        // The day in March 2026 for keys 1 to 5. Keys 2 and 4 share day 1, so date order is 2, 4,
        // 3, 1, 5 and the tie shows whether key order is kept within a day.
        const int days[] = {5, 1, 3, 1, 7};
        // Values follow the field order of the structure. Key 3, for example, becomes message
        // number 103, sent on 3 March at 10:03, pending, with empty delivery date and time.
        for (int sid = 1; sid <= 5; ++sid)
            ASSERT_TRUE(file.appendRow(QVariantList{sid, 100 + sid, SMS_STATUS_PENDING, QDate(2026, 3, days[sid - 1]),
                                        QStringLiteral("10:0%1").arg(sid), 2, QDate(), QString(), QDate(), QString(),
                                        1, QStringLiteral("CLINIC"), QStringLiteral("Ασθενής %1").arg(sid),
                                        QStringLiteral("3069123456%1").arg(sid),
                                        QStringLiteral("Υπενθύμιση ραντεβού %1").arg(sid), doctor, 0, 0}));
        // Closed before the window opens, so the window starts from a finished file.
        file.close();
        // Switched only after the base set-up has run, and set back in TearDown before the base
        // tear-down.
        GLSQLMODE = false;
        AppSettings.fullAccess = true;
        // The logger captures this fixture, so it must be replaced before the fixture is gone;
        // closeSmsLogArea does that. An entry reads as action, table and key, such as "4 SMSLogDBF
        // 2".
        setRecordActivityLogger([this](int action, const QString& table, qint64 key, const QString&) {
            logged << QStringLiteral("%1 %2 %3").arg(action).arg(table).arg(key);
            return true;
        });
        openSmsLogInArea(area);
        // An assertion that fails inside the helper returns only from the helper, so the failure
        // is checked before the window is looked up.
        if (HasFatalFailure())
            return;
        window = qobject_cast<DWFINDSMSLOGDBF*>(openSmsLogWindow());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The windows go first, while the folder and the DBF mode they were opened with still
        // hold.
        closeSmsLogArea(area);
        GLSQLMODE = true;
        if (!keptFolder.isEmpty())
            QDir::setCurrent(keptFolder);
        SmsDbFixture::TearDown();
    }

    VELTOBBROWSER* list() const { return child<VELTOBBROWSER>(window, "LIST"); }
    // Reads the keys row by row from the list, so the result shows display order and not file
    // order.
    QList<int> listedKeys() const
    {
        QList<int> keys;
        for (int row = 0; row < list()->knownRows(true); ++row)
            keys << list()->fieldValue(row, QStringLiteral("SID")).toInt();
        return keys;
    }
    int currentKey() const { return window->workingTable()->fieldGet(QStringLiteral("SID")).toInt(); }
    // Opens the file afresh, so it counts what was really stored and not what the window shows. A
    // file that cannot be opened gives -1, which no expected count matches.
    int storedCount() const
    {
        DbfTable file;
        if (!file.open(folder.filePath(QStringLiteral("SMSLogDBF.DBF"))))
            return -1;
        int n = 0;
        for (file.goTop(); !file.eof(); file.skip(1))
            ++n;
        return n;
    }

    QTemporaryDir folder;
    QString keptFolder;
    std::unique_ptr<QMdiArea> area;
    // Becomes null by itself when the area deletes the window.
    QPointer<DWFINDSMSLOGDBF> window;
    QStringList logged;
};

TEST_P(SmsLogDbfWindow, TheListGoesBySendDateAndSearchesByDateOrKey)
{
    EXPECT_EQ(listedKeys(), (QList<int>{2, 4, 3, 1, 5})); // same day in key order
    EXPECT_EQ(currentKey(), 5);                             // the latest message
    EXPECT_EQ(child<QPushButton>(window, "SEARCHBUTTON")->text(), QStringLiteral("Αναζήτηση από Ημερομηνία"));

    struct Case {
        const char* name;
        bool byKey;
        const char* typed;
        int current;
        bool warned;
    };
    // Dates are typed as day, month, year without separators. No message has 2 March, so 02032026
    // lands on 3 March, key 3, with a warning. A current of 0 means the position is not checked.
    const Case cases[] = {
        {"a date with messages", false, "03032026", 3, false},
        {"a date without any: the next one, with the warning", false, "02032026", 3, true},
        {"an existing key", true, "1", 1, false},
        {"a key past the last", true, "9", 0, true},
    };
    for (const Case& c : cases) {
        auto* date = child<RIGHTSLE>(window, "SF_DATE");
        auto* code = child<RIGHTSLE>(window, "SF_CODE");
        // The cases share one window, so its search mode carries over. Ctrl+T is pressed only when
        // the mode differs from the one wanted, here once, before the first key case.
        if (c.byKey != code->isVisible()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
            EXPECT_EQ(child<QPushButton>(window, "SEARCHBUTTON")->text(),
                      c.byKey ? QStringLiteral("Αναζήτηση από ID") : QStringLiteral("Αναζήτηση από Ημερομηνία"));
        }
        EXPECT_EQ(code->isVisible(), c.byKey) << c.name;
        EXPECT_EQ(date->isVisible(), !c.byKey) << c.name;
        // The list of shown boxes keeps growing, so the case is judged by the difference.
        const int shown = int(testenv::shownModals().size());
        // The answer must be arranged beforehand, because a modal box holds up the key press that
        // opens it.
        if (c.warned)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        typeInto(c.byKey ? code : date, QString::fromLatin1(c.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(int(testenv::shownModals().size()) - shown, c.warned ? 1 : 0) << c.name;
        if (c.current) {
            EXPECT_EQ(currentKey(), c.current) << c.name;
        }
    }
    // A second change of search goes back to the date.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(child<RIGHTSLE>(window, "SF_DATE")->isVisible());
}

TEST_P(SmsLogDbfWindow, ARecordIsOnlyViewedAndRefreshStatusStoresTheReport)
{
    // Replaces the default answer for any path, before the refresh is clicked.
    transport->reply = [](const QString&, const QUrlQuery&) { return QByteArray("DLR=5;Last Check=05/03/2026 10:07;"); };
    // Rows count from 0 in date order 2, 4, 3, 1, 5, so row 2 is key 3.
    list()->setCurrentRecord(2); // key 3
    ASSERT_EQ(currentKey(), 3);
    window->NEWBUTTON();
    // Called by name through the meta-object system, so a missing method would show up only as no
    // record window below.
    QMetaObject::invokeMethod(window, "EDITBUTTON"); // the menu's Edit views
    auto* record = area->findChild<DWMAINSMSLOGDBF*>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->windowTitle().startsWith(QStringLiteral("Μήνυμα #103 - Προβολή")))
        << record->windowTitle().toStdString();
    EXPECT_EQ(child<RIGHTSLE>(record, "SSENDDATE")->text(), QStringLiteral("03-03-2026"));
    EXPECT_EQ(child<RIGHTSLE>(record, "SDELIVDATE")->controlValue().toDate(), QDate());
    EXPECT_EQ(child<QPlainTextEdit>(record, "SMESSAGE")->toPlainText(), QStringLiteral("Υπενθύμιση ραντεβού 3"));
    EXPECT_EQ(child<QLineEdit>(record, "STATUSNAME")->text(), QStringLiteral("ΕΚΚΡΕΜΕΙ"));
    EXPECT_FALSE(child<QPlainTextEdit>(record, "SMESSAGE")->isEnabled());

    // The reply's DLR=5 must become the delivered status, and 05/03/2026 10:07 must split into a
    // delivery date and a time.
    click(record, "REFRESHSTATUSBUTTON");
    EXPECT_EQ(child<QLineEdit>(record, "STATUSNAME")->text(), QStringLiteral("ΠΑΡΑΔΟΘΗΚΕ"));
    EXPECT_EQ(child<RIGHTSLE>(record, "SDELIVDATE")->text(), QStringLiteral("05-03-2026"));
    // Leaving by Cancel shows that the refresh itself stored the report.
    click(record, "CancelButton");
    DbfTable file;
    ASSERT_TRUE(file.open(folder.filePath(QStringLiteral("SMSLogDBF.DBF"))));
    // Record numbers start at 1 and rows were appended in key order, so record 3 is key 3.
    file.goTo(3);
    EXPECT_EQ(file.fieldGet(QStringLiteral("SSTATUSID")).toInt(), SMS_STATUS_DELIVERED);
    EXPECT_EQ(file.fieldGet(QStringLiteral("SDELIVTIME")).toString(), QStringLiteral("10:07"));
    // Character fields in a DBF are padded with blanks to their width, hence the trim. The
    // unchanged recipient shows the refresh left this field alone.
    EXPECT_EQ(file.fieldGet(QStringLiteral("SRECIPIENT")).toString().trimmed(), QStringLiteral("Ασθενής 3"));
    EXPECT_EQ(storedCount(), 5); // New added nothing
}

TEST_P(SmsLogDbfWindow, DeleteRemovesTheCurrentRowForAnAdministrator)
{
    list()->setCurrentRecord(0); // key 2
    // The level drops after the window is open, so the refusal must come from the stored level at
    // the time of the click.
    run(QStringLiteral("UPDATE Doctor SET S_Level = 0 WHERE BaId = ?"), {doctor});
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "DELETEBUTTON");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δικαίωμα διαχείρισης")));
    EXPECT_EQ(storedCount(), 5);

    run(QStringLiteral("UPDATE Doctor SET S_Level = 9 WHERE BaId = ?"), {doctor});
    // This time the box is the confirmation, and Yes lets the deletion go ahead.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(window, "DELETEBUTTON");
    EXPECT_EQ(listedKeys(), (QList<int>{4, 3, 1, 5}));
    EXPECT_EQ(storedCount(), 4);
    // Exactly one entry: the refused attempt logged nothing, and the deletion logged key 2.
    EXPECT_EQ(logged, QStringList{QStringLiteral("4 SMSLogDBF 2")});
}

// One data source is enough to supply the doctor, since the log itself is in the DBF file. The
// list must not be empty, as front() needs a first element.
INSTANTIATE_TEST_SUITE_P(Sources, SmsLogDbfWindow, testing::Values(testenv::sqlDataSources().front()),
                         testenv::dataSourceTestName);

} // namespace
