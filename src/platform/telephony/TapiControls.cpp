#include "platform/telephony/TelephonyLine.h"

namespace {

TelephonyLineFactory& lineFactory() {
    static TelephonyLineFactory factory;
    return factory;
}

TelephonyVoiceFactory& voiceFactory() {
    static TelephonyVoiceFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<TelephonyLine> createTelephonyLine() {
    return lineFactory() ? lineFactory()() : nullptr;
}

std::unique_ptr<TelephonyVoice> createTelephonyVoice() {
    return voiceFactory() ? voiceFactory()() : nullptr;
}

void setTelephonyBackend(TelephonyLineFactory line, TelephonyVoiceFactory voice) {
    lineFactory() = std::move(line);
    voiceFactory() = std::move(voice);
}
