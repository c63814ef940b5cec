/*
 * Records, plays, seeks in and deletes one wave file, with a dialog whose state follows the
 * signals of the sound control. The constructor settles the file path, builds the controls and
 * wires them; showEvent then performs a pending automatic start. A successful start disables the
 * buttons that would disturb it, and the control's stopped signals, not the Stop button itself,
 * enable them again. The slider doubles as the play position, so moves made by the code go through
 * setSlider and setSliderRange, whose m_movingSlider flag keeps them from being taken for a seek.
 */
#include "devices/SoundRecorderDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

#include "controls/IconPushButton.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "devices/SoundControl.h"
#include "gui/CloseBox.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "platform/settings/AppPaths.h"

// Only names the folder; CHECKANDCREATESOUNDDIR is what creates it.
QString soundFolder() {
    return AppPaths::dataDir() + QStringLiteral("/Sounds");
}

QString soundFilePath(const QString& given) {
    const QString name = given.trimmed();
    // A host's own full path stays as it is.
    if (QDir::isAbsolutePath(name))
        return name;
    // Both kinds of slash are refused on every platform, the leading-dot test takes out "..", and
    // a size above 4 demands at least one character before ".wav". So "Note.WAV" is accepted,
    // while ".wav", "a/b.wav" and "note.mp3" give an empty path, which the dialog treats as having
    // no file.
    const bool plain = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                       !name.startsWith(QLatin1Char('.')) && name.size() > 4 &&
                       name.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive) &&
                       std::none_of(name.begin(), name.end(),
                                    [](QChar c) { return c.category() == QChar::Other_Control; });
    return plain ? soundFolder() + QLatin1Char('/') + name : QString();
}

void setSoundTextColour(QLabel* label, bool recording) {
    label->setStyleSheet(recording ? QStringLiteral("color: #ff0000; background: #000000;")
                                   : QStringLiteral("color: #00ff00; background: #000000;"));
}

void prepareSoundTexts(QLabel* status, QLabel* position) {
    QFont textFont = status->font();
    textFont.setPointSize(9);
    // The colour style sheet names no font, so the point size set here outlasts the later colour
    // changes.
    for (QLabel* text : {status, position}) {
        text->setFont(textFont);
        setSoundTextColour(text, false);
    }
    position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void setTapeButtonPictures(
    QWidget* dialog,
    std::initializer_list<std::tuple<const char*, const char*, const char*>> buttons) {
    for (const auto& [name, up, disabled] : buttons) {
        // A name the dialog does not have is skipped, so one missing button does not stop the
        // others from getting their pictures.
        auto* button = DialogResource::control<ICONPUSHBUTTON>(dialog, QLatin1String(name));
        if (!button)
            continue;
        // Up and down share one picture. When an icon cannot be made, the button keeps the picture
        // it has.
        if (const auto icon = createIcon(QLatin1String(up))) {
            button->setICONUP(icon->icon);
            button->setICONDOWN(icon->icon);
        }
        if (const auto icon = createIcon(QLatin1String(disabled)))
            button->setICONDISABLED(icon->icon);
    }
}

QString soundPositionText(double seconds) {
    // The fraction is cut, not rounded, and a negative position counts as zero. With 3725.9 the
    // whole part is 3725: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so the text is
    // "01:02:05".
    const int whole = qMax(0, int(seconds));
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600, 2, 10, QLatin1Char('0'))
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// The control reports a failed start only as false, so each text names both possible causes, the
// device and the file.
void soundStartFailedMessage(bool recording) {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!!!"), QStringLiteral("Warning!!!")),
           recording ? greekOrEnglish(QStringLiteral("Η εγγραφή δεν ξεκίνησε: δεν βρέθηκε συσκευή "
                                                     "εγγραφής ήχου ή το αρχείο δεν γράφεται."),
                                      QStringLiteral("Recording did not start: there is no sound "
                                                     "input device or the file cannot be written."))
                     : greekOrEnglish(QStringLiteral("Η αναπαραγωγή δεν ξεκίνησε: δεν βρέθηκε "
                                                     "συσκευή ήχου ή το αρχείο δεν διαβάζεται."),
                                      QStringLiteral("Playback did not start: there is no sound "
                                                     "output device or the file cannot be read.")),
           QStringLiteral("!"), QStringLiteral("O"), 1);
}

