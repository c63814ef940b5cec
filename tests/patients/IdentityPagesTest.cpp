// The three identity pages of the patient window, built as the patient window
// builds them (by class name, into a record window over Asthen), driven as a
// user: type, pick, tick, click OK, then read the row back; on SQLite and
// PostgreSQL.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/RuntimeDefaults.h"
#include "framework/OpenWindowRegistry.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRecordWindow.h"
#include "model/FixedArrays.h"
#include "patients/IdentityPageGeneral.h"
#include "patients/PatientsDbFixture.h"
#include "sql/SqlQueries.h"

// A record window over Asthen with no pages, for pages made after it has read
// its row.
class DWIDENTITYBAREFIXTURE : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    // The table, key column and insert statement are set in the constructor, so they are known
    // before the window reads its row. The tests open only rows that already exist.
    explicit DWIDENTITYBAREFIXTURE(QWidget* owner = nullptr) : VELTOSQLMAINWINDOW(owner) {
        CTABLE = QStringLiteral("Asthen");
        CKEYFIELDNAME = QStringLiteral("ACode");
        CINSERTINTO = QStringLiteral("INSERT INTO Asthen DEFAULT VALUES");
    }
};

// Registering the class lets the tests open the window by its name, as they pass only a string.
TOLVARIN_REGISTER_CLASS(DWIDENTITYBAREFIXTURE, VELTOSQLMAINWINDOW, QWidget)

// The same window holding the three pages, made as the patient window makes
// them, before it reads its row.
class DWIDENTITYFIXTURE : public DWIDENTITYBAREFIXTURE {
    Q_OBJECT
public:
    // The base constructor has set the table and key by the time the controls and pages are made.
    // The pages exist before the row is read, unlike in the bare window.
    explicit DWIDENTITYFIXTURE(QWidget* owner = nullptr) : DWIDENTITYBAREFIXTURE(owner) {
        declareControls({{QStringLiteral("AONEPON"),
                          ControlKind::Text,
                          {QStringLiteral("Ονοματεπώνυμο")},
                          QStringLiteral("AOnepon")}});
        // The order here fixes the tab indexes that showPage uses: 0 for ID, 1 for ID2 and 2 for
        // ID3.
        const char* pages[][2] = {
            {"TABCONTROLASTHENID", "ID"}, {"TABCONTROLID2", "ID2"}, {"TABCONTROLID3", "ID3"}};
        for (const auto& page : pages) {
            // The window is passed as the owner, which is how a page made by name alone gets to
            // the record window it belongs to.
            auto* widget =
                qobject_cast<QWidget*>(ClassRegistry::create(QString::fromLatin1(page[0]), this));
            tabs()->addTab(widget, QString::fromLatin1(page[1]));
        }
    }
};

TOLVARIN_REGISTER_CLASS(DWIDENTITYFIXTURE, DWIDENTITYBAREFIXTURE, QWidget)

namespace {

// Opens record windows in an MDI area and works them through real mouse and key events, so that
// the controls' own input rules take part. Results are read from the table, not from the window.
class IdentityPages : public PatientsDbFixture {
protected:
    void SetUp() override {
        PatientsDbFixture::SetUp();
        // After a skip or failure in the base SetUp the area is never made, which is why TearDown
        // checks it for null.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Accepts every activity entry and keeps nothing, so the tests need no activity log of
        // their own.
        setRecordActivityLogger([](int, const QString&, qint64, const QString&) { return true; });
        area = std::make_unique<QMdiArea>();
        area->resize(1280, 1024);
        area->show();
    }
    // Runs after a skipped or failed SetUp too. The windows go first, then the area, then the
    // registry of open windows, so that the next test finds no trace of these. subWindowList
    // returns a copy, so deleting inside the loop does not disturb it.
    void TearDown() override {
        setRecordActivityLogger({});
        if (area)
            for (QMdiSubWindow* sub : area->subWindowList())
                delete sub;
        area.reset();
        AppOpenWindowsRegistry.clear();
        PatientsDbFixture::TearDown();
    }

