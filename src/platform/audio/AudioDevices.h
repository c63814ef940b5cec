// Sound capture and playback behind a small interface of ours: Qt Multimedia's
// default input and output devices in the program (platform/audio/QtAudioModule.cpp), a wave-file source and a
// paced sink where a machine has no sound card (the tests, a headless CI).
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "platform/audio/WavFile.h"

// A running capture: start() hands each block of samples to `onData` on the
// thread that started it, until stop().
class AudioInput {
public:
    virtual ~AudioInput() = default;
    virtual bool start(const WavFormat& format, std::function<void(const QByteArray&)> onData) = 0;
    virtual void stop() = 0;
};

// A running playback of a block of samples: `onProgress` tells the bytes
// played so far, `onFinished` that it reached the end (not called after stop()).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual bool start(const WavFormat& format, const QByteArray& samples,
                       std::function<void(qint64 played)> onProgress,
                       std::function<void()> onFinished) = 0;
    virtual void stop() = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::unique_ptr<AudioInput> input() = 0;
    virtual std::unique_ptr<AudioOutput> output() = 0;
    // Opens the desktop's mixer on its playback (0) or recording (1) page;
    // false when the desktop has none.
    virtual bool showMixer(int direction) = 0;
};

// The backend in force: Qt Multimedia unless replaced, loaded with the first
// call (a module beside the program). Without the module every device fails
// to start, as on a machine without a sound card; audioBackendError() says why.
AudioBackend& audioBackend();
QString audioBackendError();
// Replaces it (tests); nullptr restores Qt Multimedia.
void setAudioBackend(std::unique_ptr<AudioBackend> backend);

// The stand-in for a machine without a sound card: the input plays the samples
// of a wave file (over and over) as if they came from a microphone, the output
// takes samples at their pace; both run `speed` times faster than real time.
// An empty file name makes every start fail, as a missing device does.
class WavFileAudioBackend : public AudioBackend {
public:
    explicit WavFileAudioBackend(QString sourceFile, int speed = 1);
    std::unique_ptr<AudioInput> input() override;
    std::unique_ptr<AudioOutput> output() override;
    bool showMixer(int direction) override;

    // What the outputs were given to play, and the mixer pages asked for.
    QByteArray played;
    QList<int> mixerPages;
    bool outputFails = false;

private:
    QString m_source;
    int m_speed;
};
