/*
 * Turns the events of one telephone line into call windows, tray icons, balloons and trace text.
 * Two tables hold the state, both looked up by the call's handle: m_callers has what the line has
 * reported of a call, m_calls the window that shows it. State and number events write to m_callers
 * first, and the WINDOW methods then copy from there into the window. An incoming window comes
 * with the first caller ID, an outgoing one with the dial tone or the dialling state, and a
 * dropped or disconnected state clears both tables. Nothing arrives before POSTINIT has connected
 * the line.
 */
#include "telephony/TapiEventHandler.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "gui/IconClasses.h"
#include "platform/settings/AppPaths.h"
#include "platform/telephony/TapiControls.h"
#include "platform/tray/TrayIcons.h"
#include "telephony/TapiCallWindow.h"
#include "telephony/TapiFunctions.h"

namespace {

// Practice time on the 24-hour clock without a date: five past nine in the evening gives 21:05:00.
// It serves both the calls' start times and the headers of the trace.
QString timeOfDay() {
    return practiceNow().time().toString(QStringLiteral("hh:mm:ss"));
}

// A class that yields no icon gives an empty QIcon, so callers need no null check.
QIcon iconOfClass(const QString& className) {
    const auto icon = createIcon(className);
    return icon ? icon->icon : QIcon();
}

} // namespace

VELTOTAPIEVENTHANDLER::VELTOTAPIEVENTHANDLER(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("VELTOTAPIEVENTHANDLER"));
    POSTINIT();
}

// After ENDWINDOW the line and the tray icon are already gone, so m_ended keeps them from being
// released twice. A start that failed never set m_started and has neither to release.
VELTOTAPIEVENTHANDLER::~VELTOTAPIEVENTHANDLER() {
    if (m_started && !m_ended) {
        DEACTIVATETAPIDEVICE();
        TRAYDELETE();
    }
    for (const CallEntry& entry : std::as_const(m_calls))
        if (entry.window)
            entry.window->deleteLater();
}

// The order matters: connectLine and SETUP use ODCPHONE without a null check, so both controls
// must exist first. m_started is set only after that, which makes ENDWINDOW on a failed start skip
// the line and the tray. A line that cannot be opened does not stop the start: the tray icon is
// still created.
void VELTOTAPIEVENTHANDLER::POSTINIT() {
    ODCPHONE = VELTOTAPIPHONEINIT();
    if (!ODCPHONE) {
        MSGBOX(QVariant(QStringLiteral("Προβλημα με τη δημιουργία του Control KDPhone")));
        ENDWINDOW();
        return;
    }
    ODCVOICE = VELTOTAPIVOICEINIT();
    if (!ODCVOICE) {
        MSGBOX(QVariant(QStringLiteral("Προβλημα με τη δημιουργία του Control KDVoice")));
        ENDWINDOW();
        return;
    }
    connectLine();
    SETCALLSTATESFIXEDARRAY();
    SETUP();
    m_started = true;
    ACTIVATETAPIDEVICE();
    CTEXTINFO.clear();
    TRAYCREATE();
}

void VELTOTAPIEVENTHANDLER::connectLine() {
    VELTOTAPIPHONE* line = ODCPHONE.get();
    connect(line, &VELTOTAPIPHONE::ONCALLSTATE, this, &VELTOTAPIEVENTHANDLER::PHONEONCALLSTATE);
    connect(line, &VELTOTAPIPHONE::ONCALLERID, this, &VELTOTAPIEVENTHANDLER::PHONEONCALLERID);
    connect(line, &VELTOTAPIPHONE::ONCALLEDID, this, &VELTOTAPIEVENTHANDLER::PHONEONCALLEDID);
    connect(line, &VELTOTAPIPHONE::ONBEFOREDISCONNECT, this, &VELTOTAPIEVENTHANDLER::PHONEONBEFOREDISCONNECT);
    // Line state, other line events and the handset's changes need no action.
}

