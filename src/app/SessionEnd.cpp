#include "app/SessionEnd.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSessionManager>
#include <QTimer>
#include <utility>

#include "app/ShellWindow.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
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

// The program's own end, while a window its user kept open holds it back:
// each window of the work area that closes takes the main window's close up again.
class PendingEnd : public QObject {
public:
    PendingEnd(STANDARDSHELLWINDOW& shell, const QString& note) : QObject(&shell), m_shell(&shell), m_note(note)
    {
        setObjectName(QString::fromLatin1(kName));
    }
    static constexpr const char* kName = "pendingProgramEnd";

    void attempt()
    {
        if (!m_shell || !m_shell->isVisible())
            return;
        // A preview that holds nothing goes; its loop ends first.
        if (closeWhatHoldsNothing()) {
            QTimer::singleShot(0, this, [this] { attempt(); });
            return;
        }
        if (QApplication::activeModalWidget()) {
            QTimer::singleShot(250, this, [this] { attempt(); });
            return;
        }
        odbc::whenNoWorkHeld([self = QPointer<PendingEnd>(this)] {
            if (self)
                self->closeShell();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<QMdiSubWindow*>(watched))
            QTimer::singleShot(0, this, [this] { attempt(); });
        return false;
    }

private:
    void closeShell()
    {
        if (!m_shell)
            return;
        m_shell->close();
        if (!m_shell || !m_shell->isVisible())
            return;
        // A window stayed: the end waits for the windows to close.
        for (QMdiSubWindow* child : m_shell->mdiArea()->subWindowList())
            child->installEventFilter(this);
        if (!m_note.isEmpty()) {
            const QString note = std::exchange(m_note, QString());
            MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}), note,
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
        }
    }

    QPointer<STANDARDSHELLWINDOW> m_shell;
    QString m_note;
};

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

void endAfterQuestions(STANDARDSHELLWINDOW& shell, const QString& note)
{
    if (shell.findChild<QObject*>(QString::fromLatin1(PendingEnd::kName), Qt::FindDirectChildrenOnly))
        return; // asked for already: it waits for the windows
    auto* end = new PendingEnd(shell, note);
    // Asked from inside the work that met the fault (a window opening): the
    // windows close once that work has returned to the message loop.
    QTimer::singleShot(0, end, [end] { end->attempt(); });
}

void closeWhenFree(STANDARDSHELLWINDOW& shell)
{
    if (g_closeRequested)
        return;
    g_closeRequested = true;
    closeNow(&shell);
}

} // namespace sessionend
