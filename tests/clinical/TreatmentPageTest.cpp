// The treatment page of the patient window with its five drug sub-pages,
// driven as a user drives it inside the patient window, on SQLite and
// PostgreSQL: one row behind all sub-pages, the sub-tab marks, the drug lists.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "clinical/ClinicalPageFixture.h"
#include "clinical/TreatmentPage.h"
#include "common/PaintCount.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/LookupArrays.h"
#include "lookup/OpenHelpFile.h"

namespace {

// The drug lists, each over the code table of its class.
struct DrugList {
    const char* combo;
    const char* tableClass;
    const char* column;
};
constexpr DrugList drugLists[] = {
    {"CSOULF", "DIABIT", "CSoulf"},      {"CDIGOUAN", "DIABIT", "CDigouan"},
    {"CALLA", "DIABIT", "CAlla"},        {"CALLA2", "DIABIT", "CAlla2"},
    {"CSXIMA", "SXIMA", "CSxima"},       {"CACE", "ACE", "CAce"},
    {"CBANAST", "BANAST", "CBanast"},    {"CCA", "CA", "CCa"},
    {"CDIOURIT", "DIOURIT", "CDiourit"}, {"CSTATIN", "STATIN", "CStatin"},
    {"CFIMPRAT", "FIMPRAT", "CFimPrat"}, {"CXOLISTER", "XOLIST", "CXolister"},
};

class TreatmentPageTest : public ClinicalPageFixture {
protected:
    void SetUp() override {
        ClinicalPageFixture::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        // Each class its own drugs, codes apart from the other classes'.
        qint64 code = 100;
        for (const char* name :
             {"DIABIT", "SXIMA", "ACE", "BANAST", "CA", "DIOURIT", "STATIN", "FIMPRAT", "XOLIST"}) {
            const QString tableClass = QString::fromLatin1(name);
            SETLOOKUPARRAY(
                tableClass,
                QVariantList{QVariantList{QStringLiteral(" "), 0},
                             QVariantList{tableClass + QStringLiteral(" ΠΡΩΤΟ"), code},
                             QVariantList{tableClass + QStringLiteral(" ΔΕΥΤΕΡΟ"), code + 1}});
            code += 100;
        }
    }
    void TearDown() override {
        ClinicalPageFixture::TearDown();
        for (const QString& tableClass : lookupTableClasses())
            SETLOOKUPARRAY(tableClass, {});
    }

    static qint64 drugCode(const char* tableClass, int nth) {
        const QVariantList rows = LOOKUPARRAY(QString::fromLatin1(tableClass));
        return rows.value(nth).toList().value(1).toLongLong();
    }

    // A visit of the patient by the other doctor, with the columns given.
    qint64 addVisit(const char* date, const QString& columns = {},
                    const QVariantList& values = {}) {
        QString sql = QStringLiteral("INSERT INTO Cure (ACode, CDate, CDoctor") +
                      (columns.isEmpty() ? QString() : QStringLiteral(", ") + columns) +
                      QStringLiteral(") VALUES (?, ?, 9");
        for (int i = 0; i < values.size(); ++i)
            sql += QStringLiteral(", ?");
        run(sql + QStringLiteral(")"), QVariantList{patient, QString::fromLatin1(date)} + values);
        return cell(QStringLiteral("SELECT MAX(Id) FROM Cure WHERE ACode = ?"), {patient})
            .toLongLong();
    }
    static QVariant cell(const QString& sql, const QVariantList& params) {
        odbc::Statement st(*appSqlConnection());
        QVariant value;
        if (st.execute(sql, params) && st.next())
            value = st.getString(0);
        st.closeCursor();
        appSqlConnection()->commit();
        return value;
    }
    static QVariant column(qint64 visit, const QString& column) {
        return cell(QStringLiteral("SELECT %1 FROM Cure WHERE Id = ?").arg(column), {visit});
    }
    qint64 visits() const {
        return count(QStringLiteral("SELECT COUNT(*) FROM Cure WHERE ACode = ?"), {patient});
    }

