// Wave files read back: a chunk's stated size never becomes a read or a skip
// past the file, whatever the file says.
#include <QBuffer>
#include <gtest/gtest.h>

#include "WavTone.h"
#include "common/WatchedBuffer.h"

namespace {

// Fixes the byte order whatever the host's own: le32(16) gives 10 00 00 00.
QByteArray le32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// Lays out the 16 bytes of a PCM fmt body. fmtBody(1, 11025, 8) holds 11025 bytes per second and
// blocks of one byte. With a rate of 0xFFFFFFFF the product wraps as unsigned arithmetic does, so
// the field then no longer fits the rate.
QByteArray fmtBody(quint16 channels, quint32 rate, quint16 bits) {
    QByteArray body;
    char word[2];
    qToLittleEndian(quint16(1), word);
    body.append(word, 2);
    qToLittleEndian(channels, word);
    body.append(word, 2);
    body += le32(rate) + le32(rate * channels * bits / 8);
    qToLittleEndian(quint16(channels * bits / 8), word);
    body.append(word, 2);
    qToLittleEndian(bits, word);
    body.append(word, 2);
    return body;
}

// The stated size is kept apart from the body so that a case can state a false one. No pad byte is
// added: an odd chunk brings its own, as "abc\0" stated as 3 does.
QByteArray chunk(const char* id, const QByteArray& body, quint32 statedSize) {
    return QByteArray(id, 4) + le32(statedSize) + body;
}

// The 4 counts the "WAVE" tag. This outer size agrees with the chunks passed in, so a false size
// can come only from a chunk.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace

TEST(WavFile, ChunkSizesAreCheckedAgainstTheFileBeforeAnyRead) {
    const QByteArray format = fmtBody(1, 11025, 8);
    const QByteArray samples = toneSamples(WavFormat{}, 0.01);
    struct Case {
        const char* what;
        QByteArray file;
        qint64 dataBytes; // -1: refused
    };
    const QList<Case> cases = {
        {"sound file", riff(chunk("fmt ", format, 16) + chunk("data", samples, quint32(samples.size()))),
         samples.size()},
        {"a list chunk and an odd one before the data, each padded",
         riff(chunk("LIST", QByteArray("abc\0", 4), 3) + chunk("fmt ", format, 16) + chunk("data", samples, quint32(samples.size()))),
         samples.size()},
        {"a longer fmt chunk", riff(chunk("fmt ", format + QByteArray(2, '\0'), 18) + chunk("data", samples, quint32(samples.size()))),
         samples.size()},
        {"a recording cut short", riff(chunk("fmt ", format, 16) + chunk("data", samples, 0xFFFFFFF0u)),
         samples.size()},
        {"36 bytes whose fmt chunk asks for 4 GB", riff(chunk("fmt ", format, 0xFFFFFFF0u)), -1},
        {"a chunk before the data past the end", riff(chunk("fmt ", format, 16) + chunk("LIST", "ab", 0x7FFFFFFFu)), -1},
        {"a fmt chunk too short", riff(chunk("fmt ", format.left(8), 8) + chunk("data", samples, 10)), -1},
        {"a sample rate past any device", riff(chunk("fmt ", fmtBody(2, 0xFFFFFFFFu, 16), 16) + chunk("data", samples, 8)),
         -1},
        {"data before its format", riff(chunk("data", samples, quint32(samples.size()))), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedBuffer device(c.file);
        const std::optional<WavInfo> info = readWavInfo(device);
        // Checked ahead of the result, so that a refused file too must not have caused a read
        // longer than itself.
        EXPECT_LE(device.largestRead, c.file.size());
        // A mismatch here ends the whole test, and the cases after it do not run.
        ASSERT_EQ(info.has_value(), c.dataBytes >= 0);
        if (info) {
            EXPECT_EQ(info->dataBytes, c.dataBytes);
        }
    }
}
