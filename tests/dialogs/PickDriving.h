// Driving the pick, search and pick-many dialogs as a user: typing into an
// edit and leaving it, and answering a pick-one list.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace pickdriving {

inline QStringList listed(QTreeWidget* list, int column = 1)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

inline QStringList lines(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Shows the dialog and makes it the active window, as a user finds it.
inline void activate(QDialog& d)
{
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

// Types text key by key; letters outside ASCII (Greek) arrive as the key's text.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// Types into an edit and leaves it with Tab.
inline void typeAndLeave(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// The answer of a pick-one dialog: checks what column `column` lists and
// double-clicks row `row` (-1: Cancel).
template <class Pick>
std::function<int(QDialog&)> pickRow(const QStringList& expected, int row, int column = 1)
{
    return [=](QDialog& d) {
        auto& pick = dynamic_cast<Pick&>(d);
        EXPECT_EQ(listed(pick.list(), column), expected);
        if (row < 0) {
            pick.CANCELBUTTON();
            return d.result();
        }
        d.show();
        QTreeWidget* list = pick.list();
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        return d.result();
    };
}

} // namespace pickdriving
