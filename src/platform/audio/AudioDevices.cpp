#include "platform/audio/AudioDevices.h"

#include <QFile>
#include <QTimer>

#include "platform/files/RegularFile.h"
#include "platform/system/LoadedLibrary.h"

namespace {

// A backend whose devices never start: Qt Multimedia's module could not be
// loaded, which to the windows is a machine without a sound card.
class NoAudioBackend : public AudioBackend {
    // One class serves as both input and output: its single stop() overrides both bases, and the
    // two start() overloads differ by their parameters.
    class Device : public AudioInput, public AudioOutput {
    public:
        bool start(const WavFormat&, std::function<void(const QByteArray&)>) override { return false; }
        bool start(const WavFormat&, const QByteArray&, std::function<void(qint64)>, std::function<void()>) override {
            return false;
        }
        void stop() override {}
    };

public:
    std::unique_ptr<AudioInput> input() override { return std::make_unique<Device>(); }
    std::unique_ptr<AudioOutput> output() override { return std::make_unique<Device>(); }
    bool showMixer(int) override { return false; }
};

// Loading and the error text must go through the same object, or audioBackendError() could not
// report why the load in audioBackend() failed.
LoadedLibrary& audioModule() {
    static LoadedLibrary module(LoadedLibrary::besideProgram("tolvarin_audio.so"));
    return module;
}

// How often the stand-in devices move, in milliseconds of real time, and how
// many whole frames they move at each step.
constexpr int kWavStandInTickMs = 20;

// At 11025 Hz and speed 1 a tick is 11025 * 20 / 1000 = 220 frames, the half frame being dropped;
// that makes 220 bytes in 8-bit mono and 880 in 16-bit stereo. The minimum of one frame keeps the
// devices moving at very low rates, and counting in frames keeps a sample from being split between
// blocks.
qint64 standInBytesPerTick(const WavFormat& format, int speed) {
    const qint64 frames = qint64(format.sampleRate) * kWavStandInTickMs * speed / 1000;
    return qMax<qint64>(1, frames) * format.bytesPerFrame();
}

class WavFileAudioInput : public AudioInput {
public:
    WavFileAudioInput(QString file, int speed) : m_file(std::move(file)), m_speed(speed) {}
    bool start(const WavFormat& format, std::function<void(const QByteArray&)> onData) override {
        QFile file(m_file);
        if (m_file.isEmpty() || !regularfile::open(file))
            return false;
        const std::optional<WavInfo> info = readWavInfo(file);
        // The samples are not converted, so the file must have exactly the format asked for. An
        // empty data chunk is refused because the wrap-around below divides by the sample count.
        if (!info || !(info->format == format) || info->dataBytes == 0)
            return false;
        file.seek(info->dataOffset);
        m_samples = file.read(info->dataBytes);
        m_at = 0;
        const qint64 perTick = standInBytesPerTick(format, m_speed);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, perTick, onData] {
            QByteArray block;
            // Fills a whole tick even across the end of the file. With 500 bytes of samples and
            // 220 per tick, the third tick starts at 440, takes the last 60, wraps to 0 and takes
            // 160 more.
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
    // Dropping the connection matters as much as stopping the timer: a later start() connects
    // again, and an old connection left in place would deliver each block twice.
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
                             // The last block is cut to what remains. Empty samples finish at the
                             // first tick, after a progress report of 0.
                             const qint64 take = qMin(perTick, samples.size() - m_played);
                             m_backend.played += samples.mid(m_played, take);
                             m_played += take;
                             onProgress(m_played);
                             if (m_played >= samples.size()) {
                                 // Stopping comes before the callback, so a new start() made from
                                 // within onFinished is not undone here.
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

// The fallback backend is stored like a real one, so after a failed load the module is not asked
// for again until the slot is emptied.
AudioBackend& audioBackend() {
    if (!backendSlot()) {
        using Make = AudioBackend* (*)();
        Make make = nullptr;
        if (audioModule().resolve("tolvarin_qt_audio_backend", make))
            backendSlot().reset(make());
        else
            backendSlot() = std::make_unique<NoAudioBackend>();
    }
    return *backendSlot();
}

QString audioBackendError() {
    return audioModule().error();
}

// The previous backend is destroyed here, so paced outputs that refer to it must be gone before.
void setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    backendSlot() = std::move(backend);
}

// A speed of 0 or less becomes 1, which keeps the playback position advancing.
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
