/*
 * Drives the activity log window against a real VeltoLog table, once for each configured data
 * source. The fixture opens the application's connection, creates the table and fills it with four
 * known rows; the tests then type into the window's fields, press its buttons and compare the rows
 * and title lines that result. The second test follows the list through the print dialogs into a
 * PDF and reads that file's text. The connection and the log object are global, so the fixture
 * installs them before a window is built and removes them afterwards.
 */
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/ActivityLog.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/DesktopOpen.h"
#include "printing/reports/ReportRunner.h"
#include "sql/SqlActivityLog.h"
#include "sql/SqlConnection.h"
#include "sql/SqlLiterals.h"
#include "support/ActivityLogViewer.h"

using testenv::expectModal;

namespace {

class ActivityLogViewerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        scoped = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        // The rest of the setup dereferences appSqlConnection(), so it must not go on without an
        // open connection.
        ASSERT_TRUE(scoped->isOpen());
        AppVeltoLog = std::make_shared<VELTOLOG>();
        exec(veltoLogCreateStatement());
        const QDate today = practiceNow().date();
        struct Row {
            QDate day;
            const char* time;
            const char* computer;
            int action;
            const char* table;
            const char* descr;
        };
        // The rows are inserted out of time order, so a sorted list cannot come from the insertion
        // order. Yesterday's row has the latest time of all: sorting by time alone would put
        // 18:00:00 first, sorting by day and time puts it last. The apostrophe in O'Brien is there
        // for the description filter.
        const Row rows[] = {
            {today, "09:15:00", "RECEPTION", 1, "Asthen", "( ID = 1 )"},
            {today, "11:40:10", "DOCTOR-PC", 2, "Asthen", "O'Brien visit"},
            {today, "10:05:00", "RECEPTION", 4, "Ajenda", "( ID = 9 )"},
            {today.addDays(-1), "18:00:00", "RECEPTION", 6, "Cure", "( Master ID = 1 )"},
        };
        for (const Row& r : rows) {
            odbc::Statement st(*appSqlConnection());
            ASSERT_TRUE(st.execute(QStringLiteral("INSERT INTO VeltoLog (LogDate, LogTime, Computer, UserID, ActionID, "
                                                  "TableName, Descr) VALUES (?, ?, ?, 0, ?, ?, ?)"),
                                   {DATE2SQL(r.day), QLatin1String(r.time), QLatin1String(r.computer), r.action,
                                    QLatin1String(r.table), QString::fromUtf8(r.descr)}));
            st.closeCursor();
        }
        appSqlConnection()->commit();
    }
    // Undoes the setup in reverse, the log object first and the connection it was created under
    // second.
    void TearDown() override
    {
        AppVeltoLog.reset();
        scoped.reset();
    }
    // Commits after each statement, as the row inserts do, so the table does not depend on a
    // transaction left open. An ASSERT in a helper needs a void return type and leaves just the
    // helper, not the test.
    void exec(const QString& sql)
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql)) << st.lastError().message().toStdString();
        st.closeCursor();
        appSqlConnection()->commit();
    }
    // Takes the cells from the model from top to bottom, so comparing the result checks both which
    // rows are listed and their order.
    static QStringList column(const DLGVELTOLOG& dialog, int c)
    {
        QStringList values;
        for (int r = 0; r < dialog.model()->rowCount(); ++r)
            values << dialog.model()->item(r, c)->text();
        return values;
    }
    // Types as a user would, key by key. The cursor is put at the start after clearing, so that
    // "1000" fills a time field from its first place and reads as 10:00.
    static void type(DLGVELTOLOG& dialog, const char* name, const QString& text)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->clear();
        edit->setFocus();
        edit->home(false);
        QTest::keyClicks(edit, text);
    }
    static void click(DLGVELTOLOG& dialog, const char* name)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }

    std::unique_ptr<ScopedAppSqlConnection> scoped;
};

} // namespace