    TABCONTROLCURE* openTreatment() {
        return qobject_cast<TABCONTROLCURE*>(openPage("TABCONTROLCURE"));
    }

    static void clickSubTab(TABCONTROLCURE* page, int index) {
        QTabBar* bar = page->subTabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    static void clickVisit(TABCONTROLCURE* page, int row) {
        auto* list = qobject_cast<VELTOBBROWSER*>(page->control(QStringLiteral("LIST")));
        ASSERT_TRUE(list);
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Key by key as a keyboard sends them, Greek letters included.
    static void keys(QWidget* target, const QString& typed) {
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
    static void typeMemo(TABCONTROLCURE* page, const char* name, const QString& typed) {
        auto* memo = qobject_cast<QPlainTextEdit*>(page->control(QString::fromLatin1(name)));
        ASSERT_TRUE(memo) << name;
        memo->setFocus();
        keys(memo, typed);
    }
    static void tick(TABCONTROLCURE* page, const char* name) {
        auto* box = qobject_cast<QCheckBox*>(page->control(QString::fromLatin1(name)));
        ASSERT_TRUE(box) << name;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // Picks an entry of a drop-down list with the keyboard, as a user does.
    static void pick(TABCONTROLCURE* page, const char* name, const QString& text) {
        auto* combo = qobject_cast<QComboBox*>(page->control(QString::fromLatin1(name)));
        ASSERT_TRUE(combo) << name;
        const int target = combo->findText(text);
        ASSERT_GE(target, 0) << name << " lacks " << text.toStdString();
        combo->setFocus();
        while (combo->currentIndex() != target) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, before < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(combo->currentIndex(), before) << name;
        }
    }
    static int subTabOf(TABCONTROLCURE* page, const QWidget* control) {
        for (int i = 0; i < page->subTabs()->count(); ++i)
            if (page->subTabs()->widget(i)->isAncestorOf(control))
                return i;
        return -1;
    }
    // The sub-tabs that carry the check mark, by sub-page.
    static QStringList marked(TABCONTROLCURE* page) {
        QStringList names;
        QTabWidget* tabs = page->subTabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (!tabs->tabIcon(i).isNull())
                names << tabs->widget(i)->objectName();
        return names;
    }
};

TEST_P(TreatmentPageTest, ValuesOfSeveralSubPagesGoIntoTheOneRowAtOneOk) {
    const qint64 visit = addVisit("2025-03-01 00:00:00.000", QStringLiteral("CComm7, CComm8"),
                                  {QStringLiteral("ΣΧΟΛΙΟ 7"), QStringLiteral("ΣΧΟΛΙΟ 8")});
    TABCONTROLCURE* page = openTreatment();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->subTabs()->currentIndex(), 0) << "the antidiabetics come first";
    QStringList captions;
    for (int i = 0; i < page->subTabs()->count(); ++i)
        captions << page->subTabs()->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Αντιδιαβητικά", "Ινσουλίνη", "Αντιυπερτασικά",
                                     "Αντιλιπιδαιμικά", "Αλλα Φάρμακα"}));

    clickSubTab(page, 1);
    type(page, "CPROI1", QStringLiteral("12"));
    type(page, "CNYXTA2", QStringLiteral("345")); // two digits at most
    clickSubTab(page, 0);
    type(page, "CDOSI10", QString(30, QLatin1Char('5'))); // 27 characters at most
    clickSubTab(page, 3);
    type(page, "CDOSI5", QStringLiteral("10 mg"));
    keys(edit(page, "CDOSI5"), QStringLiteral(" το βράδυ"));
    pick(page, "CSTATIN", QStringLiteral("STATIN ΔΕΥΤΕΡΟ"));
    clickSubTab(page, 4);
    tick(page, "CRESTDRUG");
    typeMemo(page, "CFARMMEMO", QStringLiteral("ασπιρίνη"));
    // Nothing is written before OK.
    EXPECT_EQ(column(visit, QStringLiteral("CProi1")).toInt(), 0);

