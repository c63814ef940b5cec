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

// One second of a tone in `format`, as a wave file.
QString toneFile(const WavFormat& format) {
    const QString path =
        QDir::tempPath() + QStringLiteral("/devices-window-tone-%1.wav").arg(format.sampleRate);
    QFile file(path);
    WavWriter writer;
    if (file.open(QIODevice::WriteOnly) && writer.begin(&file, format) &&
        writer.write(toneSamples(format, 1.0)))
        writer.finish();
    return path;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    QStringList args = app.arguments().mid(1);
    const bool standIn = args.removeAll(QStringLiteral("--stand-in")) > 0;
    const bool online = args.removeAll(QStringLiteral("--online")) > 0;
    const QString kind = args.value(0);
    if (kind == QStringLiteral("sound")) {
        if (standIn)
            setAudioBackend(
                std::make_unique<WavFileAudioBackend>(toneFile(WavFormat{11025, 8, 1})));
        DDSOUND dialog(nullptr, {args.value(1, QStringLiteral("try.wav")), 0, false});
        return dialog.exec();
    }
    if (kind == QStringLiteral("dictation")) {
        if (standIn)
            setAudioBackend(
                std::make_unique<WavFileAudioBackend>(toneFile(WavFormat{16000, 16, 1})));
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
    if (kind == QStringLiteral("map")) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Χάρτης"));
        window.resize(820, 560);
        auto* viewer = new VELTOMAPVIEWER(&window);
        viewer->setGeometry(10, 10, 800, 540);
        window.show();
        viewer->SETUP_LON_LAT(args.value(1).toDouble(), args.value(2).toDouble());
        return app.exec();
    }
    return toolUsage("devices-window sound [FILE] [--stand-in] | dictation [--stand-in] | video [ADDRESS] [--online] |\n"
                     "       presentation [ADDRESS] | browser ADDRESS [CAPTION] | map LONGITUDE LATITUDE");
}
