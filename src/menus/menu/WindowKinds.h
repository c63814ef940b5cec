// Which kind of window owns a menu or toolbar, read from the Qt class names of
// the window and its base classes (namespaces ignored), so the menus need no
// header of the window classes.
#pragma once

#include <QString>

class QObject;

// True when the object's class or one of its base classes has this name.
bool isWindowOfClass(const QObject* object, const char* className);

bool isFindWindow(const QObject* owner);      // VELTOFINDWINDOW, VELTOSQLFINDWINDOW
bool isRecordWindow(const QObject* owner);    // VELTOMAINWINDOW, VELTOSQLMAINWINDOW
bool isCodeTableWindow(const QObject* owner); // VELTOFINDHELPFILES
bool isDataWindow(const QObject* owner);      // VELTOWINDOW
// A public logical switch of the window (a property); false when missing.
bool windowSwitch(const QObject* owner, const char* name);