    click(page, "OKBUTTON");
    EXPECT_EQ(visits(), 1);
    EXPECT_EQ(column(visit, QStringLiteral("CProi1")).toInt(), 12);
    EXPECT_EQ(column(visit, QStringLiteral("CNyxta2")).toInt(), 34);
    EXPECT_EQ(column(visit, QStringLiteral("CDosI10")).toString().trimmed(),
              QString(27, QLatin1Char('5')));
    EXPECT_EQ(column(visit, QStringLiteral("CDosI5")).toString().trimmed(),
              QStringLiteral("10 mg το βράδυ"));
    EXPECT_EQ(column(visit, QStringLiteral("CStatin")).toLongLong(), drugCode("STATIN", 2));
    EXPECT_EQ(column(visit, QStringLiteral("CRestDrug")).toInt(), 1);
    EXPECT_EQ(column(visit, QStringLiteral("CFarmMemo")).toString(), QStringLiteral("ασπιρίνη"));
    // The columns no control shows keep what they held.
    EXPECT_EQ(column(visit, QStringLiteral("CComm7")).toString().trimmed(),
              QStringLiteral("ΣΧΟΛΙΟ 7"));
    EXPECT_EQ(column(visit, QStringLiteral("CComm8")).toString().trimmed(),
              QStringLiteral("ΣΧΟΛΙΟ 8"));
    // The sub-tab chosen stays across the save.
    EXPECT_EQ(page->subTabs()->currentIndex(), 4);
}

TEST_P(TreatmentPageTest, NewOpensTheSubPagesAndFocusesTheShownOnesFirstDrug) {
    TABCONTROLCURE* page = openTreatment();
    ASSERT_TRUE(page);
    // No visit yet: nothing on the sub-pages can be edited.
    for (const char* name : {"CDIABIT", "CSOULF", "CPROI1", "CFARMMEMO", "CRESTDRUG"})
        EXPECT_FALSE(page->control(QString::fromLatin1(name))->isEnabled()) << name;
    struct Focus {
        int subTab;
        const char* first;
    };
    for (const Focus& f : {Focus{4, "CFARMMEMO"}, Focus{1, "CSXIMA"}, Focus{0, "CSOULF"},
                           Focus{2, "CACE"}, Focus{3, "CSTATIN"}}) {
        clickSubTab(page, f.subTab);
        click(page, "NEWBUTTON");
        EXPECT_EQ(page->window()->focusWidget(), page->control(QString::fromLatin1(f.first)))
            << f.first;
        EXPECT_EQ(page->subTabs()->currentIndex(), f.subTab) << "New keeps the sub-tab chosen";
        EXPECT_TRUE(page->control(QStringLiteral("CRESTDRUG"))->isEnabled());
    }
    EXPECT_EQ(visits(), 5) << "each New stores a visit";
    // A value typed on two sub-pages of the new visit: one row holds both.
    type(page, "CDOSI5", QStringLiteral("5"));
    clickSubTab(page, 1);
    type(page, "CBRAD2", QStringLiteral("8"));
    click(page, "OKBUTTON");
    ASSERT_EQ(visits(), 5);
    const qint64 visit =
        cell(QStringLiteral("SELECT MAX(Id) FROM Cure WHERE ACode = ?"), {patient}).toLongLong();
    EXPECT_EQ(column(visit, QStringLiteral("CDosI5")).toString().trimmed(), QStringLiteral("5"));
    EXPECT_EQ(column(visit, QStringLiteral("CBrad2")).toInt(), 8);
    EXPECT_EQ(column(visit, QStringLiteral("CDoctor")).toInt(), 7);
    EXPECT_EQ(window->TABIMAGE(QStringLiteral("TABCONTROLCURE")), 1);
}

