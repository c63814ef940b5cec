// The telephony's program-wide values and functions: the handler reference,
// the current device and the outgoing prefix (the settings dialog makes them
// current), the last number dialled (redial), the table of call states, the
// dialling rule, the capability test and the texts of the controls' error codes.
#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>

class VELTOTAPIEVENTHANDLER;

// The one telephony handler; empty while none runs.
inline QPointer<VELTOTAPIEVENTHANDLER> GTAPIHANDLER;
inline int GTAPIDEVICEID = 0;
inline QString GTAPILOCALPREFIX;
inline bool GTAPIUSELOCALPREFIX = false;
// The installation hands its own handler to the settings; nothing sets it here.
inline bool GTAPIENABLED = false;
inline QString GTAPILASTNUMBER;
inline QString GTAPILASTNAME;
// The call window offers its "Log" box only while this is on (off here).
inline bool GLCALLLOGOPTION = false;

// Call kinds of a call window.
inline constexpr int TAPI_CALLTYPE_OUTGOING = 1;
inline constexpr int TAPI_CALLTYPE_INCOMING = 2;

// {text, code} rows of the call states, in the line's order (FHN looks them up).
inline QVariantList GTAPICALLSTATES;
void SETCALLSTATESFIXEDARRAY();
// The text of a state: "" for 0, the deleted-code text for a code of no row.
QString callStateText(int state);

// The registry values of the settings, one spelling each.
inline const QString kTapiDeviceIdValue = QStringLiteral("TapiDeviceId");
inline const QString kTapiLocalPrefixValue = QStringLiteral("TapiLocalPrefix");
inline const QString kTapiUseLocalPrefixValue = QStringLiteral("TapiUseLocalPrefix");
// 1 switches the event trace on; off unless set.
inline const QString kTapiEventTraceValue = QStringLiteral("TapiEventTrace");

// Only what a line may dial: digits, "*", "#", "," (pause) and "+".
QString dialableText(const QString& text);
// A telephone number as the trace keeps it: every digit but the last two hidden.
QString maskedNumber(const QString& number);

// Dials through the handler: a number of exactly three characters is internal
// (its digits, no prefix, redial untouched); any other is remembered for
// redial and dialled after the prefix when the prefix is in use.
void VELTOCALLWITHTAPI(const QString& number, const QString& name, int contactId);
bool VELTOTAPIHASFEATURE(int deviceId, qint64 bits);
QString VELTOTAPIGETERRORTEXT(int code);
// "Error #<code>", then CR (line break) or " - " and the code's text when it has one.
QString VELTOTAPIGETERRORSTRING(int code, bool lineBreak);
void VELTOTAPISHOWERRORMESSAGE(int code);