TEST_P(ActivityLogViewerTest, OpensOnTodayNewestFirstAndFilters)
{
    DLGVELTOLOG dialog;
    // No search has been pressed: the window opens already limited to today, so yesterday's
    // 18:00:00 is missing.
    EXPECT_EQ(column(dialog, 1), (QStringList{"11:40:10", "10:05:00", "09:15:00"}));
    // The words follow the rows above: action 2 for 11:40:10, action 4 for 10:05:00 and action 1
    // for 09:15:00.
    EXPECT_EQ(column(dialog, 4), (QStringList{QString::fromUtf8("ΜΕΤΑΒΟΛΗ"), QString::fromUtf8("ΔΙΑΓΡΑΦΗ"),
                                              QString::fromUtf8("ΝΕΑ ΕΓΓΡΑΦΗ")}));
    EXPECT_EQ(column(dialog, 3), (QStringList{QString(), QString(), QString()})); // user 0: no name
    EXPECT_TRUE(dialog.CTITLE1.startsWith(QString::fromUtf8("Για Ημερομηνία Από : ")));

    // Cleared: every row, newest day first.
    click(dialog, "CLEARBUTTON");
    click(dialog, "SEARCHBUTTON");
    // Clearing has also emptied the date range set at opening, which is why yesterday's row
    // appears and both titles are empty.
    EXPECT_EQ(column(dialog, 1), (QStringList{"11:40:10", "10:05:00", "09:15:00", "18:00:00"}));
    EXPECT_TRUE(dialog.CTITLE1.isEmpty());
    EXPECT_TRUE(dialog.CTITLE2.isEmpty());

    // One filter on its own, with the times it should leave in list order. The day and time limits
    // are described in title1, the other filters in title2.
    struct Case {
        const char* control;
        QString text;
        QStringList times;
        QString title1, title2;
    };
    // The apostrophe in O'Br must reach the query intact. The "%" is an ordinary character and not
    // a wildcard: no description contains one, so nothing is found. From 10:00 drops only 09:15:00
    // and, with no day set, keeps yesterday's 18:00:00.
    const QList<Case> cases = {
        {"DESCRIPTION", QStringLiteral("O'Br"), {"11:40:10"}, {}, QString::fromUtf8("Για Περιγραφή : \"O'Br\"")},
        {"DESCRIPTION", QStringLiteral("%"), {}, {}, QString::fromUtf8("Για Περιγραφή : \"%\"")},
        {"COMPUTER", QStringLiteral("LAPTOP"), {}, {}, QString::fromUtf8("Για Υπολογιστή : \"LAPTOP\"")},
        {"COMPUTER", QStringLiteral("DOCTOR"), {"11:40:10"}, {}, QString::fromUtf8("Για Υπολογιστή : \"DOCTOR\"")},
        {"TABLENAME", QStringLiteral("Ajen"), {"10:05:00"}, {}, QString::fromUtf8("Για Αρχείο : \"Ajen\"")},
        {"FROMTIME", QStringLiteral("1000"), {"11:40:10", "10:05:00", "18:00:00"}, QString::fromUtf8("Για Ωρα Από : 10:00"), {}},
        // "Up to" takes in the whole minute.
        {"UPTOTIME", QStringLiteral("1140"), {"11:40:10", "10:05:00", "09:15:00"}, QString::fromUtf8("Για Ωρα Εως : 11:40"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control + std::string(" ") + c.text.toStdString());
        // Clearing first keeps the filter of the previous case from narrowing this one.
        click(dialog, "CLEARBUTTON");
        type(dialog, c.control, c.text);
        click(dialog, "SEARCHBUTTON");
        EXPECT_EQ(column(dialog, 1), c.times);
        EXPECT_EQ(dialog.CTITLE1, c.title1);
        EXPECT_EQ(dialog.CTITLE2, c.title2);
    }
    click(dialog, "CLEARBUTTON");
    auto* action = dialog.findChild<QComboBox*>(QStringLiteral("ACTIONID"));
    // The entry at index 4 selects the row stored with action 4, the deletion.
    action->setCurrentIndex(4);
    click(dialog, "SEARCHBUTTON");
    EXPECT_EQ(column(dialog, 1), QStringList{"10:05:00"});
    EXPECT_EQ(dialog.CTITLE2, QString::fromUtf8("Για Ενέργεια : ΔΙΑΓΡΑΦΗ"));
}

TEST_P(ActivityLogViewerTest, PrintsTheListAsItStands)
{
    QStringList opened;
    // Stands in for the desktop, so that no viewer is started: it claims to have a program for the
    // file and notes the path it is asked to open. It holds a reference to the local list, so it
    // has to be taken out again before the test ends.
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                             [&opened](const QUrl& url) {
                                 opened << url.toLocalFile();
                                 return true;
                             }});
    DLGVELTOLOG dialog;
    // The search button is not pressed after this, yet the printout has to carry the filter and
    // its title.
    type(dialog, "TABLENAME", QStringLiteral("Asthen"));
    // The answers to dialogs are set up before the click that opens them, because the click does
    // not return while a modal dialog is open. They go in the order of appearance: destination
    // first, then the file name.
    expectModal([](QDialog& destination) {
        auto* pdf = destination.findChild<QRadioButton*>(QStringLiteral("PDFBUTTON"));
        // A radio button reacts only on its mark and caption. A click in the middle of a wide one
        // could miss both, so this one aims 6 pixels from the left edge.
        QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(6, pdf->height() / 2));
        QTest::mouseClick(destination.findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")), Qt::LeftButton);
        return destination.result();
    });
    expectModal(testenv::acceptSaveAs());
    click(dialog, "PRINTBUTTON");
    desktopopen::setBackend({});
    ASSERT_EQ(opened.size(), 1);
    QProcess p;
    // The "-" sends the text to standard output, and -layout keeps the arrangement of the page, so
    // that positions in the text follow the order of the printed rows.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), opened.first(), QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_NE(text.indexOf(QString::fromUtf8("LOGS ΧΡΗΣΤΗ")), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(QString::fromUtf8("Για Αρχείο : \"Asthen\"")), -1);
    EXPECT_LT(text.indexOf(QStringLiteral("11:40:10")), text.indexOf(QStringLiteral("09:15:00")));
    // The 10:05:00 row belongs to Ajenda, so the Asthen filter keeps it off the paper.
    EXPECT_EQ(text.indexOf(QStringLiteral("10:05:00")), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, ActivityLogViewerTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
