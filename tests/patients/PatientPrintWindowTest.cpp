// The patient print window as a user drives it: its WHERE text, sort column
// and titles for each kind of choice, its enabling rules, and the list and the
// picture printed to PDF on every server.
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>

#include "PatientsDbFixture.h"
#include "PrintWindowSupport.h"
#include "common/TestEnv.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "patients/PatientPrintWindow.h"
#include "printing/reports/ReportPageView.h"

using printtest::click;
using printtest::textsOf;
using printtest::type;
using testenv::expectModal;

namespace {

// Finds a control by its object name, which Qt matches exactly, case included. An unknown name
// gives null and the callers pass the result on unchecked, so a renamed control has to be renamed
// in these tests too.
QWidget* edit(DWPRINTASTHEN& window, const char* name) {
    return window.findChild<QWidget*>(QLatin1String(name));
}

// Selects an entry by its exact text, so a test does not depend on the entry's position. The
// ASSERTs leave only this helper: after a failure the calling test goes on with the combo
// unchanged.
void chooseEntry(DWPRINTASTHEN& window, const char* combo, const char* text) {
    auto* box = window.findChild<QComboBox*>(QLatin1String(combo));
    ASSERT_NE(box, nullptr);
    const int index = box->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
}

TEST(PatientPrintWindow, ChoicesBecomeWhereSortAndTitles) {
    struct Case {
        const char* name;
        std::function<void(DWPRINTASTHEN&)> choose;
        // In order: the WHERE text, the sort column, the title of the range and the title of the
        // extra filters. An empty WHERE text means that all patients are printed.
        printtest::PrintTexts expected;
    };
    const QList<Case> cases = {
        {"nothing chosen",
         [](DWPRINTASTHEN&) {},
         {"", "Asthen.ACode", "Για όλους τους Ασθενείς", ""}},
        {"code 1 range and sex",
         [](DWPRINTASTHEN& w) {
             // No radio button is clicked first because code 1 is the range a new window starts
             // with. Both bounds are inclusive, the sex is added to the WHERE text as its stored
             // code, and its title goes to the second title, apart from the range.
             type(edit(w, "APOCODE1"), "10");
             type(edit(w, "EOSCODE1"), "20");
             click(&w, "CHECKFYLO");
             chooseEntry(w, "COMBOFYLO", "ΑΡΡΕΝ");
         },
         {"Asthen.ACode >= 10 And Asthen.ACode <= 20 And Asthen.AFilo = 1", "Asthen.ACode",
          "Από Κωδικό-1 : 10 Και Εως Κωδικό-1 : 20", "ΓΙΑ ΦΥΛΟ : ΑΡΡΕΝ"}},
        {"only an upper code, a code above 99999",
         [](DWPRINTASTHEN& w) { type(edit(w, "EOSCODE1"), "123456"); },
         {"Asthen.ACode <= 123456", "Asthen.ACode", "Εως Κωδικό-1 : 123456", ""}},
        {"code 2 lower bound",
         [](DWPRINTASTHEN& w) {
             click(&w, "RADIOCODE2");
             // The column is cut to the length of the typed bound before it is compared, here
             // three characters, so AB1 and every longer code that begins with it pass.
             type(edit(w, "APOCODE2"), "AB1");
         },
         {"SubString( Asthen.ACode2, 1, 3 ) >= 'AB1'", "Asthen.ACode2", "Από Κωδικό-2 : AB1", ""}},
        {"code 2 with an apostrophe",
         [](DWPRINTASTHEN& w) {
             click(&w, "RADIOCODE2");
             // The apostrophe is doubled inside the SQL literal only. The cut length stays 3, the
             // number of characters typed and not the 4 in the literal, and the title shows the
             // text as typed.
             type(edit(w, "EOSCODE2"), "O'B");
         },
         {"SubString( Asthen.ACode2, 1, 3 ) <= 'O''B'", "Asthen.ACode2", "Εως Κωδικό-2 : O'B", ""}},
        {"surname range",
         [](DWPRINTASTHEN& w) {
             click(&w, "RADIOEPON");
             // Each bound has its own cut: 2 for ΑΛ and 3 for ΠΑΠ. ΠΑΠΑΔΟΠΟΥΛΟΣ is cut to ΠΑΠ and
             // so stays within the upper bound, where a comparison of the whole name would leave
             // it out.
             type(edit(w, "APOEPON"), "ΑΛ");
             type(edit(w, "EOSEPON"), "ΠΑΠ");
         },
         {"SubString( Asthen.AOnepon, 1, 2 ) >= 'ΑΛ' And SubString( Asthen.AOnepon, 1, 3 ) <= "
          "'ΠΑΠ'",
          "greek_upper(Asthen.AOnepon), Asthen.AOnepon", "Από Επώνυμο : ΑΛ Και Εως Επώνυμο : ΠΑΠ", ""}},
        {"sex with the blank entry, children left empty",
         [](DWPRINTASTHEN& w) {
             // A ticked box filters even when nothing is chosen after it: the blank entry stands
             // for 0 and so does the empty number of children. The first title still speaks of all
             // patients, as it covers the range alone.
             click(&w, "CHECKFYLO");
             click(&w, "CHECKKIDS");
         },
         {"Asthen.AFilo = 0 And Asthen.APaidia = 0", "Asthen.ACode", "Για όλους τους Ασθενείς",
          "ΓΙΑ ΦΥΛΟ :   KAI ΓΙΑ ΑΡΙΘ.ΠΑΙΔΙΩΝ : 0"}},
        {"sex, family status and education",
         [](DWPRINTASTHEN& w) {
             // Three filters at once show the joining: "And" between the conditions and "KAI"
             // between the titles, with no joiner before the first or after the last.
             click(&w, "CHECKFYLO");
             chooseEntry(w, "COMBOFYLO", "ΘΗΛΥ");
             click(&w, "CHECKFAMILY");
             chooseEntry(w, "COMBOFAMILY", "ΕΓΓΑΜΟΣ");
             click(&w, "CHECKEDUCATION");
             chooseEntry(w, "COMBOEDUCATION", "Β'ΒΑΘΜΙΑ");
         },
         {"Asthen.AFilo = 2 And Asthen.AFamily = 2 And Asthen.AEducate = 2", "Asthen.ACode",
          "Για όλους τους Ασθενείς",
          "ΓΙΑ ΦΥΛΟ : ΘΗΛΥ KAI ΓΙΑ ΟΙΚ. ΚΑΤΑΣΤΑΣΗ : ΕΓΓΑΜΟΣ KAI ΓΙΑ ΜΟΡΦΩΣΗ : Β'ΒΑΘΜΙΑ"}},
        {"birth dates left empty",
         [](DWPRINTASTHEN& w) { click(&w, "CHECKBIRTHDATE"); },
         {"", "Asthen.ACode", "Για όλους τους Ασθενείς", ""}},
        {"birth date range",
         [](DWPRINTASTHEN& w) {
             click(&w, "CHECKBIRTHDATE");
             // The dates are typed as digits alone, day, month and year. The upper bound becomes
             // "before midnight of the next day", 31-12-1960 turning into < 1961-01-01, so that a
             // birth date with a time on the last day is still in the range.
             type(edit(w, "APOBIRTHDATE"), "01011950");
             type(edit(w, "EOSBIRTHDATE"), "31121960");
         },
         {"Asthen.AYear >= '1950-01-01 00:00:00.000' And Asthen.AYear < '1961-01-01 00:00:00.000'",
          "Asthen.ACode", "Για όλους τους Ασθενείς",
          "ΓΙΑ ΓΕΝΝΗΣΗ ΑΠΟ : 01-01-1950 ΕΩΣ : 31-12-1960"}},
        {"only an upper birth date",
         [](DWPRINTASTHEN& w) {
             click(&w, "CHECKBIRTHDATE");
             // With no lower date the condition still gets a floor, 0001-01-01, while the title
             // names the upper date only. Compared as text, an empty AYear sorts below that floor
             // and stays out of the range.
             w.setValue(QStringLiteral("EOSBIRTHDATE"), QDate(1960, 12, 31));
         },
         {"Asthen.AYear >= '0001-01-01 00:00:00.000' And Asthen.AYear < '1961-01-01 00:00:00.000'",
          "Asthen.ACode", "Για όλους τους Ασθενείς", "ΓΙΑ ΓΕΝΝΗΣΗ ΕΩΣ : 31-12-1960"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window, so that no choice of an earlier case is left in its texts.
        // The window is shown before the choices because they are made with simulated clicks and
        // typing.
        DWPRINTASTHEN window;
        window.show();
        c.choose(window);
        printtest::expectTexts(textsOf(window), c.expected);
    }
}

TEST(PatientPrintWindow, OptionsEnableTheirControlsAndResetThemWhenLeft) {
    DWPRINTASTHEN window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Εκτυπώσεις Ασθενών"));
    // The value of a radio group is the name of its chosen button in mixed case, although the
    // buttons are looked up in capitals. The comparison is case-sensitive, so the two spellings
    // are not interchangeable here.
    EXPECT_EQ(window.value("RADIOBUTTONGROUP1").toString(), QStringLiteral("RadioCode1"));
    EXPECT_EQ(window.value("RADIOBUTTONGROUP2").toString(), QStringLiteral("RadioAnal"));
    EXPECT_TRUE(edit(window, "APOCODE1")->isEnabled());
    EXPECT_FALSE(edit(window, "APOCODE2")->isEnabled());
    EXPECT_FALSE(edit(window, "EOSEPON")->isEnabled());
    // The filters start with their boxes unticked, so their controls must be disabled until the
    // box is ticked.
    for (const char* name :
         {"COMBOFYLO", "COMBOFAMILY", "COMBOEDUCATION", "NUMBEROFKIDS", "APOBIRTHDATE"})
        EXPECT_FALSE(edit(window, name)->isEnabled()) << name;

    type(edit(window, "APOCODE1"), "10");
    // Leaving a range must clear it as well as disable it. Without the reset, the 10 typed above
    // would remain in a field the user can no longer edit.
    click(&window, "RADIOCODE2");
    EXPECT_FALSE(edit(window, "APOCODE1")->isEnabled());
    EXPECT_EQ(window.value("APOCODE1").toDouble(), 0.0);
    EXPECT_TRUE(edit(window, "APOCODE2")->isEnabled());

    // A combo, a number and a date are each filled so that the reset below is tested on all three
    // kinds of control.
    click(&window, "CHECKFYLO");
    chooseEntry(window, "COMBOFYLO", "ΘΗΛΥ");
    click(&window, "CHECKKIDS");
    type(edit(window, "NUMBEROFKIDS"), "3");
    click(&window, "CHECKBIRTHDATE");
    type(edit(window, "APOBIRTHDATE"), "01011950");
    // The values are checked before the boxes are unticked. Otherwise the zeros expected
    // afterwards would also be found if the choices had never been taken. The combo gives the
    // stored code, 2 for ΘΗΛΥ, and not its text.
    EXPECT_EQ(window.value("COMBOFYLO").toInt(), 2);
    EXPECT_EQ(window.value("NUMBEROFKIDS").toDouble(), 3.0);
    EXPECT_EQ(window.value("APOBIRTHDATE").toDate(), QDate(1950, 1, 1));
    // The second click on each box unticks it, which must return its control to the empty value: 0
    // for the combo and the number, an invalid date for the date.
    for (const char* check : {"CHECKFYLO", "CHECKKIDS", "CHECKBIRTHDATE"})
        click(&window, check);
    EXPECT_EQ(window.value("COMBOFYLO").toInt(), 0);
    EXPECT_EQ(window.value("NUMBEROFKIDS").toDouble(), 0.0);
    EXPECT_FALSE(window.value("APOBIRTHDATE").toDate().isValid());
    EXPECT_FALSE(edit(window, "COMBOFYLO")->isEnabled());
}

// Seeds four patients and three clinical-picture visits, and prints through the real dialogs to a
// PDF whose text the tests search. Handlers for dialogs that open before the destination dialog
// have to be queued before printPdf is called, because it queues its own two and then clicks at
// once.
class PatientPrintDbTest : public PatientsDbFixture {
protected:
    void SetUp() override {
        PatientsDbFixture::SetUp();
        // Without this return, the inserts would run after a skipped or failed base SetUp.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The birth dates lie on both sides of one limit: up to 31-12-1960 keeps code 10, born
        // that day, and drops code 20, born the day after. Code order and surname order differ
        // too, code 20 being ΑΛΕΞΙΟΥ, so a wrong sort shows in the printed text.
        run(QStringLiteral(
            "INSERT INTO Asthen (ACode, ACode2, AOnepon, AFilo, AYear, ASmoke) VALUES "
            "(10, 'A1', 'ΠΑΠΑΔΟΠΟΥΛΟΣ ΝΙΚΟΣ', 1, '1960-12-31 00:00:00.000', 0), "
            "(15, 'B2', 'ΠΑΠΑΣ ΓΙΩΡΓΟΣ', 1, '1955-05-05 00:00:00.000', 0), "
            "(20, 'A3', 'ΑΛΕΞΙΟΥ ΜΑΡΙΑ', 2, '1961-01-01 00:00:00.000', 0), "
            "(123456, 'C4', 'ΒΑΣΙΛΕΙΟΥ ΕΛΕΝΗ', 2, '', 12)"));
        // The later visit of 123456 is inserted first, so taking the last row inserted would give
        // 10-01-2026 in place of 05-03-2026.
        run(QStringLiteral(
            "INSERT INTO Klpict (ACode, KDate) VALUES (123456, '2026-03-05 00:00:00.000'), "
            "(123456, '2026-01-10 00:00:00.000'), (10, '2025-11-02 00:00:00.000')"));
    }
    // Prints through the destination dialog's PDF choice; the PDF's text.
    QString printPdf(DWPRINTASTHEN& window) {
        // The collector is created before the click, since the file is opened while the print is
        // still running inside it.
        printtest::OpenedFiles opened;
        // The handlers are queued in the order the dialogs open: first the destination, then the
        // file name.
        expectModal(printtest::choosePdf);
        expectModal(testenv::acceptSaveAs());
        click(&window, "PRINTBUTTON");
        // ASSERT cannot be used in a function that returns a value, so this failure is recorded
        // and the line below covers the empty list itself. The caller then searches an empty text.
        EXPECT_EQ(opened.files.size(), 1);
        return opened.files.isEmpty() ? QString() : printtest::pdfText(opened.files.first());
    }
};

TEST_P(PatientPrintDbTest, TheListPrintsTheRangeAndFiltersWithTheirTitles) {
    // The window is made by its class name through the registry, and the cast gives null if the
    // name yields another class. It has no parent, so the unique_ptr below takes over deleting it.
    auto* made = qobject_cast<DWPRINTASTHEN*>(
        ClassRegistry::create(QStringLiteral("DWPRINTASTHEN"), nullptr));
    ASSERT_NE(made, nullptr);
    std::unique_ptr<DWPRINTASTHEN> window(made);
    window->show();
    click(window.get(), "RADIOEPON");
    // The same text in both bounds selects the surnames that begin with it. Codes 10 and 15
    // remain, and both were born before 1961, so the date limit keeps them.
    type(edit(*window, "APOEPON"), "ΠΑΠ");
    type(edit(*window, "EOSEPON"), "ΠΑΠ");
    click(window.get(), "CHECKBIRTHDATE");
    type(edit(*window, "EOSBIRTHDATE"), "31121960");
    const QString text = printPdf(*window);
    EXPECT_NE(text.indexOf(QString::fromUtf8("ΚΑΤΑΛΟΓΟΣ ΑΣΘΕΝΩΝ")), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(QString::fromUtf8("Από Επώνυμο : ΠΑΠ Και Εως Επώνυμο : ΠΑΠ")), -1);
    EXPECT_NE(text.indexOf(QString::fromUtf8("ΓΙΑ ΓΕΝΝΗΣΗ ΕΩΣ : 31-12-1960")), -1);
    const int papadopoulos = text.indexOf(QString::fromUtf8("ΠΑΠΑΔΟΠΟΥΛΟΣ ΝΙΚΟΣ"));
    // If this name were missing, its index of -1 would fail the order check below, so it needs no
    // presence check of its own.
    const int papas = text.indexOf(QString::fromUtf8("ΠΑΠΑΣ ΓΙΩΡΓΟΣ"));
    EXPECT_NE(papadopoulos, -1);    // born on the to-date itself
    EXPECT_LT(papadopoulos, papas); // sorted by name
    EXPECT_EQ(text.indexOf(QString::fromUtf8("ΑΛΕΞΙΟΥ")), -1);
    EXPECT_EQ(text.indexOf(QString::fromUtf8("ΒΑΣΙΛΕΙΟΥ")), -1);

    // The window stays with its choices for the next print: the whole list now.
    click(window.get(), "RADIOCODE1");
    // The box was ticked for the first print, so this click unticks it and takes the date limit
    // away. Going back to code 1 has already dropped the surname range.
    click(window.get(), "CHECKBIRTHDATE");
    const QString all = printPdf(*window);
    EXPECT_NE(all.indexOf(QString::fromUtf8("Για όλους τους Ασθενείς")), -1) << all.toStdString();
    EXPECT_NE(all.indexOf(QStringLiteral("123456")), -1);
    // The whole list is in code order again: code 10 comes before code 20, where the surname order
    // of the first print would put ΑΛΕΞΙΟΥ ahead.
    EXPECT_LT(all.indexOf(QString::fromUtf8("ΠΑΠΑΔΟΠΟΥΛΟΣ")),
              all.indexOf(QString::fromUtf8("ΑΛΕΞΙΟΥ")));
}

TEST_P(PatientPrintDbTest, ThePictureShowsTheChosenSections) {
    DWPRINTASTHEN window;
    window.show();
    // Of the seeded codes only 123456 is at or above 100000, so a single patient's picture is
    // printed.
    type(edit(window, "APOCODE1"), "100000");
    click(&window, "RADIOPICT");
    // Every section but the personal history.
    expectModal([](QDialog& options) {
        options.show();
        // The section boxes start ticked, so one click switches the personal history off and
        // leaves the others on.
        click(&options, "SHOWATOM");
        click(&options, "OKBUTTON");
        return options.result();
    });
    // The options handler queued above comes first, followed by the two that printPdf queues,
    // which matches the order of the dialogs: sections, destination, file name.
    const QString text = printPdf(window);
    EXPECT_NE(text.indexOf(QString::fromUtf8("ΕΙΚΟΝΑ ΑΣΘΕΝΩΝ")), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(QString::fromUtf8("ΒΑΣΙΛΕΙΟΥ ΕΛΕΝΗ")), -1);
    EXPECT_EQ(text.indexOf(QString::fromUtf8("ΠΑΠΑΔΟΠΟΥΛΟΣ")), -1);
    // The latest clinical-picture visit of a code above 99999.
    EXPECT_NE(text.indexOf(QString::fromUtf8("Κλινική Εικόνα: τελευταία επίσκεψη 05-03-2026")), -1);
    // No examination is seeded for this patient, so the section is still printed, with a dash
    // where the date would be.
    EXPECT_NE(text.indexOf(QString::fromUtf8("Εξετάσεις: τελευταία επίσκεψη -")), -1);
    EXPECT_EQ(text.indexOf(QString::fromUtf8("Ατομικό:")), -1);
}

TEST_P(PatientPrintDbTest, ALeftDialogPrintsNothingAndNoSectionPrintsThePatientsAlone) {
    DWPRINTASTHEN window;
    window.show();
    click(&window, "RADIOPICT");
    printtest::OpenedFiles opened;
    // Left with Escape: neither the destination nor the report runs.
    expectModal([](QDialog& options) {
        options.show();
        // The key goes to a box inside the dialog, as it would from a keyboard, and has to reach
        // the dialog from there.
        QTest::keyClick(options.findChild<QWidget*>(QStringLiteral("SHOWFIRST")), Qt::Key_Escape);
        return options.result();
    });
    // Only the options handler is queued for this click, since leaving that dialog must end the
    // print before any other opens.
    click(&window, "PRINTBUTTON");
    EXPECT_TRUE(opened.files.isEmpty());
    // Every box unticked: the picture prints with every section off.
    expectModal([](QDialog& options) {
        options.show();
        // A click toggles a box, so the loop leaves every section off only because all of them
        // start ticked.
        for (QCheckBox* box : options.findChildren<QCheckBox*>())
            click(&options, box->objectName());
        click(&options, "OKBUTTON");
        return options.result();
    });
    const QString text = printPdf(window);
    EXPECT_NE(text.indexOf(QString::fromUtf8("ΕΙΚΟΝΑ ΑΣΘΕΝΩΝ")), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(QString::fromUtf8("ΒΑΣΙΛΕΙΟΥ ΕΛΕΝΗ")), -1);
    // The colon belongs to the section line, so its absence shows that the section was not printed
    // at all, and not merely that it had no visit.
    EXPECT_EQ(text.indexOf(QString::fromUtf8("Κλινική Εικόνα:")), -1) << "no section";
    EXPECT_EQ(text.indexOf(QString::fromUtf8("Εξετάσεις:")), -1);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// To the screen: the preview opens readable, over most of the screen with the
// page as wide as the window (not as small as its tool bar, the whole page
// shrunk into it), under the title of the print and its destination.
TEST_P(PatientPrintDbTest, ThePreviewOnTheScreenOpensReadable) {
    DWPRINTASTHEN window;
    printtest::bringUp(window);
    // The destination comes with the screen ticked and focused: Return prints there.
    expectModal([](QDialog& destination) {
        printtest::bringUp(destination);
        QWidget* focused = QApplication::focusWidget();
        // Focus on the screen button is what makes a bare Return choose the screen; the key below
        // is sent to whatever has the focus, as a keyboard would.
        EXPECT_EQ(focused, destination.findChild<QWidget*>(QStringLiteral("SCREENBUTTON")))
;
        QTest::keyClick(focused ? focused : &destination, Qt::Key_Return);
        return destination.result();
    });
    QString title;
    QSize size;
    // These starting values fail the checks at the end, so a preview without a page view is
    // reported and cannot pass by default.
    ReportPageView::ZoomMode zoom = ReportPageView::ZoomMode::Custom;
    double factor = 0;
    expectModal([&](QDialog& preview) {
        printtest::bringUp(preview);
        title = preview.windowTitle();
        // Title, size and zoom are copied out while the preview is open, because the checks run
        // after the print has returned and the dialog has closed.
        size = preview.size();
        if (auto* pages = preview.findChild<ReportPageView*>()) {
            zoom = pages->zoomMode();
            factor = pages->zoomFactor();
        }
        // Left with Escape.
        QWidget* focused = QApplication::focusWidget();
        // Escape goes to the focused widget and not to the dialog, so the test also fails if a
        // control inside the preview keeps the key to itself.
        QTest::keyClick(focused ? focused : &preview, Qt::Key_Escape);
        EXPECT_FALSE(preview.isVisible());
        return preview.result();
    });
    // Return in the window's first field presses its default button, "Εκτύπωση".
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    // This one key runs the whole print: the destination and the preview open and close within the
    // call, which is why both handlers were queued beforehand and the results can be read straight
    // after it.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(title, QString::fromUtf8("Εκτυπώσεις Ασθενών στην Οθόνη"));
    const QRect screen = window.screen()->availableGeometry();
    // Two thirds of the available screen is the least accepted: on an area of 1920 by 1080 the
    // preview must measure at least 1280 by 720.
    EXPECT_GE(size.width(), screen.width() * 2 / 3) << size.width();
    EXPECT_GE(size.height(), screen.height() * 2 / 3) << size.height();
    EXPECT_EQ(zoom, ReportPageView::ZoomMode::FitToWidth);
    // Fit-to-width alone would also hold in a tiny window, so the resulting scale is checked as
    // well.
    EXPECT_GT(factor, 0.5);
}

// "Εκτύπωση" is the window's default button: Enter in a field that leaves the
// key to the window prints, as the button drawn for Enter says.
TEST_P(PatientPrintDbTest, EnterInAFieldPrintsThroughTheDefaultButton) {
    DWPRINTASTHEN window;
    window.show();
    click(&window, "RADIOEPON");
    type(edit(window, "APOEPON"), "ΠΑΠ");
    printtest::OpenedFiles opened;
    expectModal(printtest::choosePdf);
    expectModal(testenv::acceptSaveAs());
    // The key is sent to the text field and not to the button, so a print happens only if the
    // field passes Return on and the window presses its default button. All the dialogs run inside
    // this call.
    QTest::keyClick(edit(window, "APOEPON"), Qt::Key_Return);
    // This has to be fatal, because the next line takes the first file and the list must not be
    // empty there.
    ASSERT_EQ(opened.files.size(), 1);
    EXPECT_NE(printtest::pdfText(opened.files.first()).indexOf(QString::fromUtf8("ΠΑΠΑΔΟΠΟΥΛΟΣ")), -1);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// Only the database tests are repeated for each data source. The two plain tests of texts and
// enabling use no fixture and run once.
INSTANTIATE_TEST_SUITE_P(Servers, PatientPrintDbTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
