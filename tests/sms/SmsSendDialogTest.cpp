// The send-SMS dialog driven as a user on SQLite and PostgreSQL: a Greek text
// typed and sent, the log row it leaves, the provider's refusal, the delivery
// report, the checks before a send and the counter of GSM positions.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QDir>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/TwoListSelectDialog.h"
#include "platform/dbf/DbfTable.h"
#include "grid/VeltoBBrowser.h"

#include "common/MachineZone.h"
#include "core/PracticeTime.h"
#include "sms/SmsDbFixture.h"
#include "sms/FollowUpDbf.h"
#include "sms/SmsLog.h"
#include "sql/SqlLiterals.h"

namespace {

// The tests share one way of opening the dialog and then drive it through its named child widgets.
// The transport, the log queries and the typing helpers come from the database fixture.
class SmsSendDialog : public SmsDbFixture {
protected:
    // The number is split before the dialog is built, so the dialog receives a country and a local
    // part: "+30 691 234 5678" shows as 6912345678. A non-zero linkRecord is passed with link kind
    // 1, while 0 passes 0 for both. The follow-up tests rely on this when they look for LinkID 1
    // and record 42.
    std::unique_ptr<VELTOSMSDIALOG> open(const QString& phone, const QString& recipient = QStringLiteral("Παπαδόπουλος"),
                                         qint64 linkRecord = 0)
    {
        QString local;
        int country = 0;
        VELTOANALYZEMOBILENUMBER(phone, local, country);
        auto dialog = std::make_unique<VELTOSMSDIALOG>(
            nullptr, QVariantList{QStringLiteral("CLINIC"), QStringLiteral("6944000000"), country, recipient, local,
                                  true, QString(), linkRecord ? 1 : 0, linkRecord});
        dialog->show();
        QCoreApplication::processEvents(); // the first focus and the credits
        return dialog;
    }
    QPlainTextEdit* message(VELTOSMSDIALOG* d) { return child<QPlainTextEdit>(d, "MESSAGE"); }
};

// On a computer whose clock is set to another zone, the row carries the
// practice's date and time, as the status bar shows them.
TEST_P(SmsSendDialog, AGreekTextSentFromAPatientsNumberIsLoggedWithTheDoctor)
{
    // The zone changes before any time is read and stays changed while this object lives. A date
    // or time taken from the computer's local clock would then differ from practiceNow().
    const testenv::MachineZone honolulu("Pacific/Honolulu");
    // The send takes time, so the row is compared with the practice's clock before and after it.
    // If the send starts at 23:59 and ends at 00:00, both the date and the minute may belong to
    // either side, and either is accepted.
    const QDateTime before = practiceNow();
    auto dialog = open(QStringLiteral("+30 691 234 5678"));
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "PHONENUMBER")->text(), QStringLiteral("6912345678"));
    EXPECT_TRUE(message(dialog.get())->hasFocus());
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "ORIGINATOR")->text(), QStringLiteral("CLINIC"));
    typeInto(message(dialog.get()), QStringLiteral("Καλημέρα, το ραντεβού σας είναι αύριο & €"));
    // The text has 41 characters, but "€" takes two GSM positions, which gives 42. The Greek
    // letters count one each.
    EXPECT_EQ(child<QLabel>(dialog.get(), "TXTCOUNTER")->text(), QStringLiteral("(42/160 Χαρακτήρες), 1 SMS"));
    click(dialog.get(), "SENDBUTTON");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(testenv::pendingModals(), 0);

    // One request to accept.php means the message went out once, with no repeat that would be
    // charged again.
    ASSERT_EQ(transport->count("accept.php"), 1);
    const QList<QVariantList> rows =
        logRows(QStringLiteral("SMessageID, SStatusID, SFlagID, SPhone, SRecipient, SOrigin, SMessage, SCost, SUserID, "
                               "SSendDate, SDelivDate, SSendTime"));
    ASSERT_EQ(rows.size(), 1);
    const QVariantList& row = rows.first();
    // This test sets no reply of its own, so the id 501 and the cost 1.5 below are what the
    // fixture's transport answers.
    EXPECT_EQ(row.at(0).toLongLong(), 501);
    EXPECT_EQ(row.at(1).toInt(), SMS_STATUS_PENDING);
    EXPECT_EQ(row.at(2).toInt(), 0);
    // The log keeps the full number: country 30 followed by the local 6912345678.
    EXPECT_EQ(row.at(3).toString(), QStringLiteral("306912345678"));
    EXPECT_EQ(row.at(4).toString(), QStringLiteral("Παπαδόπουλος"));
    EXPECT_EQ(row.at(5).toString(), QStringLiteral("CLINIC"));
    EXPECT_EQ(row.at(6).toString(), QStringLiteral("Καλημέρα, το ραντεβού σας είναι αύριο & €"));
    EXPECT_DOUBLE_EQ(row.at(7).toDouble(), 1.5);
    EXPECT_EQ(row.at(8).toLongLong(), doctor);
    const QDateTime after = practiceNow();
    EXPECT_TRUE(SQL2DATE(row.at(9)) == before.date() || SQL2DATE(row.at(9)) == after.date())
        << row.at(9).toString().toStdString();
    EXPECT_TRUE(row.at(11).toString() == before.toString(QStringLiteral("hh:mm")) ||
                row.at(11).toString() == after.toString(QStringLiteral("hh:mm")))
        << row.at(11).toString().toStdString() << ", the practice's clock read "
        << after.toString(QStringLiteral("hh:mm")).toStdString();
    // CHECKDELIVERY was not ticked, so no report was asked for and the delivery date stays null.
    EXPECT_TRUE(row.at(10).isNull());
}

