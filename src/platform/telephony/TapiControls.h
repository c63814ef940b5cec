// The telephone line and its voice (wave) device as the telephony windows use
// them: the line control VELTOTAPIPHONE opens a line device, dials, answers,
// holds and hangs up calls, sends tones and reports each call's progress as
// events (ONCALLSTATE, ONCALLERID, ...: the handler's PHONEON... operations
// take them), and the voice control VELTOTAPIVOICE records a call's audio into
// a wave file. VELTOTAPIPHONEINIT and VELTOTAPIVOICEINIT make them.
//
// Error codes are 0 on success. Call states, capability bits and the device
// states are the values below. A backend is made by the installed factory;
// without one (this platform has no telephony line layer) none is made and
// the telephony says so.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace TelephonyState {
inline constexpr int Disconnected = 0;
inline constexpr int Connected = 1;
inline constexpr int Proceeding = 2;
inline constexpr int Dialing = 3;
inline constexpr int RemoteDisconnected = 4;
inline constexpr int BusyToneDetected = 5;
inline constexpr int IncomingOffering = 6; // second parameter: the answer reference
inline constexpr int IncomingRing = 7;
inline constexpr int Error = 8;
inline constexpr int Dropped = 9;
inline constexpr int WaitDisconnection = 10;
inline constexpr int NoDialTone = 11;
inline constexpr int DialTone = 12;
inline constexpr int RingBack = 13;
inline constexpr int OnHold = 14;
inline constexpr int UnHold = 15;
inline constexpr int Conference = 16;
inline constexpr int EndConference = 17;
inline constexpr int WaitForFaxCommand = 18;
} // namespace TelephonyState

namespace TelephonyCaps {
inline constexpr qint64 AuxiliaryDevice = 32;
inline constexpr qint64 AuxiliarySwitchable = 512;
inline constexpr qint64 Handset = 4096;
inline constexpr qint64 HandsetSwitchable = 65536;
} // namespace TelephonyCaps

// Device states of the auxiliary device and the handset.
inline constexpr int TelephonyDeviceOff = 0;
inline constexpr int TelephonyDeviceOn = 3;

class VELTOTAPIPHONE : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VELTOTAPIPHONE() override = default;

    virtual void MEDIAMODE(int mode) = 0;
    // Opens (open true) or closes the line of a device.
    virtual int LINEACTIVE(int deviceId, bool open) = 0;
    // The device's capability bits; 0 when it reports none.
    virtual qint64 GETLINECAPS(int deviceId) = 0;
    virtual int NUMBEROFLINES() = 0;
    // The line's name; empty for no usable line.
    virtual QString GETLINENAME(int lineIndex) = 0;
    // Starts dialling; the call's progress arrives as events.
    virtual int DIALNUMBER(const QString& text, int deviceId) = 0;
    virtual int ANSWER(int answerReference) = 0;
    virtual bool ISCALLCONNECTED(int callHandle) = 0;
    // The call that the next hold, unhold, hang-up or tone acts on.
    virtual void CALLHANDLE(int callHandle) = 0;
    virtual int CALLHANDLE() const = 0;
    virtual int HOLD() = 0;
    virtual int UNHOLD() = 0;
    virtual int HANGUP() = 0;
    virtual int GENERATEDTMFDIGITS(const QString& keys) = 0;
    virtual int AUXDEVSETSTATE(int state) = 0;
    virtual int HANDSETSETSTATE(int state) = 0;
    // The text of an error or state code.
    virtual QString GETERRORMSG(int code) = 0;

Q_SIGNALS:
    void ONCALLSTATE(int state, int param1, int param2, int callHandle);
    void ONCALLERID(int error, const QString& callerId, const QString& callerName, int callHandle);
    void ONCALLEDID(int error, const QString& calledId, const QString& name, int callHandle);
    void ONBEFOREDISCONNECT(int callHandle);
    void ONLINESTATE(int state);
    void ONTAPIEVENT(int value1, int value2, int value3, int value4, int value5);
    void ONHANDSETCHANGED();
};

class VELTOTAPIVOICE : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VELTOTAPIVOICE() override = default;

    // Starts recording the call's audio into a wave file the caller created
    // (and owns); device -1 is the line's own wave device.
    virtual int REC(int device, const QString& waveFile) = 0;
    // Ends the recording and closes its file.
    virtual int RECSTOP() = 0;
    virtual bool isRecording() const = 0;
};

using TelephonyLineFactory = std::function<std::unique_ptr<VELTOTAPIPHONE>()>;
using TelephonyVoiceFactory = std::function<std::unique_ptr<VELTOTAPIVOICE>()>;

// A new line or voice control of the installed backend; nothing without one.
std::unique_ptr<VELTOTAPIPHONE> VELTOTAPIPHONEINIT();
std::unique_ptr<VELTOTAPIVOICE> VELTOTAPIVOICEINIT();
// Installs a backend (an empty factory: none).
void setTelephonyBackend(TelephonyLineFactory line, TelephonyVoiceFactory voice);