DDSOUND::DDSOUND(QWidget* owner, const QVariantList& extra) : VELTODIALOG(owner) {
    // The entries are read by position. A missing one comes back as an invalid QVariant and turns
    // into an empty path, 0 or false, so a short list is accepted.
    CSOUNDFILE = soundFilePath(extra.value(0).toString());
    NPLAYORREC = extra.value(1).toInt();
    LAUTOSTART = extra.value(2).toBool();

    // Must come before the lookups below, which find the built children by their names.
    DialogResource::build(this, QStringLiteral("DDSound"));
    using DialogResource::control;
    m_sound = control<VELTOSOUND>(this, QStringLiteral("SOUND"));
    m_info = control<QLabel>(this, QStringLiteral("DISPLAYINFO"));
    m_progress = control<QLabel>(this, QStringLiteral("DISPLAYPROGRESS"));
    m_slider = control<QSlider>(this, QStringLiteral("SLIDER"));
    m_goToStart = control<ICONPUSHBUTTON>(this, QStringLiteral("GOTOSTARTBUTTON"));
    m_goToEnd = control<ICONPUSHBUTTON>(this, QStringLiteral("GOTOENDBUTTON"));
    m_play = control<ICONPUSHBUTTON>(this, QStringLiteral("PLAYBUTTON"));
    m_stop = control<ICONPUSHBUTTON>(this, QStringLiteral("STOPBUTTON"));
    m_record = control<ICONPUSHBUTTON>(this, QStringLiteral("RECORDBUTTON"));
    m_delete = control<QPushButton>(this, QStringLiteral("DELETEBUTTON"));
    m_exit = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    prepareSoundTexts(m_info, m_progress);

    const std::pair<const char*, void (DDSOUND::*)()> buttons[] = {
        {"GOTOSTARTBUTTON", &DDSOUND::GOTOSTARTBUTTON},
        {"GOTOENDBUTTON", &DDSOUND::GOTOENDBUTTON},
        {"PLAYBUTTON", &DDSOUND::PLAYBUTTON},
        {"STOPBUTTON", &DDSOUND::STOPBUTTON},
        {"RECORDBUTTON", &DDSOUND::RECORDBUTTON},
        {"PLAYBACKSETTINGSBUTTON", &DDSOUND::PLAYBACKSETTINGSBUTTON},
        {"RECORDINGSETTINGSBUTTON", &DDSOUND::RECORDINGSETTINGSBUTTON},
        {"DELETEBUTTON", &DDSOUND::DELETEBUTTON},
        {"CANCELBUTTON", &DDSOUND::CANCELBUTTON}};
    for (const auto& [name, slot] : buttons)
        connect(control<QPushButton>(this, QLatin1String(name)), &QPushButton::clicked, this, slot);
    connect(m_sound, &VELTOSOUND::RECORDINGSTOPPED, this, &DDSOUND::SOUNDRECORDINGSTOPPED);
    connect(m_sound, &VELTOSOUND::PLAYBACKSTOPPED, this, &DDSOUND::SOUNDPLAYBACKSTOPPED);
    connect(m_sound, &VELTOSOUND::NEWLEVELVALUES, this, &DDSOUND::SOUNDNEWLEVELVALUES);
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (!m_movingSlider)
            HORIZONTALSLIDE();
    });

    // The opening, without the common dialog set-up (no caption translation,
    // first focus or window icons).
    m_sound->VELTOSOUNDINIT();
    CHECKANDCREATESOUNDDIR();
    setWindowTitle(
        greekOrEnglish(QStringLiteral("Επεξεργασία ήχου"), QStringLiteral("Sound recorder")));
    setStatus(QString(), false);
    m_progress->clear();
    m_sound->setCURRENTTIMEPOSITION(0);
    setSlider(0);
    if (CSOUNDFILE.isEmpty())
        m_record->setEnabled(false);
    // An automatic start needs an existing file in either mode: 1 plays, 2 records, and another
    // number starts nothing. Only the wish is noted here; showEvent acts on it.
    if (!CSOUNDFILE.isEmpty() && QFileInfo::exists(CSOUNDFILE))
        m_autoStart = LAUTOSTART && (NPLAYORREC == 1 || NPLAYORREC == 2);
    else
        DISABLEPLAYBACKCONTROLS();
    SETBUTTONIMAGES();
}

void DDSOUND::showEvent(QShowEvent* event) {
    VELTODIALOG::showEvent(event);
    // The automatic start waits for the window, whose close box it turns off.
    if (!m_autoStart)
        return;
    // Cleared before the start, so that a further show event does not start the sound again, even
    // when this start fails.
    m_autoStart = false;
    if (NPLAYORREC == 1)
        PLAYBUTTON();
    else
        RECORDBUTTON();
}

