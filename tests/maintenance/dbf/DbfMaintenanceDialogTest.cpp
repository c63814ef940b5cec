// The maintenance dialog driven as a user: the status lines and their
// colours, the five actions with their confirmations, the support password
// before a pack, and the zip archive read back by 7-Zip.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>


#include "maintenance/VeltoZip.h"
#include "maintenance/dbf/DbfMaintenanceDialog.h"
#include "maintenance/dbf/DbfPracticeFixture.h"
#include "maintenance/dbf/DuplicateKeyCheck.h"
#include "support/SupportPassword.h"

namespace dbf_maintenance_dialog_test {

using dbfpractice::Practice;

// The assertion returns from this helper alone, so after a disabled button the calling test runs
// on, with no click made and the answers it queued still waiting.
void click(DLGREINDEX& dialog, const char* button) {
    ASSERT_TRUE(dialog.button(button)->isEnabled()) << button;
    QTest::mouseClick(dialog.button(button), Qt::LeftButton);
}

// The colours of a status line, as its style says.
QString colours(const QLabel* label) {
    // The search is for exact spelling, spaces included. Whatever is neither this green nor this
    // yellow reads as red, and a sheet without white text reads as black, so "black on red" is
    // also what an empty style sheet gives.
    const QString sheet = label->styleSheet();
    const QString text = sheet.contains(QStringLiteral("color: white")) ? QStringLiteral("white") : QStringLiteral("black");
    const QString back = sheet.contains(QStringLiteral("rgb(0, 255, 0)"))     ? QStringLiteral("green")
                         : sheet.contains(QStringLiteral("rgb(255, 255, 0)")) ? QStringLiteral("yellow")
                                                                              : QStringLiteral("red");
    return text + QStringLiteral(" on ") + back;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, to be instantiated
// with the drivers below.
class MaintenanceDialog : public Practice {};

// Each case prepares the folder first and builds the dialog afterwards, because the texts and
// buttons are read straight after construction, without a click.
TEST_P(MaintenanceDialog, StatusLinesFollowTheFilesAndTheButtonsFollowTheStatus) {
    struct Case {
        const char* name;
        std::function<void(MaintenanceDialog&)> prepare;
        const char* dataText;
        const char* dataColours;
        // An empty text means that the index line is not checked in that case.
        const char* indexText;
        // The expected state of the three buttons. While a data file is missing both index buttons
        // stay off, although the indexes are missing too; an empty dictionary still leaves ALLNTX
        // on.
        bool missingDbf, missingNtx, allNtx;
    };
    const QList<Case> cases = {
        {"an empty dictionary", [](MaintenanceDialog&) { AppDbfDataDictionary.clear(); },
         "Τα Αρχεία Δεδομένων Είναι Εντάξει", "black on green", "Τα Αρχεία Δεικτών Είναι Εντάξει", false, false, true},
        {"no files", [](MaintenanceDialog&) {}, "Λείπουν ΟΛΑ Τα Αρχεία Δεδομένων", "white on red",
         "Λείπουν ΟΛΑ Τα Αρχεία Δεικτών", true, false, false},
        {"one data file missing",
         [](MaintenanceDialog& t) {
             // The fixture comes in as an argument because the lambda captures nothing; path() is
             // static and needs no object.
             t.fillPractice();
             QFile::remove(path("DOCTOR"));
         },
         "Λείπει 1 Αρχείο Δεδομένων", "black on yellow", "", true, false, false},
        {"data files without indexes", [](MaintenanceDialog& t) { t.fillPractice(); },
         "Τα Αρχεία Δεδομένων Είναι Εντάξει", "black on green", "Λείπουν ΟΛΑ Τα Αρχεία Δεικτών", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case clears the dictionary and others leave tables behind, so both are put
        // back before each case. The dictionary must be there before prepare, since fillPractice
        // creates the tables from it.
        AppDbfDataDictionary = dbfpractice::practiceDictionary();
        QDir(dbfWorkFolder()).removeRecursively();
        QDir().mkpath(dbfWorkFolder());
        c.prepare(*this);
        DLGREINDEX dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Συντήρηση Αρχείων"));
        EXPECT_EQ(dialog.statusDbf()->text(), QString::fromUtf8(c.dataText));
        EXPECT_EQ(colours(dialog.statusDbf()), QString::fromUtf8(c.dataColours));
        if (*c.indexText) {
            EXPECT_EQ(dialog.statusNtx()->text(), QString::fromUtf8(c.indexText));
        }
        EXPECT_EQ(dialog.button("MISSINGDBF")->isEnabled(), c.missingDbf);
        EXPECT_EQ(dialog.button("MISSINGNTX")->isEnabled(), c.missingNtx);
        EXPECT_EQ(dialog.button("ALLNTX")->isEnabled(), c.allNtx);
    }
}

// One dialog goes through the whole life of the files, each step building on the last: create,
// index, rebuild, pack. Answers are queued before the click that needs them, because the message
// boxes open while the click is still being handled.
TEST_P(MaintenanceDialog, CreateRebuildPackAndTheDuplicateKeyReport) {
    DLGREINDEX dialog;
    // Yes to "All data files will be created".
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(dialog, "MISSINGDBF");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Θα γίνει κατασκευή ΟΛΩΝ των αρχείων δεδομένων")));
    EXPECT_EQ(dialog.statusDbf()->text(), QStringLiteral("Τα Αρχεία Δεδομένων Είναι Εντάξει"));
    EXPECT_EQ(dialog.statusNtx()->text(), QStringLiteral("Λείπουν ΟΛΑ Τα Αρχεία Δεικτών"));

    // Two patients of one code and a blank one; then only the missing index files.
    append("PATIENTS", {{7, QStringLiteral("Α")}, {7, QStringLiteral("Β")}, {9, QString()}});
    testenv::expectModal(testenv::clickButton(QMessageBox::No));
    click(dialog, "MISSINGNTX");
    EXPECT_EQ(dialog.statusNtx()->text(), QStringLiteral("Λείπουν ΟΛΑ Τα Αρχεία Δεικτών")) << "No does nothing";
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    click(dialog, "MISSINGNTX");
    EXPECT_EQ(dialog.statusNtx()->text(), QStringLiteral("Τα Αρχεία Δεικτών Είναι Εντάξει"));
    EXPECT_EQ(colours(dialog.statusNtx()), QStringLiteral("black on green"));
    EXPECT_FALSE(dialog.button("MISSINGNTX")->isEnabled());

    // Rebuilding all ends with the duplicate-key report.
    QString report;
    // Two windows follow one click, so two answers are queued in the order of appearance: the
    // confirmation, then the report. The cast below relies on that order.
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    testenv::expectModal([&](QDialog& d) {
        report = static_cast<DLGDOUBLEKEYS&>(d).resultText()->toPlainText();
        return int(QDialog::Rejected);
    });
    click(dialog, "ALLNTX");
    // The report reads from the highest code down: 9 (#3, blank), 7 (#2), 7 (#1). The second 7 it
    // meets is the one named, hence #1 with its name Α and not #2.
    EXPECT_TRUE(report.contains(QStringLiteral("Διπλός Κωδικός : 7 (#1) Α"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Κενή Εγγραφή Στον Κωδικό : 9 (Record : #3)"))) << report.toStdString();
    // The progress text and bar are back at rest once the run is over.
    EXPECT_TRUE(dialog.monitor()->text().isEmpty());
    EXPECT_EQ(dialog.bar1()->value(), 0);

    // Pack behind the support password: a wrong one packs nothing.
    supportpassword::set(QStringLiteral("Sostos-24"));
    {
        // The inner scope lets go of the table before the pack is clicked. Record 2 is only marked
        // as deleted here and still counts in recCount until a pack drops it.
        DbfTable patients;
        ASSERT_TRUE(patients.open(path("PATIENTS")));
        ASSERT_TRUE(patients.goTo(2));
        ASSERT_TRUE(patients.deleteRecord());
    }
    // Makes an answer for the password prompt: it types into the field found by its object name
    // and accepts the dialog.
    const auto typePassword = [](const char* password) {
        return [password](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), QString::fromUtf8(password));
            d.accept();
            return int(QDialog::Accepted);
        };
    };
    // A wrong password brings two windows, the prompt and a message, and the pack's own
    // confirmation does not come up.
    testenv::expectModal(typePassword("lathos"));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(dialog, "PACKREINDEXALLBUTTON");
    DbfTable check;
    ASSERT_TRUE(check.open(path("PATIENTS"), DbfTable::OpenMode::Shared, true));
    EXPECT_EQ(check.recCount(), 3) << "a wrong password packs nothing";
    // The table is closed again so that the test does not hold it during the real pack; the same
    // object is reopened afterwards.
    check.close();

    // With the right password three windows follow: the prompt, the Yes/No question and the
    // duplicate-key report.
    testenv::expectModal(typePassword("Sostos-24"));
    testenv::expectModal([](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No)) << "the pack's default answer is No";
        return testenv::clickButton(QMessageBox::Yes)(d);
    });
    testenv::expectModal([](QDialog&) { return int(QDialog::Rejected); }); // the report: the blank record is left
    click(dialog, "PACKREINDEXALLBUTTON");
    ASSERT_TRUE(check.open(path("PATIENTS"), DbfTable::OpenMode::Shared, true));
    // With CDX files the three records less the deleted one leave 2.
    EXPECT_EQ(check.recCount(), ntx() ? 3 : 2) << "with NTX files the pack is left out";
    EXPECT_EQ(dialog.statusNtx()->text(), QStringLiteral("Τα Αρχεία Δεικτών Είναι Εντάξει"));
    supportpassword::set(QString());
}

// The memo file cut short inside a memo: the pack names that record, and the
// one whose memo lay wholly beyond the new end, and how each fails.
TEST_P(MaintenanceDialog, APackNamesTheRecordsOfAMemoFileCutShort) {
    fillPractice();
    // The memo file's name depends on the table format, so it is asked for and not spelled out.
    const QString memo = DbfTable::memoPathFor(path("PATIENTS"), format());
    // Only 18 bytes are left from the start of record 1's memo, and record 3's memo is gone
    // altogether.
    ASSERT_TRUE(QFile::resize(memo, 530)); // record 1's memo starts at 512 and runs past 530
    supportpassword::set(QStringLiteral("Sostos-24"));
    DLGREINDEX dialog;
    testenv::expectModal([](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("PASSWORD")), QStringLiteral("Sostos-24"));
        d.accept();
        return int(QDialog::Accepted);
    });
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(dialog, "PACKREINDEXALLBUTTON");
    supportpassword::set(QString());
    // All three answers were used. No duplicate-key report is queued, as the sample patients have
    // distinct codes and no blank names.
    EXPECT_EQ(testenv::pendingModals(), 0);
    // The third window shown in this test, after the password prompt and the question. value()
    // gives an empty text if fewer were shown, so the checks below fail without reading past the
    // end.
    const QString told = testenv::shownModals().value(2);
    for (const QString& line : {QStringLiteral("Το αρχείο memo ") + memo + QStringLiteral(" του αρχείου Ασθενείς"),
                                QStringLiteral("Εγγραφή 1, πεδίο ANOTES: το memo φτάνει πέρα από το τέλος του αρχείου"),
                                QStringLiteral("Εγγραφή 3, πεδίο ANOTES: το memo φτάνει πέρα από το τέλος του αρχείου")})
        EXPECT_TRUE(told.contains(line)) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Εγγραφή 2"))) << "its memo is empty";
    // The tables were packed and indexed all the same; the memos left stay.
    EXPECT_EQ(dialog.statusNtx()->text(), QStringLiteral("Τα Αρχεία Δεικτών Είναι Εντάξει"));
    // An unchanged size shows that the cut memo file was not rewritten.
    EXPECT_EQ(QFileInfo(memo).size(), 530);
}

// Two refused attempts come before the good one, so that a missing archive proves that each
// refusal wrote nothing.
TEST_P(MaintenanceDialog, TheZipHoldsTheTablesEncryptedAndWaitsForTheOtherWorkstations) {
    fillPractice();
    DLGREINDEX dialog;
    // The work folder's name already ends with its separator.
    const QString archive = dbfWorkFolder() + QStringLiteral("Zip Files/Velto.Zip");

    // No archive password: nothing is written.
    ASSERT_TRUE(setArchivePassword(QString()));
    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(dialog, "ZIPBUTTON");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("κωδικός"))) << testenv::shownModals().last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));

    // Another workstation holds a table: nothing is written.
    ASSERT_TRUE(setArchivePassword(QStringLiteral("Μυστικό-42")));
    {
        dbfpractice::OtherWorkstation other(path("AJENDA"));
        // Waits until the other process reports the table open; a click before that could find the
        // table free.
        ASSERT_TRUE(other.holding());
        testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        click(dialog, "ZIPBUTTON");
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Κάποιος χρήστης απασχολεί αρχεία")));
        EXPECT_FALSE(QFileInfo::exists(archive));
        // The table must be free again before the attempt that is to succeed.
        ASSERT_TRUE(other.release());
    }

    testenv::expectModal(testenv::clickButton(QMessageBox::Yes));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    click(dialog, "ZIPBUTTON");
    const QString summary = testenv::shownModals().last();
    EXPECT_TRUE(summary.contains(QStringLiteral("Αρχείο συμπίεσης : ") + archive)) << summary.toStdString();
    // Only the patients have a memo field, and no index was built here, so the count says nothing
    // about index files.
    const int files = 4; // three tables and the patients' memo file
    EXPECT_TRUE(summary.contains(QStringLiteral("Σύνολο συμπιεσμένων αρχείων : %1").arg(files))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Μέγεθος ασυμπίεστων αρχείων : ")));
    // Neither the group nor others may read the archive.
    EXPECT_EQ(QFile::permissions(archive) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_TRUE(dialog.button("ZIPBUTTON")->isEnabled());
    EXPECT_TRUE(dialog.button("OKBUTTON")->isEnabled());

    // 7-Zip reads it back with the password, and not without it.
    QTemporaryDir out;
    QProcess sevenZip;
    // 7-Zip takes the values of -p and -o joined to the switch, without a space. The password has
    // Greek letters, so its encoding is tested too.
    sevenZip.start(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-pΜυστικό-42"),
                                          QStringLiteral("-o") + out.path(), archive});
    // This also fails when 7z cannot be started, so the program must be on the search path.
    ASSERT_TRUE(sevenZip.waitForFinished(60000));
    EXPECT_EQ(sevenZip.exitCode(), 0) << sevenZip.readAll().toStdString();
    for (const char* file : {"PATIENTS.DBF", "AJENDA.DBF", "DOCTOR.DBF"}) {
        // The names in this list carry their extension, so path() is given an empty one.
        QFile original(path(file, "")), copy(out.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly)) << file;
        EXPECT_EQ(copy.readAll(), original.readAll()) << file;
    }
    // A second folder keeps the files of the first extraction out of this one.
    QTemporaryDir wrong;
    sevenZip.start(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-pother"),
                                          QStringLiteral("-o") + wrong.path(), archive});
    ASSERT_TRUE(sevenZip.waitForFinished(60000));
    EXPECT_NE(sevenZip.exitCode(), 0) << "the archive is encrypted";
}

// Runs every test of the suite twice, with DBFCDX and with DBFNTX.
INSTANTIATE_TEST_SUITE_P(Drivers, MaintenanceDialog, dbfpractice::kDrivers);

} // namespace dbf_maintenance_dialog_test
