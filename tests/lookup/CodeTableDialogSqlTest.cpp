// The code-table record dialog over the real code tables (Diabit, Doctor) on
// both servers, driven as a user: type, click, then read the table and the log.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "HelpDbfFixture.h"
#include "common/Typing.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "framework/RecordDelete.h"
#include "gui/ControlBeep.h"
#include "gui/TextLimit.h"
#include "lookup/MainHelpFiles.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlExecute.h"
#include "sql/SqlFixture.h"
#include "sql/SqlQueries.h"

namespace {

// Runs the dialog on a database brought to the current schema. A logger of the test replaces the
// program's own and writes to HdLog, so a test can count log entries by action and, through
// failLog, make logging fail.
class CodeTableDialogSql : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        // A skip or a fatal failure in the base only leaves the base's SetUp(), so it has to be
        // looked at here before db() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(db()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
        GLSQLMODE = true;
        exec(QStringLiteral("CREATE TABLE HdLog (Action INTEGER, TableName VARCHAR(40), RecKey "
                            "INTEGER, Descr VARCHAR(40))"));
        // The log entries go into a table of the test inside the dialog's transaction.
        setRecordActivityLogger([this](int action, const QString& table, qint64 key,
                                       const QString& description) {
            // Returns before any SQL is run, so the dialog sees a log that failed without an error
            // from the server.
            if (failLog)
                return false;
            SQLStatement log(QStringLiteral("INSERT INTO HdLog VALUES (?, ?, ?, ?)"), nullptr,
                             {action, table, key, description});
            return log.VELTOSQLEXECUTE();
        });
    }
    void TearDown() override {
        // The logger captures this fixture and must not outlive it.
        setRecordActivityLogger({});
        SqlTest::TearDown();
    }

    // Creates the dialog by its class name and calls INIT through the meta-object, with no
    // compile-time call to either. The modes used here are 1 for new, 2 for edit and 3 for view;
    // expectShown is what INIT must return.
    static std::unique_ptr<VELTOMAINHELPFILES> open(const QString& table, int mode, qint64 code,
                                                    bool expectShown = true) {
        std::unique_ptr<VELTOMAINHELPFILES> dialog(qobject_cast<VELTOMAINHELPFILES*>(
            ClassRegistry::create(QStringLiteral("VELTOMAINHELPFILES"))));
        EXPECT_TRUE(dialog);
        // Starts as false, so a call that never reaches INIT does not pass for a shown dialog.
        bool shown = false;
        const QVariantList parameters{table, mode, code, QStringLiteral("Αντιδιαβητικά"),
                                      false, QStringLiteral("BaName"), false};
        EXPECT_TRUE(QMetaObject::invokeMethod(dialog.get(), "INIT", Q_RETURN_ARG(bool, shown),
                                              Q_ARG(QVariantList, parameters)));
        EXPECT_EQ(shown, expectShown);
        return dialog;
    }
    static QLineEdit* edit(QDialog& dialog, const char* name) {
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Clears and fills the field by key presses, so that the field's own checks on typing take
    // part; setText() would go round them.
    static void typeName(QDialog& dialog, const QString& text) {
        QLineEdit* name = edit(dialog, "BA_NAME");
        name->setFocus();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        typeKeys(name, text);
    }
    // A real mouse event: a disabled button ignores it, which the view mode test relies on.
    static void click(QDialog& dialog, const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
    // Types the name and clicks the button; the answer of the dialog.
    static std::function<int(QDialog&)> typeAndClick(const QString& name, const char* button) {
        return [name, button](QDialog& dialog) {
            typeName(dialog, name);
            click(dialog, button);
            return dialog.result();
        };
    }
    // Stores a row directly and commits it, without the dialog and so without a log entry. The
    // dialect fetches the generated key.
    qint64 addRow(const QString& table, const QString& name) {
        const qint64 key = SqlDialect::forConnection(db()).insertReturningKey(
            db(), QStringLiteral("INSERT INTO %1 ( BaName ) VALUES ( ? )").arg(table), {name},
            QStringLiteral("BaId"));
        EXPECT_TRUE(db().commit());
        return key;
    }
    QString nameOf(const QString& table, qint64 code) {
        return VELTOSQLSELECTSTRING(
            QStringLiteral("SELECT BaName FROM %1 WHERE BaId = %2").arg(table).arg(code));
    }
    qint64 rows(const QString& table) {
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    }
    qint64 logRows(int action) {
        return count(QStringLiteral("SELECT COUNT(*) FROM HdLog WHERE Action = ") +
                     QString::number(action));
    }

    // Read at each log call, so a test can switch it halfway through.
    bool failLog = false;
};

// A drug's name longer than its column is never cut into another dose: the
// character typed past the limit is refused with a beep and a note naming
// it, a paste that does not fit is refused whole, and a name put there by
// code is refused at OK, the field named; what OK stores is what was shown.
TEST_P(CodeTableDialogSql, ANameThatDoesNotFitIsRefusedWithASignNeverCut) {
    int beeps = 0;
    // The beeper refers to a local counter, so it is taken away again before the test returns.
    setControlBeeper([&beeps] { ++beeps; });
    auto added = open(QStringLiteral("DIABIT"), 1, 0);
    testenv::expectModal([&beeps](QDialog& dialog) {
        QLineEdit* name = edit(dialog, "BA_NAME");
        // The text has 16 characters: 12 letters, a space and three digits. The field takes 15, so
        // only the last 0 is refused, with one beep.
        typeName(dialog, QStringLiteral("Σιταγλιπτίνη 100"));
        EXPECT_EQ(name->text(), QStringLiteral("Σιταγλιπτίνη 10"));
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Το πεδίο δέχεται έως 15 χαρακτήρες"));

        // With everything selected the paste would replace the whole text, so all 15 places are
        // free; its 17 characters still do not fit, and the old text must survive.
        name->selectAll();
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        testenv::pasteText(name, QStringLiteral("Βιλνταγλιπτίνη 50"));
        EXPECT_EQ(name->text(), QStringLiteral("Σιταγλιπτίνη 10")) << "nothing pasted";
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("έως 15 χαρακτήρες")));

        // Text set by code does not pass the checks on typing or pasting, so all 16 characters get
        // into the field and OK has to check the length itself.
        name->setText(QStringLiteral("Σιταγλιπτίνη 100"));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(testenv::shownModals().last().contains(
            QStringLiteral("«Ονομασία» είναι μεγαλύτερο από 15 χαρακτήρες")))
            << testenv::shownModals().last().toStdString();

        // The dialog that refused three times is still usable: a name of 12 characters is saved
        // from it.
        typeName(dialog, QStringLiteral("Σιταγλιπτίνη"));
        click(dialog, "OKBUTTON");
        return dialog.result();
    });
    EXPECT_EQ(runModal(*added), QDialog::Accepted);
    EXPECT_EQ(nameOf(QStringLiteral("Diabit"), added->property("NDIALOGID").toLongLong()),
              QStringLiteral("Σιταγλιπτίνη"));
    // One row in all, so the refused attempts stored nothing.
    EXPECT_EQ(rows(QStringLiteral("Diabit")), 1);
    setControlBeeper({});
}

