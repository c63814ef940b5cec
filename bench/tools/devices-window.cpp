// Opens one of the device windows so a person can look at it on a screen: no
// menu of this edition opens them.
//
//   devices-window sound [FILE] [--stand-in]   the sound recorder (file in the sound folder)
//   devices-window dictation [--stand-in]      the dictation dialog
//   devices-window video [ADDRESS] [--online]  the video dialog
//   devices-window presentation [ADDRESS]      the short video presentation
//   devices-window browser ADDRESS [CAPTION]   the web browser window on one page
//   devices-window map LONGITUDE LATITUDE      the map area on a point
//
// The web windows show https pages of the hosts their settings allow
// ("WebBrowserHosts", "PresentationSite", "VideoHosts", "MapWebHost"); a
// certificate of a local test site is trusted through "WebCaFile".
//
// --stand-in records from a generated tone instead of the sound card (for a
// machine without one); --online takes the Internet as reachable.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "core/GreekQtTexts.h"
#include "devices/DictationDialog.h"
#include "devices/SoundRecorderDialog.h"
#include "devices/VideoPlayer.h"
#include "devices/WavTone.h"
#include "devices/WebBrowser.h"
#include "maps/MapViewer.h"
#include "platform/audio/AudioDevices.h"
#include "ToolArguments.h"

namespace {

// One second of a tone in `format`, as a wave file in `folder` (the tool's own).
QString toneFile(const QString& folder, const WavFormat& format) {
    const QString path = folder + QStringLiteral("/tone-%1.wav").arg(format.sampleRate);
    QFile file(path);
    WavWriter writer;
    if (file.open(QIODevice::WriteOnly) && writer.begin(&file, format) &&
        writer.write(toneSamples(format, 1.0)))
        writer.finish();
    return path;
}

// How many words (the window's name first) each window takes, at least and at most.
struct WindowWords {
    const char* name;
    int least;
    int most;
};
constexpr WindowWords kWindows[] = {{"sound", 1, 2},        {"dictation", 1, 1}, {"video", 1, 2},
                                    {"presentation", 1, 2}, {"browser", 2, 3},   {"map", 3, 3}};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    static const char usage[] =
        "devices-window sound [FILE] [--stand-in] | dictation [--stand-in] | video [ADDRESS] [--online] |\n"
        "       presentation [ADDRESS] | browser ADDRESS [CAPTION] | map LONGITUDE LATITUDE";
    const ToolArguments arguments(app.arguments().mid(1), {},
                                  {QStringLiteral("--stand-in"), QStringLiteral("--online")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const QStringList& args = arguments.words;
    const QString kind = args.value(0);
    const auto window = std::find_if(std::begin(kWindows), std::end(kWindows),
                                     [&](const WindowWords& w) { return kind == QLatin1String(w.name); });
    bool fits = window != std::end(kWindows) && args.size() >= window->least && args.size() <= window->most;
    if (fits && kind == QLatin1String("map"))
        for (const QString& coordinate : args.mid(1)) {
            bool number = false;
            coordinate.toDouble(&number);
            fits = fits && number;
        }
    if (!fits)
        return toolUsage(usage);
    installGreekQtTexts();
    const bool standIn = arguments.has(QStringLiteral("--stand-in"));
    const bool online = arguments.has(QStringLiteral("--online"));
    // The stand-in's tone lives in a folder of the tool's own while it runs.
    QTemporaryDir tones;
    if (kind == QStringLiteral("sound")) {
        if (standIn)
            setAudioBackend(std::make_unique<WavFileAudioBackend>(toneFile(tones.path(), WavFormat{11025, 8, 1})));
        DDSOUND dialog(nullptr, {args.value(1, QStringLiteral("try.wav")), 0, false});
        return dialog.exec();
    }
    if (kind == QStringLiteral("dictation")) {
        if (standIn)
            setAudioBackend(std::make_unique<WavFileAudioBackend>(toneFile(tones.path(), WavFormat{16000, 16, 1})));
        DDVOICERECOGNITION dialog(nullptr, soundFilePath(QStringLiteral("dictation.wav")));
        return dialog.exec();
    }
    if (kind == QStringLiteral("video")) {
        if (online)
            VELTOVIDEOPLAYER::internetCheck() = [] { return true; };
        VELTOVIDEOSELECTDIALOG dialog(nullptr, args.value(1));
        return dialog.exec();
    }
    if (kind == QStringLiteral("presentation")) {
        VELTOWEBPRESENTATION presentation(args.value(1));
        return QApplication::topLevelWidgets().isEmpty() ? 0 : app.exec();
    }
    if (kind == QStringLiteral("browser")) {
        auto* window = new VELTOWEBBROWSERWINDOW(nullptr, args.mid(1));
        if (!window->LINITIATED)
            return 1;
        window->resize(900, 600);
        window->show();
        return app.exec();
    }
    QWidget map;
    map.setWindowTitle(QStringLiteral("Χάρτης"));
    map.resize(820, 560);
    auto* viewer = new VELTOMAPVIEWER(&map);
    viewer->setGeometry(10, 10, 800, 540);
    map.show();
    viewer->SETUP_LON_LAT(args.value(1).toDouble(), args.value(2).toDouble());
    return app.exec();
}