// QSlider emits valueChanged from inside setValue, so raising the flag around the call is enough
// to keep HORIZONTALSLIDE out.
void DDSOUND::setSlider(int value) {
    m_movingSlider = true;
    m_slider->setValue(value);
    m_movingSlider = false;
}

void DDSOUND::setSliderRange(int maximum) {
    // A smaller range can make Qt clamp the value and emit valueChanged; without the flag that
    // would count as a seek by the user.
    m_movingSlider = true;
    m_slider->setRange(0, maximum);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_movingSlider = false;
}

void DDSOUND::setStatus(const QString& text, bool recording) {
    m_info->setText(text);
    setSoundTextColour(m_info, recording);
}

// The slider goes with the two buttons because all three of them seek.
void DDSOUND::setGoToButtonsEnabled(bool enabled) {
    m_slider->setEnabled(enabled);
    m_goToStart->setEnabled(enabled);
    m_goToEnd->setEnabled(enabled);
}

void DDSOUND::CHECKANDCREATESOUNDDIR() {
    if (!QFileInfo(soundFolder()).isDir())
        AppPaths::ensurePrivateDir(soundFolder());
}

void DDSOUND::SETBUTTONIMAGES() {
    setTapeButtonPictures(this, {{"GOTOSTARTBUTTON", "TAPE_REW", "TAPE_DREW"},
                                 {"GOTOENDBUTTON", "TAPE_FF", "TAPE_DFF"},
                                 {"PLAYBUTTON", "TAPE_PLAY", "TAPE_DPLAY"},
                                 {"STOPBUTTON", "TAPE_STOP", "TAPE_DSTOP"},
                                 {"RECORDBUTTON", "TAPE_REC", "TAPE_DREC"}});
}

// Takes away the ways to leave the dialog or to start something else during a run. Stop is not in
// the list, since the user needs it to end the run early.
void DDSOUND::DISABLECONTROLS() {
    ENABLECLOSEBOX(this, false);
    for (QWidget* control : {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_record),
                             static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_exit)})
        control->setEnabled(false);
}

void DDSOUND::ENABLECONTROLS() {
    ENABLECLOSEBOX(this, true);
    for (QWidget* control : {static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_record),
                             static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_exit)})
        control->setEnabled(true);
    // The loop has just enabled Record, so this line must follow it to turn the button off again
    // when there is no file path.
    m_record->setEnabled(!CSOUNDFILE.isEmpty());
}

// For a file that does not exist yet or was deleted. Record is left alone, so that a new recording
// can still be made.
void DDSOUND::DISABLEPLAYBACKCONTROLS() {
    m_play->setEnabled(false);
    m_delete->setEnabled(false);
    setGoToButtonsEnabled(false);
}

void DDSOUND::ENABLEPLAYBACKCONTROLS() {
    m_play->setEnabled(true);
    m_delete->setEnabled(true);
    setGoToButtonsEnabled(true);
}

void DDSOUND::RECORDBUTTON() {
    if (CSOUNDFILE.isEmpty())
        return;
    m_sound->RESET();
    m_sound->OPENEXISTINGORNEWFILE(CSOUNDFILE);
    // The final length is not known yet, so the slider gets a provisional range of 60 seconds. In
    // a longer recording it rests at its end while the position text counts on;
    // SOUNDRECORDINGSTOPPED sets the real range.
    setSliderRange(60);
    if (!m_sound->STARTRECORDING()) {
        // Nothing runs, so nothing will end it: the dialog stays as it was,
        // Exit and the window's close included.
        soundStartFailedMessage(true);
        return;
    }
    setStatus(greekOrEnglish(QStringLiteral("Εγγραφή..."), QStringLiteral("Recording...")), true);
    DISABLECONTROLS();
    // Seeking is off during a recording, whereas PLAYBUTTON leaves the slider and the go-to
    // buttons as they are.
    setGoToButtonsEnabled(false);
}

void DDSOUND::PLAYBUTTON() {
    m_sound->OPENEXISTINGORNEWFILE(CSOUNDFILE);
    // The range comes before the slider is read, because it may clamp an old value to the length
    // of this file. Lengths are rounded to whole seconds: 12.4 gives 0 to 12, 12.6 gives 0 to 13.
    setSliderRange(qRound(m_sound->TOTALTIME()));
    // The slider decides where playback starts, so playing after an early stop goes on from there.
    m_sound->setCURRENTTIMEPOSITION(m_slider->value());
    if (!m_sound->STARTPLAYBACK()) {
        soundStartFailedMessage(false);
        return;
    }
    setStatus(greekOrEnglish(QStringLiteral("Αναπαραγωγή..."), QStringLiteral("Playing...")),
              false);
    DISABLECONTROLS();
}

