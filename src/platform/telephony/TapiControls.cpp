/*
 * Keeps the two installed factories and calls them for each new control, which the caller then
 * owns.
 */
#include "platform/telephony/TapiControls.h"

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

std::unique_ptr<VELTOTAPIPHONE> VELTOTAPIPHONEINIT() {
    return lineFactory() ? lineFactory()() : nullptr;
}

std::unique_ptr<VELTOTAPIVOICE> VELTOTAPIVOICEINIT() {
    return voiceFactory() ? voiceFactory()() : nullptr;
}

// Both factories are replaced together; controls made earlier stay as they are.
void setTelephonyBackend(TelephonyLineFactory line, TelephonyVoiceFactory voice) {
    lineFactory() = std::move(line);
    voiceFactory() = std::move(voice);
}
