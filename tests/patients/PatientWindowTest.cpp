// The patient window driven as a user drives it, on SQLite and PostgreSQL:
// new patient, edit, view, the birth date, tab marks and the page rules.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDialog>
#include <QProcess>
#include <QRadioButton>
#include <QStyleOptionTitleBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QToolTip>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

#include "common/OwnPostgresServer.h"
#include "common/Typing.h"
#include "controls/MemoEdits.h"
#include "dialogs/TwoListSelectDialog.h"
#include "model/TableDefs.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "core/RuntimeDefaults.h"
#include "framework/OpenWindowRegistry.h"
#include "platform/process/DesktopOpen.h"
#include "framework/SqlPageWindow.h"
#include "framework/VeltoTabWidget.h"
#include "gui/ControlBeep.h"
#include "gui/TextLimit.h"
#include "patients/PatientWindow.h"
#include "patients/PatientsDbFixture.h"
#include "sms/SmsMenus.h"
#include "sql/SqlAdo.h"
#include "sql/SqlDialect.h"
#include "sql/SqlQueries.h"
#include "sql/SqlReserveKey.h"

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

// The statements sent while a test listens.
QStringList g_sent;
void noteSent(const QString& sql, const QDateTime&, bool)
{
    g_sent << sql;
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
    g_sent.clear();
    odbc::setStatementObserver(&noteSent);
    click(first, "OKButton");
    odbc::setStatementObserver(nullptr);
    EXPECT_FALSE(isOpen(first));
    // The window closes on the insert: the row is not read back for it.
    EXPECT_EQ(g_sent.filter(QStringLiteral("FROM Asthen WHERE ACode")).size(), 0)
        << g_sent.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(g_sent.filter(QStringLiteral("INSERT INTO Asthen")).size(), 1);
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

// No window of this edition offers the SMS windows: the phones keep the
// edit's own context menu, with no "Send SMS" in it.
TEST_P(PatientWindowTest, ThePhonesOfferNoSms)
{
    QPointer<DWASTHEN> window = open(1);
    ASSERT_TRUE(window);
    for (const char* phone : {"ATEL1", "ATEL2"}) {
        SCOPED_TRACE(phone);
        QLineEdit* field = edit(window, phone);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->contextMenuPolicy(), Qt::DefaultContextMenu);
        EXPECT_EQ(field->findChild<SmsPhoneEditCommands*>(), nullptr);
    }
    click(window, "CancelButton");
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

// Codes of new patients never collide. The server's numbering never moves
// back: bringing it past the highest code (as the end of an import does)
// while a window holds a code it took leaves that code to that window. A code
// written by another row (an import, another workstation) before OK: the
// patient goes in with the next free code and the user is told which.
TEST_P(PatientWindowTest, CodesOfNewPatientsNeverCollide)
{
    QApplication::setActiveWindow(area.get());
    QPointer<DWASTHEN> first = open(1);
    ASSERT_TRUE(first);
    const qint64 firstCode = first->ACODE().toLongLong();
    const QString catchUp =
        appSqlDialect().identityCatchUpStatement(QStringLiteral("Asthen"), QStringLiteral("ACode"));
    if (!catchUp.isEmpty())
        run(catchUp);
    QPointer<DWASTHEN> second = open(1);
    ASSERT_TRUE(second);
    const qint64 taken = second->ACODE().toLongLong();
    EXPECT_NE(taken, firstCode) << "a code another window holds is not given again";

    // The second window's code is written by an imported row: OK stores the
    // patient under the next free code and says so.
    run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (?, 'ΕΙΣΑΓΩΓΗ')"), {taken});
    type(second, "AONEPON", QStringLiteral("ΔΕΥΤΕΡΟΣ"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(second, "OKButton");
    EXPECT_FALSE(isOpen(second)) << "saved";
    const qint64 secondCode =
        count(QStringLiteral("SELECT ACode FROM Asthen WHERE AOnepon = ?"), {QStringLiteral("ΔΕΥΤΕΡΟΣ")});
    EXPECT_GT(secondCode, taken);
    EXPECT_EQ(testenv::shownModals(),
              QStringList{QStringLiteral("Προσοχή: Ο κωδικός %1 δόθηκε στο μεταξύ σε άλλον ασθενή.\nΟ ασθενής "
                                         "αποθηκεύτηκε με τον κωδικό %2.")
                              .arg(taken)
                              .arg(secondCode)});
    EXPECT_EQ(text(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = ?"), {taken}),
              QStringLiteral("ΕΙΣΑΓΩΓΗ"))
        << "the other row stays as it was";

    type(first, "AONEPON", QStringLiteral("ΠΡΩΤΟΣ"));
    click(first, "OKButton");
    EXPECT_FALSE(isOpen(first));
    EXPECT_EQ(text(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = ?"), {firstCode}),
              QStringLiteral("ΠΡΩΤΟΣ"))
        << "the first window's code stayed its own";
    EXPECT_EQ(testenv::shownModals().size(), 1);
}

// Workstations pressing New at the same moment, right after an import wrote
// the codes the server's numbering would give next, each get a free code of
// their own.
TEST_P(PatientWindowTest, WorkstationsTakingCodesAtOnceGetCodesOfTheirOwn)
{
    constexpr int kWorkstations = 3;
    constexpr int kImported = 20;
    std::vector<std::unique_ptr<odbc::Connection>> stations;
    for (int i = 0; i < kWorkstations; ++i) {
        stations.push_back(std::make_unique<odbc::Connection>());
        ASSERT_TRUE(stations.back()->open(QString::fromStdString(GetParam())));
    }
    QSet<qint64> given;
    for (int round = 1; round <= 6; ++round) {
        const qint64 last = VELTOSQLRESERVEKEY(QStringLiteral("Asthen"), QStringLiteral("ACode"));
        ASSERT_GT(last, 0);
        for (qint64 code = last + 1; code <= last + kImported; ++code)
            run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (?, 'ΕΙΣΑΓΩΓΗ')"), {code});
        std::atomic<int> ready = 0;
        std::vector<qint64> codes(kWorkstations, 0);
        std::vector<std::thread> pressing;
        for (int i = 0; i < kWorkstations; ++i)
            pressing.emplace_back([&, i] {
                ++ready;
                while (ready < kWorkstations)
                    std::this_thread::yield();
                codes[i] = VELTOSQLRESERVEKEY(QStringLiteral("Asthen"), QStringLiteral("ACode"), stations[i].get());
            });
        for (std::thread& t : pressing)
            t.join();
        for (const qint64 code : codes) {
            EXPECT_GT(code, 0) << "round " << round;
            EXPECT_FALSE(code > last && code <= last + kImported) << "round " << round << ": " << code << " is stored";
            EXPECT_FALSE(given.contains(code)) << "round " << round << ": " << code << " given twice";
            given.insert(code);
        }
    }
    for (auto& station : stations)
        station->close();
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

// A new patient's OK on a full disk is told in Greek as a full disk, with
// nothing stored and the window kept; once space is freed the same OK saves
// it, and so does the next new patient, without a restart.
TEST_P(PatientWindowTest, AnOkOnAFullDiskIsToldAndTheNextOkWithSpaceSaves)
{
    odbc::Connection& db = *appSqlConnection();
    const bool postgres = SqlDialect::forConnection(db).kind() == SqlDialect::Kind::PostgreSQL;
    const auto fillDisk = [&] {
        if (postgres) {
            // A server refuses every new row as its full disk would.
            run(QStringLiteral("CREATE FUNCTION disk_full() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE "
                               "EXCEPTION 'could not extend file' USING ERRCODE = 'disk_full'; END$$"));
            run(QStringLiteral("CREATE TRIGGER disk_full BEFORE INSERT ON Asthen FOR EACH ROW EXECUTE FUNCTION "
                               "disk_full()"));
            return;
        }
        // No page more for the file, and the pages there are filled with patients.
        run(QStringLiteral("PRAGMA max_page_count = ") + odbc::firstValue(db, "PRAGMA page_count").toString());
        for (int i = 0; i < 1000; ++i) {
            odbc::Statement st(db);
            const bool stored = st.execute(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (?, ?)"),
                                           {++lastCode, QStringLiteral("ΠΛΗΡΩΣΗ %1").arg(i)}) &&
                                db.commit();
            if (!stored) {
                db.rollback();
                return;
            }
        }
        FAIL() << "the file never filled";
    };
    const auto freeSpace = [&] {
        if (postgres)
            run(QStringLiteral("DROP TRIGGER disk_full ON Asthen"));
        else
            run(QStringLiteral("PRAGMA max_page_count = 1000000"));
    };
    fillDisk();
    const qint64 before = patients();
    QPointer<DWASTHEN> window = open(1);
    ASSERT_TRUE(window);
    const qint64 code = window->ACODE().toLongLong();
    type(window, "AONEPON", QStringLiteral("ΓΕΩΡΓΙΟΥ ΕΛΕΝΗ"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "OKButton");
    ASSERT_EQ(testenv::shownModals().size(), 1);
    const QString told = testenv::shownModals().first();
    EXPECT_TRUE(told.contains(QStringLiteral("είναι γεμάτος: η αλλαγή δεν αποθηκεύτηκε"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("INSERT"))) << told.toStdString();
    EXPECT_TRUE(isOpen(window)) << "what was typed went with the refused OK";
    EXPECT_EQ(patients(), before);

    freeSpace();
    click(window, "OKButton");
    EXPECT_EQ(testenv::shownModals().size(), 1) << testenv::shownModals().last().toStdString();
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(text(QStringLiteral("SELECT AOnepon FROM Asthen WHERE ACode = ?"), {code}),
              QStringLiteral("ΓΕΩΡΓΙΟΥ ΕΛΕΝΗ"));
    window = open(1);
    ASSERT_TRUE(window);
    type(window, "AONEPON", QStringLiteral("ΓΕΩΡΓΙΟΥ ΝΙΚΟΣ"));
    click(window, "OKButton");
    EXPECT_EQ(testenv::shownModals().size(), 1) << testenv::shownModals().last().toStdString();
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(patients(), before + 2);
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

// The header's setters (the code-2, the name and the father's name, as other
// windows and the program fill them) put values that OK stores and that
// closing without OK asks about.
TEST_P(PatientWindowTest, WhatTheHeadersSettersPutIsStored)
{
    const qint64 code = addPatient(QStringLiteral("ΠΕΤΡΟΥ ΜΑΡΙΑ"));
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    window->ACODE2(QStringLiteral("Κ-17"));
    window->AONEPON(QStringLiteral("ΠΕΤΡΟΥ ΑΝΝΑ"));
    window->AFATHER(QStringLiteral("ΓΙΑΝΝΗΣ"));
    click(window, "OKButton");
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(text(QStringLiteral("SELECT ACode2 || '|' || AOnepon || '|' || AFather FROM Asthen WHERE ACode = ?"),
                   {code}),
              QStringLiteral("Κ-17|ΠΕΤΡΟΥ ΑΝΝΑ|ΓΙΑΝΝΗΣ"));

    window = open(2, code);
    ASSERT_TRUE(window);
    window->AFATHER(QStringLiteral("ΚΩΣΤΑΣ"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    window->close();
    EXPECT_FALSE(isOpen(window));
    EXPECT_TRUE(testenv::shownModals().value(testenv::shownModals().size() - 1).contains(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν")));
    EXPECT_EQ(text(QStringLiteral("SELECT AFather FROM Asthen WHERE ACode = ?"), {code}), QStringLiteral("ΓΙΑΝΝΗΣ"));
}

// The second and third identity pages are made when their tabs are first
// shown: each shows its own columns of the row (a new patient's as the row
// will hold them), leaves what was typed elsewhere alone, stays with its
// entries when left, and OK stores them; a column left alone stays as read.
TEST_P(PatientWindowTest, IdentityPagesMadeWhenFirstShownShowAndStoreTheirColumns)
{
    const qint64 kept = ++lastCode;
    run(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon, AKrot, ASmoke, ASakdate) VALUES (?, ?, 1, 15, ?)"),
        {kept, QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΝΙΚΟΣ"), QStringLiteral("2020-03-04 00:00:00.000")});
    const auto pickKrot = [](DWASTHEN* window, const QString& answer) {
        auto* combo = window->findChild<QComboBox*>(QStringLiteral("AKROT"));
        ASSERT_TRUE(combo && combo->isVisible());
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < combo->count() && combo->currentText() != answer; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(combo->currentText(), answer);
    };
    for (const int mode : {3, 2, 1}) {
        SCOPED_TRACE(mode);
        QPointer<DWASTHEN> window = open(mode, mode == 1 ? QVariant() : QVariant(kept));
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->findChild<QComboBox*>(QStringLiteral("AKROT"))) << "made when first shown";
        const qint64 code = mode == 1 ? window->XKEYFIELDVALUE.toLongLong() : kept;
        if (mode != 3)
            type(window, "AFATHER", QStringLiteral("ΓΙΩΡΓΟΣ"));
        clickTab(window, "TABCONTROLID3");
        ASSERT_TRUE(edit(window, "ASMOKE"));
        EXPECT_EQ(edit(window, "ASMOKE")->text(), mode == 1 ? QStringLiteral("  0") : QStringLiteral(" 15"));
        EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("XASAKDATE"))->property("value").toDate(),
                  mode == 1 ? QDate() : QDate(2020, 3, 4));
        EXPECT_EQ(edit(window, "ASMOKE")->isEnabled(), mode != 3);
        EXPECT_EQ(edit(window, "AFATHER")->text(), mode == 3 ? QString() : QStringLiteral("ΓΙΩΡΓΟΣ"))
            << "entries elsewhere stand";
        if (mode == 3) {
            click(window, "CancelButton");
            continue;
        }
        type(window, "ASMOKE", QStringLiteral("20"));
        if (mode == 2) {
            clickTab(window, "TABCONTROLID2");
            pickKrot(window, QStringLiteral("ΟΧΙ"));
            clickTab(window, "TABCONTROLASTHENID");
            EXPECT_EQ(edit(window, "ASMOKE")->text(), QStringLiteral(" 20")) << "a page left keeps its entries";
        } else {
            type(window, "AONEPON", QStringLiteral("ΝΕΟΣ ΑΣΘΕΝΗΣ"));
        }
        click(window, "OKButton");
        EXPECT_FALSE(isOpen(window));
        EXPECT_EQ(text(QStringLiteral("SELECT AFather FROM Asthen WHERE ACode = ?"), {code}), QStringLiteral("ΓΙΩΡΓΟΣ"));
        EXPECT_EQ(count(QStringLiteral("SELECT ASmoke FROM Asthen WHERE ACode = ?"), {code}), 20);
        if (mode == 2) {
            EXPECT_EQ(count(QStringLiteral("SELECT AKrot FROM Asthen WHERE ACode = ?"), {code}), 2);
            EXPECT_EQ(text(QStringLiteral("SELECT ASakdate FROM Asthen WHERE ACode = ?"), {code}).left(10),
                      QStringLiteral("2020-03-04")) << "a date left alone stays as read";
        }
    }
}

// A birth date that does not exist or lies outside 01-01-1753 .. 31-12-7900
// is told and never stored: leaving the field is refused with the text kept
// and the focus back on it; OK pressed while the field still holds it (the
// keyboard's OK) is refused with the focus on it; a date stored so by an
// older program is refused at OK until corrected. After the correction the
// patient is saved.
TEST_P(PatientWindowTest, ABirthDateOutsideTheStoredRangeIsNeverStored)
{
    struct Case {
        const char* what;
        QString stored;   // the birth date the patient has already ("" a new patient)
        QString typed;    // typed into the birth date ("" none)
        bool leaveByTab;  // else OK with the focus still in the field
        QString told;     // the date the message names
        QString corrected;
        QString saved;
    };
    const QString range =
        QStringLiteral("Προσοχή...: Η ημερομηνία πρέπει να είναι από 01-01-1753 έως 31-12-7900 : ");
    const QString impossible = QStringLiteral("Προσοχή...: Μη αποδεκτή ημερομηνία : ");
    const QList<Case> cases = {
        {"a new patient, 1700 typed and left", {}, QStringLiteral("01011700"), true,
         range + QStringLiteral("01-01-1700"), QStringLiteral("15031960"), QStringLiteral("1960-03-15 00:00:00.000")},
        {"a new patient, 31 February typed and left", {}, QStringLiteral("31022001"), true,
         impossible + QStringLiteral("31-02-2001"), QStringLiteral("28022001"), QStringLiteral("2001-02-28 00:00:00.000")},
        {"a new patient, letters and digits typed and left", {}, QStringLiteral("ab00zz9999"), true,
         impossible + QStringLiteral("00-99-99"), QStringLiteral("01011990"), QStringLiteral("1990-01-01 00:00:00.000")},
        {"a new patient, 7901 typed and OK", {}, QStringLiteral("01017901"), false,
         range + QStringLiteral("01-01-7901"), QStringLiteral("31127900"), QStringLiteral("7900-12-31 00:00:00.000")},
        {"a stored 1700 and OK", QStringLiteral("1700-01-01 00:00:00.000"), {}, false,
         range + QStringLiteral("01-01-1700"), QStringLiteral("01011753"), QStringLiteral("1753-01-01 00:00:00.000")},
        {"a stored 1700, left and cleared", QStringLiteral("1700-01-01 00:00:00.000"), {}, true,
         range + QStringLiteral("01-01-1700"), {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(area.get());
        const bool fresh = c.stored.isEmpty();
        const qint64 existing = fresh ? 0 : addPatient(QStringLiteral("ΠΑΛΙΟΣ"), c.stored);
        QPointer<DWASTHEN> window = fresh ? open(1) : open(2, existing);
        ASSERT_TRUE(window);
        const qint64 code = window->ACODE().toLongLong();
        if (fresh)
            type(window, "AONEPON", QStringLiteral("ΝΕΟΣ"));
        QLineEdit* birth = edit(window, "XAYEAR");
        if (!c.typed.isEmpty())
            type(window, "XAYEAR", c.typed);
        birth->setFocus();
        const QString left = birth->text();
        const int shown = int(testenv::shownModals().size());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        if (c.leaveByTab) {
            QTest::keyClick(birth, Qt::Key_Tab);
            EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::pendingModals() == 0; })) << "told";
            // The message, a window of its own, gives the keyboard back (the
            // window manager's part, which offscreen has none of).
            QApplication::setActiveWindow(area.get());
            EXPECT_EQ(QApplication::focusWidget(), birth) << "back for its correction";
            const auto digits = [](QString text) { return text.remove(QRegularExpression(QStringLiteral("[^0-9]"))); };
            if (c.told.startsWith(range))
                EXPECT_EQ(digits(birth->text()), QString()) << "a date outside the range is emptied";
            else
                EXPECT_EQ(birth->text(), left) << "the text stays as typed";
        } else {
            EXPECT_FALSE(window->OKBUTTON());
            EXPECT_TRUE(isOpen(window));
            EXPECT_EQ(QApplication::focusWidget(), birth);
        }
        EXPECT_EQ(testenv::shownModals().mid(shown), QStringList{c.told});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE ACode = ? AND AYear IS NOT NULL AND AYear "
                                       "<> '' AND AYear < '1753'"),
                        {code}),
                  fresh ? 0 : 1)
            << "nothing out of range stored by the window";
        type(window, "XAYEAR", c.corrected);
        click(window, "OKButton");
        EXPECT_FALSE(isOpen(window)) << "saved after the correction";
        EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(AYear, '') FROM Asthen WHERE ACode = ?"), {code}), c.saved);
    }
}

// A date refused on leaving is a change that closing the window (its close
// box, Escape) asks about: a stored out-of-range date emptied, and a date
// that does not exist typed over a good one; the row keeps what it held.
TEST_P(PatientWindowTest, ADateRefusedOnLeavingIsAChangeClosingAsksAbout)
{
    const qint64 code = addPatient(QStringLiteral("ΠΑΛΙΟΣ"), QStringLiteral("1700-01-01 00:00:00.000"));
    QApplication::setActiveWindow(area.get());
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    QLineEdit* birth = edit(window, "XAYEAR");
    birth->setFocus();
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::keyClick(birth, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::pendingModals() == 0; })) << "told";
    EXPECT_EQ(QString(birth->text()).remove(QRegularExpression(QStringLiteral("[^0-9]"))), QString()) << "emptied";
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    window->close();
    EXPECT_FALSE(isOpen(window));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν")))
        << testenv::shownModals().last().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT AYear FROM Asthen WHERE ACode = ?"), {code}),
              QStringLiteral("1700-01-01 00:00:00.000"));
    run(QStringLiteral("UPDATE Asthen SET AYear = '1950-06-15 00:00:00.000' WHERE ACode = ?"), {code});

    window = open(2, code);
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(area.get());
    type(window, "XAYEAR", QStringLiteral("31022001"));
    birth = edit(window, "XAYEAR");
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    QTest::keyClick(birth, Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::pendingModals() == 0; })) << "told";
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    window->close();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Οι αλλαγές σας δεν θα σωθούν")))
        << testenv::shownModals().last().toStdString();
    EXPECT_TRUE(isOpen(window)) << "No keeps the window";
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    window->close();
    EXPECT_FALSE(isOpen(window));
    EXPECT_EQ(text(QStringLiteral("SELECT AYear FROM Asthen WHERE ACode = ?"), {code}),
              QStringLiteral("1950-06-15 00:00:00.000"));
    EXPECT_EQ(testenv::pendingModals(), 0);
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

// The window is whole when it is first shown: a viewed patient's controls
// already read-only, the tab marks, the menu with its toolbar in place; it is
// made at a size that holds the toolbar and the body whole, with the caption,
// the focus on the second code and the empty last-update item greyed.
TEST_P(PatientWindowTest, APatientsWindowIsWholeWhenFirstShown)
{
    const qint64 code = addPatient(QStringLiteral("ΔΗΜΟΥ ΑΝΝΑ"));
    run(QStringLiteral("INSERT INTO Cure (ACode) VALUES (?)"), {code});
    struct AtFirstShow : QObject {
        bool seen = false, nameEnabled = true, toolbar = false;
        int cureMark = -1;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* window = qobject_cast<DWASTHEN*>(watched);
            if (window && event->type() == QEvent::Show && !seen) {
                seen = true;
                nameEnabled = edit(window, "AONEPON")->isEnabled();
                cureMark = window->TABIMAGE(QStringLiteral("TABCONTROLCURE"));
                toolbar = window->windowMenu() && window->windowMenu()->TOOLBAR();
            }
            return false;
        }
    };
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    for (const int mode : {3, 2}) {
        AtFirstShow shown;
        qApp->installEventFilter(&shown);
        QPointer<DWASTHEN> window = open(mode, code);
        qApp->removeEventFilter(&shown);
        ASSERT_TRUE(window) << mode;
        ASSERT_TRUE(shown.seen) << mode;
        EXPECT_EQ(shown.nameEnabled, mode != 3) << mode;
        EXPECT_EQ(shown.cureMark, 1) << mode;
        EXPECT_TRUE(shown.toolbar) << mode;
        QApplication::processEvents();
        EXPECT_EQ(window->windowTitle(),
                  QStringLiteral("ΔΗΜΟΥ ΑΝΝΑ #%1 - %2").arg(code).arg(mode == 3 ? QStringLiteral("Προβολή")
                                                                         : QStringLiteral("Μεταβολή")));
        EXPECT_EQ(edit(window, "AONEPON")->isEnabled(), mode != 3) << mode;
        QWidget* body = window->widget();
        EXPECT_GE(body->height(), body->sizeHint().height()) << mode << ": the toolbar takes no room of the body";
        QAction* lastUpdate = window->windowMenu()->ITEMACTION(QStringLiteral("SHOWLASTUPDATEINFO"));
        ASSERT_NE(lastUpdate, nullptr);
        EXPECT_FALSE(lastUpdate->isEnabled()) << mode << ": nothing to show";
        if (mode == 2)
            EXPECT_EQ(QApplication::focusWidget(), edit(window, "ACODE2"));
        click(window, "CancelButton");
        QTRY_VERIFY(!window);
    }
}

// A patient gone before the window could read the row: the message, and no
// window shown.
TEST_P(PatientWindowTest, APatientGoneShowsNoWindow)
{
    int shownWindows = 0;
    const QMetaObject::Connection counting = QObject::connect(area.get(), &QMdiArea::subWindowActivated, area.get(),
                                                     [&shownWindows](QMdiSubWindow* w) { shownWindows += w ? 1 : 0; });
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(open(2, 987654), nullptr);
    QObject::disconnect(counting);
    EXPECT_EQ(shownWindows, 0);
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("δεν υπάρχει ( ghost record )")))
        << testenv::shownModals().join(u'|').toStdString();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area->subWindowList().isEmpty());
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

