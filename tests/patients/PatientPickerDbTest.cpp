// The patient picker and the patient name over a small practice, the picker
// driven as a user drives it, on SQLite and PostgreSQL.
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/TextFunctions.h"
#include "dialogs/SqlSelectDialog.h"
#include "gui/DialogResource.h"
#include "patients/PatientPicker.h"
#include "patients/PatientsDbFixture.h"

namespace {

// Seeds seven patients through the base fixture and drives the picker over them. SELECTASTHEN
// opens a modal dialog and returns once it closes, so each test queues a handler with expectModal
// first and lets that handler read the list, choose and close.
class PatientPicker : public PatientsDbFixture {
protected:
    void SetUp() override {
        PatientsDbFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the inserts would run on a database that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        struct Patient {
            int code;
            const char* name;
            const char* father;
            int sex;
        };
        // The rows are picked for their edge cases: trailing spaces on patient 3, a quote in
        // patient 4, A_B beside AXB to tell a literal underscore from a LIKE wildcard, and 123456
        // as a code that does not fit in 16 bits.
        for (const Patient& p :
             {Patient{1, "ΠΑΠΑΣ ΝΙΚΟΣ", "ΙΩΑΝΝΗΣ", 1}, Patient{2, "ΠΕΤΡΟΥ ΜΑΡΙΑ", "ΚΩΣΤΑΣ", 2},
              Patient{3, "ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ  ", "ΝΙΚΟΣ", 1},
              Patient{4, "O'NEIL ANNA", "JOHN", 2}, Patient{5, "A_B", "", 1},
              Patient{6, "AXB", "", 1}, Patient{123456, "ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ", "ΣΠΥΡΟΣ", 2}})
            run(QStringLiteral(
                    "INSERT INTO Asthen (ACode, AOnEpon, AFather, AFilo) VALUES (?, ?, ?, ?)"),
                {p.code, QString::fromUtf8(p.name), QString::fromUtf8(p.father), p.sex});
    }

