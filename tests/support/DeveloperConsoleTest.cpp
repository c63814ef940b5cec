/*
 * Tests the console that evaluates an expression typed against one object, and the function that
 * turns values into text. The first test types expressions into the real dialog and reads its
 * result box; the second calls VALTOS directly with single values and a nested list.
 */
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "support/DeveloperConsole.h"

namespace {

// The result box is read whole, so the exact comparisons in the test below also show that a run
// leaves nothing of the previous result in it.
QString run(DLGDEBUG& console, const QString& expression) {
    auto* edit = console.findChild<QLineEdit*>(QStringLiteral("GETEXPRESSION"));
    edit->clear();
    QTest::keyClicks(edit, expression);
    QTest::mouseClick(console.findChild<QPushButton*>(QStringLiteral("RUNBUTTON")), Qt::LeftButton);
    return console.findChild<QPlainTextEdit*>(QStringLiteral("SAYRESULTS"))->toPlainText();
}

TEST(DeveloperConsole, ReadsTheFocusedObjectsPropertiesAndNothingElse) {
    QLineEdit focused;
    focused.setObjectName(QStringLiteral("ACode"));
    focused.setText(QStringLiteral("abc"));
    focused.setProperty("visits", 3);
    // The object to be examined is handed over as the second argument. It is declared before the
    // console and so outlives it.
    DLGDEBUG console(nullptr, &focused);
    EXPECT_EQ(console.findChild<QLineEdit*>(QStringLiteral("OWNERNAME"))->text(),
              QStringLiteral("QLineEdit"));

    EXPECT_EQ(run(console, QStringLiteral("self:objectName")), QStringLiteral("ACode"));
    // Property names match in any case: VISITS finds "visits", and 3 * 2 + 1 gives 7.
    EXPECT_EQ(run(console, QStringLiteral("SELF:VISITS * 2 + 1")), QStringLiteral("7"));
    // The text is upper-cased whole, literals included, before it is read.
    EXPECT_EQ(run(console, QStringLiteral("len(self:text) = 3 .and. \"ab\" $ \"xaby\"")),
              QStringLiteral("t"));
    // Unknown names and bad syntax give the reason; nothing is run.
    EXPECT_FALSE(run(console, QStringLiteral("SELF:NOSUCH")).isEmpty());
    EXPECT_FALSE(run(console, QStringLiteral("1 +")).isEmpty());
    // After all the runs, the two failing ones included, the object still has its own text.
    EXPECT_EQ(focused.text(), QStringLiteral("abc"));
}

TEST(DeveloperConsole, ValuesAsText) {
    // Covers an element before the inner list, the list itself and an element after it. Elements
    // are numbered from 1 at each level, so the inner ones read "1 a" and "2 t" while the date
    // stays number 3 of the outer list.
    const QVariantList nested{1, QVariantList{QStringLiteral("a"), true}, QDate(2024, 3, 5)};
    struct Case {
        QVariant value;
        bool dateForm;
        QString text;
    } cases[] = {
        {QVariant(), false, QStringLiteral("NIL")},
        {false, false, QStringLiteral("f")},
        {QDate(2024, 3, 5), false, QStringLiteral("20240305")},
        {QDate(2024, 3, 5), true, QStringLiteral("05-03-2024")},
        {QStringLiteral("κείμενο"), false, QStringLiteral("κείμενο")},
        {QVariant::fromValue<QObject*>(nullptr), false, QStringLiteral("NIL")},
    };
    // The date form flag changes only how a date is written: 20240305 without it, 05-03-2024 with
    // it. An empty value and a null object pointer both give NIL.
    for (const Case& c : cases)
        EXPECT_EQ(VALTOS(c.value, QStringLiteral(" "), false, c.dateForm), c.text)
            << c.text.toStdString();
    // Compact: a new line only after a nested list; the inner elements indented.
    EXPECT_EQ(VALTOS(nested, QStringLiteral("\n"), true),
              QStringLiteral("Array: \n  1 1  2 Array: \n    1 a    2 t\n  3 20240305"));
}

} // namespace