    // Mode 2 opens the row for editing and mode 3 for viewing only. The code goes in twice, as the
    // window's key and inside the opening.
    VELTOSQLMAINWINDOW* open(int mode, qint64 code,
                             const QString& windowClass = QStringLiteral("DWIDENTITYFIXTURE")) {
        RecordOpening opening;
        opening.mode = mode;
        opening.key = code;
        return VELTOSQLOPENMAINWINDOW(windowClass, area.get(), QStringLiteral("ASTHEN"), code,
                                      opening);
    }
    // A control that is not found is reported by name and comes back as null; the test does not
    // stop here. Where two pages use the same name this gives just one of them, so AMEMO is looked
    // up with findChildren instead.
    template <typename T> static T* control(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // A widget on a hidden page does not take the keyboard focus, so a page is shown before
    // anything is typed on it.
    static void showPage(VELTOSQLMAINWINDOW* window, int index) {
        window->tabs()->setCurrentIndex(index);
    }
    // Key presses with their text, Greek letters included.
    static void keyText(QWidget* target, const QString& text) {
        // QTest's keyClicks turns characters into Latin-1, which has no Greek, so the events are
        // built here. The key code is Key_unknown, so the controls must go by the event's text.
        // One press and release per character lets a length limit act on each key.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    }
    // Selects and deletes the old content first, so the field ends up with the typed text alone,
    // as far as the control accepts it.
    static void type(QWidget* window, const char* name, const QString& text) {
        auto* edit = control<QLineEdit>(window, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        keyText(edit, text);
    }
    static void tick(QWidget* window, const char* name) {
        auto* box = control<QCheckBox>(window, name);
        // Clicks near the left edge, where the box is drawn. The middle of a wide check box can
        // lie beyond its label, where a click does nothing.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }
    // Picks a row of a combo with the keyboard, as a user who opens it does.
    static void pick(QWidget* window, const char* name, const QString& text) {
        auto* combo = control<QComboBox>(window, name);
        combo->setFocus();
        // Home gives a known start at the first row. The loop takes at most count steps down, so a
        // text the list does not have ends in a failed check rather than an endless loop.
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentText(), text) << name;
    }
    // After this click the tests read only the database, so nothing depends on the window still
    // being open.
    static void ok(QWidget* window) {
        QTest::mouseClick(control<QPushButton>(window, "OKButton"), Qt::LeftButton);
    }
    // The name is joined into the statement as it is, so it must be a plain column name. The value
    // comes back as a QVariant and each caller converts it, since servers may return the same
    // number in different types.
    static QVariant column(qint64 code, const QString& name) {
        return VELTOSQLSELECTSTRING(QStringLiteral("SELECT ") + name +
                                    QStringLiteral(" FROM Asthen WHERE ACode = ") +
                                    QString::number(code));
    }

    std::unique_ptr<QMdiArea> area;
};

// The age is the difference of the two years, padded to three places: 2024 - 1950 gives " 74" on
// the day before the birthday as well as on it.
TEST(PatientAge, OnlyTheYearsCount) {
    struct Case {
        QDate birth;
        QDate today;
        const char* text;
    };
    // The empty date is invalid and reads as unknown. A birth later in the same year gives 2024 -
    // 2024 = 0 and is accepted; only a later year, 2024 - 2025 = -1, gives the wrong-date text.
    const Case cases[] = {
        {{}, {2024, 6, 15}, "ΑΓΝΩΣΤΗ ΗΛΙΚΙΑ"},
        {{1950, 6, 15}, {2024, 6, 14}, " 74 Ετών"}, // the birthday plays no part
        {{1950, 6, 15}, {2024, 6, 15}, " 74 Ετών"},
        {{1980, 12, 31}, {2025, 1, 1}, " 45 Ετών"},
        {{2024, 12, 31}, {2025, 1, 1}, "  1 Ετών"}, // born on the last day of last year
        {{2024, 6, 16}, {2024, 6, 15}, "  0 Ετών"}, // later this year: still this year
        {{2024, 1, 1}, {2024, 6, 15}, "  0 Ετών"},
        {{1900, 1, 1}, {2025, 6, 1}, "125 Ετών"},
        {{2025, 1, 1}, {2024, 12, 31}, "ΛΑΘΟΣ ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ"}, // next year
    };
    for (const Case& c : cases)
        EXPECT_EQ(patientAgeText(c.birth, c.today), QString::fromUtf8(c.text))
            << c.birth.toString(Qt::ISODate).toStdString() << " on "
            << c.today.toString(Qt::ISODate).toStdString();
}

// Checks both directions: stored codes shown as texts when the window opens, and typed, picked or
// ticked values stored at OK.
TEST_P(IdentityPages, GeneralDataTypedAndPickedReachTheRow) {
    // Sex male, an education code no list row has, family status NULL.
    run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon, AFilo, AEducate, AFamily) VALUES (7, "
                       "'ΠΑΠΑΣ', 1, 9, NULL)"));
    VELTOSQLMAINWINDOW* w = open(2, 7);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tabs()->tabText(0), QStringLiteral("ID"));
    EXPECT_EQ(control<QComboBox>(w, "AFILO")->currentText(), QStringLiteral("ΑΡΡΕΝ"));
    // Code 9 has no row in the fixed list, so the combo gets one more row with the code itself.
    // Without it, saving could lose a value the user never touched.
    QStringList education;
    for (int i = 0; i < control<QComboBox>(w, "AEDUCATE")->count(); ++i)
        education << control<QComboBox>(w, "AEDUCATE")->itemText(i);
    EXPECT_EQ(education, QStringList({QStringLiteral(" "), QStringLiteral("Γ'ΒΑΘΜΙΑ"),
                                      QStringLiteral("Β'ΒΑΘΜΙΑ"), QStringLiteral("A'ΒΑΘΜΙΑ"),
                                      QStringLiteral("ΑΝΑΛΦΑΒΗΤΟΣ"), QStringLiteral("9")}))
        << "the stored code stays on show";

