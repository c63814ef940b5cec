#include "platform/system/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <QHash>
#include <mutex>
#include <thread>

namespace fontwarmup {

namespace {

// Joined at the latest when the process ends: a thread still running then
// would end the program abnormally.
struct WarmUp {
    std::mutex lock;
    std::thread thread;
    std::mutex familiesLock;
    QHash<QString, QString> families; // as named -> as installed
    ~WarmUp() { finish(); }
};

WarmUp& warmUp()
{
    static WarmUp state;
    return state;
}

// The pattern Qt builds for a family's stand-ins (an upright text, the
// default language), with fontconfig's own substitutions; the family of its
// best match.
QString matchedFamily(const QString& family)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    QString matched;
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        matched = QString::fromUtf8(reinterpret_cast<const char*>(value));
    if (match)
        FcPatternDestroy(match);
    return matched;
}

void keep(WarmUp& state, const QString& family, const QString& installed)
{
    const std::lock_guard<std::mutex> guard(state.familiesLock);
    state.families.insert(family, installed);
}

} // namespace

void start(const QStringList& families)
{
    WarmUp& state = warmUp();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.thread.joinable())
        return;
    // FcInit() loads the default configuration that Qt's font database takes
    // up later; a second caller only finds it there.
    state.thread = std::thread([&state, families] {
        FcInit();
        for (const QString& family : families)
            keep(state, family, matchedFamily(family));
    });
}

void finish()
{
    WarmUp& state = warmUp();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.thread.joinable())
        state.thread.join();
}

QString installedFamily(const QString& family)
{
    WarmUp& state = warmUp();
    {
        const std::lock_guard<std::mutex> guard(state.familiesLock);
        const auto found = state.families.constFind(family);
        if (found != state.families.constEnd())
            return *found;
    }
    finish(); // fontconfig's configuration is read once, on its thread
    const QString installed = matchedFamily(family);
    keep(state, family, installed);
    return installed;
}

} // namespace fontwarmup