void VELTOTAPIEVENTHANDLER::SETUP() {
    // The trace holds callers' numbers: it is kept only when asked for.
    LTEXTINFOUPDATE = VELTOGETINTREGISTRYVALUE(kTapiEventTraceValue, 0) == 1;
    CTEXTINFO.clear();
    // Calls for ODCPHONE, so SETUP cannot run before the phone control has been made.
    ODCPHONE->MEDIAMODE(0);
    m_calls.clear();
    m_callers.clear();
    LVELTOCALL = false;
    NTRAYSECONDS = 4;
    OTRAYICONCENTER = iconOfClass(QStringLiteral("ICON_TAPI_CENTER"));
    OTRAYICONCALL = iconOfClass(QStringLiteral("ICON_TAPI_CALL"));
    // Made once only: a second SETUP would otherwise connect the signals again and handle each
    // click twice.
    if (!m_tray) {
        m_tray = new TrayIcons(this);
        connect(m_tray, &TrayIcons::iconClicked, this, &VELTOTAPIEVENTHANDLER::TRAYICONCLICKED);
        connect(m_tray, &TrayIcons::balloonClicked, this, &VELTOTAPIEVENTHANDLER::TRAYICONBALLOONCLICKED);
        connect(m_tray, &TrayIcons::balloonShown, this, &VELTOTAPIEVENTHANDLER::TRAYICONBALLOONSHOWN);
    }
}

// Can be called repeatedly; only the first call acts. Deletion is left to the event loop, so the
// method that called this can still finish on a live object.
void VELTOTAPIEVENTHANDLER::ENDWINDOW() {
    if (m_ended)
        return;
    m_ended = true;
    if (m_started) {
        DEACTIVATETAPIDEVICE();
        TRAYDELETE();
    }
    if (GTAPIHANDLER == this)
        GTAPIHANDLER = nullptr;
    deleteLater();
}

// --- the line ------------------------------------------------------------------

void VELTOTAPIEVENTHANDLER::ACTIVATETAPIDEVICE() {
    // One line at a time: the line of another device is closed first.
    if (m_openDevice == GTAPIDEVICEID)
        return;
    if (m_openDevice >= 0)
        DEACTIVATETAPIDEVICE();
    // m_openDevice is set only after this succeeds. On failure it does not name the wanted device,
    // so the next call tries again instead of returning early.
    const int code = ODCPHONE->LINEACTIVE(GTAPIDEVICEID, true);
    if (code != 0) {
        MSGBOX(QVariant(QStringLiteral("Error : ActivateLine -> ") + ODCPHONE->GETERRORMSG(code)));
        return;
    }
    m_openDevice = GTAPIDEVICEID;
    // Decides whether the Dialing state may create the outgoing window; without it only DialTone
    // does.
    LEXTERNALAUXILIARYDEVICE = TAPIHASFEATURE(GTAPIDEVICEID, 32);
}

void VELTOTAPIEVENTHANDLER::DEACTIVATETAPIDEVICE() {
    if (m_openDevice < 0)
        return;
    const int code = ODCPHONE->LINEACTIVE(m_openDevice, false);
    if (code != 0)
        MSGBOX(QVariant(QStringLiteral("Error : DeactivateLine -> ") + ODCPHONE->GETERRORMSG(code)));
    // Forgotten even when closing reported an error, so the same device is not closed again and
    // another can be opened.
    m_openDevice = -1;
}

// True when at least one of the asked bits is set. With bits 32, capabilities of 96 give 32 and so
// true, while 64 gives 0 and so false.
bool VELTOTAPIEVENTHANDLER::TAPIHASFEATURE(int deviceId, qint64 bits) {
    return (ODCPHONE->GETLINECAPS(deviceId) & bits) != 0;
}

// --- call table ------------------------------------------------------------------

void VELTOTAPIEVENTHANDLER::REMOVEFROMCALLSARRAY(int index) {
    if (index > 0 && index <= m_calls.size())
        m_calls.removeAt(index - 1);
}

// Position of the call counted from 1, or 0 when it has no entry. Callers must subtract 1 before
// they index m_calls.
int VELTOTAPIEVENTHANDLER::GETCALLHANDLEARRAYINDEX(int handle) const {
    for (int i = 0; i < m_calls.size(); ++i)
        if (m_calls.at(i).handle == handle)
            return i + 1;
    return 0;
}

