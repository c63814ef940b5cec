// The code-table windows driven as a user drives them, on SQLite and
// PostgreSQL: opened by the menu's entry, searched by name (case and accents
// ignored) and by code, New and Edit through a record dialog, Delete refused
// while a code is in use (also when the reference arrives after the check),
// Delete of a free code with its one log entry, the lookup array reloaded at
// close, and the doctors' rules.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "dialogs/PickDriving.h"
#include "controls/RightSle.h"
#include "core/ActivityLog.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/SystemFunctions.h"
#include "framework/RecordDelete.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/CodeTableWindows.h"
#include "lookup/LookupArrays.h"
#include "lookup/OpenHelpFile.h"
#include "menus/menu/VeltoMenu.h"
#include "model/ModelTables.h"
#include "patients/PatientsDbFixture.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlQueries.h"

namespace codetablewindowtest {

// A record dialog of the contract's shape: INIT with the seven parameters, an
// edit for the name, OK writes the row. The test's answer types and clicks.
class CTFAKEHELPDIALOG : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
    Q_PROPERTY(qint64 NDIALOGID MEMBER NDIALOGID)
    Q_PROPERTY(qint64 NDIALOGREC MEMBER NDIALOGREC)
public:
    // The object names matter: the tests find the OK button by its name, as they do in the real
    // dialog.
    explicit CTFAKEHELPDIALOG(QWidget* owner) : QDialog(owner)
    {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("BANAME"));
        layout->addWidget(name);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("OKBUTTON"));
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &CTFAKEHELPDIALOG::save);
    }
    // Position 0 is the table, 1 the mode and 2 the code. A code of 0 means a new row, so there is
    // no name to read.
    Q_INVOKABLE bool INIT(const QVariantList& parameters)
    {
        // Stored before anything else, because table() takes the table's name from here.
        lastParameters = parameters;
        NDIALOGID = parameters.value(2).toLongLong();
        if (NDIALOGID)
            name->setText(VELTOSQLSELECTSTRING(QStringLiteral("SELECT BaName FROM %1 WHERE BaId = %2")
                                                   .arg(table(), QString::number(NDIALOGID))));
        return true;
    }
    // These three are properties so that a caller can read the outcome by name without knowing the
    // class.
    bool LOKPRESSED = false;
    qint64 NDIALOGID = 0;
    qint64 NDIALOGREC = 0;
    QLineEdit* name;
    // Static, so a test can still read what the window passed after the dialog is gone. Each INIT
    // overwrites it.
    static inline QVariantList lastParameters;

private:
    QString table() const { return lastParameters.value(0).toString(); }
    void save()
    {
        odbc::Connection& db = *appSqlConnection();
        // Mode 1 inserts and takes over the generated key; another mode updates the row of the key
        // that INIT was given.
        if (lastParameters.value(1).toInt() == 1) {
            NDIALOGID = appSqlDialect().insertReturningKey(
                db, QStringLiteral("INSERT INTO %1 (BaName) VALUES (?)").arg(table()), {name->text()},
                QStringLiteral("BaId"));
        } else {
            odbc::Statement st(db);
            st.execute(QStringLiteral("UPDATE %1 SET BaName = ? WHERE BaId = ?").arg(table()),
                       {name->text(), NDIALOGID});
        }
        // The row is committed before accept() hands control back to the window, which then has it
        // to list.
        db.commit();
        // Without a key nothing counts as saved, even though the dialog still closes as accepted.
        LOKPRESSED = NDIALOGID > 0;
        accept();
    }
};

// What the window reported to the log, without the description.
struct LogEntry {
    int action;
    QString table;
    qint64 key;
};

