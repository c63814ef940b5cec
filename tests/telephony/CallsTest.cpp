// Calls on the fake line as the user meets them: the balloon of an incoming
// call, answering it, hold, unhold and hang-up, two calls at once, calls
// placed by the program and from the manual window, the keys, and what
// happens when the line refuses.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>

#include "telephony/TapiTrayPopup.h"
#include "telephony/TelephonyFixture.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;
using namespace TelephonyState;

// Adds nothing to TelephonyFixture. The tests share its fake line, tray and handler, and read
// results from the line's log, the window and the tray.
class Calls : public TelephonyFixture {};

TEST_F(Calls, AnIncomingCallRingsInTheTrayAndItsBalloonAnswersAndShowsIt)
{
    // Two numbers identify a call here: 101 finds its window, icon and states, while 7 is what the
    // line is given when the call is answered ("answer 7").
    line->ring(101, 7, QStringLiteral("6945123456"));
    VELTOTAPICALLWINDOW* call = window(101);
    ASSERT_TRUE(call);
    // The window already exists while the call rings, but it stays hidden until the user answers.
    EXPECT_FALSE(call->isVisible());
    EXPECT_TRUE(tray->hasIcon(101));
    EXPECT_EQ(tray->tooltip(101), QStringLiteral("Κλήση"));
    EXPECT_EQ(tray->balloon(101).title, QStringLiteral("Εισερχόμενη Κλήση"));
    EXPECT_EQ(tray->balloon(101).text, QStringLiteral("Εισερχόμενος αριθμός : 6945123456\n\n\n"
                                                      "Πατήστε εδώ για να απαντήσετε"));
    EXPECT_EQ(call->windowTitle(), QStringLiteral("Εισερχόμενη Κλήση"));
    EXPECT_EQ(infoValue(call, QStringLiteral("Κατάσταση")), QStringLiteral("Incoming Ring"));

    // Four seconds on, the centre icon's balloon is cleared; the call's stays.
    EXPECT_EQ(tray->shownBalloon(), 101);
    // The timer's step is called directly, so the test does not wait for real time to pass.
    handler->TIMER();
    EXPECT_EQ(tray->shownBalloon(), 101);

    tray->reportBalloonClick(101);
    // The click alone sends the answer and shows the window; neither waits for the line to report
    // Connected.
    EXPECT_TRUE(logged(QStringLiteral("answer 7")));
    EXPECT_TRUE(call->isVisible());
    line->sendState(Connected, 101);
    EXPECT_TRUE(tray->balloon(101).title.isEmpty()) << "connected clears the balloon";
    // With this balloon cleared none is showing, which the tray reports as -1.
    EXPECT_EQ(tray->shownBalloon(), -1);
    EXPECT_EQ(infoValue(call, QStringLiteral("Αριθμός")), QStringLiteral("6945123456"));
    EXPECT_EQ(infoValue(call, QStringLiteral("Κατάσταση")), QStringLiteral("Connected"));
    EXPECT_TRUE(call->LCONNECTEDTIME);
    EXPECT_TRUE(button(call, "HANGUPBUTTON")->isVisible());
    EXPECT_FALSE(button(call, "CALLBUTTON")->isVisible());

    click(call, "HOLDBUTTON");
    EXPECT_EQ(lastLog(), QStringLiteral("hold 101"));
    // The caption turns at the press, once the line has accepted the hold, and before its OnHold
    // report arrives.
    EXPECT_EQ(button(call, "HOLDBUTTON")->text(), QStringLiteral("UnHold"));
    line->sendState(OnHold, 101);
    EXPECT_EQ(infoValue(call, QStringLiteral("Κατάσταση")), QStringLiteral("On Hold"));
    click(call, "HOLDBUTTON");
    EXPECT_EQ(lastLog(), QStringLiteral("unhold 101"));
    // Coming back from hold is a state of its own, UnHold, not a second Connected, and the number
    // must survive it.
    line->sendState(UnHold, 101);
    EXPECT_EQ(button(call, "HOLDBUTTON")->text(), QStringLiteral("Hold"));
    EXPECT_EQ(infoValue(call, QStringLiteral("Κατάσταση")), QStringLiteral("UnHold"));
    EXPECT_EQ(infoValue(call, QStringLiteral("Αριθμός")), QStringLiteral("6945123456"));

    // A QPointer becomes null when its object is deleted, so it can be asked whether the window
    // still exists. The raw pointer would dangle after the hang-up.
    QPointer<VELTOTAPICALLWINDOW> watched = call;
    click(call, "HANGUPBUTTON");
    EXPECT_EQ(lastLog(), QStringLiteral("hangup 101"));
    settle();
    EXPECT_FALSE(watched);
    EXPECT_FALSE(tray->hasIcon(101));
    // The line reports the end after the window has already gone, so the handler must cope with a
    // call that has no window left. Its table of calls is empty afterwards.
    line->endCall(101);
    EXPECT_TRUE(handler->ACALLS().isEmpty());
    EXPECT_TRUE(tray->hasIcon(handler->NTRAYICONID)) << "the centre icon stays";
}

