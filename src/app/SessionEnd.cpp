#include "app/SessionEnd.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>

#include "app/ShellWindow.h"
#include "core/ModalRunner.h"
#include "platform/odbc/OdbcConnection.h"

namespace sessionend {

namespace {

class QtLogoutRequest : public LogoutRequest {
public:
    explicit QtLogoutRequest(QSessionManager& manager) : m_manager(manager) {}
    bool allowsInteraction() override { return m_manager.allowsInteraction(); }
    void cancel() override { m_manager.cancel(); }
    void release() override { m_manager.release(); }

private:
    QSessionManager& m_manager;
};

// A menu open is nobody's work: it goes, so the questions show; so does a
// dialog that holds nothing of the user's (a preview). True when one such
// dialog was closed: its loop ends once control goes back to it.
bool closeWhatHoldsNothing()
{
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    QWidget* modal = QApplication::activeModalWidget();
    if (!closesAtSessionEnd(modal))
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
    else
        modal->close();
    return true;
}

bool g_closeRequested = false;

void closeNow(const QPointer<STANDARDSHELLWINDOW>& shell)
{
    if (!shell || !shell->isVisible()) {
        g_closeRequested = false;
        return;
    }
    // A dialog that held nothing is gone once its loop has ended.
    if (closeWhatHoldsNothing()) {
        QTimer::singleShot(0, shell.data(), [shell] { closeNow(shell); });
        return;
    }
    if (QApplication::activeModalWidget()) {
        // The dialog is the user's work of the moment: the close comes once it is done.
        QTimer::singleShot(250, shell.data(), [shell] { closeNow(shell); });
        return;
    }
    odbc::whenNoWorkHeld([shell] {
        if (shell)
            shell->close();
        g_closeRequested = false;
    });
}

} // namespace

void answerLogout(STANDARDSHELLWINDOW& shell, LogoutRequest& request)
{
    if (!request.allowsInteraction())
        return;
    // A preview goes; its loop ends after this answer, and the questions
    // that follow come from the main window's own close.
    closeWhatHoldsNothing();
    // A dialog open or a save under way is not cut short: the log-out waits
    // for another time.
    const bool busy = QApplication::activeModalWidget() || !odbc::connectionsHoldingWork().isEmpty();
    if (busy || !shell.closeChildrenForExit())
        request.cancel();
    else
        request.release();
}

void answerLogout(STANDARDSHELLWINDOW& shell, QSessionManager& manager)
{
    QtLogoutRequest request(manager);
    answerLogout(shell, request);
}

void closeWhenFree(STANDARDSHELLWINDOW& shell)
{
    if (g_closeRequested)
        return;
    g_closeRequested = true;
    closeNow(&shell);
}

} // namespace sessionend
