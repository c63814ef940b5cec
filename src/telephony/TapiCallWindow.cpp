/*
 * Runs the window of one telephone call, or of a number being dialled by hand. The call's handle,
 * state, number and name are members that the buttons act on; MAKEINFOTEXT() writes them out after
 * a change and once a second from the timer. In manual mode the keys collect a number for
 * CALLBUTTON(); otherwise they are sent as tones on the call. Clicked and typed keys meet in
 * ONKEYPADPRESSED(), and the focus returns to a tiny type-in box so that typing goes on working.
 * Closing runs through closeEvent(), which merely hides a live call's window unless ENDWINDOW()
 * asked for it.
 */
#include "telephony/TapiCallWindow.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QScreen>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/SystemFunctions.h"
#include "core/TextFunctions.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gui/WindowGeometry.h"
#include "platform/telephony/TapiControls.h"
#include "platform/tray/TrayIcons.h"
#include "sql/SqlSelect.h"
#include "telephony/TapiEventHandler.h"
#include "telephony/TapiFunctions.h"
#include "sql/SqlConnection.h"

namespace {

// Without an AM/PM mark, hh counts from 0 to 23. elapsedText() reads back this same form, so the
// two formats have to change together.
QString callWindowNow() {
    return practiceNow().time().toString(QStringLiteral("hh:mm:ss"));
}

QString greekOrEnglishText(const char* greek, const char* english) {
    return GLFORCEENGLISH ? QString::fromUtf8(english) : QString::fromUtf8(greek);
}

// An icon class that cannot be created gives an empty icon, so the callers need no test of their
// own.
QIcon callWindowIcon(const char* className) {
    const auto icon = createIcon(QString::fromLatin1(className));
    return icon ? icon->icon : QIcon();
}

// The application identifier of the edition whose client and user tables the
// search, the internal numbers and the call log use.
constexpr int kCallCenterEdition = 2;

// The settings key of the call windows' place.
const QString kCallWindowGeometryClass = QStringLiteral("VELTOTAPICALLWINDOW");

} // namespace

// A window of its own beside the main window (its owner), not inside its
// stack: the settings, modal to the main window, block neither it nor the
// balloon that answers it, and it opens over the windows that are there.
VELTOTAPICALLWINDOW::VELTOTAPICALLWINDOW(QWidget* owner, bool manualMode)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      m_owner(owner) {
    setObjectName(QStringLiteral("VELTOTAPICALLWINDOW"));
    // Closing must not delete the window by itself; closeEvent() arranges that with deleteLater()
    // once the last work is done.
    setAttribute(Qt::WA_DeleteOnClose, false);
    DialogResource::build(this, QStringLiteral("VeltoTapiCallWindow"));
    // Comes straight after the controls are built and before SETUP(), which already writes through
    // the pointers bound here.
    bindControls();
    setWindowTitle(QStringLiteral("Εξερχόμενη κλήση"));
    LMANUALMODE = manualMode;
    SETUP();
    // The three list steps depend on each other: the first creates OLIST, the second fills it and
    // the third hands it to the browser.
    PREPAREARRAYSERVER();
    LOADARRAYSERVER();
    PREPAREDATABROWSER();
    CONTROLMANUALMODE();
    m_recordingText->hide();
    m_recordStop->hide();
}

VELTOTAPICALLWINDOW::~VELTOTAPICALLWINDOW() = default;

// The lookup wants a non-const parent, hence the cast; the window itself is not changed.
QPushButton* VELTOTAPICALLWINDOW::button(const char* name) const {
    return DialogResource::control<QPushButton>(const_cast<VELTOTAPICALLWINDOW*>(this), QLatin1String(name));
}