TEST_P(TreatmentPageTest, SubTabMarksFollowTheValuesTheVisitsNewAndDelete) {
    addVisit("2025-01-01 00:00:00.000");
    addVisit("2025-03-01 00:00:00.000", QStringLiteral("CInslMemo, CRestDrug, CSxima"),
             {QStringLiteral("μόνο σχόλιο"), 1, 0});
    TABCONTROLCURE* page = openTreatment();
    ASSERT_TRUE(page);
    // The newest visit: a memo alone and a ticked box are values; a blank drug is none.
    EXPECT_EQ(marked(page), (QStringList{"TABCONTROLINSOULINI", "TABCONTROLRESTDRUGS"}));

    // The older, empty visit: no marks.
    clickVisit(page, 1);
    EXPECT_EQ(marked(page), QStringList());

    // Marks follow the values as they are set and cleared.
    tick(page, "CDIABIT");
    EXPECT_EQ(marked(page), QStringList{"TABCONTROLDIAVITIKA"});
    tick(page, "CDIABIT");
    EXPECT_EQ(marked(page), QStringList());
    clickSubTab(page, 1);
    type(page, "CMES1", QStringLiteral("0"));
    EXPECT_EQ(marked(page), QStringList()) << "no insulin units are no value";
    type(page, "CMES1", QStringLiteral("4"));
    EXPECT_EQ(marked(page), QStringList{"TABCONTROLINSOULINI"});
    clickSubTab(page, 2);
    pick(page, "CCA", QStringLiteral("CA ΠΡΩΤΟ"));
    EXPECT_EQ(marked(page), (QStringList{"TABCONTROLINSOULINI", "TABCONTROLYPERTASIKA"}));
    pick(page, "CCA", QStringLiteral(" "));
    EXPECT_EQ(marked(page), QStringList{"TABCONTROLINSOULINI"});

    // Back to the newest visit (the older one is saved on the way).
    clickVisit(page, 0);
    EXPECT_EQ(marked(page), (QStringList{"TABCONTROLINSOULINI", "TABCONTROLRESTDRUGS"}));

    // Deleting it shows the older one with its own marks.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(page, "DELETEBUTTON");
    EXPECT_EQ(visits(), 1);
    EXPECT_EQ(marked(page), QStringList{"TABCONTROLINSOULINI"});

    // A new visit starts without marks; it is stored as New made it.
    click(page, "NEWBUTTON");
    EXPECT_EQ(marked(page), QStringList());
    EXPECT_EQ(visits(), 2);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    EXPECT_EQ(visits(), 2);
}

TEST_P(TreatmentPageTest, DrugListsShowTheCodeTablesNamesAndStoreTheirCodes) {
    // A drug the code table no longer has (77) stays as stored.
    const qint64 visit = addVisit("2025-03-01 00:00:00.000", QStringLiteral("CAce"), {77});
    TABCONTROLCURE* page = openTreatment();
    ASSERT_TRUE(page);
    for (const DrugList& d : drugLists) {
        if (QString::fromLatin1(d.combo) == QLatin1String("CACE"))
            continue;
        auto* combo = qobject_cast<QComboBox*>(page->control(QString::fromLatin1(d.combo)));
        ASSERT_TRUE(combo) << d.combo;
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i).trimmed();
        const QString tableClass = QString::fromLatin1(d.tableClass);
        // Sorted by name, the blank entry first.
        EXPECT_EQ(items, (QStringList{QString(), tableClass + QStringLiteral(" ΔΕΥΤΕΡΟ"),
                                      tableClass + QStringLiteral(" ΠΡΩΤΟ")}))
            << d.combo;
        clickSubTab(page, subTabOf(page, combo));
        pick(page, d.combo, tableClass + QStringLiteral(" ΠΡΩΤΟ"));
    }
    click(page, "OKBUTTON");
    for (const DrugList& d : drugLists) {
        if (QString::fromLatin1(d.combo) == QLatin1String("CACE"))
            continue;
        EXPECT_EQ(column(visit, QString::fromLatin1(d.column)).toLongLong(),
                  drugCode(d.tableClass, 1))
            << d.combo;
    }
    EXPECT_EQ(column(visit, QStringLiteral("CAce")).toLongLong(), 77);
}

