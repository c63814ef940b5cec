/*
 * Drives a record dialog on the visits of a person through its own buttons and then looks in the
 * database for what was stored. A test opens the dialog on a row with OPEN, queues the user's
 * actions with testenv::expectModal and then calls runModal, which returns only when the dialog
 * has closed. The actions must be queued first, since nothing after runModal runs while the dialog
 * is up. The conflict test also changes the row over a second connection between OPEN and OK.
 */
#include <QMessageBox>
#include <QPushButton>

#include "FixtureWindows.h"
#include "core/ModalRunner.h"
#include "framework/RecordDelete.h"
#include "framework/SqlRecordDialog.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlQueries.h"

// A visit of a person in a dialog.
class VisitDialog : public VELTOSQLDIALOG {
public:
    explicit VisitDialog(qint64 person)
    {
        CTABLE = QStringLiteral("FxVisit");
        CINITIALCAPTION = QStringLiteral("Visit");
        // The person's number is part of the insert, so a new visit belongs to that person without
        // a control for it.
        CINSERTINTO = QStringLiteral("INSERT INTO FxVisit (PersonId) VALUES (") + QString::number(person) +
                      QStringLiteral(")");
        // The control has the same name as its column; the tests find the edit by that name.
        declareControls({{QStringLiteral("Note"), ControlKind::Text, {QStringLiteral("Note")}, QStringLiteral("Note")}});
    }
};

class RecordDialogTest : public FrameworkTest {
protected:
    static std::function<int(QDialog&)> typeAndClick(const QString& note, const char* button)
    {
        // The note and the button name are captured by value because the function runs later,
        // inside runModal, when the arguments of this call are gone. A null note leaves the field
        // as it is.
        return [note, button](QDialog& dialog) {
            if (!note.isNull())
                type(&dialog, "Note", note);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
            return dialog.result();
        };
    }
    QString noteOf(qint64 id)
    {
        return VELTOSQLSELECTSTRING(QStringLiteral("SELECT Note FROM FxVisit WHERE ID = ") + QString::number(id));
    }
};

TEST_P(RecordDialogTest, NewEditAndCancel)
{
    const qint64 person = addPerson(QStringLiteral("Anna"));
    VisitDialog added(person);
    // The first argument is the mode: 1 adds, 2 edits and 3 only shows. A new row has no key yet,
    // hence the 0.
    ASSERT_TRUE(added.OPEN(1, person, 0, QStringLiteral("ID")));
    EXPECT_EQ(added.windowTitle(), QStringLiteral("Visit - Εισαγωγή"));
    testenv::expectModal(typeAndClick(QStringLiteral("first"), "OKButton"));
    EXPECT_EQ(runModal(added), QDialog::Accepted);
    EXPECT_TRUE(added.LOKPRESSED);
    // After OK the dialog holds the key of the stored row, which the later steps use.
    const qint64 id = added.NDETAILID.toLongLong();
    EXPECT_EQ(noteOf(id), QStringLiteral("first"));

    VisitDialog cancelled(person);
    ASSERT_TRUE(cancelled.OPEN(1, person, 0, QStringLiteral("ID")));
    testenv::expectModal(typeAndClick(QStringLiteral("gone"), "CancelButton"));
    EXPECT_EQ(runModal(cancelled), QDialog::Rejected);
    // The one visit left is "first" from above; the cancelled one leaves no row but does leave a
    // log entry.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FxVisit")), 1);
    EXPECT_EQ(logCount(LOG_CANCEL_NEW), 1);

    VisitDialog viewed(person);
    ASSERT_TRUE(viewed.OPEN(3, person, id, QStringLiteral("ID")));
    EXPECT_FALSE(edit(&viewed, "Note")->isEnabled());
}

// Another workstation changed the row: OK asks. Yes leaves without saving;
// No stays with the entries and the next OK stores them, asked once, the
// column changed there keeping the other workstation's value.
TEST_P(RecordDialogTest, AfterTheConflictQuestionTheUserLeavesOrTheNextOkStores)
{
    for (const bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "No" : "Yes");
        const qint64 person = addPerson(QStringLiteral("Anna"));
        addVisit(person, QStringLiteral("stored"));
        // The second round adds its own person and visit, so the highest ID is the visit just
        // stored.
        const qint64 id = count(QStringLiteral("SELECT MAX(ID) FROM FxVisit"));
        VisitDialog dialog(person);
        ASSERT_TRUE(dialog.OPEN(2, person, id, QStringLiteral("ID")));
        // Stands for the other workstation. Its change is committed after OPEN has read the row
        // and before OK, which is what makes the save a conflict.
        odbc::Connection other;
        ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
        {
            odbc::Statement st(other);
            ASSERT_TRUE(st.execute(QStringLiteral("UPDATE FxVisit SET Weight = 71 WHERE ID = ?"), {id}));
            ASSERT_TRUE(other.commit());
        }
        other.close();
        testenv::expectModal([&](QDialog& shown) {
            type(&shown, "Note", QStringLiteral("mine"));
            // Queued from inside the running dialog, so that it answers the question raised by OK
            // and not the dialog itself.
            testenv::expectModal(testenv::clickButton(stay ? QMessageBox::No : QMessageBox::Yes));
            QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
            if (stay) {
                EXPECT_TRUE(shown.isVisible());
                EXPECT_EQ(edit(&shown, "Note")->text(), QStringLiteral("mine")); // still open, entries kept
                // No further answer is queued for this click: the conflict was settled by No, and
                // the save must go through without asking again.
                QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
            }
            return shown.result();
        });
        EXPECT_EQ(runModal(dialog), stay ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dialog.LOKPRESSED, stay);
        EXPECT_EQ(noteOf(id), stay ? QStringLiteral("mine") : QStringLiteral("stored"));
        // 71 is the other workstation's value. It has to survive in both rounds, also when this
        // dialog stores its note.
        EXPECT_EQ(count(QStringLiteral("SELECT Weight FROM FxVisit WHERE ID = ") + QString::number(id)), 71);
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
}

TOLVARIN_SQL_SERVERS(RecordDialogTest);