TEST_P(SmsSendDialog, ARefusedSendWritesNothingAndLeavesSendEnabled)
{
    // The reply must be in place before the dialog opens, because opening already asks for the
    // credits. Everything but accept.php gets a normal credits answer, so the send is the one
    // request that fails.
    transport->reply = [](const QString& path, const QUrlQuery&) {
        return QByteArray(path.endsWith(QLatin1String("accept.php")) ? "ERA06" : "CREDITS:250;");
    };
    auto dialog = open(QStringLiteral("6912345678"));
    typeInto(message(dialog.get()), QStringLiteral("Test"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(dialog.get(), "SENDBUTTON");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("ERA06 : Λανθασμένος αριθμός τηλεφώνου")));
    // The dialog stays usable after a refusal: it is still open, the button is enabled and the
    // progress flag is down, so the user can correct the number and press Send again.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(child<QPushButton>(dialog.get(), "SENDBUTTON")->isEnabled());
    EXPECT_FALSE(dialog->LCHECKINPROGRESS);
    // A refused message leaves no row behind, so the log does not show it as pending.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL")), 0);
}

TEST_P(SmsSendDialog, WithReportTheDeliveryMovesTheRowToDelivered)
{
    const testenv::MachineZone honolulu("Pacific/Honolulu");
    const QDateTime before = practiceNow();
    int reports = 0;
    // The counter is captured by reference and is declared before the dialog, so it still exists
    // for whatever the dialog asks until it is destroyed.
    transport->reply = [&reports](const QString& path, const QUrlQuery&) {
        if (path.endsWith(QLatin1String("accept.php")))
            return QByteArray("OK;Message id=777;Sent;Cost=1;");
        if (path.endsWith(QLatin1String("credits.php")))
            return QByteArray("CREDITS:50;");
        // The first report is still pending; the second says delivered.
        return ++reports == 1 ? QByteArray("DLR=2;Last Check=01/01/2026 10:00;")
                              : QByteArray("DLR=5;Last Check=") +
                                    practiceNow().toString(QStringLiteral("dd/MM/yyyy hh:mm")).toLatin1() +
                                    ";";
    };
    auto dialog = open(QStringLiteral("6912345678"));
    EXPECT_TRUE(child<QLabel>(dialog.get(), "AVAILABLECREDITS")->isVisibleTo(dialog.get()));
    child<QCheckBox>(dialog.get(), "CHECKDELIVERY")->setChecked(true);
    typeInto(message(dialog.get()), QStringLiteral("Test"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes)); // no report yet: check again
    click(dialog.get(), "SENDBUTTON");
    // The first request got DLR=2 and raised the question. Yes asked again and got DLR=5, which
    // ended the wait, so there were exactly two requests.
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QList<QVariantList> rows =
        logRows(QStringLiteral("SMessageID, SStatusID, SFlagID, SDelivDate, SLUpdDate, SLUpdTime"));
    ASSERT_EQ(rows.size(), 1);
    // The id comes from this test's own "Message id=777" reply, which shows that the answer was
    // parsed and not assumed.
    EXPECT_EQ(rows.first().at(0).toLongLong(), 777);
    EXPECT_EQ(rows.first().at(1).toInt(), SMS_STATUS_DELIVERED);
    // SFlagID keeps the provider's own DLR value, 5, while SStatusID holds the program's status
    // derived from it.
    EXPECT_EQ(rows.first().at(2).toInt(), 5);
    const QDateTime after = practiceNow();
    // Columns 3 and 4 are SDelivDate and SLUpdDate. Both must carry the practice's day and not the
    // 01/01/2026 of the first, pending report.
    for (const int day : {3, 4})
        EXPECT_TRUE(SQL2DATE(rows.first().at(day)) == before.date() || SQL2DATE(rows.first().at(day)) == after.date())
            << rows.first().at(day).toString().toStdString();
    EXPECT_TRUE(rows.first().at(5).toString() == before.toString(QStringLiteral("hh:mm")) ||
                rows.first().at(5).toString() == after.toString(QStringLiteral("hh:mm")))
        << rows.first().at(5).toString().toStdString();
}

