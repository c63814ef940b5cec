// The examinations and clinical-picture pages of the patient window driven as
// a user drives them, on each server: value ranges, OK, New, Delete, leaving
// the tab and closing the window, and the BMI.
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>

#include "ClinicalPageFixture.h"
#include "core/PracticeTime.h"
#include "common/KeptRuntimeFormat.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "grid/VeltoBBrowser.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlTable.h"

namespace {

using FollowUpPageTest = ClinicalPageFixture;

const QColor BLACK(0, 0, 0);
const QColor GREEN(0, 128, 0);
const QColor RED(255, 0, 0);

TEST_P(FollowUpPageTest, ExaminationValueAgainstItsRanges)
{
    setRange("EXSN", 50, 200, 60, 100);
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    const struct {
        const char* typed;
        QColor colour; // while typing
        bool saved;
    } cases[] = {
        {"70", GREEN, true}, {"150", RED, true}, {"200", RED, true}, {"50", RED, true},
        {"201", BLACK, false}, {"49", BLACK, false},
        {"0", BLACK, true}, // the field edit's 0 is no value: never tested, stored as none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Exetas WHERE ACode = ?"), {patient});
        click(exams, "NEWBUTTON");
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas WHERE ACode = ?"), {patient}), before + 1)
            << "New stores the visit";
        EXPECT_TRUE(edit(exams, "EXSN")->hasFocus()) << "New puts the cursor in the first value";
        type(exams, "EXSN", QString::fromLatin1(c.typed));
        EXPECT_EQ(colour(exams, "EXSN"), c.colour);
        if (!c.saved)
            testenv::expectModal(refusal(QStringLiteral("Σ.ν"), QStringLiteral("50"), QStringLiteral("200")));
        click(exams, "OKBUTTON");
        EXPECT_EQ(testenv::pendingModals(), 0);
        const double stored =
            number(QStringLiteral("SELECT ExSn FROM Exetas WHERE ACode = ? ORDER BY Id DESC"), {patient});
        if (c.saved) {
            EXPECT_EQ(stored, QString::fromLatin1(c.typed).toDouble());
            EXPECT_EQ(number(QStringLiteral("SELECT ExDoctor FROM Exetas WHERE ACode = ? ORDER BY Id DESC"), {patient}),
                      7) << "a new visit is the current doctor's";
        } else {
            EXPECT_EQ(stored, 0) << "the refused value is not written";
            EXPECT_TRUE(edit(exams, "EXSN")->hasFocus());
            EXPECT_EQ(edit(exams, "EXSN")->text().trimmed(), QString::fromLatin1(c.typed)) << "the entry stays";
            testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
            click(exams, "DELETEBUTTON");
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas WHERE ACode = ?"), {patient}), before);
        }
    }
    EXPECT_EQ(window->TABIMAGE(QStringLiteral("TABCONTROLEXETAS")), 1);
}

QStringList& rowReads()
{
    static QStringList reads;
    return reads;
}

QStringList& rowCounts()
{
    static QStringList counts;
    return counts;
}

void noteRowRead(const QString& sql, const QDateTime&, bool)
{
    if (sql.startsWith(QLatin1String("SELECT * FROM Exetas WHERE")))
        rowReads() << sql;
    if (sql.contains(QLatin1String("COUNT(")))
        rowCounts() << sql;
}

// New reads the visit it stored back once to show it, not once for the rows
// read again and once more for the move onto it; OK of an edited visit reads
// it once more before the write, to find another's change. The tab's mark
// follows the visits read again, with no count of its own.
TEST_P(FollowUpPageTest, NewAndOkReadTheStoredVisitBackOnce)
{
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    const struct {
        const char* button;
        const char* typed; // before the button; nullptr: nothing
        int reads;
        double stored;
        const char* shown;
    } cases[] = {{"NEWBUTTON", nullptr, 1, 0, ""}, {"OKBUTTON", "80", 2, 80, " 80"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.typed)
            type(exams, "EXSN", QString::fromLatin1(c.typed));
        rowReads().clear();
        rowCounts().clear();
        odbc::setStatementObserver(&noteRowRead);
        click(exams, c.button);
        odbc::setStatementObserver(nullptr);
        EXPECT_EQ(rowReads().size(), c.reads) << rowReads().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rowCounts(), QStringList());
        EXPECT_EQ(window->TABIMAGE(QStringLiteral("TABCONTROLEXETAS")), 1);
        EXPECT_EQ(number(QStringLiteral("SELECT ExSn FROM Exetas WHERE ACode = ? ORDER BY Id DESC"), {patient}),
                  c.stored);
        EXPECT_EQ(edit(exams, "EXSN")->text(), QString::fromLatin1(c.shown)) << "the stored visit is shown";
    }
}

