// The version-news dialog as the user sees and uses it.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "menus/dialogs/DlgVersionNews.h"

using testenv::expectModal;

namespace {

struct Seen {
    QString text;
    bool registryButtonShown = false;
    QString printCaption;
    QString registryCaption;
    bool readOnly = false;
    QString title;
};

// Looks at the dialog, then presses the named button.
std::function<int(QDialog&)> lookAndPress(Seen& seen, const char* button) {
    return [&seen, button](QDialog& dialog) {
        auto& news = dynamic_cast<DLGVERSIONNEWS&>(dialog);
        seen.text = news.ODCRTFVERSION->toPlainText();
        seen.title = news.windowTitle();
        seen.readOnly = news.ODCRTFVERSION->isReadOnly();
        seen.registryButtonShown = news.OCCREGISTRYBUTTON->isVisibleTo(&news);
        seen.printCaption = news.OCCPRINTBUTTON->text();
        seen.registryCaption = news.OCCREGISTRYBUTTON->text();
        QTest::mouseClick(news.findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
        return dialog.result();
    };
}

TEST(VersionNews, ShowsANamedDocumentReadOnlyAndOkCloses) {
    Seen seen;
    expectModal(lookAndPress(seen, "OCCOKBUTTON"));
    DLGVERSIONNEWS dialog(nullptr, QStringLiteral("SMS.Rtf"), false);
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Μηνύματα SMS")));
    EXPECT_TRUE(seen.readOnly);
    EXPECT_FALSE(seen.registryButtonShown);
    EXPECT_EQ(seen.printCaption, QStringLiteral("Εκτύπωση"));
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowNewVersion")), 0);
}

TEST(VersionNews, ARightClickOnTheTextShowsTheEditPopupWhoseCopyCopies) {
    QStringList captions;
    QString copied;
    QString afterUndo;
    QPoint clicked;
    QPoint shownAt;
    expectModal([&](QDialog& dialog) {
        auto& news = dynamic_cast<DLGVERSIONNEWS&>(dialog);
        QTextBrowser* text = news.ODCRTFVERSION;
        QTextCursor cursor = text->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        const QString before = text->toPlainText();
        // The click's screen position, not the one the dialog's position
        // gives: a window manager may have placed the frameless dialog
        // elsewhere than the program last heard.
        clicked = text->viewport()->mapToGlobal(text->viewport()->rect().center()) + QPoint(-60, -40);
        const auto popup = [&] {
            const QPoint at = text->viewport()->rect().center();
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, clicked);
            QApplication::sendEvent(text->viewport(), &click);
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        };
        QMenu* menu = popup();
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return dialog.result();
        shownAt = menu->pos();
        QAction* copy = nullptr;
        QAction* undo = nullptr;
        for (QAction* action : menu->actions()) {
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == QStringLiteral("Αντιγραφή"))
                copy = action;
            if (action->text() == QStringLiteral("Αναίρεση"))
                undo = action;
        }
        QApplication::clipboard()->clear();
        if (copy)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        copied = QApplication::clipboard()->text();
        if (QMenu* again = popup(); again && undo) // the dialog has no such operation: nothing happens
            QTest::mouseClick(again, Qt::LeftButton, {}, again->actionGeometry(undo).center());
        afterUndo = text->toPlainText() == before ? QStringLiteral("same") : QStringLiteral("changed");
        QTest::mouseClick(news.OCCOKBUTTON, Qt::LeftButton);
        return dialog.result();
    });
    GNLANGUAGE = LANGUAGE_ENGLISH; // the popup is Greek in every language
    DLGVERSIONNEWS dialog(nullptr, QStringLiteral("SMS.Rtf"));
    runModal(dialog);
    GNLANGUAGE = LANGUAGE_GREEK;
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Αναίρεση"), QStringLiteral("-"), QStringLiteral("Αποκοπή"),
                                     QStringLiteral("Αντιγραφή"), QStringLiteral("Επικόλληση")}));
    EXPECT_FALSE(copied.isEmpty()) << "the selected word";
    EXPECT_TRUE(dialog.ODCRTFVERSION->toPlainText().startsWith(copied));
    EXPECT_EQ(afterUndo, QStringLiteral("same"));
    EXPECT_EQ(shownAt, clicked) << "where the click was";
}

TEST(VersionNews, PrintButtonPrintsTheDocument) {
    const QString pdf = testenv::root() + QStringLiteral("/news.pdf");
    expectModal([&pdf](QDialog& dialog) {
        auto& news = dynamic_cast<DLGVERSIONNEWS&>(dialog);
        // The print dialog comes next: print to a PDF file.
        expectModal([&pdf](QDialog& printDialog) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(printDialog).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(news.OCCPRINTBUTTON, Qt::LeftButton);
        QTest::mouseClick(news.OCCOKBUTTON, Qt::LeftButton);
        return dialog.result();
    });
    DLGVERSIONNEWS dialog(nullptr, QStringLiteral("VelNew.Rtf"));
    runModal(dialog);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST(VersionNews, DoNotShowAgainRecordsItAndCloses) {
    Seen seen;
    expectModal(lookAndPress(seen, "OCCREGISTRYBUTTON"));
    DLGVERSIONNEWS dialog(nullptr, {}, true);
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(seen.registryButtonShown);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Τι νέο υπάρχει")));
    // Named as the command that shows it in the window lists.
    EXPECT_EQ(seen.title, QStringLiteral("Τι Νέο υπάρχει"));
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowNewVersion")), 1);
}

TEST(VersionNews, EnglishNewsAndEnglishButtonsWhenNotGreek) {
    GLFORCEENGLISH = true;
    Seen seen;
    expectModal(lookAndPress(seen, "OCCOKBUTTON"));
    DLGVERSIONNEWS english(nullptr, {}, true);
    runModal(english);
    EXPECT_TRUE(seen.text.contains(QStringLiteral("What's new")));
    EXPECT_EQ(seen.title, QStringLiteral("What's New"));
    EXPECT_EQ(seen.printCaption, QStringLiteral("Print"));
    EXPECT_EQ(seen.registryCaption, QStringLiteral("Notified, do not show again"));

    GLFORCEENGLISH = false;
    GNLANGUAGE = LANGUAGE_TURKISH;
    expectModal(lookAndPress(seen, "OCCOKBUTTON"));
    DLGVERSIONNEWS turkish(nullptr, QStringLiteral("Google_Sync.Rtf"));
    runModal(turkish);
    EXPECT_EQ(seen.printCaption, QStringLiteral("Print"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Google")));
}

TEST(VersionNews, MissingOrOutsideDocumentIsReportedAndShowsNothing) {
    int reported = 0;
    for (const char* name : {"Missing.Rtf", "../../etc/passwd"}) {
        expectModal(testenv::clickButton(QMessageBox::Ok));
        Seen seen;
        expectModal(lookAndPress(seen, "OCCOKBUTTON"));
        DLGVERSIONNEWS dialog(nullptr, QString::fromLatin1(name));
        runModal(dialog);
        EXPECT_TRUE(seen.text.isEmpty()) << name;
        EXPECT_EQ(
            testenv::shownModals().join(QLatin1Char('\n')).count(QStringLiteral("δεν άνοιξε")),
            ++reported)
            << name;
    }
}

} // namespace