TEST_P(PatientWindowTest, EachTablesRowsMarkTheirOwnTabAndTheTabsMakeRoomForTheMarks)
{
    struct Table {
        const char* page;
        const char* insert; // one row of the patient %1
    };
    const Table tables[] = {
        {"TABCONTROLAJENDA", "INSERT INTO Ajenda (ACode, ADate, DoctorID) VALUES (%1, '2026-02-01 09:00:00.000', 1)"},
        {"TABCONTROLDOCUMENTS", "INSERT INTO Documents (ACode) VALUES (%1)"},
        {"TABCONTROLCURE", "INSERT INTO Cure (ACode) VALUES (%1)"},
        {"TABCONTROLEXETAS", "INSERT INTO Exetas (ACode) VALUES (%1)"},
        {"TABCONTROLKLINEIK", "INSERT INTO KlPict (ACode) VALUES (%1)"},
        {"TCOFTHALM", "INSERT INTO Oftalm (ACode) VALUES (%1)"},
        {"TABCONTROLNEFR", "INSERT INTO Nefro (ACode) VALUES (%1)"},
        {"TABCONTROLNEURO", "INSERT INTO Neuro (ACode) VALUES (%1)"},
        {"TABCONTROLMACAGIA", "INSERT INTO Agia (ACode) VALUES (%1)"},
    };
    const auto marksShown = [&tables](DWASTHEN* window, const QStringList& marked) {
        for (const Table& t : tables) {
            const QString page = QString::fromLatin1(t.page);
            EXPECT_EQ(window->TABIMAGE(page), marked.contains(page) ? 1 : 0) << t.page;
        }
        // The tab bar is shown laid out for its marks: as it is laid out afresh.
        QTabBar* bar = window->tabs()->tabBar();
        EXPECT_TRUE(bar->isVisible());
        QList<QRect> shown;
        for (int i = 0; i < bar->count(); ++i)
            shown << bar->tabRect(i);
        bar->setIconSize(bar->iconSize()); // the tabs are laid out again
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_EQ(bar->tabRect(i), shown.at(i)) << bar->tabText(i).toStdString();
    };

    // A patient with rows in one table only: that table's tab alone is marked.
    for (const Table& t : tables) {
        const qint64 code = addPatient(QStringLiteral("ΕΝΑΣ ΠΙΝΑΚΑΣ"));
        run(QString::fromLatin1(t.insert).arg(code));
        QPointer<DWASTHEN> window = open(3, code);
        ASSERT_TRUE(window) << t.page;
        marksShown(window, {QString::fromLatin1(t.page)});
        click(window, "CancelButton");
    }

    // A patient with rows everywhere: every tab of a table is marked.
    const qint64 code = addPatient(QStringLiteral("ΟΛΟΙ ΟΙ ΠΙΝΑΚΕΣ"));
    QStringList all;
    for (const Table& t : tables) {
        run(QString::fromLatin1(t.insert).arg(code));
        all << QString::fromLatin1(t.page);
    }
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    marksShown(window, all);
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

// The title bar shows the program's icon, as the patient list does, not the
// style's stand-in for a window with none.
TEST_P(PatientWindowTest, TitleBarShowsTheProgramsIcon)
{
    QPixmap red(32, 32);
    red.fill(Qt::red);
    const QIcon before = std::exchange(AppEnvironment.applicationIcon, QIcon(red));
    QPointer<DWASTHEN> window = open(3, addPatient(QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")));
    AppEnvironment.applicationIcon = before;
    ASSERT_TRUE(window);
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window);
    const QImage title = window->grab(QRect(0, 0, window->width(), height)).toImage();
    int redPixels = 0;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x)
            redPixels += title.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(redPixels, 16);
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


// The practice's server restarts while a patient is edited. OK meets the lost
// connection and asks; after Reconnect the window stays with what was typed
// and nothing is written, as the question tells the user ("save again"): the
// row is compared with the stored one before it is written, and a comparison
// that could not be read is no reason to write. OK then stores the entries.
TEST(PatientWindowReconnect, AnEditCutOffByAServerRestartStaysForTheNextOk)
{
    TOLVARIN_REQUIRE_DATA_SOURCE("TOLVARIN_PG");
    testenv::OwnPostgresServer server;
    ASSERT_GT(server.port(), 0);
    ASSERT_TRUE(server.writeDataSource(QStringLiteral("TOLVARIN_RC")));
    testenv::TestApplication application;
    AppSettings.dataSourceName = QStringLiteral("TOLVARIN_RC");
    ScopedAppSqlConnection connection(QStringLiteral("TOLVARIN_RC"));
    ASSERT_TRUE(connection.isOpen()) << connection.error().message().toStdString();
    ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    ASSERT_TRUE(VELTOSQLADOCONNECT(&application));
    GLCONTINUE = true;
    VELTOSQLSTATEMENT(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (7, 'ΠΑΠΑΣ ΝΙΚΟΣ')"));
    const auto father = [] {
        return VELTOSQLSELECTSTRING(QStringLiteral("SELECT COALESCE(AFather, '') FROM Asthen WHERE ACode = 7"));
    };

    QMdiArea area;
    area.resize(1100, 800);
    area.show();
    RecordOpening opening;
    opening.mode = 2;
    opening.key = 7;
    QPointer<DWASTHEN> window = qobject_cast<DWASTHEN*>(
        VELTOSQLOPENMAINWINDOW(QStringLiteral("DWASTHEN"), &area, QStringLiteral("ASTHEN"), 7, opening));
    ASSERT_TRUE(window);
    auto* fatherEdit = window->findChild<QLineEdit*>(QStringLiteral("AFATHER"));
    ASSERT_TRUE(fatherEdit);
    fatherEdit->setFocus();
    QTest::keyClicks(fatherEdit, QStringLiteral("KOSTAS"));
    server.halt(); // the server restarts while the user types
    server.resume();

    QStringList asked;
    testenv::expectModal([&](QDialog& box) {
        asked << static_cast<QMessageBox&>(box).text();
        box.findChild<QPushButton*>(QStringLiteral("RECONNECT"))->click();
        return box.result();
    });
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("OKButton"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("αποθηκεύστε ξανά"))) << asked[0].toStdString();
    EXPECT_FALSE(application.quitRequested());
    ASSERT_TRUE(window && window->isVisible()) << "the window stays with what was typed";
    EXPECT_EQ(fatherEdit->text(), QStringLiteral("KOSTAS"));
    EXPECT_EQ(father(), QString()) << "nothing was written before the user saves again";

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(window && window->isVisible());
    EXPECT_EQ(father(), QStringLiteral("KOSTAS"));
    EXPECT_EQ(testenv::pendingModals(), 0);
    dropAppAdoConnection();
    AppSettings = ApplicationSettings();
}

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

// Ctrl+PgDown on the history page's "Διαβήτης Κύησης" goes on to the next
// page and leaves the answer as it was, and from a header field it moves the
// pages too; nothing is asked at Exit.
TEST_P(PatientWindowTest, CtrlPgDownMovesThePagesAndLeavesTheAnswers)
{
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    QPointer<DWASTHEN> window = open(2, addPatient(QStringLiteral("ΠΑΠΑΣ ΝΙΚΟΣ")));
    ASSERT_TRUE(window);
    VeltoTabWidget* tabs = window->tabs();
    clickTab(window, "TABCONTROLID2");
    const int history = tabs->indexOfPage(QStringLiteral("TABCONTROLID2"));
    ASSERT_EQ(tabs->currentIndex(), history);
    auto* pregnancy = window->findChild<QComboBox*>(QStringLiteral("ADIAVITI"));
    ASSERT_TRUE(pregnancy);
    const QString answer = pregnancy->currentText();
    pregnancy->setFocus();
    QTest::keyClick(pregnancy, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), history + 1);
    EXPECT_EQ(pregnancy->currentText(), answer);

    edit(window, "AFATHER")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), history);
    click(window, "CancelButton");
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(testenv::shownModals(), QStringList()) << "nothing was changed";
}

