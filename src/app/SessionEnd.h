// The ends the desktop asks for while the main window is at work: a log-out
// (the session manager's request to save, QGuiApplication::commitDataRequest),
// SIGTERM and SIGHUP. All take the road of the main window's close, its
// windows' questions included, so "Όχι" to one of them keeps the program, the
// window and its entries. None closes a window in the middle of a save, nor
// under a dialog the user has open.
#pragma once

class QSessionManager;
class QString;
class STANDARDSHELLWINDOW;

// A log-out's request as the program answers it (QSessionManager's part).
class LogoutRequest {
public:
    virtual ~LogoutRequest() = default;
    // True when the program may ask the user now (the session manager may
    // make it wait for its turn).
    virtual bool allowsInteraction() = 0;
    // The log-out does not go on.
    virtual void cancel() = 0;
    // Done asking: the log-out goes on.
    virtual void release() = 0;
};

namespace sessionend {

// Each of the main window's windows asks its close question, when the
// session manager lets the program ask; one kept open cancels the log-out,
// and so does a dialog the user has open or a save under way (it is left to
// end). Without leave to ask nothing closes and nothing is cancelled: the
// windows keep their entries, and the session's end closes the main window
// as the user closes it. The main window itself stays: the session ends it.
void answerLogout(STANDARDSHELLWINDOW& shell, LogoutRequest& request);
void answerLogout(STANDARDSHELLWINDOW& shell, QSessionManager& manager);

// SIGTERM, SIGHUP: the main window closes as when the user closes it, once no save
// is under way and no dialog is open (the close waits for the dialog's end).
// A second request while the first waits or asks adds nothing.
void closeWhenFree(STANDARDSHELLWINDOW& shell);

// An end the program itself must make (the database does not fit it): from
// the message loop, once free as above, the main window closes as when the
// user closes it, each window asking its close question. A window its user
// keeps open (Όχι) keeps the program, and `note` (when given) says once that
// it ends when the windows close: each time one of them closes, the main
// window's close is taken up again, until it closes.
void endAfterQuestions(STANDARDSHELLWINDOW& shell, const QString& note);

} // namespace sessionend
