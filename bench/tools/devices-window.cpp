// Opens one of the device windows so a person can look at it on a screen: no
// menu of this edition opens them.
//
//   devices-window sound [FILE] [--stand-in]   the sound recorder (file in the sound folder)
//   devices-window dictation [--stand-in]      the dictation dialog
//   devices-window video [ADDRESS] [--online]  the video dialog
//   devices-window presentation [ADDRESS]      the short video presentation
//   devices-window browser ADDRESS [CAPTION]   the web browser window on one page
//   devices-window map LONGITUDE LATITUDE      the map area on a point
//   devices-window serial [DEVICE]             the serial port on a window of the tool's own
//
// The web windows show https pages of the hosts their settings allow
// ("WebBrowserHosts", "PresentationSite", "VideoHosts", "MapWebHost"); a
// certificate of a local test site is trusted through "WebCaFile".
//
// --stand-in records from a generated tone instead of the sound card (for a
// machine without one); --online takes the Internet as reachable.
//
// The serial port has no window of its own: it is the class the windows that
// talk to serial devices use, and none of them is in this edition. Its window
// here lists the ports the system lists (and DEVICE, when one is named: a
// pseudo-terminal, say), opens the chosen one at the chosen rate, 8 data
// bits, no parity, one stop bit, shows what arrives as it comes and writes a
// typed line with CR LF on Return; a failure shows the class's description
// and the system's error number.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>

#include "core/GreekQtTexts.h"
#include "devices/DictationDialog.h"
#include "devices/SerialPort.h"
#include "devices/SoundRecorderDialog.h"
#include "devices/VideoPlayer.h"
#include "devices/WavTone.h"
#include "devices/WebBrowser.h"
#include "maps/MapViewer.h"
#include "platform/audio/AudioDevices.h"
#include "platform/serial/SerialPorts.h"
#include "ToolArguments.h"
#include "ToolShell.h"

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

class SerialTryWindow : public ToolShell {
public:
    explicit SerialTryWindow(const QString& device) {
        setWindowTitle(QStringLiteral("Σειριακή θύρα"));
        if (!device.isEmpty()) {
            const QStringList system = serialports::available();
            serialports::setLister([system, device] { return QStringList(system) << device; });
        }
        auto* body = new QWidget(this);
        auto* layout = new QFormLayout(body);
        auto* choice = new QHBoxLayout;
        m_ports = new QComboBox(body);
        m_ports->setObjectName(QStringLiteral("PORTS"));
        m_ports->addItems(serialports::available());
        m_ports->setCurrentIndex(m_ports->count() - 1);
        m_baud = new QComboBox(body);
        m_baud->setObjectName(QStringLiteral("BAUD"));
        for (int rate : SERIAL::acceptedBaudRates())
            m_baud->addItem(QString::number(rate), rate);
        m_baud->setCurrentText(QStringLiteral("115200"));
        m_open = new QPushButton(QStringLiteral("Ανοιγμα"), body);
        m_open->setObjectName(QStringLiteral("OPENBUTTON"));
        choice->addWidget(m_ports, 1);
        choice->addWidget(m_baud);
        choice->addWidget(m_open);
        layout->addRow(QStringLiteral("Θύρα:"), choice);
        m_received = new QPlainTextEdit(body);
        m_received->setObjectName(QStringLiteral("RECEIVED"));
        m_received->setReadOnly(true);
        layout->addRow(QStringLiteral("Ελήφθησαν:"), m_received);
        m_line = new QLineEdit(body);
        m_line->setObjectName(QStringLiteral("LINE"));
        m_line->setEnabled(false);
        layout->addRow(QStringLiteral("Αποστολή:"), m_line);
        m_state = new QLabel(m_ports->count() ? QStringLiteral("Κλειστή.") : QStringLiteral("Το σύστημα δεν δίνει θύρες."),
                             body);
        m_state->setObjectName(QStringLiteral("STATE"));
        layout->addRow(m_state);
        setCentralWidget(body);
        connect(m_open, &QPushButton::clicked, this, [this] { m_serial.ISOPEN ? closePort() : openPort(); });
        connect(m_line, &QLineEdit::returnPressed, this, &SerialTryWindow::send);
        connect(&m_serial, &SERIAL::COMMNOTIFY, this, [this] {
            m_received->moveCursor(QTextCursor::End);
            m_received->insertPlainText(m_text(m_serial.READ(int(m_serial.RECEIVERPENDING()))));
        });
        m_ports->setFocus();
    }

private:
    void openPort() {
        // What has come is read at once, whatever it holds, as its notice tells.
        const bool opened = m_serial.OPEN(m_ports->currentText());
        if (opened) {
            m_serial.setBAUD(m_baud->currentData().toInt());
            m_serial.timeouts = {SERIAL_MAXDWORD, 0, 0, 0, 1000};
        }
        if (!opened || !m_serial.SETPROTOCOL() || !m_serial.SETTIMEOUT() || !m_serial.ENABLEEVENTS(EV_RXCHAR)) {
            failed();
            m_serial.CLOSE();
            return;
        }
        m_state->setText(QStringLiteral("Ανοικτή: %1, %2 8N1.").arg(m_ports->currentText()).arg(m_serial.BAUD()));
        m_open->setText(QStringLiteral("Κλείσιμο"));
        m_ports->setEnabled(false);
        m_baud->setEnabled(false);
        m_line->setEnabled(true);
        m_line->setFocus();
    }
    void closePort() {
        m_serial.CLOSE();
        m_state->setText(QStringLiteral("Κλειστή."));
        m_open->setText(QStringLiteral("Ανοιγμα"));
        m_ports->setEnabled(true);
        m_baud->setEnabled(true);
        m_line->setEnabled(false);
    }
    void send() {
        const QByteArray bytes = m_line->text().toUtf8() + "\r\n";
        const qint64 written = m_serial.WRITE(bytes);
        if (written != bytes.size())
            failed();
        else
            m_line->clear();
    }
    void failed() {
        m_state->setText(QStringLiteral("%1 (σφάλμα %2)").arg(m_serial.ERRORDESC, m_serial.errorCodeText()));
    }

    SERIAL m_serial;
    // A character whose bytes come in two reads is shown once whole.
    QStringDecoder m_text{QStringDecoder::Utf8};
    QComboBox* m_ports = nullptr;
    QComboBox* m_baud = nullptr;
    QPushButton* m_open = nullptr;
    QPlainTextEdit* m_received = nullptr;
    QLineEdit* m_line = nullptr;
    QLabel* m_state = nullptr;
};

// How many words (the window's name first) each window takes, at least and at most.
struct WindowWords {
    const char* name;
    int least;
    int most;
};
constexpr WindowWords kWindows[] = {{"sound", 1, 2},        {"dictation", 1, 1}, {"video", 1, 2},
                                    {"presentation", 1, 2}, {"browser", 2, 3},   {"map", 3, 3},
                                    {"serial", 1, 2}};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    static const char usage[] =
        "devices-window sound [FILE] [--stand-in] | dictation [--stand-in] | video [ADDRESS] [--online] |\n"
        "       presentation [ADDRESS] | browser ADDRESS [CAPTION] | map LONGITUDE LATITUDE | serial [DEVICE]";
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
    if (kind == QStringLiteral("serial")) {
        SerialTryWindow serial(args.value(1));
        serial.resize(640, 420);
        serial.show();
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