// A permitted limit of 0 is no limit: a range with either permitted limit 0
// is not tested, its value stays black and is stored as typed.
TEST_P(FollowUpPageTest, ARangeWithAPermittedLimitOfZeroIsNotTested)
{
    setRange("EXSN", 0, 10, 0, 5);
    setRange("EXT3", 20, 0, 30, 40);
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    const struct {
        const char* field;
        const char* typed;
    } cases[] = {{"EXSN", "5"}, {"EXSN", "200"}, {"EXT3", "4"}, {"EXT3", "50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        click(exams, "NEWBUTTON");
        type(exams, c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(colour(exams, c.field), BLACK);
        click(exams, "OKBUTTON");
        EXPECT_EQ(testenv::pendingModals(), 0);
        EXPECT_EQ(number(QStringLiteral("SELECT %1 FROM Exetas WHERE ACode = ? ORDER BY Id DESC").arg(QLatin1String(c.field)),
                         {patient}),
                  QString::fromLatin1(c.typed).toDouble())
            << "stored";
        EXPECT_EQ(colour(exams, c.field), BLACK) << "after OK";
    }
}

// The colour of a tested value follows the value stored whenever a visit is
// shown: the newest when the page opens, each visit the list moves to, the
// visit just stored, and the page shown again.
TEST_P(FollowUpPageTest, ColoursFollowTheStoredValueOfEachVisitShown)
{
    setRange("EXSN", 50, 200, 60, 100);
    for (const auto& [day, sn] : {std::pair{"2025-06-10 00:00:00.000", 150}, std::pair{"2024-03-01 00:00:00.000", 80},
                                  std::pair{"2023-01-05 00:00:00.000", 0}})
        run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExDoctor, ExSn) VALUES (?, ?, 7, ?)"),
            {patient, QString::fromLatin1(day), sn});
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    EXPECT_EQ(colour(exams, "EXSN"), RED) << "the newest visit, 150";
    auto* list = exams->OBROWSEWINDOW;
    list->setFocus();
    const struct {
        Qt::Key key;
        const char* shown;
        QColor colour;
    } moves[] = {{Qt::Key_Down, " 80", GREEN}, {Qt::Key_Down, "", BLACK}, {Qt::Key_Up, " 80", GREEN},
                 {Qt::Key_Up, "150", RED}};
    for (const auto& m : moves) {
        QTest::keyClick(list, m.key);
        EXPECT_EQ(edit(exams, "EXSN")->text(), QString::fromLatin1(m.shown));
        EXPECT_EQ(colour(exams, "EXSN"), m.colour) << m.shown;
    }

    // A value typed and stored keeps its colour; so does the page shown anew.
    click(exams, "NEWBUTTON");
    EXPECT_EQ(colour(exams, "EXSN"), BLACK) << "a new visit holds no value";
    type(exams, "EXSN", QStringLiteral("55"));
    click(exams, "OKBUTTON");
    EXPECT_EQ(edit(exams, "EXSN")->text(), QStringLiteral(" 55"));
    EXPECT_EQ(colour(exams, "EXSN"), RED);
    clickTab("TABCONTROLKLINEIK");
    clickTab("TABCONTROLEXETAS");
    exams = page("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    EXPECT_EQ(edit(exams, "EXSN")->text(), QStringLiteral(" 55"));
    EXPECT_EQ(colour(exams, "EXSN"), RED) << "the visit shown again";
}

// A refused value takes the focus back selected: the correction typed over it
// replaces it ("7.2" over "16" is 7.2, not 16.2), and OK stores it.
TEST_P(FollowUpPageTest, ARefusedValueIsSelectedSoTheCorrectionReplacesIt)
{
    setRange("EXHBARC", 3, 15, 4, 6);
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    click(exams, "NEWBUTTON");
    QLineEdit* hba1c = edit(exams, "EXHBARC");
    hba1c->setFocus();
    QTest::keyClicks(hba1c, QStringLiteral("16"));
    testenv::expectModal(refusal(QStringLiteral("HbA1C"), QStringLiteral("3"), QStringLiteral("15")));
    click(exams, "OKBUTTON");
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(hba1c->hasFocus());
    EXPECT_EQ(hba1c->text(), QStringLiteral("16") + AppRuntime.decimalSeparator + "0");
    EXPECT_EQ(hba1c->selectedText(), hba1c->text());
    QTest::keyClicks(hba1c, QStringLiteral("7.2"));
    EXPECT_EQ(hba1c->text(), QStringLiteral(" 7") + AppRuntime.decimalSeparator + "2");
    click(exams, "OKBUTTON");
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ExHbarc FROM Exetas WHERE ACode = ?"), {patient}), 7.2);
}

// Numbers in the practice's form, the decimal comma, wherever the pages show
// them or take them: a stored weight and height, the BMI worked out, a value
// typed with either decimal key and the limits of a refusal; what is stored
// is the number itself.
TEST_P(FollowUpPageTest, NumbersShowAndAreTypedWithThePracticesDecimalComma)
{
    const testenv::KeptRuntimeFormat format;
    SETGREEKFORMAT();
    run(QStringLiteral("INSERT INTO KlPict (ACode, KDate, KDoctor, KVaros, KHeight) "
                       "VALUES (?, '2024-03-01 00:00:00.000', 7, 80, 1.75)"),
        {patient});
    FollowUpPage* picture = openPage("TABCONTROLKLINEIK");
    ASSERT_TRUE(picture);
    // The field edits show a number in their picture, right-aligned.
    EXPECT_EQ(edit(picture, "KVAROS")->text().trimmed(), QStringLiteral("80,00"));
    EXPECT_EQ(edit(picture, "KHEIGHT")->text(), QStringLiteral("1,75"));
    for (const char* typed : {"1.80", "1,80"}) {
        type(picture, "KHEIGHT", QString::fromLatin1(typed));
        EXPECT_EQ(edit(picture, "KHEIGHT")->text(), QStringLiteral("1,80")) << typed;
    }
    edit(picture, "KSFIXI")->setFocus();
    EXPECT_EQ(edit(picture, "KBMI")->text().trimmed(), QStringLiteral("24,7"));
    click(picture, "OKBUTTON");
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT KHeight FROM KlPict WHERE ACode = ?"), {patient}), 1.8);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT KBmi FROM KlPict WHERE ACode = ?"), {patient}), 24.7);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT KVaros FROM KlPict WHERE ACode = ?"), {patient}), 80);

    setRange("EXHBARC", 3.5, 15, 4, 6);
    clickTab("TABCONTROLEXETAS");
    FollowUpPage* exams = page("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    click(exams, "NEWBUTTON");
    type(exams, "EXHBARC", QStringLiteral("2.5"));
    testenv::expectModal(refusal(QStringLiteral("HbA1C"), QStringLiteral("3,5"), QStringLiteral("15")));
    click(exams, "OKBUTTON");
    EXPECT_EQ(testenv::pendingModals(), 0);
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(exams, "DELETEBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas")), 0);
}

