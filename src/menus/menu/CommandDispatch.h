// Commands by event name: a menu item, key or toolbar button names an operation
// (e.g. OPENASTHEN) and the first window in line that has an invokable method
// of exactly that name, without arguments, carries it out. Names come from the
// program's own menus; nothing is evaluated.
#pragma once

#include <QString>
#include <initializer_list>

class QMdiArea;
class QObject;

// True when the object declares a slot or Q_INVOKABLE method `name()`.
bool hasOperation(const QObject* object, const QString& name);

// The MDI area that is the central widget of the first main window at or
// above the object; null when there is none.
QMdiArea* mdiAreaOf(QObject* object);

// What carries the command out when it is given from these start objects:
// the first of each start object and its parents, in the order given, that
// has the operation; for CLOSEALLCHILDREN, when no window has it, the first
// QMdiArea on the way. Null when nothing would: a plain method, a misspelt
// name or a window that lacks it is found here, not by a user whose command
// does nothing.
QObject* operationHolder(const QString& event, std::initializer_list<QObject*> starts);

// Calls the operation operationHolder finds; true when one ran. A command
// that finds none is logged with its name and the windows it was offered to.
bool dispatchEventName(const QString& event, std::initializer_list<QObject*> starts);
