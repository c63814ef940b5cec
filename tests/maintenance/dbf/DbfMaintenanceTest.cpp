// The DBF maintenance over a practice's data dictionary, with CDX files and
// with NTX files: checks, creation, index builds, erasing and packing, the
// structure comparison, the duplicate-key report and a second workstation
// that holds a table.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "maintenance/dbf/DbfMaintenance.h"
#include "maintenance/dbf/DuplicateKeyCheck.h"
#include "maintenance/dbf/DbfPracticeFixture.h"

namespace dbf_maintenance_test {

using dbfpractice::Practice;

// Run only as the other workstation: holds a table open until told to let go.
TEST(DbfMaintenanceChild, DISABLED_HoldTableOpen) {
    DbfTable table;
    ASSERT_TRUE(table.open(qEnvironmentVariable(dbfpractice::kHeldTableVariable), DbfTable::OpenMode::Shared));
    std::cout << "HOLDING" << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

using dbfpractice::OtherWorkstation;

class DbfMaintenance : public Practice {};

TEST_P(DbfMaintenance, AnEmptyDictionaryHasNothingToDo) {
    AppDbfDataDictionary.clear();
    EXPECT_TRUE(VELTOCHECKUSERACTIVITY());
    EXPECT_TRUE(VELTOCHECKALLTABLES().isEmpty());
    EXPECT_TRUE(VELTOCHECKALLINDEXES().isEmpty());
    EXPECT_EQ(VELTOCREATEALLINDEXES(nullptr), 0);
    EXPECT_EQ(VELTOCREATEALLMISSINGINDEXES({}, nullptr), 0);
    EXPECT_TRUE(VELTODELETEALLINDEXES(nullptr));
    EXPECT_TRUE(VELTOPACKALLFILES(nullptr));
    EXPECT_EQ(testenv::shownModals().size(), 0);
}

TEST_P(DbfMaintenance, MissingFilesAreFoundMadeAndIndexed) {
    EXPECT_EQ(VELTOCHECKALLTABLES(), (QList<int>{1, 2, 3}));
    VELTOCREATEALLMISSINGTABLES({1, 3});
    EXPECT_EQ(VELTOCHECKALLTABLES(), QList<int>{2});
    {
        DbfTable made;
        ASSERT_TRUE(made.open(path("PATIENTS")));
        EXPECT_EQ(made.structure(), AppDbfDataDictionary[0].structure());
        EXPECT_EQ(made.codePage(), DbfCodePage::Cp737) << "new data files are made for the OEM character set";
        EXPECT_EQ(made.format(), format());
    }
    for (const char* file : {"PATIENTS", "DOCTOR"})
        for (const char* extension : {".DBF", ".FPT", ".DBT"})
            QFile::remove(path(file, extension));
    fillPractice();

    // Every index is missing; NTX: one pair per order, CDX: one per table.
    const DbfMissingIndexes missing = VELTOCHECKALLINDEXES();
    const DbfMissingIndexes everyNtx = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}};
    const DbfMissingIndexes everyCdx = {{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(missing, ntx() ? everyNtx : everyCdx);
    EXPECT_EQ(VELTOCREATEALLINDEXES(nullptr), 1);
    EXPECT_TRUE(VELTOCHECKALLINDEXES().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(ntx() ? path("PATNAME", ".NTX") : path("PATIENTS", ".CDX")));

    // An index file that goes missing is found and rebuilt alone.
    QFile::remove(ntx() ? path("AJCODE", ".NTX") : path("AJENDA", ".CDX"));
    const DbfMissingIndexes one = VELTOCHECKALLINDEXES();
    ASSERT_EQ(one, (DbfMissingIndexes{{2, ntx() ? 2 : 1}}));
    EXPECT_EQ(VELTOCREATEALLMISSINGINDEXES(one, nullptr), 1);
    EXPECT_TRUE(VELTOCHECKALLINDEXES().isEmpty());

    // A record added by a program that did not keep the indexes: they no
    // longer hold a key for every record, and are found as missing.
    dbfsettings::setAutoOpenIndex(false);
    append("AJENDA", {{3, QDate(2024, 3, 6), QStringLiteral("11:00"), QString()}});
    dbfsettings::setAutoOpenIndex(true);
    const DbfMissingIndexes unfit = VELTOCHECKALLINDEXES();
    EXPECT_EQ(unfit, ntx() ? (DbfMissingIndexes{{2, 1}, {2, 2}}) : (DbfMissingIndexes{{2, 1}}));
    EXPECT_EQ(VELTOCREATEALLMISSINGINDEXES(unfit, nullptr), 1);
    EXPECT_TRUE(VELTOCHECKALLINDEXES().isEmpty());

    // The orders read as their keys say.
    DbfTable patients;
    ASSERT_TRUE(patients.open(path("PATIENTS")));
    if (ntx()) {
        ASSERT_TRUE(patients.openIndex(path("PATCODE", ".NTX")));
        ASSERT_TRUE(patients.openIndex(path("PATNAME", ".NTX")));
    }
    ASSERT_EQ(patients.orderCount(), 2);
    ASSERT_TRUE(patients.setOrder(2));
    QStringList names;
    for (patients.goTop(); !patients.eof(); patients.skip())
        names << patients.fieldGet("ANAME").toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Smith John"), QStringLiteral("Αλεξίου Μαρία"),
                                  QStringLiteral("Παπαδόπουλος Γιώργος")}));
}