// Only asks the control to stop; the status text and the buttons change when its stopped signal
// arrives.
void DDSOUND::STOPBUTTON() {
    m_sound->STOP();
}

void DDSOUND::SOUNDRECORDINGSTOPPED() {
    setStatus(QString(), false);
    ENABLECONTROLS();
    ENABLEPLAYBACKCONTROLS();
    // The file is dropped and opened again so that TOTALTIME gives the length of the recording
    // just finished.
    m_sound->RESET();
    m_sound->OPENEXISTINGORNEWFILE(CSOUNDFILE);
    setSliderRange(qRound(m_sound->TOTALTIME()));
    m_sound->setCURRENTSAMPLEPOSITION(0);
    m_sound->setCURRENTTIMEPOSITION(0);
    // The slider follows the position back to the start, so that the next
    // play starts there.
    setSlider(0);
}

void DDSOUND::SOUNDPLAYBACKSTOPPED() {
    setStatus(QString(), false);
    // Tells the end of the file from an early stop by comparing whole seconds. In a file of 12.4
    // seconds a slider at 12 means the end, and all goes back to the start; at 7 the position is
    // kept for the next play.
    if (qRound(m_sound->TOTALTIME()) == m_slider->value()) {
        m_sound->RESET();
        m_sound->setCURRENTTIMEPOSITION(0);
        setSlider(0);
        m_progress->clear();
        m_info->clear();
    }
    ENABLECONTROLS();
}

void DDSOUND::SOUNDNEWLEVELVALUES() {
    const double position = m_sound->CURRENTTIMEPOSITION();
    m_progress->setText(soundPositionText(position));
    // Moved under the flag: otherwise each level update would seek the running sound to a whole
    // second.
    setSlider(qRound(position));
    // The end of the file is only reached while playing; a recording has no
    // end to reach.
    if (m_sound->isPlaying() && qRound(m_sound->TOTALTIME()) == m_slider->value()) {
        m_progress->clear();
        m_info->clear();
    }
}

void DDSOUND::HORIZONTALSLIDE() {
    m_sound->setCURRENTTIMEPOSITION(m_slider->value());
}

void DDSOUND::GOTOSTARTBUTTON() {
    m_sound->setCURRENTTIMEPOSITION(0);
    setSlider(0);
}

void DDSOUND::GOTOENDBUTTON() {
    // The control gets the exact length and the slider the rounded one, for example 12.4 and 12.
    // Because setSlider is guarded, the rounded value does not overwrite the exact position.
    const double total = m_sound->TOTALTIME();
    m_sound->setCURRENTTIMEPOSITION(total);
    setSlider(qRound(total));
}

void DDSOUND::PLAYBACKSETTINGSBUTTON() {
    m_sound->SHOWMIXER(0);
}

void DDSOUND::RECORDINGSETTINGSBUTTON() {
    m_sound->SHOWMIXER(1);
}

void DDSOUND::DELETEBUTTON() {
    const QString title =
        greekOrEnglish(QStringLiteral("Προσοχή!!!"), QStringLiteral("Warning!!!"));
    const bool yes =
        MSGBOX(title,
               greekOrEnglish(QStringLiteral("Η ηχογράφηση θα διαγραφεί. Θέλετε να συνεχίσετε;"),
                              QStringLiteral("The recording will be deleted. Procced?")),
               QStringLiteral("!"), QStringLiteral("YN"), 1, true)
            .toBool();
    if (!yes)
        return;
    // The control is reset only once the file is gone. When the removal fails, the position and
    // the buttons stay as they were.
    if (QFile::remove(CSOUNDFILE.trimmed())) {
        m_sound->RESET();
        setSlider(0);
        DISABLEPLAYBACKCONTROLS();
        return;
    }
    MSGBOX(title,
           greekOrEnglish(QStringLiteral("Η διαγραφή δεν είναι εφικτή!"),
                          QStringLiteral("Delete unsuccesful!")),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

void DDSOUND::CANCELBUTTON() {
    reject();
}

// Both accept and reject of a QDialog end here, so a sound still running stops however the dialog
// is closed through them.
void DDSOUND::done(int result) {
    VELTODIALOG::done(result);
    m_sound->RESET();
    setSlider(0);
}
