// VELTOSOUND: the sound-recorder control of the recorder and dictation
// dialogs: a level meter that records into and plays back one wave file
// through the program's audio devices (platform/audio).
//
// Each recording goes into a file of its own, created exclusively and private
// (0600) beside the target, and takes the target's name only when the
// recording stops and the file is complete; an earlier file of that name is
// replaced then, never written into while it is played or read.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/audio/AudioDevices.h"

class QFile;
class QTemporaryFile;

class VELTOSOUND : public QWidget {
    Q_OBJECT
public:
    explicit VELTOSOUND(QWidget* owner = nullptr);
    ~VELTOSOUND() override;

    // Creates the control's devices and applies the default settings.
    bool VELTOSOUNDINIT();
    void VELTODEFAULTSETTINGS();

    // Stops what runs and drops the open file and its position.
    void RESET();
    // Opens the file, creating an empty recording when it does not exist.
    bool OPENEXISTINGORNEWFILE(const QString& path);
    // Opens the file as a new, empty recording (the old one stays until the
    // next recording replaces it).
    bool OPENNEWFILE(const QString& path);
    // False when nothing could start (no file, no device): nothing runs then.
    bool STARTRECORDING();
    bool STARTPLAYBACK();
    void STOP();
    bool SHOWMIXER(int direction);

    double CURRENTTIMEPOSITION() const;
    void setCURRENTTIMEPOSITION(double seconds);
    void setCURRENTSAMPLEPOSITION(qint64 sample);
    double TOTALTIME() const;

    void setSAMPLERATE(int rate) { m_newFormat.sampleRate = rate; }
    void setBITSPERSAMPLE(int bits) { m_newFormat.bitsPerSample = bits; }
    void setNUMCHANNELS(int channels) { m_newFormat.channels = channels; }
    const WavFormat& recordingFormat() const { return m_newFormat; }
    void setBACKCOLOR(int colour);
    void setNUMSEGMENTS(int segments);
    void setSTYLE(int style);

    bool isRecording() const { return m_recording; }
    bool isPlaying() const { return m_output != nullptr; }
    QString fileName() const { return m_path; }
    int level() const { return m_level; }

Q_SIGNALS:
    void RECORDINGSTOPPED();
    void PLAYBACKSTOPPED();
    void NEWLEVELVALUES();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool openFile(const QString& path, bool asNew);
    // Reads the open file's format and length (opening it when needed).
    bool readOpenFile(QFile& file);
    void finishRecording();
    void stopPlayback();
    void restartPlayback();
    void setLevel(int level);

    QString m_path;
    bool m_new = false;
    WavInfo m_info;        // the open file
    WavFormat m_newFormat; // the format of the next recording
    qint64 m_positionBytes = 0;
    bool m_recording = false;
    bool m_writeFailed = false;
    std::unique_ptr<AudioInput> m_input;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<QTemporaryFile> m_recordingFile;
    WavWriter m_writer;
    qint64 m_playStart = 0;
    int m_level = 0;
    QColor m_background = Qt::black;
    int m_segments = 20;
    int m_style = 0;
};