TEST_P(DbfMaintenance, PackDropsDeletedRecordsKeepsMemosAndTheRebuildFollows) {
    fillPractice();
    ASSERT_EQ(VELTOCREATEALLINDEXES(nullptr), 1);
    {
        DbfTable patients;
        ASSERT_TRUE(patients.open(path("PATIENTS")));
        ASSERT_TRUE(patients.goTo(2));
        ASSERT_TRUE(patients.deleteRecord());
    }
    const QByteArray before = [] {
        QFile f(path("PATIENTS"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(VELTODELETEALLINDEXES(nullptr));
    EXPECT_TRUE(VELTOPACKALLFILES(nullptr));
    if (ntx()) {
        // With NTX files erasing and packing are left to the rebuild alone.
        QFile f(path("PATIENTS"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_TRUE(QFileInfo::exists(path("PATCODE", ".NTX")));
        return;
    }
    EXPECT_FALSE(QFileInfo::exists(path("PATIENTS", ".CDX")));
    EXPECT_EQ(column("PATIENTS", "ANAME"),
              (QStringList{QStringLiteral("Παπαδόπουλος Γιώργος"), QStringLiteral("Smith John")}));
    EXPECT_EQ(column("PATIENTS", "ANOTES"),
              (QStringList{QStringLiteral("Ιστορικό: διαβήτης τύπου 2"), QStringLiteral("αλλεργία")}));
    EXPECT_EQ(VELTOCREATEALLINDEXES(nullptr), 1);
    EXPECT_TRUE(VELTOCHECKALLINDEXES().isEmpty());
    EXPECT_EQ(column("PATIENTS", "ACODE", 1), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
}

TEST_P(DbfMaintenance, AnotherWorkstationHoldingATableStopsTheWork) {
    fillPractice();
    OtherWorkstation other(path("AJENDA"));
    ASSERT_TRUE(other.holding());

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOCHECKUSERACTIVITY());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Κάποιος χρήστης απασχολεί αρχεία")));

    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(VELTOCREATEALLINDEXES(nullptr), -1) << "the run stops at the held table";
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Το αρχείο Ραντεβού δεν είναι διαθέσιμο")));
    if (!ntx()) {
        testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
        EXPECT_FALSE(VELTOPACKALLFILES(nullptr));
        EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Δεν μπορώ να εκτελέσω την διαδικασία PACK")));
    }
    // A folder given without its separator is joined with one.
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(VELTOCHECKUSERACTIVITY(nullptr, dbfWorkFolder().chopped(1), QStringLiteral("κρατημένο")));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("κρατημένο")));

    ASSERT_TRUE(other.release());
    EXPECT_TRUE(VELTOCHECKUSERACTIVITY());
    EXPECT_EQ(VELTOCREATEALLINDEXES(nullptr), 1);
}

// A data file that is missing is held by nobody: the check does not say
// that a user is working on the files.
TEST_P(DbfMaintenance, AMissingDataFileIsNoUsersWork) {
    fillPractice();
    ASSERT_TRUE(QFile::remove(path("AJENDA")));
    const int shown = int(testenv::shownModals().size());
    EXPECT_TRUE(VELTOCHECKUSERACTIVITY());
    EXPECT_EQ(testenv::shownModals().size(), shown);
}

TEST_P(DbfMaintenance, ADataFileUnlikeItsEntryIsNeverReportedAsIndexed) {
    fillPractice();
    // The appointments file lacks the time that its first key reads.
    QFile::remove(path("AJENDA"));
    ASSERT_TRUE(DbfTable::create(path("AJENDA"), {{"ACODE", u'N', 8, 0}, {"ADATE", u'D', 8, 0}}, format()));
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(VELTOCREATEALLINDEXES(nullptr), 0);
    EXPECT_TRUE(testenv::shownModals().last().contains(ntx() ? QStringLiteral("Το Index AJDATE Του Αρχείου Ραντεβού")
                                                             : QStringLiteral("Το OrderTag AJDATE Του Αρχείου Ραντεβού")))
        << testenv::shownModals().last().toStdString();
    EXPECT_FALSE(VELTOCHECKALLINDEXES().isEmpty()) << "the table's index is reported missing";
    EXPECT_TRUE(VELTOCHECKALLINDEXES().contains(QPair<int, int>(2, 1)));
    if (!ntx()) {
        EXPECT_TRUE(dbfStructureMismatchFound());
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, DbfMaintenance, dbfpractice::kDrivers);

// The structure comparison of a data file with its entry.
class DbfStructureComparison : public Practice {};

TEST_P(DbfStructureComparison, TellsSameUpgradableAndConflictingFiles) {
    using dbfpractice::field;
    struct Case {
        const char* name;
        DbfStructure file;
        QList<DbfDictionaryField> entry;
        int result;
        int conflicts;
    };
    const QList<Case> cases = {
        {"extra fields in the file", {{"A", u'C', 10, 0}, {"B", u'N', 5, 0}, {"EXTRA", u'L', 1, 0}},
         {field("a", u'c', 10), field("B", u'N', 5)}, 1, 0},
        {"a field missing from the file", {{"A", u'C', 10, 0}}, {field("A", u'C', 10), field("B", u'N', 5)}, 2, 0},
        {"wider in the dictionary", {{"A", u'C', 10, 0}, {"B", u'N', 5, 1}}, {field("A", u'C', 12), field("B", u'N', 6, 2)}, 2, 0},
        {"narrower in the dictionary", {{"A", u'C', 12, 0}}, {field("A", u'C', 10)}, 3, 1},
        {"fewer decimals in the dictionary", {{"B", u'N', 8, 2}}, {field("B", u'N', 8, 1)}, 3, 1},
        {"another type", {{"A", u'C', 5, 0}}, {field("A", u'N', 10)}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStructureConflicts.clear();
        QFile::remove(path("CMP"));
        ASSERT_TRUE(DbfTable::create(path("CMP"), c.file, format()));
        DbfDictionaryEntry entry;
        entry.dbfFile = QStringLiteral("CMP");
        entry.fields = c.entry;
        EXPECT_EQ(DIFFERENCESINSTRUCTURE(entry), c.result);
        EXPECT_EQ(AppStructureConflicts.size(), c.conflicts);
    }
    // A conflict names both sides, in upper case.
    EXPECT_EQ(AppStructureConflicts.value(0), (QVariantList{QStringLiteral("CMP"), QStringLiteral("A"), QStringLiteral("C"), 5, 0,
                                                            QStringLiteral("A"), QStringLiteral("N"), 10, 0}));
    // A name with a folder is used as it is.
    DbfDictionaryEntry elsewhere;
    elsewhere.dbfFile = testenv::root() + QStringLiteral("/elsewhere/CMP");
    elsewhere.fields = {field("A", u'C', 5)};
    QDir().mkpath(testenv::root() + QStringLiteral("/elsewhere"));
    ASSERT_TRUE(DbfTable::create(elsewhere.dbfFile + QStringLiteral(".DBF"), {{"A", u'C', 5, 0}}, format()));
    EXPECT_EQ(DIFFERENCESINSTRUCTURE(elsewhere), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DbfStructureComparison, dbfpractice::kDrivers);

// The duplicate-key report of the patients: read from the highest code down.
class DuplicateKeys : public Practice {};

TEST_P(DuplicateKeys, ReportsNeighboursWithOneKeyAndBlankRecordsWithTheirOwnKey) {
    createTables();
    QList<QVariantList> rows;
    for (int code = 1; code <= 1240; ++code)
        rows << QVariantList{code, QStringLiteral("Ασθενής %1").arg(code)};
    // Three records of code 1300 (the last two lines), a blank record with the
    // highest code of all, and a blank record within the table.
    rows << QVariantList{1300, QStringLiteral("Πρώτος")} << QVariantList{1300, QStringLiteral("Δεύτερος")}
         << QVariantList{1300, QStringLiteral("Τρίτος")} << QVariantList{1400, QString()}
         << QVariantList{1250, QString()};
    append("PATIENTS", rows);
    append("DOCTOR", {{1, QStringLiteral("ΙΑΤΡΟΣ-1")}, {2, QStringLiteral("ΙΑΤΡΟΣ-2")}});
    ASSERT_EQ(VELTOCREATEALLINDEXES(nullptr), 1);

    const QString patients = VELTOCHECKTABLEFDK(1, nullptr);
    EXPECT_EQ(patients.toStdString(),
              QStringLiteral("Ασθενείς\r\n--------\r\n"
                             "   Διπλός Κωδικός : 1300 (#1.242) Δεύτερος\r\n"
                             "   Διπλός Κωδικός : 1300 (#1.241) Πρώτος\r\n"
                             "\r\n"
                             "   Κενή Εγγραφή Στον Κωδικό : 1400 (Record : #1.244)\r\n"
                             "   Κενή Εγγραφή Στον Κωδικό : 1250 (Record : #1.245)\r\n"
                             "\r\n")
                  .toStdString());
    EXPECT_TRUE(VELTOCHECKTABLEFDK(3, nullptr).isEmpty()) << "the doctors are sound";

    // A limit of 0 reads the highest key alone: no line.
    AppDbfDataDictionary[0].duplicateLimit = 0;
    EXPECT_TRUE(VELTOCHECKTABLEFDK(1, nullptr).isEmpty());
    // The limit counts records from the highest key down.
    AppDbfDataDictionary[0].duplicateLimit = 1;
    EXPECT_TRUE(VELTOCHECKTABLEFDK(1, nullptr).contains(QStringLiteral("(Record : #1.244)")));
    EXPECT_FALSE(VELTOCHECKTABLEFDK(1, nullptr).contains(QStringLiteral("Διπλός")));

    // The whole check shows the report in its dialog.
    AppDbfDataDictionary[0].duplicateLimit = 5000;
    QString shown;
    testenv::expectModal([&](QDialog& d) {
        auto& dialog = static_cast<DLGDOUBLEKEYS&>(d);
        shown = dialog.resultText()->toPlainText();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("VELTO Α.Ε. - Προσοχή"));
        return int(QDialog::Rejected);
    });
    VELTOCHECKDOUBLEKEYS(nullptr, nullptr);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Ασθενείς\n--------\n   Διπλός Κωδικός : 1300"))) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Drivers, DuplicateKeys, dbfpractice::kDrivers);

} // namespace dbf_maintenance_test
