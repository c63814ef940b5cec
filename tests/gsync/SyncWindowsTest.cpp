// The synchronisation's windows driven as a user drives them, against the fake
// Google servers, on SQLite and PostgreSQL: a doctor's Google options with the
// Sync button and the service it opens for that doctor; the timed service
// with its schedule on the test's clock; the recovery of a run whose program
// was killed; the log windows; the older window of the doctor logged in.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "agenda/AppointmentDayView.h"
#include "common/TestEnv.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "dialogs/SqlSelectDialog.h"
#include "grid/VeltoBBrowser.h"
#include "gsync/GoogleSyncFlags.h"
#include "gsync/GoogleSyncLog.h"
#include "gsync/GoogleSyncUsers.h"
#include "gsync/GsyncFixture.h"
#include "gsync/SingleUserSyncWindow.h"
#include "gsync/SyncLogWindows.h"
#include "gsync/SyncServiceDialog.h"
#include "gsync/SyncServiceWindow.h"
#include "gsync/UserSettingsDialog.h"
#include "platform/process/ProcessStamp.h"
#include "sql/SqlDialect.h"

namespace {

// The Monday after the European clocks go back, so Athens is at UTC+2. The forms of this day
// written out in the tests, such as 26102026 and 2026-10-26, must change with it.
const QDate kDay(2026, 10, 26);

// The zone is fixed, so a time means the same instant whatever zone the computer running the tests
// is set to.
QDateTime athens(const QDate& day, int hour, int minute, int second = 0) {
    return QDateTime(day, QTime(hour, minute, second), QTimeZone(QByteArrayLiteral("Europe/Athens")));
}

// The helpers are static so that the handlers of modal windows, some of them lambdas that capture
// nothing, can call them too.
class SyncWindows : public GsyncFixture {
protected:
    // Searches the whole tree below the window by object name. A missing button is a non-fatal
    // failure and comes back as null, so the caller still has to guard against it.
    static QAbstractButton* button(QWidget* window, const char* name) {
        auto* found = window->findChild<QAbstractButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // A click as the user makes it: only on a button that can be pressed.
    static void click(QWidget* window, const char* name) {
        QAbstractButton* target = button(window, name);
        // An ASSERT leaves only this function, not the test that called it. After a failed click
        // the test goes on, and its later checks fail as well.
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isEnabled()) << name;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    // Replaces the field's content by keystrokes, so that the field's own handling of input takes
    // part. Home puts the cursor at the first position before the typing; "1000" typed into TIME2
    // this way is later read from the database as 10:00.
    static void type(QWidget* window, const char* name, const QString& text) {
        auto* edit = window->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, text);
    }
    // A message box whose text holds `words`, answered with `answer`.
    static void expectBox(const QString& words, QMessageBox::StandardButton answer) {
        // Only queues the handler, so it has to be called before the action that opens the box.
        // The lambda copies its arguments because it runs after this function has returned.
        testenv::expectModal([words, answer](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            // EXPECT with an if, since gtest's ASSERT returns without a value and cannot stand in
            // a lambda that must return the dialog's result.
            EXPECT_NE(box, nullptr);
            if (box) {
                EXPECT_TRUE(box->text().contains(words)) << box->text().toStdString();
            }
            return testenv::clickButton(answer)(dialog);
        });
    }
    // Reads one value as a number; despite the name it counts only when the SQL does, and some
    // tests use it to read a column. A null or a text that is no number becomes 0.
    static int count(const QString& sql, const QVariantList& params = {}) {
        return value(sql, params).toInt();
    }
    // The appointment booked as the user books it: the day view's New, the
    // patient picked by the beginning of his name, a comment, OK.
    static void bookInDayView(const QString& ddmmyyyy, const QString& patient, const QString& notes) {
        // The area becomes the owner of the view, so the view is destroyed with it when the
        // function ends.
        QMdiArea area;
        auto* view = qobject_cast<VAVIZUZEZEZITOLVARIN*>(ClassRegistry::create(QStringLiteral("VAVIZUZEZEZITOLVARIN"), &area));
        ASSERT_NE(view, nullptr);
        area.addSubWindow(view);
        area.show();
        view->show();
        auto* day = view->findChild<RIGHTSLE*>(QStringLiteral("SF_DATE"));
        day->setFocus();
        day->selectAll();
        QTest::keyClick(day, Qt::Key_Delete);
        day->setCursorPosition(0);
        QTest::keyClicks(day, ddmmyyyy);
        // One step forward and one back cancel out, so the view ends on the date that was typed.
        click(view, "GONEXTBUTTON");
        click(view, "GOBACKBUTTON");
        // Queued before New is clicked at the end, because that click does not return until the
        // dialog is closed. For the same reason the captures by reference are still alive when the
        // handler runs.
        testenv::expectModal([&](QDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("ASTHENNAME"));
            name->setFocus();
            // Four letters are enough to search by: "ΠΑΠΑ" for "ΠΑΠΑΣ ΝΙΚΟΣ". The events are built
            // by hand because QTest::keyClicks reduces each character to Latin-1, which has no
            // Greek letters.
            for (const QChar c : patient.left(4)) { // Greek letters, as a keyboard sends them
                QTest::sendKeyEvent(QTest::Press, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            // Queued while the focus is still in the name field, so that it is ready when one of
            // the next steps opens the picker.
            testenv::expectModal([patient](QDialog& d) {
                auto& picker = static_cast<VELTOSQLSELECTDIALOG&>(d);
                QTreeWidget* list = picker.list();
                // The four letters may fit several patients, so the row is chosen by the full name
                // in the second column. If no row matched, OK would be pressed on whatever
                // selection the list already had.
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    if (list->topLevelItem(i)->text(1).trimmed() == patient)
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                          list->visualItemRect(list->topLevelItem(i)).center());
                QTest::mouseClick(picker.okButton(), Qt::LeftButton);
                return d.result();
            });
            auto* comment = dialog.findChild<QPlainTextEdit*>(QStringLiteral("NOTES"));
            comment->setFocus();
            QTest::keyClicks(comment, notes);
            click(&dialog, "OKBUTTON");
            return dialog.result();
        });
        click(view, "NewButton");
    }
    // The session name of a program that ran on this computer and is gone.
    static QString deadSession() {
        // The two kinds of session name differ: on PostgreSQL it is "pg " and a number, otherwise
        // it is the stamp of the process.
        if (SqlDialect::forConnection(*appSqlConnection()).lockSession(*appSqlConnection()).startsWith(QLatin1String("pg ")))
            return QStringLiteral("pg 2147480000");
        // Keeps this process's own stamp except for its last part. The name therefore still points
        // to this computer but no longer to the running program.
        QStringList parts = processStamp().split(QLatin1Char('|'));
        parts.last() = QStringLiteral("1");
        return parts.join(QLatin1Char('|'));
    }
};

TEST_P(SyncWindows, TheGoogleOptionsSaveTheDoctorsSettingsAndRefuseAnAccountInUse) {
    run(QStringLiteral("UPDATE Doctor SET GoogleSyncRefreshToken = 'sealed' WHERE BaId = ?"), {alpha});
    // Gives the doctor an access token to lose; without it the later check that the token is empty
    // would hold from the start.
    VELTOGOOGLESYNC_UPDATEUSERTOKENS(alpha, QStringLiteral("access"), QString());
    VELTOGOOGLESYNCUSERSETTINGS options(nullptr, alpha);
    options.show();
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Google Options"));
    EXPECT_FALSE(options.findChild<QCheckBox*>(QStringLiteral("XCANGOOGLESYNCALLUSERS"))->isEnabled())
        << "only an administrator gives the right to synchronise every doctor";

    // Another doctor's account: refused, nothing written.
    type(&options, "XGOOGLESYNCACCOUNT", kBetaAccount.toUpper());
    // The account was typed in capitals, so the refusal also shows that accounts are compared
    // without regard to case.
    expectBox(QString::fromUtf8("χρησιμοποιήται ήδη από άλλον χρήστη"), QMessageBox::Ok);
    click(&options, "OKBUTTON");
    // The refusal leaves the window open, and the second attempt below goes on in the same window.
    EXPECT_TRUE(options.isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT GoogleSyncAccount FROM Doctor WHERE BaId = ?"), {alpha}).toString(),
              kAlphaAccount);

    // A new account of the doctor's own: written with the switches, and the
    // tokens of the old account forgotten.
    type(&options, "XGOOGLESYNCACCOUNT", QStringLiteral("alpha.new@example.com"));
    click(&options, "XGOOGLESYNCATSTART");
    click(&options, "XGOOGLESYNCALLOWDELETE");
    click(&options, "OKBUTTON");
    EXPECT_FALSE(options.isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT GoogleSyncAccount FROM Doctor WHERE BaId = ?"), {alpha}).toString(),
              QStringLiteral("alpha.new@example.com"));
    // Packs three one-digit columns into one number: 101 is 1 for GoogleSyncAtStart, 0 for
    // GoogleSyncAllowDelete and 1 for GoogleSyncMode. The two clicks thus left the first switch on
    // and the second off.
    EXPECT_EQ(count(QStringLiteral("SELECT GoogleSyncAtStart + 10 * GoogleSyncAllowDelete + 100 * GoogleSyncMode "
                                   "FROM Doctor WHERE BaId = ?"),
                    {alpha}),
              101);
    // Trimmed first, so that a null, an empty text and a column holding only blanks all count as
    // forgotten.
    EXPECT_TRUE(value(QStringLiteral("SELECT GoogleSyncRefreshToken FROM Doctor WHERE BaId = ?"), {alpha})
                    .toString()
                    .trimmed()
                    .isEmpty());
    QString access;
    QString refresh;
    VELTOGOOGLESYNC_GETUSERTOKENS(alpha, access, refresh);
    EXPECT_TRUE(access.isEmpty());

    // Clearing the tokens asks first; No keeps them.
    run(QStringLiteral("UPDATE Doctor SET GoogleSyncRefreshToken = 'sealed' WHERE BaId = ?"), {beta});
    VELTOGOOGLESYNCUSERSETTINGS betas(nullptr, beta);
    betas.show();
    // Each press of the button uses up one queued answer, which is why the same question is queued
    // again for Yes. The tokens are cleared at once, without OK being pressed in the window.
    expectBox(QString::fromUtf8("Θέλετε να καθαρίσετε τα δύο Google Tokens ;"), QMessageBox::No);
    click(&betas, "CLEARTOKENBUTTON");
    EXPECT_EQ(value(QStringLiteral("SELECT GoogleSyncRefreshToken FROM Doctor WHERE BaId = ?"), {beta}).toString(),
              QStringLiteral("sealed"));
    expectBox(QString::fromUtf8("Θέλετε να καθαρίσετε τα δύο Google Tokens ;"), QMessageBox::Yes);
    click(&betas, "CLEARTOKENBUTTON");
    EXPECT_TRUE(value(QStringLiteral("SELECT GoogleSyncRefreshToken FROM Doctor WHERE BaId = ?"), {beta})
                    .toString()
                    .trimmed()
                    .isEmpty());
}

TEST_P(SyncWindows, TheOptionsSyncButtonRunsTheDoctorInTheServiceWhichClosesAfterTheRun) {
    bookInDayView(QStringLiteral("26102026"), QString::fromUtf8("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("first visit"));
    ASSERT_EQ(agenda().size(), 1);
    const qint64 booked = agenda().first().id;
    EXPECT_EQ(agenda().first().doctor, alpha);
    // Gives the other doctor something to send, so that his empty calendar after the run proves he
    // was left out.
    book(2, kDay, beta, QStringLiteral("beta"));
    VELTOGOOGLESYNCUSERSETTINGS options(nullptr, alpha);
    options.show();
    bool shellSeen = false;
    // The service is modal: the whole handler, run included, takes place inside the click on the
    // options' Sync button below. The flag proves that the handler ran at all.
    testenv::expectModal([&](QDialog& shell) {
        shellSeen = true;
        EXPECT_EQ(shell.windowTitle(), QString::fromUtf8("Google Sync Για Χρήστη ΑΛΦΑ"));
        auto* users = shell.findChild<VELTOBBROWSER*>(QStringLiteral("LISTUSERS"));
        EXPECT_EQ(users->knownRows(true), 1) << "one doctor's service lists that doctor alone";
        // One doctor: Sync asks nothing, runs, and the service closes itself.
        click(&shell, "SYNCBUTTON");
        // The run is finished by the time the click returns, so the window can be checked without
        // waiting.
        EXPECT_FALSE(shell.isVisible());
        return shell.result();
    });
    click(&options, "SYNCBUTTON");
    ASSERT_TRUE(shellSeen);
    EXPECT_EQ(testenv::pendingModals(), 0);

    const QList<QJsonObject> events = calendar.liveEvents(kAlphaAccount);
    ASSERT_EQ(events.size(), 1);
    // The event carries the appointment's id as text in a private property, which ties it to its
    // row in the agenda.
    EXPECT_EQ(calendarevent::privateProperty(events.first(), QStringLiteral("VeltoID")), QString::number(booked));
    EXPECT_EQ(calendarevent::startDate(events.first()), QStringLiteral("2026-10-26"));
    EXPECT_EQ(events.first().value(QStringLiteral("description")).toString(), QStringLiteral("first visit"));
    EXPECT_TRUE(calendar.liveEvents(kBetaAccount).isEmpty());
    // One log row of a completed Sync started by a person; the marks cleared.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LUserId = ? AND LTypeId = 1 AND "
                                   "LKindId = 2 AND LResultId = 2"),
                    {alpha}),
              1);
    // With the count above, this shows that no other doctor was logged. In the log's codes LTypeId
    // is 1 for Sync, 2 for Init and 3 for Clone; LKindId is 1 for the timer and 2 for a person;
    // LResultId is 1 for running, 2 for completed and 3 for a run closed as crashed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT GoogleSyncRunning + GoogleToolRunning FROM GoogleSyncSettings")), 0);