// Every number of the patient window's pages is the field edit over its
// column: what is typed shows right-aligned in the column's length and
// decimals with the practice's decimal comma (either decimal key), a digit
// past what the column holds is refused, and the number is stored.
TEST_P(FollowUpPageTest, NumbersAreTypedInTheFieldEditOfTheirColumn)
{
    const testenv::KeptRuntimeFormat format;
    SETGREEKFORMAT();
    const struct {
        const char* page;
        const char* control;
        const char* typed;
        const char* shown;
        const char* table;
        const char* column;
        double stored;
    } cases[] = {
        {"TABCONTROLEXETAS", "EXHBARC", "5", " 5,0", "Exetas", "ExHbarc", 5},          // N 4,1
        {"TABCONTROLEXETAS", "EXSN", "1234", "123", "Exetas", "ExSn", 123},            // N 3
        {"TABCONTROLEXETAS", "EXKREAT", "1.256", "1,25", "Exetas", "ExKreat", 1.25},   // N 4,2
        {"TABCONTROLEXETAS", "EXT3", "3,5", "  3,50", "Exetas", "ExT3", 3.5},          // N 6,2
        {"TABCONTROLKLINEIK", "KVAROS", "80", " 80,00", "Klpict", "KVaros", 80},       // N 6,2
        {"TABCONTROLCURE", "CPROI1", "123", "12", "Cure", "CProi1", 12},               // N 2, on a sub-page
        {"TCOFTHALM", "OOXITA", "8", " 8", "Oftalm", "OOxitA", 8},                     // N 2
        {"TABCONTROLNEFR", "NML", "12.5", " 12,5", "Nefro", "NMl", 12.5},              // N 5,1
        {"TABCONTROLMACAGIA", "AGDSPAETOS", "2024", "2024", "Agia", "AGdspAEtos", 2024}, // N 4
        {"TABCONTROLID3", "AHBAIC", "6.25", " 6,2", "Asthen", "AHbaic", 6.2},          // N 4,1, the habits page
    };
    const auto stored = [this](const char* table, const char* column) {
        return number(QStringLiteral("SELECT %1 FROM %2 WHERE ACode = ? ORDER BY 1 DESC")
                          .arg(QLatin1String(column), QLatin1String(table)),
                      {patient});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        if (window)
            clickTab(c.page);
        else
            openPage(c.page);
        ASSERT_TRUE(window);
        FollowUpPage* followUp = page(c.page);
        if (followUp && !followUp->control(QStringLiteral("OKBUTTON"))->isEnabled())
            click(followUp, "NEWBUTTON");
        auto* field = followUp ? edit(followUp, c.control) : window->findChild<QLineEdit*>(QLatin1String(c.control));
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->inherits("RIGHTSLE"));
        // A control on a sub-page is typed into with its sub-page shown.
        for (QWidget* w = field; w && w != followUp; w = w->parentWidget())
            if (auto* tabs = w->parentWidget() ? qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr;
                tabs && tabs->indexOf(w) >= 0)
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(w)).center());
        ASSERT_TRUE(field->isVisible());
        typeInto(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
        if (followUp) {
            click(followUp, "OKBUTTON");
            EXPECT_DOUBLE_EQ(stored(c.table, c.column), c.stored);
            EXPECT_EQ(field->text(), QString::fromUtf8(c.shown)) << "the stored visit shows it again";
        }
    }
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_DOUBLE_EQ(stored("Asthen", "AHbaic"), 6.2);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(FollowUpPageTest, TwoRefusedValuesTwoBoxesInControlOrderAndTheTabStays)
{
    setRange("EXSN", 50, 200, 60, 100);
    setRange("EXT3", 1, 3, 1.5, 2.5);
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    EXPECT_FALSE(edit(exams, "EXSN")->isEnabled()) << "no visit: the values are closed";
    EXPECT_FALSE(exams->control(QStringLiteral("OKBUTTON"))->isEnabled());
    click(exams, "NEWBUTTON");
    type(exams, "EXT3", QStringLiteral("4.5"));
    type(exams, "EXSN", QStringLiteral("300"));
    testenv::expectModal(refusal(QStringLiteral("Σ.ν"), QStringLiteral("50"), QStringLiteral("200")));
    testenv::expectModal(refusal(QStringLiteral("T3"), QStringLiteral("1"), QStringLiteral("3")));
    clickTab("TABCONTROLNEFR");
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(window->TABSELECTED(), QStringLiteral("TABCONTROLEXETAS"));
    EXPECT_EQ(page("TABCONTROLEXETAS"), exams) << "the page and its entries stay";
    EXPECT_TRUE(edit(exams, "EXT3")->hasFocus()) << "the focus ends on the last refused value";
    const QString refusedStored = QStringLiteral("SELECT COUNT(*) FROM Exetas WHERE ExSn <> 0 OR ExT3 <> 0");
    EXPECT_EQ(count(refusedStored), 0) << "the visit New stored keeps no refused value";

    // New runs the same test as OK before it stores the visit shown: no
    // refused value is stored, and no second visit is begun.
    testenv::expectModal(refusal(QStringLiteral("Σ.ν"), QStringLiteral("50"), QStringLiteral("200")));
    testenv::expectModal(refusal(QStringLiteral("T3"), QStringLiteral("1"), QStringLiteral("3")));
    click(exams, "NEWBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas")), 1);
    EXPECT_EQ(count(refusedStored), 0);

    // Corrected, the visit is stored when the tab is left.
    type(exams, "EXSN", QStringLiteral("90"));
    type(exams, "EXT3", QStringLiteral("2"));
    clickTab("TABCONTROLNEFR");
    EXPECT_EQ(window->TABSELECTED(), QStringLiteral("TABCONTROLNEFR"));
    EXPECT_EQ(number(QStringLiteral("SELECT ExT3 FROM Exetas WHERE ACode = ?"), {patient}), 2);
}

