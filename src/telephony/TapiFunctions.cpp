/*
 * Turns a request to call a number into a dial on the handler's line control, and turns that
 * control's codes and states into text. A call needs a running handler that has its phone control;
 * without one the user is told and nothing is dialled. The handler, the current device and the
 * prefix are read from the shared values in the header, while the last number and name are written
 * there. A dial that returns a code other than 0 ends in a message box, its text built by the
 * error functions at the end.
 */
#include "telephony/TapiFunctions.h"

#include <QHash>

#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "framework/CodeTables.h"
#include "platform/telephony/TapiControls.h"
#include "telephony/TapiEventHandler.h"

// Starts again from an empty list, so a second call leaves no duplicate rows. A row is itself a
// list of two values, the text first and the code second, and callStateText hands the table to FHN
// in that layout.
void SETCALLSTATESFIXEDARRAY() {
    using namespace TelephonyState;
    const QList<QPair<const char*, int>> rows{
        {" ", 0},
        {"Connected", Connected},
        {"Proceeding", Proceeding},
        {"Dialing", Dialing},
        {"Remote Disconnected", RemoteDisconnected},
        {"Busy Tone Detected", BusyToneDetected},
        {"Incoming Offering", IncomingOffering},
        {"Incoming Ring", IncomingRing},
        {"Error", Error},
        {"Dropped", Dropped},
        {"Wait Disconnection", WaitDisconnection},
        {"No Dial Tone", NoDialTone},
        {"Dial Tone", DialTone},
        {"Ring Back", RingBack},
        {"On Hold", OnHold},
        {"UnHold", UnHold},
        {"Conference", Conference},
        {"End Conference", EndConference},
        {"Wait For Fax Command", WaitForFaxCommand},
        {"Disconnected", Disconnected},
    };
    GTAPICALLSTATES = QVariantList();
    // fromLatin1 suits these texts because they are plain ASCII; a text in Greek added above would
    // come out garbled and need another conversion.
    for (const auto& [text, code] : rows)
        GTAPICALLSTATES.append(QVariant(QVariantList{QString::fromLatin1(text), code}));
}

QString callStateText(int state) {
    // Fills the table on first need, so a caller may ask for a text without any set-up call. An
    // empty list is the sign that it has not been filled.
    if (GTAPICALLSTATES.isEmpty())
        SETCALLSTATESFIXEDARRAY();
    return FHN(state, GTAPICALLSTATES);
}

// Keeps the order of the characters it accepts and drops the rest: "+30 210-123" becomes
// "+30210123", and a text with nothing dialable gives an empty string. The plain range test admits
// ASCII digits only, where QChar::isDigit would also let through the digits of other scripts.
QString dialableText(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'#' || c == u',' || c == u'+')
            kept.append(c);
    return kept;
}

// Counts the digits first, then walks a copy and hides them from the left. Spaces and signs stay
// where they are, so "210 1234" becomes "*** **34". A number of one or two digits comes back
// unchanged.
QString maskedNumber(const QString& number) {
    int digitsLeft = 0;
    for (const QChar c : number)
        digitsLeft += c.isDigit() ? 1 : 0;
    QString masked = number;
    for (QChar& c : masked) {
        if (!c.isDigit())
            continue;
        // The counter still includes the current digit when it is tested. With five digits it
        // reads 5, 4, 3, 2, 1, so the first three are replaced and the last two kept.
        if (digitsLeft-- > 2)
            c = u'*';
    }
    return masked;
}

void VELTOCALLWITHTAPI(const QString& number, const QString& name, int contactId) {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    // Leaves before any field of the handler is touched, so a refused request does not alter what
    // is known of the call being placed.
    if (!handler || !handler->ODCPHONE) {
        SERVICENOTAVAILIABLE();
        return;
    }
    // These must be in place before DIALNUMBER, because the handler gives them to the outgoing
    // call the line reports next; set afterwards, they could miss that report.
    handler->CCALLERNUMBER = number;
    handler->CCALLERNAME = name;
    handler->LVELTOCALL = true;
    handler->NCONTACTID = contactId;
    const QString digits = VELTOPATTERNALIZENUMBERNOSPACES(number);
    if (digits.isEmpty()) {
        // Nothing a line can dial (a prefix alone would reach nobody).
        VELTOTAPISHOWERRORMESSAGE(155);
        return;
    }
    QString text;
    // The length is that of the number as passed, with its spaces and signs, not of the digits
    // left after cleaning. "105" is therefore dialled as it stands, even while the prefix is in
    // use.
    if (number.size() == 3) {
        text = digits;
    } else {
        // Remembered without the prefix, so that a number sent through here again gets the prefix
        // once, not twice. With prefix "9," and digits "2101234567" the line is given
        // "9,2101234567" while "2101234567" is kept. This happens before the dial, so a number
        // whose dial fails is remembered too.
        GTAPILASTNUMBER = digits;
        GTAPILASTNAME = name;
        text = GTAPIUSELOCALPREFIX ? dialableText(GTAPILOCALPREFIX) + digits : digits;
    }
    const int code = handler->ODCPHONE->DIALNUMBER(text, GTAPIDEVICEID);
    if (code != 0)
        VELTOTAPISHOWERRORMESSAGE(code);
}

