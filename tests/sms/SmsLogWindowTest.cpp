// The SMS log windows as a user uses them, on SQLite and PostgreSQL: the
// filters (message ids and ranges, dates with their last day, texts with an
// apostrophe or a percent sign), the view of one row and its status refresh,
// the deletion of several rows with its activity-log entry, Refresh All with
// 0, 1 and 3 pending messages, and the printed log.
#include <QComboBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "controls/RightSle.h"
#include "core/AppSettings.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "patients/PrintWindowSupport.h"
#include "sms/SmsDbFixture.h"
#include "sms/SmsLogArea.h"
#include "sms/SmsLog.h"
#include "sms/SmsLogReports.h"
#include "sms/SmsLogWindows.h"
#include "sql/SqlLiterals.h"

namespace {

// Every test starts from the same state: twelve rows written through VELTOSMSWRITELOG, the log
// window open in its own MDI area, and an activity logger that collects its entries in logged. The
// tests work the window through its named child controls, script the provider's answers through
// transport->reply, and check both the grid and the table behind it. Message boxes block the click
// that raises them, so their answers are queued with testenv::expectModal beforehand.
class SmsLogWindow : public SmsDbFixture {
protected:
    void SetUp() override
    {
        SmsDbFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here; without this the rows would be written with no usable data source.
        if (IsSkipped() || HasFatalFailure())
            return;
        AppSettings.fullAccess = true;
        // The logger keeps one string per entry, made of the action, the table and the
        // description. The record's key is left out, so the tests compare text that doesn't depend
        // on it.
        setRecordActivityLogger([this](int action, const QString& table, qint64, const QString& description) {
            logged << QStringLiteral("%1 %2 %3").arg(action).arg(table, description);
            return true;
        });
        // Messages 1..12, one a day from 1 March 2026; a few named rows.
        for (int id = 1; id <= 12; ++id) {
            SmsLogRow row;
            row.messageId = id;
            // Messages 1 to 3 are the only pending ones. The status filter and the Refresh All
            // test both count on exactly these three.
            row.status = id <= 3 ? SMS_STATUS_PENDING : SMS_STATUS_DELIVERED;
            row.flag = id <= 3 ? 2 : 5;
            row.sendDate = QDate(2026, 3, id);
            // The minute is the id padded to two digits, so message 2 goes out at 10:02 and
            // message 12 at 10:12. The delivery reports in the tests are timed against these.
            row.sendTime = QStringLiteral("10:%1").arg(id, 2, 10, QLatin1Char('0'));
            // Only message 4 has an apostrophe in a column that is both searched and printed, so a
            // hit on it shows that the quoting held.
            row.recipient = id == 4 ? QStringLiteral("O'Brien") : QStringLiteral("Ασθενής %1").arg(id);
            row.phone = QStringLiteral("3069123456%1").arg(id % 10);
            // All twelve texts contain 50 but only message 5 has 50%. If the percent sign reached
            // LIKE as a wildcard, the filter would return all the rows instead of one.
            row.message = id == 5 ? QStringLiteral("Έκπτωση 50% σήμερα") : QStringLiteral("Υπενθύμιση 50 ραντεβού");
            row.originator = QStringLiteral("CLINIC");
            row.userId = doctor;
            // The assertion stops SetUp at the first row that isn't stored, since the ids and
            // counts in the tests hold only for the full twelve.
            ASSERT_GT(VELTOSMSWRITELOG(row), 0);
        }
        openSmsLogInArea(area);
        // A fatal failure inside the helper doesn't end SetUp by itself; the window must not be
        // asked for in an area that did not open.
        if (HasFatalFailure())
            return;
        window = qobject_cast<DWFINDSMSLOGSQL*>(openSmsLogWindow());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The windows are closed before the base fixture is torn down, the reverse of the order in
        // SetUp.
        closeSmsLogArea(area);
        SmsDbFixture::TearDown();
    }

    VELTOBBROWSER* list() const { return window->findChild<VELTOBBROWSER*>(QStringLiteral("LIST")); }
    // The message ids listed, top to bottom.
    QList<qint64> listedIds() const
    {
        // The ids are read from the grid and not from the table, so a comparison covers the filter
        // and the sort order together, as the user sees them.
        QList<qint64> ids;
        VELTOBBROWSER* grid = list();
        for (int row = 0; row < grid->knownRows(true); ++row)
            ids << grid->fieldValue(row, QStringLiteral("SMessageID")).toLongLong();
        return ids;
    }
    void search() { click(window, "SEARCHBUTTON"); }
    void clear() { window->HYPERCLEARCLICK(); }
    // Scripts the provider for the next status checks. Requests for credits.php get a fixed
    // balance and use up no report; every other request takes the next report in order, and an
    // empty reply once the list is used up.
    void pendingReports(const QList<QByteArray>& reports)
    {
        // The queue sits behind a shared pointer because the lambda's captures are const, and
        // because copies of the stored function must go on taking from one queue.
        auto queue = std::make_shared<QList<QByteArray>>(reports);
        transport->reply = [queue](const QString& path, const QUrlQuery&) {
            if (path.endsWith(QLatin1String("credits.php")))
                return QByteArray("CREDITS:10;");
            return queue->isEmpty() ? QByteArray() : queue->takeFirst();
        };
    }