// Null when the call has no entry, and also when its entry no longer has a window; the methods
// below test for it.
VELTOTAPICALLWINDOW* VELTOTAPIEVENTHANDLER::GETCALLWINDOWOBJECT(int handle) const {
    const int index = GETCALLHANDLEARRAYINDEX(handle);
    return index > 0 ? m_calls.at(index - 1).window.data() : nullptr;
}

// A call without a window counts as not placed by the program.
bool VELTOTAPIEVENTHANDLER::GETCALLINFO_FROMVELTO(int handle) const {
    VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle);
    return window && window->LCI_FROMVELTO;
}

int VELTOTAPIEVENTHANDLER::GETCALLINFO_TYPE(int handle) const {
    VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle);
    return window ? window->NCI_TYPE : 0;
}

QString VELTOTAPIEVENTHANDLER::GETCALLINFO_STARTTIME(int handle) const {
    VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle);
    return window ? window->CCI_STARTTIME : QString();
}

void VELTOTAPIEVENTHANDLER::addCallEntry(int handle, VELTOTAPICALLWINDOW* window) {
    m_calls.append({handle, window});
}

VELTOTAPICALLWINDOW* VELTOTAPIEVENTHANDLER::newCallWindow(bool manual) {
    return new VELTOTAPICALLWINDOW(GOMAINWINDOW, manual);
}

// Called from PHONEONCALLERID, not from the offering or ringing states, which only update a window
// that is already there. The caller's data must be in m_callers by then, as the new window is
// filled from it.
void VELTOTAPIEVENTHANDLER::WINDOWCREATECALLINCOMING(int handle) {
    // One window and one entry per call.
    if (GETCALLHANDLEARRAYINDEX(handle) > 0)
        return;
    const Caller party = m_callers.value(handle);
    VELTOTAPICALLWINDOW* window = newCallWindow(false);
    window->NCI_STATE = party.state;
    window->NCI_HANDLE = handle;
    window->NCI_TYPE = TAPI_CALLTYPE_INCOMING;
    window->CCI_NUMBER = party.number;
    window->CCI_NAME = party.name;
    window->CCI_STARTTIME = timeOfDay();
    // A call that comes in was placed by nobody here, whatever is being dialled.
    window->LCI_FROMVELTO = false;
    window->NCI_CONTACTID = 0;
    window->MAKEINFOTEXT();
    window->TRAYICONCREATE();
    m_calls.append({handle, window});
    TRAYICONBALLOONSHOW(party.number, party.name, handle, true);
}

// Both DialTone and Dialing can lead here for the same call; the check of the handle lets only the
// first create or take over a window.
void VELTOTAPIEVENTHANDLER::WINDOWCREATECALLOUTGOING(int handle) {
    if (GETCALLHANDLEARRAYINDEX(handle) > 0)
        return;
    if (!LVELTOCALL) {
        // Dialled on the telephone set: nothing of the program's is known.
        CCALLERNUMBER.clear();
        CCALLERNAME.clear();
    }
    // Creates the entry if there is none. Only number and name are written, so the state that
    // PHONEONCALLSTATE stored just before is kept for the window.
    Caller& party = m_callers[handle];
    party.number = CCALLERNUMBER;
    party.name = CCALLERNAME;
    // The manual dialling window is listed under NTRAYICONID instead of a call's handle. If it is
    // there, it becomes the window of this call and its entry takes the new handle: found at
    // position 2, m_calls[1] is changed and no second entry is added.
    const int manualIndex = GETCALLHANDLEARRAYINDEX(NTRAYICONID);
    VELTOTAPICALLWINDOW* window = nullptr;
    if (manualIndex > 0 && m_calls.at(manualIndex - 1).window) {
        window = m_calls.at(manualIndex - 1).window;
        window->LMANUALMODE = false;
        m_calls[manualIndex - 1].handle = handle;
    } else {
        // An entry whose window is gone is dropped, and the call gets a new window and entry.
        if (manualIndex > 0)
            REMOVEFROMCALLSARRAY(manualIndex);
        window = newCallWindow(false);
        window->NCI_CONTACTID = NCONTACTID;
        m_calls.append({handle, window});
    }
    window->NCI_STATE = party.state;
    window->NCI_HANDLE = handle;
    window->NCI_TYPE = TAPI_CALLTYPE_OUTGOING;
    window->CCI_NUMBER = party.number;
    window->CCI_NAME = party.name;
    window->CCI_STARTTIME = timeOfDay();
    window->LCI_FROMVELTO = LVELTOCALL;
    window->CONTROLMANUALMODE();
    window->MAKEINFOTEXT();
    window->TRAYICONCREATE();
    // LVELTOCALL stands for one call only. It is cleared once used, or the next call dialled on
    // the telephone set would be taken for the program's and get the old number and name.
    if (LVELTOCALL) {
        window->SHOW();
        LVELTOCALL = false;
    } else {
        TRAYICONBALLOONSHOW(party.number, party.name, handle, false);
    }
}

