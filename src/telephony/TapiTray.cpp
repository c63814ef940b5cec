// The handler's side in the notification area: the centre icon, the balloons
// of the calls, the clicks that answer a call, show its window or open the
// manual call window, and the right-button click that writes the trace.
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "platform/telephony/TapiControls.h"
#include "platform/tray/TrayIcons.h"
#include "telephony/TapiCallWindow.h"
#include "telephony/TapiEventHandler.h"
#include "telephony/TapiFunctions.h"
#include "telephony/TapiTrayPopup.h"

void VELTOTAPIEVENTHANDLER::TRAYCREATE() {
    // The centre icon shares its number space with the call handles: balloons are shown under a
    // call's handle, and the click code tells the two apart by comparing with this id. A call
    // handle of 5000 would therefore be taken for the centre icon.
    NTRAYICONID = 5000;
    CTRAYTOOLTIP = GLFORCEENGLISH ? QStringLiteral("Call Center") : QStringLiteral("Τηλεφωνικό Κέντρο");
    m_tray->addIcon(OTRAYICONCENTER, NTRAYICONID, CTRAYTOOLTIP);
}

void VELTOTAPIEVENTHANDLER::TRAYDELETE() {
    if (m_tray)
        m_tray->deleteIcon(NTRAYICONID);
}

void VELTOTAPIEVENTHANDLER::TRAYICONBALLOONSHOW(const QString& number, const QString& name, int handle,
                                                bool incoming) {
    // Both values are trimmed first, so a name of blanks counts as no name in the tests below.
    const QString shownNumber = number.trimmed();
    const QString shownName = name.trimmed();
    // The incoming flag settles the type without a lookup; otherwise the type recorded for the
    // handle decides.
    const int kind = incoming ? TAPI_CALLTYPE_INCOMING : GETCALLINFO_TYPE(handle);
    // A short number without a name gets no balloon: "112" alone is dropped, "2101" is shown, and
    // "112" with a name is shown too.
    if (!(shownNumber.size() > 3 || !shownName.isEmpty()))
        return;
    const QString lf(QChar(10));
    QString title;
    QString text;
    if (kind == TAPI_CALLTYPE_INCOMING) {
        title = QStringLiteral("Εισερχόμενη Κλήση");
        text = QStringLiteral("Εισερχόμενος αριθμός : ") + shownNumber + lf;
        if (!shownName.isEmpty())
            text += QStringLiteral("Εσωτερική αναγνώριση : ") + shownName + lf;
        text += lf + lf + QStringLiteral("Πατήστε εδώ για να απαντήσετε");
    } else if (kind == TAPI_CALLTYPE_OUTGOING) {
        title = QStringLiteral("Εξερχόμενη Κλήση");
        text = QStringLiteral("Εξερχόμενος αριθμός : ") + shownNumber + lf;
    }
    // A call of neither type arrives here with title and text still empty, which is the same
    // request TRAYICONBALLOONCLEAR makes.
    m_tray->showBalloon(handle, title, text);
}

void VELTOTAPIEVENTHANDLER::TRAYICONBALLOONCLEAR(int handle) {
    m_tray->showBalloon(handle, QString(), QString());
}

void VELTOTAPIEVENTHANDLER::TRAYICONBALLOONSHOWN(int) {
    // The timer takes milliseconds, so 10 seconds become 10000. With this object as context, the
    // shot is dropped if the handler is destroyed before it fires.
    QTimer::singleShot(NTRAYSECONDS * 1000, this, &VELTOTAPIEVENTHANDLER::TIMER);
}

void VELTOTAPIEVENTHANDLER::TIMER() {
    m_tray->showBalloon(NTRAYICONID, QString(), QString());
}

void VELTOTAPIEVENTHANDLER::TRAYICONCLICKED(int id, bool rightButton, bool) {
    // The right button returns whether or not a trace was written, so it can never answer a call.
    if (rightButton) {
        if (LTEXTINFOUPDATE)
            CREATEDEBUGTEXTFILE();
        return;
    }
    ONTRAYBALLOONORICONCLICKED(id);
}

