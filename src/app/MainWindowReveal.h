// The main window of the start-up comes up behind the first dialog that
// follows it (the new-version notice or the log-in), once that dialog is
// painted. Shown first, the maximized main window made the window manager
// frame, maximize and expose it, and the program paint it, before the dialog
// the user waits for had its own expose.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

class MainWindowReveal : public QObject {
public:
    explicit MainWindowReveal(QWidget& mainWindow);
    ~MainWindowReveal() override;

    // Shows the main window maximized, once; at the latest when the dialogs
    // of the start-up are done with. Not once the program is ending.
    void showNow();
    bool shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(bool behindDialog);

    QPointer<QWidget> m_mainWindow;
    // The dialog that was painted first.
    QPointer<QWindow> m_dialog;
    bool m_pending = false;
    bool m_shown = false;
};
