// A 440 Hz tone as wave samples: every sample differs from silence, so a level
// meter moves and a recording can be compared with its source.
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cmath>

#include "platform/audio/WavFile.h"

inline QByteArray toneSamples(const WavFormat& format, double seconds) {
    const qint64 frames = qint64(seconds * format.sampleRate);
    QByteArray samples;
    for (qint64 i = 0; i < frames; ++i) {
        const double value = std::sin(double(i) * 2 * M_PI * 440 / format.sampleRate) * 0.8;
        for (int c = 0; c < format.channels; ++c) {
            if (format.bitsPerSample == 8) {
                samples.append(char(quint8(128 + value * 127)));
            } else {
                char le[2];
                qToLittleEndian(qint16(value * 32767), le);
                samples.append(le, 2);
            }
        }
    }
    return samples;
}