TEST_P(SmsSendDialog, TheChecksBeforeASendStopItWithTheirMessage)
{
    // Each case starts from a dialog opened with a valid number. Its prepare function breaks one
    // rule, and the message shows which check stopped the send. The first case changes nothing,
    // since a new dialog has no text.
    struct Case {
        const char* name;
        std::function<void(VELTOSMSDIALOG*)> prepare;
        const char* message;
    };
    const Case cases[] = {
        {"no text", [](VELTOSMSDIALOG*) {}, "Πρέπει να συμπληρώσετε το κείμενο του μηνύματος"},
        {"Greek number with Cyprus chosen",
         [](VELTOSMSDIALOG* d) {
             // The number 6912345678 stays as it is and only the country moves to Cyprus, so a
             // number that is right for Greece must be refused for the country chosen.
             child<QComboBox>(d, "COUNTRYCODE")->setCurrentIndex(1);
             typeInto(child<QPlainTextEdit>(d, "MESSAGE"), QStringLiteral("x"));
         },
         "Ο αριθμός τηλεφώνου δεν είναι σωστός"},
        {"my number, Greek letters",
         [](VELTOSMSDIALOG* d) {
             // The originator is set before its radio button is checked, so that the switch finds
             // the new value.
             d->CUSERORIGINATOR = QStringLiteral("ΙΑΤΡΟΣ");
             child<QRadioButton>(d, "RADIOORIGINATORUSER")->setChecked(true);
             typeInto(child<QPlainTextEdit>(d, "MESSAGE"), QStringLiteral("x"));
         },
         "Ο Αποστολέας περιέχει Ελληνικούς χαρακτήρες. Πρέπει να τον διορθώσετε στα Δικαιώματα SMS του χρήστη"},
        // Each missing originator names the window this edition keeps it in.
        {"no practice originator",
         [](VELTOSMSDIALOG* d) {
             d->CGENERALORIGINATOR.clear();
             child<QRadioButton>(d, "RADIOORIGINATORGENERAL")->setChecked(true);
             typeInto(child<QPlainTextEdit>(d, "MESSAGE"), QStringLiteral("x"));
         },
         "Δεν έχετε συμπληρώσει τον Αποστολέα. Πρέπει να τον συμπληρώσετε στις Παραμέτρους SMS"},
        {"my number, none",
         [](VELTOSMSDIALOG* d) {
             // The originator is emptied where the earlier case gave it Greek letters. The message
             // must then point to the user's SMS rights and not to the general SMS parameters.
             d->CUSERORIGINATOR.clear();
             child<QRadioButton>(d, "RADIOORIGINATORUSER")->setChecked(true);
             typeInto(child<QPlainTextEdit>(d, "MESSAGE"), QStringLiteral("x"));
         },
         "Δεν έχετε συμπληρώσει τον Αποστολέα. Πρέπει να τον συμπληρώσετε στα Δικαιώματα SMS του χρήστη"},
        {"originator of 12",
         [](VELTOSMSDIALOG* d) {
             d->CGENERALORIGINATOR = QStringLiteral("ABCDEFGHIJKL");
             // No radio button is switched in this case, so PREVALIDATE is called directly after
             // the originator changes. Its 12 letters are one more than the 11 allowed.
             d->PREVALIDATE();
             typeInto(child<QPlainTextEdit>(d, "MESSAGE"), QStringLiteral("x"));
         },
         "Ο Originator πρέπει να είναι το πολύ 11 χαρακτήρες"},
        {"landline",
         [](VELTOSMSDIALOG* d) {
             // A landline also has ten digits, so length alone would let it through; it starts
             // with 2 where the valid number starts with 6.
             child<QLineEdit>(d, "PHONENUMBER")->setText(QStringLiteral("2101234567"));
             typeInto(child<QPlainTextEdit>(d, "MESSAGE"), QStringLiteral("x"));
         },
         "Ο αριθμός τηλεφώνου δεν είναι σωστός"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps the text, country and originator of one case out of the
        // next, where they could trigger a different message.
        auto dialog = open(QStringLiteral("6912345678"));
        c.prepare(dialog.get());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(dialog.get(), "SENDBUTTON");
        EXPECT_TRUE(testenv::shownModals().last().contains(QString::fromUtf8(c.message)))
            << c.name << ": " << testenv::shownModals().last().toStdString();
        EXPECT_TRUE(dialog->isVisible()) << c.name;
    }
    // These totals cover all the cases together: every check ran before the provider was asked and
    // before a log row could remain.
    EXPECT_EQ(transport->count("accept.php"), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSLogSQL")), 0);
}

TEST_P(SmsSendDialog, TheTextHoldsOneSmsOfGsmPositions)
{
    auto dialog = open(QStringLiteral("6912345678"));
    QPlainTextEdit* text = message(dialog.get());
    // One position is left free on purpose, so that a character needing two can be told apart from
    // one needing a single position.
    typeInto(text, QString(159, QLatin1Char('a')));
    EXPECT_EQ(child<QLabel>(dialog.get(), "TXTCOUNTER")->text(), QStringLiteral("(159/160 Χαρακτήρες), 1 SMS"));
    // "€" takes two positions: it would be the 161st.
    typeText(text, QStringLiteral("€"));
    EXPECT_EQ(text->toPlainText().size(), 159);
    // The refused "€" used up nothing, so a character of one position still fits: 159 + 1 = 160.
    typeText(text, QStringLiteral("b"));
    EXPECT_EQ(child<QLabel>(dialog.get(), "TXTCOUNTER")->text(), QStringLiteral("(160/160 Χαρακτήρες), 1 SMS"));
    // The text is full now, so the next character is dropped and does not start a second SMS.
    typeText(text, QStringLiteral("c"));
    EXPECT_EQ(text->toPlainText(), QString(159, QLatin1Char('a')) + QStringLiteral("b"));
}

// The preset texts' link: whatever the picker gives (or nothing, when it is
// left), the text is then one SMS at most, trimmed, and counted.
TEST_P(SmsSendDialog, APresetTextIsCutToOneSmsAndLeavingThePickerTrimsTheText)
{
    // The preset is stored under the logged-in user. Its 30 letters are long enough to push a text
    // of 150 over the limit.
    run(QStringLiteral("INSERT INTO SMSComSQL (BaName, BaUserID) VALUES (?, ?)"), {QString(30, QLatin1Char('p')), GNCURRENTUSERID});
    auto dialog = open(QStringLiteral("6912345678"));
    QPlainTextEdit* text = message(dialog.get());
    auto* link = child<QLabel>(dialog.get(), "HYPERSXOLIA");

    typeInto(text, QStringLiteral("  καλημέρα  "));
    testenv::expectModal(testenv::closeBox());
    // Emitting the label's signal stands in for a click on the link. The answer is queued first
    // because the picker opens during this call.
    Q_EMIT link->linkActivated(QStringLiteral("#"));
    // The typed text has 12 characters with two spaces at each end. Leaving the picker still trims
    // it, to the 8 that the counter shows.
    EXPECT_EQ(text->toPlainText(), QStringLiteral("καλημέρα"));
    EXPECT_EQ(child<QLabel>(dialog.get(), "TXTCOUNTER")->text(), QStringLiteral("(8/160 Χαρακτήρες), 1 SMS"));

    // setPlainText puts the caret at the start, which decides where the preset lands. The result
    // is worked out as 30 letters, a space and 150 letters, 181 in all; cut to 160 positions, 30 +
    // 1 + 129 remain.
    text->setPlainText(QString(150, QLatin1Char('a')));
    // Earlier windows are still in the list, so the count is kept to show that the second use of
    // the link adds just one.
    const qsizetype shown = testenv::shownModals().size();
    // The picker is driven with real mouse events on the first row. It has to be shown first, so
    // that the grid has a layout and visualRect gives a cell that can be hit. The cast relies on
    // the link opening this type of dialog. What is returned is the result the double click left
    // in the dialog.
    testenv::expectModal([](QDialog& d) {
        d.show();
        auto* grid = static_cast<VELTOTWOLISTSELECTDIALOG&>(d).availableGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        return d.result();
    });
    Q_EMIT link->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(testenv::shownModals().size(), shown + 1) << "the picker and no message";
    // The choice goes in at the start, where the caret stood, and the end is cut.
    EXPECT_EQ(text->toPlainText(), QString(30, QLatin1Char('p')) + QLatin1Char(' ') + QString(129, QLatin1Char('a')));
    EXPECT_EQ(child<QLabel>(dialog.get(), "TXTCOUNTER")->text(), QStringLiteral("(160/160 Χαρακτήρες), 1 SMS"));
}

TEST_P(SmsSendDialog, ACypriotNumberMovesToCyprusAndTheHistoryEntryIsWritten)
{
    // With no number given, the focus starts in the number field, whereas a dialog opened with a
    // number starts in the text. The record 42 is what the history entry must point to.
    auto dialog = open(QString(), QStringLiteral("Γεωργίου"), 42);
    auto* phone = child<QLineEdit>(dialog.get(), "PHONENUMBER");
    EXPECT_TRUE(phone->hasFocus());
    // The typed number carries its country in the 00 form: 00357 becomes country 357, and 99123456
    // stays in the field.
    typeText(phone, QStringLiteral("00357 99123456"));
    message(dialog.get())->setFocus(); // leaving the number splits it
    EXPECT_EQ(phone->text(), QStringLiteral("99123456"));
    EXPECT_EQ(child<QComboBox>(dialog.get(), "COUNTRYCODE")->currentData().toInt(), 357);
    typeText(message(dialog.get()), QStringLiteral("Hello"));
    auto* history = child<QCheckBox>(dialog.get(), "CREATEFOLLOWUP");
    // The box must be enabled before it is ticked, because setChecked works on a disabled box too
    // and would hide the difference.
    ASSERT_TRUE(history->isEnabled());
    history->setChecked(true);
    click(dialog.get(), "SENDBUTTON");
    // The log number is 357 followed by 99123456. value() returns an empty item when there is no
    // row, so a missing row fails the comparison and does not end the run.
    EXPECT_EQ(logRows(QStringLiteral("SPhone")).value(0).value(0).toString(), QStringLiteral("35799123456"));
    // The history comment joins the text sent and the message id, and the link kind 1 and record
    // 42 come from open().
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FollowUp WHERE LinkID = 1 AND FCompanyID = 42 AND "
                                   "FComment = 'SMS->Hello (#501)'")),
              1);
}