void VELTOTAPICALLWINDOW::bindControls() {
    using DialogResource::control;
    m_typeIn = control<QLineEdit>(this, QStringLiteral("TYPEINBOX"));
    m_info = control<QPlainTextEdit>(this, QStringLiteral("CALLINFO"));
    m_call = button("CALLBUTTON");
    m_hangup = button("HANGUPBUTTON");
    m_hold = button("HOLDBUTTON");
    m_recordStart = button("RECORDSTARTBUTTON");
    m_recordStop = button("RECORDSTOPBUTTON");
    m_search = button("SEARCHBUTTON");
    m_log = control<QCheckBox>(this, QStringLiteral("CHECKLOG"));
    m_recordingText = control<QLabel>(this, QStringLiteral("TXTRECORDING"));
    m_list = control<VELTOBBROWSER>(this, QStringLiteral("LIST"));
    // The frames come after the buttons they hold: they go underneath, so the
    // buttons take the clicks.
    for (const char* frame : {"GROUPBOX1", "GROUPBOX2"})
        control<QGroupBox>(this, QLatin1String(frame))->lower();

    // The type-in box takes the keys the user types; it is kept out of sight
    // behind the call information (a hidden box could not have the focus).
    m_typeIn->resize(1, 1);
    m_typeIn->setFrame(false);
    m_typeIn->lower();
    m_typeIn->setStyleSheet(QStringLiteral("background: transparent; color: transparent;"));
    // textEdited comes only for what the user types, not for clear() called from the code, so
    // emptying the box in PROCCESSTYPEINBOX() does not call that method again.
    connect(m_typeIn, &QLineEdit::textEdited, this, [this] { PROCCESSTYPEINBOX(); });
    connect(m_typeIn, &QLineEdit::returnPressed, this, [this] {
        // Enter dials only when a click on the Call button would: outside manual mode the button
        // is hidden, and with no number it is disabled.
        if (m_call->isVisible() && m_call->isEnabled())
            CALLBUTTON();
    });

    QFont keyFont(QStringLiteral("Microsoft Sans Serif"), 11);
    const QList<QPair<const char*, QString>> keys{
        {"KEYBUTTON1", QStringLiteral("1")}, {"KEYBUTTON2", QStringLiteral("2")},
        {"KEYBUTTON3", QStringLiteral("3")}, {"KEYBUTTON4", QStringLiteral("4")},
        {"KEYBUTTON5", QStringLiteral("5")}, {"KEYBUTTON6", QStringLiteral("6")},
        {"KEYBUTTON7", QStringLiteral("7")}, {"KEYBUTTON8", QStringLiteral("8")},
        {"KEYBUTTON9", QStringLiteral("9")}, {"KEYBUTTON0", QStringLiteral("0")},
        {"KEYBUTTONASTERISK", QStringLiteral("*")}, {"KEYBUTTONSHARP", QStringLiteral("#")},
        {"KEYBUTTONCLEAR", QStringLiteral("C")}};
    for (const auto& [name, key] : keys) {
        QPushButton* keyButton = button(name);
        if (key != QStringLiteral("C"))
            keyButton->setFont(keyFont);
        // A click must not take the focus from the type-in box, or the next typed key would be
        // lost.
        keyButton->setFocusPolicy(Qt::NoFocus);
        // Writing key = key gives the lambda its own copy of the text. A structured binding cannot
        // be captured by its plain name before C++20, and the list is gone when the click comes.
        connect(keyButton, &QPushButton::clicked, this, [this, keyButton, key = key] {
            ONKEYPADPRESSED(key);
            pressedEffect(keyButton);
        });
    }
    // Pairs each control name with the method its click runs. The loop below also takes the focus
    // from these buttons, so a new button that belongs here needs only its own line and a control
    // of that name.
    const QList<QPair<const char*, void (VELTOTAPICALLWINDOW::*)()>> buttons{
        {"CALLBUTTON", &VELTOTAPICALLWINDOW::CALLBUTTON},
        {"REDIALBUTTON", &VELTOTAPICALLWINDOW::REDIALBUTTON},
        {"PASTEBUTTON", &VELTOTAPICALLWINDOW::PASTEBUTTON},
        {"HOLDBUTTON", &VELTOTAPICALLWINDOW::HOLDBUTTON},
        {"SPEAKERBUTTON", &VELTOTAPICALLWINDOW::SPEAKERBUTTON},
        {"TRANSFERBUTTON", &VELTOTAPICALLWINDOW::TRANSFERBUTTON},
        {"TRACEBUTTON", &VELTOTAPICALLWINDOW::TRACEBUTTON},
        {"HANGUPBUTTON", &VELTOTAPICALLWINDOW::HANGUPBUTTON},
        {"SEARCHBUTTON", &VELTOTAPICALLWINDOW::SEARCHBUTTON},
        {"RECORDSTARTBUTTON", &VELTOTAPICALLWINDOW::RECORDSTARTBUTTON},
        {"RECORDSTOPBUTTON", &VELTOTAPICALLWINDOW::RECORDSTOPBUTTON}};
    for (const auto& [name, operation] : buttons) {
        QPushButton* pushButton = button(name);
        pushButton->setFocusPolicy(Qt::NoFocus);
        connect(pushButton, &QPushButton::clicked, this, operation);
    }
    const auto imageButton = [](QPushButton* target, const char* iconClass, int side) {
        target->setIcon(callWindowIcon(iconClass));
        target->setIconSize(QSize(side, side));
    };
    imageButton(m_hangup, "ICON_CALL_END", 32);
    imageButton(m_call, "ICON_CALL_START", 32);
    imageButton(m_recordStart, "TAPE_REC", 16);
    imageButton(m_recordStop, "TAPE_STOP", 16);
    m_hangup->setToolTip(QStringLiteral("Hang up"));
    m_call->setToolTip(QStringLiteral("Call"));
    m_log->setFocusPolicy(Qt::NoFocus);
    // Listens to clicked, not toggled: the setChecked(false) in CONTROLPERAPPLICATION() then does
    // not run this and move the focus.
    connect(m_log, &QCheckBox::clicked, this, [this] {
        LLOGCHECKED = m_log->isChecked();
        focusTypeIn();
    });

    // Courier's part: the desktop's fixed-width face, which has Greek, so the
    // labels' colons stand in one column.
    QFont courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    courier.setPointSize(8);
    m_info->setFont(courier);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_info->setFocusPolicy(Qt::NoFocus);
    QPalette palette = m_info->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, QColor(0, 255, 64));
    m_info->setPalette(palette);
    m_info->setReadOnly(true);

    QFont recordingFont(QStringLiteral("Microsoft Sans Serif"), 8);
    recordingFont.setBold(true);
    m_recordingText->setFont(recordingFont);
    m_recordingText->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
}