    pick(w, "AFILO", QStringLiteral("ΘΗΛΥ"));
    // The third digit is refused as it is typed, so 12 stays in the field and 12 is stored.
    type(w, "APAIDIA", QStringLiteral("123")); // a column of two places
    EXPECT_EQ(control<QLineEdit>(w, "APAIDIA")->text(), QStringLiteral("12"));
    type(w, "AADDRESS", QStringLiteral("Οδός Ερμού 5"));
    type(w, "ATEL2", QStringLiteral("2101234567"));
    type(w, "SD_B", QStringLiteral("αδελφή"));
    tick(w, "AAUTONOSO");
    tick(w, "ASD_B");
    // AFAT_F is left unticked on purpose; its column is expected to read 0 beside the 1 of AFat_m.
    tick(w, "AFAT_M");
    type(w, "AEMFANISI", QStringLiteral("45"));
    type(w, "ASDYTYPE", QStringLiteral("2"));
    ok(w);

    const QList<std::pair<const char*, QString>> expected = {
        {"AFilo", QStringLiteral("2")},          {"AEducate", QStringLiteral("9")},
        {"APaidia", QStringLiteral("12")},       {"AAddress", QStringLiteral("Οδός Ερμού 5")},
        {"ATel2", QStringLiteral("2101234567")}, {"SD_b", QStringLiteral("αδελφή")},
        {"AAutonoso", QStringLiteral("1")},      {"ASd_b", QStringLiteral("1")},
        {"AFat_m", QStringLiteral("1")},         {"AFat_f", QStringLiteral("0")},
        {"AEmfanisi", QStringLiteral("45")},     {"ASdytype", QStringLiteral("2")},
    };
    // Compared as numbers, so 12 and 12.00 count as the same whatever form the server returns.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(column(7, QString::fromLatin1(name)).toString().toDouble(), value.toDouble())
            << name;
    // The address is no number and converts to 0, so it needs this second check as text.
    EXPECT_EQ(column(7, QStringLiteral("AAddress")).toString(), QStringLiteral("Οδός Ερμού 5"));
    // The row started with NULL here. An empty value is accepted too, but a code from the list
    // would mean that the untouched combo had written one.
    EXPECT_TRUE(column(7, QStringLiteral("AFamily")).isNull() ||
                column(7, QStringLiteral("AFamily")).toString().isEmpty())
        << "an untouched combo that could not show its value writes nothing";
}

// Checks that the age label changes with the typing itself, with no save or change of page.
TEST_P(IdentityPages, TheAgeFollowsTheBirthDateAsItIsTyped) {
    run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (8, 'ΝΕΟΣ')"));
    VELTOSQLMAINWINDOW* w = open(2, 8);
    ASSERT_TRUE(w);
    auto* page = w->findChild<TABCONTROLASTHENID*>();
    ASSERT_TRUE(page);
    // Fixes the day the age is counted from, so the result does not depend on when the test runs.
    // SHOWAGE then counts again, as setting the day is not relied on to do so.
    page->setAgeDay(QDate(2024, 6, 15));
    page->SHOWAGE();
    auto* age = control<QLabel>(w, "AGETEXT");
    EXPECT_EQ(age->text(), QStringLiteral("ΑΓΝΩΣΤΗ ΗΛΙΚΙΑ"));

    auto* birth = control<RIGHTSLE>(w, "XAYEAR");
    birth->setFocus();
    // Home puts the cursor at the first digit. The digits are day, month and year without
    // separators, so 16061950 is 16 June 1950, one day after the birthday would count on the fixed
    // day.
    QTest::keyClick(birth, Qt::Key_Home);
    QTest::keyClicks(birth, QStringLiteral("16061950"));
    EXPECT_EQ(birth->property("value").toDate(), QDate(1950, 6, 16));
    EXPECT_EQ(age->text(), QStringLiteral(" 74 Ετών")) << "the years alone, the birthday not yet come";
    QTest::keyClick(birth, Qt::Key_Home);
    // The birth year 2025 lies after the fixed year 2024, so the label turns to the wrong-date
    // text.
    QTest::keyClicks(birth, QStringLiteral("15062025"));
    EXPECT_EQ(age->text(), QStringLiteral("ΛΑΘΟΣ ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ"));
}

// The answer combos store 0 for ΑΓΝΩΣΤΟ, 1 for ΝΑΙ and 2 for ΟΧΙ. The row starts with all three
// kinds and with some answers not set, so the button has to change every kind of start to 2.
TEST_P(IdentityPages, NoToAllAnswersNoAndTheRowGetsItAtOk) {
    // Mixed answers with their years; the button must leave the years alone.
    run(QStringLiteral(
        "INSERT INTO Asthen (ACode, APagreas, APagetos, ADiaviti, AKrot, AFoto, AFotetos, "
        "AEminArxi) VALUES (9, 1, 1999, 0, 2, 1, 2010, 13)"));
    VELTOSQLMAINWINDOW* w = open(2, 9);
    ASSERT_TRUE(w);
    showPage(w, 1);
    EXPECT_EQ(w->tabs()->tabText(1), QStringLiteral("ID2"));
    const QStringList answers = {"APAGREAS", "ADIAVITI", "ADISLEPID", "AYPERRIX",  "AYPOKOMA",
                                 "AKETOX2",  "AKROT",    "AS_N",      "AYPERTASI", "AYPOGLIK",
                                 "AAEE",     "AKANEPAR", "ANEFRO",    "AOFTHALMO", "AFOTO"};
    for (const QString& name : answers) {
        auto* combo = control<QComboBox>(w, name.toLatin1().constData());
        ASSERT_TRUE(combo);
        // Checked with ASSERT, so a combo without its three rows stops the test before the texts
        // are compared.
        ASSERT_EQ(combo->count(), 3) << name.toStdString();
        EXPECT_EQ(
            QStringList({combo->itemText(0), combo->itemText(1), combo->itemText(2)}),
            QStringList({QStringLiteral("ΑΓΝΩΣΤΟ"), QStringLiteral("ΝΑΙ"), QStringLiteral("ΟΧΙ")}));
    }
    EXPECT_EQ(control<QComboBox>(w, "APAGREAS")->currentText(), QStringLiteral("ΝΑΙ"));

    auto* button = control<QPushButton>(w, "NOTOALLBUTTON");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton); // twice is once
    for (const QString& name : answers)
        EXPECT_EQ(control<QComboBox>(w, name.toLatin1().constData())->currentText(),
                  QStringLiteral("ΟΧΙ"))
            << name.toStdString();
    EXPECT_EQ(control<QLineEdit>(w, "APAGETOS")->text(), QStringLiteral("1999"));
    // The screen shows ΟΧΙ by now, but the row still holds the 1 it was inserted with; only OK
    // writes.
    EXPECT_EQ(column(9, QStringLiteral("APagreas")).toDouble(), 1)
        << "the button itself stores nothing";

