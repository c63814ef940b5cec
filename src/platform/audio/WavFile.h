// Wave files of our own: PCM in a RIFF "WAVE" container, written while a
// recording runs and read back for playback.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <optional>

struct WavFormat {
    static constexpr int kMaxSampleRate = 384000;

    int sampleRate = 11025;
    int bitsPerSample = 8; // 8 (unsigned) or 16 (signed, little-endian)
    int channels = 1;

    int bytesPerFrame() const { return bitsPerSample / 8 * channels; }
    int bytesPerSecond() const { return sampleRate * bytesPerFrame(); }
    bool isValid() const {
        return sampleRate > 0 && sampleRate <= kMaxSampleRate && (bitsPerSample == 8 || bitsPerSample == 16) && channels >= 1 &&
               channels <= 2;
    }
    bool operator==(const WavFormat&) const = default;
};

// Where the samples of a wave file are.
struct WavInfo {
    WavFormat format;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0;
};

// The format and data chunk of a PCM wave file; nothing when the device holds
// no such file. Each chunk's stated size is checked against what is left of
// the file before anything is read or skipped: a chunk before the data that
// runs past the end is a damaged file, and a data chunk longer than the file
// (a recording cut short) is taken as far as the file goes.
std::optional<WavInfo> readWavInfo(QIODevice& device);

// Writes a wave file into an open device: the header at begin() with the sizes
// still open, the samples as they come, the sizes at finish().
class WavWriter {
public:
    bool begin(QIODevice* device, const WavFormat& format);
    bool write(const QByteArray& samples);
    bool finish();
    qint64 dataBytes() const { return m_dataBytes; }

private:
    QIODevice* m_device = nullptr;
    qint64 m_dataBytes = 0;
};

// Peak level of a block of samples, 0 to 100.
int wavPeakLevel(const QByteArray& samples, const WavFormat& format);
