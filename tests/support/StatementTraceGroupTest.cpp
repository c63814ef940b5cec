/*
 * Takes the statement trace through its two windows. The group starts and stops a trace behind the
 * support password, and the viewer loads the resulting file, filters it and shows it in a table.
 * The first fixture works with real traces, the second with a file it writes itself so that days
 * and times are known. Replies to modal dialogs are queued before the click that opens them, in
 * the order the dialogs appear. The running trace, the registry values and the queue of replies
 * are shared state, so the order of steps inside a test matters.
 */
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/RegistrySettings.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/StatementTrace.h"
#include "support/StatementTraceGroup.h"
#include "support/SupportPassword.h"
#include "support/TraceDataViewer.h"

using testenv::clickButton;
using testenv::expectModal;

namespace {

// Makes a reply for the password dialog: it types the password and then accepts or cancels. The
// password is captured by value because the reply runs later, when the argument may be gone.
std::function<int(QDialog&)> typePassword(const QString& password, bool ok = true)
{
    return [password, ok](QDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), password);
        return ok ? QDialog::Accepted : QDialog::Rejected;
    };
}

void click(QWidget& owner, const char* name)
{
    QTest::mouseClick(owner.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// A filter may hide rows and leave them in the table, so hidden ones are skipped. What remains is
// what the user sees, in table order.
QStringList shownTexts(const QTableWidget& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.rowCount(); ++row)
        if (!list.isRowHidden(row))
            texts << list.item(row, column)->text();
    return texts;
}

class StatementTraceGroupTest : public testing::Test {
protected:
    // Ends a trace left running by a failed ASSERT, which would otherwise be in the way of the
    // next test.
    void TearDown() override { statementtrace::stop(); }
    QString info() const { return group.findChild<QLabel*>(QStringLiteral("TRACEINFO"))->text(); }
    VELTOSTATEMENTTRACEGROUP group;
};

TEST_F(StatementTraceGroupTest, StartAndStopNeedTheSupportPassword)
{
    QTest::keyClicks(group.traceFile, QStringLiteral("visit"));
    // No password set up: nothing is accepted, not even an empty one.
    expectModal(typePassword({}));
    expectModal(clickButton(QMessageBox::Ok));
    // A refused start takes two replies: the password dialog first, then the message that turns it
    // down.
    click(group, "TRACEON");
    EXPECT_FALSE(statementtrace::running());

    supportpassword::set(QStringLiteral("letmein"));
    // The stored value must not contain the password as typed.
    EXPECT_FALSE(VELTOGETSTRREGISTRYVALUE(QStringLiteral("SupportPasswordHash")).contains(QStringLiteral("letmein")));
    // Covers both ways to fail: a wrong password that is confirmed, and the right one in a dialog
    // that is cancelled.
    for (const auto& answer : {typePassword(QStringLiteral("letmeout")), typePassword(QStringLiteral("letmein"), false)}) {
        expectModal(answer);
        expectModal(clickButton(QMessageBox::Ok));
        click(group, "TRACEON");
        EXPECT_FALSE(statementtrace::running());
    }
    // A password set up in the clear by the installation is hashed at its first use.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("SupportPassword"), QStringLiteral("fromsetup"));
    EXPECT_TRUE(supportpassword::matches(QStringLiteral("fromsetup")));
    EXPECT_TRUE(VELTOGETSTRREGISTRYVALUE(QStringLiteral("SupportPassword")).isEmpty());
    // The clear value is gone by now, so this second match can only come from the stored hash.
    EXPECT_TRUE(supportpassword::matches(QStringLiteral("fromsetup")));
    // The password from the installation has taken the place of the earlier one, so "letmein" is
    // set again for the steps that follow.
    supportpassword::set(QStringLiteral("letmein"));

    // The right password, then No to the question: still nothing.
    expectModal(typePassword(QStringLiteral("letmein")));
    expectModal(clickButton(QMessageBox::No));
    click(group, "TRACEON");
    EXPECT_FALSE(statementtrace::running());
    EXPECT_EQ(info(), QStringLiteral("Δεν υπάρχει ενεργό Trace"));

    // A successful start goes through three dialogs: the password, the question and the closing
    // message.
    expectModal(typePassword(QStringLiteral("letmein")));
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    click(group, "TRACEON");
    ASSERT_TRUE(statementtrace::running());
    EXPECT_EQ(info(), QStringLiteral("Trace On ( #1 )"));
    // The name is remembered in the registry, which is where the second group at the end of the
    // test gets it from.
    EXPECT_EQ(VELTOGETSTRREGISTRYVALUE(QStringLiteral("TraceFile")), QStringLiteral("visit"));

    // While it runs the file cannot be analysed, nor a second trace started.
    expectModal(clickButton(QMessageBox::Ok));
    // Only one reply is queued here, as loading asks for no password: it is refused at once with a
    // message.
    click(group, "LOADTRACEDATABUTTON");
    expectModal(typePassword(QStringLiteral("letmein")));
    expectModal(clickButton(QMessageBox::Ok));
    // The password is correct this time, and the refusal names the trace already running by its
    // number.
    click(group, "TRACEON");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("με αριθμό 1 ")));

    // Stopping asks for the password as well.
    expectModal(typePassword(QStringLiteral("wrong")));
    expectModal(clickButton(QMessageBox::Ok));
    click(group, "TRACEOFF");
    EXPECT_TRUE(statementtrace::running());
    expectModal(typePassword(QStringLiteral("letmein")));
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    click(group, "TRACEOFF");
    EXPECT_FALSE(statementtrace::running());
    EXPECT_EQ(info(), QStringLiteral("Δεν υπάρχει ενεργό Trace"));
    EXPECT_EQ(group.traceFile->text(), QStringLiteral("visit"));
    // Stopping ends the recording but leaves the file in place for analysis.
    EXPECT_TRUE(QFile::exists(statementtrace::filePath(QStringLiteral("visit"))));
    EXPECT_EQ(testenv::pendingModals(), 0);

    // A new group (the window opened again) shows the last file.
    VELTOSTATEMENTTRACEGROUP again;
    EXPECT_EQ(again.traceFile->text(), QStringLiteral("visit"));
}

