#include "platform/audio/AudioDevices.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

QAudioFormat qtAudioFormat(const WavFormat& format) {
    QAudioFormat qt;
    qt.setSampleRate(format.sampleRate);
    qt.setChannelCount(format.channels);
    qt.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return qt;
}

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
                             if (state == QAudio::IdleState && m_buffer.atEnd()) {
                                 m_progress.stop();
                                 m_sink->stop();
                                 onFinished();
                             }
                         });
        QObject::connect(&m_progress, &QTimer::timeout, m_sink.get(),
                         [this, bytesPerSecond, onProgress] {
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
    bool showMixer(int direction) override {
        // PulseAudio's volume control: its "Playback" and "Input Devices" tabs.
        const QString mixer = QStandardPaths::findExecutable(QStringLiteral("pavucontrol"));
        if (mixer.isEmpty())
            return false;
        return QProcess::startDetached(
            mixer, {direction == 1 ? QStringLiteral("--tab=4") : QStringLiteral("--tab=1")});
    }
};

// How often the stand-in devices move, in milliseconds of real time, and how
// many whole frames they move at each step.
constexpr int kWavStandInTickMs = 20;

qint64 standInBytesPerTick(const WavFormat& format, int speed) {
    const qint64 frames = qint64(format.sampleRate) * kWavStandInTickMs * speed / 1000;
    return qMax<qint64>(1, frames) * format.bytesPerFrame();
}

class WavFileAudioInput : public AudioInput {
public:
    WavFileAudioInput(QString file, int speed) : m_file(std::move(file)), m_speed(speed) {}
    bool start(const WavFormat& format, std::function<void(const QByteArray&)> onData) override {
        QFile file(m_file);
        if (m_file.isEmpty() || !file.open(QIODevice::ReadOnly))
            return false;
        const std::optional<WavInfo> info = readWavInfo(file);
        if (!info || !(info->format == format) || info->dataBytes == 0)
            return false;
        file.seek(info->dataOffset);
        m_samples = file.read(info->dataBytes);
        m_at = 0;
        const qint64 perTick = standInBytesPerTick(format, m_speed);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, perTick, onData] {
            QByteArray block;
            while (block.size() < perTick) {
                const qint64 take = qMin(perTick - block.size(), m_samples.size() - m_at);
                block += m_samples.mid(m_at, take);
                m_at = (m_at + take) % m_samples.size();
            }
            onData(block);
        });
        m_timer.start(kWavStandInTickMs);
        return true;
    }
    void stop() override {
        m_timer.stop();
        m_timer.disconnect();
    }

private:
    QString m_file;
    int m_speed;
    QByteArray m_samples;
    qint64 m_at = 0;
    QTimer m_timer;
};

class WavPacedAudioOutput : public AudioOutput {
public:
    WavPacedAudioOutput(WavFileAudioBackend& backend, int speed)
        : m_backend(backend), m_speed(speed) {}
    bool start(const WavFormat& format, const QByteArray& samples,
               std::function<void(qint64)> onProgress, std::function<void()> onFinished) override {
        if (m_backend.outputFails)
            return false;
        const qint64 perTick = standInBytesPerTick(format, m_speed);
        m_played = 0;
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer,
                         [this, samples, perTick, onProgress, onFinished] {
                             const qint64 take = qMin(perTick, samples.size() - m_played);
                             m_backend.played += samples.mid(m_played, take);
                             m_played += take;
                             onProgress(m_played);
                             if (m_played >= samples.size()) {
                                 stop();
                                 onFinished();
                             }
                         });
        m_timer.start(kWavStandInTickMs);
        return true;
    }
    void stop() override {
        m_timer.stop();
        m_timer.disconnect();
    }

private:
    WavFileAudioBackend& m_backend;
    int m_speed;
    qint64 m_played = 0;
    QTimer m_timer;
};

std::unique_ptr<AudioBackend>& backendSlot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

} // namespace

AudioBackend& audioBackend() {
    if (!backendSlot())
        backendSlot() = std::make_unique<QtAudioBackend>();
    return *backendSlot();
}

void setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    backendSlot() = std::move(backend);
}

WavFileAudioBackend::WavFileAudioBackend(QString sourceFile, int speed)
    : m_source(std::move(sourceFile)), m_speed(qMax(1, speed)) {}

std::unique_ptr<AudioInput> WavFileAudioBackend::input() {
    return std::make_unique<WavFileAudioInput>(m_source, m_speed);
}

std::unique_ptr<AudioOutput> WavFileAudioBackend::output() {
    return std::make_unique<WavPacedAudioOutput>(*this, m_speed);
}

bool WavFileAudioBackend::showMixer(int direction) {
    mixerPages << direction;
    return true;
}