TEST_F(Calls, TwoCallsAtOnceEachKeepTheirOwnWindowCallerAndAnswer)
{
    line->ring(101, 7, QStringLiteral("2101111111"));
    // The last argument is the caller's name as the line gives it. It appears in the balloon, and
    // as the contact once the call is connected.
    line->ring(202, 8, QStringLiteral("2102222222"), QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ"));
    VELTOTAPICALLWINDOW* first = window(101);
    VELTOTAPICALLWINDOW* second = window(202);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(tray->balloon(101).text.contains(QStringLiteral("2101111111")));
    EXPECT_TRUE(tray->balloon(202).text.contains(QStringLiteral("Εσωτερική αναγνώριση : ΓΡΑΜΜΑΤΕΙΑ\n")));

    // Each balloon answers its own call, whichever was offered last.
    tray->reportBalloonClick(101);
    EXPECT_EQ(lastLog(), QStringLiteral("answer 7"));
    line->sendState(Connected, 101);
    EXPECT_EQ(infoValue(first, QStringLiteral("Αριθμός")), QStringLiteral("2101111111"));
    // The Connected report of call 101 must not open the window of call 202, which is still
    // ringing.
    EXPECT_FALSE(second->isVisible());
    // A plain click on a ringing call's icon answers it just as a click on its balloon does.
    tray->reportClick(202, false, false);
    EXPECT_EQ(lastLog(), QStringLiteral("answer 8"));
    line->sendState(Connected, 202);
    EXPECT_EQ(infoValue(second, QStringLiteral("Αριθμός")), QStringLiteral("2102222222"));
    EXPECT_EQ(infoValue(second, QStringLiteral("Επαφή")), QStringLiteral("ΓΡΑΜΜΑΤΕΙΑ"));
    // The first call rang without a name. An empty contact here shows that the second caller's
    // name did not spill over into it.
    EXPECT_EQ(infoValue(first, QStringLiteral("Επαφή")), QString());

    // Hold names its own call even when the line's current call is the other.
    click(second, "HOLDBUTTON");
    // Hold is logged with the call's own number, 202, where the answer was logged with 8.
    EXPECT_EQ(lastLog(), QStringLiteral("hold 202"));
    click(first, "HOLDBUTTON");
    EXPECT_EQ(lastLog(), QStringLiteral("hold 101"));
    line->sendState(OnHold, 202);
    // Only the call named in a state report changes: 202 goes on hold and 101 still reads
    // Connected.
    EXPECT_EQ(infoValue(first, QStringLiteral("Κατάσταση")), QStringLiteral("Connected"));

    QPointer<VELTOTAPICALLWINDOW> watched = first;
    line->endCall(101);
    settle();
    EXPECT_FALSE(watched);
    // The surviving call keeps the very same window object, not a new one built when the other
    // call left the table.
    ASSERT_EQ(window(202), second);
    EXPECT_EQ(infoValue(second, QStringLiteral("Αριθμός")), QStringLiteral("2102222222"));
    EXPECT_EQ(handler->ACALLS().size(), 1);
}

TEST_F(Calls, OneWindowPerCallWhateverTheLineReportsTwice)
{
    // A line with an external auxiliary device reports "Dialing" too.
    GTAPIDEVICEID = 1;
    // The capability has to be in place before the device is activated, because
    // LEXTERNALAUXILIARYDEVICE is expected to be set right after that.
    line->caps[1] = 32;
    handler->ACTIVATETAPIDEVICE();
    // The line of the device before is closed first.
    EXPECT_EQ(line->log.mid(line->log.size() - 2), QStringList({QStringLiteral("close 0"), QStringLiteral("open 1")}));
    EXPECT_EQ(line->openDevice, 1);
    ASSERT_TRUE(handler->LEXTERNALAUXILIARYDEVICE);
    // At this point the call has no number on the line yet. The name and the contact id 12 wait in
    // the handler until the first report, under 300, gives them a window.
    VELTOCALLWITHTAPI(QStringLiteral("2105555555"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"), 12);
    EXPECT_EQ(lastLog(), QStringLiteral("dial 2105555555 on 1"));
    line->sendState(DialTone, 300);
    // A second state for 300 and a repeated caller id for 400 must find the existing windows. Four
    // reports therefore leave two calls in the table.
    line->sendState(Dialing, 300);
    line->sendCallerId(400, QStringLiteral("2106666666"));
    line->sendCallerId(400, QStringLiteral("2106666666"));
    ASSERT_EQ(handler->ACALLS().size(), 2);
    VELTOTAPICALLWINDOW* placed = window(300);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->isVisible()) << "a call the program placed shows at once";
    EXPECT_EQ(placed->NCI_CONTACTID, 12);
    EXPECT_EQ(infoValue(placed, QStringLiteral("Επαφή")), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ"));
    // The mark is used up by the first call the line reports after the dialling. If it stayed set,
    // the incoming call 400 would be taken for one placed here.
    EXPECT_FALSE(handler->LVELTOCALL);
    EXPECT_FALSE(window(400)->LCI_FROMVELTO) << "a call that came in was not placed here";
}

TEST_F(Calls, AnAnsweredCallThatEndsTakesItsAnswerWithIt)
{
    line->ring(101, 7, QStringLiteral("2101111111"));
    tray->reportBalloonClick(101);
    // The answer to the message box is arranged before the step that opens it, since a modal box
    // holds up the code that shows it until it is closed.
    expectModal(clickButton(QMessageBox::Ok));
    // The call was answered but never reported as connected, so its end is told to the user as a
    // lost call.
    line->endCall(101);
    EXPECT_TRUE(testenv::shownModals().contains(QStringLiteral("Προσοχή: Η κλήση χάθηκε")))
        << testenv::shownModals().join(u'|').toStdString();
    // The next call, answered on the telephone set, is not taken for the answered one.
    line->ring(202, 8, QStringLiteral("2102222222"));
    line->sendState(Connected, 202);
    // The window opens by itself only for a call answered from the program. An answer left over
    // from call 101 would show this one.
    EXPECT_FALSE(window(202)->isVisible());
    EXPECT_FALSE(handler->caller(202).answered);
}

TEST_F(Calls, ARefusedHangUpKeepsTheWindow)
{
    VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
    // The fake line returns the code set for an operation's name, and gives the text set for that
    // code. Here a hang-up gives 111 and the message below.
    line->codes[QStringLiteral("hangup")] = 111;
    line->messages[111] = QStringLiteral("Error has occurred during hang up Operation.");
    expectModal(clickButton(QMessageBox::Ok));
    QPointer<VELTOTAPICALLWINDOW> watched = call;
    click(call, "HANGUPBUTTON");
    settle();
    // A refused hang-up means the call still lives, so its window must stay to let the user try
    // again.
    ASSERT_TRUE(watched);
    EXPECT_TRUE(call->isVisible());
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Πληροφορία: Error has occurred during hang up Operation."));
    // Once the line ends the call the window goes, and its hang-up no longer acts.
    line->endCall(101);
    settle();
    EXPECT_FALSE(watched);
}

TEST_F(Calls, HoldFollowsTheStateOfTheCall)
{
    struct Case {
        int state;
        int code;         // the line's answer
        QString logged;   // what the line was asked; empty: nothing
        QString caption;  // the hold button afterwards
    };
    // Hold is asked for in Connected and UnHold, and unhold in OnHold. In RingBack and Proceeding
    // the press asks nothing and leaves the caption alone. In the last row the line refuses with
    // 108, so the caption must stay "Hold".
    const Case cases[] = {
        {Connected, 0, QStringLiteral("hold 101"), QStringLiteral("UnHold")},
        {UnHold, 0, QStringLiteral("hold 101"), QStringLiteral("UnHold")},
        {OnHold, 0, QStringLiteral("unhold 101"), QStringLiteral("Hold")},
        {RingBack, 0, QString(), QStringLiteral("Hold")},
        {Proceeding, 0, QString(), QStringLiteral("Hold")},
        {Connected, 108, QStringLiteral("hold 101"), QStringLiteral("Hold")},
    };
    for (const Case& c : cases) {
        VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
        line->sendState(c.state, 101);
        // Set in each round, zero included, so that every row states its own answer from the line.
        line->codes[QStringLiteral("hold")] = c.code;
        // Drops the entries made by answering the call. Where a row expects nothing to be asked,
        // the last entry is then empty and not "answer 7".
        line->log.clear();
        if (c.code)
            expectModal(clickButton(QMessageBox::Ok));
        click(call, "HOLDBUTTON");
        EXPECT_EQ(lastLog(), c.logged) << c.state;
        EXPECT_EQ(button(call, "HOLDBUTTON")->text(), c.caption) << c.state;
        if (c.code) {
            EXPECT_EQ(testenv::shownModals().last(),
                      QStringLiteral(": Error #108\nError has occurred during call Operation."));
        }
        // Every round uses call 101 again, so the call and its window must be gone before the next
        // one rings.
        line->endCall(101);
        settle();
    }
}

TEST_F(Calls, KeysDialInTheManualWindowAndSendTonesInACall)
{
    // A click on the centre icon opens the manual window; a second brings it forward.
    tray->reportClick(handler->NTRAYICONID, false, false);
    VELTOTAPICALLWINDOW* manual = window(handler->NTRAYICONID);
    ASSERT_TRUE(manual);
    EXPECT_TRUE(manual->isVisible());
    tray->reportClick(handler->NTRAYICONID, false, true);
    // One entry after two clicks: the manual window is kept under the centre icon's id and is
    // found again, not opened twice.
    EXPECT_EQ(handler->ACALLS().size(), 1);
    EXPECT_FALSE(button(manual, "CALLBUTTON")->isEnabled());
    EXPECT_FALSE(button(manual, "HANGUPBUTTON")->isVisible());

    // Only the x is dropped; the 0 typed after it still arrives, which gives 210.
    type(manual, QStringLiteral("21x0"));
    EXPECT_EQ(manual->CCI_NUMBER, QStringLiteral("210")) << "a stray key holds up no key after it";
    EXPECT_TRUE(button(manual, "CALLBUTTON")->isEnabled());
    type(manual, QStringLiteral("c"));
    EXPECT_TRUE(manual->CCI_NUMBER.isEmpty());
    EXPECT_FALSE(button(manual, "CALLBUTTON")->isEnabled());
    // The window's buttons and the keyboard fill the same number: a pressed 2 followed by the
    // typed 105551234 makes 2105551234.
    click(manual, "KEYBUTTON2");
    type(manual, QStringLiteral("105551234"));
    EXPECT_EQ(infoValue(manual, QStringLiteral("Αριθμός")), QStringLiteral("2105551234"));
    // Return in the input box dials, like the call button. The number is kept for redial at once,
    // before the line reports any call.
    QTest::keyClick(manual->findChild<QWidget*>(QStringLiteral("TYPEINBOX")), Qt::Key_Return);
    EXPECT_EQ(lastLog(), QStringLiteral("dial 2105551234 on 0"));
    EXPECT_EQ(GTAPILASTNUMBER, QStringLiteral("2105551234"));

    // The line's call takes the manual window over.
    line->sendState(DialTone, 300);
    // The first report for 300 moves the manual window to that id instead of opening another. The
    // pointer is the same, manual mode ends and the table still holds one entry.
    ASSERT_EQ(window(300), manual);
    EXPECT_FALSE(manual->LMANUALMODE);
    EXPECT_EQ(handler->ACALLS().size(), 1);
    EXPECT_TRUE(button(manual, "HANGUPBUTTON")->isVisible());
    EXPECT_FALSE(button(manual, "CALLBUTTON")->isVisible());
    line->sendState(RingBack, 300);
    type(manual, QStringLiteral("5"));
    // The last entry is still the dialling, so the 5 sent no tone.
    EXPECT_EQ(lastLog(), QStringLiteral("dial 2105551234 on 0")) << "no keys while it rings";
    line->sendState(Connected, 300);
    EXPECT_EQ(infoValue(manual, QStringLiteral("Κατάσταση")), QStringLiteral("Connected"));
    type(manual, QStringLiteral("5#"));
    // Each key goes to the line as a tone of its own, in the order typed.
    EXPECT_EQ(line->log.mid(line->log.size() - 2),
              QStringList({QStringLiteral("tone 5 on 300"), QStringLiteral("tone # on 300")}));
    type(manual, QStringLiteral("cC"));
    click(manual, "KEYBUTTONCLEAR");
    EXPECT_EQ(lastLog(), QStringLiteral("tone # on 300")) << "Clear is no tone";
    // Keys sent as tones are added to the number shown: 2105551234 and then 5 and #. The 5 pressed
    // while it rang is not there, and the Clear keys took nothing away.
    EXPECT_EQ(manual->CCI_NUMBER, QStringLiteral("21055512345#"));
}

TEST_F(Calls, PasteAndRedialFillTheManualWindow)
{
    tray->reportClick(handler->NTRAYICONID, false, false);
    VELTOTAPICALLWINDOW* manual = window(handler->NTRAYICONID);
    ASSERT_TRUE(manual);
    QApplication::clipboard()->setText(QStringLiteral("no digits here"));
    click(manual, "PASTEBUTTON");
    EXPECT_TRUE(manual->CCI_NUMBER.isEmpty());
    EXPECT_FALSE(button(manual, "CALLBUTTON")->isEnabled());
    // A name left from before would belong to another number, so pasting a new number must empty
    // it.
    manual->CCI_NAME = QStringLiteral("ΠΡΙΝ");
    // Only the digits of the pasted text are kept: 210, 555, 12 and 34 join to 2105551234.
    QApplication::clipboard()->setText(QStringLiteral(" Tel: 210-555 12 34 (office) "));
    click(manual, "PASTEBUTTON");
    EXPECT_EQ(manual->CCI_NUMBER, QStringLiteral("2105551234"));
    EXPECT_TRUE(manual->CCI_NAME.isEmpty());
    EXPECT_TRUE(button(manual, "CALLBUTTON")->isEnabled());

    click(manual, "REDIALBUTTON");
    EXPECT_TRUE(line->log.filter(QStringLiteral("dial")).isEmpty()) << "nothing dialled yet to redial";
    // Differs from the pasted number still in the window, so the log shows which of the two the
    // redial button uses.
    GTAPILASTNUMBER = QStringLiteral("2107777777");
    GTAPILASTNAME = QStringLiteral("ΚΩΣΤΑΣ");
    click(manual, "REDIALBUTTON");
    EXPECT_EQ(lastLog(), QStringLiteral("dial 2107777777 on 0"));
    EXPECT_EQ(infoValue(manual, QStringLiteral("Επαφή")), QStringLiteral("ΚΩΣΤΑΣ"));
}

TEST_F(Calls, ClosingTheWindowOfALiveCallOnlyHidesIt)
{
    VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
    ASSERT_TRUE(call->isVisible());
    QPointer<VELTOTAPICALLWINDOW> watched = call;
    // Escape only hides this window, because the call behind it goes on and needs a window to
    // return to.
    QTest::keyClick(call, Qt::Key_Escape);
    settle();
    ASSERT_TRUE(watched);
    EXPECT_FALSE(call->isVisible());
    // Its tray icon shows it again.
    tray->reportClick(101, false, false);
    EXPECT_TRUE(call->isVisible());
    // The Dropped state is enough to end the call and delete its window; no separate end of call
    // is sent.
    line->sendState(Dropped, 101);
    settle();
    EXPECT_FALSE(watched);

    // The manual window closes and leaves the table.
    tray->reportClick(handler->NTRAYICONID, false, false);
    QPointer<VELTOTAPICALLWINDOW> manual = window(handler->NTRAYICONID);
    ASSERT_TRUE(manual);
    // The manual window has no call behind it, so closing it deletes it and removes its entry.
    manual->close();
    settle();
    EXPECT_FALSE(manual);
    EXPECT_TRUE(handler->ACALLS().isEmpty());
}

TEST_F(Calls, TheSpeakerSwitchesWhatTheDeviceCanSwitch)
{
    struct Case {
        qint64 caps;
        QStringList logged; // two presses
    };
    // The first press sends 3 and the second 0. Bit 32 acts only together with 512, and 4096 only
    // together with 65536. When 32 is set the handset is not tried: the second row does nothing,
    // though the third, without 32, switches it.
    const Case cases[] = {
        {32 | 512, {QStringLiteral("auxiliary 3"), QStringLiteral("auxiliary 0")}},
        {32 | 4096 | 65536, {}},
        {4096 | 65536, {QStringLiteral("handset 3"), QStringLiteral("handset 0")}},
        {4096, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
        // The capabilities change after the call is answered, so the button has to go by what the
        // device can do at the press.
        line->caps[0] = c.caps;
        line->log.clear();
        click(call, "SPEAKERBUTTON");
        click(call, "SPEAKERBUTTON");
        EXPECT_EQ(line->log, c.logged) << c.caps;
        line->endCall(101);
        settle();
    }
}

TEST_F(Calls, ThisEditionShowsNoSearchLogOrInternalNumbers)
{
    VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
    EXPECT_FALSE(button(call, "SEARCHBUTTON")->isVisible());
    EXPECT_FALSE(call->findChild<QWidget*>(QStringLiteral("CHECKLOG"))->isVisible());
    // The list of internal numbers stays disabled here; InternalNumbersTest.cpp covers the setup
    // that fills it.
    EXPECT_FALSE(call->findChild<QWidget*>(QStringLiteral("LIST"))->isEnabled());
    expectModal(clickButton(QMessageBox::Ok));
    // Pressing transfer only shows a message, even with a call connected.
    click(call, "TRANSFERBUTTON");
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Information: This function is not availiable yet"));
}

} // namespace

namespace {

TEST_F(Calls, TheTrayPopupsCommandsReachTheHandler)
{
    TAPITRAYPOPUP popup(handler);
    const QList<QAction*> entries = popup.QMENU()->actions();
    // The sizes are asserted first because first() and at() must not be called beyond the end of a
    // list.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->text(), QStringLiteral("dummy"));
    const QList<QAction*> tests = entries.first()->menu()->actions();
    ASSERT_EQ(tests.size(), 2);
    // The first command shows a balloon on the centre icon and the second opens a message box,
    // which is why only the second needs a modal answer arranged.
    tests.at(0)->trigger();
    EXPECT_EQ(tray->balloon(handler->NTRAYICONID).title, QStringLiteral("Testing"));
    EXPECT_EQ(tray->balloon(handler->NTRAYICONID).text, QStringLiteral("Toolip Text"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    tests.at(1)->trigger();
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Πληροφορία: Dialog Handling"));
}

} // namespace

namespace {

TEST_F(Calls, CallWindowsOpenWhereTheLastWasLeftAndStepAsideFromEachOther)
{
    VELTOTAPICALLWINDOW* first = answeredCall(101, 7, QStringLiteral("2101111111"));
    VELTOTAPICALLWINDOW* second = answeredCall(202, 8, QStringLiteral("2102222222"));
    EXPECT_NE(first->pos(), second->pos()) << "two calls' windows do not hide each other";
    second->move(40, 50);
    // The position is read back after the move, so the test compares with where the window really
    // stands and not with 40, 50.
    const QPoint left = second->pos();
    // The second window goes last, so its place is the one the next call's window must take.
    line->endCall(101);
    line->endCall(202);
    settle();
    VELTOTAPICALLWINDOW* next = answeredCall(303, 9, QStringLiteral("2103333333"));
    EXPECT_EQ(next->pos(), left);
}

} // namespace