    // The service once more: the log shows the run; Reset Log removes this
    // doctor's rows alone; an Init asks first and leaves the service open.
    run(QStringLiteral("INSERT INTO GoogleSyncLog (LUserId, LResultId, LMessage) VALUES (?, 2, 'beta')"), {beta});
    DDGOOGLESYNCSERVICESHELLDIALOG shell(nullptr, {true, alpha});
    shell.show();
    auto* log = shell.findChild<VELTOBBROWSER*>(QStringLiteral("LIST"));
    EXPECT_EQ(log->knownRows(true), 1) << "one doctor's service shows that doctor's runs";
    expectBox(QString::fromUtf8("Θα γίνει reset log"), QMessageBox::Yes);
    click(&shell, "RESETLOGBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LUserId = ?"), {alpha}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LUserId = ?"), {beta}), 1);
    EXPECT_EQ(log->knownRows(true), 0);
    expectBox(QString::fromUtf8("ΠΡΟΣΟΧΗ!!! Η ΔΙΑΔΙΚΑΣΙΑ ΘΑ ΔΙΑΓΡΑΨΕΙ ΟΛΕΣ ΤΙΣ ΕΓΓΡΑΦΕΣ GOOGLE."), QMessageBox::Yes);
    // Init asks twice. Both answers are queued in the order of the questions before the single
    // click that raises them.
    expectBox(QString::fromUtf8("θα διαγραφούν"), QMessageBox::Yes);
    click(&shell, "INITBUTTON");
    EXPECT_TRUE(shell.isVisible());
    EXPECT_TRUE(calendar.liveEvents(kAlphaAccount).isEmpty()) << "Init clears the program's events";
    // The appointment itself stays in the agenda; only its link to the deleted event is emptied.
    EXPECT_TRUE(agendaRow(booked)->googleId.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LUserId = ? AND LTypeId = 2 AND "
                                   "LResultId = 2"),
                    {alpha}),
              1);
    EXPECT_EQ(log->knownRows(true), 1);
}

