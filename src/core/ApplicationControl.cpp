/*
 * Keeps one process-wide pointer to the installed application object and a flag saying that the
 * program is ending, and routes each way of ending through them. With an object installed, a
 * request goes to its virtual method, whose default runs the common quit path. That path takes the
 * application as a parameter, so its clean-up also runs when none is installed.
 */
#include "core/ApplicationControl.h"

#include "core/ActivityLog.h"
#include "core/MessageBox.h"
#include "core/ResourceChecks.h"
#include "core/RuntimeDefaults.h"

namespace {
ApplicationControl* g_control = nullptr;
bool g_ending = false;
}

ApplicationControl::~ApplicationControl()
{
    if (g_control == this)
        g_control = nullptr;
}

void ApplicationControl::endWithoutQuestions()
{
    VELTOAPPLQUIT(this);
}

void ApplicationControl::endAfterCloseQuestions(const QString&)
{
    VELTOAPPLQUIT(this);
}

ApplicationControl* applicationControl()
{
    return g_control;
}

void setApplicationControl(ApplicationControl* control)
{
    g_control = control;
}

void VELTOAPPLQUIT(ApplicationControl* app)
{
    VELTOUNLOADRESDLL();
    AppVeltoLog.reset();
    GOODBYESOUND();
    if (app)
        app->QUIT();
}

void VELTOAPPLQUIT()
{
    VELTOAPPLQUIT(g_control);
}

void endProgramAfterCloseQuestions(const QString& note)
{
    if (g_control)
        g_control->endAfterCloseQuestions(note);
    else
        VELTOAPPLQUIT(nullptr);
}

void endProgramWithoutQuestions()
{
    // Set before the object is called, so that whatever runs during the shutdown already sees it;
    // it stays set even with no object installed.
    g_ending = true;
    if (g_control)
        g_control->endWithoutQuestions();
}

bool programEnding()
{
    return g_ending;
}

void setProgramEnding(bool ending)
{
    g_ending = ending;
}