void VELTOTAPIEVENTHANDLER::TRAYICONBALLOONCLICKED(int id) {
    ONTRAYBALLOONORICONCLICKED(id);
}

void VELTOTAPIEVENTHANDLER::ONTRAYBALLOONORICONCLICKED(int id) {
    if (GOMAINWINDOW) {
        GOMAINWINDOW->raise();
        GOMAINWINDOW->activateWindow();
    }
    // A balloon can be clicked after its call has gone; with no calls left the click falls back to
    // the manual call window instead of looking up a caller.
    if (m_calls.isEmpty() || id == NTRAYICONID) {
        TRAYICONOPENMANUALCALLWINDOW();
        return;
    }
    // Held by reference, so the answered mark and the number set below are changed in m_callers
    // itself.
    Caller& party = m_callers[id];
    if (GETCALLINFO_TYPE(id) == TAPI_CALLTYPE_INCOMING && !ODCPHONE->ISCALLCONNECTED(id)) {
        // The balloon answers its own call, with that call's answer reference;
        // a call already connected is only shown.
        party.answered = true;
        ODCPHONE->ANSWER(party.answerReference);
    }
    if (!party.id.trimmed().isEmpty())
        party.number = party.id;
    // The number must be settled before this refresh, and the refresh comes before the window is
    // shown.
    WINDOWUPDATEINFO(id);
    TRAYICONSHOWCALLWINDOW(id);
}

void VELTOTAPIEVENTHANDLER::TRAYICONSHOWCALLWINDOW(int handle) {
    if (m_calls.isEmpty())
        return;
    const bool connected = ODCPHONE->ISCALLCONNECTED(handle);
    // A call marked as coming from the program just has its window raised; the connected time is
    // not started from here.
    if (GETCALLINFO_FROMVELTO(handle)) {
        WINDOWBRINGTOFRONT(handle, false);
        return;
    }
    if (VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle)) {
        // The connected time starts before the window appears, and a call still ringing does not
        // start it.
        if (connected)
            WINDOWSTARTCONNECTEDTIME(handle);
        window->SHOW();
    }
}

void VELTOTAPIEVENTHANDLER::TRAYICONOPENMANUALCALLWINDOW() {
    // The manual window is entered in m_calls under the centre icon's id, so a second click finds
    // it here and raises it rather than opening another.
    if (GETCALLWINDOWOBJECT(NTRAYICONID)) {
        WINDOWBRINGTOFRONT(NTRAYICONID, false);
        return;
    }
    auto* window = newCallWindow(true);
    window->NCI_STATE = 0;
    window->NCI_HANDLE = NTRAYICONID;
    window->NCI_TYPE = TAPI_CALLTYPE_OUTGOING;
    window->CCI_NUMBER.clear();
    window->CCI_NAME.clear();
    window->CCI_STARTTIME = practiceNow().time().toString(QStringLiteral("hh:mm:ss"));
    window->LCI_FROMVELTO = true;
    window->NCI_CONTACTID = NCONTACTID;
    // Builds on the fields set above, so new fields belong before this call.
    window->MAKEINFOTEXT();
    window->TRAYICONCREATE();
    m_calls.append({NTRAYICONID, window});
    window->SHOW();
}

void VELTOTAPIEVENTHANDLER::MENUITEM1() {
    m_tray->showBalloon(NTRAYICONID, QStringLiteral("Testing"), QStringLiteral("Toolip Text"));
}

void VELTOTAPIEVENTHANDLER::MENUITEM2() {
    MSGBOX(QVariant(QStringLiteral("Dialog Handling")));
}

TAPITRAYPOPUP::TAPITRAYPOPUP(QObject* owner) : VELTOMENU(owner) {
    // The commands are given as text and must match the names of the handler's methods; renaming
    // MENUITEM1 or MENUITEM2 means changing the strings here. Both menus get the same owner.
    auto* tests = new VELTOMENU(owner);
    tests->ADDITEM(QStringLiteral("Show Balloon Test"), QStringLiteral("MENUITEM1"));
    tests->ADDITEM(QStringLiteral("Show Test Velto Dialog"), QStringLiteral("MENUITEM2"));
    ADDMENU(QStringLiteral("dummy"), tests);
}
