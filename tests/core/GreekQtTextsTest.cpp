// Qt's own buttons and menus as a user of the Greek interface sees them.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/GreekQtTexts.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"

namespace {

// Gives the visible entries in menu order. Separators are left out, and each text is cut at the
// first tab, where Qt appends the shortcut: "&Undo\tCtrl+Z" becomes "&Undo". The ampersand stays,
// so the accelerator letters are compared too.
QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

// The texts of a question box, a button box, the edits' menus and the
// work-area window menu, as shown now.
struct Shown {
    QStringList questionButtons, buttonBox, lineMenu, memoMenu, windowMenu;
};

// Builds every widget anew at each call, so the texts are those in force at that moment. Calling
// it twice with the language switched in between gives two sets that can be compared.
Shown shownTexts()
{
    Shown shown;
    // The handler is handed over before MSGBOX is called, because MSGBOX does not return until its
    // box is closed.
    testenv::expectModal([&shown](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        for (QAbstractButton* button : box.buttons())
            shown.questionButtons << button->text();
        // The order of buttons depends on the platform's style, so the texts are sorted before
        // they are compared.
        shown.questionButtons.sort();
        box.button(QMessageBox::Yes)->click();
        return box.result();
    });
    EXPECT_TRUE(MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Διαγραφή;"), QStringLiteral("?"),
                       QStringLiteral("YN"), 2, false)
                    .toBool());
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (QAbstractButton* button : buttons.buttons())
        shown.buttonBox << button->text();
    shown.buttonBox.sort();
    QLineEdit line;
    // The caller owns the menu that createStandardContextMenu returns. The temporary unique_ptr
    // lives to the end of the statement, long enough for actionTexts to read the menu, and then
    // deletes it.
    shown.lineMenu = actionTexts(*std::unique_ptr<QMenu>(line.createStandardContextMenu()));
    QPlainTextEdit memo;
    shown.memoMenu = actionTexts(*std::unique_ptr<QMenu>(memo.createStandardContextMenu()));
    QMdiArea area;
    // The area takes over the sub-window made here, and the sub-window takes over the bare widget,
    // so neither is deleted by hand.
    QMdiSubWindow* window = area.addSubWindow(new QWidget);
    area.show();
    window->show();
    // The system menu belongs to the sub-window, hence no unique_ptr as with the edits' menus.
    shown.windowMenu = actionTexts(*window->systemMenu());
    return shown;
}

TEST(GreekQtTexts, QtsOwnButtonsAndMenusFollowTheInterfaceLanguage)
{
    GreekQtTexts texts;
    // Has to come before the widgets are built, as they ask for their texts while being made. The
    // application does not own the translator, which is taken out again before the test ends.
    QCoreApplication::installTranslator(&texts);
    const Shown greek = shownTexts();
    // The translator stays installed for the second round, so the English texts show that it gives
    // way by itself when GLFORCEENGLISH is set.
    GLFORCEENGLISH = true;
    const Shown english = shownTexts();
    GLFORCEENGLISH = false;
    QCoreApplication::removeTranslator(&texts);

    // Sorting goes by character code: "&" comes before any Greek letter, so "&Ναι" precedes
    // "Ό&χι", and below the Latin "OK" precedes "Άκυρο".
    EXPECT_EQ(greek.questionButtons, (QStringList{QStringLiteral("&Ναι"), QStringLiteral("Ό&χι")}));
    EXPECT_EQ(greek.buttonBox, (QStringList{QStringLiteral("OK"), QStringLiteral("Άκυρο")}));
    EXPECT_EQ(greek.lineMenu, (QStringList{QStringLiteral("&Αναίρεση"), QStringLiteral("Ακύρωση α&ναίρεσης"),
                                           QStringLiteral("Απο&κοπή"), QStringLiteral("Αντι&γραφή"),
                                           QStringLiteral("&Επικόλληση"), QStringLiteral("Διαγραφή"),
                                           QStringLiteral("Επιλογή όλων")}));
    EXPECT_EQ(greek.memoMenu, greek.lineMenu);
    EXPECT_TRUE(greek.windowMenu.contains(QStringLiteral("&Κλείσιμο"))) << greek.windowMenu.join(',').toStdString();
    EXPECT_TRUE(greek.windowMenu.contains(QStringLiteral("Μεγι&στοποίηση")));

    // English forced: Qt's own texts, as the program's own turn English too.
    EXPECT_EQ(english.questionButtons, (QStringList{QStringLiteral("&No"), QStringLiteral("&Yes")}));
    EXPECT_EQ(english.buttonBox, (QStringList{QStringLiteral("Cancel"), QStringLiteral("OK")}));
    EXPECT_TRUE(english.lineMenu.contains(QStringLiteral("&Undo")));
}

// Qt's file dialog on a machine of any locale: the list's dates in the
// program's form, every column as wide as its Greek caption.
TEST(GreekQtTexts, TheFileDialogShowsTheProgramsDatesAndWholeCaptions)
{
    GreekQtTexts texts;
    QCoreApplication::installTranslator(&texts);
    const QString folder = testenv::root() + QStringLiteral("/listed");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/letter.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    // The file is closed after writing and opened again just to set its time. Data still waiting
    // to be written could otherwise reach the disk later and replace the modification time with
    // the current one.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Changed at 09:30 by the practice's clock, whatever zone the computer is set to.
    ASSERT_TRUE(file.setFileTime(practiceTimeOf(QDateTime(QDate(2024, 3, 15), QTime(9, 30))),
                                 QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("Επιλογή"), folder);
    // A native dialog has no Qt child widgets, so the search for "treeView" would find nothing.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    QString date;
    QStringList cut;
    testenv::expectModal([&](QDialog&) {
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        EXPECT_NE(view, nullptr);
        // EXPECT_NE does not stop the handler, and ASSERT cannot be used in a lambda that returns
        // a value, so the null case leaves here by hand.
        if (!view)
            return int(QDialog::Rejected);
        // Qt's file model reads folders in the background, so the single row appears only after
        // events have been processed for a while.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; }));
        // Column 3 of Qt's file model is the modification date, after name, size and type.
        date = view->model()->index(0, 3, view->rootIndex()).data().toString();
        QHeaderView* header = view->header();
        EXPECT_LE(header->length(), view->viewport()->width()) << "every column in sight";
        for (int column = 0; column < header->count(); ++column) {
            const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
            // Collects every caption that is wider than its column, so that a failure names all
            // the cut ones at once.
            if (header->sectionSize(column) < header->fontMetrics().horizontalAdvance(caption))
                cut << caption;
        }
        return int(QDialog::Rejected);
    });
    // Runs the handler above while the dialog is open. If it never got as far as the row, date
    // would stay empty and fail the comparison below.
    runModal(dialog);
    QCoreApplication::removeTranslator(&texts);
    EXPECT_EQ(date, QStringLiteral("15-03-2024 09:30"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
}

} // namespace
