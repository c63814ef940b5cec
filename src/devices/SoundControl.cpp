/*
 * Records and plays WAV files through the audio backend and paints the sound level as a row of
 * coloured segments. A file is chosen first; recording then fills a hidden temporary file that
 * replaces the chosen one when it ends, while playback loads the remaining samples into memory and
 * hands them to the output. Both report through callbacks that move m_positionBytes, set the level
 * and emit NEWLEVELVALUES. Recording and playback exclude each other. m_newFormat describes what
 * will be recorded, m_info the file as last read.
 */
#include "devices/SoundControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>
#include <cstdio>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "platform/files/RegularFile.h"

VELTOSOUND::VELTOSOUND(QWidget* owner) : QWidget(owner) {
    // paintEvent leaves a 2-pixel margin above and below, so 12 pixels keep at least 8 for the
    // segments.
    setMinimumHeight(12);
}

// A recording still running is completed and saved under its name, and playback is stopped before
// the object its callbacks use is gone.
VELTOSOUND::~VELTOSOUND() {
    RESET();
}

bool VELTOSOUND::VELTOSOUNDINIT() {
    VELTODEFAULTSETTINGS();
    return true;
}

void VELTOSOUND::VELTODEFAULTSETTINGS() {
    setSAMPLERATE(11025);
    setBITSPERSAMPLE(8);
    setNUMCHANNELS(1);
    setBACKCOLOR(0);
    setNUMSEGMENTS(20);
    setSTYLE(0);
    RESET();
}

void VELTOSOUND::RESET() {
    // Must come before m_path is cleared, since finishRecording renames the temporary file to that
    // path. No stop signal is emitted on this way.
    if (m_recording)
        finishRecording();
    stopPlayback();
    m_path.clear();
    m_new = false;
    m_info = WavInfo{};
    m_info.format = m_newFormat;
    m_positionBytes = 0;
    setLevel(0);
}

bool VELTOSOUND::openFile(const QString& path, bool asNew) {
    if (m_recording || isPlaying() || path.trimmed().isEmpty())
        return false;
    // Opening the same path again keeps the position; readOpenFile then limits it to the data
    // actually there.
    if (path != m_path)
        m_positionBytes = 0;
    m_path = path;
    m_new = asNew;
    m_info = WavInfo{};
    m_info.format = m_newFormat;
    // Nothing is touched on disk yet: the file appears when a recording ends, and until then m_new
    // bars playback.
    if (asNew)
        return true;
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        // An empty recording, created only when no file of that name exists.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        WavWriter writer;
        // Beginning and finishing with no samples between leaves a valid WAV file of zero length.
        return writer.begin(&file, m_newFormat) && writer.finish();
    }
    return readOpenFile(file);
}

// Accepts a file already open or opens it itself. When the file cannot be read as WAV, m_info and
// the position keep their old values.
bool VELTOSOUND::readOpenFile(QFile& file) {
    if (!file.isOpen() && !regularfile::open(file))
        return false;
    const std::optional<WavInfo> info = readWavInfo(file);
    if (!info)
        return false;
    m_info = *info;
    // A position of 50000 in a file with 30000 data bytes becomes 30000, so the remaining length
    // is never negative.
    m_positionBytes = qMin(m_positionBytes, m_info.dataBytes);
    return true;
}

bool VELTOSOUND::OPENEXISTINGORNEWFILE(const QString& path) {
    return openFile(path, false);
}

bool VELTOSOUND::OPENNEWFILE(const QString& path) {
    return openFile(path, true);
}