// A column the page's table lacks (a damaged or half-upgraded schema) is
// named with its table when the page opens, the whole structure check is
// offered, and the program ends, as for a table object's missing column;
// nothing of the page is shown or written.
TEST_P(FollowUpPageTest, AColumnMissingFromThePagesTableIsNamedAndTheWholeCheckOffered)
{
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExDoctor, ExSn) VALUES (?, ?, 7, 80)"),
        {patient, QStringLiteral("2024-03-01 00:00:00.000")});
    run(QStringLiteral("ALTER TABLE Exetas DROP COLUMN ExGgt"));
    setSqlApplicationObject(&application);
    int checks = 0;
    setSqlCheckTablesFunction([&] { ++checks; });
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        testenv::expectModal(testenv::clickButton(answer));
        FollowUpPage* exams = openPage("TABCONTROLEXETAS");
        EXPECT_EQ(testenv::pendingModals(), 0);
        EXPECT_EQ(testenv::shownModals().last(),
                  QStringLiteral("Προσοχή: Η κολώνα \"ExGgt\" λείπει από τον πίνακα \"EXETAS\"\n"
                                 "Θέλετε να γίνει έλεγχος όλων των πινάκων ;"));
        EXPECT_EQ(checks, answer == QMessageBox::Yes ? 1 : 0);
        EXPECT_TRUE(application.quitRequested()) << "the run ends, as after any missing column";
        if (exams) {
            EXPECT_TRUE(edit(exams, "EXSN")->text().isEmpty()) << "nothing of the visit is shown";
        }
        if (window)
            window->close();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas")), 1);
    setSqlCheckTablesFunction(nullptr);
    setSqlApplicationObject(nullptr);
}