// Puts the members back to a window without a call: state, handle and type 0, no names, no
// recording. It can run again on the same window, since the timer is created and connected only
// the first time.
void VELTOTAPICALLWINDOW::SETUP() {
    NCI_STATE = 0;
    NCI_HANDLE = 0;
    NCI_TYPE = 0;
    CCI_NUMBER.clear();
    CCI_NAME.clear();
    // The total duration counts from this moment, that is from the setting up of the window and
    // not from the answer.
    CCI_STARTTIME = callWindowNow();
    LCI_FROMVELTO = false;
    NCI_CONTACTID = 0;
    CCONNECTEDTIME = callWindowNow();
    LSTOPTIMER = false;
    LCONNECTEDTIME = false;
    // HANGUP() does nothing at all while this is false, neither ending the call nor closing the
    // window.
    LDOHANGUP = true;
    LLOGCHECKED = false;
    CRECWAVFILENAME.clear();
    LRECORDISPRESSED = false;
    LSPEAKERISON = false;
    CSAFEHOLDNAME.clear();
    CSAFEHOLDNUMBER.clear();
    CTRACETEXT.clear();
    const QIcon icon = callWindowIcon("ICON_TAPI_CALL");
    setWindowIcon(icon);
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &VELTOTAPICALLWINDOW::TIMER);
        m_timer->start();
    }
    // These come last because they show the values set above: the caption depends on NCI_TYPE and
    // the text on the state, the names and the two start times.
    SETWINDOWCAPTION();
    MAKEINFOTEXT();
    CONTROLPERAPPLICATION();
}

void VELTOTAPICALLWINDOW::SETWINDOWCAPTION() {
    if (NCI_TYPE == 2)
        setWindowTitle(greekOrEnglishText("Εισερχόμενη Κλήση", "Incoming Call"));
    else if (NCI_TYPE == 1)
        setWindowTitle(greekOrEnglishText("Εξερχόμενη Κλήση", "Outgoing Call"));
    else
        setWindowTitle(greekOrEnglishText("Κλήση", "Call"));
}

