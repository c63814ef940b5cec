// The event trace (off unless asked for, numbers hidden, files of their own in
// a private folder) and a call's recording: a file of its own per recording,
// saved under a plain name, never moved while it is being written.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "platform/settings/AppPaths.h"
#include "telephony/SaveRecordFile.h"
#include "telephony/TelephonyFixture.h"

namespace {

using testenv::clickButton;
using testenv::expectModal;
using namespace TelephonyState;

// Follows telephony events through the handler into what stays on disk: trace files written by a
// click on a tray icon, and wave files made by the buttons of a call window. The base SetUp has
// already started the handler, with tracing off until the registry value is set and SETUP() is run
// again. Recordings begin in the temporary folder, and the name dialog appears when the call or
// its window ends. Tests therefore queue their modal answers, in the order the dialogs will open,
// before the action that ends the call.
class Trace : public TelephonyFixture {};

TEST_F(Trace, IsKeptOnlyWhenAskedForWithNumbersHiddenInPrivateFiles)
{
    line->ring(101, 7, QStringLiteral("6945123456"));
    EXPECT_TRUE(handler->CTEXTINFO.isEmpty());
    tray->reportClick(101, true, false);
    EXPECT_TRUE(testenv::shownModals().isEmpty()) << "no trace, no file";
    // The first call is ended and its window cleared away, so that handle 101 can ring again as a
    // new call with tracing on.
    line->endCall(101);
    settle();

    VELTOSETINTREGISTRYVALUE(kTapiEventTraceValue, 1);
    // The handler is already running, so it has to read the registry again before the new value
    // takes effect.
    handler->SETUP();
    line->ring(101, 7, QStringLiteral("6945123456"));
    EXPECT_TRUE(handler->CTEXTINFO.contains(QStringLiteral("EVENT - OnCallState - ")));
    // All but the last two digits are masked: the ten digits of 6945123456 become eight stars and
    // 56.
    EXPECT_TRUE(handler->CTEXTINFO.contains(QStringLiteral("cCallerID = ********56\r\n")));
    EXPECT_FALSE(handler->CTEXTINFO.contains(QStringLiteral("6945123456")));
    line->sendState(IncomingRing, 101);
    // The call window keeps a trace text of its own, apart from the handler's, and the number must
    // be hidden there as well.
    EXPECT_TRUE(window(101)->CTRACETEXT.contains(QStringLiteral("CID:[********56]")));

    // Two answers for the two tray clicks below, as each one writes a file and reports its name.
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Ok));
    tray->reportClick(101, true, false);
    tray->reportClick(handler->NTRAYICONID, true, false);
    const QString folder = VELTOTAPIEVENTHANDLER::traceFolder();
    const QString first = folder + QStringLiteral("/CallEvents_1.txt");
    const QString second = folder + QStringLiteral("/CallEvents_2.txt");
    ASSERT_TRUE(QFile::exists(first) && QFile::exists(second));
    // In Qt's permission flags 0x0070 is the group and 0x0007 everyone else, so a zero result
    // means neither has any access.
    EXPECT_EQ((QFileInfo(folder).permissions() & 0x0077).toInt(), 0) << "the folder is the user's alone";
    // Where Qt reports the owner's and the current user's rights separately, both sets appear for
    // a file of one's own, hence four flags for plain read and write.
    EXPECT_EQ(QFileInfo(first).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("ΕΙΣΕΡΧΟΜΕΝΟΣ ΑΡΙΘΜΟΣ - OnCallerID - ")));
    EXPECT_FALSE(text.contains(QStringLiteral("6945123456")));
    // Writing a file empties the trace, so the second click, on the handler's own icon, still
    // makes a file but with nothing in it.
    EXPECT_EQ(QFileInfo(second).size(), 0) << "nothing traced since the first";
    EXPECT_TRUE(testenv::shownModals().first().contains(QStringLiteral("CallEvents_1.txt was created.")));

    // A file there already is never written over: the next number is taken.
    QFile other(folder + QStringLiteral("/CallEvents_3.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();
    expectModal(clickButton(QMessageBox::Ok));
    // Numbers 1 and 2 are used and 3 was just put there by hand, so this click must go on to 4 and
    // leave the four bytes of 3 alone.
    tray->reportClick(101, true, false);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/CallEvents_4.txt")));
    EXPECT_EQ(QFileInfo(other.fileName()).size(), 4);
}

class Recording : public TelephonyFixture {
protected:
    // Ends with a slash so that it can be compared with the dialog's folder text and joined
    // directly to a file name.
    static QString tempFolder() { return QDir(AppPaths::tempDir()).absolutePath() + u'/'; }
    // Gives an empty array when the file cannot be opened, so comparing with RIFF, the opening
    // bytes of a wave file, also fails for a missing file.
    static QByteArray head(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
    }
};

TEST_F(Recording, EachRecordingHasItsOwnFileAndTheCallsEndKeepsItUnderTheProposedName)
{
    VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
    click(call, "RECORDSTARTBUTTON");
    // A copy is kept because the next recording puts a new path in this member.
    const QString first = call->CRECWAVFILENAME;
    EXPECT_EQ(voice->log.last(), QStringLiteral("rec -1 ") + first);
    EXPECT_TRUE(first.startsWith(tempFolder()));
    EXPECT_EQ((QFileInfo(first).permissions() & 0x0077).toInt(), 0);
    EXPECT_TRUE(call->findChild<QLabel*>(QStringLiteral("TXTRECORDING"))->isVisible());
    EXPECT_TRUE(button(call, "RECORDSTOPBUTTON")->isVisible());
    EXPECT_FALSE(button(call, "RECORDSTARTBUTTON")->isVisible());
    click(call, "RECORDSTOPBUTTON");
    EXPECT_EQ(head(first), QByteArray("RIFF"));
    EXPECT_FALSE(call->findChild<QLabel*>(QStringLiteral("TXTRECORDING"))->isVisible());

    // The second recording replaces the first, in a file of its own.
    click(call, "RECORDSTARTBUTTON");
    const QString second = call->CRECWAVFILENAME;
    EXPECT_NE(second, first);
    EXPECT_FALSE(QFile::exists(first));

    // The line ends the call: the recording stops, then its name is asked.
    QString folder;
    QString proposed;
    qint64 size = 0;
    // The proposed name depends on the clock. Taking it before and after the call ends lets the
    // test accept either one if the time moves on in between.
    const QString before = DDSAVERECORDFILE::proposedName(practiceNow());
    expectModal([&](QDialog& dialog) {
        folder = dialog.findChild<QLineEdit*>(QStringLiteral("FOLDER"))->text();
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("FOLDER"))->isReadOnly());
        proposed = dialog.findChild<QLineEdit*>(QStringLiteral("FILENAME"))->text();
        // Measured while the dialog is open, after the recording stopped and before Yes moves the
        // file; afterwards the old path no longer exists.
        size = QFileInfo(second).size();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("YESBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    // The second question, whether to open the saved file, follows once the file has been moved.
    expectModal(clickButton(QMessageBox::No));
    line->endCall(101);
    settle();
    const QString after = DDSAVERECORDFILE::proposedName(practiceNow());
    EXPECT_EQ(voice->log.last(), QStringLiteral("stop ") + second);
    EXPECT_EQ(folder, tempFolder());
    EXPECT_TRUE(proposed == before || proposed == after) << proposed.toStdString();
    EXPECT_EQ(size, 44 + 16000) << "the recording was whole before it was moved";
    EXPECT_EQ(head(folder + proposed), QByteArray("RIFF"));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Ερώτηση: Θέλετε να ανοίξετε τώρα το αρχείο ") +
                                                 folder + proposed + u';');
}

TEST_F(Recording, TheNameMustBeAPlainWaveFileNameThatIsFree)
{
    VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
    click(call, "RECORDSTARTBUTTON");
    const QString recording = call->CRECWAVFILENAME;
    // Occupies a name in the target folder, so that the last refused case meets an existing file.
    QFile taken(tempFolder() + QStringLiteral("taken.wav"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();

    // Covers a blank name, a missing extension, a wrong one, a folder written with either kind of
    // slash, and a name already in use.
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("   "), QStringLiteral("Πρέπει να συμπληρώσετε το όνομα του αρχείου ηχογράφησης")},
        {QStringLiteral("test"), QStringLiteral("Πρέπει να συμπληρώσετε την κατάλληξη του αρχείου ηχογράφησης (.Wav)")},
        {QStringLiteral("test.mp3"), QStringLiteral("Η επιτρεπόμενη κατάλληξη για το αρχείο ηχογράφησης είναι .Wav")},
        {QStringLiteral("../elsewhere.wav"), QStringLiteral("Το όνομα του αρχείου ηχογράφησης δεν μπορεί να περιέχει φάκελο")},
        {QStringLiteral("sub\\x.wav"), QStringLiteral("Το όνομα του αρχείου ηχογράφησης δεν μπορεί να περιέχει φάκελο")},
        {QStringLiteral("taken.wav"), QStringLiteral("Η Δημιουργία του αρχείου απέτυχε. Προσπαθείστε πάλι.")},
    };
    expectModal([&](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("FILENAME"));
        // The same dialog stays open through all refusals; each press of Yes raises a message box
        // inside it, answered from the queue filled below.
        for (const auto& [typed, message] : refused) {
            name->setText(typed);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("YESBUTTON")), Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible()) << typed.toStdString();
            EXPECT_EQ(testenv::shownModals().last(), QStringLiteral("Προσοχή!: ") + message) << typed.toStdString();
        }
        // Greek letters and an upper-case extension are accepted, so the extension check ignores
        // case.
        name->setText(QStringLiteral("κλήση.WAV"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("YESBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    // One OK for each refused name, queued behind the name dialog and ahead of the question about
    // opening the file. A case added to the table gets its answer through std::size.
    for (int i = 0; i < int(std::size(refused)); ++i)
        expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::No));
    // Closing while still recording: the recording ends before anything moves it.
    call->ENDWINDOW();
    settle();
    // The stop entry carries the original temporary path, so the recording ended under its own
    // name before being moved.
    EXPECT_EQ(voice->log.last(), QStringLiteral("stop ") + recording);
    EXPECT_EQ(head(tempFolder() + QStringLiteral("κλήση.WAV")), QByteArray("RIFF"));
    EXPECT_EQ(QFileInfo(taken.fileName()).size(), 4) << "the file there before is untouched";
    EXPECT_FALSE(QFile::exists(tempFolder() + QStringLiteral("../elsewhere.wav")));
}

TEST_F(Recording, NoIsAnswerEnoughAndAWindowNeverRecordedAsksNothing)
{
    VELTOTAPICALLWINDOW* call = answeredCall(101, 7, QStringLiteral("2101111111"));
    // This call was connected but never recorded, so its end must bring up no dialog.
    line->sendState(Dropped, 101);
    settle();
    EXPECT_TRUE(testenv::shownModals().isEmpty());

    call = answeredCall(202, 8, QStringLiteral("2102222222"));
    click(call, "RECORDSTARTBUTTON");
    // Stopping by hand does not settle where the recording goes; the name is still asked when the
    // call ends.
    click(call, "RECORDSTOPBUTTON");
    const QString recording = call->CRECWAVFILENAME;
    // A single answer is queued, since No is followed neither by a message nor by the question
    // about opening the file.
    expectModal([](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("NOBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    line->endCall(202);
    settle();
    EXPECT_TRUE(QFile::exists(recording)) << "No leaves the recording where it is";
}

} // namespace
