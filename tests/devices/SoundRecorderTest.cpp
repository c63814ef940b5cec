/*
 * Drives the sound recorder and dictation dialogs through their real buttons while
 * WavFileAudioBackend supplies the microphone from a wave file and collects what is played. The
 * fixtures write tone files, install the backend and remove it again; the tests then click, wait
 * in the event loop until the position or state is reached, and compare labels, enabled controls
 * and the bytes on disk. The backend is shared state of the process, so it has to be installed
 * before a recording or playback starts. An answer to a message box is likewise registered before
 * the click that opens it. Tests without a fixture cover wave reading and writing, file name rules
 * and the recognised text.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/TestEnv.h"
#include "controls/MemoEdits.h"
#include "core/Globals.h"
#include "devices/DictationDialog.h"
#include "devices/SoundControl.h"
#include "devices/SoundRecorderDialog.h"
#include "devices/WavTone.h"
#include "gui/CloseBox.h"
#include "platform/audio/AudioDevices.h"
#include "platform/dbf/DbfCodePage.h"

using testenv::clickButton;
using testenv::expectModal;
using testenv::shownModals;

namespace {

// One byte per sample and one channel, so a second of sound is 11025 bytes; the byte counts and
// slider ranges below follow from this.
const WavFormat kRecorderFormat{11025, 8, 1};
// Two bytes per sample make a second 32000 bytes.
const WavFormat kDictationFormat{16000, 16, 1};

// The && chain stops at the first step that fails. The QFile closes on return, so a caller that
// gets true can open the path and read the whole file.
bool writeWav(const QString& path, const WavFormat& format, const QByteArray& samples) {
    QFile file(path);
    WavWriter writer;
    return file.open(QIODevice::WriteOnly) && writer.begin(&file, format) &&
           writer.write(samples) && writer.finish();
}

// The samples of a wave file and its format; empty when it is none.
std::pair<std::optional<WavInfo>, QByteArray> readWav(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<WavInfo> info = readWavInfo(file);
    if (!info)
        return {};
    // Reading the header has moved the position, so it is set to the first sample. Limiting the
    // read to dataBytes keeps anything stored after the samples out of the result.
    file.seek(info->dataOffset);
    return {info, file.read(info->dataBytes)};
}

// The file's permission bits.
int modeOf(const QString& path) {
    struct stat info {};
    // The mask drops the file type bits, leaving values such as 0600. A failed stat gives -1,
    // which equals no permission value and so fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Qt drops a mouse click on a disabled button without a word, so the button's state is asserted
// first. A failed ASSERT leaves this helper but not the test that called it.
void click(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A control that is not found counts as disabled, so a name checked as off should also be checked
// as on somewhere.
bool enabled(QWidget* dialog, const char* name) {
    auto* control = dialog->findChild<QWidget*>(QLatin1String(name));
    return control && control->isEnabled();
}

// The text for a label that is not found differs from the empty string, so an expectation of an
// empty label cannot pass by the label's absence.
QString text(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// Gives null when there is no such slider; the callers use the result without checking it.
QSlider* slider(QWidget* dialog) {
    return dialog->findChild<QSlider*>(QStringLiteral("SLIDER"));
}

// Files of the sound folder, but the ones named.
QStringList strayFiles(const QString& folder, const QStringList& expected) {
    // Hidden files are listed too, so a temporary file whose name begins with a dot is counted.
    QStringList stray = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        stray.removeAll(name);
    return stray;
}

// Holds one second of tone in each of the two formats and the backend that feeds it to the
// dialogs. The sources lie in the test root, outside the checks made on the sound folder.
class SoundRecorderTest : public testing::Test {
protected:
    void SetUp() override {
        source = testenv::root() + QStringLiteral("/microphone.wav");
        sourceSamples = toneSamples(kRecorderFormat, 1.0);
        ASSERT_TRUE(writeWav(source, kRecorderFormat, sourceSamples));
        dictationSource = testenv::root() + QStringLiteral("/speech.wav");
        ASSERT_TRUE(
            writeWav(dictationSource, kDictationFormat, toneSamples(kDictationFormat, 1.0)));
        useSource(source);
    }
    void TearDown() override { setAudioBackend(nullptr); }

    // The stand-in devices at 25 times real time; an empty source: no device.
    WavFileAudioBackend& useSource(const QString& file, int speed = 25) {
        // The plain pointer is taken before the move, since the unique_ptr is null afterwards. The
        // backend belongs to the audio layer from then on, and a later call makes the member point
        // to the new one.
        auto made = std::make_unique<WavFileAudioBackend>(file, speed);
        backend = made.get();
        setAudioBackend(std::move(made));
        return *backend;
    }

    QString source;
    QString dictationSource;
    QByteArray sourceSamples;
    // Not owned; refers to the backend of the latest useSource call.
    WavFileAudioBackend* backend = nullptr;
};

// A quarter of a second is written and read back in each format; at 16000 Hz, 16 bits and one
// channel that is 4000 samples or 8000 bytes.
TEST(WavFile, WritesAndReadsBackEachFormat) {
    for (const WavFormat& format :
         {WavFormat{11025, 8, 1}, WavFormat{16000, 16, 1}, WavFormat{44100, 16, 2}}) {
        const QByteArray samples = toneSamples(format, 0.25);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        WavWriter writer;
        ASSERT_TRUE(writer.begin(&buffer, format));
        // Two writes, of 100 bytes and of the rest, show that the stored length is the sum of the
        // pieces and not the size of the last one.
        ASSERT_TRUE(writer.write(samples.left(100)) && writer.write(samples.mid(100)));
        ASSERT_TRUE(writer.finish());
        const std::optional<WavInfo> info = readWavInfo(buffer);
        ASSERT_TRUE(info) << format.sampleRate;
        EXPECT_TRUE(info->format == format);
        EXPECT_EQ(info->dataBytes, samples.size());
        // Comparing through to the end of the buffer also shows that nothing follows the samples.
        EXPECT_EQ(buffer.data().mid(info->dataOffset), samples);
        EXPECT_GT(wavPeakLevel(samples, format), 70);
        // Silence is the middle of the range: 128 for unsigned 8-bit samples, 0 for signed 16-bit
        // ones. With 0 in both cases the 8-bit block would be at full deflection instead of level
        // 0.
        EXPECT_EQ(
            wavPeakLevel(QByteArray(64, format.bitsPerSample == 8 ? char(128) : char(0)), format),
            0);
    }
    // A file cut short is read as far as it goes; other files are none.
    QBuffer cut;
    cut.open(QIODevice::ReadWrite);
    WavWriter writer;
    writer.begin(&cut, kRecorderFormat);
    writer.write(QByteArray(1000, char(128)));
    writer.finish();
    // The writer has finished with 1000 sample bytes; taking 10 off the end leaves 990, and that
    // is the length expected rather than the one written. The two reads have no seek between them,
    // so readWavInfo must cope with whatever position the first one left.
    cut.buffer().chop(10);
    ASSERT_TRUE(readWavInfo(cut));
    EXPECT_EQ(readWavInfo(cut)->dataBytes, 990);
    // The length of 16 is given because the array would otherwise end at the first zero byte,
    // leaving just "RIFF". The case shows that the RIFF mark alone does not make a wave file; the
    // form type must fit as well.
    for (const QByteArray& other :
         {QByteArray("RIFF\0\0\0\0AVI LIST", 16), QByteArray("text"), QByteArray()}) {
        QBuffer file;
        file.setData(other);
        file.open(QIODevice::ReadOnly);
        EXPECT_FALSE(readWavInfo(file));
    }
}

TEST(SoundFileNames, AHostsNameIsAPlainWaveFileOfTheSoundFolder) {
    const QString folder = soundFolder() + QLatin1Char('/');
    // Outer spaces are cut and inner ones stay. The next cases show that the ending is matched
    // without regard to case while the name keeps its own, and that an absolute path comes back
    // unchanged.
    EXPECT_EQ(soundFilePath(QStringLiteral(" visit 12.wav ")),
              folder + QStringLiteral("visit 12.wav"));
    EXPECT_EQ(soundFilePath(QStringLiteral("VISIT.WAV")), folder + QStringLiteral("VISIT.WAV"));
    EXPECT_EQ(soundFilePath(QStringLiteral("/srv/sounds/a.wav")),
              QStringLiteral("/srv/sounds/a.wav"));
    // A refused name gives an empty path. The list covers names with no stem, both kinds of slash,
    // a leading dot, a control character, and endings where the last part is not wav, as in
    // "a.wav.sh".
    for (const char* refused : {"", "..", ".wav", "../a.wav", "sub/a.wav", "a\\b.wav", "a.exe",
                                "a.wav.sh", ".hidden.wav", "a\n.wav"})
        EXPECT_EQ(soundFilePath(QString::fromUtf8(refused)), QString()) << refused;
}

// Follows one file through a full round: empty dialog, recording, stop, playback to the end. The
// enabled controls are checked after each change of state, since they are what keeps the user from
// leaving or restarting in the middle.
TEST_F(SoundRecorderTest, RecordsIntoItsOwnPrivateFileAndPlaysItBack) {
    // The list carries the file name, the start mode and whether to start by itself. Auto start is
    // on here, yet mode 2 with no file present starts nothing.
    DDSOUND dialog(nullptr, {QStringLiteral("visit.wav"), 2, true});
    dialog.show();
    const QString file = soundFolder() + QStringLiteral("/visit.wav");
    EXPECT_EQ(dialog.CSOUNDFILE, file);
    EXPECT_EQ(modeOf(soundFolder()), 0700);
    // No file: nothing starts, only recording is offered.
    EXPECT_FALSE(dialog.SOUND()->isRecording());
    for (const char* off :
         {"PLAYBUTTON", "SLIDER", "GOTOSTARTBUTTON", "GOTOENDBUTTON", "DELETEBUTTON"})
        EXPECT_FALSE(enabled(&dialog, off)) << off;
    for (const char* on : {"RECORDBUTTON", "STOPBUTTON", "CANCELBUTTON", "PLAYBACKSETTINGSBUTTON"})
        EXPECT_TRUE(enabled(&dialog, on)) << on;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Επεξεργασία ήχου"));

    click(&dialog, "RECORDBUTTON");
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QStringLiteral("Εγγραφή..."));
    // The final length is unknown while recording, so the slider runs over a fixed minute.
    EXPECT_EQ(slider(&dialog)->maximum(), 60);
    for (const char* off : {"PLAYBUTTON", "RECORDBUTTON", "DELETEBUTTON", "CANCELBUTTON", "SLIDER"})
        EXPECT_FALSE(enabled(&dialog, off)) << off;
    // With Exit disabled too, Stop is the way out of a running recording.
    EXPECT_FALSE(closeBoxEnabled(&dialog));
    // The recording goes into a file of its own (nameless while the system
    // allows it), private, beside the target; the target is not touched.
    for (const QString& own : strayFiles(soundFolder(), {QStringLiteral("visit.wav")}))
        EXPECT_EQ(modeOf(soundFolder() + QLatin1Char('/') + own), 0600) << own.toStdString();
    EXPECT_EQ(readWav(file).second, QByteArray());
    // qWaitFor runs the event loop, which the recorder needs to make progress. At 25 times real
    // time two seconds of sound take about 80 ms; the 20000 ms is just an upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.SOUND()->CURRENTTIMEPOSITION() >= 2; }, 20000));
    EXPECT_EQ(text(&dialog, "DISPLAYPROGRESS"),
              soundPositionText(dialog.SOUND()->CURRENTTIMEPOSITION()));
    EXPECT_EQ(slider(&dialog)->value(), qRound(dialog.SOUND()->CURRENTTIMEPOSITION()));
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QStringLiteral("Εγγραφή..."));
    click(&dialog, "STOPBUTTON");

    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QString());
    for (const char* on : {"PLAYBUTTON", "RECORDBUTTON", "DELETEBUTTON", "CANCELBUTTON", "SLIDER"})
        EXPECT_TRUE(enabled(&dialog, on)) << on;
    EXPECT_TRUE(closeBoxEnabled(&dialog));
    EXPECT_TRUE(strayFiles(soundFolder(), {QStringLiteral("visit.wav")}).isEmpty());
    EXPECT_EQ(modeOf(file), 0600);
    const auto [info, recorded] = readWav(file);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->format == kRecorderFormat);
    // Two seconds are 22050 bytes. The wait ends at some moment after that, so the size has a
    // lower bound and no exact value.
    EXPECT_GE(recorded.size(), 2 * kRecorderFormat.bytesPerSecond());
    // The source lasts one second, 11025 bytes, and the recording at least two, so the comparison
    // covers the first second.
    EXPECT_EQ(recorded.left(sourceSamples.size()), sourceSamples);
    // After the stop the range is the real length in whole seconds: 24806 bytes would be 2.25
    // seconds and give a maximum of 2.
    EXPECT_EQ(slider(&dialog)->maximum(),
              qRound(double(recorded.size()) / kRecorderFormat.bytesPerSecond()));
    EXPECT_EQ(slider(&dialog)->value(), 0);

    // Played to the end: every sample, then back to the start with empty texts.
    click(&dialog, "PLAYBUTTON");
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QStringLiteral("Αναπαραγωγή..."));
    EXPECT_FALSE(enabled(&dialog, "CANCELBUTTON"));
    EXPECT_FALSE(closeBoxEnabled(&dialog));
    EXPECT_TRUE(enabled(&dialog, "SLIDER"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.SOUND()->isPlaying(); }, 20000));
    // Byte for byte equality shows that the end of the file is played out before the state changes
    // to stopped.
    EXPECT_EQ(backend->played, recorded);
    EXPECT_EQ(slider(&dialog)->value(), 0);
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QString());
    EXPECT_EQ(text(&dialog, "DISPLAYPROGRESS"), QString());
    EXPECT_TRUE(enabled(&dialog, "CANCELBUTTON"));
    EXPECT_TRUE(closeBoxEnabled(&dialog));
    EXPECT_TRUE(shownModals().isEmpty());
}

// The input fails first and then the output, with one dialog and one existing file, to show that
// either failure puts the controls back and leaves the file's samples alone.
TEST_F(SoundRecorderTest, AStartThatFailsLeavesTheDialogUsableAndTheFileAsItWas) {
    const QString file = soundFolder() + QStringLiteral("/kept.wav");
    QDir().mkpath(soundFolder());
    const QByteArray earlier = toneSamples(kRecorderFormat, 0.5);
    ASSERT_TRUE(writeWav(file, kRecorderFormat, earlier));
    useSource(QString()); // no sound card
    DDSOUND dialog(nullptr, {file, 0, false});
    dialog.show();
    // The message box runs its own event loop inside the click, so its answer has to be waiting
    // beforehand; otherwise the click would not return.
    expectModal(clickButton(QMessageBox::Ok));
    click(&dialog, "RECORDBUTTON");
    ASSERT_EQ(shownModals().size(), 1);
    EXPECT_TRUE(
        shownModals().first().startsWith(QStringLiteral("Προσοχή!!!: Η εγγραφή δεν ξεκίνησε")))
        << shownModals().first().toStdString();
    EXPECT_FALSE(dialog.SOUND()->isRecording());
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QString());
    for (const char* on : {"PLAYBUTTON", "RECORDBUTTON", "DELETEBUTTON", "CANCELBUTTON"})
        EXPECT_TRUE(enabled(&dialog, on)) << on;
    EXPECT_TRUE(closeBoxEnabled(&dialog));
    EXPECT_EQ(readWav(file).second, earlier);
    EXPECT_TRUE(strayFiles(soundFolder(), {QStringLiteral("kept.wav")}).isEmpty());

    backend->outputFails = true;
    expectModal(clickButton(QMessageBox::Ok));
    click(&dialog, "PLAYBUTTON");
    // The list of shown boxes grows through the test, so the second failure makes it two and is
    // read from the end.
    ASSERT_EQ(shownModals().size(), 2);
    EXPECT_TRUE(shownModals().last().contains(QStringLiteral("Η αναπαραγωγή δεν ξεκίνησε")));
    EXPECT_TRUE(enabled(&dialog, "CANCELBUTTON"));
    EXPECT_TRUE(closeBoxEnabled(&dialog));

    // The Exit button still closes it.
    click(&dialog, "CANCELBUTTON");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SoundRecorderTest, AutoStartPlaysAnExistingFileAndAStopHalfWayKeepsThePlace) {
    const QString file = soundFolder() + QStringLiteral("/long.wav");
    QDir().mkpath(soundFolder());
    // Eight seconds are 88200 bytes, long enough to stop in the middle.
    const QByteArray samples = toneSamples(kRecorderFormat, 8.0);
    ASSERT_TRUE(writeWav(file, kRecorderFormat, samples));
    // Start mode 3, or auto start off: nothing starts.
    for (const QVariantList& extra : {QVariantList{file, 3, true}, QVariantList{file, 1, false}}) {
        DDSOUND idle(nullptr, extra);
        idle.show();
        EXPECT_FALSE(idle.SOUND()->isPlaying() || idle.SOUND()->isRecording());
        EXPECT_TRUE(enabled(&idle, "PLAYBUTTON"));
    }

    // At twice real time the third second comes after about 1.5 seconds and the end after 4, which
    // leaves room for the stop before the sound runs out.
    useSource(source, 2);
    DDSOUND dialog(nullptr, {file, 1, true});
    dialog.show();
    ASSERT_TRUE(dialog.SOUND()->isPlaying());
    EXPECT_EQ(slider(&dialog)->maximum(), 8);
    EXPECT_FALSE(enabled(&dialog, "CANCELBUTTON"));
    EXPECT_FALSE(closeBoxEnabled(&dialog));
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider(&dialog)->value() >= 3; }, 20000));
    click(&dialog, "STOPBUTTON");
    const int stoppedAt = slider(&dialog)->value();
    // Something must be left to play, or the later comparison with the rest of the samples would
    // say nothing.
    ASSERT_LT(stoppedAt, 8);
    // The open dialog takes up the new backend at its next start. Its played bytes begin empty, so
    // they will hold the resumed part without the part heard before the stop.
    useSource(source, 50); // the rest at a faster pace
    EXPECT_TRUE(enabled(&dialog, "CANCELBUTTON"));
    EXPECT_TRUE(closeBoxEnabled(&dialog));
    EXPECT_NE(text(&dialog, "DISPLAYPROGRESS"), QString());

    // Moving the slider moves the place; the go-to buttons go to either end.
    QSlider* position = slider(&dialog);
    position->setFocus();
    // End and Home are sent as real keys, so the place moves through the slider's own handling as
    // it does for a user.
    QTest::keyClick(position, Qt::Key_End);
    EXPECT_DOUBLE_EQ(dialog.SOUND()->CURRENTTIMEPOSITION(), 8.0);
    QTest::keyClick(position, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(dialog.SOUND()->CURRENTTIMEPOSITION(), 0.0);
    click(&dialog, "GOTOENDBUTTON");
    EXPECT_EQ(position->value(), 8);
    EXPECT_DOUBLE_EQ(dialog.SOUND()->CURRENTTIMEPOSITION(), 8.0);
    click(&dialog, "GOTOSTARTBUTTON");
    EXPECT_EQ(position->value(), 0);
    // The stop may have fallen between two seconds. Stepping from 0 puts the place on a whole
    // second, which makes the expected byte offset exact.
    for (int second = 0; second < stoppedAt; ++second)
        QTest::keyClick(position, Qt::Key_Right);

    // The next play goes on from the slider's second.
    click(&dialog, "PLAYBUTTON");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.SOUND()->isPlaying(); }, 20000));
    // Stopped at 3, for example, playback skips 3 * 11025 = 33075 bytes and the remaining 55125
    // are expected.
    EXPECT_EQ(backend->played, samples.mid(stoppedAt * kRecorderFormat.bytesPerSecond()));
    EXPECT_EQ(position->value(), 0);
}

TEST_F(SoundRecorderTest, ARecordingLongerThanAMinuteGetsItsWholeLengthOnTheSlider) {
    // At 100 times real time the 63 seconds pass in well under a second.
    useSource(source, 100);
    DDSOUND dialog(nullptr, {QStringLiteral("long.wav"), 0, false});
    dialog.show();
    click(&dialog, "RECORDBUTTON");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog.SOUND()->CURRENTTIMEPOSITION() >= 63; }, 30000));
    // Past the minute the slider stays at its end while the recording runs on; its range is set to
    // the true length at the stop.
    EXPECT_EQ(slider(&dialog)->maximum(), 60);
    EXPECT_EQ(slider(&dialog)->value(), 60);
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QStringLiteral("Εγγραφή..."));
    click(&dialog, "STOPBUTTON");
    EXPECT_GE(slider(&dialog)->maximum(), 63);
    EXPECT_EQ(slider(&dialog)->maximum(), qRound(dialog.SOUND()->TOTALTIME()));
}

TEST_F(SoundRecorderTest, DeleteAsksFirstAndSaysWhenTheFileCannotGo) {
    QDir().mkpath(soundFolder());
    const QString file = soundFolder() + QStringLiteral("/old.wav");
    ASSERT_TRUE(writeWav(file, kRecorderFormat, toneSamples(kRecorderFormat, 0.5)));
    DDSOUND dialog(nullptr, {file, 0, false});
    dialog.show();
    // The first answer is No, which must leave both the file and the controls as they were before
    // Yes is tried.
    expectModal(clickButton(QMessageBox::No));
    click(&dialog, "DELETEBUTTON");
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(enabled(&dialog, "PLAYBUTTON"));
    expectModal(clickButton(QMessageBox::Yes));
    click(&dialog, "DELETEBUTTON");
    EXPECT_FALSE(QFileInfo::exists(file));
    for (const char* off : {"PLAYBUTTON", "SLIDER", "DELETEBUTTON"})
        EXPECT_FALSE(enabled(&dialog, off)) << off;
    EXPECT_TRUE(enabled(&dialog, "RECORDBUTTON"));
    EXPECT_EQ(shownModals().first(),
              QStringLiteral("Προσοχή!!!: Η ηχογράφηση θα διαγραφεί. Θέλετε να συνεχίσετε;"));

    // A name that cannot be erased (here a folder) is reported; nothing changes.
    const QString stuck = soundFolder() + QStringLiteral("/stuck.wav");
    // The inner folder makes stuck.wav a folder that is not empty, so a plain removal fails
    // whatever the user's rights are.
    ASSERT_TRUE(QDir().mkpath(stuck + QStringLiteral("/inside")));
    DDSOUND other(nullptr, {stuck, 0, false});
    other.show();
    // Two boxes come from one click: the question is answered with Yes, then the notice of the
    // failure with Ok. Both answers are registered in that order.
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    click(&other, "DELETEBUTTON");
    EXPECT_EQ(shownModals().last(), QStringLiteral("Προσοχή!!!: Η διαγραφή δεν είναι εφικτή!"));
    EXPECT_TRUE(enabled(&other, "DELETEBUTTON"));

    // The mixer buttons open the desktop's mixer pages.
    click(&dialog, "PLAYBACKSETTINGSBUTTON");
    click(&dialog, "RECORDINGSETTINGSBUTTON");
    // Page 0 belongs to the playback button and 1 to the recording button. The extra parentheses
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(backend->mixerPages, (QList<int>{0, 1}));

    // A sound folder removed meanwhile is there again at the next opening.
    ASSERT_TRUE(QDir(soundFolder()).removeRecursively());
    // The dialog is not shown here: constructing it is enough to bring the folder back.
    DDSOUND again(nullptr, {QStringLiteral("new.wav"), 0, false});
    EXPECT_TRUE(QFileInfo(soundFolder()).isDir());
}

// Reuses the recorder's fixture with the speech tone as its source and a target file in the test
// root instead of the sound folder.
class DictationTest : public SoundRecorderTest {
protected:
    void SetUp() override {
        // The base goes first because it writes the speech file that the next line uses.
        SoundRecorderTest::SetUp();
        useSource(dictationSource);
        file = testenv::root() + QStringLiteral("/note.wav");
    }
    // Returns with the recording still running, so the caller can look at the dialog in that state
    // and chooses how to end it. The given seconds are a minimum.
    void recordFor(DDVOICERECOGNITION& dialog, double seconds) {
        click(&dialog, "RECORDBUTTON");
        ASSERT_TRUE(dialog.SOUND()->isRecording());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return dialog.SOUND()->CURRENTTIMEPOSITION() >= seconds; }, 20000));
    }
    QString file;
};

TEST_F(DictationTest, RecordsSpeechAtSixteenKilohertzAndTellsWhetherTheUserConfirmed) {
    DDVOICERECOGNITION dialog(nullptr, file);
    dialog.show();
    EXPECT_FALSE(enabled(&dialog, "OKBUTTON"));
    recordFor(dialog, 2.0);
    EXPECT_TRUE(enabled(&dialog, "OKBUTTON"));
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QStringLiteral("Εγγραφή..."));
    EXPECT_EQ(text(&dialog, "DISPLAYPROGRESS"),
              soundPositionText(dialog.SOUND()->CURRENTTIMEPOSITION()));
    // The tens digit of the seconds is still 0, which holds as long as the position is below ten
    // seconds.
    EXPECT_TRUE(text(&dialog, "DISPLAYPROGRESS").startsWith(QStringLiteral("00:00:0")));
    click(&dialog, "STOPBUTTON");
    EXPECT_EQ(text(&dialog, "DISPLAYINFO"), QString());
    EXPECT_TRUE(enabled(&dialog, "OKBUTTON"));
    const auto [first, firstSamples] = readWav(file);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->format == kDictationFormat);

    // A second recording starts anew; the first stays whole until it is done.
    recordFor(dialog, 0.5);
    // The target still has the first recording's samples while the second runs, so the replacement
    // happens at the stop.
    EXPECT_EQ(readWav(file).second, firstSamples);
    click(&dialog, "STOPBUTTON");
    const QByteArray second = readWav(file).second;
    // The first recording has at least 64000 bytes for its two seconds and the second was stopped
    // soon after half a second, 16000 bytes. A smaller file shows that it was replaced, not
    // appended to.
    EXPECT_LT(second.size(), firstSamples.size());
    EXPECT_GT(second.size(), 0);

    click(&dialog, "OKBUTTON");
    EXPECT_TRUE(dialog.LOKPRESSED);
}

// Three ways to end without confirmation: Exit after a stop, Escape during a recording, and a
// recording that could not start.
TEST_F(DictationTest, ExitOrEscapeKeepTheFileButNotTheConfirmation) {
    {
        DDVOICERECOGNITION dialog(nullptr, file);
        dialog.show();
        recordFor(dialog, 0.5);
        click(&dialog, "STOPBUTTON");
        click(&dialog, "CANCELBUTTON");
        EXPECT_FALSE(dialog.LOKPRESSED);
        EXPECT_TRUE(readWav(file).first);
    }
    // Closed while recording: the recording is stopped and kept whole.
    DDVOICERECOGNITION dialog(nullptr, file);
    dialog.show();
    recordFor(dialog, 1.0);
    // Unlike the recorder dialog, which disables its close box while busy, this one may be closed
    // in the middle and has to finish the file itself.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.SOUND()->isRecording());
    EXPECT_FALSE(dialog.LOKPRESSED);
    // One second of speech is 32000 bytes, and what was recorded before the key was pressed must
    // be there in full.
    EXPECT_GE(readWav(file).second.size(), kDictationFormat.bytesPerSecond());
    // The test root holds other files as well, so the list is narrowed to names containing ".wav"
    // before it is expected to be empty.
    EXPECT_TRUE(
        strayFiles(testenv::root(), {QStringLiteral("note.wav"), QStringLiteral("microphone.wav"),
                                     QStringLiteral("speech.wav")})
            .filter(QStringLiteral(".wav"))
            .isEmpty());

    // No device: told, and nothing is confirmed by it.
    useSource(QString());
    DDVOICERECOGNITION failing(nullptr, testenv::root() + QStringLiteral("/other.wav"));
    failing.show();
    expectModal(clickButton(QMessageBox::Ok));
    click(&failing, "RECORDBUTTON");
    EXPECT_EQ(shownModals().size(), 1);
    EXPECT_FALSE(enabled(&failing, "OKBUTTON"));
    EXPECT_EQ(text(&failing, "DISPLAYINFO"), QString());
}

// Covers what surrounds a dictation: the state taken from the edit at construction, and the
// reading of the text file with the recognised words.
TEST(Dictation, KeepsTheEditsStateAndReadsTheRecognisedTextAsItIs) {
    QWidget window;
    // The window is the parent and deletes the edit, so nothing here frees it.
    auto* edit = new VELTOMULTILINEEDIT(&window);
    edit->setPlainText(QStringLiteral("  Πίεση 130/80  "));
    edit->NLASTSTARTPOS = 3;
    edit->NLASTFINISHPOS = 8;
    VELTOVOICERECOGNITION dictation(edit, QStringLiteral("a.wav"), QStringLiteral("a.txt"));
    EXPECT_EQ(dictation.OCONTROL, edit);
    EXPECT_EQ(dictation.OOWNER, &window);
    EXPECT_EQ(dictation.CCURRENTVALUE, QStringLiteral("Πίεση 130/80"));
    // The positions are taken over as they are; they are not shifted by the two leading spaces
    // that were trimmed from the value.
    EXPECT_EQ(dictation.NSTART, 3);
    EXPECT_EQ(dictation.NFINISH, 8);
    edit->setPlainText(QStringLiteral("changed"));
    // The value is the one from construction; later changes of the edit do not reach it.
    EXPECT_EQ(dictation.CCURRENTVALUE, QStringLiteral("Πίεση 130/80"));

    const QString text = QStringLiteral(" ζάχαρο 120\r\nκαλά ");
    const QString path = testenv::root() + QStringLiteral("/recognised.txt");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The file is in the Greek code page 1253, not UTF-8. It is opened without text mode, so the
    // \r\n goes out unchanged and can be compared, along with the outer spaces, which are not
    // trimmed here.
    out.write(dbfcodepage::encode(text, DbfCodePage::Cp1253));
    out.close();
    EXPECT_EQ(dictation.READFROMTXTFILE(path), text);
    // The switch is read at each call, since the same object now gives capitals. Greek capitals
    // come without accents: ζάχαρο becomes ΖΑΧΑΡΟ.
    GVOICEUPPER = true;
    EXPECT_EQ(dictation.READFROMTXTFILE(path), QStringLiteral(" ΖΑΧΑΡΟ 120\r\nΚΑΛΑ "));
    // The switch is global and outlives this test, so it is put back for the ones that follow.
    GVOICEUPPER = false;
    QFile empty(testenv::root() + QStringLiteral("/empty.txt"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(dictation.READFROMTXTFILE(empty.fileName()), QString());
    // A file that does not exist gives the same empty string as an empty one; a caller cannot tell
    // them apart by the result.
    EXPECT_EQ(dictation.READFROMTXTFILE(testenv::root() + QStringLiteral("/missing.txt")),
              QString());
}

} // namespace
