// What the user sees while the program starts: the splash screen, the opening
// dialog, the main window's caption and the one-time notice of a new version.
#pragma once

#include <QDate>

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class APP;
class QLabel;
class QPushButton;
class QTimer;

// The font families the start-up's screens name beside the application's font
// (for fontwarmup to look up while the window system connects).
QStringList startupScreenFamilies();

class SPLASHSCREEN {
public:
    explicit SPLASHSCREEN(APP* owner);
    ~SPLASHSCREEN();
    // Shows the window on top, lets it paint and holds the start-up for a moment;
    // a three-second timer closes it (and lets the window go) once the message
    // loop runs again.
    void Show();
    void TIMER();
    // Null once the timer has closed it.
    QDialog* window() const { return m_window.get(); }
    QLabel* SPLASHTEXT() const { return m_text; }

    // How long Show() holds the start-up (ms).
    static inline int holdMs = 1000;
    static inline int lifetimeMs = 3000;

private:
    std::unique_ptr<QDialog> m_window;
    QLabel* m_text = nullptr;
};

// A window with the splash picture; shown without frame or caption, on top,
// until its timer ends it. Nothing in the program opens it.
class VELTOSPLASHWINDOW : public QWidget {
    Q_OBJECT
public:
    explicit VELTOSPLASHWINDOW(QWidget* owner = nullptr);
    void SHOW();
    void ___TIMER();
};

class VELTOOPENINGDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit VELTOOPENINGDIALOG(QWidget* owner = nullptr);
    void POSTINIT();
    void OKBUTTON();
    static void CHECKSETGREEKCOMPATIBLEFONT(bool& nameFont, bool& infoFont, bool& smaller);

    QPushButton* okButton = nullptr;
    QLabel* TXTAPPLICATION_NAME = nullptr;
    QLabel* TXTAPPLICATION_INFO = nullptr;
    QLabel* TXTCUSTOMER_NAME = nullptr;
};

void VELTOSHOWOPENINGDIALOG();
QString VELTOAPPLICATIONCAPTION();
// The news document of this version (showFile), or the one-time notice of it.
bool SHOWVERSIONCONTROL(bool showFile, const QString& fileName, bool unused = false);
// The date of a news document of the program ("VelNew.Rtf"), which
// "PreviousVersionDate" follows.
QDate newsDocumentDate(const QString& documentName);
// The product name of an edition.
QString VELTOGETAPPLICATIONNAME(int applicationId);