    std::unique_ptr<QMdiArea> area;
    // A QPointer turns null when the window is destroyed, so a test cannot go on with a dangling
    // pointer after the area has closed it.
    QPointer<DWFINDSMSLOGSQL> window;
    QStringList logged;
};

// Each case fills one kind of filter, searches and compares the listed ids in order. The cases
// share one window, so they also show that clearing removes what the case before had typed.
TEST_P(SmsLogWindow, TheFiltersSelectTheRowsTheySay)
{
    EXPECT_EQ(listedIds(), (QList<qint64>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1})); // newest first
    struct Case {
        const char* name;
        std::function<void()> fill;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {"ids and ranges",
         [this] {
             auto* ids = child<QLineEdit>(window, "SF_ID_LIST");
             // The dot counts as a separator, x is dropped for not being a number, and 20-10 is
             // dropped because it runs backwards. What is left is 5,7,9-12.
             typeInto(ids, QStringLiteral("5, 7.9-12, x, 20-10"));
             // Moving the focus to another field makes the id field finish its editing, and only
             // then can the tidied text be compared.
             child<QLineEdit>(window, "SF_MESSAGE")->setFocus();
             EXPECT_EQ(ids->text(), QStringLiteral("5,7,9-12"));
         },
         {12, 11, 10, 9, 7, 5}},
        {"dates with the last day",
         [this] {
             // Message 5 was sent on 5 March at 10:05. An upper limit taken as midnight at the
             // start of that day would lose it, so the expected 5, 4, 3 checks that the whole last
             // day counts.
             typeInto(child<RIGHTSLE>(window, "SF_DATE_FROM"), QStringLiteral("03-03-2026"));
             typeInto(child<RIGHTSLE>(window, "SF_DATE_UPTO"), QStringLiteral("05-03-2026"));
         },
         {5, 4, 3}},
        {"an apostrophe", [this] { typeInto(child<QLineEdit>(window, "SF_RECIPIENT"), QStringLiteral("O'Brien")); }, {4}},
        {"a percent sign is no wildcard",
         [this] { typeInto(child<QLineEdit>(window, "SF_MESSAGE"), QStringLiteral("50%")); },
         {5}},
        {"the status", [this] {
             // The entry is found by its stored status value and not by its caption or position,
             // so rewording or reordering the list doesn't change what is chosen.
             auto* status = child<QComboBox>(window, "SF_STATUS_ID");
             status->setCurrentIndex(status->findData(SMS_STATUS_PENDING));
         }, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        // Without this the filters would add up from case to case, for example the dates 3 to 5
        // March with the status pending.
        clear();
        c.fill();
        search();
        QStringList got;
        for (const qint64 id : listedIds())
            got << QString::number(id);
        QStringList expected;
        for (const qint64 id : c.ids)
            expected << QString::number(id);
        // Both lists are joined into plain text so that a failure prints the ids themselves, next
        // to the name of the case.
        EXPECT_EQ(got.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString()) << c.name;
    }
}

TEST_P(SmsLogWindow, ViewShowsTheRowAndRefreshStatusStoresOnlyTheReport)
{
    // One report, for message 2: code 5, checked on 2 March 2026 at 10:07, five minutes after the
    // message was sent. The date is written day first.
    pendingReports({"DLR=5;Last Check=02/03/2026 10:07;"});
    // The list runs from newest to oldest and records count from 0, so record 10 is message 12 -
    // 10 = 2.
    list()->setCurrentRecord(10); // message 2, pending
    click(window, "ViewButton");
    auto* record = area->findChild<DWMAINSMSLOGSQL*>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->windowTitle().startsWith(QStringLiteral("Μήνυμα #2 - Προβολή")))
        << record->windowTitle().toStdString();
    EXPECT_EQ(child<QLineEdit>(record, "STATUSNAME")->text(), QStringLiteral("ΕΚΚΡΕΜΕΙ"));
    // The row holds only the doctor's id; a filled field shows that the window found the name that
    // belongs to it.
    EXPECT_EQ(child<QLineEdit>(record, "USERNAME")->text().isEmpty(), false);
    EXPECT_TRUE(child<QPlainTextEdit>(record, "SMESSAGE")->isReadOnly());
    click(record, "REFRESHSTATUSBUTTON");
    EXPECT_EQ(child<QLineEdit>(record, "STATUSNAME")->text(), QStringLiteral("ΠΑΡΑΔΟΘΗΚΕ"));
    EXPECT_EQ(child<QLineEdit>(record, "FLAGNAME")->text(), QStringLiteral("ΠΑΡΑΔΟΘΗΚΕ (5)"));
    EXPECT_EQ(child<RIGHTSLE>(record, "XSDELIVDATE")->controlValue().toDate(), QDate(2026, 3, 2));
    // The recipient is part of the condition, so the count is 1 only if the refresh stored the new
    // status and time and left the recipient as it was.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL WHERE SMessageID = 2 AND SStatusID = 2 AND "
                                   "SDelivTime = '10:07' AND SRecipient = ?"),
                    {QStringLiteral("Ασθενής 2")}),
              1);
}

