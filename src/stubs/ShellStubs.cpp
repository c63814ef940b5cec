/*
 * Gives the start-up just enough of a shell to go through: the registry check passes, the log-in
 * needs no input, and closing the main window hands its APP to VELTOAPPLQUIT.
 */
#include "stubs/ShellStubs.h"

#include <QCloseEvent>

#include "app/App.h"
#include "app/AppSettings.h"

SPLASHSCREEN::SPLASHSCREEN(APP*) {}
void SPLASHSCREEN::Show() {}

VELTOSTANDARDSHELLWINDOW::VELTOSTANDARDSHELLWINDOW(APP* owner) : m_app(owner) {}

void VELTOSTANDARDSHELLWINDOW::UPDATESTATUSBARTEXT() {}

void VELTOSTANDARDSHELLWINDOW::closeEvent(QCloseEvent* event)
{
    event->accept();
    VELTOAPPLQUIT(m_app);
}

DLGSTARTUP::DLGSTARTUP(QWidget*) {}

void DLGSTARTUP::Show()
{
    // LPASSWORDOK starts false, so a log-in that is never shown counts as refused.
    LPASSWORDOK = stubAccepts;
}

QString VELTOAPPLICATIONCAPTION()
{
    return AppSettings.applicationName + QStringLiteral(" Version ") + AppSettings.programVersion;
}

void VELTOSHOWOPENINGDIALOG() {}
void SHOWVERSIONCONTROL(bool, const QString&, bool) {}

bool VELTOCHECKREGISTRYSTRUCTURE()
{
    return true;
}

void RESETWINDOWSPOSITIONANDDIMENSION(bool) {}
