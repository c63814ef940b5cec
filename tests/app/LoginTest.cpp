// The start-up log-in as the user sees it, and the code hashing behind it.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/DoctorLogin.h"
#include "app/LoginDialog.h"
#include "common/TestEnv.h"
#include "common/Typing.h"
#include "core/ActivityLog.h"
#include "core/RegistrySettings.h"

namespace {

using testenv::expectModal;

// The Doctor table in memory.
struct MemoryDoctors : DoctorStore {
    // The id is not forced to be unique; a test puts two rows with the same id here on purpose.
    struct Row {
        qint64 id;
        QString name;
        QString code;
    };
    QVector<Row> rows;
    // Makes only storedCodes() fail. The list of doctors can still be read, so a dialog opens as
    // usual and the fault shows at OK.
    bool failReads = false;
    // Counts rewritten rows, not calls: an unknown id adds nothing, twin rows would add two.
    int replacements = 0;

    // Hands out ids and names in the order of the rows and leaves the codes behind. Any sorting
    // seen in the dialog is therefore the dialog's own.
    std::optional<QVector<DoctorEntry>> doctors() override
    {
        QVector<DoctorEntry> out;
        for (const Row& row : rows)
            out.append({row.id, row.name});
        return out;
    }
    // Three answers to keep apart: no value means the read failed, an empty list means no such
    // doctor, and more than one code means twin rows, which the log-in refuses.
    std::optional<QStringList> storedCodes(qint64 id) override
    {
        if (failReads)
            return std::nullopt;
        QStringList codes;
        for (const Row& row : rows)
            if (row.id == id)
                codes << row.code;
        return codes;
    }
    // Reports success even if no row has the id, so a test has to look at the counter or the row
    // to know that something was stored.
    bool replaceCode(qint64 id, const QString& stored) override
    {
        for (Row& row : rows)
            if (row.id == id) {
                row.code = stored;
                ++replacements;
            }
        return true;
    }
};

// The store a dialog gets; the test keeps a view of it.
struct LoginFixture : testing::Test {
    // Not owned: the store belongs to the dialog from open(), so this pointer is good only while
    // that dialog lives.
    MemoryDoctors* doctors = nullptr;
    std::unique_ptr<DLGSTARTUP> open(QVector<MemoryDoctors::Row> rows)
    {
        auto store = std::make_unique<MemoryDoctors>();
        store->rows = std::move(rows);
        // Taken before the move, after which the local pointer is empty.
        doctors = store.get();
        return std::make_unique<DLGSTARTUP>(nullptr, std::move(store));
    }
    void TearDown() override { DoctorLogin::logOut(); }
};

// A name that is not in the list gives index -1, which leaves the box with no selection at all,
// not with the blank entry.
void choose(DLGSTARTUP& dialog, const QString& name)
{
    dialog.ODCDOCTORID->setCurrentIndex(dialog.ODCDOCTORID->findText(name));
}

void typeAndOk(DLGSTARTUP& dialog, const QString& code)
{
    dialog.ODCPASSWORD->clear();
    testenv::typeText(dialog.ODCPASSWORD, code);
    QTest::mouseClick(dialog.OCCOKBUTTON, Qt::LeftButton);
}

TEST_F(LoginFixture, FirstStartPreselectsDoctorOneAndRemembersTheChoice)
{
    auto dialog = open({{1, QStringLiteral("ΙΑΤΡΟΣ-1"), QString()},
                        {2, QStringLiteral("ΑΛΦΑ"), QStringLiteral("x")}});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ελεγχος Πρόσβασης"));
    ASSERT_EQ(dialog->ODCDOCTORID->count(), 3);
    EXPECT_EQ(dialog->ODCDOCTORID->itemText(0), QString()) << "the blank entry comes first";
    EXPECT_EQ(dialog->ODCDOCTORID->itemText(1), QStringLiteral("ΑΛΦΑ")) << "sorted by name";
    EXPECT_EQ(dialog->ODCDOCTORID->currentText(), QStringLiteral("ΙΑΤΡΟΣ-1"));
    // Merely opening the dialog creates the setting; nobody has logged in yet at this point.
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("StartUpDoctor")), 1) << "created with 1";
    EXPECT_EQ(dialog->ODCPASSWORD->echoMode(), QLineEdit::Password);

    // An empty stored code logs in with an empty field.
    expectModal([&](QDialog&) {
        typeAndOk(*dialog, QString());
        return dialog->result();
    });
    dialog->Show();
    EXPECT_TRUE(dialog->LPASSWORDOK);
    EXPECT_EQ(GNCURRENTDOCTOR.id(), 1);
    EXPECT_EQ(GNCURRENTDOCTOR.name(), QStringLiteral("ΙΑΤΡΟΣ-1"));
}