// The list's send time and status are not cut (a delivered message first).
TEST_P(SmsLogWindow, TheSendTimeAndTheStatusAreShownWhole)
{
    VELTOBBROWSER* grid = list();
    const QAbstractItemModel* model = grid->model();
    for (const QString& caption : {QStringLiteral("Αποστολή"), QStringLiteral("Status")}) {
        // The column is looked up by its caption, so the test survives a change in the order of
        // the columns; -1 left over means that no column has that caption.
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == caption)
                column = c;
        ASSERT_GE(column, 0) << caption.toStdString();
        // Row 0 is message 12, sent on 12 March at 10:12 and delivered, which gives the two texts
        // allowed here.
        const QString text = model->index(0, column).data().toString();
        EXPECT_TRUE(text == QStringLiteral("12-03-2026, 10:12") || text == QStringLiteral("ΠΑΡΑΔΟΘΗΚΕ"))
            << text.toStdString();
        // The column must hold the text as measured in the grid's own font, with 6 pixels to
        // spare, because the width of the text changes with the platform's fonts.
        EXPECT_GE(grid->horizontalHeader()->sectionSize(column), grid->fontMetrics().horizontalAdvance(text) + 6)
            << text.toStdString();
    }
}

// The log is a record of what was sent, so New must add nothing and Edit must open the same
// read-only view as View. The row count of 12 at the end covers both.
TEST_P(SmsLogWindow, NewAndEditNeverWriteARow)
{
    window->NEWBUTTON();
    list()->setCurrentRecord(0);
    QMetaObject::invokeMethod(window, "EDITBUTTON"); // the menu's Edit views
    auto* record = area->findChild<DWMAINSMSLOGSQL*>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->windowTitle().endsWith(QStringLiteral("Προβολή")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL")), 12);
}

TEST_P(SmsLogWindow, SelectedRowsAreDeletedTogetherWithTheirLogEntry)
{
    // A doctor without the right to administer deletes nothing.
    run(QStringLiteral("UPDATE Doctor SET S_Level = 0 WHERE BaId = ?"), {doctor});
    list()->setCurrentRecord(0);
    // The answer is queued before the click: the box runs inside click, which returns only after
    // the box has closed.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "DeleteButton");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δικαίωμα διαχείρισης")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL")), 12);

    // The level changes while the window stays open, so the deletion below succeeds only if the
    // right is looked up again at the click.
    run(QStringLiteral("UPDATE Doctor SET S_Level = 9 WHERE BaId = ?"), {doctor});
    VELTOBBROWSER* grid = list();
    grid->setCurrentRecord(0); // message 12
    // A click with Ctrl adds a row to the selection and keeps the first one. Row 2 is message 10,
    // and the point comes from visualRect because the mouse event goes to the viewport.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid->visualRect(grid->model()->index(2, 2)).center()); // and message 10
    EXPECT_EQ(window->selectedKeys().size(), 2);
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(window, "DeleteButton");
    EXPECT_EQ(listedIds(), (QList<qint64>{11, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL WHERE SMessageID IN (10, 12)")), 0);
    // Two deleted rows make one activity entry between them, and the refused attempt earlier in
    // the test made none.
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.first().startsWith(QStringLiteral("4 SMSLogSQL SMS Log: 2")));

    // Select All and View: one row only.
    click(window, "SELECTALLBUTTON");
    // Ten rows are selected at this point, and View shows a single row, so it answers with a
    // message instead of opening windows.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "ViewButton");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("μόνο ένα log")));
}

// Refresh All is pressed three times on the same window, with three, one and no pending messages.
// Each round depends on the statuses that the round before has stored.
TEST_P(SmsLogWindow, RefreshAllSummarisesOnceForNoneOneAndThreePending)
{
    // Three pending: one delivered, one still pending, one wrong number.
    pendingReports({"DLR=5;Last Check=01/03/2026 10:05;", "DLR=2;Last Check=01/03/2026 10:05;",
                    "DLR=7;Last Check=01/03/2026 10:05;"});
    QString question;
    QString summary;
    // The boxes are answered in the order they were queued: first the question, then the summary.
    // Each handler copies the text while its box still exists, for the checks after the click.
    testenv::expectModal([&](QDialog& box) {
        question = static_cast<QMessageBox&>(box).text();
        return testenv::clickButton(QMessageBox::Yes)(box);
    });
    testenv::expectModal([&](QDialog& box) {
        summary = static_cast<QMessageBox&>(box).text();
        return testenv::clickButton(QMessageBox::Ok)(box);
    });
    click(window, "REFRESHBUTTON");
    EXPECT_TRUE(question.contains(QStringLiteral("Βρέθηκαν 3 SMS μηνύματα σε εκκρεμότητα."))) << question.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Ελέγχθηκαν 3 από 3"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Παραδόθηκαν : 1")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Παραμένουν σε εκκρεμότητα : 1")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Λάθος αριθμός παραλήπτη : 1")));
    // Of the three codes only 2 leaves its message pending, so one row remains, and it is the one
    // the next round finds.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL WHERE SStatusID = 1")), 1);
    // The three checks took one date and time.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT SLUpdTime) FROM SMSLogSQL WHERE SMessageID <= 3")), 1);

    // One pending left: its own question; after it, none.
    pendingReports({"DLR=8;Last Check=01/03/2026 10:05;"});
    testenv::expectModal([&](QDialog& box) {
        question = static_cast<QMessageBox&>(box).text();
        return testenv::clickButton(QMessageBox::Yes)(box);
    });
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "REFRESHBUTTON");
    EXPECT_TRUE(question.startsWith(QStringLiteral("Βρέθηκε 1 SMS μήνυμα σε εκκρεμότητα."))) << question.toStdString();
    // With nothing pending there is one box to close and no question before it, so a single answer
    // is queued.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "REFRESHBUTTON");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Δεν βρέθηκαν SMS μηνύματα σε εκκρεμότητα")));
    // An answer left in the queue would mean that an expected box never appeared.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(SmsLogWindow, TheLogPrintsToPdfWithItsFilters)
{
    click(window, "PRINTBUTTON");
    // The function hands back the report window that is already open, which makes it a way to
    // reach the window the button has just opened.
    DWSMSLOGREPORTS* reports = openSmsLogReportsWindow();
    ASSERT_NE(reports, nullptr);
    click(window, "PRINTBUTTON"); // a second Print brings the same window forward
    EXPECT_EQ(openSmsLogReportsWindow(), reports);
    typeInto(child<RIGHTSLE>(reports, "DATEFROM"), QStringLiteral("03-03-2026"));
    typeInto(child<RIGHTSLE>(reports, "DATEUPTO"), QStringLiteral("05-03-2026"));
    printtest::click(reports, QStringLiteral("CHECKRECIPIENT"));
    typeInto(child<QLineEdit>(reports, "RECIPIENT"), QStringLiteral("O'Brien"));
    // Collects the files the program opens for the user, so it has to exist before printing
    // starts.
    printtest::OpenedFiles opened;
    // Two dialogs follow each other: the choice of PDF output, then the name of the file. Their
    // answers are queued in that order.
    testenv::expectModal(printtest::choosePdf);
    testenv::expectModal(testenv::acceptSaveAs());
    click(reports, "PRINTBUTTON");
    ASSERT_EQ(opened.files.size(), 1);
    const QString text = printtest::pdfText(opened.files.first());
    EXPECT_NE(text.indexOf(QStringLiteral("ΙΣΤΟΡΙΚΟ SMS")), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(QStringLiteral("Από Ημερομηνία : 03-03-2026 Και Εως Ημερομηνία : 05-03-2026")), -1);
    EXPECT_NE(text.indexOf(QStringLiteral("O'Brien")), -1);
    // Message 3 lies within the dates but has another recipient. Its absence, and the total of 1
    // below, show that the two filters apply together: the dates alone would give 3, 4 and 5.
    EXPECT_EQ(text.indexOf(QStringLiteral("Ασθενής 3")), -1);
    EXPECT_NE(text.indexOf(QStringLiteral("Μηνύματα: 1")), -1);
}

// Each test runs once for every data source the environment offers, with the source in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Sources, SmsLogWindow, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
