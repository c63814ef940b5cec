// Field edits with a fixed job: DATESLE (a date with its calendar button,
// Space = today, F4 = calendar), FILESLE and FOLDERSLE (the file and folder
// dialogs on a double-click or their button), SEARCHSLE (hands the typed text
// to the window's search) and TIMERSLE (a running clock or stopwatch).
#pragma once

#include <QStringList>
#include <functional>

#include "controls/RightSle.h"

class QMenu;

class DATESLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit DATESLE(QWidget* owner = nullptr);
    // The context menu: "&Today" and "&Calendar...".
    QMenu* contextMenu() const { return m_menu; }
    void today();
    void calendarCommand();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* m_menu = nullptr;
};

class FILESLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit FILESLE(QWidget* owner = nullptr);
    Q_INVOKABLE void SHOWFILEDIALOG();
    int NDIALOGTYPE = 1; // 1 open, other save as
    QStringList XFILTER;
    QStringList XFILTERDESC;
    QString SINITDIR;
    QString STITLE;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class PBFILESLE : public FILESLE {
    Q_OBJECT
public:
    explicit PBFILESLE(QWidget* owner = nullptr);
};

class FOLDERSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit FOLDERSLE(QWidget* owner = nullptr);
    Q_INVOKABLE void SHOWFOLDERDIALOG();
    QString XSTARTFOLDER;
    QString XTITLE = QStringLiteral("Enter Folder");

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class PBFOLDERSLE : public FOLDERSLE {
    Q_OBJECT
public:
    explicit PBFOLDERSLE(QWidget* owner = nullptr);
};

class SEARCHSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit SEARCHSLE(QWidget* owner = nullptr);

protected:
    // The owner window's method named SYMMETHOD ("sleSearch") gets the edit and its text.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TIMERSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit TIMERSLE(QWidget* owner = nullptr);
    ~TIMERSLE() override;
    void START();
    void STOP();
    void RESET();
    void SLETIMER();
    bool running() const { return NTIMERID != 0; }
    int NTIMERID = 0;
    int NELAPSEDSECONDS = 0;
    double FSTARTSECONDS = 0;
    int NSTYLE = 1; // 0 time of day, 1 seconds, 2 whole minutes, 3 minutes with two decimals
    int NINTERVAL = 500;
    // Seconds since midnight, with fraction; tests replace it.
    static std::function<double()> now;

protected:
    void timerEvent(QTimerEvent* event) override;
};
