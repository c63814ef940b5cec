// A line and a voice control of our own that talk to no device: the line
// keeps what it was asked (as readable log lines), answers with the codes it
// was given, and sends the events a test or a try-out asks it to send; the
// voice writes a short silent wave file into the file it was given. The tests
// and the try-out tool install them as the telephony backend.
#pragma once

#include <QHash>
#include <QStringList>

#include "platform/telephony/TapiControls.h"

class FakeTelephonyLine : public VELTOTAPIPHONE {
    Q_OBJECT
public:
    explicit FakeTelephonyLine(QObject* parent = nullptr) : VELTOTAPIPHONE(parent) {}

    // --- what the line answers
    QStringList names;                 // line i's name; missing or empty: no usable line
    QHash<int, qint64> caps;           // capability bits per device
    QHash<QString, int> codes;         // result code per operation name ("dial", "hold" ...)
    QHash<int, QString> messages;      // texts of codes
    QHash<int, bool> connectedCalls;   // call handles the line reports connected

    // --- what it was asked, one line per call: "open 2", "close 2", "dial 9210 on 0",
    // "answer 7", "hold 101", "unhold 101", "hangup 101", "tone 5 on 101",
    // "auxiliary 3", "handset 0", "media 0"
    QStringList log;
    int openDevice = -1; // the line open now; -1 none

    // --- events, as the line device sends them
    void sendState(int state, int callHandle, int param1 = 0, int param2 = 0);
    void sendCallerId(int callHandle, const QString& number, const QString& name = {});
    void sendCalledId(int callHandle, const QString& number, const QString& name = {});
    void sendBeforeDisconnect(int callHandle);
    // An incoming call as lines report it: offering (with its answer
    // reference), ring, then the caller's identification.
    void ring(int callHandle, int answerReference, const QString& number, const QString& name = {});
    // The line's end of a call: before-disconnect, then disconnected.
    void endCall(int callHandle);

    void MEDIAMODE(int mode) override;
    int LINEACTIVE(int deviceId, bool open) override;
    qint64 GETLINECAPS(int deviceId) override { return caps.value(deviceId); }
    int NUMBEROFLINES() override { return int(names.size()); }
    QString GETLINENAME(int lineIndex) override { return names.value(lineIndex); }
    int DIALNUMBER(const QString& text, int deviceId) override;
    int ANSWER(int answerReference) override;
    bool ISCALLCONNECTED(int callHandle) override { return connectedCalls.value(callHandle); }
    void CALLHANDLE(int callHandle) override { m_callHandle = callHandle; }
    int CALLHANDLE() const override { return m_callHandle; }
    int HOLD() override { return act(QStringLiteral("hold")); }
    int UNHOLD() override { return act(QStringLiteral("unhold")); }
    int HANGUP() override { return act(QStringLiteral("hangup")); }
    int GENERATEDTMFDIGITS(const QString& keys) override;
    int AUXDEVSETSTATE(int state) override;
    int HANDSETSETSTATE(int state) override;
    QString GETERRORMSG(int code) override;

private:
    int act(const QString& operation);
    int m_callHandle = 0;
};

class FakeTelephonyVoice : public VELTOTAPIVOICE {
    Q_OBJECT
public:
    explicit FakeTelephonyVoice(QObject* parent = nullptr) : VELTOTAPIVOICE(parent) {}

    int REC(int device, const QString& waveFile) override;
    int RECSTOP() override;
    bool isRecording() const override { return !m_file.isEmpty(); }

    QStringList log; // "rec -1 <file>", "stop <file>"
    int recCode = 0;

private:
    QString m_file;
};

// Installs a backend whose every new line and voice is a fake; the last ones
// made are reachable here while they live.
void useFakeTelephony();
FakeTelephonyLine* lastFakeLine();
FakeTelephonyVoice* lastFakeVoice();