// Copies state and number but not the name, which the window keeps from its creation. Without a
// window it does nothing, so events may call it at any time.
void VELTOTAPIEVENTHANDLER::WINDOWUPDATEINFO(int handle) {
    VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle);
    if (!window)
        return;
    const Caller party = m_callers.value(handle);
    window->NCI_STATE = party.state;
    window->CCI_NUMBER = party.number;
    window->MAKEINFOTEXT();
}

void VELTOTAPIEVENTHANDLER::WINDOWSTOPTIMER(int handle) {
    if (VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle))
        window->LSTOPTIMER = true;
}

void VELTOTAPIEVENTHANDLER::WINDOWUPDATESTARTTIME(int handle, const QString& startTime) {
    if (VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle)) {
        window->CCI_STARTTIME = startTime;
        window->MAKEINFOTEXT();
    }
}

void VELTOTAPIEVENTHANDLER::WINDOWSTARTCONNECTEDTIME(int handle) {
    if (VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle))
        window->LCONNECTEDTIME = true;
}

// WINDOWDISCONNECT calls this before ending the window, so LDOHANGUP is already false and the
// final state is in place when ENDWINDOW runs.
void VELTOTAPIEVENTHANDLER::WINDOWHANGUPCALL(int handle) {
    if (VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle)) {
        window->LDOHANGUP = false;
        window->NCI_STATE = m_callers.value(handle).state;
        window->MAKEINFOTEXT();
    }
}

void VELTOTAPIEVENTHANDLER::WINDOWCLOSE(int handle) {
    if (VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle))
        window->ENDWINDOW();
}

// With close false the window is shown and raised, or restored if minimised. With close true it is
// ended: at once if minimised, otherwise after being raised and left for one second.
void VELTOTAPIEVENTHANDLER::WINDOWBRINGTOFRONT(int handle, bool close) {
    VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle);
    if (!window)
        return;
    if (!close)
        window->SHOW();
    if (window->isMinimized()) {
        if (close)
            window->ENDWINDOW();
        else
            window->showNormal();
        return;
    }
    window->raise();
    if (close) {
        // The window of a call the program placed stays one more second;
        // the program goes on meanwhile.
        QPointer<VELTOTAPICALLWINDOW> closing = window;
        // The window is the timer's context, so if it is destroyed within the second the timer
        // does not fire. By then the call's entry has been removed from m_calls, so the window
        // cannot be looked up by handle any more.
        QTimer::singleShot(1000, window, [closing] {
            if (closing)
                closing->ENDWINDOW();
        });
    }
}

// Takes a copy of the caller's data first, because the missed-call test at the end comes after the
// entry has been removed.
void VELTOTAPIEVENTHANDLER::WINDOWDISCONNECT(int handle) {
    const Caller party = m_callers.value(handle);
    const int index = GETCALLHANDLEARRAYINDEX(handle);
    if (index == 0) {
        m_callers.remove(handle);
        return;
    }
    // These steps find the window through m_calls, so the entry has to stay until the window has
    // been ended or its closing timer started.
    WINDOWUPDATEINFO(handle);
    WINDOWSTOPTIMER(handle);
    WINDOWHANGUPCALL(handle);
    if (GETCALLINFO_FROMVELTO(handle))
        WINDOWBRINGTOFRONT(handle, true);
    else
        WINDOWCLOSE(handle);
    // The position is looked up again rather than taken from index, since the table may have
    // changed while the window was ending; a 0 is ignored.
    REMOVEFROMCALLSARRAY(GETCALLHANDLEARRAYINDEX(handle));
    // The call is gone, and with it everything known of it.
    m_callers.remove(handle);
    // PHONEONCALLSTATE clears this flag when the call connects, so it is still set only if no
    // connection came.
    if (party.answered)
        SHOWMESSAGEMISSEDCALL();
}

