// Sound through Qt Multimedia, a module of its own (tolvarin_audio.so beside
// the program) that audioBackend() loads with the first sound: Qt Multimedia
// brings Qt Network, PulseAudio and a dozen libraries of their own, whose
// loading and pages every run would pay for otherwise.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/audio/AudioDevices.h"
#include "platform/system/LoadedLibrary.h"

namespace {

// Any sample size other than 8 becomes signed 16-bit, so the caller must pass a format that
// WavFormat::isValid() accepts.
QAudioFormat qtAudioFormat(const WavFormat& format) {
    QAudioFormat qt;
    qt.setSampleRate(format.sampleRate);
    qt.setChannelCount(format.channels);
    qt.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return qt;
}

// Captures from the default device: the source hands out an I/O device that signals when samples
// have arrived, and each signal passes on all that is waiting. Blocks therefore vary in size.
class QtAudioInput : public AudioInput {
public:
    bool start(const WavFormat& format, std::function<void(const QByteArray&)> onData) override {
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        const QAudioFormat qt = qtAudioFormat(format);
        if (device.isNull() || !device.isFormatSupported(qt))
            return false;
        m_source = std::make_unique<QAudioSource>(device, qt);
        QIODevice* io = m_source->start();
        if (!io || m_source->error() != QAudio::NoError) {
            m_source.reset();
            return false;
        }
        // The I/O device is both sender and context and belongs to the source, so the connection
        // ends when stop() destroys the source.
        QObject::connect(io, &QIODevice::readyRead, io, [io, onData] { onData(io->readAll()); });
        return true;
    }
    void stop() override {
        if (m_source)
            m_source->stop();
        m_source.reset();
    }
    ~QtAudioInput() override { stop(); }

private:
    std::unique_ptr<QAudioSource> m_source;
};

// The sink pulls the samples from m_buffer by itself, while a timer reports progress. m_sink is
// declared last and so is destroyed before the buffer it reads.
class QtAudioOutput : public AudioOutput {
public:
    bool start(const WavFormat& format, const QByteArray& samples,
               std::function<void(qint64)> onProgress, std::function<void()> onFinished) override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        const QAudioFormat qt = qtAudioFormat(format);
        if (device.isNull() || !device.isFormatSupported(qt))
            return false;
        m_buffer.setData(samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, qt);
        const int bytesPerSecond = format.bytesPerSecond();
        QObject::connect(m_sink.get(), &QAudioSink::stateChanged, m_sink.get(),
                         [this, onFinished](QAudio::State state) {
                             // A sink also goes idle when it runs short of data, so only an
                             // exhausted buffer counts as the end. The stop() below changes the
                             // state to stopped, which does not pass this test again.
                             if (state == QAudio::IdleState && m_buffer.atEnd()) {
                                 m_progress.stop();
                                 m_sink->stop();
                                 onFinished();
                             }
                         });
        // The sink is the context object although the timer sends the signal: destroying the sink
        // removes the connection, so the timer, which lives on, cannot call into a sink that is
        // gone.
        QObject::connect(&m_progress, &QTimer::timeout, m_sink.get(),
                         [this, bytesPerSecond, onProgress] {
                             // Turns microseconds played into bytes: 2000000 at 11025 bytes per
                             // second gives 22050. The multiplication comes first, as dividing
                             // first would lose the part below a second.
                             onProgress(m_sink->processedUSecs() * bytesPerSecond / 1000000);
                         });
        m_sink->start(&m_buffer);
        if (m_sink->error() != QAudio::NoError) {
            m_sink.reset();
            return false;
        }
        m_progress.start(50);
        return true;
    }
    void stop() override {
        m_progress.stop();
        if (m_sink) {
            // Disconnected before stopping, so that no state change caused by the stop can report
            // a finished playback.
            m_sink->disconnect();
            m_sink->stop();
        }
        m_sink.reset();
    }
    ~QtAudioOutput() override { stop(); }

private:
    QBuffer m_buffer;
    QTimer m_progress;
    std::unique_ptr<QAudioSink> m_sink;
};

class QtAudioBackend : public AudioBackend {
public:
    std::unique_ptr<AudioInput> input() override { return std::make_unique<QtAudioInput>(); }
    std::unique_ptr<AudioOutput> output() override { return std::make_unique<QtAudioOutput>(); }
    // Direction 1 opens the input devices tab and any other value the playback tab. The mixer runs
    // as a detached process, so the result tells only that it started, and it may outlive the
    // program.
    bool showMixer(int direction) override {
        // PulseAudio's volume control: its "Playback" and "Input Devices" tabs.
        const QString mixer = QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
        if (mixer.isEmpty())
            return false;
        return QProcess::startDetached(
            mixer, {direction == 1 ? QStringLiteral("--tab=4") : QStringLiteral("--tab=1")});
    }
};

} // namespace

// audioBackend() looks this function up by its name as text, so the two must be renamed together.
// The caller takes ownership of the new object.
LOADED_MODULE_ENTRY AudioBackend* tolvarin_qt_audio_backend() {
    return new QtAudioBackend;
}