bool VELTOSOUND::STARTRECORDING() {
    if (m_path.isEmpty() || m_recording || isPlaying() || !m_newFormat.isValid())
        return false;
    const QFileInfo target(m_path);
    // The temporary file lies in the target's own folder, because a rename replaces a file in one
    // step only within one file system. For memo.wav the name is like .memo-XXXXXX.wav, with the
    // X's replaced.
    auto file =
        std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") +
                                         target.completeBaseName() + QStringLiteral("-XXXXXX.wav"));
    if (!file->open() || !m_writer.begin(file.get(), m_newFormat))
        return false;
    m_input = audioBackend().input();
    const WavFormat format = m_newFormat;
    const bool started = m_input->start(format, [this, format](const QByteArray& block) {
        // m_recording becomes true only after start() has succeeded, so a block delivered during
        // start() is ignored.
        if (!m_recording || m_writeFailed)
            return;
        if (!m_writer.write(block)) {
            // A full disk ends the recording, once the input's own call is over.
            m_writeFailed = true;
            // STOP destroys m_input, which must not happen inside the callback that m_input is
            // running; hence the queued call.
            QMetaObject::invokeMethod(
                this, [this] { STOP(); }, Qt::QueuedConnection);
            return;
        }
        m_positionBytes += block.size();
        setLevel(wavPeakLevel(block, format));
        Q_EMIT NEWLEVELVALUES();
    });
    if (!started) {
        m_input.reset();
        return false; // the temporary file goes with `file`
    }
    // Moving the pointer leaves the file object where it is, so the one given to m_writer stays
    // valid.
    m_recordingFile = std::move(file);
    m_recording = true;
    m_writeFailed = false;
    m_positionBytes = 0;
    return true;
}

void VELTOSOUND::finishRecording() {
    // Cleared first so that a block arriving while the input stops is not written to a file being
    // finished.
    m_recording = false;
    if (m_input)
        m_input->stop();
    m_input.reset();
    // A failure here skips the rename: the temporary file is deleted with its object and an
    // earlier file at m_path stays as it was.
    const bool written = m_writer.finish() && m_recordingFile->flush();
    if (written) {
        // The complete recording takes the file's name in one step.
        const QString done = m_recordingFile->fileName();
        // The temporary object must no longer delete the file by itself; if the rename fails, the
        // code below removes it.
        m_recordingFile->setAutoRemove(false);
        m_recordingFile->close();
        if (std::rename(QFile::encodeName(done).constData(),
                        QFile::encodeName(m_path).constData()) != 0)
            QFile::remove(done);
    }
    m_recordingFile.reset();
    m_new = false;
    setLevel(0);
    // Reading the file back brings m_info up to date, so the total time and later playback use
    // what was really saved.
    QFile file(m_path);
    readOpenFile(file);
}

bool VELTOSOUND::STARTPLAYBACK() {
    if (m_path.isEmpty() || m_recording || isPlaying() || m_new)
        return false;
    QFile file(m_path);
    // The header is read again on each start, so a file changed since it was opened is played with
    // its present format and length.
    if (!readOpenFile(file))
        return false;
    file.seek(m_info.dataOffset + m_positionBytes);
    const QByteArray samples = file.read(m_info.dataBytes - m_positionBytes);
    // The output counts played bytes from its own start, so this offset is added to get the
    // position in the file.
    m_playStart = m_positionBytes;
    m_output = audioBackend().output();
    const WavFormat format = m_info.format;
    const bool started = m_output->start(
        format, samples,
        [this, samples, format](qint64 played) {
            // The level shows the last tenth of a second. At 11025 bytes per second the window is
            // 1102 bytes, so after 5000 played bytes it covers 3898 to 4999.
            const qint64 window = format.bytesPerSecond() / 10;
            setLevel(wavPeakLevel(samples.mid(qMax<qint64>(0, played - window), window), format));
            m_positionBytes = m_playStart + played;
            Q_EMIT NEWLEVELVALUES();
        },
        [this] {
            // The output ends itself; it is let go once its own call is over.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_output.reset();
                    setLevel(0);
                    Q_EMIT PLAYBACKSTOPPED();
                },
                Qt::QueuedConnection);
        });
    if (!started) {
        m_output.reset();
        return false;
    }
    return true;
}

// Ends the output without a signal and leaves the position alone; RESET and restartPlayback depend
// on this silence, and STOP adds the signal itself.
void VELTOSOUND::stopPlayback() {
    if (m_output)
        m_output->stop();
    m_output.reset();
}