// Gives the time from start to now as hh:mm:ss. A start text that is not a time gives "00:00:00"
// instead of a wrong duration.
QString VELTOTAPICALLWINDOW::elapsedText(const QString& start, const QTime& now) {
    const QTime from = QTime::fromString(start, QStringLiteral("hh:mm:ss"));
    if (!from.isValid())
        return QStringLiteral("00:00:00");
    int seconds = from.secsTo(QTime(now.hour(), now.minute(), now.second()));
    // The start has no date, so a negative result means that midnight has passed. From 23:59:50 to
    // 00:00:10 is -86380 seconds; adding 86400 gives 20, shown as 00:00:20. A duration of a whole
    // day or more starts again from zero.
    if (seconds < 0)
        seconds += 24 * 3600;
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

void VELTOTAPICALLWINDOW::MAKEINFOTEXT() {
    SETWINDOWCAPTION();
    const QString status = callStateText(NCI_STATE);
    // HOLDBUTTON() saved the name and number before the hold. Whichever is empty after the unhold
    // is filled from its copy, which is then cleared so that it is used once; a value that is
    // present is left alone.
    if (NCI_STATE == TelephonyState::UnHold) {
        if (CCI_NAME.isEmpty() && !CSAFEHOLDNAME.isEmpty()) {
            CCI_NAME = CSAFEHOLDNAME;
            CSAFEHOLDNAME.clear();
        }
        if (CCI_NUMBER.isEmpty() && !CSAFEHOLDNUMBER.isEmpty()) {
            CCI_NUMBER = CSAFEHOLDNUMBER;
            CSAFEHOLDNUMBER.clear();
        }
    }
    const QTime now = practiceNow().time();
    // The labels are padded to 18 characters, and with the fixed-width font the colons line up.
    // The longest one, "Συνολική Διάρκεια", has 17, so a longer label needs a greater width here.
    const auto line = [](const char* greek, const char* english, const QString& value) {
        return VELTOJUSTIFY(greekOrEnglishText(greek, english), QStringLiteral("L"), 18, u' ') +
               QStringLiteral(": ") + value;
    };
    const QStringList lines{line("Επαφή", "Contact", CCI_NAME.trimmed()),
                            line("Αριθμός", "Number", CCI_NUMBER.trimmed()),
                            line("Κατάσταση", "Status", status.trimmed()),
                            line("Συνολική Διάρκεια", "Total Duration", elapsedText(CCI_STARTTIME, now)),
                            line("Διάρκεια Κλήσης", "Call Duration", elapsedText(CCONNECTEDTIME, now))};
    m_info->setPlainText(lines.join(u'\n'));
}

void VELTOTAPICALLWINDOW::TIMER() {
    // Freezes the text, durations included, while the timer itself goes on ticking.
    if (LSTOPTIMER)
        return;
    // Until the call is connected its start moves along with the clock, so the call duration stays
    // at zero. Once LCONNECTEDTIME is set the start stands still and the difference grows, while
    // the total duration has been counting all along.
    if (!LCONNECTEDTIME)
        CCONNECTEDTIME = callWindowNow();
    MAKEINFOTEXT();
}

// A manual window offers Call, disabled until there is a number; a window of an actual call offers
// only Hang up. Enter in the type-in box follows the same state, as it looks at the Call button.
void VELTOTAPICALLWINDOW::CONTROLMANUALMODE() {
    if (LMANUALMODE) {
        m_call->show();
        m_call->setEnabled(false);
        m_hangup->hide();
        focusTypeIn();
    } else {
        m_call->hide();
        m_hangup->show();
    }
}

void VELTOTAPICALLWINDOW::CONTROLPERAPPLICATION() {
    const bool callCenter = AppSettings.applicationId == kCallCenterEdition;
    m_search->setVisible(callCenter);
    const bool log = callCenter && GLCALLLOGOPTION;
    m_log->setVisible(log);
    // A box that is out of sight must not stay ticked: CREATELOG() would still act on LLOGCHECKED
    // when the window closes, with no way for the user to untick it.
    if (!log) {
        m_log->setChecked(false);
        LLOGCHECKED = false;
    }
}

void VELTOTAPICALLWINDOW::focusTypeIn() {
    m_typeIn->setFocus();
}

void VELTOTAPICALLWINDOW::pressedEffect(QPushButton* pressed) {
    // A short press the user sees, without holding up the window.
    pressed->setDown(true);
    // The button is also the timer's context object, so if the window is deleted within the 100
    // milliseconds the call is dropped and does not reach a dead button.
    QTimer::singleShot(100, pressed, [pressed] { pressed->setDown(false); });
    focusTypeIn();
}

// Turns one typed character into a key press. The box is emptied after each key, so it normally
// holds a single character; text of two or more, such as a paste, is dropped whole. Upper-casing
// makes "c" work as Clear.
void VELTOTAPICALLWINDOW::PROCCESSTYPEINBOX() {
    const QString typed = m_typeIn->text().toUpper();
    static const QString keys = QStringLiteral("0123456789*#C");
    // Any other character is dropped, so it never holds up the keys after it.
    if (typed.size() != 1 || !keys.contains(typed)) {
        m_typeIn->clear();
        return;
    }
    const QString name = typed == QStringLiteral("*")   ? QStringLiteral("KEYBUTTONASTERISK")
                         : typed == QStringLiteral("#") ? QStringLiteral("KEYBUTTONSHARP")
                         : typed == QStringLiteral("C") ? QStringLiteral("KEYBUTTONCLEAR")
                                                        : QStringLiteral("KEYBUTTON") + typed;
    ONKEYPADPRESSED(typed);
    pressedEffect(button(name.toLatin1().constData()));
}

// Only RingBack blocks the keys. A connected call still needs them, since that is when they are
// sent as tones.
bool VELTOTAPICALLWINDOW::CANUSETHEKEYPAD() const {
    return NCI_STATE != TelephonyState::RingBack;
}

// Stricter than CANUSETHEKEYPAD(): an internal number overwrites the name and number shown, which
// during a connected call would put another person's details on it.
bool VELTOTAPICALLWINDOW::CANCALLINTERNALNUMBER() const {
    return NCI_STATE != TelephonyState::RingBack && NCI_STATE != TelephonyState::Connected;
}

// Clicked and typed keys both end here. In manual mode a key changes the number to be dialled;
// during a call it is added to the number shown and also sent as a tone. While the other side
// rings the key is ignored, yet the type-in box is still emptied.
void VELTOTAPICALLWINDOW::ONKEYPADPRESSED(const QString& key) {
    if (CANUSETHEKEYPAD()) {
        if (LMANUALMODE) {
            if (key == QStringLiteral("C")) {
                CCI_NUMBER.clear();
                CCI_NAME.clear();
            } else {
                CCI_NUMBER += key;
            }
            MAKEINFOTEXT();
            // Follows the number after every key: "2" enables Call, and "C" disables it again.
            m_call->setEnabled(!CCI_NUMBER.isEmpty());
        } else if (key != QStringLiteral("C")) {
            // Clear is no tone: during a call it changes nothing.
            CCI_NUMBER += key;
            MAKEINFOTEXT();
            if (VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER) {
                // The line object is shared by the calls, so it is told which call the tones are
                // for before they are generated.
                handler->ODCPHONE->CALLHANDLE(NCI_HANDLE);
                const int code = handler->ODCPHONE->GENERATEDTMFDIGITS(key);
                if (code != 0)
                    MSGBOX(QVariant(QStringLiteral("Error : ") + QString::number(code)));
            }
        }
    }
    // Done for ignored keys too. A character left behind would make the next one the second in the
    // box, and PROCCESSTYPEINBOX() would drop both.
    m_typeIn->clear();
    m_typeIn->setModified(false);
    focusTypeIn();
}

// Dials whatever CCI_NUMBER and CCI_NAME hold, so REDIALBUTTON() and CALLINTERNALNUMBER() fill
// these two before calling it. An empty number is not tested here; the disabled button holds it
// back.
void VELTOTAPICALLWINDOW::CALLBUTTON() {
    VELTOCALLWITHTAPI(CCI_NUMBER, CCI_NAME, 0);
    focusTypeIn();
}

// Works in a manual window of the outgoing type, and not while a call rings or is connected, as it
// would overwrite the number shown. With no last number it only gives back the focus.
void VELTOTAPICALLWINDOW::REDIALBUTTON() {
    if (LMANUALMODE && NCI_TYPE == 1 && NCI_STATE != TelephonyState::RingBack &&
        NCI_STATE != TelephonyState::Connected && !GTAPILASTNUMBER.isEmpty()) {
        CCI_NUMBER = GTAPILASTNUMBER;
        CCI_NAME = GTAPILASTNAME;
        MAKEINFOTEXT();
        CALLBUTTON();
    }
    focusTypeIn();
}

void VELTOTAPICALLWINDOW::PASTEBUTTON() {
    if (LMANUALMODE && NCI_TYPE == 1) {
        // Cut to 50 characters before anything else, so a long text on the clipboard is not worked
        // through. The cut comes before the trim, so leading blanks count towards the 50.
        const QString pasted = QApplication::clipboard()->text().left(50).trimmed();
        const QString digits = VELTOPATTERNALIZENUMBERNOSPACES(pasted);
        // Text that yields no number leaves the present number and name as they are. Otherwise the
        // name is cleared, because it belonged to the number being replaced.
        if (!digits.isEmpty()) {
            CCI_NAME.clear();
            CCI_NUMBER = digits;
            MAKEINFOTEXT();
            m_call->setEnabled(true);
        }
    }
    focusTypeIn();
}

// One button for both directions, chosen by the call's state: OnHold releases the call, Connected
// or UnHold holds it. In any other state code stays 0 and nothing happens.
void VELTOTAPICALLWINDOW::HOLDBUTTON() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    int code = 0;
    if (handler) {
        // A borrowed pointer: the handler keeps the ownership of the line.
        VELTOTAPIPHONE* line = handler->ODCPHONE.get();
        if (NCI_STATE == TelephonyState::OnHold) {
            line->CALLHANDLE(NCI_HANDLE);
            code = line->UNHOLD();
            CCI_NAME = CSAFEHOLDNAME;
            CCI_NUMBER = CSAFEHOLDNUMBER;
            MAKEINFOTEXT();
            // The caption changes only on success, so after an error the button still offers the
            // action that did not work.
            if (code == 0)
                m_hold->setText(QStringLiteral("Hold"));
        } else if (NCI_STATE == TelephonyState::Connected || NCI_STATE == TelephonyState::UnHold) {
            // Copied before the hold is asked for; both the release above and MAKEINFOTEXT() take
            // the name and number from these copies.
            CSAFEHOLDNAME = CCI_NAME;
            CSAFEHOLDNUMBER = CCI_NUMBER;
            // Hold names its call, as unhold does: another call may be the line's current one.
            line->CALLHANDLE(NCI_HANDLE);
            code = line->HOLD();
            if (code == 0)
                m_hold->setText(QStringLiteral("UnHold"));
        }
    }
    if (code != 0)
        VELTOTAPISHOWERRORMESSAGE(code);
    focusTypeIn();
}