TEST_P(FollowUpPageTest, VisitsNewestFirstTabMarkAndDelete)
{
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExDoctor, ExSn) VALUES (?, ?, 9, 80)"),
        {patient, QStringLiteral("2024-03-01 00:00:00.000")});
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExDoctor, ExSn) VALUES (?, ?, 7, 95)"),
        {patient, QStringLiteral("2025-06-10 00:00:00.000")});
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    EXPECT_EQ(window->TABIMAGE(QStringLiteral("TABCONTROLEXETAS")), 1);
    EXPECT_EQ(edit(exams, "XEXDATE")->text(), QStringLiteral("10-06-2025")) << "the newest visit is shown";
    EXPECT_EQ(edit(exams, "EXSN")->text(), QStringLiteral(" 95"));
    EXPECT_EQ(edit(exams, "EXSMG")->text(), QString()) << "a value never measured shows empty";

    // The date edit goes to the date column; a doctor picked shows in the list at once.
    type(exams, "XEXDATE", QStringLiteral("11062025"));
    auto* doctor = qobject_cast<QComboBox*>(exams->control(QStringLiteral("EXDOCTOR")));
    ASSERT_TRUE(doctor);
    EXPECT_EQ(doctor->itemText(1), QStringLiteral("ΑΛΦΑ")) << "the doctors are sorted by name";
    doctor->setCurrentIndex(1);
    Q_EMIT doctor->activated(1);
    auto* list = exams->OBROWSEWINDOW;
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), QStringLiteral("ΑΛΦΑ"));
    click(exams, "OKBUTTON");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas WHERE ExDate = '2025-06-11 00:00:00.000' AND "
                                   "ExDoctor = 9")),
              1);

    // Moving to the older visit stores the one edited and shows the older;
    // deleting both clears the mark.
    type(exams, "EXSN", QStringLiteral("96"));
    list->setCurrentRecord(1);
    EXPECT_EQ(edit(exams, "EXSN")->text(), QStringLiteral(" 80"));
    EXPECT_EQ(edit(exams, "XEXDATE")->text(), QStringLiteral("01-03-2024"));
    EXPECT_EQ(number(QStringLiteral("SELECT ExSn FROM Exetas WHERE ExDoctor = 9 AND ExSn <> 80")), 96);
    for (int i = 0; i < 2; ++i) {
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        click(exams, "DELETEBUTTON");
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas")), 0);
    EXPECT_EQ(window->TABIMAGE(QStringLiteral("TABCONTROLEXETAS")), 0);
    EXPECT_FALSE(exams->control(QStringLiteral("DELETEBUTTON"))->isEnabled());
}

