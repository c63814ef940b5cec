// What the layers below the application object need of it: the one quit path
// after a fatal error (a lost connection, a failed start-up check) and a refresh
// of the status bar when the current doctor changes. The application object
// fills it in at start-up; tests install a stand-in of their own.
#pragma once

#include <QtGlobal>

class ApplicationControl {
public:
    // An application object that goes is no longer the one installed.
    virtual ~ApplicationControl();
    // Ends the message loop (or keeps it from starting).
    virtual void QUIT() = 0;
    virtual bool quitRequested() const = 0;
    // Shows the current doctor and the other status fields again.
    virtual void refreshStatusBar() {}
    // The code (BaId) of the doctor logged in; 0 before a log-in.
    virtual qint64 currentDoctorId() const { return 0; }
};

// The application object of this run; null before start-up and in most tests.
ApplicationControl* applicationControl();
void setApplicationControl(ApplicationControl* control);

// The common quit path: resources, activity log, goodbye sound, then QUIT of
// the given application (nothing more when it is null).
void VELTOAPPLQUIT(ApplicationControl* app);
// The same for the application object installed at start-up.
void VELTOAPPLQUIT();
