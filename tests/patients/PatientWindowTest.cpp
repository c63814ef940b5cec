// The patient window driven as a user drives it, on SQLite and PostgreSQL:
// new patient, edit, view, the birth date, tab marks and the page rules.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QProcess>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "framework/OpenWindowRegistry.h"
#include "platform/process/DesktopOpen.h"
#include "framework/VeltoTabWidget.h"
#include "patients/PatientWindow.h"
#include "patients/PatientsDbFixture.h"

namespace {

// Stands in for the examinations page until the real one is there: a page
// whose OK and validation answer what the test says.
class FixtureExamPage : public QWidget {
    Q_OBJECT
public:
    explicit FixtureExamPage(QObject* owner) : QWidget(qobject_cast<QWidget*>(owner)) {}
    static inline bool accept = true;
    static inline int okCalls = 0;
    Q_INVOKABLE bool OKBUTTON()
    {
        ++okCalls;
        return accept;
    }
    Q_INVOKABLE bool DATAVALIDATION() { return accept; }
};

// Fixture pages are registered only under names no real page has taken.
bool registerFixture(const char* name, ClassRegistry::Factory factory)
{
    const QString className = QString::fromLatin1(name);
    return !ClassRegistry::contains(className) && ClassRegistry::add(className, QStringLiteral("QWidget"), factory);
}

const bool g_fixtureExam =
    registerFixture("TABCONTROLEXETAS", [](QObject* owner) -> QObject* { return new FixtureExamPage(owner); });

class PatientWindowTest : public PatientsDbFixture {
protected:
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 800);
        area->show();
        FixtureExamPage::accept = true;
        FixtureExamPage::okCalls = 0;
    }
    void TearDown() override
    {
        area.reset();
        PatientsDbFixture::TearDown();
    }

    DWASTHEN* open(int mode, const QVariant& key = {})
    {
        RecordOpening opening;
        opening.mode = mode;
        opening.key = key;
        return qobject_cast<DWASTHEN*>(
            VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), area.get(), QStringLiteral("ASTHEN"), key, opening));
    }
    static qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return qint64(scalar(sql, params));
    }
    static QString text(const QString& sql, const QVariantList& params)
    {
        odbc::Statement st(*appSqlConnection());
        QString value = QStringLiteral("<no row>");
        if (st.execute(sql, params) && st.next())
            value = st.getString(0);
        st.closeCursor();
        appSqlConnection()->commit();
        return value;
    }
    static qint64 patients() { return count(QStringLiteral("SELECT COUNT(*) FROM Asthen")); }
    static bool isOpen(const QPointer<DWASTHEN>& window) { return window && window->isVisible(); }
    static void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    static QLineEdit* edit(QWidget* window, const char* name)
    {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static void type(QWidget* window, const char* name, const QString& typed)
    {
        QLineEdit* e = edit(window, name);
        ASSERT_TRUE(e) << name;
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // Key by key as a keyboard sends them, Greek letters included.
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &release);
        }
    }
    static void clickTab(DWASTHEN* window, const char* page)
    {
        QTabBar* bar = window->tabs()->tabBar();
        const int index = window->tabs()->indexOfPage(QString::fromLatin1(page));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    qint64 addPatient(const QString& name, const QString& birth = {})
    {
        run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon, AYear) VALUES (?, ?, ?)"), {++lastCode, name, birth});
        return lastCode;
    }

    std::unique_ptr<QMdiArea> area;
    qint64 lastCode = 4000;
};