// New on every follow-up page stores a visit at once, dated today for the
// doctor at work: the list of visits shows it as the current one, the tab's
// mark follows, the focus goes to the page's first value (or stays on New),
// and the values open. A second New stores a second visit; leaving the tab
// and closing the window keep both and ask nothing.
TEST_P(FollowUpPageTest, NewStoresAVisitAtOnceOnEveryPage)
{
    const struct {
        const char* page;
        const char* table;
        const char* date;
        const char* doctor;
        const char* focus; // nullptr: the focus stays on New
        const char* value; // a value edit the visit opens
    } pages[] = {
        {"TABCONTROLCURE", "Cure", "CDate", "CDoctor", "CSOULF", "CDOSI1"},
        {"TABCONTROLEXETAS", "Exetas", "ExDate", "ExDoctor", "EXSN", "EXSN"},
        {"TABCONTROLKLINEIK", "Klpict", "KDate", "KDoctor", "KHKG", "KVAROS"},
        {"TCOFTHALM", "Oftalm", "ODate", "ODoctor", "OOXITA", "OOXITA"},
        {"TABCONTROLNEFR", "Nefro", "NDate", "NDoctor", "NML", "NML"},
        {"TABCONTROLNEURO", "Neuro", "NeDate", "NeDoctor", nullptr, "NEMEMO"},
        {"TABCONTROLMACAGIA", "Agia", "AGDate", "AGDoctor", nullptr, "AGDSPA"},
    };
    const QString today = DATE2SQL(practiceNow().date());
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        FollowUpPage* page = window ? (clickTab(p.page), this->page(p.page)) : openPage(p.page);
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->control(QString::fromLatin1(p.value))->isEnabled()) << "no visit: the values are closed";
        const QString table = QString::fromLatin1(p.table);
        const QString stored = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ACode = ? AND %2 = ? AND %3 = 7")
                                   .arg(table, QString::fromLatin1(p.date), QString::fromLatin1(p.doctor));
        for (int visits = 1; visits <= 2; ++visits) {
            click(page, "NEWBUTTON");
            EXPECT_EQ(count(stored, {patient, today}), visits) << "New stores the visit";
            EXPECT_EQ(page->rowCount(), visits) << "the list of visits shows it";
            EXPECT_EQ(page->currentKey().toLongLong(),
                      count(QStringLiteral("SELECT MAX(Id) FROM %1 WHERE ACode = ?").arg(table), {patient}))
                << "the new visit is the one shown";
            auto* date = qobject_cast<QLineEdit*>(page->control(QStringLiteral("X") + QString::fromLatin1(p.date)));
            ASSERT_TRUE(date);
            EXPECT_EQ(date->text(), practiceNow().date().toString(QStringLiteral("dd-MM-yyyy")));
            EXPECT_EQ(window->TABIMAGE(QString::fromLatin1(p.page)), 1);
            EXPECT_EQ(QApplication::focusWidget(), page->control(QString::fromLatin1(p.focus ? p.focus : "NEWBUTTON")));
            EXPECT_TRUE(page->control(QString::fromLatin1(p.value))->isEnabled());
        }
        clickTab("TABCONTROLASTHENID");
        EXPECT_EQ(window->TABSELECTED(), QStringLiteral("TABCONTROLASTHENID"));
        EXPECT_EQ(count(stored, {patient, today}), 2) << "leaving keeps both";
    }
    EXPECT_EQ(testenv::pendingModals(), 0);
    window->close();
    EXPECT_FALSE(window && window->isVisible()) << "nothing is left to ask about";
    EXPECT_EQ(testenv::shownModals(), QStringList());
}

