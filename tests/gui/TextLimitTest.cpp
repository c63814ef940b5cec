// A text edit's limit as a user meets it: what does not fit is refused with
// a sign, never cut: a keystroke with a beep and a note naming the limit, a
// paste (by keys, from the popup, dropped) and a value put in by the program
// whole, with a message.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>

#include "common/TestEnv.h"
#include "common/Typing.h"
#include "gui/ControlBeep.h"
#include "gui/TextLimit.h"

namespace {

struct Way {
    const char* what;
    std::function<void(QLineEdit*)> enter;
    QString shown;   // the edit's text afterwards
    bool beep;       // a keystroke refused
    bool told;       // a message
};

// The message of a paste refused.
const QString pasteRefused =
    QStringLiteral("Προσοχή...: Η επικόλληση δεν έγινε: το κείμενο δεν χωράει στο πεδίο, που δέχεται έως 15 χαρακτήρες.");

void paste(QLineEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    edit->paste(); // as the popup's Paste does
}

TEST(TextLimit, WhatDoesNotFitIsRefusedWithASignAndNeverCut)
{
    QDialog form;
    auto* edit = new QLineEdit(&form);
    (new QVBoxLayout(&form))->addWidget(edit);
    limitTextLength(edit, 15);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    int beeps = 0;
    setControlBeeper([&beeps] { ++beeps; });

    const QString drug = QStringLiteral("Σιταγλιπτίνη 10"); // 15 characters
    const QList<Way> ways = {
        {"typed past the limit", [](QLineEdit* e) { testenv::typeText(e, QStringLiteral("Σιταγλιπτίνη 100")); }, drug,
         true, false},
        {"typed within it", [](QLineEdit* e) { testenv::typeText(e, QStringLiteral("Μετφορμίνη 850")); },
         QStringLiteral("Μετφορμίνη 850"), false, false},
        {"pasted by keys, too long", [](QLineEdit* e) { testenv::pasteText(e, QStringLiteral("Σιταγλιπτίνη 100")); },
         QString(), false, true},
        {"pasted from the popup, too long", [](QLineEdit* e) { paste(e, QStringLiteral("Σιταγλιπτίνη 100")); },
         QString(), false, true},
        {"pasted, fitting exactly", [drug](QLineEdit* e) { paste(e, drug); }, drug, false, false},
        {"dropped, too long",
         [](QLineEdit* e) {
             QMimeData data;
             data.setText(QStringLiteral("Σιταγλιπτίνη 100"));
             QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &enter);
             QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &drop);
         },
         QString(), false, true},
        {"put by the program, too long",
         [](QLineEdit* e) { EXPECT_FALSE(putLimitedText(e, QStringLiteral("Σιταγλιπτίνη 100"), QStringLiteral("Ονομασία"))); },
         QString(), false, true},
        {"put by the program, fitting",
         [drug](QLineEdit* e) { EXPECT_TRUE(putLimitedText(e, drug, QStringLiteral("Ονομασία"))); }, drug, false, false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        edit->clear();
        edit->setFocus();
        beeps = 0;
        if (way.told)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        const int shown = int(testenv::shownModals().size());
        way.enter(edit);
        QApplication::processEvents(); // a refusal by the edit is told once it is at rest
        EXPECT_EQ(edit->text(), way.shown);
        EXPECT_EQ(beeps, way.beep ? 1 : 0);
        if (way.beep) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), QStringLiteral("Το πεδίο δέχεται έως 15 χαρακτήρες"));
        }
        EXPECT_EQ(testenv::shownModals().size() - shown, way.told ? 1 : 0);
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
    EXPECT_EQ(testenv::shownModals().value(2), pasteRefused);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("«Ονομασία» είναι μεγαλύτερο από 15 χαρακτήρες")))
        << testenv::shownModals().last().toStdString();
    setControlBeeper({});
}

// The limit adds to the edit's own rule (digits only, say); taken away, the
// rule alone judges again.
TEST(TextLimit, TheEditsOwnValidatorStillJudges)
{
    QLineEdit edit;
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &edit));
    const QValidator* own = edit.validator();
    limitTextLength(&edit, 3);
    EXPECT_EQ(textLimit(&edit), 3);
    QTest::keyClicks(&edit, QStringLiteral("1a2345"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    limitTextLength(&edit, 0);
    EXPECT_EQ(textLimit(&edit), 0);
    EXPECT_EQ(edit.validator(), own);
    QTest::keyClicks(&edit, QStringLiteral("4b5"));
    EXPECT_EQ(edit.text(), QStringLiteral("12345"));
}

} // namespace