// Opens the real windows inside a main window, with the record dialog, the administrator check and
// the activity log supplied by the test. Log entries are kept in memory, and the texts of answered
// boxes are gathered in order, so a test can tell which questions came and that no other did.
class CodeTableWindows : public PatientsDbFixture {
protected:
    static void SetUpTestSuite()
    {
        // Registered by name, because the window creates its record dialog from the class name in
        // SDIALOG. Once is enough for the whole suite.
        ClassRegistry::add(QStringLiteral("CTFAKEHELPDIALOG"), QStringLiteral("QDialog"),
                           [](QObject* owner) { return new CTFAKEHELPDIALOG(qobject_cast<QWidget*>(owner)); });
    }
    void SetUp() override
    {
        PatientsDbFixture::SetUp();
        // The base may have skipped or failed, and its return does not stop this function.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The check reads the member at each call, so a test can change the user's rights while a
        // window is open.
        setAdministratorCheck([this] { return administrator; });
        setRecordActivityLogger([this](int action, const QString& table, qint64 key, const QString&) {
            log.append({action, table, key});
            return true;
        });
        main = std::make_unique<QMainWindow>();
        // The central MDI area holds the data windows. Size and show() give them a real layout,
        // which the mouse clicks by position need.
        main->setCentralWidget(new QMdiArea);
        main->resize(1000, 700);
        main->show();
    }
    void TearDown() override
    {
        // The main window goes first, with the windows in it, while the hooks and the database are
        // still there. The hooks capture this fixture and are cleared before the base is taken
        // down.
        main.reset();
        setRecordActivityLogger({});
        setAdministratorCheck({});
        PatientsDbFixture::TearDown();
    }

    // Stores a row behind the window's back and commits it; this is not logged, so the log holds
    // only what the window does.
    static qint64 add(const QString& table, const QString& name)
    {
        const qint64 id = appSqlDialect().insertReturningKey(
            *appSqlConnection(), QStringLiteral("INSERT INTO %1 (BaName) VALUES (?)").arg(table), {name},
            QStringLiteral("BaId"));
        EXPECT_TRUE(appSqlConnection()->commit());
        EXPECT_GT(id, 0);
        return id;
    }
    // The code is the key, so the answer is 1 while the row exists and 0 once it is deleted.
    static qint64 count(const QString& table, qint64 code)
    {
        return VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BaId = %2").arg(table).arg(code));
    }