// The page's own OK, focused by its click, hands Tab on to the window's
// buttons rather than round to the page's first control.
TEST_P(FollowUpPageTest, TabFromThePagesOkGoesOnToTheWindowsButtons)
{
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    click(exams, "NEWBUTTON");
    auto* ok = qobject_cast<QPushButton*>(exams->control(QStringLiteral("OKBUTTON")));
    ASSERT_TRUE(ok && ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(!exams->isAncestorOf(next) && qobject_cast<QPushButton*>(next))
        << next->metaObject()->className() << " " << next->objectName().toStdString();
}

// A visit by keys alone: Tab from the list of visits reaches New, Space begins
// the visit on its first value, and Tab goes on to the page's OK, which
// stores it.
TEST_P(FollowUpPageTest, ByKeysAVisitIsBegunAndStored)
{
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    const auto key = [](Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k);
    };
    exams->OBROWSEWINDOW->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), exams->OBROWSEWINDOW);
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), exams->control(QStringLiteral("NEWBUTTON")));
    key(Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), exams->control(QStringLiteral("EXSN"))) << "the page's first value";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("95"));
    QWidget* ok = exams->control(QStringLiteral("OKBUTTON"));
    for (int step = 0; step < 200 && QApplication::focusWidget() != ok; ++step)
        key(Qt::Key_Tab); // through the values and the note
    ASSERT_EQ(QApplication::focusWidget(), ok);
    key(Qt::Key_Space);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas WHERE ACode = ? AND ExSn = 95"), {patient}), 1);
}

// The patient deleted on another workstation while the page shows: New
// stores no visit without its patient and says why; the page shows its
// visits as before, with nothing left to store.
TEST_P(FollowUpPageTest, NewForAPatientDeletedElsewhereStoresNothing)
{
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExSn) VALUES (?, ?, 80)"),
        {patient, QStringLiteral("2024-03-01 00:00:00.000")});
    QPointer<FollowUpPage> exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    run(QStringLiteral("DELETE FROM Asthen WHERE ACode = ?"), {patient});
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(exams, "NEWBUTTON");
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("δεν υπάρχει πλέον")))
        << testenv::shownModals().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas")), 1);
    ASSERT_TRUE(exams);
    EXPECT_EQ(exams->rowCount(), 1);
    EXPECT_EQ(edit(exams, "EXSN")->text(), QStringLiteral(" 80"));
    EXPECT_FALSE(exams->hasUnsavedChanges());
}

