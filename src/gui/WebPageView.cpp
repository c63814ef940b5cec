#include "gui/WebPageView.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <unistd.h>

#include "core/Glt.h"
#include "core/SystemFunctions.h"
#include "platform/system/LoadedLibrary.h"

namespace {

LoadedLibrary& webModule() {
    static LoadedLibrary module(LoadedLibrary::besideProgram("tolvarin_web.so"));
    return module;
}

bool& moduleLoaded() {
    static bool loaded = false;
    return loaded;
}

// What Qt WebEngine reads when it starts, set before the module is loaded.
void prepareWebEngine() {
    // Chromium's sandbox refuses to run as root: switched off there only,
    // which only the tests reach (they run as root in CI), as the program
    // shows no page as root (make()).
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Without a window system there is no GPU to draw with.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    }
}

} // namespace

namespace webview {

bool available() {
    return QFileInfo(QFile::decodeName(LoadedLibrary::besideProgram("tolvarin_web.so"))).isFile();
}

bool loaded() {
    return moduleLoaded();
}

std::unique_ptr<WebPageView> make(QWidget* parent, const WebPageRules& rules, QString* error) {
    // As root the browser engine would draw every page, and every frame a
    // page embeds, without its sandbox, with root's rights over the system.
    if (runsAsRoot()) {
        if (error)
            *error = greekOrEnglish(
                QString::fromUtf8("Οι σελίδες web δεν ανοίγουν όταν το πρόγραμμα τρέχει ως διαχειριστής του "
                                  "συστήματος (root). Κλείστε το πρόγραμμα και ξεκινήστε το ως απλός χρήστης."),
                QStringLiteral("Web pages are not opened while the program runs as the system's administrator "
                               "(root). Close the program and start it as an ordinary user."));
        return nullptr;
    }
    if (!moduleLoaded())
        prepareWebEngine();
    MakeWebPageView makeView = nullptr;
    if (!webModule().resolve(kWebPageViewEntry, makeView)) {
        if (error)
            *error = webModule().error();
        return nullptr;
    }
    moduleLoaded() = true;
    return std::unique_ptr<WebPageView>(makeView(parent, rules));
}

} // namespace webview
