// What the layers below the application object need of it: the one quit path
// after a fatal error (a lost connection, a failed start-up check) and a refresh
// of the status bar when the current doctor changes. The application object
// fills it in at start-up; tests install a stand-in of their own.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QObject;

class ApplicationControl {
public:
    // An application object that goes is no longer the one installed.
    virtual ~ApplicationControl();
    // Ends the message loop (or keeps it from starting).
    virtual void QUIT() = 0;
    virtual bool quitRequested() const = 0;
    // Ends the program at once without asking anything (asked to end by the
    // system, the display gone, a damaged database): open windows let their
    // entries go, dialogs close, what is kept of the windows is written. By
    // default the quit path.
    virtual void endWithoutQuestions();
    // Ends the program the way the user's exit does, every open window's close
    // question asked first, so that what a window holds may still be saved
    // (the database does not fit the program, say). A window its user keeps
    // open keeps the program until it is closed; `note`, when given, tells
    // the user so, once. By default the quit path.
    virtual void endAfterCloseQuestions(const QString& note);
    // Shows the current doctor and the other status fields again.
    virtual void refreshStatusBar() {}
    // The code (BaId) of the doctor logged in; 0 before a log-in.
    virtual qint64 currentDoctorId() const { return 0; }

    // What the calendar synchronisation asks of the application objects of
    // the editions whose agenda links appointments to other registers; this
    // edition's has none of it and gives nothing.
    // The kinds of external record whose rows from today on are synchronised.
    virtual QList<qint64> RUNVELTOGETCURRENTEXTLINKIDLIST() const { return {}; }
    // The text of a court hearing's kind.
    virtual QString GETCASEDIKASEIDOS(qint64 /*kind*/) const { return {}; }
    // The text a linked-record lookup (GETCOMPANYNAME, RUNGETAJENDACASEPHONE,
    // ...) gives for the record's key, the list window given or none.
    virtual QString linkedRecordText(const QString& /*lookup*/, qint64 /*recordId*/, QObject* /*listWindow*/) const
    {
        return {};
    }
};

// The application object of this run; null before start-up and in most tests.
ApplicationControl* applicationControl();
void setApplicationControl(ApplicationControl* control);

// The common quit path: resources, activity log, goodbye sound, then QUIT of
// the given application (nothing more when it is null).
void VELTOAPPLQUIT(ApplicationControl* app);
// The same for the application object installed at start-up.
void VELTOAPPLQUIT();

// The end after the close questions, through the installed application
// object (the bare quit path when there is none).
void endProgramAfterCloseQuestions(const QString& note = {});

// Marks the program as ending (nothing is asked from then on: runModal shows
// no dialog and gives its close answer) and ends it without questions through
// the installed application object.
void endProgramWithoutQuestions();
bool programEnding();
// A new run (the start-up, a test) begins with nothing ending.
void setProgramEnding(bool ending);