// The doctors are listed in the program's order of names, whatever the
// machine's locale: case and accents do not move a name.
TEST_F(LoginFixture, TheDoctorsAreListedInTheProgramsOrderOfNames)
{
    auto dialog = open({{1, QStringLiteral("ΠΑΠΑΣ"), QString()},
                        {2, QStringLiteral("Παπαδάκης"), QString()},
                        {3, QStringLiteral("άλφα"), QString()},
                        {4, QStringLiteral("Βήτα"), QString()},
                        {5, QStringLiteral("ΑΛΦΑ"), QString()}});
    QStringList listed;
    // Starts at 1 to pass over the blank entry.
    for (int i = 1; i < dialog->ODCDOCTORID->count(); ++i)
        listed << dialog->ODCDOCTORID->itemText(i);
    // Plain comparison of character codes would put ΠΑΠΑΣ before Παπαδάκης and άλφα after Βήτα.
    // Here Δ against Σ decides the first pair, and the two spellings of alpha stay together,
    // capitals first, although that row was given last.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("ΑΛΦΑ"), QStringLiteral("άλφα"), QStringLiteral("Βήτα"),
                                   QStringLiteral("Παπαδάκης"), QStringLiteral("ΠΑΠΑΣ")}));
}

TEST_F(LoginFixture, ClearCodeIsAcceptedOnceThenOnlyItsHashIsKept)
{
    // The stored code has a blank on both sides and the typed one has two at its end; both come
    // down to "Κωδ1".
    auto dialog = open({{1, QStringLiteral("ΙΑΤΡΟΣ-1"), QString()},
                        {7, QStringLiteral("ΒΗΤΑ"), QStringLiteral(" Κωδ1 ")}});
    choose(*dialog, QStringLiteral("ΒΗΤΑ"));
    expectModal([&](QDialog&) {
        typeAndOk(*dialog, QStringLiteral("Κωδ1  ")); // blanks around either side do not count
        return dialog->result();
    });
    dialog->Show();
    ASSERT_TRUE(dialog->LPASSWORDOK);
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("StartUpDoctor")), 7);
    EXPECT_EQ(doctors->replacements, 1);
    const QString stored = doctors->rows.at(1).code;
    EXPECT_TRUE(DoctorLogin::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Κωδ1")));
    EXPECT_LE(stored.size(), 100);

    // The next log-in checks the hash and leaves it as it is.
    DoctorLogin::logOut();
    // A second log-in object on the same rows, without a dialog. It borrows the store, which the
    // first dialog still keeps alive.
    DoctorLogin login(*doctors);
    EXPECT_EQ(login.check(7, QStringLiteral("κωδ1")), DoctorLogin::Verdict::WrongCode)
        << "case counts";
    // A refused check leaves neither a current doctor nor a user for the activity log.
    EXPECT_FALSE(GNCURRENTDOCTOR.isSet());
    EXPECT_EQ(AppActivityLogUserId, 0);
    EXPECT_EQ(login.check(7, QStringLiteral("Κωδ1")), DoctorLogin::Verdict::Accepted);
    EXPECT_EQ(AppActivityLogUserId, 7) << "the activity log names the doctor logged in";
    EXPECT_EQ(doctors->rows.at(1).code, stored);
    EXPECT_EQ(doctors->replacements, 1);
}

TEST_F(LoginFixture, ThirdWrongCodeEndsTheDialogAndKeepsTheRememberedDoctor)
{
    // Doctor 1 is remembered but ΑΛΦΑ is chosen below, so a choice saved before the code is
    // accepted would show up as 2 at the end.
    VELTOSETINTREGISTRYVALUE(QStringLiteral("StartUpDoctor"), 1);
    auto dialog = open({{1, QStringLiteral("ΙΑΤΡΟΣ-1"), QStringLiteral("right")},
                        {2, QStringLiteral("ΑΛΦΑ"), QStringLiteral("other")}});
    choose(*dialog, QStringLiteral("ΑΛΦΑ"));
    expectModal([&](QDialog&) {
        for (int i = 0; i < 2; ++i) {
            typeAndOk(*dialog, QStringLiteral("wrong"));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->ODCPASSWORD->text().isEmpty()) << "the field is emptied";
            EXPECT_EQ(dialog->focusWidget(), dialog->ODCPASSWORD);
        }
        typeAndOk(*dialog, QStringLiteral("still wrong"));
        return dialog->result();
    });
    dialog->Show();
    EXPECT_FALSE(dialog->LPASSWORDOK);
    EXPECT_FALSE(dialog->isVisible());
    // The counter starts at 1 and goes up with each wrong code, so three refusals leave it at 4.
    EXPECT_EQ(dialog->tries(), 4);
    EXPECT_EQ(GETREGISTRYINT(QStringLiteral("StartUpDoctor")), 1);
    EXPECT_FALSE(GNCURRENTDOCTOR.isSet());
}