// Uses NCALLSTATE for the state text, which is why PHONEONCALLSTATE sets that before calling here.
// This text is kept per window and does not depend on LTEXTINFOUPDATE.
void VELTOTAPIEVENTHANDLER::WINDOWUPDATETRACETEXT(int handle) {
    VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle);
    if (!window)
        return;
    const Caller party = m_callers.value(handle);
    const QString line = QStringLiteral("STA:") + GETCALLSTATETEXT() + QStringLiteral(", CID:[") +
                         maskedNumber(party.id) + QStringLiteral("], NUM:[") + maskedNumber(party.number) +
                         QStringLiteral("]");
    window->CTRACETEXT += line + QChar(13);
}

// --- texts and trace ----------------------------------------------------------

QString VELTOTAPIEVENTHANDLER::GETCALLSTATETEXT() const {
    return callStateText(NCALLSTATE);
}

void VELTOTAPIEVENTHANDLER::SHOWMESSAGEMISSEDCALL() {
    MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
           GLFORCEENGLISH ? QStringLiteral("The call is missed") : QStringLiteral("Η κλήση χάθηκε"),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

// Keeps the entry with its state and its answered flag, which WINDOWDISCONNECT still needs. It
// uses find rather than [], so an unknown handle gets no entry.
void VELTOTAPIEVENTHANDLER::CLEARCALLERNAMEANDNUMBER(int handle) {
    auto found = m_callers.find(handle);
    if (found == m_callers.end())
        return;
    found->id.clear();
    found->name.clear();
    found->number.clear();
}

// 0 has its own text, 1 up to WaitForFaxCommand are call states, and any other value, negative
// ones included, is looked up as an error code of the line.
QString VELTOTAPIEVENTHANDLER::stateName(int state) const {
    if (state == 0)
        return QStringLiteral("Disconnected");
    if (state > 0 && state <= TelephonyState::WaitForFaxCommand)
        return callStateText(state);
    return ODCPHONE->GETERRORMSG(state);
}

// Reads with value(), which adds no entry: for a call already removed the three values are simply
// empty.
QList<QPair<QString, QString>> VELTOTAPIEVENTHANDLER::callerLines(int handle) const {
    const Caller party = m_callers.value(handle);
    return {{QStringLiteral("cCallerID = "), maskedNumber(party.id)},
            {QStringLiteral("cCallerNumber = "), maskedNumber(party.number)},
            {QStringLiteral("cCallerName = "), party.name}};
}

// Adds one block to CTEXTINFO: the header with the time directly after it, one line for each pair,
// then 50 dashes and an empty line. When tracing is off nothing is collected.
void VELTOTAPIEVENTHANDLER::traceBlock(const QString& header, const QList<QPair<QString, QString>>& lines) {
    if (!LTEXTINFOUPDATE)
        return;
    const QString end = QStringLiteral("\r\n");
    QString block = header + timeOfDay() + end;
    for (const auto& [label, value] : lines)
        block += label + value + end;
    block += QString(50, u'-') + end + end;
    CTEXTINFO += block;
}

QString VELTOTAPIEVENTHANDLER::traceFolder() {
    return AppPaths::dataDir() + QStringLiteral("/telephony-trace");
}

void VELTOTAPIEVENTHANDLER::CREATEDEBUGTEXTFILE() {
    // The counter lives on between calls. If it goes from 0 to 1 and files 1 and 2 exist, the loop
    // ends at CallEvents_3.txt and the next call starts at 4.
    ++NTEXTFILEAA;
    const QString text = CTEXTINFO;
    CTEXTINFO.clear();
    const QString folder = traceFolder();
    QString name;
    bool written = false;
    if (AppPaths::ensurePrivateDir(folder)) {
        // A file of its own, never one that is there already.
        for (;; ++NTEXTFILEAA) {
            name = folder + QStringLiteral("/CallEvents_%1.txt").arg(NTEXTFILEAA);
            QFile file(name);
            // NewOnly makes the open fail if the file exists, so finding a free name and creating
            // the file are one step.
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                // Rights are narrowed to the owner before the text is written.
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                // Compares bytes, not characters: a Greek letter takes two bytes in UTF-8.
                written = file.write(text.toUtf8()) == text.toUtf8().size();
                break;
            }
            // Open failed although no such file exists, so the cause is something else, such as
            // missing rights. Another number would not help and the loop would never end.
            if (!QFileInfo::exists(name))
                break;
        }
    }
    if (!written) {
        MSGBOX(GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή"),
               GLFORCEENGLISH ? QStringLiteral("Cannot create file ") + name
                          : QStringLiteral("Το αρχείο ") + name + QStringLiteral(" δεν δημιουργήθηκε"),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return;
    }
    MSGBOX(QVariant(name + QStringLiteral(" was created.") + CR + CR +
                    QStringLiteral("Property SELF:cTextInfo was cleared.")));
}

// --- events of the line ---------------------------------------------------------

void VELTOTAPIEVENTHANDLER::PHONEONCALLSTATE(int state, int param1, int param2, int handle) {
    using namespace TelephonyState;
    NCALLSTATE = state;
    // A state of a call the table knows (or will know) is the call's own.
    m_callers[handle].state = state;
    WINDOWUPDATETRACETEXT(handle);
    switch (state) {
    case Connected: {
        TRAYICONBALLOONCLEAR(handle);
        // The table's own entry, not a copy: clearing the flag below must last until the
        // disconnect.
        Caller& party = m_callers[handle];
        if (party.answered) {
            if (GETCALLHANDLEARRAYINDEX(handle) > 0) {
                // The caller ID becomes the number shown, and it must be stored before
                // WINDOWUPDATEINFO copies the number. A blank ID leaves the number as it was.
                if (!party.id.trimmed().isEmpty())
                    party.number = party.id;
                party.answered = false;
                WINDOWUPDATEINFO(handle);
                TRAYICONSHOWCALLWINDOW(handle);
                WINDOWUPDATESTARTTIME(handle, GETCALLINFO_STARTTIME(handle));
                WINDOWSTARTCONNECTEDTIME(handle);
            } else {
                party.answered = false;
                SHOWMESSAGEMISSEDCALL();
            }
        } else {
            WINDOWUPDATEINFO(handle);
            // For a call dialled on the telephone set, this branch does not start the connected
            // time.
            if (GETCALLINFO_FROMVELTO(handle))
                WINDOWSTARTCONNECTEDTIME(handle);
        }
        break;
    }
    case Dialing:
        WINDOWUPDATEINFO(handle);
        // Runs after the update because a window created here is filled with the current state
        // anyway.
        if (LEXTERNALAUXILIARYDEVICE)
            WINDOWCREATECALLOUTGOING(handle);
        break;
    case IncomingOffering:
        // NINCOMINGREF holds the reference of the latest offered call; the caller's entry keeps
        // its own, so a second offer does not overwrite the first.
        NINCOMINGREF = param2;
        m_callers[handle].answerReference = param2;
        WINDOWUPDATEINFO(handle);
        break;
    case DialTone:
        WINDOWCREATECALLOUTGOING(handle);
        break;
    case Dropped:
    case Disconnected:
        WINDOWDISCONNECT(handle);
        break;
    case Proceeding:
    case RemoteDisconnected:
    case BusyToneDetected:
    case IncomingRing:
    case Error:
    case WaitDisconnection:
    case NoDialTone:
    case RingBack:
    case OnHold:
    case UnHold:
    case Conference:
    case EndConference:
    case WaitForFaxCommand:
        WINDOWUPDATEINFO(handle);
        break;
    // Other states change no window; they are only stored above and traced below.
    default:
        break;
    }
    // Built after the switch, so for an ended call the caller lines come out empty.
    QList<QPair<QString, QString>> lines{
        {QStringLiteral("nCallState = "), QString::number(state) + u' ' + stateName(state)},
        {QStringLiteral("nCallHandle = "), QString::number(handle)},
        {QStringLiteral("nParam1 = "), QString::number(param1)},
        {QStringLiteral("nParam2 = "), QString::number(param2)}};
    lines += callerLines(handle);
    traceBlock(QStringLiteral("EVENT - OnCallState - "), lines);
    if (state == Disconnected || state == Dropped)
        m_callers.remove(handle);
}

void VELTOTAPIEVENTHANDLER::PHONEONCALLERID(int error, const QString& callerId, const QString& callerName,
                                            int handle) {
    // A handle without an entry means a call not seen before, which is then treated as incoming
    // even if the ID is blank.
    const int index = GETCALLHANDLEARRAYINDEX(handle);
    Caller& party = m_callers[handle];
    // Blank values do not overwrite what an earlier event reported.
    if (!callerId.trimmed().isEmpty())
        party.id = callerId;
    if (!callerName.trimmed().isEmpty())
        party.name = callerName;
    WINDOWUPDATETRACETEXT(handle);
    if (index == 0)
        WINDOWCREATECALLINCOMING(handle);
    if (!callerId.trimmed().isEmpty()) {
        WINDOWUPDATEINFO(handle);
        TRAYICONBALLOONSHOW(callerId, callerName, handle, true);
    }
    QList<QPair<QString, QString>> lines{{QStringLiteral("nCallHandle = "), QString::number(handle)},
                                         {QStringLiteral("nError = "), VELTOTAPIGETERRORSTRING(error, false)}};
    lines += callerLines(handle);
    traceBlock(QStringLiteral("ΕΙΣΕΡΧΟΜΕΝΟΣ ΑΡΙΘΜΟΣ - OnCallerID - "), lines);
}

void VELTOTAPIEVENTHANDLER::PHONEONCALLEDID(int error, const QString& calledId, const QString& name, int handle) {
    Caller& party = m_callers[handle];
    // Drops the first three characters: 9992101 becomes 2101, and a text of three characters or
    // fewer becomes empty.
    party.number = calledId.mid(3);
    WINDOWUPDATETRACETEXT(handle);
    WINDOWUPDATEINFO(handle);
    // Only calls dialled outside the program get this balloon.
    if (GETCALLINFO_TYPE(handle) != TAPI_CALLTYPE_INCOMING && !GETCALLINFO_FROMVELTO(handle))
        TRAYICONBALLOONSHOW(m_callers.value(handle).number, name, handle, false);
    QList<QPair<QString, QString>> lines{{QStringLiteral("nCallHandle = "), QString::number(handle)},
                                         {QStringLiteral("nError = "), VELTOTAPIGETERRORSTRING(error, false)}};
    lines += callerLines(handle);
    traceBlock(QStringLiteral("ΕΞΕΡΧΟΜΕΝΟΣ ΑΡΙΘΜΟΣ - OnCalledID - "), lines);
}

void VELTOTAPIEVENTHANDLER::PHONEONBEFOREDISCONNECT(int handle) {
    QList<QPair<QString, QString>> lines{{QStringLiteral("nCallHandle = "), QString::number(handle)}};
    // Traced before and after the clearing below, so the first block still shows the caller and
    // the second shows what is left.
    traceBlock(QStringLiteral("EVENT - PhoneOnBeforeDisconnect - PRE VELTO CODE - "), lines + callerLines(handle));
    CLEARCALLERNAMEANDNUMBER(handle);
    // The recording of this call ends with it (another call's goes on).
    VELTOTAPICALLWINDOW* window = GETCALLWINDOWOBJECT(handle);
    // Has to happen here, while m_calls still leads to the window; the disconnected state that
    // follows removes the entry.
    if (window && window->isRecording())
        window->RECORDSTOPBUTTON();
    traceBlock(QStringLiteral("EVENT - PhoneOnBeforeDisconnect - POST VELTO CODE - "), lines + callerLines(handle));
}