// Enter on the button that has the focus presses it, as Space does: a new
// patient typed and finished by keys alone is stored, a window left by
// Enter on "Εξοδος" stores nothing.
TEST_P(PatientWindowTest, EnterOnTheFocusedButtonPressesIt)
{
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* button;
        bool stored;
    } cases[] = {{Qt::Key_Return, Qt::NoModifier, "OKButton", true},
                 {Qt::Key_Enter, Qt::KeypadModifier, "OKButton", true},
                 {Qt::Key_Return, Qt::NoModifier, "CancelButton", false}};
    for (const auto& c : cases) {
        const qint64 before = patients();
        QPointer<DWASTHEN> window = open(1);
        ASSERT_TRUE(window);
        const qint64 code = window->ACODE().toLongLong();
        type(window, "AONEPON", QStringLiteral("ΠΛΗΚΤΡΟΛΟΓΙΟ %1").arg(code));
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(c.button));
        button->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), button) << c.button;
        QTest::keyClick(button, c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(window); })) << c.button;
        EXPECT_EQ(patients(), before + (c.stored ? 1 : 0)) << c.button;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE ACode = ?"), {code}), c.stored ? 1 : 0)
            << c.button;
    }
}

// A memo's ready comments by keys alone: the memo's popup, opened with the
// menu key, offers "Ενθεση Σχολίων" first; the comment picked in the list
// with Down and Return goes in where the caret was, and OK stores the memo
// as it reads.
TEST_P(PatientWindowTest, AMemosReadyCommentsComeFromItsPopupByKeys)
{
    run(QStringLiteral("INSERT INTO BA_AJobs (BaName, BaUserID) VALUES (?, 0), (?, 0)"),
        {QStringLiteral("Δίαιτα"), QStringLiteral("Περπάτημα")});
    const qint64 code = addPatient(QStringLiteral("ΣΧΟΛΙΑ ΜΑΡΙΑ"));
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    QPointer<DWASTHEN> window = open(2, code);
    ASSERT_TRUE(window);
    clickTab(window, "TABCONTROLID2");
    auto* memo = window->findChild<VELTOMULTILINEEDIT*>(QStringLiteral("AMEMO"));
    ASSERT_TRUE(memo);
    memo->setFocus();
    QApplication::processEvents();
    testenv::typeText(memo, QString::fromUtf8("Σταθερός"));
    const QPoint at = memo->cursorRect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, memo->mapToGlobal(at));
    QApplication::sendEvent(memo, &menuKey);
    QMenu* popup = memo->popup();
    ASSERT_TRUE(popup && popup->isVisible());
    ASSERT_FALSE(popup->actions().isEmpty());
    EXPECT_EQ(popup->actions().first()->text(), QString::fromUtf8("Ενθεση Σχολίων"));
    QStringList offered;
    testenv::expectModal([&offered](QDialog& d) {
        auto& lists = static_cast<VELTOTWOLISTSELECTDIALOG&>(d);
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
        for (int row = 0; row < lists.availableGrid()->knownRows(true); ++row)
            offered << lists.availableGrid()->cellValue(row, 1).toString();
        QWidget* grid = lists.availableGrid();
        EXPECT_EQ(QApplication::focusWidget(), grid) << "the list of comments has the keyboard";
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        return d.result();
    });
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(testenv::pendingModals(), 0);
    EXPECT_EQ(offered, (QStringList{QString::fromUtf8("Δίαιτα"), QString::fromUtf8("Περπάτημα")}));
    const QString shown = memo->toPlainText();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Σταθερός"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Περπάτημα"))) << shown.toStdString();
    // The keyboard is back in the memo after the comments, where typing goes on.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->textCursor().position(), int(shown.size()));
    click(window, "OKButton");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(window); }));
    EXPECT_EQ(text(QStringLiteral("SELECT AMemo FROM Asthen WHERE ACode = ?"), {code}), shown);
}