TEST_F(StatementTraceGroupTest, TracedStatementsOfTheConnectionShowInTheViewer)
{
    // Opens a connection as the application's own, which the lambda below then uses through
    // appSqlConnection().
    ScopedAppSqlConnection scoped(testenv::sqliteDataSource());
    ASSERT_TRUE(scoped.isOpen());
    // Closes the cursor and finishes the connection's implicit work after each statement, so that
    // one statement is done with before the next is sent.
    auto run = [](const QString& sql, const QVariantList& params = {}) {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params)) << sql.toStdString();
        st.closeCursor();
        appSqlConnection()->finishImplicit(true);
    };
    // Sent before the trace starts, so the CREATE is not expected among the events.
    run(QStringLiteral("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Body VARCHAR(40))"));
    supportpassword::set(QStringLiteral("letmein"));
    QTest::keyClicks(group.traceFile, QStringLiteral("notes"));
    expectModal(typePassword(QStringLiteral("letmein")));
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    click(group, "TRACEON");
    run(QStringLiteral("INSERT INTO Notes (Body) VALUES (?)"), {QStringLiteral("private")});
    run(QStringLiteral("SELECT * FROM Notes"));
    run(QStringLiteral("DELETE FROM Notes"));
    expectModal(typePassword(QStringLiteral("letmein")));
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    click(group, "TRACEOFF");

    QStringList texts, types;
    // The rows are read inside the reply, while the viewer is open, and kept in locals for the
    // checks after the click. The cast is unchecked and relies on this dialog being the viewer.
    expectModal([&](QDialog& dialog) {
        auto& viewer = static_cast<DDTRACEDATA&>(dialog);
        click(viewer, "LOADTRACEDATABUTTON");
        texts = shownTexts(*viewer.list, 7);
        types = shownTexts(*viewer.list, 6);
        return QDialog::Rejected;
    });
    click(group, "LOADTRACEDATABUTTON");
    // The SELECT between the two statements is missing, and the INSERT shows its placeholder
    // instead of "private".
    EXPECT_EQ(texts, (QStringList{QStringLiteral("INSERT INTO Notes (Body) VALUES (?)"),
                                  QStringLiteral("DELETE FROM Notes")}));
    EXPECT_EQ(types, (QStringList{QStringLiteral("INS"), QStringLiteral("DEL")}));
}