TEST_P(CodeTableDialogSql, NewEditAndViewAsAUserDoesThem) {
    // New: nothing is stored while the dialog is open, OK stores the row once.
    auto added = open(QStringLiteral("DIABIT"), 1, 0);
    EXPECT_EQ(added->windowTitle(), QStringLiteral("Νέο - Αντιδιαβητικά"));
    EXPECT_EQ(rows(QStringLiteral("Diabit")), 0);
    EXPECT_FALSE(edit(*added, "BA_ENG_NAME")->isEnabled());
    EXPECT_EQ(textLimit(edit(*added, "BA_NAME")), 15);
    // The answer is queued first, because runModal() returns only after the dialog has closed.
    testenv::expectModal(typeAndClick(QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ"), "OKBUTTON"));
    EXPECT_EQ(runModal(*added), QDialog::Accepted);
    EXPECT_TRUE(added->property("LOKPRESSED").toBool());
    const qint64 code = added->property("NDIALOGID").toLongLong();
    EXPECT_GT(code, 0);
    // SQL rows are known by their key alone, so the record number stays 0; over a DBF file it is
    // the position in the file.
    EXPECT_EQ(added->property("NDIALOGREC").toLongLong(), 0);
    EXPECT_EQ(rows(QStringLiteral("Diabit")), 1);
    EXPECT_EQ(nameOf(QStringLiteral("Diabit"), code), QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ"));
    EXPECT_EQ(logRows(LOG_NEW_RECORD), 1);

    // Edit, then Cancel: unchanged, nothing logged; Edit, OK: renamed, logged.
    auto cancelled = open(QStringLiteral("DIABIT"), 2, code);
    EXPECT_EQ(edit(*cancelled, "BA_NAME")->text(), QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ"));
    EXPECT_EQ(edit(*cancelled, "BA_CODE")->text(), QString::number(code));
    testenv::expectModal(typeAndClick(QStringLiteral("ΑΛΛΟ"), "CANCELBUTTON"));
    EXPECT_EQ(runModal(*cancelled), QDialog::Rejected);
    EXPECT_EQ(nameOf(QStringLiteral("Diabit"), code), QStringLiteral("ΜΕΤΦΟΡΜΙΝΗ"));
    EXPECT_EQ(logRows(LOG_EDIT), 0);
    auto edited = open(QStringLiteral("DIABIT"), 2, code);
    EXPECT_EQ(edited->windowTitle(), QStringLiteral("Μεταβολή - Αντιδιαβητικά"));
    testenv::expectModal(typeAndClick(QStringLiteral("GLUCOPHAGE"), "OKBUTTON"));
    EXPECT_EQ(runModal(*edited), QDialog::Accepted);
    // Renaming keeps the key, so references to the row stay valid.
    EXPECT_EQ(edited->property("NDIALOGID").toLongLong(), code);
    EXPECT_EQ(nameOf(QStringLiteral("Diabit"), code), QStringLiteral("GLUCOPHAGE"));
    EXPECT_EQ(logRows(LOG_EDIT), 1);

    // View: nothing can be typed or saved.
    auto viewed = open(QStringLiteral("DIABIT"), 3, code);
    EXPECT_TRUE(edit(*viewed, "BA_NAME")->isReadOnly());
    EXPECT_FALSE(viewed->findChild<QPushButton*>(QStringLiteral("OKBUTTON"))->isEnabled());
    testenv::expectModal([](QDialog& dialog) {
        // OK is disabled in view mode: the click must neither save nor close, and Cancel is still
        // the way out.
        click(dialog, "OKBUTTON");
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, "CANCELBUTTON");
        return dialog.result();
    });
    EXPECT_EQ(runModal(*viewed), QDialog::Rejected);
    EXPECT_EQ(nameOf(QStringLiteral("Diabit"), code), QStringLiteral("GLUCOPHAGE"));
    // One entry for the new row and one for the rename; the cancelled edit and the view added
    // none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HdLog")), 2);

    // A code that is not stored shows nothing.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    // Only one row exists, so code + 100 is not stored. INIT itself shows the message, which is
    // why its answer is queued before the dialog is opened.
    open(QStringLiteral("DIABIT"), 2, code + 100, false);
}

TEST_P(CodeTableDialogSql, AnEmptyNameOrCancelLeavesNothingBehind) {
    auto dialog = open(QStringLiteral("DIABIT"), 1, 0);
    testenv::expectModal([](QDialog& shown) {
        // Both saving buttons are tried with an empty name, and each must show its own message and
        // leave the dialog open.
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(shown, "OKBUTTON");
        EXPECT_TRUE(shown.isVisible());
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(shown, "OKSAMETREEBUTTON");
        EXPECT_TRUE(shown.isVisible());
        typeName(shown, QStringLiteral("ΘΑ ΦΥΓΕΙ"));
        click(shown, "CANCELBUTTON");
        return shown.result();
    });
    EXPECT_EQ(runModal(*dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog->property("LOKPRESSED").toBool());
    EXPECT_EQ(rows(QStringLiteral("Diabit")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HdLog")), 0);
    // The texts are joined before counting, so other windows in the list do not disturb the count:
    // one message for each of the two buttons.
    EXPECT_EQ(testenv::shownModals().join(u'|').count(QStringLiteral("Πρέπει να καταχωρήσετε την ονομασία")), 2);
}

TEST_P(CodeTableDialogSql, OkAndNewSavesStartsTheNextRowAndNeverRenamesTheSavedOne) {
    // Counted before anything is added, as the table may already hold doctors; the later sum of
    // doctors + 2 is the row added next and the one stored by the dialog.
    const qint64 doctors = rows(QStringLiteral("Doctor"));
    const qint64 doctor = addRow(QStringLiteral("Doctor"), QStringLiteral("ΙΑΤΡΟΣ-1"));
    // Columns that the dialog does not show. The rename must leave them alone, which is checked on
    // S_SCode at the end.
    exec(QStringLiteral("UPDATE Doctor SET S_SCode = 'hash', S_Level = 3 WHERE BaId = ?"), {doctor});
    // From edit mode: the doctor is renamed, the dialog goes on in new mode.
    auto dialog = open(QStringLiteral("DOCTOR"), 2, doctor);
    testenv::expectModal([&](QDialog& shown) {
        typeName(shown, QStringLiteral("ΠΑΘ/ΚΑΡΔ/ΑΒ"));
        click(shown, "OKSAMETREEBUTTON");
        EXPECT_TRUE(shown.isVisible());
        // The next row starts with the group of the saved name, everything up to and including its
        // last slash. From "ΠΑΘ/ΚΑΡΔ/ΑΒ" that leaves 9 characters, with the cursor behind them and
        // nothing selected, so typing adds to the group.
        EXPECT_EQ(edit(shown, "BA_NAME")->text(), QStringLiteral("ΠΑΘ/ΚΑΡΔ/"));
        EXPECT_EQ(edit(shown, "BA_NAME")->cursorPosition(), 9);
        EXPECT_FALSE(edit(shown, "BA_NAME")->hasSelectedText());
        // An empty code shows that the dialog has let go of the saved doctor; if it kept the key,
        // the next save would rename that doctor.
        EXPECT_TRUE(edit(shown, "BA_CODE")->text().isEmpty());
        EXPECT_TRUE(shown.windowTitle().startsWith(QStringLiteral("Νέο - ")));
        // Typed without clearing the field, unlike typeName(), so the group stays and the name
        // becomes "ΠΑΘ/ΚΑΡΔ/ΓΔ".
        typeKeys(edit(shown, "BA_NAME"), QStringLiteral("ΓΔ"));
        click(shown, "OKSAMETREEBUTTON");
        EXPECT_EQ(edit(shown, "BA_NAME")->text(), QStringLiteral("ΠΑΘ/ΚΑΡΔ/"));
        // The third row is given up: nothing of it is stored.
        click(shown, "CANCELBUTTON");
        return shown.result();
    });
    // The result follows the last button, so Cancel gives Rejected although two saves went through
    // before it.
    EXPECT_EQ(runModal(*dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog->property("LOKPRESSED").toBool());
    EXPECT_EQ(rows(QStringLiteral("Doctor")), doctors + 2);
    EXPECT_EQ(nameOf(QStringLiteral("Doctor"), doctor), QStringLiteral("ΠΑΘ/ΚΑΡΔ/ΑΒ"));
    EXPECT_EQ(VELTOSQLSELECTSTRING(QStringLiteral("SELECT S_SCode FROM Doctor WHERE BaId = ") +
                                   QString::number(doctor)),
              QStringLiteral("hash"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Doctor WHERE BaName = 'ΠΑΘ/ΚΑΡΔ/ΓΔ'")), 1);
    EXPECT_EQ(logRows(LOG_EDIT), 1);
    EXPECT_EQ(logRows(LOG_NEW_RECORD), 1);
    // A name without a group starts the next row empty.
    auto plain = open(QStringLiteral("DIABIT"), 1, 0);
    testenv::expectModal([](QDialog& shown) {
        // There is no slash in this name, hence no group to carry over.
        typeName(shown, QStringLiteral("ΑΠΛΟ"));
        click(shown, "OKSAMETREEBUTTON");
        EXPECT_TRUE(edit(shown, "BA_NAME")->text().isEmpty());
        click(shown, "CANCELBUTTON");
        return shown.result();
    });
    runModal(*plain);
    EXPECT_EQ(rows(QStringLiteral("Diabit")), 1);
}

TEST_P(CodeTableDialogSql, AFailedWriteKeepsTheDialogOpenAndStoresNothing) {
    // The unique index makes the server itself refuse a repeated name, so the error arises in the
    // write and not in a check of the dialog.
    exec(QStringLiteral("CREATE UNIQUE INDEX HdDiabitName ON Diabit (BaName)"));
    const qint64 taken = addRow(QStringLiteral("Diabit"), QStringLiteral("ΔΙΠΛΟ"));
    // The insert is refused by the server: the report, and the entries stay.
    auto added = open(QStringLiteral("DIABIT"), 1, 0);
    testenv::expectModal([](QDialog& shown) {
        typeName(shown, QStringLiteral("ΔΙΠΛΟ"));
        testenv::expectModal(testenv::closeBox());
        click(shown, "OKBUTTON");
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(edit(shown, "BA_NAME")->text(), QStringLiteral("ΔΙΠΛΟ"));
        testenv::expectModal(testenv::closeBox());
        // After a failed save this button must not go on to the next row: the name stays, where a
        // successful save would have cleared it.
        click(shown, "OKSAMETREEBUTTON");
        EXPECT_EQ(edit(shown, "BA_NAME")->text(), QStringLiteral("ΔΙΠΛΟ"));
        click(shown, "CANCELBUTTON");
        return shown.result();
    });
    EXPECT_EQ(runModal(*added), QDialog::Rejected);
    EXPECT_EQ(rows(QStringLiteral("Diabit")), 1);

    // An edit refused the same way leaves the stored row as it was.
    const qint64 other = addRow(QStringLiteral("Diabit"), QStringLiteral("ΑΛΛΟ"));
    auto edited = open(QStringLiteral("DIABIT"), 2, other);
    testenv::expectModal([](QDialog& shown) {
        // The name belongs to the other row, so this time the index refuses an UPDATE.
        typeName(shown, QStringLiteral("ΔΙΠΛΟ"));
        testenv::expectModal(testenv::closeBox());
        click(shown, "OKBUTTON");
        EXPECT_TRUE(shown.isVisible());
        click(shown, "CANCELBUTTON");
        return shown.result();
    });
    runModal(*edited);
    EXPECT_EQ(nameOf(QStringLiteral("Diabit"), other), QStringLiteral("ΑΛΛΟ"));
    EXPECT_EQ(nameOf(QStringLiteral("Diabit"), taken), QStringLiteral("ΔΙΠΛΟ"));

    // A log entry that cannot be written takes the row with it.
    failLog = true;
    auto unlogged = open(QStringLiteral("DIABIT"), 1, 0);
    testenv::expectModal([](QDialog& shown) {
        typeName(shown, QStringLiteral("ΝΕΟ"));
        // The insert itself would succeed, since the name is free; only the log fails. No answer
        // for a message is queued here.
        click(shown, "OKBUTTON");
        EXPECT_TRUE(shown.isVisible());
        click(shown, "CANCELBUTTON");
        return shown.result();
    });
    runModal(*unlogged);
    // The two rows are those stored by addRow(); the third name went when its log entry failed.
    EXPECT_EQ(rows(QStringLiteral("Diabit")), 2);
    // Holds for the whole test: no write through the dialog succeeded, and addRow() does not log.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HdLog")), 0);
}

// Gives the parameterised tests above their servers; without it they would have nothing to run on.
TOLVARIN_SQL_SERVERS(CodeTableDialogSql);

} // namespace