// Every text field of the window and of each page takes no more characters
// than its column holds, as they are typed: a name longer than the father's
// name column stops at the column's length, and what shows is stored.
// Every text field takes what its column holds and no more, never cutting a
// text without a word: the characters typed past the limit are refused, each
// with a beep and the note naming the limit; a value put by code that does
// not fit is refused by the header's setter, and one set into the edit
// directly is refused at OK with the field named, nothing stored.
TEST_P(PatientWindowTest, EveryTextFieldTakesItsColumnsLengthAndRefusesTheRestWithASign)
{
    area->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    QPointer<DWASTHEN> window = open(1);
    ASSERT_TRUE(window);
    const qint64 code = window->ACODE().toLongLong();
    type(window, "AONEPON", QStringLiteral("ΜΑΚΡΥ ΟΝΟΜΑ"));
    int beeps = 0;
    setControlBeeper([&beeps] { ++beeps; });
    type(window, "AFATHER", QString::fromUtf8("Κωνσταντίνος"));
    setControlBeeper({});
    EXPECT_EQ(edit(window, "AFATHER")->text(), QString::fromUtf8("Κωνσταντίν")) << "10 characters";
    EXPECT_EQ(beeps, 2) << "each character past the limit refused with a sign";
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Το πεδίο δέχεται έως 10 χαρακτήρες"));

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    window->AFATHER(QString::fromUtf8("Κωνσταντίνος"));
    EXPECT_EQ(edit(window, "AFATHER")->text(), QString::fromUtf8("Κωνσταντίν")) << "the setter refused it";
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("«Πατρ/μο» είναι μεγαλύτερο από 10 χαρακτήρες")))
        << testenv::shownModals().last().toStdString();
    edit(window, "AFATHER")->setText(QString::fromUtf8("Κωνσταντίνος"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(window, "OKButton");
    EXPECT_TRUE(isOpen(window)) << "refused at OK";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Asthen WHERE ACode = ?"), {code}), 0);
    EXPECT_EQ(QApplication::focusWidget(), edit(window, "AFATHER"));
    type(window, "AFATHER", QString::fromUtf8("Κωνσταντίν"));
    // The pages' own text fields, each page made as its tab is chosen.
    for (int page = 0; page < window->tabs()->count(); ++page) {
        window->tabs()->setCurrentIndex(page);
        QApplication::processEvents();
    }
    int checked = 0;
    const auto checkTable = [&checked](ControlTable& controls, const QString& tableClass) {
        const TableDef* table = findModelTable(tableClass);
        ASSERT_TRUE(table) << tableClass.toStdString();
        for (const ControlSpec& spec : controls.specs()) {
            auto* field = qobject_cast<QLineEdit*>(controls.widget(spec.name));
            const int position = table->position(spec.column);
            if (!field || spec.kind != ControlKind::Text || position == 0)
                continue;
            const ColumnDef& column = table->columns.at(position - 1);
            if (column.type != 'C' || column.isDate())
                continue;
            EXPECT_EQ(textLimit(field), column.length) << tableClass.toStdString() << "." << column.name;
            EXPECT_EQ(field->maxLength(), 32767) << "Qt's own limit, which cuts, is not used";
            ++checked;
        }
    };
    checkTable(window->controls(), QStringLiteral("ASTHEN"));
    for (VELTOSQLPAGEWINDOW* page : window->findChildren<VELTOSQLPAGEWINDOW*>())
        checkTable(page->controls(), page->CTABLE);
    EXPECT_GT(checked, 20);
    click(window, "OKButton");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isOpen(window); }));
    EXPECT_EQ(text(QStringLiteral("SELECT AFather FROM Asthen WHERE ACode = ?"), {code}), QString::fromUtf8("Κωνσταντίν"));
}

