// Types text into a control key by key, Greek letters included (QTest's own
// typing takes ASCII keys only).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

inline void typeKeys(QWidget* control, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(control, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QApplication::sendEvent(control, &release);
    }
}
