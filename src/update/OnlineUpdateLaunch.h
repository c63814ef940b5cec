// Starting the online update: the launch check (the right to administer, or
// the support password), the launch of the first stage, its refusal for a
// program that runs from the top of a file system, and the start-up hook
// that runs the second stage in a program started with the update arguments.
#pragma once

#include <QStringList>

#include "update/OnlineUpdate.h"

class QWidget;

// True when the user may start an update: the administrator gate (database
// role and password, or the logged-in administrator's own code) or, when
// that is refused, the support password where one is set up.
bool VELTOONLINEUPDATEATTEMPT_VERIFY(QWidget* owner = nullptr);
// The first stage, in the steps dialog; refused from a file system's top.
void VELTOONLINEUPDATEATTEMPT(UpdateProgram program = UpdateProgram::running());
// True when the folder is the top of a file system ("/" or a mount point):
// the program folder could not take a new build's place there.
bool VELTOISSTARTRUNNIGFROMROOT(const QString& programFolder = UpdateProgram::running().folder);
void VELTO_ONLINEUPDATEFROMROOT_MESSAGE();

// True when the arguments ask for the second stage ("/UPDATE" and its three values).
bool updateArgumentsGiven(const QStringList& arguments);
// The start-up hook: with the update arguments it confirms the right to
// administer and runs the second stage (which ends the program); true then,
// and the caller ends. False for an ordinary start.
bool VELTOONLINEUPDATEDETECTATSTART(QWidget* owner, const QStringList& arguments,
                                    UpdateProgram program = UpdateProgram::running());