TEST_F(LoginFixture, TwoWrongCodesThenTheRightOne)
{
    // Two refusals bring the counter to 3, and that third try must still be allowed to succeed.
    auto dialog = open({{1, QStringLiteral("ΙΑΤΡΟΣ-1"), QStringLiteral("right")}});
    expectModal([&](QDialog&) {
        typeAndOk(*dialog, QStringLiteral("a"));
        typeAndOk(*dialog, QStringLiteral("b"));
        typeAndOk(*dialog, QStringLiteral("right"));
        return dialog->result();
    });
    dialog->Show();
    EXPECT_TRUE(dialog->LPASSWORDOK);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(LoginFixture, BlankEntryAndFailedReadsAreNoTries)
{
    auto dialog = open({{1, QStringLiteral("ΙΑΤΡΟΣ-1"), QStringLiteral("right")}});
    dialog->ODCDOCTORID->setCurrentIndex(0);
    expectModal([&](QDialog&) {
        // Four presses, one more than the wrong codes that would close the dialog, so counting
        // them as tries could not go unnoticed.
        for (int i = 0; i < 4; ++i)
            typeAndOk(*dialog, QStringLiteral("right"));
        EXPECT_EQ(dialog->focusWidget(), dialog->ODCDOCTORID);
        choose(*dialog, QStringLiteral("ΙΑΤΡΟΣ-1"));
        // Switched on only after the dialog has read its list. The wrong code is now never
        // compared, and the counter stays at its starting 1.
        doctors->failReads = true;
        for (int i = 0; i < 4; ++i)
            typeAndOk(*dialog, QStringLiteral("wrong"));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->tries(), 1);
        // The dialog is still open after eight presses of OK; Cancel is what lets Show() return.
        QTest::mouseClick(dialog->OCCCANCELBUTTON, Qt::LeftButton);
        return dialog->result();
    });
    dialog->Show();
    EXPECT_FALSE(dialog->LPASSWORDOK);
}

TEST_F(LoginFixture, ARememberedDoctorNoLongerThereSelectsNothingAndTwinRowsRefuse)
{
    // No row has id 9, so the dialog falls back to the blank entry instead of picking some doctor.
    VELTOSETINTREGISTRYVALUE(QStringLiteral("StartUpDoctor"), 9);
    auto dialog = open({{1, QStringLiteral("ΙΑΤΡΟΣ-1"), QString()},
                        {1, QStringLiteral("ΙΑΤΡΟΣ-1Β"), QString()}});
    EXPECT_EQ(dialog->ODCDOCTORID->currentIndex(), 0);
    DoctorLogin login(*doctors);
    // The empty code would match either row, so the refusal comes from there being two of them,
    // not from the code.
    EXPECT_EQ(login.check(1, QString()), DoctorLogin::Verdict::NoSingleDoctor);
}

TEST(CodeHash, SaltedAndCheckedOnlyAgainstWellFormedHashes)
{
    const QString a = DoctorLogin::hashCode(QStringLiteral("1234"), 1000);
    const QString b = DoctorLogin::hashCode(QStringLiteral("1234"), 1000);
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_TRUE(DoctorLogin::matchesHash(a, QStringLiteral("1234")));
    EXPECT_TRUE(DoctorLogin::matchesHash(b, QStringLiteral("1234")));
    EXPECT_FALSE(DoctorLogin::matchesHash(a, QStringLiteral("12345")));
    // Each one breaks the form in its own way: no prefix, a zero count, empty salt and hash, and a
    // real hash cut short by three characters.
    for (const QString& bad : {QStringLiteral("1234"), QStringLiteral("$pbkdf2-sha256$0$AA$AA"),
                               QStringLiteral("$pbkdf2-sha256$1000$$"),
                               a.left(a.size() - 3)})
        EXPECT_FALSE(DoctorLogin::isHash(bad)) << bad.toStdString();
    EXPECT_TRUE(DoctorLogin::equalConstantTime("abc", "abc"));
    EXPECT_FALSE(DoctorLogin::equalConstantTime("abc", "abd"));
    // The length is given because the array would otherwise end at the zero byte and equal "abc".
    // Differing lengths must count as unequal even when the shared part agrees.
    EXPECT_FALSE(DoctorLogin::equalConstantTime("abc", QByteArray("abc\0", 4)));
    EXPECT_FALSE(DoctorLogin::equalConstantTime("", "a"));
}

} // namespace
