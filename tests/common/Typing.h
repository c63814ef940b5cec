// Typing as a user does, Greek included: ASCII characters as key clicks with
// their key codes, every other letter as a key press carrying its text; and
// pasting, as a user puts in a path of any folder.
#pragma once

#include <QApplication>
#include <QClipboard>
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

// What a user pastes (a path copied from the file manager, say): the text on
// the clipboard, then Ctrl+V into the widget that has it.
inline void pasteText(QWidget* widget, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// True when QTest's key clicks can type the text (printable ASCII only).
inline bool typeableByKeyClicks(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() >= 127)
            return false;
    return true;
}

} // namespace testenv
