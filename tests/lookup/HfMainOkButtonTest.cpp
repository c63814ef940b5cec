// The code-table record dialog's OK button with its drop-down: a click is a
// click; the popup's second item runs OKSAMETREEBUTTON on the dialog.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "lookup/HfMainOkButton.h"

namespace {

// Stands in for the record dialog and notes which of its slots ran, in order. The button is made
// through the class registry with this dialog as parent, and its popup item reaches the slot on
// the dialog by itself, as the test connects nothing.
class CodeDialog : public QDialog {
    Q_OBJECT
public:
    QStringList ran;
public Q_SLOTS:
    void OKBUTTON() { ran << QStringLiteral("OKBUTTON"); }
    void OKSAMETREEBUTTON() { ran << QStringLiteral("OKSAMETREEBUTTON"); }
};

QStringList texts(const QMenu& menu) {
    QStringList out;
    for (const QAction* a : menu.actions())
        out << a->text();
    return out;
}

TEST(HfMainOkButton, ThePopupOffersOkAndOkNewAtTheSameLevel) {
    GLFORCEENGLISH = false;
    CodeDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* ok = qobject_cast<HFMAINOKBUTTON*>(
        ClassRegistry::create(QStringLiteral("HFMAINOKBUTTON"), &dialog));
    ASSERT_NE(ok, nullptr);
    ok->setText(QStringLiteral("OK"));
    ok->setFixedWidth(80);
    layout->addWidget(ok);
    dialog.show();
    QMenu* items = ok->POPUP()->submenus().first()->QMENU();
    EXPECT_EQ(texts(*items), (QStringList{"OK", "ΟΚ-Νεο στο ίδιο επίπεδο"}));

    // The popup holds up mousePress until it closes, so the choice is scheduled beforehand and
    // runs from the menu's own event loop.
    QTimer::singleShot(0, [items] {
        items->actions().at(1)->trigger();
        items->close();
    });
    // The button is 80 wide, so x = 72 falls on the drop-down part at its right end.
    QTest::mousePress(ok, Qt::LeftButton, {}, QPoint(72, ok->height() / 2));
    QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(72, ok->height() / 2));
    EXPECT_EQ(dialog.ran, QStringList{"OKSAMETREEBUTTON"});

    GLFORCEENGLISH = true;
    HFMAINOKBUTTON english;
    EXPECT_EQ(texts(*english.POPUP()->submenus().first()->QMENU()),
              (QStringList{"OK", "OK-New same level"}));
    // The language flag is global and must not stay English for later tests.
    GLFORCEENGLISH = false;
}

} // namespace

#include "HfMainOkButtonTest.moc"
