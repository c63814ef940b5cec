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

// Walks each start object and its parents, in the order given, and calls the
// first operation of that name; true when one ran. CLOSEALLCHILDREN, when no
// window has it, closes the sub-windows of the first QMdiArea on the way.
bool dispatchEventName(const QString& event, std::initializer_list<QObject*> starts);