    // Picks with the given prefix and condition; the user reads the list and
    // then chooses the row of `choose` with a click and OK (or Cancel when empty).
    qint64 pick(const QString& prefix, const QString& condition, QStringList* listed,
                const QString& choose = QString()) {
        // The handler must be queued before SELECTASTHEN runs. It captures this call's arguments
        // by reference, so it relies on running inside the SELECTASTHEN call below, while they are
        // still alive.
        testenv::expectModal([&](QDialog& d) {
            // The cast is unchecked, so the handler holds only while the picker is the dialog that
            // opens next.
            auto& dialog = static_cast<VELTOSQLSELECTDIALOG&>(d);
            d.show();
            QTreeWidget* list = dialog.list();
            EXPECT_TRUE(list->isColumnHidden(0)) << "the code is in the list but not seen";
            // Names are appended and never cleared here, so a caller that reuses its list has to
            // empty it between picks. Trimming drops the trailing spaces stored for patient 3
            // before the comparison.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                *listed << list->topLevelItem(i)->text(1).trimmed();
            // Cancel is the starting choice and is replaced by OK only when a row matches, so a
            // name that is not listed ends in Cancel and a result of 0.
            QPushButton* button =
                DialogResource::control<QPushButton>(&d, QStringLiteral("CANCELBUTTON"));
            for (int i = 0; !choose.isEmpty() && i < list->topLevelItemCount(); ++i) {
                if (list->topLevelItem(i)->text(1).trimmed() != choose)
                    continue;
                // Item views take mouse events on their viewport, and visualItemRect gives
                // viewport coordinates, so the click goes there and not to the list widget. The
                // loop has no break: of two rows with the same name, the later one would end up
                // selected.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(i)).center());
                button = dialog.okButton();
            }
            // The button has to be clicked before the result is read, because the click is what
            // closes the dialog and sets it.
            QTest::mouseClick(button, Qt::LeftButton);
            return d.result();
        });
        return SELECTASTHEN(nullptr, prefix, condition);
    }
};

TEST_P(PatientPicker, ListsThePatientsWhoseNameBeginsWithTheTypedTextLiterally) {
    struct Case {
        QString prefix;
        QString condition;
        QStringList expected;
    };
    // The expected lists are in display order. AXB stands before A_B because X (0x58) is below the
    // underscore (0x5F); lower-cased keys would turn them round, as x is 0x78. "A_" must not bring
    // AXB and "%" must bring nothing, since neither is a pattern here. "ΠΑΠ ΓΙ" with AFilo = 2 is
    // empty because patient 3 fits the name but has sex 1, while patient 123456 fits the sex but
    // not the first name.
    const QList<Case> cases = {
        {QString(),
         QString(),
         {QStringLiteral("AXB"), QStringLiteral("A_B"), QStringLiteral("O'NEIL ANNA"),
          QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"),
          QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
        {QStringLiteral(" ΠΑΠ "),
         QString(),
         {QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"),
          QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")}},
        {QStringLiteral("O'"), QString(), {QStringLiteral("O'NEIL ANNA")}},
        {QStringLiteral("A_"), QString(), {QStringLiteral("A_B")}},
        {QStringLiteral("%"), QString(), {}},
        {QString(),
         QStringLiteral("AFilo = 2"),
         {QStringLiteral("O'NEIL ANNA"), QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"),
          QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}},
        {QStringLiteral("ΠΑΠ"),
         QStringLiteral("AFilo = 1"),
         {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")}},
        // A surname with a first name, alone and beside the caller's condition.
        {QStringLiteral("παπ γι"), QString(), {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ")}},
        {QStringLiteral("ΠΑΠ ΝΙ"), QStringLiteral("AFilo = 1"), {QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")}},
        {QStringLiteral("ΠΑΠ ΓΙ"), QStringLiteral("AFilo = 2"), {}},
    };
    for (const Case& c : cases) {
        QStringList listed;
        // No row is named to pick, so the picker is left through Cancel after its rows are read,
        // and 0 stands for no patient.
        EXPECT_EQ(pick(c.prefix, c.condition, &listed), 0) << "Cancel picks nothing";
        EXPECT_EQ(listed, c.expected)
            << c.prefix.toStdString() << " / " << c.condition.toStdString();
    }
    // A handler still queued here would mean that a SELECTASTHEN call returned without opening its
    // dialog.
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(PatientPicker, OkHandsBackTheCodeOfThePatientChosen) {
    QStringList listed;
    // For ΠΑΠ the rows are 123456, 3 and 1, so this picks the first row and the next call the
    // last. A picker that returned a row number or the first row's code would fail one of the two.
    EXPECT_EQ(pick(QStringLiteral("ΠΑΠ"), QString(), &listed, QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")),
              123456);
    listed.clear();
    EXPECT_EQ(pick(QStringLiteral("ΠΑΠ"), QString(), &listed, QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")), 1);
    listed.clear();
    EXPECT_EQ(pick(QStringLiteral("ΧΧΧ"), QString(), &listed, QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")), 0)
        << "no rows: only Cancel is left";
}

// A receptionist types a name as it comes: lower case, with or without its
// accents, surname and first name. The picker finds it as the patient list
// does, whatever the case and accents stored.
TEST_P(PatientPicker, FindsTheTypedNameWhateverItsCaseAndAccents) {
    // Code 8 is not used by the seeded rows. The name is the only one stored in mixed case with
    // accents, so a match needs folding of the stored text and not just of the typed text.
    run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon, AFather, AFilo) VALUES (?, ?, ?, ?)"),
        {8, QStringLiteral("Παπαδόγιαννη Άννα"), QStringLiteral("Γιάννης"), 0});
    struct Case {
        QString typed;
        QStringList expected;
    };
    // The accented capital in "ΠΑΠΑΔΌ" must find stored names with and without the accent.
    // "παπαδογ" parts the two, since ΠΑΠΑΔΟΠΟΥΛΟΣ has Π where Παπαδόγιαννη has γ. In "παπαδ ελ"
    // three surnames fit and the first name decides. "a_" shows that ignoring case leaves the
    // underscore literal.
    const QList<Case> cases = {
        {QStringLiteral("παπ"),
         {QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"),
          QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("Παπαδόγιαννη Άννα")}},
        {QStringLiteral("ΠΑΠΑΔΌ"),
         {QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"), QStringLiteral("Παπαδόγιαννη Άννα")}},
        {QStringLiteral("παπαδογ"), {QStringLiteral("Παπαδόγιαννη Άννα")}},
        {QStringLiteral("παπαδ ελ"), {QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")}},
        {QStringLiteral("Παπαδ αν"), {QStringLiteral("Παπαδόγιαννη Άννα")}},
        {QStringLiteral("a_"), {QStringLiteral("A_B")}},
    };
    for (const Case& c : cases) {
        QStringList listed;
        EXPECT_EQ(pick(c.typed, QString(), &listed), 0);
        // Both sides are sorted the same way, so this test checks only which names are found;
        // their order is the subject of the next test.
        listed.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(listed, expected) << c.typed.toStdString();
    }
    QStringList listed;
    // The accented patient is also chosen, to show that the row found by folded text still hands
    // back its own code, 8.
    EXPECT_EQ(pick(QStringLiteral("παπαδογ"), QString(), &listed, QStringLiteral("Παπαδόγιαννη Άννα")), 8);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// Names of every case and accent are listed in the program's order of names
// on either server: by their forms without case and accents, then as
// written, as the patient list and the program's own sorts (compareNames)
// order them; in byte order Παπαδάκης would stand after ΠΑΠΑΣ.
TEST_P(PatientPicker, ListsTheNamesInTheProgramsOrderWhateverTheirCaseAndAccents) {
    // The code is raised before each use, so the five rows get 21 to 25, clear of the seeded
    // codes.
    int code = 20;
    for (const char* name : {"Παπαδάκης Γιάννης", "ΠΑΠΑΔΑΚΗΣ ΑΝΤΩΝΗΣ", "παπαδόπουλος Άρης", "Παπάς Νίκος",
                             "ΠΑΠΑΣ-ΑΡΓΥΡΟΣ"})
        run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon) VALUES (?, ?)"), {++code, QString::fromUtf8(name)});
    // With case and accents removed, ΠΑΠΑΔΑΚΗ comes before ΠΑΠΑΔΑΚΗΣ because a space sorts below
    // Σ, and ΑΡΗΣ puts the lower-case παπαδόπουλος before ΓΙΩΡΓΟΣ. ΠΑΠΑΣ ΝΙΚΟΣ and Παπάς Νίκος are
    // then equal, and the written form settles them, capitals first. The hyphen (0x2D) is above
    // the space (0x20), so ΠΑΠΑΣ-ΑΡΓΥΡΟΣ is last.
    const QStringList expected{
        QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ"),    QStringLiteral("ΠΑΠΑΔΑΚΗΣ ΑΝΤΩΝΗΣ"), QStringLiteral("Παπαδάκης Γιάννης"),
        QStringLiteral("παπαδόπουλος Άρης"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"),
        QStringLiteral("Παπάς Νίκος"),       QStringLiteral("ΠΑΠΑΣ-ΑΡΓΥΡΟΣ")};
    QStringList listed;
    EXPECT_EQ(pick(QStringLiteral("παπ"), QString(), &listed), 0);
    EXPECT_EQ(listed, expected);
    QStringList sorted = expected;
    // The copy starts in the expected order, so it comes out unchanged only if compareNames agrees
    // with every step of that order.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return compareNames(a, b) < 0; });
    EXPECT_EQ(sorted, expected) << "the program's own sorts agree with the server's";
}

// Pixels of a row of the list that stand out from the row's own background:
// the text as drawn. A row whose text is drawn in its background colour has none.
int textPixels(QTreeWidget* list, int row) {
    const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The inset of two pixels keeps the row's edges, where a frame or a neighbouring row may show,
    // out of the count.
    const QRect rect = list->visualItemRect(list->topLevelItem(row)).adjusted(2, 2, -2, -2);
    // The background is sampled near the right end of the row and the text is counted in the left
    // half only. The measure therefore assumes a row whose right end is free of text.
    const QColor background = shot.pixelColor(rect.right() - 1, rect.center().y());
    int text = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x < rect.left() + rect.width() / 2; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The distance is the sum of the three channel differences, from 0 to 765. Black on
            // white gives 765, while a pale grey of 200 on white gives 3 * 55 = 165 and is not
            // counted, so faint edge pixels do not pass for text.
            const int distance = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                                 qAbs(c.blue() - background.blue());
            if (distance > 200)
                ++text;
        }
    return text;
}

// The list as the picker shows it: ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ, ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ,
// ΠΑΠΑΣ ΝΙΚΟΣ. Keys go where the focus is, as a keyboard's do; every row,
// the highlighted one too, is readable on the screen.
TEST_P(PatientPicker, KeysAndMousePickExactlyTheHighlightedPatient) {
    enum class Finish { Return, OkButton, DoubleClick };
    struct Case {
        const char* what;
        QString prefix;
        QList<int> keys;      // pressed in the list, in order
        // Rows count from 0 and -1 means no click. The click comes before the keys, so keys move
        // on from the clicked row.
        int clickRow = -1;    // a click on that row first (-2: below the rows)
        Finish finish;
        qint64 expected;
    };
    // Rows 0, 1 and 2 hold codes 123456, 3 and 1, and the list opens with row 0 current: Return at
    // once gives 123456 and two Downs give 1. A click on row 2 and one Up lands on row 1, code 3.
    // A click below the rows must leave the row reached by Down in place, again 3. With one match,
    // Down has nowhere to go and code 2 stays.
    const QList<Case> cases = {
        {"Down, Down, Return", QStringLiteral("ΠΑΠ"), {Qt::Key_Down, Qt::Key_Down}, -1, Finish::Return, 1},
        {"Down, Return", QStringLiteral("ΠΑΠ"), {Qt::Key_Down}, -1, Finish::Return, 3},
        {"Down, Down, Up, OK", QStringLiteral("ΠΑΠ"), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, -1,
         Finish::OkButton, 3},
        {"End, Return", QStringLiteral("ΠΑΠ"), {Qt::Key_End}, -1, Finish::Return, 1},
        {"Return at once", QStringLiteral("ΠΑΠ"), {}, -1, Finish::Return, 123456},
        {"a click, then Return", QStringLiteral("ΠΑΠ"), {}, 2, Finish::Return, 1},
        {"a click, Up, OK", QStringLiteral("ΠΑΠ"), {Qt::Key_Up}, 2, Finish::OkButton, 3},
        {"a double click", QStringLiteral("ΠΑΠ"), {}, 1, Finish::DoubleClick, 3},
        {"Down, a click below the rows, OK", QStringLiteral("ΠΑΠ"), {Qt::Key_Down}, -2, Finish::OkButton, 3},
        {"one match, Return", QStringLiteral("ΠΕΤ"), {}, -1, Finish::Return, 2},
        {"one match, OK", QStringLiteral("ΠΕΤ"), {}, -1, Finish::OkButton, 2},
        {"one match, Down, Return", QStringLiteral("ΠΕΤ"), {Qt::Key_Down}, -1, Finish::Return, 2},
    };
    for (const Case& c : cases) {
        testenv::expectModal([&](QDialog& d) {
            auto& dialog = static_cast<VELTOSQLSELECTDIALOG&>(d);
            QTreeWidget* list = dialog.list();
            // Focus and row rectangles mean little until the window is on the screen, so the wait
            // comes before the first check and click.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d)) << c.what;
            EXPECT_EQ(QApplication::focusWidget(), list) << c.what << ": the list has the focus";
            QWidget* viewport = list->viewport();
            if (c.clickRow >= 0)
                QTest::mouseClick(viewport, Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(c.clickRow)).center());
            // The point is 5 pixels above the viewport's bottom edge, which is empty space only
            // while the few rows do not fill the list.
            if (c.clickRow == -2)
                QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 5));
            for (int key : c.keys) {
                // The focus is looked up again for each key, since a key may move it. Sending keys
                // straight to the list would hide a picker that gives the focus to another widget.
                QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : list;
                QTest::keyClick(focus, Qt::Key(key));
            }
            // Readability is measured after the clicks and keys, so that the highlight is on its
            // final row, and before the finish, which closes the dialog.
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                EXPECT_GT(textPixels(list, row), 20)
                    << c.what << ": row " << row << " is readable"
                    << (list->topLevelItem(row)->isSelected() ? " (highlighted)" : "");
            switch (c.finish) {
            case Finish::Return:
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list,
                                Qt::Key_Return);
                break;
            case Finish::OkButton:
                QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
                break;
            // This finish needs a clickRow that names a real row. The same row has already had the
            // single click above, so the double click lands on a row that is already highlighted.
            case Finish::DoubleClick: {
                const QPoint at =
                    list->visualItemRect(list->topLevelItem(c.clickRow)).center();
                QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
                break;
            }
            }
            return d.result();
        });
        // SELECTASTHEN runs the handler queued in this same pass, so c and the handler's captures
        // belong to the case being checked.
        EXPECT_EQ(SELECTASTHEN(nullptr, c.prefix, QString()), c.expected) << c.what;
    }
    EXPECT_EQ(testenv::pendingModals(), 0);
}

// A long name and its father's name are shown whole: the columns take the
// width of their widest entry and the dialog grows to show them.
TEST_P(PatientPicker, LongNamesAreShownWhole) {
    // The name begins with ΠΑΠ so that the prefix used below lists it beside the shorter names,
    // and both of its text columns have a long entry to fit.
    run(QStringLiteral("INSERT INTO Asthen (ACode, AOnEpon, AFather) VALUES (?, ?, ?)"),
        {77, QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΥ-ΚΩΝΣΤΑΝΤΙΝΙΔΟΥ ΑΙΚΑΤΕΡΙΝΗ"),
         QStringLiteral("ΧΑΡΑΛΑΜΠΟΣ")});
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<VELTOSQLSELECTDIALOG&>(d);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTreeWidget* list = dialog.list();
        const QFontMetrics metrics(list->font());
        // Column 0 holds the hidden code, so only the name and the father's name are measured.
        for (int column : {1, 2}) {
            // This is the column's right edge in viewport coordinates: a column that starts at 300
            // and is 150 wide ends at 450 and needs a viewport at least that wide, or it would be
            // cut off or need scrolling.
            const int right = list->header()->sectionViewportPosition(column) + list->columnWidth(column);
            EXPECT_LE(right, list->viewport()->width()) << "column " << column << " in view";
            // The column must be strictly wider than the bare text, because a cell also has
            // margins; a column of exactly the text's width would shorten the entry.
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                EXPECT_GT(list->columnWidth(column),
                          metrics.horizontalAdvance(list->topLevelItem(row)->text(column)))
                    << "column " << column << ", row " << row;
        }
        // Return without moving takes the first row. The long name sorts after ΠΑΠΑΔΑΚΗ, since Ο
        // follows Α, so the result is still 123456.
        QTest::keyClick(list, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(SELECTASTHEN(nullptr, QStringLiteral("ΠΑΠ"), QString()), 123456);
}

TEST_P(PatientPicker, NameOfACodeIsTheTrimmedStoredName) {
    struct Case {
        QVariant code;
        QString expected;
    };
    // The code may come as an integer, a double or a string and must find the same patient. Zero,
    // a negative code, an unknown code and a null value all give an empty name. Patient 3 is
    // stored with two trailing spaces, which must be gone from the result.
    for (const Case& c :
         {Case{3, QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ")},
          Case{123456.0, QStringLiteral("ΠΑΠΑΔΑΚΗ ΕΛΕΝΗ")},
          Case{QStringLiteral("2"), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ")}, Case{0, QString()},
          Case{-1, QString()}, Case{999, QString()}, Case{QVariant(), QString()}})
        EXPECT_EQ(GETASTHENNAME(c.code), c.expected) << c.code.toString().toStdString();
}

// Each TEST_P above runs once for each data source. The name function supplies the suffix of the
// test name, which GoogleTest needs to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Servers, PatientPicker, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
