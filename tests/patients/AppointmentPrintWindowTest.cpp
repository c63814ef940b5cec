// The appointment print window as a user drives it: dates and the doctor and
// notes selections become the WHERE text and titles, and the list prints to
// PDF on every server with the whole to-date and safely quoted note texts.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

#include "PatientsDbFixture.h"
#include "PrintWindowSupport.h"
#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "patients/AppointmentPrintWindow.h"
#include "printing/filters/AndOrNotDialog.h"
#include "printing/filters/AndOrNotTextDialog.h"
#include "printing/filters/ValuesDialog.h"
#include "lookup/LookupArrays.h"

using printtest::click;
using printtest::textsOf;
using printtest::type;
using testenv::expectModal;

namespace {

// The name must be that of a line edit in the window: findChild gives null otherwise, and the
// callers use the result at once.
QLineEdit* lineEdit(DWPRINTAJENDA& window, const char* name) {
    return window.findChild<QLineEdit*>(QLatin1String(name));
}

// In the doctors' dialog: the OR list gets these doctors through the value picker.
std::function<int(QDialog&)> chooseDoctorsOr(const QStringList& names) {
    // The returned handler plays the user in the doctors' dialog. It sets up a second handler for
    // the value picker before it clicks ADDORBUTTON, because that click opens the picker. The
    // names are captured by value, since the handler runs after this function has returned.
    return [names](QDialog& d) {
        expectModal([names](QDialog& p) {
            QListWidget* list = static_cast<VELTOVALUESDIALOG&>(p).ITEMLIST();
            // The lookup list's "no doctor" row is no choice to list.
            for (int i = 0; i < list->count(); ++i)
                EXPECT_FALSE(list->item(i)->text().trimmed().isEmpty()) << "row " << i;
            // Drops whatever the picker selected on opening, so that exactly the given names are
            // chosen. A name the list does not have selects nothing and shows up later as a wrong
            // text or condition.
            list->clearSelection();
            for (const QString& name : names)
                for (QListWidgetItem* item : list->findItems(name, Qt::MatchExactly))
                    item->setSelected(true);
            click(&p, "OKBUTTON");
            return p.result();
        });
        click(&d, "ADDORBUTTON");
        click(&d, "OKBUTTON");
        return d.result();
    };
}

class AppointmentPrintTest : public testing::Test {
protected:
    // Each row is a name and its code. The dialogs show the name, while the code goes into the
    // condition, so ΑΝΤΩΝΙΟΥ and ΒΕΡΓΟΣ become 3 and 5.
    void SetUp() override {
        // As the start-up fills it: a blank first row, then the doctors.
        SETLOOKUPARRAY(QStringLiteral("DOCTOR"), QVariantList{QVariantList{QStringLiteral(" "), 0},
                                                              QVariantList{QString::fromUtf8("ΑΝΤΩΝΙΟΥ"), 3},
                           QVariantList{QString::fromUtf8("ΒΕΡΓΟΣ"), 5},
                           QVariantList{QString::fromUtf8("ΓΚΙΚΑΣ"), 7}});
    }
    // The lookup array lives outside the fixture, so it is emptied here to keep these doctors out
    // of later tests.
    void TearDown() override { SETLOOKUPARRAY(QStringLiteral("DOCTOR"), {}); }
};

// Types the dates as eight digits, day first, and checks the texts the window builds from them.
TEST_F(AppointmentPrintTest, DatesBecomeWhereAndConditionTitle) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        printtest::PrintTexts expected;
    };
    // The to-date is compared with the following midnight: 05032026 gives "< '2026-03-06
    // 00:00:00.000'", which keeps an appointment at 18:30 on the 5th. The title still names the
    // 5th, the day the user typed.
    const QList<Case> cases = {
        {"no dates", "", "", {"", "Ajenda.ADate", "Για όλα τα ραντεβού", ""}},
        {"only a to-date",
         "",
         "05032026",
         {"Ajenda.ADate < '2026-03-06 00:00:00.000'", "Ajenda.ADate", "Εως Ημερομηνία : 05-03-2026",
          ""}},
        {"both dates",
         "01032026",
         "05032026",
         {"Ajenda.ADate >= '2026-03-01 00:00:00.000' And Ajenda.ADate < '2026-03-06 00:00:00.000'",
          "Ajenda.ADate", "Από Ημερομηνία : 01-03-2026 Και Εως Ημερομηνία : 05-03-2026", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that no date typed in one case is left for the next.
        DWPRINTAJENDA window;
        window.show();
        type(window.findChild<QWidget*>("DATEFROM"), QString::fromUtf8(c.from));
        type(window.findChild<QWidget*>("DATEUPTO"), QString::fromUtf8(c.to));
        printtest::expectTexts(textsOf(window), c.expected);
    }
}

// Follows one doctor selection through its life: made, shown, reopened and cancelled, then dropped
// by unticking the box.
TEST_F(AppointmentPrintTest, DoctorSelectionIsKeptShownAndDroppedWithItsBox) {
    DWPRINTAJENDA window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Εκτυπώσεις Ραντεβού"));
    // The button starts disabled; ticking CHECKDOCTOR has to come before the click on it.
    EXPECT_FALSE(window.findChild<QWidget*>("SELECTDOCTOR")->isEnabled());
    click(&window, "CHECKDOCTOR");
    // The handler has to be in place before the click, which opens the dialog.
    expectModal(chooseDoctorsOr({QString::fromUtf8("ΑΝΤΩΝΙΟΥ"), QString::fromUtf8("ΒΕΡΓΟΣ")}));
    click(&window, "SELECTDOCTOR");
    const QString shown = QString::fromUtf8("[ΑΝΤΩΝΙΟΥ OR ΒΕΡΓΟΣ]");
    EXPECT_EQ(lineEdit(window, "TEXTDOCTOR")->text(), shown);
    printtest::PrintTexts got = textsOf(window);
    // No dates were typed, so the doctor condition is the whole WHERE text.
    EXPECT_EQ(got.where, window.CFLTDOCTOR);
    EXPECT_TRUE(got.where.contains(QStringLiteral("Ajenda.DoctorID IN (3,5)")))
        << got.where.toStdString();
    EXPECT_EQ(got.filter, QString::fromUtf8("Για Ιατρό : ") + shown);

    // The shown text is read-only: typing there changes neither it nor the title.
    type(lineEdit(window, "TEXTDOCTOR"), QStringLiteral("X"));
    EXPECT_EQ(lineEdit(window, "TEXTDOCTOR")->text(), shown);

    // A second "..." opens with the selection made before; leaving it keeps it.
    expectModal([](QDialog& d) {
        auto& dialog = static_cast<VELTOANDORNOTDIALOG&>(d);
        EXPECT_EQ(dialog.LISTBOXOR()->count(), 2);
        click(&d, "CANCELBUTTON");
        return d.result();
    });
    click(&window, "SELECTDOCTOR");
    // Compares with the texts taken before the dialog was opened again, so a cancelled dialog must
    // leave the condition exactly as it was.
    EXPECT_EQ(textsOf(window).where, got.where);

    // The second click unticks the box, which must clear the shown text, the stored condition and
    // the title together.
    click(&window, "CHECKDOCTOR");
    EXPECT_TRUE(lineEdit(window, "TEXTDOCTOR")->text().isEmpty());
    EXPECT_TRUE(window.CFLTDOCTOR.isEmpty());
    got = textsOf(window);
    EXPECT_TRUE(got.where.isEmpty());
    EXPECT_TRUE(got.filter.isEmpty());
}

TEST(AppointmentPrintWindow, ParameterMarkersBecomeLiteralsOutsideQuotes) {
    // The markers take the values in order. In the first, the quote is doubled, so %O'B% becomes
    // '%O''B%'. The ? in ESCAPE '?' stands inside quotes, so it is plain text and uses up no
    // value.
    EXPECT_EQ(
        conditionWithLiterals(QStringLiteral("(N LIKE ? ESCAPE '!' AND N NOT LIKE ? ESCAPE '?')"),
                              {QStringLiteral("%O'B%"), QStringLiteral("%a!%%")}),
        QStringLiteral("(N LIKE '%O''B%' ESCAPE '!' AND N NOT LIKE '%a!%%' ESCAPE '?')"));
    // With no value left for it, a marker stays as it is.
    EXPECT_EQ(conditionWithLiterals(QStringLiteral("N = ?"), {}), QStringLiteral("N = ?"));
}

class AppointmentPrintDbTest : public PatientsDbFixture {
protected:
    // The base SetUp can skip or fail the test, but that only ends the base function. Without the
    // check the inserts below would still run, with no usable database.
    void SetUp() override {
        PatientsDbFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        SETLOOKUPARRAY(QStringLiteral("DOCTOR"), QVariantList{QVariantList{QString::fromUtf8("ΑΝΤΩΝΙΟΥ"), 3},
                           QVariantList{QString::fromUtf8("ΒΕΡΓΟΣ"), 5}});
        run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (10, 'ΠΑΠΑΔΟΠΟΥΛΟΣ ΝΙΚΟΣ'), "
                           "(123456, 'ΒΑΣΙΛΕΙΟΥ ΕΛΕΝΗ'), (20, 'ΑΛΕΞΙΟΥ ΜΑΡΙΑ')"));
        // Only the first row fits every choice made in the test. Each other row breaks one: the
        // second and the fourth in their notes, the third by falling on the day after the to-date,
        // the fifth by belonging to doctor 5. 'Brien 500' would match if the typed percent sign
        // worked as a wildcard.
        run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID, Notes) VALUES "
                           "(10, '2026-03-05 18:30:00.000', 3, 'ΕΛΕΓΧΟΣ O''Brien 50%'), "
                           "(123456, '2026-03-01 09:00:00.000', 3, 'ΠΡΩΤΗ ΕΠΙΣΚΕΨΗ'), "
                           "(20, '2026-03-06 08:00:00.000', 3, 'ΕΛΕΓΧΟΣ'), "
                           "(20, '2026-03-03 11:45:00.000', 3, 'Brien 500'), "
                           "(20, '2026-03-02 10:15:00.000', 5, 'ΕΛΕΓΧΟΣ O''Brien 50%')"));
    }
    void TearDown() override {
        SETLOOKUPARRAY(QStringLiteral("DOCTOR"), {});
        PatientsDbFixture::TearDown();
    }
};

