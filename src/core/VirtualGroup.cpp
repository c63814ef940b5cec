/*
 * Splits separator-joined codes by counting separators, and reads the modifier keys Qt recorded
 * with the latest input event.
 */
#include "core/VirtualGroup.h"

#include <QGuiApplication>

int VELTOGETVIRTUALGROUPLEVEL(const QString& code)
{
    // A closing separator opens no further level: "A/B/" has two separators but level 1, the same
    // as "A/B".
    int level = int(code.count(VIRTUALGROUPSEPARATOR));
    if (code.trimmed().endsWith(VIRTUALGROUPSEPARATOR))
        --level;
    return qMax(0, level);
}

void VELTOGETVIRTUALGROUPPARTS(const QString& code, QString& lastPart, QString& parentPath)
{
    lastPart.clear();
    parentPath.clear();
    if (code.isEmpty())
        return;
    const int n = VELTOGETVIRTUALGROUPLEVEL(code);
    if (n == 0) {
        lastPart = code;
        return;
    }
    QString w = code.trimmed();
    if (!w.endsWith(VIRTUALGROUPSEPARATOR))
        w += VIRTUALGROUPSEPARATOR;
    qsizetype p = -1;
    for (int i = 0; i < n; ++i) {
        // For "Diabetes/Type 2/Insulin" n is 2 and p stops at 8, then 15: the parent is
        // "Diabetes/Type 2", and 24 - 15 - 2 = 7 characters give "Insulin".
        p = w.indexOf(VIRTUALGROUPSEPARATOR, p + 1);
        if (p < 0)
            return;
    }
    parentPath = w.left(p);
    lastPart = w.mid(p + 1, w.size() - p - 2);
}

QString VELTOGETLASTVIRTUALGROUP(const QString& code)
{
    const qsizetype p = code.lastIndexOf(VIRTUALGROUPSEPARATOR);
    return p < 0 ? QString() : code.left(p);
}

bool VELTOALTKEYISPRESSED()
{
    return QGuiApplication::keyboardModifiers() & Qt::AltModifier;
}

bool VELTOSHIFTKEYISPRESSED()
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

bool VELTOCONTROLKEYISPRESSED()
{
    return QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
}