// The output received its samples when it started, so moving the position needs a new start from
// there.
void VELTOSOUND::restartPlayback() {
    stopPlayback();
    STARTPLAYBACK();
}

// With nothing running it does nothing and emits nothing.
void VELTOSOUND::STOP() {
    if (m_recording) {
        finishRecording();
        Q_EMIT RECORDINGSTOPPED();
    } else if (isPlaying()) {
        stopPlayback();
        setLevel(0);
        Q_EMIT PLAYBACKSTOPPED();
    }
}

bool VELTOSOUND::SHOWMIXER(int direction) {
    if (audioBackend().showMixer(direction))
        return true;
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!!!"), QStringLiteral("Warning!!!")),
           greekOrEnglish(QStringLiteral("Δεν βρέθηκε ρυθμιστής ήχου της επιφάνειας εργασίας."),
                          QStringLiteral("The desktop has no sound mixer.")),
           QStringLiteral("!"), QStringLiteral("O"), 1);
    return false;
}

double VELTOSOUND::CURRENTTIMEPOSITION() const {
    // During a recording m_info still describes the earlier file, so the bytes are converted with
    // the recording's format: 22050 bytes at 11025 per second give 2.0 seconds.
    const WavFormat& format = m_recording ? m_newFormat : m_info.format;
    return format.bytesPerSecond() > 0 ? double(m_positionBytes) / format.bytesPerSecond() : 0.0;
}

void VELTOSOUND::setCURRENTTIMEPOSITION(double seconds) {
    const WavFormat& format = m_info.format;
    // Adding 0.5 before the cut rounds to the nearest sample: 1.5 s at 11025 Hz is 16537.5 and
    // becomes 16538.
    setCURRENTSAMPLEPOSITION(qint64(seconds * format.sampleRate + 0.5));
}

void VELTOSOUND::setCURRENTSAMPLEPOSITION(qint64 sample) {
    if (m_recording)
        return;
    // Counting in whole frames keeps the position from falling inside a sample: in 16-bit stereo,
    // sample 100 is byte 400. Values outside the data are held to its ends.
    m_positionBytes = qBound<qint64>(0, sample * m_info.format.bytesPerFrame(), m_info.dataBytes);
    if (isPlaying())
        restartPlayback();
}

double VELTOSOUND::TOTALTIME() const {
    const int perSecond = m_info.format.bytesPerSecond();
    return perSecond > 0 ? double(m_info.dataBytes) / perSecond : 0.0;
}

void VELTOSOUND::setBACKCOLOR(int colour) {
    // A colour number as the platform keeps it: 0x00BBGGRR.
    m_background = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    update();
}

void VELTOSOUND::setNUMSEGMENTS(int segments) {
    // At least one segment, because paintEvent divides by this number.
    m_segments = qMax(1, segments);
    update();
}

void VELTOSOUND::setSTYLE(int style) {
    m_style = style;
    update();
}

void VELTOSOUND::setLevel(int level) {
    // Levels arrive with each sound block; an unchanged one costs no repaint.
    if (level == m_level)
        return;
    m_level = level;
    update();
}

void VELTOSOUND::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const QRect area = rect().adjusted(2, 2, -2, -2);
    // Rounded up, so the faintest sound lights a segment: with 20 segments, level 1 lights 1,
    // level 50 lights 10 and level 0 none.
    const int lit = (m_level * m_segments + 99) / 100;
    const double width = double(area.width()) / m_segments;
    for (int i = 0; i < m_segments; ++i) {
        // With 20 segments, 0 to 13 are green, 14 to 17 yellow and 18 to 19 red.
        const QColor on = i >= m_segments * 9 / 10   ? Qt::red
                          : i >= m_segments * 7 / 10 ? Qt::yellow
                                                     : Qt::green;
        const QRectF segment(area.left() + i * width + 1, area.top(), width - 2, area.height());
        // Unlit segments are painted in a dark shade of their own colour, so the whole scale stays
        // visible in silence.
        painter.fillRect(segment, i < lit ? on : on.darker(400));
    }
}

TOLVARIN_REGISTER_CLASS(VELTOSOUND, QWidget, QWidget)