// A new treatment's drug lists by keys: each holds its one blank entry,
// shown first; Down picks the first drug and Up goes back to the blank; the
// drug picked is stored.
TEST_P(TreatmentPageTest, ANewTreatmentsDrugsArePickedWithDownFromTheOneBlankEntry) {
    TABCONTROLCURE* page = openTreatment();
    ASSERT_TRUE(page);
    click(page, "NEWBUTTON");
    for (const DrugList& d : drugLists) {
        auto* combo = qobject_cast<QComboBox*>(page->control(QString::fromLatin1(d.combo)));
        ASSERT_TRUE(combo) << d.combo;
        int blanks = 0;
        for (int i = 0; i < combo->count(); ++i)
            blanks += combo->itemText(i).trimmed().isEmpty() ? 1 : 0;
        EXPECT_EQ(blanks, 1) << d.combo;
        EXPECT_EQ(combo->currentIndex(), 0) << d.combo;
    }
    auto* first = qobject_cast<QComboBox*>(page->control(QStringLiteral("CSOULF")));
    clickSubTab(page, subTabOf(page, first));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(first->currentText(), QStringLiteral("DIABIT ΔΕΥΤΕΡΟ")) << "the first drug by name";
    QTest::keyClick(first, Qt::Key_Up);
    EXPECT_EQ(first->currentIndex(), 0);
    QTest::keyClick(first, Qt::Key_Down);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(first->currentText(), QStringLiteral("DIABIT ΠΡΩΤΟ"));
    click(page, "OKBUTTON");
    ASSERT_EQ(visits(), 1);
    const qint64 visit = cell(QStringLiteral("SELECT Id FROM Cure WHERE ACode = ?"), {patient}).toLongLong();
    EXPECT_EQ(column(visit, QStringLiteral("CSoulf")).toLongLong(), drugCode("DIABIT", 1));
}

