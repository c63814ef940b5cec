// Stand-ins for the main window, splash, opening dialog, version news, log-in
// and window-geometry checks until they are merged.
//
// The stub log-in shows nothing and answers DLGSTARTUP::stubAccepts (true by
// default), so the program runs on into its message loop with an empty main
// window; closing that window runs the quit path.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QVariant>

class APP;
class QWidget;

// The logged-in doctor's identifier.
inline QVariant AppDoctorID;

class SPLASHSCREEN {
public:
    explicit SPLASHSCREEN(APP* owner);
    void Show();
};

class VELTOSTANDARDSHELLWINDOW : public QMainWindow {
    Q_OBJECT
public:
    explicit VELTOSTANDARDSHELLWINDOW(APP* owner);
    void UPDATESTATUSBARTEXT();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    APP* m_app;
};

class DLGSTARTUP {
public:
    explicit DLGSTARTUP(QWidget* owner);
    void Show();
    bool LPASSWORDOK = false;
    static inline bool stubAccepts = true;
};

QString VELTOAPPLICATIONCAPTION();
void VELTOSHOWOPENINGDIALOG();
void SHOWVERSIONCONTROL(bool showAlways, const QString& text, bool oneTime);
// Registry structure of the application key; false ends the start-up.
bool VELTOCHECKREGISTRYSTRUCTURE();
void RESETWINDOWSPOSITIONANDDIMENSION(bool silent);
