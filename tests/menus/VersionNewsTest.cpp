// The version-news dialog as the user sees and uses it.
#include <QFileInfo>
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

// These tests open the version-news dialog the way a user meets it and check its text, captions,
// closing result and the ShowNewVersion registry value. A test first hands expectModal a callback,
// then builds the dialog and calls runModal; the callback runs while the dialog is open, copies
// what is on screen into a Seen and presses a button. The assertions on Seen come after runModal,
// when the copy is complete. Language globals, where a test changes them, are set before the
// dialog is constructed.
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
    // The Seen is captured by reference, so it must live until the modal run ends; the button name
    // is kept as a bare pointer, which suits string literals.
    return [&seen, button](QDialog& dialog) {
        auto& news = dynamic_cast<DLGVERSIONNEWS&>(dialog);
        seen.text = news.ODCRTFVERSION->toPlainText();
        seen.title = news.windowTitle();
        seen.readOnly = news.ODCRTFVERSION->isReadOnly();
        // isVisibleTo asks whether the button would show once the dialog does, so the answer does
        // not depend on the dialog being on screen.
        seen.registryButtonShown = news.OCCREGISTRYBUTTON->isVisibleTo(&news);
        seen.printCaption = news.OCCPRINTBUTTON->text();
        seen.registryCaption = news.OCCREGISTRYBUTTON->text();
        // The button is found by its Qt object name, so renaming that object breaks the lookup
        // even if the member keeps its name.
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
    // Closing with OK leaves the value at 0; only the other button's test expects 1.
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("ShowNewVersion")), 0);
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
        // Printing has to be clicked before OK, because OK ends the dialog. The inner expectation
        // is already in place to answer the print dialog this click opens.
        QTest::mouseClick(news.OCCPRINTBUTTON, Qt::LeftButton);
        QTest::mouseClick(news.OCCOKBUTTON, Qt::LeftButton);
        return dialog.result();
    });
    DLGVERSIONNEWS dialog(nullptr, QStringLiteral("VelNew.Rtf"));
    runModal(dialog);
    // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
    // missing and an empty PDF.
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

    // Switched off again so that the English captions in the second half can come only from the
    // Turkish language setting.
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
        // Expectations are queued in the order the windows appear: the error message first, then
        // the dialog itself.
        expectModal(testenv::clickButton(QMessageBox::Ok));
        Seen seen;
        expectModal(lookAndPress(seen, "OCCOKBUTTON"));
        DLGVERSIONNEWS dialog(nullptr, QString::fromLatin1(name));
        runModal(dialog);
        EXPECT_TRUE(seen.text.isEmpty()) << name;
        // The list of shown modals keeps growing across the loop, so the expected count is 1 after
        // the first name and 2 after the second.
        EXPECT_EQ(
            testenv::shownModals().join(QLatin1Char('\n')).count(QStringLiteral("δεν άνοιξε")),
            ++reported)
            << name;
    }
}

} // namespace