// Goes the whole way from the user's choices to the text of the printed PDF, so the condition is
// also tried on a real server.
TEST_P(AppointmentPrintDbTest, PrintsTheDaysDoctorsAndNotesChosen) {
    // The window is made by its class name, and the cast gives null if that name yields another
    // class. It has no parent, so the unique_ptr owns it.
    auto* made = qobject_cast<DWPRINTAJENDA*>(
        ClassRegistry::create(QStringLiteral("DWPRINTAJENDA"), nullptr));
    ASSERT_NE(made, nullptr);
    std::unique_ptr<DWPRINTAJENDA> window(made);
    window->show();
    type(window->findChild<QWidget*>("DATEFROM"), QStringLiteral("01032026"));
    type(window->findChild<QWidget*>("DATEUPTO"), QStringLiteral("05032026"));
    click(window.get(), "CHECKDOCTOR");
    expectModal(chooseDoctorsOr({QString::fromUtf8("ΑΝΤΩΝΙΟΥ")}));
    click(window.get(), "SELECTDOCTOR");
    click(window.get(), "CHECKNOTES");
    // A note text with a percent sign, typed in the AND list: it matches as typed.
    expectModal([](QDialog& d) {
        // The dialog must be on screen before the search below, since isVisible is false for the
        // children of a hidden dialog.
        d.show();
        auto& dialog = static_cast<VELTOANDORNOTTEXTDIALOG&>(d);
        click(&d, "ADDANDBUTTON");
        QLineEdit* editor = nullptr;
        // The list may hold several line edits; the visible one is the editor opened for the new
        // entry.
        for (QLineEdit* e : dialog.LISTAND()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        EXPECT_NE(editor, nullptr);
        // ASSERT_NE cannot be used in a lambda that returns an int, so a plain check guards the
        // typing. OK is clicked either way, so the dialog still closes.
        if (editor) {
            type(editor, QStringLiteral("Brien 50%"));
            // Return ends the editing and hands the text to the list before OK is clicked.
            QTest::keyClick(editor, Qt::Key_Return);
        }
        click(&d, "OKBUTTON");
        return d.result();
    });
    click(window.get(), "SELECTNOTES");

    // Has to exist before PRINTBUTTON is clicked, as it gathers the files which that click opens.
    printtest::OpenedFiles opened;
    // Printing asks twice, for the kind of output and for the file name, so both answers are set
    // up before the click, in that order.
    expectModal(printtest::choosePdf);
    expectModal(testenv::acceptSaveAs());
    click(window.get(), "PRINTBUTTON");
    // Stops the test here if nothing was opened, because first() on an empty list is not allowed.
    ASSERT_EQ(opened.files.size(), 1);
    const QString text = printtest::pdfText(opened.files.first());
    EXPECT_NE(text.indexOf(QString::fromUtf8("ΑΤΖΕΝΤΑ ΡΑΝΤΕΒΟΥ")), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(
                  QString::fromUtf8("Από Ημερομηνία : 01-03-2026 Και Εως Ημερομηνία : 05-03-2026")),
              -1);
    EXPECT_NE(text.indexOf(QString::fromUtf8("Για Ιατρό : [ΑΝΤΩΝΙΟΥ]")), -1);
    EXPECT_NE(text.indexOf(QString::fromUtf8("Για Σχόλια : ")), -1);
    // Only the 18:30 appointment of the to-date: doctor 3, note matched.
    EXPECT_NE(text.indexOf(QStringLiteral("18:30")), -1);
    // Each row that must stay out is looked for by a text only it has: its note or its time.
    EXPECT_EQ(text.indexOf(QString::fromUtf8("ΠΡΩΤΗ ΕΠΙΣΚΕΨΗ")), -1);
    EXPECT_EQ(text.indexOf(QStringLiteral("10:15")), -1);
    EXPECT_EQ(text.indexOf(QStringLiteral("08:00")), -1);
    EXPECT_EQ(text.indexOf(QStringLiteral("11:45")), -1); // "%" is no wildcard
}

// Runs the database test once for each configured data source, with the source in the test's name.
INSTANTIATE_TEST_SUITE_P(Servers, AppointmentPrintDbTest,
                         testing::ValuesIn(testenv::sqlDataSources()), testenv::dataSourceTestName);

} // namespace
