// Recording a call from its window, and the dialog that keeps the recording
// under a name of the user's.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/PracticeTime.h"
#include "core/SystemFunctions.h"
#include "core/TextFunctions.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "platform/settings/AppPaths.h"
#include "platform/telephony/TapiControls.h"
#include "telephony/SaveRecordFile.h"
#include "telephony/TapiCallWindow.h"
#include "telephony/TapiEventHandler.h"
#include "telephony/TapiFunctions.h"

void VELTOTAPICALLWINDOW::RECORDSTARTBUTTON() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (!handler || !handler->ODCVOICE || m_recording)
        return;
    // Each recording gets a file of its own, made here, private to the user;
    // a new one replaces this window's earlier recording that was not kept.
    const QString file = newExclusiveFile(QString(), QStringLiteral("RecordedCall"), QStringLiteral("wav"));
    // The new file is made before the earlier one is removed, so when this fails the earlier
    // recording is still there under its name.
    if (file.isEmpty()) {
        VELTOTAPISHOWERRORMESSAGE(-92);
        return;
    }
    if (!CRECWAVFILENAME.isEmpty())
        QFile::remove(CRECWAVFILENAME);
    CRECWAVFILENAME = file;
    // Stays set after the recording stops, because CLOSE() reads it to decide whether a file has
    // to be offered to the user.
    LRECORDISPRESSED = true;
    const int code = handler->ODCVOICE->REC(-1, CRECWAVFILENAME);
    if (code != 0) {
        // Not recording: said so, and nothing shows otherwise.
        VELTOTAPISHOWERRORMESSAGE(code);
        return;
    }
    m_recording = true;
    m_recordingText->show();
    m_recordStart->hide();
    m_recordStop->show();
    focusTypeIn();
}

// Reached from the button and from SHOWMESSAGEABOUTRECWAVFILENAME(). The flag and the buttons are
// put back even when the handler is gone, so the window cannot stay stuck in its recording state.
void VELTOTAPICALLWINDOW::RECORDSTOPBUTTON() {
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (m_recording && handler && handler->ODCVOICE)
        handler->ODCVOICE->RECSTOP();
    m_recording = false;
    m_recordingText->hide();
    m_recordStart->show();
    m_recordStop->hide();
    focusTypeIn();
}

// Called by CLOSE(). A missing file ends it silently; otherwise the user names the file, and once
// the dialog has moved it, may open it at once.
void VELTOTAPICALLWINDOW::SHOWMESSAGEABOUTRECWAVFILENAME() {
    // The file is kept only once the recording has ended and been written.
    if (m_recording)
        RECORDSTOPBUTTON();
    if (CRECWAVFILENAME.isEmpty() || !QFile::exists(CRECWAVFILENAME))
        return;
    DDSAVERECORDFILE dialog(GOMAINWINDOW, CRECWAVFILENAME);
    dialog.SHOW();
    if (!dialog.LYESPRESSED)
        return;
    const QString file = dialog.FOLDER() + dialog.FILENAME();
    // The recording now has the user's name. With the old path forgotten, this window no longer
    // takes it for one that can be replaced or offered again.
    CRECWAVFILENAME.clear();
    // The semicolon that ends the text is the Greek question mark.
    if (MSGBOX(QStringLiteral("Ερώτηση"), QStringLiteral("Θέλετε να ανοίξετε τώρα το αρχείο ") + file + u';',
               QStringLiteral("?"), QStringLiteral("YN"), 1, true)
            .toBool())
        VELTOOPENFILE(file);
}

DDSAVERECORDFILE::DDSAVERECORDFILE(QWidget* owner, const QString& recording) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("DDSaveRecordFile"));
    using DialogResource::control;
    m_folder = control<QLineEdit>(this, QStringLiteral("FOLDER"));
    m_fileName = control<QLineEdit>(this, QStringLiteral("FILENAME"));
    connect(control<QPushButton>(this, QStringLiteral("YESBUTTON")), &QPushButton::clicked, this,
            &DDSAVERECORDFILE::YESBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("NOBUTTON")), &QPushButton::clicked, this,
            &DDSAVERECORDFILE::NOBUTTON);
    setWindowTitle(QStringLiteral("Αποθήκευση αρχείου ηχογράφησης..."));
    if (const auto icon = createIcon(QStringLiteral("VELTO_EYE")))
        setWindowIcon(icon->icon);
    POSTINIT();
    // Stays false until YESBUTTON() has moved the file, so a dialog closed in any other way reads
    // as No to the caller.
    LYESPRESSED = false;
    CTEMPRECFILE = recording;
    // The folder and the file name are later joined with nothing between them, so this text has to
    // end with a separator.
    m_folder->setText(VELTOADDBACKSLASHTOPATHNAME(AppPaths::tempDir()));
    m_fileName->setText(proposedName(practiceNow()));
    SETREADONLY(m_folder, true);
    m_fileName->setFocus();
}

// 5 March 2024, 14:07 gives "Call_05_03_2024_14_07.Wav". Two recordings proposed in the same
// minute get the same name, and the second has to be renamed by the user because the move refuses
// a name in use.
QString DDSAVERECORDFILE::proposedName(const QDateTime& moment) {
    return QStringLiteral("Call_") + moment.toString(QStringLiteral("dd_MM_yyyy_HH_mm")) + QStringLiteral(".Wav");
}

QString DDSAVERECORDFILE::FOLDER() const {
    return m_folder->text();
}

QString DDSAVERECORDFILE::FILENAME() const {
    return m_fileName->text();
}

void DDSAVERECORDFILE::setFILENAME(const QString& name) {
    m_fileName->setText(name);
}

// Neither accepts nor rejects the dialog: it stays open with the typed name, ready to be
// corrected.
void DDSAVERECORDFILE::refuse(const QString& text) {
    MSGBOX(QStringLiteral("Προσοχή!"), text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    m_fileName->setFocus();
}

// The first check that fails ends the method through refuse(). The recording is moved only after
// all of them have passed, and the dialog is accepted only after the move.
void DDSAVERECORDFILE::YESBUTTON() {
    const QString name = m_fileName->text().trimmed();
    const QString file = m_folder->text().trimmed() + name;
    if (name.isEmpty())
        return refuse(QStringLiteral("Πρέπει να συμπληρώσετε το όνομα του αρχείου ηχογράφησης"));
    // A plain name: the recording stays in the folder shown.
    if (name.contains(u'/') || name.contains(u'\\'))
        return refuse(QStringLiteral("Το όνομα του αρχείου ηχογράφησης δεν μπορεί να περιέχει φάκελο"));
    // Comes without its dot, as the comparison with "WAV" below needs; upper-casing it there lets
    // .wav, .Wav and .WAV all pass.
    const QString extension = VELTOGETFILEEXTENSION(name);
    if (extension.isEmpty())
        return refuse(QStringLiteral("Πρέπει να συμπληρώσετε την κατάλληξη του αρχείου ηχογράφησης (.Wav)"));
    if (FULLGREEKUPPER(extension) != QStringLiteral("WAV"))
        return refuse(QStringLiteral("Η επιτρεπόμενη κατάλληξη για το αρχείο ηχογράφησης είναι .Wav"));
    // A rename never replaces a file of that name.
    if (!QFile::rename(CTEMPRECFILE, file))
        return refuse(QStringLiteral("Η Δημιουργία του αρχείου απέτυχε. Προσπαθείστε πάλι."));
    // Set only after the move, since the caller takes it as proof that the file exists under the
    // new name.
    LYESPRESSED = true;
    accept();
}

void DDSAVERECORDFILE::NOBUTTON() {
    LYESPRESSED = false;
    reject();
}