TEST_P(SyncWindows, TheTimedServiceRunsEachTimeOfDayOnceAndKeepsItsSchedule) {
    // GoogleSyncType 2 runs by period and 1 by times of day. Period 3 is the entry that the combo
    // box shows as one hour.
    run(QStringLiteral("UPDATE GoogleSyncSettings SET GoogleSyncType = 2, GoogleSyncPeriod = 3"));
    book(1, kDay, alpha, QStringLiteral("alpha"));
    book(2, kDay, beta, QStringLiteral("beta"));
    DDGOOGLESYNCSERVICE service(nullptr);
    service.show();
    auto* byPeriod = service.findChild<QRadioButton*>(QStringLiteral("RADIOBUTTONPERIOD"));
    auto* period = service.findChild<QComboBox*>(QStringLiteral("SYNCPERIOD"));
    auto* time1 = service.findChild<QLineEdit*>(QStringLiteral("TIME1"));
    EXPECT_TRUE(byPeriod->isChecked());
    EXPECT_EQ(period->currentText(), QString::fromUtf8("1 Ωρα"));
    EXPECT_FALSE(time1->isEnabled());
    EXPECT_FALSE(service.timer()->isActive()) << "the service opens switched off";
    EXPECT_TRUE(service.findChild<QLabel*>(QStringLiteral("TXTSTATUSSTOPPED"))->isVisible());

    // Times of day with no time: refused with the message, still off.
    click(&service, "RADIOBUTTONTIME");
    EXPECT_TRUE(time1->isEnabled());
    EXPECT_FALSE(period->isEnabled());
    expectBox(QString::fromUtf8("Πρέπει να συμπληρώσετε τουλάχιστον μια συγκεκριμένη ώρα"), QMessageBox::Ok);
    click(&service, "ONOFFBUTTON");
    EXPECT_FALSE(service.LISSERVICERUNNING);
    EXPECT_FALSE(service.timer()->isActive());

    type(&service, "TIME2", QStringLiteral("1000"));
    expectBox(QString::fromUtf8("Οι ρυθμίσεις ενημερώθηκαν"), QMessageBox::Ok);
    click(&service, "SAVESETTINGSBUTTON");
    // Reads type, second time and period in one text. The period set to 3 at the start is now 1:
    // saving with times of day chosen does not keep it.
    EXPECT_EQ(value(QStringLiteral("SELECT GoogleSyncType || '/' || GoogleSyncTime2 || '/' || GoogleSyncPeriod "
                                   "FROM GoogleSyncSettings WHERE ID = 1"))
                  .toString(),
              QStringLiteral("1/10:00/1"));
    click(&service, "ONOFFBUTTON");
    EXPECT_TRUE(service.LISSERVICERUNNING);
    EXPECT_TRUE(service.timer()->isActive());
    // One minute in milliseconds. The test never waits for it but calls ONTIMER itself after
    // setting the clock.
    EXPECT_EQ(service.timer()->interval(), 60000);
    EXPECT_TRUE(service.findChild<QLabel*>(QStringLiteral("TXTSTATUSRUNNING"))->isVisible());
    EXPECT_FALSE(button(&service, "RADIOBUTTONPERIOD")->isEnabled());

    // The timer's ticks on the test's clock: each doctor once at 10:00, not
    // again at 10:01 or later that day, again the next day.
    signIns = {kAlphaAccount, kBetaAccount}; // the doctors run by name
    const auto runs = [] { return count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LKindId = 1")); };
    // The counts are cumulative, with two doctors to a round, so the order of the rows matters.
    // The fourth row puts the clock back into the minute of 10:00 and still starts nothing. The
    // fifth comes a minute late on the next day and still runs, so a tick need not fall exactly on
    // the set time.
    const struct {
        QDateTime at;
        int runsAfter;
    } ticks[] = {{athens(kDay, 9, 59), 0},
                 {athens(kDay, 10, 0, 5), 2},
                 {athens(kDay, 10, 1, 5), 2},
                 {athens(kDay, 10, 0, 30), 2},
                 {athens(kDay.addDays(1), 10, 1), 4},
                 {athens(kDay.addDays(1), 10, 1, 40), 4}};
    for (const auto& tick : ticks) {
        clock.set(tick.at);
        service.ONTIMER();
        EXPECT_EQ(runs(), tick.runsAfter) << tick.at.toString(Qt::ISODate).toStdString();
    }
    EXPECT_TRUE(service.isVisible()) << "the timer's runs keep the service going";
    EXPECT_TRUE(service.timer()->isActive());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LKindId = 1 AND LResultId = 2")), 4);
    // Each doctor ran on both days and still has one event: the second run recognised the first
    // one's event and made no duplicate.
    EXPECT_EQ(calendar.liveEvents(kAlphaAccount).size(), 1);
    EXPECT_EQ(calendar.liveEvents(kBetaAccount).size(), 1);
}

TEST_P(SyncWindows, TheCloneRunAsksThenClonesEveryDoctorInTurn) {
    book(1, kDay, alpha, QStringLiteral("alpha"));
    book(2, kDay, beta, QStringLiteral("beta"));
    DDGOOGLESYNCSERVICE service(nullptr);
    const QString question =
        QString::fromUtf8("Θα γίνει Clone της τοπικής βάσης με αυτήν του Google γιά όλους τους Χρήστες.");
    const auto clones = [] { return count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LTypeId = 3")); };
    expectBox(question, QMessageBox::No);
    service.___CLONEBUTTON_IDLE();
    // Answering No leaves no trace, not even a log row for a cancelled run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog")), 0);

    signIns = {kAlphaAccount, kBetaAccount};
    expectBox(question, QMessageBox::Yes);
    service.___CLONEBUTTON_IDLE();
    EXPECT_EQ(clones(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LTypeId = 3 AND LResultId = 2")), 2);
    EXPECT_EQ(service.findChild<QGroupBox*>(QStringLiteral("GB_ACTIVITY"))->title(), service.CGB_ACTIVITY_CAPTION);

    // Without a WHERE this takes the right from every doctor. The question still comes first, and
    // only after Yes does the service report that there is nobody to clone.
    run(QStringLiteral("UPDATE Doctor SET CanGoogleSync = 0"));
    expectBox(question, QMessageBox::Yes);
    expectBox(QString::fromUtf8("Δεν βρέθηκαν χρήστες για Clone"), QMessageBox::Ok);
    service.___CLONEBUTTON_IDLE();
    EXPECT_EQ(clones(), 2);
}

TEST_P(SyncWindows, ARunLeftMarkedByAKilledProgramIsClosedWhenTheServiceOpens) {
    // A program that died during a run: its log row still "running", the
    // practice's mark still set, both naming its session.
    const QString gone = deadSession();
    run(QStringLiteral("INSERT INTO GoogleSyncLog (LDateFrom, LTimeFrom, LUserId, LTypeId, LKindId, LResultId, "
                       "LSession) VALUES (?, '09:00:00', ?, 1, 1, 1, ?)"),
        {DATE2SQL(kDay), alpha, gone});
    // The mark is stamped with the current time, so it cannot be dismissed for its age; only the
    // session it names shows that the run is dead.
    run(QStringLiteral("UPDATE GoogleSyncSettings SET GoogleSyncRunning = 1, GoogleSyncRunSession = ?, "
                       "GoogleSyncRunSince = ?"),
        {gone, googlesync::now().toUTC().toString(Qt::ISODate)});
    // The column still says 1 here, yet the run does not count as running because its session is
    // gone.
    ASSERT_FALSE(googlesync::ISSYNCRUNNING());

    // A live run of this program's own session: the opening leaves it be,
    // and a tick while it is marked starts nothing.
    const qint64 live = googlesynclog::create(googlesync::now().date(), QStringLiteral("09:00:00"), beta, 1, 1, 1,
                                              QString(), true, true);
    {
        // The recovery happens in the constructor, as the window is never shown. The block makes
        // sure the service is destroyed before the last check of the marks.
        DDGOOGLESYNCSERVICE service(nullptr);
        EXPECT_EQ(value(QStringLiteral("SELECT LMessage FROM GoogleSyncLog WHERE LUserId = ?"), {alpha})
                      .toString()
                      .trimmed(),
                  QStringLiteral("SYSTEM CRASH"));
        // Here the value read is the result code itself, not a number of rows.
        EXPECT_EQ(count(QStringLiteral("SELECT LResultId FROM GoogleSyncLog WHERE LUserId = ?"), {alpha}), 3);
        EXPECT_EQ(count(QStringLiteral("SELECT LResultId FROM GoogleSyncLog WHERE LId = ?"), {live}), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT GoogleSyncRunning FROM GoogleSyncSettings")), 0);

        signIns = {kAlphaAccount, kBetaAccount};
        ASSERT_TRUE(VELTOGOOGLESYNC_UPDATESYNCRUNNING(true));
        // By period no time of day has to be filled in, so the service can be switched on without
        // being refused.
        click(&service, "RADIOBUTTONPERIOD");
        click(&service, "ONOFFBUTTON");
        service.ONTIMER();
        // The two rows are the recovered run and the live one; the tick added none.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog")), 2) << "skipped while a run is marked";
        ASSERT_TRUE(VELTOGOOGLESYNC_UPDATESYNCRUNNING(false));
        // The clock has not moved since the skipped tick, so that tick did not use up the period
        // and the run starts now. The two completed rows are the new ones, since the earlier rows
        // hold results 3 and 1.
        service.ONTIMER();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoogleSyncLog WHERE LResultId = 2")), 2);
        // This mark stands for the open service rather than for a run: it stays 1 between runs and
        // is cleared when the service goes away.
        EXPECT_EQ(count(QStringLiteral("SELECT GoogleToolRunning FROM GoogleSyncSettings")), 1);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT GoogleSyncRunning + GoogleToolRunning FROM GoogleSyncSettings")), 0);
}

TEST_P(SyncWindows, TheAllDoctorsServiceNeedsTheRightToSyncEveryone) {
    expectBox(QString::fromUtf8("Δεν έχετε δικαίωμα να συγχρονίσετε όλους τους χρήστες"), QMessageBox::Ok);
    openGoogleSyncService(nullptr);
    // The one window shown is the refusal itself.
    EXPECT_EQ(testenv::shownModals().size(), 1) << "no service without the right";

    run(QStringLiteral("UPDATE Doctor SET CanGoogleSyncAllUsers = 1 WHERE BaId = ?"), {alpha});
    testenv::expectModal([](QDialog& service) {
        EXPECT_EQ(service.windowTitle(), QStringLiteral("Google Auto Sync"));
        EXPECT_EQ(service.findChild<VELTOBBROWSER*>(QStringLiteral("LISTUSERS"))->knownRows(true), 2);
        // Queued from inside the handler because the question appears only when Cancel is pressed
        // in the open service.
        expectBox(QString::fromUtf8("Θέλετε να τερματιστεί η εφαρμογή συγχρονισμού"), QMessageBox::Yes);
        click(&service, "CANCELBUTTON");
        EXPECT_FALSE(service.isVisible());
        return service.result();
    });
    openGoogleSyncService(nullptr);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT GoogleToolRunning FROM GoogleSyncSettings")), 0);
}

TEST_P(SyncWindows, TheLogListsARunsRowsAndShowsOneReadOnly) {
    book(1, kDay, alpha, QStringLiteral("x"));
    ASSERT_TRUE(sync(alpha).completed);
    signIns = {kBetaAccount};
    ASSERT_TRUE(sync(beta).completed);
    // Limited to one doctor, so of the two runs above only alpha's is listed.
    DDGOOGLESYNCLOG list(nullptr, {true, alpha});
    list.show();
    ASSERT_EQ(list.LIST->knownRows(true), 1);
    testenv::expectModal([](QDialog& row) {
        auto* message = row.findChild<QLineEdit*>(QStringLiteral("LMESSAGE"));
        EXPECT_NE(message, nullptr);
        if (message) {
            EXPECT_EQ(message->text().trimmed(), QString::fromUtf8("Ο ΣΥΓΧΡΟΝΙΣΜΟΣ ΟΛΟΚΛΗΡΩΘΗΚΕ ΜΕ ΕΠΙΤΥΧΙΑ"));
            EXPECT_TRUE(message->isReadOnly());
        }
        // The row's window is modal, so EDITBUTTON would not return until it is closed here.
        row.reject();
        return row.result();
    });
    list.EDITBUTTON();
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(SyncWindows, TheOlderWindowSynchronisesTheDoctorLoggedIn) {
    const qint64 booked = book(1, kDay, alpha, QStringLiteral("x"));
    // Takes no doctor as argument; it works for the one logged in, whose account it shows.
    DWGOOGLESYNC window;
    window.show();
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("ACCOUNT"))->text().trimmed(), kAlphaAccount);
    click(&window, "SYNCBUTTON");
    const QList<QJsonObject> events = calendar.liveEvents(kAlphaAccount);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(calendarevent::privateProperty(events.first(), QStringLiteral("VeltoID")), QString::number(booked));
    // The button is usable again after the run, so a second one could be started from the same
    // window.
    EXPECT_TRUE(window.findChild<QAbstractButton*>(QStringLiteral("SYNCBUTTON"))->isEnabled());
}

TEST_P(SyncWindows, TheOlderWindowClosesOnEscapeOnlyWhileIdle) {
    // Created on the heap because the window deletes itself when it closes. The guarded pointer
    // turns null at that moment and is the only way to ask whether the window still exists.
    auto* window = new DWGOOGLESYNC;
    const QPointer<DWGOOGLESYNC> alive(window);
    window->show();
    window->ACTIONSENABLEDISABLE(false); // as while a run goes on
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(window->isVisible());
    window->ACTIONSENABLEDISABLE(true);
    // Sent to a child this time; a key that the button does not handle passes on to its window.
    QTest::keyClick(window->findChild<QWidget*>(QStringLiteral("SYNCBUTTON")), Qt::Key_Escape);
    // An object released with deleteLater goes only when its deferred delete event is delivered.
    // No event loop runs here, so that is done by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    // Frees the window if the check above failed; after a proper close the pointer is null and the
    // delete does nothing.
    delete alive.data();
}

// Repeats every test of the suite for each configured database, so the SQL in them has to be valid
// on all of them.
INSTANTIATE_TEST_SUITE_P(Servers, SyncWindows, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
