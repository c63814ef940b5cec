// The NTX-to-CDX transfer driven as a user; the code-table language dialog;
// the operating system's version line.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSysInfo>
#include <QTest>
#include <gtest/gtest.h>

#include "core/OsVersion.h"
#include "maintenance/dbf/DbfMaintenance.h"
#include "maintenance/dbf/DbfPracticeFixture.h"
#include "maintenance/dbf/LanguageSettingsDialog.h"
#include "maintenance/dbf/NtxToCdxDialog.h"

namespace ntx_to_cdx_test {

using dbfpractice::Practice;

// Plays the NTX-to-CDX transfer and two smaller pieces the way a user or caller meets them, then
// reads back what they left. The transfer tests build on a filled practice: oldTable() plants
// dBase III tables in the NTX folder, a click runs the dialog, and the CDX tables and leftover
// files are compared afterwards. Message boxes are answered by handlers queued before the click,
// because the click returns only when the transfer is over. The language dialog and the version
// line need no tables and run as tables of cases.
class NtxToCdx : public Practice {
public:
    // An old table of the NTX installation, with its .dbt memos.
    void oldTable(const char* file, const QList<QVariantList>& rows) {
        // Points at the dictionary's own element, not at a copy, so it holds only while the
        // dictionary stays unchanged. The loop has no break: with two entries for one file the
        // last would be used.
        const DbfDictionaryEntry* entry = nullptr;
        for (const DbfDictionaryEntry& e : std::as_const(AppDbfDataDictionary))
            if (e.dbfFile == QLatin1String(file))
                entry = &e;
        // Guards the use of entry below. An ASSERT in a helper leaves only the helper, so the
        // calling test would still go on after a failure here.
        ASSERT_NE(entry, nullptr);
        const QString path = dbfWorkFolder() + QStringLiteral("NTX/") + QString::fromLatin1(file) + QStringLiteral(".DBF");
        // The dBase III format is what gives the table a .DBT memo file, which the test looks for
        // before and after the transfer. The NTX folder must exist by now; the test makes it.
        ASSERT_TRUE(DbfTable::create(path, entry->structure(), DbfFormat::DBase3));
        DbfTable table;
        ASSERT_TRUE(table.open(path));
        for (const QVariantList& row : rows)
            ASSERT_TRUE(table.appendRow(row));
    }
};

// Sets up one table that can move (PATIENTS), one whose target is in use (AJENDA) and one with no
// old file (doctors), so a single run shows all three outcomes.
TEST_P(NtxToCdx, MovesTheOldTablesAndLeavesAHeldTargetAsItWas) {
    fillPractice();
    // The indexes have to exist before the transfer, since the patients are later read back in
    // index order.
    ASSERT_EQ(VELTOCREATEALLINDEXES(nullptr), 1);
    QDir().mkpath(dbfWorkFolder() + QStringLiteral("NTX"));
    // The rows go in as 20 then 10, Ω before Α, so a sorted result can only come from the index.
    // The memo is 15 characters repeated 60 times, 900 in all, more than one 512-byte memo block.
    oldTable("PATIENTS", {{20, QStringLiteral("Ωμέγας Παλιός"), QStringLiteral("2101111111"), QString(),
                           QStringLiteral("παλιό ιστορικό ").repeated(60)},
                          {10, QStringLiteral("Άλφα Παλιός"), QString(), QString(), QString()}});
    oldTable("AJENDA", {{20, QDate(2015, 1, 2), QStringLiteral("08:00"), QStringLiteral("παλιό")}});
    const QString oldPatients = dbfWorkFolder() + QStringLiteral("NTX/PATIENTS.DBF");
    ASSERT_TRUE(QFileInfo::exists(dbfWorkFolder() + QStringLiteral("NTX/PATIENTS.DBT")));

    // Another workstation holds the appointments.
    DbfTable held;
    // Even a shared open is enough to keep the transfer from taking over the table. It has to last
    // through the click on GOBUTTON.
    ASSERT_TRUE(held.open(path("AJENDA"), DbfTable::OpenMode::Shared));

    DLGNTXTOCDX dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Μεταφορά Δεδομένων Σε Σύστημα Αρχείων CDX"));
    // Both answers are queued in the order the boxes come up: the appointments are tried before
    // the doctors.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // the appointments are held
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok)); // no old doctors
    QTest::mouseClick(dialog.button("GOBUTTON"), Qt::LeftButton);
    const QStringList shown = testenv::shownModals();
    // Stops the test here if a box is missing, as the next lines index the list.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Το Αρχείο Ραντεβού Είναι Κλειδωμένο..."))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Το Αρχείο Ιατροί Δεν Εντοπίστηκε..."))) << shown[1].toStdString();
    held.close();

    // The end state: GOBUTTON is disabled so that the run can't be started twice, and the cancel
    // button becomes the way out under a new caption.
    EXPECT_EQ(dialog.line("MSGLINE2")->text(), QStringLiteral("Η Διαδικασία Ολοκληρώθηκε"));
    EXPECT_EQ(dialog.button("CANCELBUTTON")->text(), QStringLiteral("Συνέχεια"));
    EXPECT_TRUE(dialog.button("CANCELBUTTON")->isEnabled());
    EXPECT_FALSE(dialog.button("GOBUTTON")->isEnabled());
    EXPECT_TRUE(dialog.line("MSGLINE1")->isHidden());
    EXPECT_TRUE(dialog.line("MONITOR")->isHidden());

    // The patients: only the old rows, their memos in the .fpt file, the index kept up.
    EXPECT_EQ(column("PATIENTS", "ANAME", 1), (QStringList{QStringLiteral("Άλφα Παλιός"), QStringLiteral("Ωμέγας Παλιός")}));
    EXPECT_EQ(column("PATIENTS", "ANOTES").value(0), QStringLiteral("παλιό ιστορικό ").repeated(60));
    EXPECT_FALSE(QFileInfo::exists(oldPatients));
    EXPECT_FALSE(QFileInfo::exists(dbfWorkFolder() + QStringLiteral("NTX/PATIENTS.DBT")));
    // The held appointments: as they were, their old table kept for another try.
    EXPECT_EQ(column("AJENDA", "ANOTE"), (QStringList{QStringLiteral("έλεγχος"), QString()}));
    EXPECT_TRUE(QFileInfo::exists(dbfWorkFolder() + QStringLiteral("NTX/AJENDA.DBF")));

    // The caption has changed but the button still closes by rejecting, even after a finished
    // transfer.
    QTest::mouseClick(dialog.button("CANCELBUTTON"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// With no entries there is no table to ask about, so no box is expected and none is queued; the
// closing message must appear all the same.
TEST_P(NtxToCdx, AnEmptyDictionaryGoesStraightToTheEnd) {
    AppDbfDataDictionary.clear();
    DLGNTXTOCDX dialog;
    QTest::mouseClick(dialog.button("GOBUTTON"), Qt::LeftButton);
    EXPECT_EQ(dialog.line("MSGLINE2")->text(), QStringLiteral("Η Διαδικασία Ολοκληρώθηκε"));
    EXPECT_TRUE(testenv::shownModals().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, NtxToCdx, testing::Values(std::string("DBFCDX")));

// Each case opens the dialog with a rule number, may click another, and leaves by OK or Escape.
// The caller's number must come back unless OK confirmed a new one.
TEST(LanguageSettings, TheRuleComesInAndGoesBackOnlyAfterOk) {
    struct Case {
        int given;
        // Rule numbers start at 1, which leaves 0 free to mean that no button is clicked.
        int clicked; // 0: none
        bool ok;
        int expected;
        bool pressed;
    };
    // 0 and 6 lie outside the five rules: no button is checked, yet OK hands the number back as it
    // came. In the last case rule 1 is clicked over 4 and Escape drops it, so 4 remains.
    const Case cases[] = {{3, 0, true, 3, true}, {0, 0, true, 0, true}, {6, 0, true, 6, true},
                          {2, 5, true, 5, true}, {4, 1, false, 4, false}};
    for (const Case& c : cases) {
        // Packs both numbers into one trace value: given 2 and clicked 5 show as 25.
        SCOPED_TRACE(c.given * 10 + c.clicked);
        DDLANGUAGESETTINGS dialog(nullptr, c.given);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ρυθμίσεις Γλώσσας"));
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(dialog.rule(n)->isChecked(), n == c.given);
        if (c.clicked) {
            QTest::mouseClick(dialog.rule(c.clicked), Qt::LeftButton);
            EXPECT_TRUE(dialog.rule(c.clicked)->isChecked());
        }
        // Escape is sent to a rule button inside the dialog, and falls back to rule 1 when none
        // was clicked, because there is no rule 0.
        if (c.ok)
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        else
            QTest::keyClick(dialog.rule(c.clicked ? c.clicked : 1), Qt::Key_Escape);
        EXPECT_EQ(dialog.LOKPRESSED, c.pressed);
        EXPECT_EQ(dialog.NHELPFILESBEHAVIOR, c.expected);
    }
    DDLANGUAGESETTINGS five(nullptr, 5);
    EXPECT_TRUE(five.rule(5)->text().startsWith(QStringLiteral("Χρήση ονομασίας των Β.Α.")));
    EXPECT_GE(five.rule(5)->text().count(u'\n'), 1) << "the long rule breaks into lines";
}

// Fills the version fields by hand and compares the composed line character by character, runs of
// blanks included. The same product number can give different editions: product 1 with suite 0
// reads Professional, with suite 0x200 Home Edition.
TEST(OsVersion, TheLineNamesTheReleaseAndItsNumbers) {
    struct Case {
        const char* name;
        quint32 platform, major, minor, build;
        quint8 product;
        quint16 suite, spMajor;
        int code;
        const char* line;
    };
    const Case cases[] = {
        {"XP Professional SP3", 2, 5, 1, 2600, 1, 0, 3, 9,
         "Windows XP     Professional      Version:  5.1      SP:  3.0      Build:  2600"},
        {"Windows 7", 2, 6, 1, 7601, 1, 0x200, 1, 0,
         "     Home Edition      Version:  6.1      SP:  1.0      Build:  7601"},
        {"a domain controller", 2, 5, 2, 3790, 2, 0, 2, 10,
         "Windows Server 2003      Version:  5.2      SP:  2.0      Build:  3790"},
        {"a web server", 2, 5, 2, 3790, 3, 0x400, 0, 10,
         "Windows Server 2003   Web Server      Version:  5.2      SP:  0.0      Build:  3790"},
        {"Windows 98", 1, 4, 10, 1998, 0, 0, 0, 3, "Windows 98      Version:  4.10      SP:  0.0      Build:  1998"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object already describes this system, as the checks after the loop show, so the
        // case's numbers are written over it before compose().
        VELTOOSVERSION os;
        os.DWPLATFORMID = c.platform;
        os.DWMAJORVERSION = c.major;
        os.DWMINORVERSION = c.minor;
        os.DWBUILDNUMBER = c.build;
        os.WPRODUCTTYPE = c.product;
        os.WSUITEMASK = c.suite;
        os.WSERVICEPACKMAJOR = c.spMajor;
        // Fixed at 0 for the whole table, which is why each expected line ends its SP part in
        // ".0".
        os.WSERVICEPACKMINOR = 0;
        os.compose();
        EXPECT_EQ(os.NOSTYPE, c.code);
        EXPECT_EQ(os.SOSNAME.toStdString(), std::string(c.line));
        // compose() has to start the line afresh; appending to SOSNAME would double it here.
        os.compose();
        EXPECT_EQ(os.SOSNAME.toStdString(), std::string(c.line)) << "a second build does not grow the line";
    }
    // This system's own description and kernel numbers.
    VELTOOSVERSION here;
    EXPECT_EQ(here.NOSTYPE, 0);
    EXPECT_TRUE(here.SOSNAME.startsWith(QSysInfo::prettyProductName())) << here.SOSNAME.toStdString();
    // Only the major number and the dot are matched, since the rest depends on the machine running
    // the test.
    EXPECT_TRUE(here.SOSNAME.contains(QStringLiteral("      Version:  ") + QString::number(here.DWMAJORVERSION) + u'.'));
}

} // namespace ntx_to_cdx_test