TEST_P(PatientWindowTest, NewPatientIsWrittenOnlyAtOk)
{
    const qint64 before = patients();
    QPointer<DWASTHEN> first = open(1);
    ASSERT_TRUE(first);
    const qint64 code = first->ACODE().toLongLong();
    ASSERT_GT(code, 0);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Νέος Ασθενής #%1 - Εισαγωγή").arg(code));
    EXPECT_EQ(edit(first, "ACODE")->text().trimmed(), QString::number(code));
    EXPECT_TRUE(edit(first, "ACODE")->isReadOnly());
    EXPECT_EQ(patients(), before) << "nothing is written while the patient is typed";

    // A second new patient meanwhile gets a code of its own.
    QPointer<DWASTHEN> second = open(1);
    ASSERT_TRUE(second);
    EXPECT_NE(second->ACODE().toLongLong(), code);

    type(first, "AONEPON", QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"));
    type(first, "XAYEAR", QStringLiteral("15061950"));
    click(first, "OKButton");
    EXPECT_FALSE(isOpen(first));
    EXPECT_EQ(text(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = ?"), {code}),
              QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΓΙΩΡΓΟΣ"));
    {
        EXPECT_EQ(text(QStringLiteral("SELECT AYear FROM Asthen WHERE ACode = ?"), {code}),
                  QStringLiteral("1950-06-15 00:00:00.000"));
    }
    click(second, "CancelButton");
    EXPECT_EQ(patients(), before + 1);
    EXPECT_EQ(AppOpenWindowsRegistry.size(), 0);
}

TEST_P(PatientWindowTest, NewCodeSkipsCodesWrittenMeanwhile)
{
    QPointer<DWASTHEN> window = open(1);
    ASSERT_TRUE(window);
    const qint64 taken = window->ACODE().toLongLong();
    click(window, "CancelButton");
    // Rows written with codes of their own (an import) take the next numbers.
    run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (?, 'Α'), (?, 'Β')"), {taken + 1, taken + 2});
    window = open(1);
    ASSERT_TRUE(window);
    const qint64 code = window->ACODE().toLongLong();
    EXPECT_GT(code, taken + 2);
    type(window, "AONEPON", QStringLiteral("ΤΡΙΤΟΣ"));
    click(window, "OKButton");
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(text(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = ?"), {code}), QStringLiteral("ΤΡΙΤΟΣ"));
}

TEST_P(PatientWindowTest, AbandonedNewPatientLeavesNoRow)
{
    const qint64 before = patients();
    // Exit after typing.
    QPointer<DWASTHEN> window = open(1);
    ASSERT_TRUE(window);
    type(window, "AONEPON", QStringLiteral("ΝΕΟΣ"));
    click(window, "CancelButton");
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(patients(), before);

    // A page of the patient's own rows makes the row exist; a window that goes
    // without OK or Exit then takes it, and its detail rows, with it.
    window = open(1);
    ASSERT_TRUE(window);
    const qint64 code = window->ACODE().toLongLong();
    type(window, "AONEPON", QStringLiteral("ΝΕΟΣ ΔΕΥΤΕΡΟΣ"));
    clickTab(window, "TABCONTROLAJENDA");
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE ACode = ?"), {code}), 1);
    run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID) VALUES (?, ?, 1)"),
        {code, QStringLiteral("2026-01-05 10:00:00.000")});
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate) VALUES (?, ?)"),
        {code, QStringLiteral("2026-01-05 00:00:00.000")});
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Νέος Ασθενής #%1 - Εισαγωγή").arg(code));
    delete window.data();
    EXPECT_EQ(patients(), before);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ajenda WHERE ACode = ?"), {code}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Exetas WHERE ACode = ?"), {code}), 0);
    EXPECT_EQ(AppOpenWindowsRegistry.size(), 0);
}

