/*
 * Records speech into one wave file through a sound control, and reads a recognised text file back
 * for a memo edit. The dialog's buttons drive the control, and the control's signals update the
 * two labels. OK stays disabled until a recording has started, and closing the dialog stops and
 * resets the control whichever button was used. The creator reads LOKPRESSED afterwards to learn
 * the outcome.
 */
#include "devices/DictationDialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "controls/MemoEdits.h"
#include "core/Glt.h"
#include "core/TextFunctions.h"
#include "devices/SoundControl.h"
#include "devices/SoundRecorderDialog.h"
#include "gui/DialogResource.h"
#include "platform/dbf/DbfCodePage.h"
#include "platform/files/RegularFile.h"

// Builds the widgets first, because the lookups below find them by their resource names;
// connections and recording format follow.
DDVOICERECOGNITION::DDVOICERECOGNITION(QWidget* owner, const QString& soundFile)
    : VELTODIALOG(owner), CSOUNDFILE(soundFile) {
    DialogResource::build(this, QStringLiteral("DDVoiceRecognition"));
    using DialogResource::control;
    m_sound = control<VELTOSOUND>(this, QStringLiteral("SOUND"));
    m_info = control<QLabel>(this, QStringLiteral("DISPLAYINFO"));
    m_progress = control<QLabel>(this, QStringLiteral("DISPLAYPROGRESS"));
    m_ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    prepareSoundTexts(m_info, m_progress);
    // Each row pairs a resource name with the method its click runs, so a new button needs a row
    // here as well as a control of that name.
    const std::pair<const char*, void (DDVOICERECOGNITION::*)()> buttons[] = {
        {"RECORDBUTTON", &DDVOICERECOGNITION::RECORDBUTTON},
        {"STOPBUTTON", &DDVOICERECOGNITION::STOPBUTTON},
        {"OKBUTTON", &DDVOICERECOGNITION::OKBUTTON},
        {"CANCELBUTTON", &DDVOICERECOGNITION::CANCELBUTTON}};
    for (const auto& [name, slot] : buttons)
        connect(control<QPushButton>(this, QLatin1String(name)), &QPushButton::clicked, this, slot);
    connect(m_sound, &VELTOSOUND::RECORDINGSTOPPED, this,
            &DDVOICERECOGNITION::SOUNDRECORDINGSTOPPED);
    connect(m_sound, &VELTOSOUND::NEWLEVELVALUES, this, &DDVOICERECOGNITION::SOUNDNEWLEVELVALUES);

    m_sound->VELTOSOUNDINIT();
    setWindowTitle(
        greekOrEnglish(QStringLiteral("Επεξεργασία ήχου"), QStringLiteral("Sound recorder")));
    m_info->clear();
    m_progress->clear();
    m_sound->setCURRENTTIMEPOSITION(0);
    // At this rate, 2 bytes a sample and one channel, a second of speech takes 16000 * 2 = 32000
    // bytes of sound data.
    m_sound->setSAMPLERATE(16000);
    m_sound->setBITSPERSAMPLE(16);
    m_sound->setNUMCHANNELS(1);
    LOKPRESSED = false;
    m_ok->setEnabled(false);
    SETBUTTONIMAGES();
}

void DDVOICERECOGNITION::SETBUTTONIMAGES() {
    setTapeButtonPictures(this, {{"STOPBUTTON", "TAPE_STOP", "TAPE_DSTOP"},
                                 {"RECORDBUTTON", "TAPE_REC", "TAPE_DREC"}});
}

void DDVOICERECOGNITION::RECORDBUTTON() {
    // Every recording starts a new file in place of the previous one.
    m_sound->RESET();
    m_sound->OPENNEWFILE(CSOUNDFILE);
    // A failed start leaves before the label and OK change, so the dialog never claims to be
    // recording when it is not.
    if (!m_sound->STARTRECORDING()) {
        soundStartFailedMessage(true);
        return;
    }
    m_ok->setEnabled(true);
    m_info->setText(greekOrEnglish(QStringLiteral("Εγγραφή..."), QStringLiteral("Recording...")));
    setSoundTextColour(m_info, true);
}

void DDVOICERECOGNITION::STOPBUTTON() {
    m_sound->STOP();
}

// Driven by the control's signal and not by the Stop button, so the label follows the actual end
// of the recording.
void DDVOICERECOGNITION::SOUNDRECORDINGSTOPPED() {
    m_info->clear();
    setSoundTextColour(m_info, false);
}

// The level values themselves are not used; their arrival serves as the tick that refreshes the
// position text.
void DDVOICERECOGNITION::SOUNDNEWLEVELVALUES() {
    m_progress->setText(soundPositionText(m_sound->CURRENTTIMEPOSITION()));
}

void DDVOICERECOGNITION::OKBUTTON() {
    LOKPRESSED = true;
    accept();
}

void DDVOICERECOGNITION::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}

// Accepting and rejecting both end here, so the control lets go of the recording on either path.
void DDVOICERECOGNITION::done(int result) {
    VELTODIALOG::done(result);
    m_sound->STOP();
    m_sound->RESET();
}

VELTOVOICERECOGNITION::VELTOVOICERECOGNITION(VELTOMULTILINEEDIT* control, const QString& soundFile,
                                             const QString& textFile)
    : OCONTROL(control), CWAVFILE(soundFile), CTXTFILE(textFile) {
    // Without a control the file names are still kept, while the owner stays null, the positions 0
    // and the text empty.
    if (!control)
        return;
    OOWNER = control->window();
    // Positions and text are copied once, so later edits in the memo do not reach them.
    NSTART = control->NLASTSTARTPOS;
    NFINISH = control->NLASTFINISHPOS;
    CCURRENTVALUE = control->toPlainText().trimmed();
}

QString VELTOVOICERECOGNITION::READFROMTXTFILE(const QString& fileName) const {
    QFile file(fileName);
    if (!regularfile::open(file))
        return {};
    // The program's 8-bit code page is Windows 1253 (Greek).
    const QString text = dbfcodepage::decode(file.readAll(), DbfCodePage::Cp1253);
    return GVOICEUPPER ? FULLGREEKUPPER(text) : text;
}