// A trace written by hand: three days, several times of day.
class TraceViewerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Seven rows over five days, with times close to the limits used by the tests: 08:59:59
        // lies just before 09:00, 10:30:59 is the last second of 10:30 and 10:31 comes just after
        // it. Two rows are cursor calls, one in lower and one in upper case.
        struct Row {
            QDate day;
            QTime time;
            const char* text;
        } rows[] = {
            {{2026, 5, 30}, {9, 0}, "INSERT INTO Visit VALUES (?)"},
            {{2026, 5, 31}, {10, 30, 59}, "update Visit SET x = 1"},
            {{2026, 5, 31}, {8, 59, 59}, "DELETE FROM Visit WHERE y IN (SELECT 1)"},
            {{2026, 6, 1}, {9, 15}, "exec sp_cursoropen 1"},
            {{2026, 6, 1}, {11, 0}, "UPDATE Note SET Body = 'Insert here'"},
            {{2026, 6, 2}, {10, 31}, "EXEC SP_CURSORFETCH 1"},
            {{2026, 6, 3}, {9, 30}, "INSERT INTO Later VALUES (1)"},
        };
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written out of order: the viewer lists them by start time.
        for (int i = int(std::size(rows)) - 1; i >= 0; --i) {
            // The events last 5 milliseconds, so start and end are both valid and in order.
            const QDateTime start(rows[i].day, rows[i].time);
            file.write(statementtrace::eventLine({start, start.addMSecs(5), QStringLiteral("pc"),
                                                  QStringLiteral("tolvarin"), QStringLiteral("7"),
                                                  QString::fromUtf8(rows[i].text)})
                           .toUtf8() +
                       '\n');
        }
    }
    // Presses the load button and returns the statement texts then visible, so a test can reload
    // after changing a filter.
    QStringList load()
    {
        click(viewer, "LOADTRACEDATABUTTON");
        return shownTexts(*viewer.list, 7);
    }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Must stay declared ahead of viewer, since members are initialised in this order and the
    // viewer is given the path. The viewer exists before SetUp writes the file, so the rows have
    // to be read when the load button is pressed.
    QString path = testenv::root() + QStringLiteral("/hand.trc");
    DDTRACEDATA viewer{nullptr, path};
};

TEST_F(TraceViewerTest, LoadFiltersByDayTimeOfDayAndCursorCalls)
{
    // Seven rows less the two cursor calls, which are left out by default whatever their case.
    EXPECT_EQ(load().size(), 5);
    EXPECT_EQ(viewer.recordsLoaded->text(), QStringLiteral("5"));
    // The oldest row was written last to the file and still comes first.
    EXPECT_EQ(shownTexts(*viewer.list, 7).first(), QStringLiteral("INSERT INTO Visit VALUES (?)"));

    viewer.includeCursor->setChecked(true);
    EXPECT_EQ(load().size(), 7);

    // Both days count as included. On 31 May 10:30:59 stays, because the upper limit covers its
    // whole minute, and 08:59:59 falls out; on 1 June 09:15 stays and 11:00 falls out. The rows of
    // 30 May, 2 June and 3 June fail on the day.
    type(viewer.fromDate, QStringLiteral("31-05-2026"));
    type(viewer.upToDate, QStringLiteral("01-06-2026"));
    type(viewer.fromTime, QStringLiteral("09:00"));
    type(viewer.upToTime, QStringLiteral("10:30"));
    EXPECT_EQ(load(), (QStringList{QStringLiteral("update Visit SET x = 1"), QStringLiteral("exec sp_cursoropen 1")}));
    EXPECT_EQ(viewer.recordsLoaded->text(), QStringLiteral("2"));

    // A bad date is reported and the rows already loaded stay.
    type(viewer.fromDate, QStringLiteral("32-05-2026"));
    expectModal(clickButton(QMessageBox::Ok));
    // These are the two rows of the previous load: the failed one neither empties the table nor
    // widens the filter.
    EXPECT_EQ(load().size(), 2);
}

TEST_F(TraceViewerTest, SearchAndQuickFiltersWorkOnTheLoadedRows)
{
    load();
    // Containment in any case: the statement that starts with INSERT and the
    // one that only mentions it further on.
    type(viewer.textData, QStringLiteral("insert"));
    click(viewer, "SEARCHBUTTON");
    EXPECT_EQ(shownTexts(*viewer.list, 7),
              (QStringList{QStringLiteral("INSERT INTO Visit VALUES (?)"),
                           QStringLiteral("UPDATE Note SET Body = 'Insert here'"),
                           QStringLiteral("INSERT INTO Later VALUES (1)")}));
    // The quick filter puts its word into the text box and applies it at once; no search click is
    // needed.
    click(viewer, "DELETEFILTERBUTTON");
    EXPECT_EQ(viewer.textData->text(), QStringLiteral("DELETE"));
    EXPECT_EQ(shownTexts(*viewer.list, 6), QStringList{QStringLiteral("DEL")});
    // The day typed here is respected by the quick filter: of the two updates the one of 31 May
    // drops out, and the word DELETE is replaced by UPDATE.
    type(viewer.fromDate, QStringLiteral("01-06-2026"));
    click(viewer, "UPDATEFILTERBUTTON");
    EXPECT_EQ(shownTexts(*viewer.list, 7), QStringList{QStringLiteral("UPDATE Note SET Body = 'Insert here'")});
    click(viewer, "CLEARFILTERBUTTON");
    // All five loaded rows are back without another load, and the two cursor calls are still not
    // among them.
    EXPECT_EQ(shownTexts(*viewer.list, 7).size(), 5);
    EXPECT_TRUE(viewer.fromDate->text().isEmpty());
    EXPECT_EQ(viewer.recordsLoaded->text(), QStringLiteral("5"));
}

} // namespace
