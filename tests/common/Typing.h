// Typing as a user does, Greek included: ASCII characters as key clicks with
// their key codes, every other letter as a key press carrying its text.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

namespace testenv {

inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.unicode() >= 32) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace testenv