// In DBF storage the history entry is a record of Follow_U.DBF with the next
// key; the log row is written before the provider is asked all the same.
// Without the file the user is told that the entry was not stored.
TEST_P(SmsSendDialog, InDbfStorageTheHistoryEntryIsARecordOfFollowU)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = QDir::currentPath();
    // The current folder becomes an empty one, and Follow_U.DBF is later created there, where the
    // dialog's code is to find it.
    QDir::setCurrent(folder.path());
    GLSQLMODE = false;
    // Both the storage mode and the current folder are global to the process, so they are put back
    // even when an ASSERT leaves the test early. The guard is declared after the temporary folder
    // and therefore runs first: the process has left the folder before it is deleted.
    const auto restore = qScopeGuard([&] {
        GLSQLMODE = true;
        QDir::setCurrent(kept);
    });
    const auto send = [this](const QString& text) {
        auto dialog = open(QStringLiteral("6912345678"), QStringLiteral("Γεωργίου"), 42);
        typeText(message(dialog.get()), text);
        child<QCheckBox>(dialog.get(), "CREATEFOLLOWUP")->setChecked(true);
        click(dialog.get(), "SENDBUTTON");
        // Acceptance is expected of both sends. A history entry that cannot be stored does not
        // undo a message that has already gone out.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    };
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    send(QStringLiteral("Χωρίς αρχείο"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν αποθηκεύτηκε")));

    const QString path = folder.filePath(QStringLiteral("Follow_U.DBF"));
    // The file is created only after the first send, which needed it to be missing.
    ASSERT_TRUE(DbfTable::create(path, followUpDbfStructure()));
    {
        // The inner block ends this table's life before the next send, so the test is not holding
        // the file while the dialog adds its record.
        DbfTable file;
        ASSERT_TRUE(file.open(path));
        // The existing record has key 7 and belongs to another record, 9. The next key must
        // therefore be 8, and the old record must not be taken for the new one.
        ASSERT_TRUE(file.appendRow(QVariantList{7, 1, 9, QDate(2026, 1, 5), QStringLiteral("παλιό"), 1, 0}));
    }
    send(QStringLiteral("Καλημέρα"));
    DbfTable file;
    ASSERT_TRUE(file.open(path));
    ASSERT_EQ(file.recCount(), 2);
    // DBF records are numbered from 1, so record 2 is the one added after the prepared record.
    ASSERT_TRUE(file.goTo(2));
    EXPECT_EQ(file.fieldGet(QStringLiteral("ID")).toInt(), 8);
    EXPECT_EQ(file.fieldGet(QStringLiteral("LINKID")).toInt(), 1);
    EXPECT_EQ(file.fieldGet(QStringLiteral("PH_CODE")).toInt(), 42);
    EXPECT_EQ(file.fieldGet(QStringLiteral("F_DATE")).toDate(), practiceNow().date());
    // The first send left a log row too, so the id is read from the last row. This ties the
    // history entry to the message just sent.
    EXPECT_EQ(file.fieldGet(QStringLiteral("F_COMM")).toString(),
              QStringLiteral("SMS->Καλημέρα (#%1)").arg(logRows(QStringLiteral("SMessageID")).last().value(0).toInt()));
    EXPECT_EQ(file.fieldGet(QStringLiteral("F_SALES")).toLongLong(), doctor);
    EXPECT_EQ(file.fieldGet(QStringLiteral("F_KIN")).toInt(), 3);
    // The single answer queued for the missing file was used, so nothing is left waiting.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, SmsSendDialog, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