TEST_P(PatientWindowTest, EditWritesTheRowAndTheBirthDate)
{
    const qint64 code = addPatient(QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ  "), QStringLiteral("1950-06-15 00:00:00.000"));
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ #%1 - Μεταβολή").arg(code));
    const bool hasBirthEdit = edit(window, "XAYEAR") != nullptr;
    ASSERT_TRUE(hasBirthEdit);
    EXPECT_TRUE(edit(window, "XAYEAR")->isVisible()) << "the first page shows with the window";
    {
        EXPECT_EQ(edit(window, "XAYEAR")->text(), QStringLiteral("15-06-1950"));
    }
    type(window, "AFATHER", QStringLiteral("ΚΩΣΤΑΣ"));
    if (hasBirthEdit)
        type(window, "XAYEAR", QString());
    click(window, "OKButton");
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(text(QStringLiteral("SELECT AFather FROM Asthen WHERE ACode = ?"), {code}), QStringLiteral("ΚΩΣΤΑΣ"));
    {
        EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(AYear, '') FROM Asthen WHERE ACode = ?"), {code}), QString())
            << "a cleared birth date is stored as the empty text";
    }

    // The date typed again comes back on the next opening.
    window = open(2, code);
    ASSERT_TRUE(window);
    if (hasBirthEdit) {
        type(window, "XAYEAR", QStringLiteral("01021961"));
        click(window, "OKButton");
        window = open(2, code);
        ASSERT_TRUE(window);
        EXPECT_EQ(edit(window, "XAYEAR")->text().remove(QLatin1Char(' ')), QStringLiteral("01-02-1961"));
    }
    click(window, "CancelButton");
}

TEST_P(PatientWindowTest, ViewModeWritesNothing)
{
    const qint64 code = addPatient(QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"), QStringLiteral("1970-03-01 00:00:00.000"));
    QPointer<DWASTHEN> window = open(3, code);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ #%1 - Προβολή").arg(code));
    EXPECT_FALSE(edit(window, "AONEPON")->isEnabled());
    edit(window, "AONEPON")->setText(QStringLiteral("ΑΛΛΟΣ")); // even a change made in code
    click(window, "OKButton");
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(text(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = ?"), {code}), QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ"));
    EXPECT_EQ(text(QStringLiteral("SELECT AYear FROM Asthen WHERE ACode = ?"), {code}),
              QStringLiteral("1970-03-01 00:00:00.000"));
}

TEST_P(PatientWindowTest, TabsCarryMarksForTablesWithRows)
{
    const qint64 code = addPatient(QStringLiteral("ΜΑΡΚΟΥ ΕΛΕΝΗ"));
    const qint64 other = addPatient(QStringLiteral("ΑΛΛΟΣ ΑΣΘΕΝΗΣ"));
    run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate) VALUES (?, ?)"), {code, QStringLiteral("2025-01-01 00:00:00.000")});
    run(QStringLiteral("INSERT INTO Ajenda (ACode, ADate, DoctorID) VALUES (?, ?, 1)"),
        {code, QStringLiteral("2026-02-01 09:00:00.000")});
    run(QStringLiteral("INSERT INTO Cure (ACode, CDate) VALUES (?, ?)"), {other, QStringLiteral("2025-01-01 00:00:00.000")});

    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    VeltoTabWidget* tabs = window->tabs();
    ASSERT_EQ(tabs->count(), 12);
    EXPECT_EQ(tabs->objectName(), QStringLiteral("TCASTHEN"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("ID"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("ID3"));
    EXPECT_EQ(tabs->tabText(11), QStringLiteral("Μακροαγγειοπάθεια"));
    struct Mark {
        const char* page;
        int image;
    };
    for (const Mark& m : {Mark{"TABCONTROLASTHENID", 0}, Mark{"TABCONTROLAJENDA", 1}, Mark{"TABCONTROLDOCUMENTS", 0},
                          Mark{"TABCONTROLCURE", 0}, Mark{"TABCONTROLEXETAS", 1}, Mark{"TCOFTHALM", 0}}) {
        EXPECT_EQ(window->TABIMAGE(QString::fromLatin1(m.page)), m.image) << m.page;
        EXPECT_EQ(tabs->tabIcon(tabs->indexOfPage(QString::fromLatin1(m.page))).isNull(), m.image == 0) << m.page;
    }
    // Only the pages made with the window exist until a tab is selected.
    EXPECT_TRUE(window->TABPAGE(QStringLiteral("TABCONTROLASTHENID")));
    EXPECT_FALSE(window->TABPAGE(QStringLiteral("TABCONTROLCURE")));

    // A page that changed rows asks the window by name to refresh its mark.
    run(QStringLiteral("INSERT INTO Cure (ACode, CDate) VALUES (?, ?)"), {code, QStringLiteral("2025-02-01 00:00:00.000")});
    QMetaObject::invokeMethod(window, "TABSETPAGEIMAGE", Q_ARG(QString, QStringLiteral("TABCONTROLCURE")));
    EXPECT_EQ(window->TABIMAGE(QStringLiteral("TABCONTROLCURE")), 1);
    click(window, "CancelButton");

    // A new patient's tabs carry no mark.
    window = open(1);
    ASSERT_TRUE(window);
    for (const char* page : {"TABCONTROLAJENDA", "TABCONTROLEXETAS", "TABCONTROLCURE"})
        EXPECT_EQ(window->TABIMAGE(QString::fromLatin1(page)), 0) << page;
    click(window, "CancelButton");
}

TEST_P(PatientWindowTest, ExaminationsPageRefusingKeepsTabAndWindow)
{
    if (!g_fixtureExam)
        GTEST_SKIP() << "the examinations page is the real one; its own tests drive its refusal";
    const qint64 code = addPatient(QStringLiteral("ΚΩΣΤΑΣ ΠΑΥΛΟΣ"));
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    VeltoTabWidget* tabs = window->tabs();
    clickTab(window, "TABCONTROLEXETAS");
    ASSERT_EQ(window->TABSELECTED(), QStringLiteral("TABCONTROLEXETAS"));
    ASSERT_TRUE(window->TABPAGE(QStringLiteral("TABCONTROLEXETAS")));

    // A value out of range: the tab stays and the window stays open.
    FixtureExamPage::accept = false;
    clickTab(window, "TABCONTROLNEFR");
    EXPECT_EQ(window->TABSELECTED(), QStringLiteral("TABCONTROLEXETAS"));
    EXPECT_EQ(FixtureExamPage::okCalls, 1);
    click(window, "OKButton");
    ASSERT_TRUE(isOpen(window)) << "closing is refused while the page does not validate";

    // Corrected: the page is saved and left, and dropped.
    FixtureExamPage::accept = true;
    clickTab(window, "TABCONTROLNEFR");
    EXPECT_EQ(window->TABSELECTED(), QStringLiteral("TABCONTROLNEFR"));
    EXPECT_EQ(FixtureExamPage::okCalls, 2);
    EXPECT_FALSE(window->TABPAGE(QStringLiteral("TABCONTROLEXETAS")));
    EXPECT_EQ(tabs->currentIndex(), tabs->indexOfPage(QStringLiteral("TABCONTROLNEFR")));
    click(window, "OKButton");
    EXPECT_FALSE(isOpen(window));
}

TEST_P(PatientWindowTest, PrintsTheOpenPatientsRecordWithTheChosenSections)
{
    const qint64 code = addPatient(QStringLiteral("ΔΗΜΟΥ ΑΝΝΑ"));
    addPatient(QStringLiteral("ΑΛΛΟΣ ΑΣΘΕΝΗΣ"));
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    QStringList opened;
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                             [&opened](const QUrl& url) {
                                 opened << url.toLocalFile();
                                 return true;
                             }});
    // The user unticks the examinations and confirms, then picks a PDF file.
    testenv::expectModal([](QDialog& options) {
        QCheckBox* exams = options.findChild<QCheckBox*>(QStringLiteral("SHOWEXET"));
        if (exams && exams->isChecked())
            QTest::mouseClick(exams, Qt::LeftButton, {}, QPoint(6, exams->height() / 2));
        if (auto* ok = options.findChild<QPushButton*>(QStringLiteral("OKBUTTON")))
            QTest::mouseClick(ok, Qt::LeftButton);
        else {
            options.setProperty("LOKPRESSED", true);
            options.accept();
        }
        return options.result();
    });
    testenv::expectModal([](QDialog& destination) {
        auto* pdf = destination.findChild<QRadioButton*>(QStringLiteral("PDFBUTTON"));
        QTest::mouseClick(pdf, Qt::LeftButton, {}, QPoint(6, pdf->height() / 2));
        QTest::mouseClick(destination.findChild<QPushButton*>(QStringLiteral("PRINTBUTTON")), Qt::LeftButton);
        return destination.result();
    });
    testenv::expectModal(testenv::acceptSaveAs());
    click(window, "PRINTBUTTON");
    desktopopen::setBackend({});
    ASSERT_EQ(opened.size(), 1);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), opened.first(), QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString pdf = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_NE(pdf.indexOf(QStringLiteral("ΔΗΜΟΥ ΑΝΝΑ")), -1) << pdf.toStdString();
    EXPECT_EQ(pdf.indexOf(QStringLiteral("ΑΛΛΟΣ ΑΣΘΕΝΗΣ")), -1) << "only the open patient";
    EXPECT_NE(pdf.indexOf(QStringLiteral("Κληρονομικό")), -1);
    EXPECT_EQ(pdf.indexOf(QStringLiteral("Εξετάσεις")), -1) << "the unticked section";
    click(window, "CancelButton");
}