    // An answer picked after the button must win over it, so ADIAVITI ends as 0 while the other
    // fourteen end as 2.
    pick(w, "ADIAVITI", QStringLiteral("ΑΓΝΩΣΤΟ")); // a user's own answer after the button
    ok(w);
    // The control names serve as column names here. Unquoted names ignore case in SQLite and
    // PostgreSQL, so APAGREAS finds APagreas.
    for (const QString& name : answers)
        EXPECT_EQ(column(9, name).toDouble(), name == "ADIAVITI" ? 0 : 2) << name.toStdString();
    EXPECT_EQ(column(9, QStringLiteral("APagetos")).toDouble(), 1999);
    EXPECT_EQ(column(9, QStringLiteral("AFotetos")).toDouble(), 2010);
    EXPECT_EQ(column(9, QStringLiteral("AEminArxi")).toDouble(), 13);
}

// AMEMO is on two pages under one name and stands for one column, so the two edits must agree
// while typing, not just after saving.
TEST_P(IdentityPages, HabitsAndTheCommentsSharedByTwoPages) {
    run(QStringLiteral("INSERT INTO Asthen (ACode, AMemo) VALUES (10, 'παλιό σχόλιο')"));
    VELTOSQLMAINWINDOW* w = open(2, 10);
    ASSERT_TRUE(w);
    QList<QPlainTextEdit*> memos = w->findChildren<QPlainTextEdit*>(QStringLiteral("AMEMO"));
    // Needed before at(0) and at(1) are used below.
    ASSERT_EQ(memos.size(), 2);
    for (QPlainTextEdit* memo : memos)
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("παλιό σχόλιο"));

    showPage(w, 2);
    type(w, "ASMOKE", QStringLiteral("20"));
    // The field edit in its column's length and decimals (N 6,2 and N 4,1):
    // two decimals at most, one; either decimal key types the program's separator.
    type(w, "AINOPNEMA", QStringLiteral("1,255"));
    // Six places with two decimals leave three for the whole part, hence the two spaces before the
    // 1. The last 5 of 1,255 is refused as a third decimal.
    EXPECT_EQ(control<QLineEdit>(w, "AINOPNEMA")->text(), QStringLiteral("  1") + AppRuntime.decimalSeparator + "25");
    type(w, "AHBAR", QStringLiteral("7.35"));
    // Four places with one decimal leave two for the whole part. The 5 is dropped as it is typed,
    // not rounded, so 7.35 gives 7.3 and not 7.4.
    EXPECT_EQ(control<QLineEdit>(w, "AHBAR")->text(), QStringLiteral(" 7") + AppRuntime.decimalSeparator + "3");
    type(w, "ACALORIES", QStringLiteral("1800"));
    // The number and its box are stored separately: AInsulin must be 6 while AInsulStar stays 0.
    type(w, "AINSULIN", QStringLiteral("6")); // months, with the insulin box unticked
    tick(w, "ADISKSTAR");
    type(w, "AALLA", QStringLiteral("μετφορμίνη"));
    // The comments typed on the habits page are those of the history page.
    QPlainTextEdit* habitsMemo = memos.at(0)->isVisibleTo(w) ? memos.at(0) : memos.at(1);
    // The order in which findChildren returns the two memos is not relied on; the one on the page
    // now shown is the habits memo, and the other is the history memo.
    QPlainTextEdit* historyMemo = habitsMemo == memos.at(0) ? memos.at(1) : memos.at(0);
    habitsMemo->setFocus();
    // Ctrl+End moves to the end of the whole text, so the typing adds to the old comment instead
    // of going in front of it.
    QTest::keyClick(habitsMemo, Qt::Key_End, Qt::ControlModifier);
    keyText(habitsMemo, QStringLiteral(", νέο"));
    // The other page's memo already has the new text, before OK is clicked.
    EXPECT_EQ(historyMemo->toPlainText(), QStringLiteral("παλιό σχόλιο, νέο"));
    ok(w);

    const QList<std::pair<const char*, double>> expected = {
        {"ASmoke", 20},  {"AInopnema", 1.25}, {"AHbar", 7.3},   {"ACalories", 1800},
        {"AInsulin", 6}, {"AInsulStar", 0},   {"ADiskStar", 1}, {"ADiskia", 0},
    };
    // The two decimal values come back as 1.25 and 7.3, so the separator used on screen does not
    // reach the stored number.
    for (const auto& [name, value] : expected)
        EXPECT_DOUBLE_EQ(column(10, QString::fromLatin1(name)).toDouble(), value) << name;
    EXPECT_EQ(column(10, QStringLiteral("AAlla")).toString(), QStringLiteral("μετφορμίνη"));
    EXPECT_EQ(column(10, QStringLiteral("AMemo")).toString(), QStringLiteral("παλιό σχόλιο, νέο"));
}