// Switches between the two states that LSPEAKERISON remembers. The flag records what this window
// last asked for and is not read from the device, so a change made on the telephone itself is not
// seen here.
void VELTOTAPICALLWINDOW::SPEAKERBUTTON() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (handler) {
        VELTOTAPIPHONE* line = handler->ODCPHONE.get();
        const int device = GTAPIDEVICEID;
        // An auxiliary device comes first. If there is one that cannot be switched, nothing is
        // done; the handset is tried only when the device has no auxiliary one.
        if (VELTOTAPIHASFEATURE(device, TelephonyCaps::AuxiliaryDevice)) {
            if (VELTOTAPIHASFEATURE(device, TelephonyCaps::AuxiliarySwitchable)) {
                line->AUXDEVSETSTATE(LSPEAKERISON ? TelephonyDeviceOff : TelephonyDeviceOn);
                LSPEAKERISON = !LSPEAKERISON;
            }
        } else if (VELTOTAPIHASFEATURE(device, TelephonyCaps::Handset) &&
                   VELTOTAPIHASFEATURE(device, TelephonyCaps::HandsetSwitchable)) {
            line->HANDSETSETSTATE(LSPEAKERISON ? TelephonyDeviceOff : TelephonyDeviceOn);
            LSPEAKERISON = !LSPEAKERISON;
        }
    }
    focusTypeIn();
}