bool VELTOTAPIHASFEATURE(int deviceId, qint64 bits) {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (!handler || !handler->ODCPHONE)
        return false;
    // True as soon as one of the requested bits is present: asking for 0x3 of a line that has only
    // 0x2 succeeds. A caller that needs several features together must ask for them one at a time.
    return (handler->ODCPHONE->GETLINECAPS(deviceId) & bits) != 0;
}

QString VELTOTAPIGETERRORTEXT(int code) {
    // Built once, on the first call, and then reused. Storing bare pointers is sound because
    // string literals live as long as the program.
    static const QHash<int, const char*> texts{
        {-100, "The file is protected and cannot be opened."},
        {-98, "The network is not responding to The request to open a remote file."},
        {-97, "The filename, directory name or volume label was not found."},
        {-96, "The file is being used by another application and is unavailable."},
        {-95, "Too many files already open."},
        {-94, "The filename, directory name or volume label syntax is incorrect."},
        {-93, "Read/write operations on the file failed."},
        {-92, "Cannot write into the file."},
        {-90, "File is exclusively allocated by another application."},
        {-89, "File cannot be opened."},
        {-88, "The file contains no data."},
        {-51, "The disk is full."},
        {-50, "Unable TO allocate memory."},
        {-10, "One or more of the arguments is invalid."},
        {-2, "The operation requested is already in progress."},
        {-1, "Operation failed to complete successfully."},
        {8, "Sound device is not enabled."},
        {9, "Sound device was abruptly closed."},
        {10, "Sound device is exclusively allocated by another application."},
        {11, "Invalid Sound device ID was passed as an argument."},
        {12, "Device driver is not present or not accessible."},
        {14, "The Sound device does not support the format ofthe wave file."},
        {15, "The device is synchronous and it's not allowed."},
        {16, "There is no sound device installed."},
        {36, "KDVoice control cannot open simultaneously two different recording devices. Wait until the "
             "current recording is finished or use another KDVoice control."},
        {37, "Not a PCM wave file or the file has been corrupted."},
        {50, "Unable TO allocate system resources to create a timer."},
        {51, "Operation failed because the wave files involved have different formats."},
        {52, "Operation failed because KDWaveEditor control is empty."},
        {53, "There is no block selected in KDWaveEditor."},
        {54, "An Error occurred when processing the background audio files. Check the BackgroundLastError "
             "property value to see the last Error."},
        {60, "The password to open the wave file is invalid."},
        {65, "Conversion is not possible."},
        {66, "This function requires a different audio format."},
        {99, "Could not initialize the application under the TAPI."},
        {100, "Could not open the line device."},
        {101, "No TAPI-capable line device installed."},
        {102, "Bad line device ID."},
        {103, "Could not negotiate the version of TAPI."},
        {105, "Could not setup the line device."},
        {106, "Line device is exclusively allocated by another application."},
        {107, "Line device is unavailable."},
        {108, "Error has occurred during call Operation."},
        {109, "Error has occurred during answer Operation."},
        {110, "Operation failed because call is not being offered."},
        {111, "Error has occurred during hang up Operation."},
        {112, "Error has occurred during line device close Operation."},
        {113, "Telephony device Time out: Telephony device response to the application request was not "
              "received in the expected Time."},
        {114, "The property AddressID is out of range."},
        {115, "The call handle specified is invalid."},
        {116, "Application does not have owner privilege to this call."},
        {150, "Device name is unavailable."},
        {151, "External Auxiliary device is not supported by this line device."},
        {152, "External Handset device is not supported by this line device."},
        {153, "Caller ID is unavailable for this call."},
        {154, "This device does not support caller ID."},
        {155, "Invalid dial number."},
        {156, "Set/Read mic and speaker state failed."},
        {157, "Line device is not active. Use the LineActive method to activate it."},
        {158, "The requested action can not be done while the call is in progress. Wait until it is "
              "disconnected."},
        {159, "The requested action can not be done while the offering call is in progress. Wait until it is "
              "dropped."},
        {160, "Another application request is in progress. Wait until it is complete."},
        {161, "The call is already disconnected."},
        {162, "The Telephony device is not compatible with the value specified by the MediaMode property."},
        {163, "The LineConfigLoad method failed because the key specified could not be found."},
        {164, "The required Operation on the external device is unavailable."},
        {170, "Operation failed because there is no consultation call."},
    };
    // A code without a row yields a null pointer, which becomes an empty string.
    // VELTOTAPIGETERRORSTRING relies on this to leave out the separator.
    const char* text = texts.value(code);
    return text ? QString::fromLatin1(text) : QString();
}

// For 155 without a line break the result is "Error #155 - Invalid dial number."; for 13, which
// has no row, it is just "Error #13".
QString VELTOTAPIGETERRORSTRING(int code, bool lineBreak) {
    QString result = QStringLiteral("Error #") + QString::number(code);
    const QString text = VELTOTAPIGETERRORTEXT(code);
    if (!text.isEmpty())
        result += (lineBreak ? CR : QStringLiteral(" - ")) + text;
    return result;
}

void VELTOTAPISHOWERRORMESSAGE(int code) {
    MSGBOX(QString(), VELTOTAPIGETERRORSTRING(code, true), QStringLiteral("*"), QStringLiteral("O"), 1, true);
}
