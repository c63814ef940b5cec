// The eye, kidney, nerve and large-vessel pages driven as a user in a patient
// window: select the tab, New, type and tick, leave the tab, then the stored
// visit and the tab mark; deleting the last visit clears the mark.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ClinicalPageFixture.h"
#include "core/PracticeTime.h"

namespace {

// What the user does to one control, and what its column holds afterwards.
struct Entry {
    const char* control;
    const char* typed; // text typed; nullptr: the box is clicked (ticked)
    const char* column;
    const char* stored; // the column's value read back as text
};

struct PageCase {
    const char* page;
    const char* table;
    const char* dateColumn;
    const char* doctorColumn;
    const char* focusAfterNew; // nullptr: the focus stays off the page's fields
    QList<Entry> entries;
    QList<const char*> unticked; // boxes left alone: stored false
};

const QList<PageCase>& pageCases()
{
    static const QList<PageCase> cases{
        {"TCOFTHALM", "Oftalm", "ODate", "ODoctor", "OOXITA",
         {{"OOXITA", "8", "OOxitA", "8"},
          {"OOXITD", "10", "OOxitD", "10"},
          {"OKATARD", nullptr, "OKatarD", "1"},
          {"OFOTOA", nullptr, "OFotoA", "1"},
          {"OFLA", "ΜΙΚΡΟΑΝΕΥΡΥΣΜΑΤΑ", "OFla", "ΜΙΚΡΟΑΝΕΥΡΥΣΜΑΤΑ"},
          {"OMEMO", "επανέλεγχος σε 6 μήνες", "OMemo", "επανέλεγχος σε 6 μήνες"}},
         {"OKatarA", "OFotoD", "OBlindA"}},
        {"TABCONTROLNEFR", "Nefro", "NDate", "NDoctor", "NML",
         {{"NML", "12.5", "NMl", "12.5"},
          {"NGFR", "95", "NGfr", "95"},
          {"N25OHD3", "31,2", "N25OHD3", "31.2"},
          {"NMEMO", "χωρίς λεύκωμα", "NMemo", "χωρίς λεύκωμα"}},
         {}},
        {"TABCONTROLNEURO", "Neuro", "NeDate", "NeDoctor", nullptr,
         {{"NEAXILA", nullptr, "NeAxilA", "1"},
          {"NEFOOTD", nullptr, "NeFootD", "1"},
          {"NEMEMO", "υποδήματα", "NeMemo", "υποδήματα"}},
         {"NeAxilD", "NeFootA", "NeElkosA"}},
        // The ultrasound row keeps its year and comment in AGdspDEtos and
        // AGDspDComment; the index row's one year is AGdspAEtos.
        {"TABCONTROLMACAGIA", "Agia", "AGDate", "AGDoctor", nullptr,
         {{"AGSFIXISD", nullptr, "AGSfixisd", "1"},
          {"AGDSPA", "0.9", "AGdspA", "0.9"},
          {"AGDSPAETOS", "2024", "AGdspAEtos", "2024"},
          {"AGYPERIHOG", nullptr, "AGYperihog", "1"},
          {"AGDSPDETOS", "2023", "AGdspDEtos", "2023"},
          {"AGDSPDCOMMENT", "καρωτίδες", "AGDspDComment", "καρωτίδες"},
          {"AGMEMO", "χωρίς ευρήματα", "AGMemo", "χωρίς ευρήματα"}},
         {"AGSfixisa", "AGsn", "AGth"}},
    };
    return cases;
}

using DiseasePagesTest = ClinicalPageFixture;

// Key by key as a keyboard sends them, Greek letters included.
void typeKeys(QWidget* edit, const QString& typed)
{
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    for (const QChar c : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// A click on a box's square, where a user clicks a box without text.
void tick(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
}

QString stored(const QString& sql, const QVariantList& params)
{
    odbc::Statement st(*appSqlConnection());
    QString value = QStringLiteral("<no row>");
    if (st.execute(sql, params) && st.next())
        value = st.getString(0).trimmed();
    st.closeCursor();
    appSqlConnection()->commit();
    // Logical columns read back as 1/0 or true/false; numbers as 12.5 or 12.50.
    if (value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (value.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    bool number = false;
    const double n = value.toDouble(&number);
    return number && value.contains(QLatin1Char('.')) ? QString::number(n) : value;
}

TEST_P(DiseasePagesTest, NewVisitTypedStoredOnLeavingAndDeleted)
{
    for (const PageCase& c : pageCases()) {
        SCOPED_TRACE(c.page);
        const QString pageClass = QString::fromLatin1(c.page);
        const QString table = QString::fromLatin1(c.table);
        const QString visits = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ACode = ?").arg(table);
        const QString select = QStringLiteral("SELECT %2 FROM %1 WHERE ACode = ?").arg(table);
        QPointer<FollowUpPage> page = window ? (clickTab(c.page), this->page(c.page)) : openPage(c.page);
        ASSERT_TRUE(page);
        const QString dateEdit = QStringLiteral("X") + QString::fromLatin1(c.dateColumn).toUpper();
        auto* doctor = qobject_cast<QComboBox*>(page->control(QString::fromLatin1(c.doctorColumn)));
        ASSERT_TRUE(doctor);
        EXPECT_FALSE(page->control(QStringLiteral("OKBUTTON"))->isEnabled()) << "no visits yet";
        EXPECT_FALSE(page->control(QStringLiteral("DELETEBUTTON"))->isEnabled());

        // New: a visit dated today for the doctor working with the program.
        click(page, "NEWBUTTON");
        EXPECT_EQ(page->control(dateEdit)->property("value").toDate(), practiceNow().date());
        EXPECT_EQ(doctor->currentText(), QStringLiteral("ΠΑΠΑΣ"));
        QWidget* focus = QApplication::focusWidget();
        if (c.focusAfterNew) {
            EXPECT_EQ(focus, page->control(QString::fromLatin1(c.focusAfterNew)));
        } else {
            for (const Entry& e : c.entries)
                EXPECT_NE(focus, page->control(QString::fromLatin1(e.control))) << "the focus stays where it was";
        }

        // Another doctor picked with the keyboard, then the page's own fields.
        doctor->setFocus();
        QTest::keyClick(doctor, Qt::Key_Up);
        EXPECT_EQ(doctor->currentText(), QStringLiteral("ΑΛΦΑ")) << "the list is sorted by name";
        for (const Entry& e : c.entries) {
            QWidget* control = page->control(QString::fromLatin1(e.control));
            ASSERT_TRUE(control) << e.control;
            ASSERT_TRUE(control->isEnabled()) << e.control;
            if (e.typed)
                typeKeys(control, QString::fromUtf8(e.typed));
            else
                tick(qobject_cast<QCheckBox*>(control));
        }

        // Leaving the tab stores the visit and marks the tab; the page goes.
        clickTab("TABCONTROLASTHENID");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(page) << "the page goes with its tab";
        EXPECT_EQ(count(visits, {patient}), 1);
        for (const Entry& e : c.entries)
            EXPECT_EQ(stored(select.arg(QString::fromLatin1(e.column)), {patient}), QString::fromUtf8(e.stored))
                << e.column;
        for (const char* column : c.unticked)
            EXPECT_EQ(stored(select.arg(QString::fromLatin1(column)), {patient}), QStringLiteral("0")) << column;
        EXPECT_EQ(stored(select.arg(QString::fromLatin1(c.dateColumn)), {patient}),
                  practiceNow().date().toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")));
        EXPECT_EQ(stored(select.arg(QString::fromLatin1(c.doctorColumn)), {patient}), QStringLiteral("9"));
        EXPECT_EQ(window->TABIMAGE(pageClass), 1);

        // Back on the tab the visit is shown again; deleting it clears the mark.
        clickTab(c.page);
        page = this->page(c.page);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->control(dateEdit)->property("value").toDate(), practiceNow().date());
        for (const Entry& e : c.entries) {
            if (!e.typed) {
                EXPECT_TRUE(qobject_cast<QCheckBox*>(page->control(QString::fromLatin1(e.control)))->isChecked());
            }
        }
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        click(page, "DELETEBUTTON");
        EXPECT_EQ(count(visits, {patient}), 0);
        EXPECT_EQ(window->TABIMAGE(pageClass), 0);
        EXPECT_FALSE(page->control(QStringLiteral("OKBUTTON"))->isEnabled());
    }
    // A page without visits, left: nothing is stored and nothing asked (boxes
    // cleared for no row are no edits), here and when the window closes.
    clickTab("TABCONTROLASTHENID");
    for (const PageCase& c : pageCases())
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ACode = ?").arg(QString::fromLatin1(c.table)),
                        {patient}),
                  0)
            << c.table;
    clickTab("TCOFTHALM");
    window->close();
    EXPECT_FALSE(window && window->isVisible());
}

TEST_P(DiseasePagesTest, EntriesKeepToWhatTheirColumnsHold)
{
    const struct {
        const char* page;
        const char* control;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"TCOFTHALM", "OOXITA", "123", "12"}, // N 2: two digits, no decimals
        {"TCOFTHALM", "OOXITD", "9.5", "95"},
        {"TCOFTHALM", "OFLA", "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234",
         "01234567890123456789012345678901234567890123456789012345678901234567890123456789"}, // C 80
        {"TABCONTROLNEFR", "NML", "1234.56", "123.5"}, // N 5,1
        {"TABCONTROLNEFR", "NGFR", "1234", "123"},     // N 3
        {"TABCONTROLNEFR", "NLEFKOMA", "123.4", "12.4"}, // N 4,1
        {"TABCONTROLMACAGIA", "AGDSPAETOS", "20245", "2024"}, // a year: N 4
        {"TABCONTROLMACAGIA", "AGDSPA", "0.955", "0.95"},     // C 4
        {"TABCONTROLMACAGIA", "AGSNCOMMENT", "ΣΤΕΦΑΝΙΟΓΡΑΦΙΑ ΜΕ ΣΤΕΝΩΣΗ ΠΡΟΣΘΙΟΥ ΚΑΤΙΟΝΤΟΣ",
         "ΣΤΕΦΑΝΙΟΓΡΑΦΙΑ ΜΕ ΣΤΕΝΩΣΗ ΠΡΟΣ"}, // C 30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        FollowUpPage* page = window ? (clickTab(c.page), this->page(c.page)) : openPage(c.page);
        ASSERT_TRUE(page);
        if (!page->control(QStringLiteral("OKBUTTON"))->isEnabled())
            click(page, "NEWBUTTON");
        QWidget* control = page->control(QString::fromLatin1(c.control));
        ASSERT_TRUE(control);
        typeKeys(control, QString::fromUtf8(c.typed));
        EXPECT_EQ(qobject_cast<QLineEdit*>(control)->text().trimmed(), QString::fromUtf8(c.shown));
    }
    clickTab("TABCONTROLASTHENID"); // the last visit is stored; nothing is left to ask about
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Agia WHERE ACode = ? AND AGdspAEtos = 2024"), {patient}), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, DiseasePagesTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