void VELTOTAPICALLWINDOW::TRANSFERBUTTON() {
    MSGBOX(QStringLiteral("Information"), QStringLiteral("This function is not availiable yet"), QStringLiteral("i"),
           QStringLiteral("O"), 1, true);
    focusTypeIn();
}

void VELTOTAPICALLWINDOW::TRACEBUTTON() {
    MSGBOX(QVariant(CTRACETEXT));
    focusTypeIn();
}

// Ends the call and then the window. A failed hang-up keeps the window open, while without a
// handler there is nothing to hang up and the window just ends.
void VELTOTAPICALLWINDOW::HANGUP() {
    if (!LDOHANGUP)
        return;
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (handler) {
        VELTOTAPIPHONE* line = handler->ODCPHONE.get();
        // Names this window's call first; otherwise the line could hang up another call that
        // happens to be its current one.
        line->CALLHANDLE(NCI_HANDLE);
        const int code = line->HANGUP();
        if (code != 0) {
            // The call may still be on the line: its window stays.
            MSGBOX(QVariant(line->GETERRORMSG(code)));
            focusTypeIn();
            return;
        }
    }
    ENDWINDOW();
}

void VELTOTAPICALLWINDOW::SEARCHBUTTON() {
    // The caller's search belongs to the edition with the client tables; none here.
    focusTypeIn();
}

void VELTOTAPICALLWINDOW::CALLINTERNALNUMBER() {
    const int row = m_list->currentRecord();
    // The row can be out of range when nothing is selected or the list is empty. Rows count from
    // 0, so with 5 records 4 is the last one accepted.
    if (CANCALLINTERNALNUMBER() && OLIST && row >= 0 && row < OLIST->LastRec()) {
        CCI_NAME = OLIST->FieldGet(row, QStringLiteral("UserName")).toString().trimmed();
        CCI_NUMBER = OLIST->FieldGet(row, QStringLiteral("IntNumber")).toString().trimmed();
        MAKEINFOTEXT();
        CALLBUTTON();
    }
    focusTypeIn();
}

// One description of the users' table shared by all the call windows, returned by reference so
// that its names can be filled in. As long as the table name is empty, LOADARRAYSERVER_SQL() lists
// nothing.
VELTOTAPICALLWINDOW::InternalNumbersTable& VELTOTAPICALLWINDOW::internalNumbersTable() {
    static InternalNumbersTable table;
    return table;
}

// The order of the fields is the order of the values LOADARRAYSERVER_SQL() appends, and their
// names are those that CALLINTERNALNUMBER() and PREPAREDATABROWSER() ask for.
void VELTOTAPICALLWINDOW::PREPAREARRAYSERVER() {
    OLIST = std::make_shared<VELTOARRAYSERVER>(QList<ArrayField>{{QStringLiteral("UserName"), QLatin1Char('C'), 50, 0},
                                                                 {QStringLiteral("IntNumber"), QLatin1Char('C'), 10, 0},
                                                                 {QStringLiteral("SortOrder"), QLatin1Char('N'), 3, 0},
                                                                 {QStringLiteral("Button"), QLatin1Char('C'), 3, 0}});
}