TEST_P(PatientWindowTest, CancelledPrintOptionsPrintNothing)
{
    const qint64 code = addPatient(QStringLiteral("ΔΗΜΟΥ ΑΝΝΑ"));
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    testenv::expectModal([](QDialog& options) {
        options.reject();
        return options.result();
    });
    click(window, "PRINTBUTTON"); // no destination dialog follows
    click(window, "CancelButton");
}

TEST(PatientWindowModule, DisablesAndEnablesEveryControlOfTheWindow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = new QLineEdit(&window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    layout->addWidget(name);
    layout->addWidget(ok);
    EXPECT_EQ(patientwindow::GETALLCONTROLS(&window), (QList<QWidget*>{name, ok}));
    patientwindow::SETCONTROLSDISABLE(&window, true);
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    patientwindow::SETCONTROLSDISABLE(&window, false);
    EXPECT_TRUE(name->isEnabled() && ok->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Servers, PatientWindowTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

#include "PatientWindowTest.moc"

// Tab walks the window in its controls' order: the header, the page shown
// (also one made when first chosen), and only then the buttons.
TEST_P(PatientWindowTest, TabFollowsTheControlsOfTheHeaderThenOfThePageShown)
{
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    QPointer<DWASTHEN> window = open(1);
    ASSERT_TRUE(window);
    const auto isButton = [](QWidget* w) { return qobject_cast<QPushButton*>(w) != nullptr; };
    edit(window, "AFATHER")->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->tabs()->tabBar()) << "the pages come next, not a button";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("AFILO")) << "the page's first control";

    // A page made when first chosen: its controls follow the tab bar too.
    clickTab(window, "TABCONTROLID2");
    QWidget* page = window->tabs()->builtPage(window->tabs()->indexOfPage(QStringLiteral("TABCONTROLID2")));
    ASSERT_NE(page, nullptr);
    window->tabs()->tabBar()->setFocus();
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(page->isAncestorOf(now) && !isButton(now))
            << step << ": " << now->metaObject()->className() << " " << now->objectName().toStdString();
    }
    window->close();
}
