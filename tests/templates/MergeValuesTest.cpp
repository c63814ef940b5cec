// The merge values dialogs and the symbol explanations as the user sees
// them: the date in the genitive, the titles of the attention line and the
// salutation switched by the check box, Exit and Escape as a cancellation,
// the patient form's fourteen values.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QUrl>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/DocumentsTestApplication.h"
#include "common/TestEnv.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "gui/DialogResource.h"
#include "platform/process/DesktopOpen.h"
#include "templates/generator/MergeValuesDialogs.h"
#include "templates/windows/TemplateCatalogue.h"

namespace {

// The comparison is on the whole text, so the day must come without a leading zero: 5 March 2024
// gives "5 Μαρτίου 2024", not "05 Μαρτίου 2024".
TEST(MergeValues, DatesReadAsInALetter)
{
    const std::pair<QDate, const char*> cases[] = {{QDate(2024, 3, 5), "5 Μαρτίου 2024"},
                                                   {QDate(2025, 5, 12), "12 Μαίου 2025"},
                                                   {QDate(2026, 12, 31), "31 Δεκεμβρίου 2026"},
                                                   {QDate(2027, 1, 1), "1 Ιανουαρίου 2027"}};
    for (const auto& [date, text] : cases)
        EXPECT_EQ(templateMergeDate(date), QString::fromUtf8(text));
}

// One dialog serves every row of the table, so each row has to leave the check box as it found it,
// unchecked.
TEST(MergeValues, TheCheckBoxSwitchesOnlyTheTitlesItKnows)
{
    DDSUGGESTDATA dialog(nullptr, {QString(), 0});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Πρόταση δεδομένων δημιουργίας εγγράφου"));
    // The expected date is worked out from the practice clock instead of being written down, so
    // the test holds on whatever day it runs.
    EXPECT_EQ(dialog.VALUE(1), templateMergeDate(practiceNow().date()));
    // The trailing space is part of the title, so that a name can follow it directly.
    EXPECT_EQ(dialog.VALUE(4), QStringLiteral("κου "));
    EXPECT_EQ(dialog.VALUE(6), QStringLiteral("Αγαπητέ κύριε "));
    EXPECT_FALSE(dialog.CHECKPROSFONISI()->isChecked());
    struct Case {
        const char* attention;
        const char* salutation;
        const char* femaleAttention;
        const char* femaleSalutation;
    };
    // In the first row the titles stand alone. In the second only the title changes and the rest
    // of the text stays, so "Παπαδόπουλε" keeps its ending after "Αγαπητή κυρία". The third begins
    // with no known title ("Κύριε" without "Αγαπητέ"), so both states of the box expect the same
    // text.
    const Case cases[] = {
        {"κου ", "Αγαπητέ κύριε ", "κας ", "Αγαπητή κυρία "},
        {"κου Γ. Παπαδόπουλου", "Αγαπητέ κύριε Παπαδόπουλε", "κας Γ. Παπαδόπουλου", "Αγαπητή κυρία Παπαδόπουλε"},
        {"Προς τον κ. Γεωργίου", "Κύριε Γεωργίου", "Προς τον κ. Γεωργίου", "Κύριε Γεωργίου"},
    };
    for (const Case& c : cases) {
        dialog.setVALUE(4, QString::fromUtf8(c.attention));
        dialog.setVALUE(6, QString::fromUtf8(c.salutation));
        dialog.CHECKPROSFONISI()->click();
        // Stops the test here if the click did not check the box, since the texts compared next
        // would then say nothing about the switch.
        ASSERT_TRUE(dialog.CHECKPROSFONISI()->isChecked());
        EXPECT_EQ(dialog.VALUE(4), QString::fromUtf8(c.femaleAttention));
        EXPECT_EQ(dialog.VALUE(6), QString::fromUtf8(c.femaleSalutation));
        // The second click must bring back exactly the text set above, and it leaves the box
        // unchecked for the next row.
        dialog.CHECKPROSFONISI()->click();
        EXPECT_EQ(dialog.VALUE(4), QString::fromUtf8(c.attention));
        EXPECT_EQ(dialog.VALUE(6), QString::fromUtf8(c.salutation));
    }
    // The name parts of the editions that propose a contact.
    EXPECT_EQ(DDSUGGESTDATA::MAKEPROSFONISEIS(QStringLiteral("Παπαδόπουλος Γεώργιος"), 4),
              QStringLiteral("Γ. Παπαδόπουλου"));
    // The number picks the form by the field it is meant for: 4 gives the initial and the surname
    // in the genitive, 6 the surname alone in the vocative.
    EXPECT_EQ(DDSUGGESTDATA::MAKEPROSFONISEIS(QStringLiteral("Παπαδόπουλος"), 6), QStringLiteral("Παπαδόπουλε"));
    EXPECT_TRUE(DDSUGGESTDATA::MAKEPROSFONISEIS(QString(), 4).isEmpty());
}

TEST(MergeValues, EnglishTitlesGiveWayToTheirOtherForm)
{
    // The flag is global and must be set before the dialog is built, because the caption checked
    // first is already English by then. The inner block destroys the dialog before the flag goes
    // back. Only EXPECT checks are used in between: a failing ASSERT would return early and leave
    // later tests in English.
    GLFORCEENGLISH = true;
    {
        DDSUGGESTDATA dialog(nullptr, {QString(), 0});
        EXPECT_EQ(DialogResource::control<QLabel>(&dialog, QStringLiteral("SC_VALUE6"))->text(),
                  QStringLiteral("Compellation"));
        dialog.setVALUE(6, QStringLiteral("Dear Sir Smith"));
        dialog.CHECKPROSFONISI()->click();
        EXPECT_EQ(dialog.VALUE(6), QStringLiteral("Dear Madam Smith"));
        dialog.CHECKPROSFONISI()->click();
        EXPECT_EQ(dialog.VALUE(6), QStringLiteral("Dear Sir Smith"));
    }
    GLFORCEENGLISH = false;
}

TEST(MergeValues, OnlyOkConfirmsTheValues)
{
    for (const char* way : {"OKBUTTON", "CANCELBUTTON", "Escape"}) {
        // A new dialog for each way, so that LOKPRESSED cannot carry over from the round before.
        DDSUGGESTDATA dialog(nullptr, {QStringLiteral("@"), 7});
        dialog.show();
        // QByteArray compares the characters, where comparing the two pointers would not. Escape
        // goes to an entry field, so it has to close the dialog while the user is typing; the
        // other two ways are names of buttons.
        if (QByteArray(way) == "Escape")
            QTest::keyClick(dialog.edit(2), Qt::Key_Escape);
        else
            QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QString::fromLatin1(way)), Qt::LeftButton);
        EXPECT_EQ(dialog.LOKPRESSED, QByteArray(way) == "OKBUTTON") << way;
        EXPECT_FALSE(dialog.isVisible()) << way;
    }
}