// Mode 3 must reach all three pages, including those not shown, and the button as well as the
// fields.
TEST_P(IdentityPages, ViewModeDisablesEveryPageControl) {
    run(QStringLiteral("INSERT INTO Asthen (ACode, APagreas) VALUES (11, 1)"));
    VELTOSQLMAINWINDOW* w = open(3, 11);
    ASSERT_TRUE(w);
    // Looked up as plain QWidget, because the names belong to different kinds of control.
    for (const char* name :
         {"AFILO", "XAYEAR", "ASD_F", "APAGREAS", "NOTOALLBUTTON", "XASAKDATE", "ASMOKE"})
        EXPECT_FALSE(control<QWidget>(w, name)->isEnabled()) << name;
    for (QPlainTextEdit* memo : w->findChildren<QPlainTextEdit*>(QStringLiteral("AMEMO")))
        EXPECT_FALSE(memo->isEnabled());
    // OK can still be clicked in this mode, and the stored answer must come through unchanged.
    ok(w);
    EXPECT_EQ(column(11, QStringLiteral("APagreas")).toDouble(), 1);
}

// The bare window has read its row before the page exists, so the page must fetch the values and
// the mode from the window when it is made.
TEST_P(IdentityPages, APageMadeAfterTheRowWasReadShowsItAndFollowsTheMode) {
    run(QStringLiteral("INSERT INTO Asthen (ACode, AKrot, AEminStop) VALUES (12, 1, 50)"));
    // Viewing comes first because it leaves the row alone: both rounds then start from AKrot = 1.
    // The editing round stores 2, which would make the ΝΑΙ check fail in a round after it.
    for (const int mode : {3, 2}) {
        VELTOSQLMAINWINDOW* w = open(mode, 12, QStringLiteral("DWIDENTITYBAREFIXTURE"));
        ASSERT_TRUE(w);
        // The window is the page's owner, its only link to the row already read; no call to read
        // the row again follows.
        auto* page =
            qobject_cast<QWidget*>(ClassRegistry::create(QStringLiteral("TABCONTROLID2"), w));
        ASSERT_TRUE(page);
        w->tabs()->addTab(page, QStringLiteral("ID2"));
        EXPECT_EQ(control<QComboBox>(w, "AKROT")->currentText(), QStringLiteral("ΝΑΙ")) << mode;
        EXPECT_EQ(control<QLineEdit>(w, "AEMINSTOP")->text(), QStringLiteral("50")) << mode;
        EXPECT_EQ(control<QComboBox>(w, "AKROT")->isEnabled(), mode == 2);
        if (mode == 2)
            pick(w, "AKROT", QStringLiteral("ΟΧΙ"));
        ok(w);
        // Viewing keeps the 1; editing stores 2 for the ΟΧΙ picked. AEminStop is never touched, so
        // it must stay 50 in both rounds.
        EXPECT_EQ(column(12, QStringLiteral("AKrot")).toDouble(), mode == 2 ? 2 : 1);
        EXPECT_EQ(column(12, QStringLiteral("AEminStop")).toDouble(), 50);
    }
}

// Each IdentityPages test runs once for each configured data source. The PatientAge test needs no
// database and runs once.
INSTANTIATE_TEST_SUITE_P(Servers, IdentityPages, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

#include "IdentityPagesTest.moc"
