// The window a control belongs to: the nearest ancestor that is a top-level
// window or that the window framework marks as a window of its own (a page,
// a sub-window) with the dynamic property "tolvarinWindow" set to true.
#pragma once

class QWidget;

QWidget* ownerWindowOf(const QWidget* control);
// True when the owner window has an invokable method of that name without arguments.
bool ownerHasMethod(const QWidget* control, const char* name);
// Calls it; false when there is none.
bool callOwnerMethod(const QWidget* control, const char* name);
