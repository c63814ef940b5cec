// The mass rename of code-table descriptions, driven as a user on both
// servers: typed texts, OK, the confirmation, the count in its Greek singular
// and plural forms, and the runs that must leave the table as it was.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/ModalRunner.h"
#include "lookup/HelpFilesFixture.h"
#include "lookup/RenameHelpFiles.h"

using testenv::clickButton;
using testenv::expectModal;

namespace {

// Runs the rename dialog from end to end: each test fills a table, opens the dialog on it, queues
// the user's answers and lets the modal loop consume them. The order of queueing is the order of
// appearance: the handler that types and presses OK comes first, then one answer for each box that
// an OK brings up. That handler is still running while those boxes open, so the dialog is entry 0
// of the shown modals and the boxes follow. Each test then compares the table columns, the box
// texts and the refresh flag.
class RenameHelpFiles : public HelpFilesFixture {
protected:
    // The caller owns the dialog and keeps it past the modal run, because LMUSTREFRESH is read
    // from it afterwards. The checks are EXPECT ones since gtest's ASSERT macros need a function
    // that returns void.
    std::unique_ptr<VELTORENAMEHELPFILES> open(const QString& tableClass, bool hasEng) {
        std::unique_ptr<VELTORENAMEHELPFILES> dialog(qobject_cast<VELTORENAMEHELPFILES*>(
            ClassRegistry::create(QStringLiteral("VELTORENAMEHELPFILES"))));
        EXPECT_NE(dialog, nullptr);
        bool ok = false;
        // INIT is reached by name and takes one list: table class, description column, and whether
        // a foreign description exists. ok starts as false, so a call that finds no such method
        // fails the check as well.
        QMetaObject::invokeMethod(
            dialog.get(), "INIT", Q_RETURN_ARG(bool, ok),
            Q_ARG(QVariantList, (QVariantList{tableClass, QStringLiteral("BaName"), hasEng})));
        EXPECT_TRUE(ok);
        return dialog;
    }
    // Queues the user's work in the dialog: each run types the two texts
    // (ticking the foreign option when asked) and presses OK; then Exit.
    struct Run {
        QString source;
        QString target;
        bool foreign = false;
    };
    static void typeAndRun(const QList<Run>& runs) {
        // The list is captured by value: the handler runs later, inside runModal(), when the
        // caller's temporary list is gone.
        expectModal([runs](QDialog& dialog) {
            auto* source = dialog.findChild<RIGHTSLE*>(QStringLiteral("SOURCE"));
            auto* target = dialog.findChild<RIGHTSLE*>(QStringLiteral("TARGET"));
            for (const Run& run : runs) {
                // A second run finds the first one's texts still in the fields, so each field is
                // emptied before typing.
                source->selectAll();
                QTest::keyClick(source, Qt::Key_Delete);
                QTest::keyClicks(source, run.source);
                target->selectAll();
                QTest::keyClick(target, Qt::Key_Delete);
                QTest::keyClicks(target, run.target);
                auto* english = dialog.findChild<QCheckBox*>(QStringLiteral("CHECKENGLISH"));
                // Clicks only when the state differs, so a disabled box that is already clear is
                // left alone. The point near the left edge hits the indicator even if the widget
                // is wider than its label.
                if (english->isChecked() != run.foreign)
                    QTest::mouseClick(english, Qt::LeftButton, {},
                                      QPoint(6, english->height() / 2));
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")),
                                  Qt::LeftButton);
            }
            // The dialog stays open after OK, which is what allows several runs; only this click
            // ends it.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")),
                              Qt::LeftButton);
            return dialog.result();
        });
    }
};

TEST_P(RenameHelpFiles, ReplacesOnlyTheLeadingTextAfterYesAndCountsInGreek) {
    // Rows 1, 2, 3 and 6 begin with "ABC", row 3 only once its leading blank is ignored. Row 4
    // differs in case and row 5 is too short.
    fillSxima({{1, QStringLiteral("ABCF")},
               {2, QStringLiteral("ABCABC")},
               {3, QStringLiteral(" ABCG ")},
               {4, QStringLiteral("abcx")},
               {5, QStringLiteral("AB")},
               {6, QStringLiteral("ABC")}});
    auto dialog = open(QStringLiteral("SXIMA"), false);
    EXPECT_FALSE(dialog->findChild<QCheckBox*>(QStringLiteral("CHECKENGLISH"))->isEnabled());
    // Blanks typed around a text do not count; the second run works on what the first wrote.
    typeAndRun({{QStringLiteral(" ABC "), QStringLiteral("ABCDE ")},
                {QStringLiteral("ABCDEABC"), QStringLiteral("Z")}});
    // Two boxes for each run: the confirmation, then the count.
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    runModal(*dialog);

    // Row 2 shows that only the leading text goes: "ABCABC" becomes "ABCDEABC", not "ABCDEABCDE",
    // and the second run turns exactly that into "Z".
    EXPECT_EQ(column(QStringLiteral("Sxima"), QStringLiteral("BaName")),
              (QStringList{"ABCDEF", "Z", "ABCDEG", "abcx", "AB", "ABCDE"}));
    const QStringList shown = testenv::shownModals();
    // The dialog itself, then confirmation and count twice. The fixed indexes below depend on this
    // size.
    ASSERT_EQ(shown.size(), 5);
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("Η διαδικασία είναι κρίσιμη")))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("που αρχίζουν με  \"ABC\"")))
        << shown[1].toStdString();
    EXPECT_EQ(shown[2], QString::fromUtf8("Πληροφορία: 4 λεκτικά αντικαταστάθηκαν"));
    EXPECT_EQ(shown[4], QString::fromUtf8("Πληροφορία: 1 λεκτικό αντικαταστάθηκε"));
    EXPECT_TRUE(dialog->LMUSTREFRESH);
}

