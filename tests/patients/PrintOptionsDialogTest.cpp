// The sections dialog of the patient picture print, driven as a user: created
// by name, confirmed, left with Escape or "Εξοδος", and the answer of the
// helper the print commands use.
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "patients/PrintOptionsDialog.h"

using testenv::expectModal;

namespace {

// The order matters: the confirm test compares ticks by position in this list, and the Escape test
// extends it with the two buttons.
const QStringList kBoxes = {"SHOWFIRST", "SHOWKLIR", "SHOWGYNAIK", "SHOWATOM",
                            "SHOWTHER",  "SHOWPICT", "SHOWCURE",   "SHOWEXET"};

// Gives null when the dialog has no check box of that object name, so a caller checks the result
// before using it where a miss is possible.
QCheckBox* box(QDialog& dialog, const QString& name) {
    return dialog.findChild<QCheckBox*>(name);
}

// Returns void because ASSERT_NE needs it. A missing button fails the test and ends only this
// helper; the handler that called it goes on to its own return.
void click(QDialog& dialog, const char* button) {
    auto* b = dialog.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Creates the dialog the way its callers do: by name, with the window as owner.
std::unique_ptr<QDialog> makeByName(QWidget* owner) {
    // The cast gives null when the registry returns nothing or something that is not a QDialog.
    // The owner must be declared before the returned pointer: the dialog is then destroyed first
    // and leaves its parent's child list, so it is not deleted twice.
    return std::unique_ptr<QDialog>(
        qobject_cast<QDialog*>(ClassRegistry::create(QStringLiteral("DLGPRINTOPTIONS"), owner)));
}

TEST(PrintOptionsDialog, OpensWithEveryBoxTickedAndOkConfirms) {
    QWidget owner;
    auto dialog = makeByName(&owner);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_FALSE(dialog->property("LOKPRESSED").toBool());
    // The handler is registered before runModal because it plays the user while the dialog runs.
    // It returns the dialog's own result, so the value checked below is the one the OK click set.
    expectModal([](QDialog& d) {
        d.show();
        for (const QString& name : kBoxes) {
            EXPECT_NE(box(d, name), nullptr) << name.toStdString();
            if (box(d, name)) {
                EXPECT_TRUE(box(d, name)->isChecked()) << name.toStdString();
            }
        }
        // The user unticks two sections and confirms.
        QTest::mouseClick(box(d, "SHOWKLIR"), Qt::LeftButton, {},
                          QPoint(6, box(d, "SHOWKLIR")->height() / 2));
        // A click without a position goes to the middle of the widget, which on a wide check box
        // can lie past its caption. Six pixels from the left at half height falls on the tick
        // mark.
        QTest::mouseClick(box(d, "SHOWEXET"), Qt::LeftButton, {},
                          QPoint(6, box(d, "SHOWEXET")->height() / 2));
        click(d, "OKBUTTON");
        return d.result();
    });
    EXPECT_EQ(runModal(*dialog), int(QDialog::Accepted));
    EXPECT_TRUE(dialog->property("LOKPRESSED").toBool());
    QList<bool> ticked;
    for (const QString& name : kBoxes)
        ticked << box(*dialog, name)->isChecked();
    // SHOWKLIR is second and SHOWEXET eighth in kBoxes, so exactly those two positions are false.
    EXPECT_EQ(ticked, (QList<bool>{true, false, true, true, true, true, true, false}));
}

TEST(PrintOptionsDialog, EscapeOnAnyControlAndExitLeaveWithoutConfirming) {
    // Eight boxes and two buttons give ten rounds. Each round builds its own dialog, so a result
    // left by one Escape cannot hide a failure in the next.
    const QStringList controls = kBoxes + QStringList{"OKBUTTON", "CANCEL"};
    for (const QString& name : controls) {
        SCOPED_TRACE(name.toStdString());
        DLGPRINTOPTIONS dialog;
        expectModal([name](QDialog& d) {
            d.show();
            auto* w = d.findChild<QWidget*>(name);
            // EXPECT and not ASSERT, since the lambda returns a value and ASSERT can only leave a
            // void function.
            EXPECT_NE(w, nullptr);
            if (w)
                QTest::keyClick(w, Qt::Key_Escape);
            return d.result();
        });
        runModal(dialog);
        EXPECT_FALSE(dialog.LOKPRESSED);
        EXPECT_FALSE(dialog.isVisible());
    }
    DLGPRINTOPTIONS dialog;
    expectModal([](QDialog& d) {
        d.show();
        click(d, "CANCEL");
        return d.result();
    });
    EXPECT_EQ(runModal(dialog), int(QDialog::Rejected));
    EXPECT_FALSE(dialog.LOKPRESSED);
}

TEST(PrintOptionsDialog, CaptionsStayGreekInEnglish) {
    GLFORCEENGLISH = true;
    GNLANGUAGE = LANGUAGE_ENGLISH;
    DLGPRINTOPTIONS dialog;
    // English is on only while the dialog is constructed. Both globals go back before the first
    // check, so a failing expectation cannot leave later tests in English.
    GLFORCEENGLISH = false;
    GNLANGUAGE = LANGUAGE_GREEK;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Επιλογές Εκτύπωσης Εικόνας"));
    EXPECT_EQ(dialog.ODCSHOWFIRST->text(), QString::fromUtf8("Σημπτωματολογία Πρώτης Εμφάνισης"));
    EXPECT_EQ(dialog.ODCSHOWTHER->text(), QString::fromUtf8("Θεραπεία στο παρελθόν"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("OKBUTTON")->text(),
              QString::fromUtf8("\u039F\u039A"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("CANCEL")->text(), QString::fromUtf8("Εξοδος"));
}

TEST(PrintOptionsDialog, AskingGivesTheSwitchesAndRefusesAnEmptyChoice) {
    QWidget owner;
    expectModal([](QDialog& d) {
        click(d, "OKBUTTON");
        return d.result();
    });
    EXPECT_EQ(askPrintSections(&owner), QList<bool>(8, true));

    expectModal([](QDialog& d) {
        d.show();
        for (const QString& name : kBoxes)
            box(d, name)->setChecked(false);
        click(d, "OKBUTTON");
        return d.result();
    });
    // Two modals are expected in turn: the sections dialog with nothing ticked, then the message
    // box. The text is captured by reference, so it must live until askPrintSections returns; it
    // stays empty if the second modal is not a message box.
    QString said;
    expectModal([&said](QDialog& d) {
        if (auto* message = qobject_cast<QMessageBox*>(&d))
            said = message->text();
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(askPrintSections(&owner).has_value());
    EXPECT_EQ(said, QString::fromUtf8("Δεν επιλέξατε καμία ενότητα για εκτύπωση."));

    // Only one modal is expected here. Leaving gives the same empty optional as an empty choice,
    // so a caller cannot tell the two apart from the result.
    expectModal(testenv::closeBox());
    EXPECT_FALSE(askPrintSections(&owner).has_value()); // left: no message
}

} // namespace
