// How a chosen menu command finds the code that carries it out, beyond the
// plain event-name dispatch (CommandDispatch.h):
// - a command without an event name is offered to the program toolbars of the
//   window that received it and of that window's owners, in turn; the first
//   toolbar that knows the id (its command table, drop-down menus, settings
//   popup) sends its event name to the window where the command started;
// - an editor popup's item whose name holds "_TEXTEDITOR_" goes to the window
//   method named from "TEXTEDITOR_" on, with the editor control as argument.
#pragma once

#include <QString>

class QObject;
class QWidget;
class VELTOTOOLBARBASE;

// The window an object lives in: the nearest MDI child or top-level window.
QWidget* commandWindowOf(QObject* object);
// The owner of a window: the window of its parent (an MDI child's shell).
QWidget* commandOwnerOf(QWidget* window);
// The program toolbar a window carries; null when none.
VELTOTOOLBARBASE* toolbarOfWindow(QWidget* window);

// True when a toolbar of the window or of an owner carried the command out.
// A command from an item with an event name is never offered (false).
bool PREMENUCOMMAND(QWidget* window, int commandId, bool hasEventName = false);

// Routes an editor popup's item: true when `itemName` is an editor command
// (whether or not a window had its method); `control` is the popup's owner.
bool routeTextEditorCommand(const QString& itemName, QObject* control);