TEST_P(RenameHelpFiles, RunsThatMustChangeNothing) {
    // "AZ" is there for the width case: its result would have 11 characters and fit, yet it must
    // stay too, because one row that is too long stops the whole run.
    fillSxima({{1, QStringLiteral("ABCDEFGHIJ")}, {2, QStringLiteral("AZ")}});
    const QStringList before = column(QStringLiteral("Sxima"), QStringLiteral("BaName"));
    struct Case {
        const char* what;
        Run run;
        // Also decides how many answers are queued: Yes and then Ok for the message, or a single
        // No.
        bool confirmed; // the confirmation is asked and answered Yes
        QString message;
    };
    const QList<Case> cases = {
        {"the user says no", {QStringLiteral("A"), QStringLiteral("Q")}, false, QString()},
        {"nothing begins with the text",
         {QStringLiteral("XYZ"), QStringLiteral("Q")},
         true,
         QString::fromUtf8("Προσοχή: Δεν βρέθηκαν λεκτικά που να αρχίζουν με \"XYZ\"")},
        // 10 + 9 characters do not fit 15: no row is written, and the row is named.
        {"a result too long for the column",
         {QStringLiteral("A"), QStringLiteral("0123456789")},
         true,
         QString::fromUtf8("Η μετονομασία δεν έγινε: 1 λεκτικό θα ξεπερνούσε τους 15 χαρακτήρες της στήλης:\n"
                           "1 : 0123456789BCDEFGHIJ (19)")},
        {"case matters",
         {QStringLiteral("abc"), QStringLiteral("Q")},
         true,
         QString::fromUtf8("\"abc\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so the refresh flag cannot carry over from the one before.
        // The table is shared, as no case may change it.
        auto dialog = open(QStringLiteral("SXIMA"), false);
        typeAndRun({c.run});
        expectModal(clickButton(c.confirmed ? QMessageBox::Yes : QMessageBox::No));
        if (c.confirmed)
            expectModal(clickButton(QMessageBox::Ok));
        runModal(*dialog);
        EXPECT_EQ(column(QStringLiteral("Sxima"), QStringLiteral("BaName")), before);
        EXPECT_FALSE(dialog->LMUSTREFRESH);
        if (c.confirmed) {
            const QStringList shown = testenv::shownModals();
            EXPECT_TRUE(shown.last().contains(c.message)) << shown.last().toStdString();
        }
    }
    // An empty text is refused before anything is asked.
    auto dialog = open(QStringLiteral("SXIMA"), false);
    // Blanks alone count as empty. Only one answer is queued, since no confirmation comes before
    // the refusal.
    typeAndRun({{QStringLiteral("   "), QStringLiteral("Q")}});
    expectModal(clickButton(QMessageBox::Ok));
    runModal(*dialog);
    EXPECT_EQ(testenv::shownModals().last(),
              QString::fromUtf8(
                  "Προσοχή: Πρέπει να ορίσετε το λεκτικό που θέλετε να αντικαταστίσετε..."));
}

TEST_P(RenameHelpFiles, TheForeignDescriptionIsRewrittenWithinItsOwnWidth) {
    // "Alpha" (5) gives way to 16 characters, so the 9 and 16 characters of these texts grow to 20
    // and 27.
    fillEng({{1, QString::fromUtf8("ΑΛΦΑ"), QStringLiteral("Alpha one")},
             {2, QString::fromUtf8("ΒΗΤΑ"), QStringLiteral("Alpha two longer")}});
    auto dialog = open(QStringLiteral("HELPENGTEST"), true);
    typeAndRun({{QStringLiteral("Alpha"), QStringLiteral("The first letter"), true}});
    expectModal(clickButton(QMessageBox::Yes));
    expectModal(clickButton(QMessageBox::Ok));
    runModal(*dialog);
    // 27 characters: longer than the 15 of the main description, within the 40 of its own column.
    EXPECT_EQ(column(QStringLiteral("HelpEngTest"), QStringLiteral("BaEngName")),
              (QStringList{"The first letter one", "The first letter two longer"}));
    // The main descriptions must be untouched: the ticked option moves the run to the other
    // column, it does not add a second one.
    EXPECT_EQ(column(QStringLiteral("HelpEngTest"), QStringLiteral("BaName")),
              (QStringList{QString::fromUtf8("ΑΛΦΑ"), QString::fromUtf8("ΒΗΤΑ")}));
    EXPECT_TRUE(testenv::shownModals()[1].contains(QString::fromUtf8("ξενόγλωσσων λεκτικών")));
    EXPECT_EQ(testenv::shownModals().last(),
              QString::fromUtf8("Πληροφορία: 2 λεκτικά αντικαταστάθηκαν"));
}

HELPFILES_SERVERS(RenameHelpFiles);

} // namespace