// Drugs added in the code table's window while the treatment page shows: the
// page's lists take them at once, are wide enough to read a name before and
// after, and the drug chosen is stored.
TEST_P(TreatmentPageTest, DrugsAddedWhileThePageShowsAreListedAndStored) {
    SETLOOKUPARRAY(QStringLiteral("DIABIT"), {QVariantList{QStringLiteral(" "), 0}}); // no drug yet
    TABCONTROLCURE* page = openTreatment();
    ASSERT_TRUE(page);
    click(page, "NEWBUTTON"); // the patient's first visit, being typed
    auto* soulf = qobject_cast<QComboBox*>(page->control(QStringLiteral("CSOULF")));
    ASSERT_TRUE(soulf);
    const auto named = [soulf] {
        QStringList names;
        for (int i = 0; i < soulf->count(); ++i)
            if (!soulf->itemText(i).trimmed().isEmpty())
                names << soulf->itemText(i).trimmed();
        return names;
    };
    const int readable = 10 * soulf->fontMetrics().averageCharWidth();
    EXPECT_TRUE(named().isEmpty());
    EXPECT_GE(soulf->width(), readable) << "an empty list is not squashed";

    // The code table's window, its New and the program's record dialog.
    QWidget* codeTable = OPENHELPFILE(area.get(), QStringLiteral("HF_DIABIT"));
    ASSERT_TRUE(codeTable);
    testenv::expectModal([](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("BA_NAME"));
        EXPECT_TRUE(name);
        if (name) {
            name->setFocus();
            keys(name, QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ 80MG"));
        }
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    QTest::mouseClick(codeTable->findChild<QPushButton*>(QStringLiteral("NEWBUTTON")), Qt::LeftButton);
    const qint64 added = cell(QStringLiteral("SELECT BaId FROM Diabit WHERE BaName = ?"),
                              {QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ 80MG")})
                             .toLongLong();
    ASSERT_GT(added, 0);
    QCoreApplication::processEvents(); // the notice reaches the open windows

    EXPECT_EQ(named(), QStringList{QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ 80MG")}) << "the page lists the drug added";
    page->window()->adjustSize();
    QCoreApplication::processEvents();
    EXPECT_GE(soulf->width(), soulf->fontMetrics().horizontalAdvance(QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ 80MG")))
        << "the list grows with the name";
    clickSubTab(page, subTabOf(page, soulf));
    pick(page, "CSOULF", QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ 80MG"));
    click(page, "OKBUTTON");
    const qint64 visit = cell(QStringLiteral("SELECT MAX(Id) FROM Cure WHERE ACode = ?"), {patient}).toLongLong();
    EXPECT_EQ(column(visit, QStringLiteral("CSoulf")).toLongLong(), added);
    EXPECT_EQ(soulf->currentText().trimmed(), QStringLiteral("ΓΛΙΚΛΑΖΙΔΗ 80MG")) << "the visit stored shows the name";
    EXPECT_EQ(marked(page), QStringList{QStringLiteral("TABCONTROLDIAVITIKA")});
    codeTable->close();
}

// Typing on a sub-page and OK of the new visit repaint the memo typed in and
// the list of visits, not the controls around them that kept their values:
// the sub-tab's mark, given once, is not given again at every key, and the
// tab controls do not repaint their pages whole for it.
TEST_P(TreatmentPageTest, TypingAndOkRepaintWhatChangedNotThePage) {
    addVisit("2025-03-01 00:00:00.000");
    TABCONTROLCURE* page = openTreatment();
    ASSERT_TRUE(page);
    click(page, "NEWBUTTON");
    PaintCount::settle();
    PaintCount windowTabs(window->tabs()->tabBar());
    typeMemo(page, "CDIABMEMO", QStringLiteral("Σ"));
    PaintCount::settle();
    EXPECT_EQ(marked(page), QStringList{"TABCONTROLDIAVITIKA"}) << "the first key marks the sub-tab";
    EXPECT_EQ(windowTabs.paints(), 0) << "the sub-tabs grow with the mark, the patient window's tabs stay";
    PaintCount dose(page->control(QStringLiteral("CDOSI10")));
    PaintCount memo(qobject_cast<QPlainTextEdit*>(page->control(QStringLiteral("CDIABMEMO")))->viewport());

    auto* memoEdit = qobject_cast<QPlainTextEdit*>(page->control(QStringLiteral("CDIABMEMO")));
    QTest::keyClick(memoEdit, Qt::Key_End, Qt::ControlModifier);
    keys(memoEdit, QStringLiteral("ΗΜΕΙΩΣΗ"));
    PaintCount::settle();
    EXPECT_GE(memo.paints(), 1);
    EXPECT_EQ(dose.paints(), 0) << "typing repaints the memo, not the sub-page";
    EXPECT_EQ(windowTabs.paints(), 0);

    click(page, "OKBUTTON");
    PaintCount::settle();
    EXPECT_EQ(visits(), 2);
    EXPECT_EQ(column(cell(QStringLiteral("SELECT MAX(Id) FROM Cure WHERE ACode = ?"), {patient}).toLongLong(),
                     QStringLiteral("CDiabmemo")).toString(),
              QStringLiteral("ΣΗΜΕΙΩΣΗ"));
    EXPECT_EQ(marked(page), QStringList{"TABCONTROLDIAVITIKA"});
    EXPECT_EQ(window->TABIMAGE(QStringLiteral("TABCONTROLCURE")), 1);
    EXPECT_EQ(dose.paints(), 0) << "OK repaints the visit's changes, not the page";
    EXPECT_EQ(windowTabs.paints(), 0) << "nor the patient window's tabs, whose marks stayed";
}

INSTANTIATE_TEST_SUITE_P(Servers, TreatmentPageTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
