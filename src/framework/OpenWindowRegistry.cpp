/*
 * Keeps one list of entries, searched in the order they were added, and offers it through free
 * functions that work on the shared registry. Class names are put in upper case on entry and on
 * lookup, so their case does not matter. Adding does not look for duplicates, so a caller has to
 * search before it registers.
 */
#include "framework/OpenWindowRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

bool isWholeNumberKey(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::Double:
        // A double without a fraction counts as whole, so 12.0 matches the integer 12, while 12.5
        // does not qualify.
        return value.toDouble() == double(value.toLongLong());
    default:
        return false;
    }
}

} // namespace

bool OpenWindowRegistry::sameKey(const QVariant& a, const QVariant& b)
{
    if (isWholeNumberKey(a) && isWholeNumberKey(b))
        return a.toLongLong() == b.toLongLong();
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    // Mixed kinds and other types, such as dates or invalid values, match nothing, so a key must
    // be a whole number or a text.
    return false;
}

void OpenWindowRegistry::add(const QString& tableClass, const QVariant& key, QWidget* window)
{
    m_entries.append({tableClass.toUpper(), key, window});
}

bool OpenWindowRegistry::remove(const QString& tableClass, const QVariant& key)
{
    const QString cls = tableClass.toUpper();
    // Takes out the first match only, even when its window is already destroyed; find() skips such
    // entries and goes on to a later one.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].tableClass == cls && sameKey(m_entries[i].key, key)) {
            m_entries.removeAt(i);
            return true;
        }
    return false;
}

QWidget* OpenWindowRegistry::find(const QString& tableClass, const QVariant& key) const
{
    const QString cls = tableClass.toUpper();
    for (const Entry& entry : m_entries)
        if (entry.window && entry.tableClass == cls && sameKey(entry.key, key))
            return entry.window;
    return nullptr;
}

void REGISTERWINDOW(const QString& tableClass, const QVariant& key, QWidget* window)
{
    AppOpenWindowsRegistry.add(tableClass, key, window);
}

bool UNREGISTERWINDOW(const QString& tableClass, const QVariant& key, QWidget*)
{
    return AppOpenWindowsRegistry.remove(tableClass, key);
}

QWidget* CHECKREGISTERWINDOW(const QString& tableClass, const QVariant& key)
{
    return AppOpenWindowsRegistry.find(tableClass, key);
}

void ACTIVATEREGISTERWINDOW(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized()) {
        window->showNormal();
        return;
    }
    // The area has to be told which child is current, since activateWindow() acts on the top-level
    // window around it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    window->raise();
    window->activateWindow();
}
