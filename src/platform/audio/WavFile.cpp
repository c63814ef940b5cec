/*
 * Reads and writes PCM wave files. Reading walks the chunks from the start until it meets the data
 * chunk, keeping the format found on the way. Writing puts out a fixed 44-byte header with a data
 * size of zero, appends the samples, and goes back to fill in both sizes. WavWriter therefore
 * needs begin(), write() and finish() in that order on a device that can seek.
 */
#include "platform/audio/WavFile.h"

#include <QtEndian>
#include <cstdlib>

namespace {

void putLe32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putLe16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// The header is 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data chunk heading. The
// RIFF size leaves out its own first 8 bytes, hence 36 plus the data.
QByteArray wavHeader(const WavFormat& format, quint32 dataBytes) {
    QByteArray header;
    header.append("RIFF", 4);
    putLe32(header, 36 + dataBytes);
    header.append("WAVEfmt ", 8);
    putLe32(header, 16);
    putLe16(header, 1); // PCM
    putLe16(header, quint16(format.channels));
    putLe32(header, quint32(format.sampleRate));
    putLe32(header, quint32(format.bytesPerSecond()));
    putLe16(header, quint16(format.bytesPerFrame()));
    putLe16(header, quint16(format.bitsPerSample));
    header.append("data", 4);
    putLe32(header, dataBytes);
    return header;
}

// Offsets into the header that wavHeader() builds; they must change with its layout.
constexpr qint64 kDataSizeField = 40;
constexpr qint64 kRiffSizeField = 4;

} // namespace

std::optional<WavInfo> readWavInfo(QIODevice& device) {
    if (!device.seek(0))
        return std::nullopt;
    const QByteArray riff = device.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;
    const qint64 fileSize = device.size();
    WavInfo info;
    bool haveFormat = false;
    for (;;) {
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        // Measured after the 8-byte chunk heading, so it is comparable with the chunk's stated
        // size.
        const qint64 left = fileSize - device.pos();
        if (chunk.startsWith("data")) {
            // The frame size needed below comes from the format chunk, so data before it cannot be
            // measured.
            if (!haveFormat)
                return std::nullopt;
            info.dataOffset = device.pos();
            // Cut to the file's end and then to whole frames: in 16-bit stereo, 1000 bytes stated
            // with 702 left gives 702, less the remainder 2, so 700.
            info.dataBytes = qMin(size, left);
            info.dataBytes -= info.dataBytes % info.format.bytesPerFrame();
            return info;
        }
        // Every other chunk lies whole within the file, whatever its size says.
        if (size > left)
            return std::nullopt;
        if (chunk.startsWith("fmt ")) {
            if (size < 16)
                return std::nullopt;
            const QByteArray fmt = device.read(16);
            if (fmt.size() < 16 || qFromLittleEndian<quint16>(fmt.constData()) != 1)
                return std::nullopt;
            info.format.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 rate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            // A rate above the limit might not fit an int, so it becomes 0, which isValid() then
            // refuses.
            info.format.sampleRate = rate <= quint32(WavFormat::kMaxSampleRate) ? int(rate) : 0;
            info.format.bitsPerSample = qFromLittleEndian<quint16>(fmt.constData() + 14);
            if (!info.format.isValid())
                return std::nullopt;
            haveFormat = true;
            // Skips what follows the 16 bytes already read, plus the pad byte after a chunk of odd
            // size: a size of 18 skips 2 bytes, and 17 skips 1 and the pad.
            if (!device.seek(device.pos() + size - 16 + (size & 1)))
                return std::nullopt;
        } else if (!device.seek(device.pos() + size + (size & 1))) {
            return std::nullopt;
        }
    }
}

// The device must stand at its start, since finish() seeks to fixed offsets from there. It is not
// owned and must stay open until finish().
bool WavWriter::begin(QIODevice* device, const WavFormat& format) {
    m_device = device;
    m_dataBytes = 0;
    return format.isValid() && device->write(wavHeader(format, 0)) == 44;
}

// A block counts towards the sizes only when the device took all of it.
bool WavWriter::write(const QByteArray& samples) {
    if (!m_device || m_device->write(samples) != samples.size())
        return false;
    m_dataBytes += samples.size();
    return true;
}

bool WavWriter::finish() {
    if (!m_device)
        return false;
    char size[4];
    qToLittleEndian(quint32(m_dataBytes), size);
    char riffSize[4];
    qToLittleEndian(quint32(36 + m_dataBytes), riffSize);
    const bool ok = m_device->seek(kDataSizeField) && m_device->write(size, 4) == 4 &&
                    m_device->seek(kRiffSizeField) && m_device->write(riffSize, 4) == 4;
    // Forgetting the device makes later write() and finish() calls return false, while dataBytes()
    // keeps its value.
    m_device = nullptr;
    return ok;
}

int wavPeakLevel(const QByteArray& samples, const WavFormat& format) {
    int peak = 0;
    if (format.bitsPerSample == 8) {
        // Unsigned samples rest at 128, so the level is the distance from there: 0 gives 100, 255
        // gives 99.
        for (char c : samples)
            peak = qMax(peak, std::abs(int(quint8(c)) - 128));
        return peak * 100 / 128;
    }
    // Widening to int before abs() keeps -32768 from overflowing; it gives 100. An odd last byte
    // is ignored, and an empty block gives 0.
    for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
        peak = qMax(peak, std::abs(int(qFromLittleEndian<qint16>(samples.constData() + i))));
    return peak * 100 / 32768;
}