TEST(MergeValues, ThePatientFormHandsBackFourteenTrimmedValues)
{
    testenv::DocumentsTestApplication application;
    // The doctor and the list are set before the dialog is built, since the box is expected to
    // show the doctor with id 2 straight after construction.
    application.doctorId = 2;
    application.doctors = {QVariantList{QStringLiteral("ΙΑΤΡΟΣ Α"), 1}, QVariantList{QStringLiteral("ΙΑΤΡΟΣ Β"), 2}};
    DLGSUGGESTDATAPATIENT dialog(nullptr, {QStringLiteral("@"), 7, true});
    EXPECT_EQ(dialog.edit(1)->text(), templateMergeDate(practiceNow().date()));
    EXPECT_EQ(dialog.doctors()->currentText(), QStringLiteral("ΙΑΤΡΟΣ Β"));
    dialog.edit(3)->setText(QStringLiteral("  Παπαδόπουλος  "));
    QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QStringLiteral("OKBUTTON")), Qt::LeftButton);
    ASSERT_TRUE(dialog.LOKPRESSED);
    // Must come before the checks below: value() returns an empty string for an index out of
    // range, so the check of value(13) would also pass on a list that is too short.
    ASSERT_EQ(dialog.AMERGEVALUES.size(), 14);
    EXPECT_EQ(dialog.AMERGEVALUES.value(1), QStringLiteral("ΙΑΤΡΟΣ Β"));
    // The list counts from 0 and the fields from 1, so field 3 arrives at index 2, here without
    // the spaces typed around it.
    EXPECT_EQ(dialog.AMERGEVALUES.value(2), QStringLiteral("Παπαδόπουλος"));
    EXPECT_TRUE(dialog.AMERGEVALUES.value(13).isEmpty());
}

TEST(MergeValues, TheSymbolExplanations)
{
    // Neither dialog is shown, so the title and the symbols must be in place once the constructor
    // returns.
    DLGDOCTMPLSYMBOLS general(nullptr);
    EXPECT_EQ(general.windowTitle(), QStringLiteral("Επεξήγηση συμβόλων"));
    EXPECT_EQ(DialogResource::control<QLabel>(&general, QStringLiteral("SC_AT"))->text(), QStringLiteral("@@5"));
    DLGDOCTMPLSYMBOLSPATIENT patient(nullptr);
    EXPECT_EQ(DialogResource::control<QLabel>(&patient, QStringLiteral("SC_AT14"))->text(), QStringLiteral("(@@14)"));
    EXPECT_EQ(DialogResource::control<QLabel>(&patient, QStringLiteral("SC_VALUE12"))->text(), QStringLiteral("A.M.K.A"));
}

} // namespace

namespace {

TEST(TemplateFiles, OnlyExistingDocumentsAreHandedToTheDesktop)
{
    // Declared before the backend, whose function keeps a reference to it; the backend is reset at
    // the end of the test, before this list is destroyed.
    QStringList opened;
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("writer.desktop"); },
                             [&opened](const QUrl& url) {
                                 opened << url.toString();
                                 return true;
                             }});
    const QString folder = testenv::root() + QStringLiteral("/templates");
    QDir().mkpath(folder);
    // Writes one byte so that the file exists, and returns its full path. The file is closed when
    // the local QFile is destroyed on return.
    auto touch = [&folder](const char* name) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return file.fileName();
    };
    const QString letter = touch("letter.docx");
    const QString script = touch("run.sh");
    // Only an existing document given by its full path passes. The others are a folder, an
    // existing file of another kind, a missing document, a web address and a bare file name.
    const std::pair<QString, bool> cases[] = {{letter, true},
                                              {folder, false},
                                              {script, false},
                                              {folder + QStringLiteral("/gone.docx"), false},
                                              {QStringLiteral("https://example.org/letter.docx"), false},
                                              {QStringLiteral("letter.docx"), false}};
    for (const auto& [file, allowed] : cases) {
        // The answer to the message box is arranged before the call, because a modal box would
        // otherwise hold up the test with nobody to press Ok.
        if (!allowed)
            testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_EQ(openTemplateDocument(file), allowed) << file.toStdString();
    }
    desktopopen::setBackend({});
    // Comparing the whole list shows that the letter was opened once and that no other row reached
    // the desktop.
    EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(letter).toString()});
}

} // namespace