TEST_P(FollowUpPageTest, FailedWriteOnLeavingKeepsTheTabAndTheEntries)
{
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExSn) VALUES (?, ?, 80)"),
        {patient, QStringLiteral("2024-03-01 00:00:00.000")});
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    // Another workstation's administrator makes the table refuse writes.
    if (GetParam() == testenv::sqliteDataSource().toStdString()) {
        run(QStringLiteral("CREATE TRIGGER refuse_exetas BEFORE UPDATE ON Exetas BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        run(QStringLiteral("CREATE FUNCTION refuse_exetas() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; "
                           "END $$ LANGUAGE plpgsql"));
        run(QStringLiteral("CREATE TRIGGER refuse_exetas BEFORE UPDATE ON Exetas FOR EACH ROW EXECUTE FUNCTION "
                           "refuse_exetas()"));
    }
    type(exams, "EXSN", QStringLiteral("85"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // the statement layer's report
    clickTab("TABCONTROLNEFR");
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(window->TABSELECTED(), QStringLiteral("TABCONTROLEXETAS"));
    EXPECT_EQ(edit(exams, "EXSN")->text(), QStringLiteral(" 85"));
    EXPECT_EQ(number(QStringLiteral("SELECT ExSn FROM Exetas")), 80);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
}

TEST_P(FollowUpPageTest, CancelIsNeverBlockedAndClosingAsksAboutThePage)
{
    setRange("EXSN", 50, 200, 60, 100);
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExSn) VALUES (?, ?, 80)"),
        {patient, QStringLiteral("2024-03-01 00:00:00.000")});
    FollowUpPage* exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    type(exams, "EXSN", QStringLiteral("300"));
    // Closing without saving asks, because the page holds an entry; No stays.
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    window->close();
    ASSERT_TRUE(window && window->isVisible());
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
    EXPECT_TRUE(!window || !window->isVisible()) << "a refused value does not hold Cancel";
    EXPECT_EQ(number(QStringLiteral("SELECT ExSn FROM Exetas")), 80);

    // OK of the window saves the page showing.
    exams = openPage("TABCONTROLEXETAS");
    ASSERT_TRUE(exams);
    type(exams, "EXSN", QStringLiteral("120"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(number(QStringLiteral("SELECT ExSn FROM Exetas")), 120);
}

TEST_P(FollowUpPageTest, BodyMassIndexOnLeavingWeightOrHeight)
{
    FollowUpPage* picture = openPage("TABCONTROLKLINEIK");
    ASSERT_TRUE(picture);
    click(picture, "NEWBUTTON");
    EXPECT_TRUE(edit(picture, "KHKG")->hasFocus());
    type(picture, "KVAROS", QStringLiteral("80"));
    type(picture, "KHEIGHT", QStringLiteral("1.75"));
    EXPECT_EQ(edit(picture, "KBMI")->text(), QString()) << "nothing until a field is left";
    edit(picture, "KSFIXI")->setFocus();
    EXPECT_EQ(edit(picture, "KBMI")->text().trimmed(), QStringLiteral("26.1"));

    // A BMI typed by hand stays until weight or height is left again.
    type(picture, "KBMI", QStringLiteral("30"));
    edit(picture, "KWH")->setFocus();
    EXPECT_EQ(edit(picture, "KBMI")->text().trimmed(), QStringLiteral("30.0"));
    qobject_cast<QCheckBox*>(picture->control(QStringLiteral("KPERSFIXD")))->click();
    click(picture, "OKBUTTON");
    EXPECT_EQ(number(QStringLiteral("SELECT KBmi FROM Klpict")), 30);
    EXPECT_EQ(number(QStringLiteral("SELECT KPersFixd FROM Klpict")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT KPersFixa FROM Klpict")), 0);

    // A BMI its column cannot hold is saved empty, and the user is told.
    type(picture, "KVAROS", QStringLiteral("999.99"));
    type(picture, "KHEIGHT", QStringLiteral("0.1"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    edit(picture, "KW")->setFocus();
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(edit(picture, "KBMI")->text(), QString());
    click(picture, "OKBUTTON");
    EXPECT_EQ(number(QStringLiteral("SELECT KBmi FROM Klpict")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT KVaros FROM Klpict")), 999.99);
}

INSTANTIATE_TEST_SUITE_P(Servers, FollowUpPageTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

// A page reached by keys for the first time, past pages that took the focus,
// takes Tab from the tab bar into its list and on to New, not back into the
// window's fields.
TEST_P(FollowUpPageTest, TabFromTheTabBarEntersAPageMadeByKeys)
{
    RecordOpening opening;
    opening.mode = 2;
    opening.key = patient;
    window = qobject_cast<DWASTHEN*>(
        VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), area.get(), QStringLiteral("ASTHEN"), patient, opening));
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(area.get());
    QTabBar* bar = window->tabs()->tabBar();
    bar->setFocus();
    const int exams = window->tabs()->indexOfPage(QStringLiteral("TABCONTROLEXETAS"));
    while (bar->currentIndex() < exams)
        QTest::keyClick(bar, Qt::Key_Right);
    QApplication::processEvents();
    FollowUpPage* page = this->page("TABCONTROLEXETAS");
    ASSERT_TRUE(page);
    QTest::keyClick(bar, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->OBROWSEWINDOW)
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString() << " in page "
        << page->isAncestorOf(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->control(QStringLiteral("NEWBUTTON")))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}