void VELTOTAPICALLWINDOW::LOADARRAYSERVER() {
    // The DBF users' table belongs to another edition: only the SQL store lists numbers.
    if (GLSQLMODE)
        LOADARRAYSERVER_SQL();
    OLIST->GoTop();
    // With no records there is nothing to dial, so the list takes no clicks.
    m_list->setEnabled(OLIST->LastRec() > 0);
}

// Lists the users who are not disabled and have an internal number; the TRIM leaves out numbers
// made only of blanks. The names replace %1 to %5 in the order of the arguments, %2 being used
// both as a result column and in the condition.
void VELTOTAPICALLWINDOW::LOADARRAYSERVER_SQL() {
    const InternalNumbersTable& users = internalNumbersTable();
    if (AppSettings.applicationId != kCallCenterEdition || users.table.isEmpty())
        return;
    // Names come from the program's own constants only.
    SQLSelect query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = 0 AND TRIM(%2) <> '' ORDER BY %5")
                        .arg(users.nameColumn, users.numberColumn, users.table, users.disabledColumn,
                             appNameOrderBy(users.nameColumn)));
    if (query.VELTOSQLEXECUTE()) {
        while (!query.Eof()) {
            // Result columns count from 1: the name, then the number. SortOrder is always 0 here,
            // since the query has done the sorting, and "..." is the caption of the dial button.
            OLIST->Append({query.GETSQLDATA(1, QString()).toString().trimmed(),
                           query.GETSQLDATA(2, QString()).toString().trimmed(), 0, QStringLiteral("...")});
            query.Skip();
        }
    }
    // Also runs after a failed query, which leaves the list empty without a message.
    query.Close();
}

void VELTOTAPICALLWINDOW::PREPAREDATABROWSER() {
    // The position decides what a click does: Button is the second column, index 1, which the
    // click handler below tests. Putting a column before it means changing that number too.
    m_list->SETDATAPROFILE(OLIST, {{greekOrEnglishText("Χρήστης", "User"), QStringLiteral("UserName"), 20},
                                   {QStringLiteral(" "), QStringLiteral("Button"), 3}});
    m_list->LEXTENDCOLUMS = true;
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The button column dials the row's number; elsewhere the keys go on.
        if (index.column() == 1)
            CALLINTERNALNUMBER();
        else
            focusTypeIn();
    });
}

void VELTOTAPICALLWINDOW::TRAYICONCREATE() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (LMANUALMODE || !handler || !handler->trayIcons())
        return;
    // The call's handle is the icon's key, and TRAYICONDELETE() removes it by the same handle. If
    // NCI_HANDLE changed in between, the icon would be left behind.
    handler->trayIcons()->addIcon(handler->OTRAYICONCALL, NCI_HANDLE, greekOrEnglishText("Κλήση", "Call"));
}

void VELTOTAPICALLWINDOW::TRAYICONDELETE() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (LMANUALMODE || !handler || !handler->trayIcons())
        return;
    handler->trayIcons()->deleteIcon(NCI_HANDLE);
}

void VELTOTAPICALLWINDOW::REMOVECALLWINDOWFROMARRAY() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (!handler)
        return;
    const int index = handler->GETCALLHANDLEARRAYINDEX(NCI_HANDLE);
    // An index of 0 or below counts as not found, and the array is left alone.
    if (index > 0)
        handler->REMOVEFROMCALLSARRAY(index);
}

void VELTOTAPICALLWINDOW::CREATELOG() {
    // The call-log window belongs to the edition with the call log; none here.
    if (LLOGCHECKED)
        hide();
}

