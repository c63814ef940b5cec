// A DBF practice for the maintenance tests: a data dictionary of three tables
// (patients with phones and memos, appointments, doctors) in the test's data
// folder, kept with CDX files or NTX files as the test's parameter says, and
// helpers that fill and read the tables.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "common/TestChildProcess.h"
#include "common/TestEnv.h"
#include "core/RuntimeDefaults.h"
#include "maintenance/DbfDataDictionary.h"
#include "maintenance/StructureErrorsDialog.h"
#include "maintenance/dbf/DbfPracticeDictionary.h"
#include "platform/dbf/DbfTable.h"

namespace dbfpractice {

// The practice's tables as the parameter keeps them: "DBFCDX" or "DBFNTX".
class Practice : public testing::TestWithParam<std::string> {
public:
    void SetUp() override {
        dbfsettings::setDefaultDriver(QString::fromStdString(GetParam()));
        AppRuntime.thousandsSeparator = QLatin1Char('.');
        AppDbfDataDictionary = practiceDictionary();
        AppStructureConflicts.clear();
        QDir().mkpath(dbfWorkFolder());
    }
    void TearDown() override {
        AppDbfDataDictionary.clear();
        AppStructureConflicts.clear();
        dbfsettings::setDefaultDriver(DBF_DRIVER_CDX);
        AppRuntime.thousandsSeparator = QLatin1Char(',');
    }

    bool ntx() const { return GetParam() == "DBFNTX"; }
    static QString path(const char* file, const char* extension = ".DBF") {
        return dbfFilePath(QString::fromLatin1(file), QString::fromLatin1(extension));
    }
    DbfFormat format() const { return ntx() ? DbfFormat::DBase3 : DbfFormat::FoxPro; }

    void createTables() {
        for (const DbfDictionaryEntry& entry : std::as_const(AppDbfDataDictionary))
            ASSERT_TRUE(DbfTable::create(dbfFilePath(entry.dbfFile, QStringLiteral(".DBF")), entry.structure(), format()));
    }
    // Rows in field order.
    static void append(const char* file, const QList<QVariantList>& rows) {
        DbfTable table;
        ASSERT_TRUE(table.open(path(file))) << table.error().english.toStdString();
        for (const QVariantList& row : rows)
            ASSERT_TRUE(table.appendRow(row)) << table.error().english.toStdString();
    }
    // The practice with a few rows in every table.
    void fillPractice() {
        createTables();
        append("PATIENTS", {{1, QStringLiteral("Παπαδόπουλος Γιώργος"), QStringLiteral("2101234567"),
                             QStringLiteral("6944123456"), QStringLiteral("Ιστορικό: διαβήτης τύπου 2")},
                            {2, QStringLiteral("Αλεξίου Μαρία"), QStringLiteral("031-234567"), QString(), QString()},
                            {3, QStringLiteral("Smith John"), QString(), QString(), QStringLiteral("αλλεργία")}});
        append("AJENDA", {{1, QDate(2024, 3, 5), QStringLiteral("10:30"), QStringLiteral("έλεγχος")},
                          {2, QDate(2024, 3, 5), QStringLiteral("09:00"), QString()}});
        append("DOCTOR", {{1, QStringLiteral("ΙΑΤΡΟΣ-1"), QStringLiteral("2310555555")}});
    }
    static QStringList column(const char* file, const char* name, int order = 0) {
        DbfTable table;
        EXPECT_TRUE(table.open(path(file), DbfTable::OpenMode::Shared, true));
        QStringList values;
        if (order > 0) {
            EXPECT_TRUE(table.setOrder(order));
        }
        for (table.goTop(); !table.eof(); table.skip())
            values << table.fieldGet(QString::fromLatin1(name)).toString();
        return values;
    }
};

// Another workstation: this test program run again, holding a table open
// (DbfMaintenanceChild.DISABLED_HoldTableOpen) until it is released.
inline const char* const kHeldTableVariable = "DBF_MAINTENANCE_HELD_TABLE";
class OtherWorkstation : public testenv::ChildProcess {
public:
    explicit OtherWorkstation(const QString& table)
        : ChildProcess(QStringLiteral("DbfMaintenanceChild.*"), QString::fromLatin1(kHeldTableVariable), table) {}
    bool holding() { return waitFor("HOLDING"); }
};

inline const auto kDrivers = testing::Values(std::string("DBFCDX"), std::string("DBFNTX"));

} // namespace dbfpractice
