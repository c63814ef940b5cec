// The application object: the start-up sequence, the application settings it
// writes, the hook that sees every event before it is dispatched, and the one
// quit path through which every orderly end of the program passes.
#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include "core/ApplicationControl.h"

class RunningCopy;
class SPLASHSCREEN;
class TOLVARINIKOSHELLTOOLBAR;
class VELTOSTANDARDSHELLWINDOW;
class QWidget;

class APP : public QObject, public ApplicationControl {
    Q_OBJECT
public:
    APP();
    ~APP() override;

    // Shows the splash screen; called before START.
    void INITIALIZE();
    void APPSETTINGS();
    void PREPARECUSTOMDATA();
    void DECLAREEXTERNALFUNCTIONS() {}
    void SETAPPNAMES();
    // Runs the start-up and the message loop, then marks the clean end of the
    // run (SqlDamage.h); returns the process exit code.
    int START();
    void APPLOADFROMREGISTRY();

    // Edition answers that the document dialog asks for by name.
    Q_INVOKABLE QVariant GETDOCDIALOGINFOCATEG(const QVariant& ownerKind);
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSECURITY();
    Q_INVOKABLE QVariant GETDOCDIALOGINFOSUGGEST();
    Q_INVOKABLE QVariant GETDOCDIALOGINFOUSER();
    Q_INVOKABLE QVariant RUNGETASTHENNAME(const QVariant& patientCode);
    // The documents list's condition for the user at work: every doctor sees
    // every document here.
    Q_INVOKABLE QString MAKEUSEROVERALLFILTERDOCUMENTS(const QString& userColumn);
    Q_INVOKABLE QVariant RUNSELECTASTHEN(QWidget* owner, const QString& name,
                                         const QVariant& unused, const QString& condition);

    // The user-defined printout picker; the printout chosen, 0 for none.
    int SELECTUDP(QWidget* owner, const QVariant& extra);

    // The upload status of a property's photos, for the media viewer (the
    // viewer, the property, one file or a list of files): media/PhotoUploads.h.
    Q_INVOKABLE void RUN_SETUPLOADSTATUSONEPHOTO(QWidget* viewer, qint64 property, const QVariant& file);
    Q_INVOKABLE void RUN_SETUPLOADSTATUSMANYPHOTOS(QWidget* viewer, qint64 property, const QVariant& files);
    Q_INVOKABLE void RUN_SETUPLOADSTATUSALLPHOTOS(QWidget* viewer, qint64 property, const QVariant& files);
    Q_INVOKABLE void RUN_UPLOADLOG_UPLOADNEXTTIME(QWidget* viewer, qint64 property, const QVariant& files);

    // False swallows the event. With the developer console switched off (always)
    // every event passes.
    bool BEFOREDISPATCH(QObject* target, QEvent* event);
    // The named-lock test for a running copy (warns when one runs).
    bool ALREADYRUNNING();

    // The message loop; returns at once when the quit path has already run.
    int EXEC();
    // Ends the message loop (or keeps it from starting).
    void QUIT() override;
    bool quitRequested() const override { return m_quitRequested; }
    // Asked to end by the system (SIGINT; SIGTERM and SIGHUP before the main
    // window is at work, SessionEnd.h), the display gone or a damaged
    // database: open menus and dialogs close, the main window closes as when
    // the user closes it (what the windows keep is written, their entries go
    // without a question), then the quit path.
    void endWithoutQuestions() override;
    // With the main window shown, its close road (SessionEnd.h); before it,
    // the quit path.
    void endAfterCloseQuestions(const QString& note) override;
    void refreshStatusBar() override;
    qint64 currentDoctorId() const override;

    // The running-copy test of the start-up: true when another copy runs (it has
    // been asked to come to the front).
    bool GETPREVIOUSINSTANCE();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // START without its clean end.
    int run();
    // The display went away: Qt ends the process as soon as this returns, so
    // the run's clean end is made here.
    void endAfterDisplayLoss();
    // Takes the running copy's marks and the run's empty work folders out of
    // the temporary folder.
    void clearTemporaryFolder();
    static void watchForDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message);

    std::unique_ptr<SPLASHSCREEN> m_splash;
    std::unique_ptr<RunningCopy> m_runningCopy;
    std::unique_ptr<VELTOSTANDARDSHELLWINDOW> m_shell;
    // Declared after the window so it goes first when the application ends.
    std::unique_ptr<TOLVARINIKOSHELLTOOLBAR> m_toolbar;
    bool m_quitRequested = false;
    bool m_ending = false;
    // In the message loop of the run proper, the main window at work.
    bool m_atWork = false;
    QtMessageHandler m_previousMessageHandler = nullptr;
};

void VERSIONINFO_TOLVARIN();
void ___VERSIONINFO();