void VELTOTAPICALLWINDOW::SHOWMESSAGECANNOTCLOSELOGCHECKED() {
    MSGBOX(greekOrEnglishText("Προσοχή", "Caution"),
           greekOrEnglishText("Εχετε επιλέξει να καταγράψετε Log. Δεν επιτρέπεται να κλείσετε το παράθυρο.",
                              "You have select to register a Log entry. You are not allowed to close the window."),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

void VELTOTAPICALLWINDOW::SHOWMESSAGECALLINPROGRESS() {
    MSGBOX(greekOrEnglishText("Προσοχή", "Caution"),
           greekOrEnglishText("Yπάρχει ήδη κλήση σε εξέλιξη", "There is a call in progress"), QStringLiteral("!"),
           QStringLiteral("O"), 1, true);
}

// Answers closeEvent(). A call is live when its state is above 0 and not Dropped; state 0, as
// SETUP() leaves it, has no call yet and may close. Manual windows may always close.
bool VELTOTAPICALLWINDOW::QUERYCLOSE() {
    if (!LMANUALMODE && NCI_STATE > 0 && NCI_STATE != TelephonyState::Dropped) {
        // A live call's window only hides; its tray icon shows it again.
        hide();
        return false;
    }
    return true;
}

// The last work of a closing window, run once by closeEvent(). A manual window leaves the
// handler's array of calls, any other loses its tray icon; then a recording made here is offered
// for keeping.
void VELTOTAPICALLWINDOW::CLOSE() {
    if (LMANUALMODE)
        REMOVECALLWINDOWFROMARRAY();
    else
        TRAYICONDELETE();
    if (LRECORDISPRESSED)
        SHOWMESSAGEABOUTRECWAVFILENAME();
    CREATELOG();
}

// The flag makes closeEvent() skip QUERYCLOSE(), so the window really closes even if NCI_STATE
// still reads as a live call.
void VELTOTAPICALLWINDOW::ENDWINDOW() {
    m_ending = true;
    close();
}

void VELTOTAPICALLWINDOW::SHOW() {
    // The place is worked out at the first showing only; a window hidden and shown again stays
    // where the user has moved it.
    if (!m_placed) {
        m_placed = true;
        place();
    }
    show();
    raise();
    activateWindow();
}

void VELTOTAPICALLWINDOW::place() {
    // Where the last call window was left, else over the middle of the main
    // window (or of the screen), on the screen.
    const QRect screenArea = screen()->availableGeometry();
    const auto onScreen = [&](QPoint at) {
        // On a screen from 0 to 1919, a window 400 wide asked to stand at 1800 is put at 1919 -
        // 400 = 1519. The inner max covers a window wider than the screen: std::clamp needs an
        // upper bound that is not below the lower one.
        at.setX(std::clamp(at.x(), screenArea.left(), std::max(screenArea.left(), screenArea.right() - width())));
        at.setY(std::clamp(at.y(), screenArea.top(), std::max(screenArea.top(), screenArea.bottom() - height())));
        return at;
    };
    QPoint at;
    const bool restored = restoreWindowGeometry(this, kCallWindowGeometryClass);
    if (restored) {
        at = pos();
    } else {
        QWidget* owner = m_owner;
        // A main window that is missing or hidden gives no useful middle, so the screen's is
        // taken.
        const QRect area = owner && owner->isVisible() ? owner->frameGeometry() : screenArea;
        QRect frame(QPoint(), size());
        frame.moveCenter(area.center());
        at = onScreen(frame.topLeft());
    }
    // A second call's window steps aside from the first.
    for (int step = 0; step < 10; ++step) {
        // Each turn steps 30 pixels right and down: with 100,100 taken, 130,130 is tried next. In
        // the bottom right corner onScreen() can give the same point again, so the limit of ten
        // turns is what ends the search.
        bool taken = false;
        for (QWidget* other : QApplication::topLevelWidgets())
            taken = taken || (other != this && other->isVisible() && other->inherits("VELTOTAPICALLWINDOW") &&
                              other->property("placedAt").toPoint() == at);
        if (!taken)
            break;
        at = onScreen(at + QPoint(30, 30));
    }
    // A restored place stands as it was kept (its frame included).
    if (!restored || at != pos())
        move(at);
    // The other call windows compare with this property and not with the real position, so a place
    // counts as taken even after its window has been dragged away.
    setProperty("placedAt", at);
}

void VELTOTAPICALLWINDOW::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    focusTypeIn();
}

void VELTOTAPICALLWINDOW::keyPressEvent(QKeyEvent* event) {
    // Escape, wherever it was typed, closes the window (as its close box).
    if (event->key() == Qt::Key_Escape) {
        // Goes through closeEvent() like any other close, so Escape during a live call only hides
        // the window.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VELTOTAPICALLWINDOW::closeEvent(QCloseEvent* event) {
    // A second close can arrive before deleteLater() has taken effect; it is accepted without
    // running CLOSE() again.
    if (m_closed) {
        event->accept();
        return;
    }
    if (!m_ending && !QUERYCLOSE()) {
        event->ignore();
        return;
    }
    // Set before CLOSE(), which may show dialogs: a close that arrives while one is open then
    // takes the short way out above.
    m_closed = true;
    // No more refreshes while the closing questions are on the screen.
    m_timer->stop();
    // A window hidden at the time of closing does not store its place, so the last one stored
    // stays in force.
    if (isVisible())
        saveWindowGeometry(this, kCallWindowGeometryClass);
    CLOSE();
    event->accept();
    // Deletion waits for the event loop, because this method and its callers are still running
    // inside the object.
    deleteLater();
}
