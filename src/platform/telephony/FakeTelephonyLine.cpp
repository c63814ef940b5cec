/*
 * Stands in for a telephone line and its recorder. Each request to the line is written to its log
 * and answered from the preset codes, while the send functions emit the events a device would,
 * with no link between the two: dialling alone raises no call state. The voice control remembers
 * the file it was given at the start and writes it at the stop. Installing the backend also keeps
 * guarded pointers to the last line and voice made.
 */
#include "platform/telephony/FakeTelephonyLine.h"

#include <QFile>
#include <QPointer>
#include <QtEndian>

void FakeTelephonyLine::sendState(int state, int callHandle, int param1, int param2) {
    // The table is updated before the signal goes out, so a handler that asks ISCALLCONNECTED
    // already gets the new answer. Other states, such as OnHold, leave the entry alone.
    if (state == TelephonyState::Connected)
        connectedCalls[callHandle] = true;
    else if (state == TelephonyState::Disconnected || state == TelephonyState::Dropped)
        connectedCalls.remove(callHandle);
    Q_EMIT ONCALLSTATE(state, param1, param2, callHandle);
}

void FakeTelephonyLine::sendCallerId(int callHandle, const QString& number, const QString& name) {
    Q_EMIT ONCALLERID(0, number, name, callHandle);
}

void FakeTelephonyLine::sendCalledId(int callHandle, const QString& number, const QString& name) {
    Q_EMIT ONCALLEDID(0, number, name, callHandle);
}

void FakeTelephonyLine::sendBeforeDisconnect(int callHandle) {
    Q_EMIT ONBEFOREDISCONNECT(callHandle);
}

void FakeTelephonyLine::ring(int callHandle, int answerReference, const QString& number, const QString& name) {
    // The answer reference travels as the second parameter; a handler passes it to ANSWER, which
    // is separate from the call handle.
    sendState(TelephonyState::IncomingOffering, callHandle, 0, answerReference);
    sendState(TelephonyState::IncomingRing, callHandle);
    sendCallerId(callHandle, number, name);
}

void FakeTelephonyLine::endCall(int callHandle) {
    // This goes out while the call still counts as connected; the state after it removes the
    // entry.
    sendBeforeDisconnect(callHandle);
    sendState(TelephonyState::Disconnected, callHandle);
}

void FakeTelephonyLine::MEDIAMODE(int mode) {
    log << QStringLiteral("media %1").arg(mode);
}

int FakeTelephonyLine::LINEACTIVE(int deviceId, bool open) {
    log << QStringLiteral("%1 %2").arg(open ? QStringLiteral("open") : QStringLiteral("close")).arg(deviceId);
    // An operation with no preset code gives 0, which is success.
    const int code = codes.value(open ? QStringLiteral("open") : QStringLiteral("close"));
    // A failed open or close leaves openDevice as it was.
    if (code == 0)
        openDevice = open ? deviceId : -1;
    return code;
}

int FakeTelephonyLine::DIALNUMBER(const QString& text, int deviceId) {
    log << QStringLiteral("dial %1 on %2").arg(text).arg(deviceId);
    return codes.value(QStringLiteral("dial"));
}

int FakeTelephonyLine::ANSWER(int answerReference) {
    log << QStringLiteral("answer %1").arg(answerReference);
    return codes.value(QStringLiteral("answer"));
}

int FakeTelephonyLine::GENERATEDTMFDIGITS(const QString& keys) {
    // The call is the one last set through CALLHANDLE, 0 before that.
    log << QStringLiteral("tone %1 on %2").arg(keys).arg(m_callHandle);
    return codes.value(QStringLiteral("tone"));
}

int FakeTelephonyLine::AUXDEVSETSTATE(int state) {
    log << QStringLiteral("auxiliary %1").arg(state);
    return codes.value(QStringLiteral("auxiliary"));
}

int FakeTelephonyLine::HANDSETSETSTATE(int state) {
    log << QStringLiteral("handset %1").arg(state);
    return codes.value(QStringLiteral("handset"));
}

QString FakeTelephonyLine::GETERRORMSG(int code) {
    return messages.value(code, QStringLiteral("code %1").arg(code));
}

// The operation's name serves both as the log word and as the key of its result code.
int FakeTelephonyLine::act(const QString& operation) {
    log << QStringLiteral("%1 %2").arg(operation).arg(m_callHandle);
    return codes.value(operation);
}

int FakeTelephonyVoice::REC(int device, const QString& waveFile) {
    log << QStringLiteral("rec %1 %2").arg(device).arg(waveFile);
    // A refused recording is logged as well, but no file is remembered, so isRecording does not
    // change.
    if (recCode != 0)
        return recCode;
    m_file = waveFile;
    return 0;
}

int FakeTelephonyVoice::RECSTOP() {
    // Stopping with no recording under way succeeds and logs nothing.
    if (m_file.isEmpty())
        return 0;
    log << QStringLiteral("stop %1").arg(m_file);
    // A PCM wave file of one second of silence, 8 kHz mono 16 bit: the
    // recording is written when it ends, into the file the caller made.
    QFile file(m_file);
    // Cleared before the file is opened, so the recording counts as ended even when the open
    // fails.
    m_file.clear();
    // ExistingOnly keeps a missing file from being created: the caller must have made it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
        return -89;
    const quint32 rate = 8000;
    // 8000 samples of 2 bytes each: 16000 bytes.
    const quint32 dataSize = rate * 2;
    QByteArray header("RIFF");
    auto put32 = [&header](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        header.append(bytes, 4);
    };
    auto put16 = [&header](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        header.append(bytes, 2);
    };
    // The RIFF size leaves out its own first 8 bytes: 36 + 16000 = 16036, for a file of 16044.
    put32(36 + dataSize);
    header.append("WAVEfmt ");
    // The format block is 16 bytes: PCM, one channel, 8000 samples and 16000 bytes a second, 2
    // bytes a frame, 16 bits a sample.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    header.append("data");
    put32(dataSize);
    file.write(header);
    file.write(QByteArray(int(dataSize), '\0'));
    return 0;
}

namespace {
// A QPointer turns null when its object is deleted, so lastFakeLine never returns a dangling
// pointer.
QPointer<FakeTelephonyLine>& fakeLine() {
    static QPointer<FakeTelephonyLine> line;
    return line;
}
QPointer<FakeTelephonyVoice>& fakeVoice() {
    static QPointer<FakeTelephonyVoice> voice;
    return voice;
}
} // namespace

void useFakeTelephony() {
    setTelephonyBackend(
        [] {
            auto line = std::make_unique<FakeTelephonyLine>();
            // Noted before the move, which leaves the local pointer empty.
            fakeLine() = line.get();
            return std::unique_ptr<VELTOTAPIPHONE>(std::move(line));
        },
        [] {
            auto voice = std::make_unique<FakeTelephonyVoice>();
            fakeVoice() = voice.get();
            return std::unique_ptr<VELTOTAPIVOICE>(std::move(voice));
        });
}

FakeTelephonyLine* lastFakeLine() {
    return fakeLine();
}

FakeTelephonyVoice* lastFakeVoice() {
    return fakeVoice();
}