    // The window of a member opened as the menu opens it, its dialog the test's.
    DWSQLFINDHELPFILES* open(const char* windowClass)
    {
        // The window is the real one for the class; only the dialog that New and Edit will open is
        // exchanged, which works because it is created later.
        auto* window = qobject_cast<DWSQLFINDHELPFILES*>(OPENHELPFILE(main.get(), QString::fromLatin1(windowClass)));
        EXPECT_NE(window, nullptr);
        if (window)
            window->SDIALOG = QStringLiteral("CTFAKEHELPDIALOG");
        return window;
    }
    // The names in the order in which the list shows them, so a comparison checks the sorting as
    // well. Trimming lets a padded name compare equal.
    static QStringList listed(VELTOFINDHELPFILES* window)
    {
        QStringList names;
        for (int r = 0; r < window->listedRows(); ++r)
            names << window->LIST->fieldValue(r, QStringLiteral("BaName")).toString().trimmed();
        return names;
    }
    static void click(VELTOFINDHELPFILES* window, const char* name)
    {
        // Demands an enabled button before clicking, since a click on a disabled one would be
        // ignored without a sign. A failed ASSERT leaves only this helper; the test goes on.
        QPushButton* b = window->button(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void searchName(VELTOFINDHELPFILES* window, const QString& text)
    {
        // The field is emptied first, as typing would otherwise add to the previous search. Return
        // starts the search.
        window->SF_NAME->clear();
        pickdriving::typeText(window->SF_NAME, text);
        QTest::keyClick(window->SF_NAME, Qt::Key_Return);
    }
    // Answers the next message box with `button`, keeping its text.
    void answerBox(QMessageBox::StandardButton button)
    {
        // Calls queue up: two of them answer two boxes in turn. The text is taken before the click
        // closes the box; a dialog that is no message box leaves an empty text, which then fails
        // the comparison.
        testenv::expectModal([this, button](QDialog& d) {
            auto* box = qobject_cast<QMessageBox*>(&d);
            boxes << (box ? box->text() : QString());
            return testenv::clickButton(button)(d);
        });
    }

    bool administrator = true;
    testenv::TestApplication application;
    QList<LogEntry> log;
    QStringList boxes;
    std::unique_ptr<QMainWindow> main;
};

// Compared as whole texts, line break included.
const QString kInUse = QStringLiteral("Η εγγραφή δεν μπορεί να διαγραφεί\nΥπάρχουν συνδεδεμένες πληροφορίες");
const QString kNoRows = QStringLiteral("Δεν Βρέθηκαν Εγγραφές Για Τα Κριτήρια Που Δώσατε");

TEST_P(CodeTableWindows, SearchesByNameIgnoringCaseAndAccentsAndByCode)
{
    const qint64 metformin = add(QStringLiteral("Diabit"), QStringLiteral("Μετφορμίνη"));
    add(QStringLiteral("Diabit"), QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ XR"));
    add(QStringLiteral("Diabit"), QStringLiteral("Γλικλαζίδη"));
    // The apostrophe checks that a quote in a name or in a search does not break the SQL
    // condition.
    const qint64 quoted = add(QStringLiteral("Diabit"), QStringLiteral("Β' ΣΧΗΜΑ"));

    DWSQLFINDHELPFILES* window = open("HF_DIABIT");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Διαχείριση Αντιδιαβητικών"));
    // Opening lists every row by name, in name mode, without a message.
    EXPECT_EQ(listed(window).size(), 4);
    EXPECT_TRUE(window->SF_NAME->isVisibleTo(window));
    EXPECT_FALSE(window->SF_CODE->isVisibleTo(window));

    // In the program's order of names: case and accents do not count.
    searchName(window, QStringLiteral("  μετφ"));
    // The blanks typed in front are ignored, and the small letters without an accent find both
    // "Μετφορμίνη" and "ΜΕΤΦΟΡΜΙΝΗ XR".
    EXPECT_EQ(listed(window), (QStringList{QStringLiteral("Μετφορμίνη"), QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ XR")}));
    searchName(window, QStringLiteral("β' σχ"));
    EXPECT_EQ(listed(window), QStringList{QStringLiteral("Β' ΣΧΗΜΑ")});
    EXPECT_EQ(window->currentCode().toLongLong(), quoted);
    // A % typed is a character, not a wildcard.
    answerBox(QMessageBox::Ok);
    searchName(window, QStringLiteral("%"));
    // As a wildcard the sign would have listed all four rows and shown no box.
    EXPECT_EQ(boxes, QStringList{kNoRows});
    // With no row listed there is nothing to change or delete.
    EXPECT_FALSE(window->button(QStringLiteral("EDITBUTTON"))->isEnabled());
    EXPECT_FALSE(window->button(QStringLiteral("DELETEBUTTON"))->isEnabled());

    // Code mode: a code lists its row; 0 lists all by code; an unknown code nothing.
    window->CHANGEINDEX();
    EXPECT_TRUE(window->SF_CODE->isVisibleTo(window));
    window->SF_CODE->setControlValue(metformin);
    window->SEARCHBUTTON();
    EXPECT_EQ(listed(window), QStringList{QStringLiteral("Μετφορμίνη")});
    EXPECT_TRUE(window->button(QStringLiteral("EDITBUTTON"))->isEnabled());
    window->SF_CODE->setControlValue(0);
    window->SEARCHBUTTON();
    EXPECT_EQ(listed(window).size(), 4);
    // "Μετφορμίνη" was added first and has the lowest code; in the order of names "Β' ΣΧΗΜΑ" would
    // stand before it.
    EXPECT_EQ(listed(window).first(), QStringLiteral("Μετφορμίνη"));
    answerBox(QMessageBox::Ok);
    // This was the last row added, so 1000 more is past every stored code.
    window->SF_CODE->setControlValue(quoted + 1000);
    window->SEARCHBUTTON();
    EXPECT_EQ(listed(window), QStringList());
    // One box for the search with the percent sign and one for the unknown code.
    EXPECT_EQ(boxes.size(), 2);
}

// Down in the name field goes on to the listed rows, where Enter works.
TEST_P(CodeTableWindows, DownFromTheNameFieldGoesOnToTheList)
{
    add(QStringLiteral("Diabit"), QStringLiteral("Μετφορμίνη"));
    add(QStringLiteral("Diabit"), QStringLiteral("Γλικλαζίδη"));
    DWSQLFINDHELPFILES* window = open("HF_DIABIT");
    ASSERT_NE(window, nullptr);
    searchName(window, QStringLiteral("μετ"));
    ASSERT_EQ(listed(window).size(), 1);
    // Without an active window Qt reports no focus widget, and the check below would fail.
    QApplication::setActiveWindow(main.get());
    window->SF_NAME->setFocus();
    QTest::keyClick(window->SF_NAME, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), window->LIST);
    // The search left a single row, so row 0 is the match.
    EXPECT_EQ(window->LIST->currentIndex().row(), 0);
}

// The Edit menu's record movement moves the list's current row.
TEST_P(CodeTableWindows, TheEditMenusRecordMovementMovesTheList)
{
    // Added in the order of their names, so they are listed as rows 0, 1 and 2.
    for (const char* name : {"Γλικλαζίδη", "Εμπαγλιφλοζίνη", "Μετφορμίνη"})
        add(QStringLiteral("Diabit"), QString::fromUtf8(name));
    DWSQLFINDHELPFILES* window = open("HF_DIABIT");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(listed(window).size(), 3);
    // Each step starts from the row where the one before ended: 2, 1, 0, then a step back that
    // stays at 0, then 1, 2 and a step on that stays at 2. Reordering the steps changes the
    // expected rows.
    const struct {
        const char* item;
        int row;
    } moves[] = {{"GOBOTTOM", 2}, {"SKIPPREVIOUS", 1}, {"GOTOP", 0}, {"SKIPPREVIOUS", 0},
                 {"SKIPNEXT", 1}, {"SKIPNEXT", 2},      {"SKIPNEXT", 2}};
    for (const auto& move : moves) {
        QAction* item = window->windowMenu()->ITEMACTION(QString::fromLatin1(move.item));
        // The item must stay enabled at both ends of the list too, where a step has nowhere to go.
        ASSERT_TRUE(item && item->isEnabled()) << move.item;
        item->trigger();
        EXPECT_EQ(window->LIST->currentRecord(), move.row) << move.item;
    }
}

TEST_P(CodeTableWindows, NewAndEditGoThroughTheRecordDialog)
{
    const qint64 acarbose = add(QStringLiteral("Diabit"), QStringLiteral("ΑΚΑΡΒΟΖΗ"));
    DWSQLFINDHELPFILES* window = open("HF_DIABIT");
    ASSERT_NE(window, nullptr);

    // Queued before the click, because the click returns only after the dialog has closed.
    testenv::expectModal([](QDialog& d) {
        auto* dialog = qobject_cast<CTFAKEHELPDIALOG*>(&d);
        pickdriving::typeText(dialog->name, QStringLiteral("ΣΙΤΑΓΛΙΠΤΙΝΗ"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    click(window, "NEWBUTTON");
    // The whole contract for a new row: table, mode 1, code 0, the window's caption, and the same
    // last three values that the real dialog gets for an SQL table.
    EXPECT_EQ(CTFAKEHELPDIALOG::lastParameters,
              (QVariantList{QStringLiteral("DIABIT"), 1, qint64(0), QStringLiteral("Διαχείριση Αντιδιαβητικών"),
                            false, QStringLiteral("BaName"), false}));
    // The key is generated by the server, so it is looked up by the name just typed.
    const qint64 added =
        VELTOSQLSELECTLONG(QStringLiteral("SELECT BaId FROM Diabit WHERE BaName = 'ΣΙΤΑΓΛΙΠΤΙΝΗ'"));
    ASSERT_GT(added, 0);
    EXPECT_EQ(window->currentCode().toLongLong(), added) << "the new row is selected";

    testenv::expectModal([](QDialog& d) {
        auto* dialog = qobject_cast<CTFAKEHELPDIALOG*>(&d);
        EXPECT_EQ(dialog->name->text().trimmed(), QStringLiteral("ΣΙΤΑΓΛΙΠΤΙΝΗ"));
        // The selected name is replaced by the typing; otherwise the new text would be added to
        // it.
        dialog->name->selectAll();
        pickdriving::typeText(dialog->name, QStringLiteral("ΣΙΤΑΓΛΙΠΤΙΝΗ 50"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return d.result();
    });
    click(window, "EDITBUTTON");
    EXPECT_EQ(CTFAKEHELPDIALOG::lastParameters.value(1).toInt(), 2);
    EXPECT_EQ(CTFAKEHELPDIALOG::lastParameters.value(2).toLongLong(), added);
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT BaName FROM Diabit WHERE BaId = %1").arg(added)).trimmed(),
              QStringLiteral("ΣΙΤΑΓΛΙΠΤΙΝΗ 50"));
    // The list is still on the changed row after the save.
    EXPECT_EQ(window->currentCode().toLongLong(), added);
    // The test's dialog writes no log entry, so one found here could only come from the window,
    // and each change would be logged twice with the real dialog.
    EXPECT_TRUE(log.isEmpty()) << "the dialog logs its own writes";

    // A double click on a row opens it for change, as Edit does; Cancel leaves the list.
    testenv::expectModal([](QDialog&) { return int(QDialog::Rejected); });
    // Row 0 is "ΑΚΑΡΒΟΖΗ", first by name, although the current row was the other one: the double
    // click has to move there before it opens the dialog. The rectangle is in viewport
    // coordinates, so the event goes to the viewport.
    const QRect cell = window->LIST->visualRect(window->LIST->model()->index(0, 1));
    QTest::mouseDClick(window->LIST->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(CTFAKEHELPDIALOG::lastParameters.value(1).toInt(), 2);
    EXPECT_EQ(CTFAKEHELPDIALOG::lastParameters.value(2).toLongLong(), acarbose);
    EXPECT_EQ(listed(window).size(), 2);
}

TEST_P(CodeTableWindows, InEnglishTheButtonsChangeAndTheCaptionStaysGreek)
{
    GNLANGUAGE = LANGUAGE_ENGLISH;
    DWSQLFINDHELPFILES* window = open("HF_BANAST");
    // Set back at once, before an ASSERT can leave the test, so later tests do not run in English.
    // The buttons keep the language in which the window was opened.
    GNLANGUAGE = LANGUAGE_GREEK;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Διαχείριση Β' Αναστολών"));
    EXPECT_EQ(window->button(QStringLiteral("NEWBUTTON"))->text(), QStringLiteral("New"));
    EXPECT_EQ(window->button(QStringLiteral("CANCELBUTTON"))->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(window->button(QStringLiteral("SEARCHBUTTON"))->text(), QStringLiteral("Search by description"));
}

// A code still referred to is refused with the system's message, nothing
// deleted and nothing logged.
struct InUseCase {
    const char* window;
    const char* table;
    const char* reference; // %1 the code
};

TEST_P(CodeTableWindows, DeleteOfACodeInUseIsRefused)
{
    // Each case stores its reference in another column. Doctors appear twice because two tables
    // refer to them, and each must be enough to refuse the deletion.
    const InUseCase cases[] = {
        {"HF_DIABIT", "Diabit", "INSERT INTO Cure (ACode, CAlla2) VALUES (1, %1)"},
        {"HF_SXIMA", "Sxima", "INSERT INTO Cure (ACode, CSxima) VALUES (1, %1)"},
        {"HF_DOCCATEG", "DocCateg", "INSERT INTO Documents (ACode, CategoryID) VALUES (1, %1)"},
        {"HF_DOCTOR", "Doctor", "INSERT INTO Ajenda (ACode, DoctorID) VALUES (1, %1)"},
        {"HF_DOCTOR", "Doctor", "INSERT INTO Neuro (ACode, NeDoctor) VALUES (1, %1)"},
    };
    // With a second doctor stored, the refusal cannot come from the rule that the last doctor
    // stays.
    add(QStringLiteral("Doctor"), QStringLiteral("ΑΛΛΟΣ"));
    for (const InUseCase& c : cases) {
        SCOPED_TRACE(c.reference);
        const qint64 code = add(QString::fromLatin1(c.table), QStringLiteral("ΚΩΔΙΚΟΣ"));
        run(QString::fromLatin1(c.reference).arg(code));
        DWSQLFINDHELPFILES* window = open(c.window);
        ASSERT_NE(window, nullptr);
        // Delete works on the current row, so the window is first moved to the code.
        ASSERT_TRUE(window->GOKEY(code));
        boxes.clear();
        answerBox(QMessageBox::Ok);
        EXPECT_FALSE(window->DELETEBUTTON());
        // The refusal is the only box: a code known to be in use is refused before the user is
        // asked to confirm.
        EXPECT_EQ(boxes, QStringList{kInUse});
        EXPECT_EQ(count(QString::fromLatin1(c.table), code), 1);
        window->close();
    }
    EXPECT_TRUE(log.isEmpty());
}

TEST_P(CodeTableWindows, AReferenceStoredAfterTheCheckStillKeepsTheCode)
{
    const qint64 code = add(QStringLiteral("Ace"), QStringLiteral("ΡΑΜΙΠΡΙΛΗ"));
    DWSQLFINDHELPFILES* window = open("HF_ACE");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->GOKEY(code));
    // While the user reads the question another workstation stores a visit with it.
    testenv::expectModal([code](QDialog& d) {
        // At this point the first check has passed and the question is open. The reference is
        // stored before Yes is clicked, so only a check made with or after the answer can notice
        // it.
        run(QStringLiteral("INSERT INTO Cure (ACode, CAce) VALUES (7, %1)").arg(code));
        return testenv::clickButton(QMessageBox::Yes)(d);
    });
    answerBox(QMessageBox::Ok);
    EXPECT_FALSE(window->DELETEBUTTON());
    // The question was answered without its text being kept, so the list holds just the refusal
    // that followed.
    EXPECT_EQ(boxes, QStringList{kInUse});
    EXPECT_EQ(count(QStringLiteral("Ace"), code), 1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_P(CodeTableWindows, DeleteOfAFreeCodeAsksAndLogsOnce)
{
    const qint64 first = add(QStringLiteral("Statin"), QStringLiteral("ΑΤΟΡΒΑ"));
    const qint64 second = add(QStringLiteral("Statin"), QStringLiteral("ΣΙΜΒΑ"));
    DWSQLFINDHELPFILES* window = open("HF_STATIN");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->GOKEY(first));

    answerBox(QMessageBox::No);
    // No leaves the row where it is and makes the command return false.
    EXPECT_FALSE(window->DELETEBUTTON());
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("Η εγγραφή θα διαγραφεί\nΠριν προχωρήσετε")));
    EXPECT_EQ(count(QStringLiteral("Statin"), first), 1);

    answerBox(QMessageBox::Yes);
    // Clicked this time and not called, so the button's connection to the command is tested too.
    click(window, "DELETEBUTTON");
    EXPECT_EQ(count(QStringLiteral("Statin"), first), 0);
    // A single entry, so the deletion given up before it was not logged.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].action, int(LOG_DELETE));
    EXPECT_EQ(log[0].table, QStringLiteral("Statin"));
    EXPECT_EQ(log[0].key, first);
    EXPECT_EQ(listed(window), QStringList{QStringLiteral("ΣΙΜΒΑ")});
    // The remaining row becomes the current one, so the next Delete needs no GOKEY().
    EXPECT_EQ(window->currentCode().toLongLong(), second);

    // Deleting the last listed row: the search that follows finds nothing.
    answerBox(QMessageBox::Yes);
    answerBox(QMessageBox::Ok);
    // Two boxes are queued in the order they come: the question, then the notice that nothing is
    // listed. The deletion still counts as done.
    EXPECT_TRUE(window->DELETEBUTTON());
    EXPECT_EQ(boxes.last(), kNoRows);
    EXPECT_FALSE(window->button(QStringLiteral("DELETEBUTTON"))->isEnabled());
    EXPECT_EQ(log.size(), 2);
}

TEST_P(CodeTableWindows, ClosingReloadsTheLookupArray)
{
    const qint64 code = add(QStringLiteral("Diabit"), QStringLiteral("ΠΙΟΓΛΙΤΑΖΟΝΗ"));
    // Emptied first, so that a later content can only come from a reload.
    SETLOOKUPARRAY(QStringLiteral("DIABIT"), {});
    DWSQLFINDHELPFILES* first = open("HF_DIABIT");
    DWSQLFINDHELPFILES* second = open("HF_DIABIT");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "each command opens a window of its own";
    EXPECT_TRUE(LOOKUPARRAY(QStringLiteral("DIABIT")).isEmpty()) << "nothing changes while the windows are open";
    first->close();
    const QVariantList loaded = LOOKUPARRAY(QStringLiteral("DIABIT"));
    // The table has one row but the array has two entries: the row is the second. In an entry the
    // name comes first and the code after it.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[1].toList().value(1).toLongLong(), code);
    // Changed after the first reload, so the new name can only get in through the second window's
    // close.
    run(QStringLiteral("UPDATE Diabit SET BaName = 'ΝΕΟ' WHERE BaId = %1").arg(code));
    second->close();
    EXPECT_EQ(LOOKUPARRAY(QStringLiteral("DIABIT"))[1].toList().value(0).toString().trimmed(), QStringLiteral("ΝΕΟ"));
}

TEST_P(CodeTableWindows, DoctorsAreAdministeredOnlyByAnAdministrator)
{
    const qint64 alpha = add(QStringLiteral("Doctor"), QStringLiteral("ΑΛΦΑ"));
    const qint64 beta = add(QStringLiteral("Doctor"), QStringLiteral("ΒΗΤΑ"));
    // Makes this doctor the one at work, for the rule tested further down.
    application.doctorId = alpha;
    DWSQLFINDHELPFILES* window = open("HF_DOCTOR");
    ASSERT_NE(window, nullptr);
    const QString notAdmin = QStringLiteral("Μόνο ο διαχειριστής του συστήματος μπορεί να προσθέσει,\n"
                                            "να μετονομάσει ή να διαγράψει ιατρούς.");

    // Not an administrator: no dialog opens, nothing is deleted.
    administrator = false;
    for (const char* command : {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON"}) {
        SCOPED_TRACE(command);
        boxes.clear();
        answerBox(QMessageBox::Ok);
        // This doctor is neither at work nor the last one, so missing rights are the only reason
        // left to refuse.
        ASSERT_TRUE(window->GOKEY(beta));
        // The buttons stay enabled for a user without rights; it is the command that refuses.
        click(window, command);
        // A single box also shows that no question came before the refusal.
        EXPECT_EQ(boxes, QStringList{notAdmin});
    }
    EXPECT_EQ(count(QStringLiteral("Doctor"), beta), 1);

    // An administrator cannot delete the doctor at work ...
    administrator = true;
    boxes.clear();
    answerBox(QMessageBox::Ok);
    ASSERT_TRUE(window->GOKEY(alpha));
    EXPECT_FALSE(window->DELETEBUTTON());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Ο ιατρός με τον οποίο εργάζεστε δεν μπορεί να διαγραφεί.")});
    // ... deletes another one ...
    answerBox(QMessageBox::Yes);
    ASSERT_TRUE(window->GOKEY(beta));
    EXPECT_TRUE(window->DELETEBUTTON());
    EXPECT_EQ(count(QStringLiteral("Doctor"), beta), 0);
    // ... but never the last one.
    application.doctorId = 0;
    boxes.clear();
    // No doctor is at work any more, so only the rule about the last doctor is left. It speaks
    // after the question is answered with Yes, hence two answers and the refusal at index 1.
    answerBox(QMessageBox::Yes);
    answerBox(QMessageBox::Ok);
    ASSERT_TRUE(window->GOKEY(alpha));
    EXPECT_FALSE(window->DELETEBUTTON());
    EXPECT_EQ(boxes.value(1), QStringLiteral("Ο τελευταίος ιατρός δεν μπορεί να διαγραφεί."));
    EXPECT_EQ(count(QStringLiteral("Doctor"), alpha), 1);
    // Of all the attempts only the one successful deletion is logged.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].key, beta);
    // Nothing here wrote a code.
    EXPECT_EQ(VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE S_SCode IS NOT NULL AND "
                                                "S_SCode <> ''")),
              0);
}

// A window of another subsystem on the generic one: a fixed filter kept by
// every search, and names matched anywhere.
class FilteredAceWindow : public VELTOFINDHELPFILES {
public:
    explicit FilteredAceWindow(QWidget* owner) : VELTOFINDHELPFILES(owner)
    {
        // Both settings are made before INIT, so that they are in place for the first listing as
        // well.
        CFILTER = QStringLiteral("BaName <> 'ΚΡΥΦΟ'");
        LNAMESEARCHCONTAINS = true;
        INIT(createTableClass(QStringLiteral("ACE")));
    }
};

TEST_P(CodeTableWindows, AFixedFilterHoldsForEverySearch)
{
    const qint64 hidden = add(QStringLiteral("Ace"), QStringLiteral("ΚΡΥΦΟ"));
    add(QStringLiteral("Ace"), QStringLiteral("ΚΑΠΤΟΠΡΙΛΗ"));
    // The parent owns the window, so it goes with the main window at teardown.
    auto* window = new FilteredAceWindow(main->centralWidget());
    showDataWindow(window, main->centralWidget());
    EXPECT_EQ(listed(window), QStringList{QStringLiteral("ΚΑΠΤΟΠΡΙΛΗ")});
    // These letters stand in the middle of "ΚΑΠΤΟΠΡΙΛΗ", where a search from the start of the name
    // would miss them.
    searchName(window, QStringLiteral("πριλ"));
    EXPECT_EQ(listed(window), QStringList{QStringLiteral("ΚΑΠΤΟΠΡΙΛΗ")}) << "matched inside the name";
    window->CHANGEINDEX();
    // The code exists in the table, so an empty list shows that the filter is applied to a search
    // by code too.
    window->SF_CODE->setControlValue(hidden);
    answerBox(QMessageBox::Ok);
    window->SEARCHBUTTON();
    EXPECT_EQ(listed(window), QStringList());
    EXPECT_EQ(boxes, QStringList{kNoRows});
}

// Runs each test above once for each data source, with the source in the test's name.
INSTANTIATE_TEST_SUITE_P(DataSources, CodeTableWindows, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace codetablewindowtest

#include "CodeTableWindowTest.moc"
