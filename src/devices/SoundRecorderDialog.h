// DDSOUND: records and plays back one wave file through the sound-recorder
// control, with tape buttons, a position slider, the desktop's mixer and
// deleting the file. A host window creates it with {file, start mode, auto
// start} and shows it modally. Nothing in this edition opens it.
#pragma once

#include <QVariantList>
#include <initializer_list>
#include <tuple>

#include "framework/VeltoDialog.h"

class ICONPUSHBUTTON;
class QLabel;
class QPushButton;
class QSlider;
class VELTOSOUND;

// The folder the recorder keeps its files in (the data folder's "Sounds").
QString soundFolder();
// Where a sound file given by a host goes: a full path stays as it is; any
// other name is a file of the sound folder and must be a plain ".wav" file
// name (no folder parts, no "..", no other extension); empty when it is not.
QString soundFilePath(const QString& given);

// The green-on-black look of the recorder's two texts; red while recording.
void setSoundTextColour(QLabel* label, bool recording);
// The status and position texts of a recorder dialog as they open: 9 points,
// green on black, the position right-aligned.
void prepareSoundTexts(QLabel* status, QLabel* position);
// The tape buttons' icons: {button name, up and down icon, disabled icon}.
void setTapeButtonPictures(
    QWidget* dialog,
    std::initializer_list<std::tuple<const char*, const char*, const char*>> buttons);

class DDSOUND : public VELTODIALOG {
    Q_OBJECT
public:
    DDSOUND(QWidget* owner, const QVariantList& extra);

    QString CSOUNDFILE;
    int NPLAYORREC = 0;
    bool LAUTOSTART = false;
    VELTOSOUND* SOUND() const { return m_sound; }

    void RECORDBUTTON();
    void PLAYBUTTON();
    void STOPBUTTON();
    void GOTOSTARTBUTTON();
    void GOTOENDBUTTON();
    void PLAYBACKSETTINGSBUTTON();
    void RECORDINGSETTINGSBUTTON();
    void DELETEBUTTON();
    void CANCELBUTTON();

    void SOUNDRECORDINGSTOPPED();
    void SOUNDPLAYBACKSTOPPED();
    void SOUNDNEWLEVELVALUES();
    void HORIZONTALSLIDE();

    void DISABLECONTROLS();
    void ENABLECONTROLS();
    void DISABLEPLAYBACKCONTROLS();
    void ENABLEPLAYBACKCONTROLS();
    void SETBUTTONIMAGES();
    void CHECKANDCREATESOUNDDIR();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setSlider(int value);
    void setSliderRange(int maximum);
    void setStatus(const QString& text, bool recording);
    void setGoToButtonsEnabled(bool enabled);

    VELTOSOUND* m_sound = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_progress = nullptr;
    QSlider* m_slider = nullptr;
    ICONPUSHBUTTON* m_goToStart = nullptr;
    ICONPUSHBUTTON* m_goToEnd = nullptr;
    ICONPUSHBUTTON* m_play = nullptr;
    ICONPUSHBUTTON* m_stop = nullptr;
    ICONPUSHBUTTON* m_record = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_movingSlider = false;
    bool m_autoStart = false;
};

// The position as hours, minutes and seconds: "hh:mm:ss".
QString soundPositionText(double seconds);
// The message of a recording or playback that could not start.
void soundStartFailedMessage(bool recording);
