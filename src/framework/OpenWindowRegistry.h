// The program-wide list of open record windows: each row of a table is shown in
// at most one record window. A window enters itself under its table class and
// key when it has opened and leaves at its close; an opener asks first and
// brings the open window forward instead of opening a second one.
//
// Keys keep their kind: the number 12 and the text "12" are different keys, and
// texts compare in full. The list holds guarded pointers, so a window that was
// destroyed without leaving is never answered.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class OpenWindowRegistry {
public:
    void add(const QString& tableClass, const QVariant& key, QWidget* window);
    bool remove(const QString& tableClass, const QVariant& key);
    QWidget* find(const QString& tableClass, const QVariant& key) const;
    void clear() { m_entries.clear(); }
    qsizetype size() const { return m_entries.size(); }

    // Whole numbers compare by value whatever their C++ type; texts in full.
    static bool sameKey(const QVariant& a, const QVariant& b);

private:
    struct Entry {
        QString tableClass;
        QVariant key;
        QPointer<QWidget> window;
    };
    QList<Entry> m_entries;
};

// Open windows by class and key; the start-up creates it empty.
inline OpenWindowRegistry AppOpenWindowsRegistry;

void REGISTERWINDOW(const QString& tableClass, const QVariant& key, QWidget* window);
bool UNREGISTERWINDOW(const QString& tableClass, const QVariant& key, QWidget* window = nullptr);
QWidget* CHECKREGISTERWINDOW(const QString& tableClass, const QVariant& key);
// Restores a minimised window, otherwise raises it (an MDI child inside its area).
void ACTIVATEREGISTERWINDOW(QWidget* window);
