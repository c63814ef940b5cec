// The history list of the follow-up pages over a patient's visits, on SQLite
// and PostgreSQL.
#include <QApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

#include "patients/PatientsDbFixture.h"
#include "patients/RelatedTabBrowser.h"
#include "lookup/LookupArrays.h"

namespace {

class RelatedTabBrowserTest : public PatientsDbFixture {
protected:
    // The lookup array is shared by the whole process, so the doctors set by the test are emptied
    // before the base class closes the connection.
    void TearDown() override
    {
        SETLOOKUPARRAY(QStringLiteral("DOCTOR"), {});
        PatientsDbFixture::TearDown();
    }
    // Turns each row into "date | doctor". Only the date is trimmed, so stray blanks in the doctor
    // column would show up as a difference.
    static QStringList shown(const VELTOBBROWSER& grid)
    {
        QStringList rows;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            rows << grid.model()->index(r, 0).data().toString().trimmed() + QStringLiteral(" | ") +
                        grid.model()->index(r, 1).data().toString();
        return rows;
    }
};

TEST_P(RelatedTabBrowserTest, ListsThePatientsVisitsNewestFirst)
{
    // Each entry is a name followed by its code. Code 0 has a blank name, and code 99, used below,
    // is left out on purpose.
    SETLOOKUPARRAY(QStringLiteral("DOCTOR"), QVariantList{QVariantList{QStringLiteral(" "), 0}, QVariantList{QStringLiteral("ΙΑΤΡΟΣ-1"), 1},
                       QVariantList{QStringLiteral("ΠΑΠΑΣ"), 2}});
    struct Visit {
        int patient;
        const char* date;
        int doctor;
    };
    // The rows go in out of date order, so insertion order cannot pass for sorting. Patient 8 has
    // the newest date of all and would head the list if the patient filter failed.
    for (const Visit& v : {Visit{7, "2024-01-10 00:00:00.000", 1}, Visit{7, "2025-03-01 00:00:00.000", 2},
                           Visit{7, "", 0}, Visit{7, "2023-05-05 00:00:00.000", 99},
                           Visit{8, "2026-01-01 00:00:00.000", 1}})
        run(QStringLiteral("INSERT INTO Exetas (ACode, ExDate, ExDoctor) VALUES (?, ?, ?)"),
            {v.patient, QString::fromLatin1(v.date), v.doctor});

    RELATEDTABBROWSER grid;
    grid.resize(400, 300);
    ASSERT_TRUE(RELATEDTABBROWSERSETUP(&grid, 1, 7));
    grid.show();
    QApplication::processEvents();
    // Four of the five inserted visits belong to patient 7.
    ASSERT_EQ(grid.knownRows(true), 4);

    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ημερ/νία"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ιατρός"));
    // Another patient's visit is not listed; an empty date shows empty, no
    // doctor no name, a doctor the list lacks as deleted.
    EXPECT_EQ(shown(grid), (QStringList{QStringLiteral("01-03-2025 | ΠΑΠΑΣ"), QStringLiteral("10-01-2024 | ΙΑΤΡΟΣ-1"),
                                        QStringLiteral("05-05-2023 | <Διεγραμμένο>"), QStringLiteral(" | ")}));
    // The doctor column takes the width that is left.
    EXPECT_GT(grid.columnWidth(1), 11 * 8);
    // One pixel of slack is allowed between the two columns together and the visible width.
    EXPECT_GE(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width() - 1);

    EXPECT_FALSE(RELATEDTABBROWSERSETUP(&grid, 8, 7)) << "kinds are 1 to 7";
}

TEST(RelatedTabKinds, EveryFollowUpPageHasItsTable)
{
    // Kinds count from 1 and the array from 0, hence kind - 1: kind 3 is compared with tables[2],
    // "Agia".
    const char* tables[] = {"Exetas", "Cure", "Agia", "KlPict", "Nefro", "Neuro", "Oftalm"};
    for (int kind = 1; kind <= 7; ++kind) {
        ASSERT_TRUE(relatedTabKind(kind));
        EXPECT_STREQ(relatedTabKind(kind)->table, tables[kind - 1]);
        EXPECT_EQ(relatedTabProfile(kind).size(), 2);
    }
    EXPECT_FALSE(relatedTabKind(0));
}

// Each data source name becomes the GetParam() that the fixture's SetUp opens, so the test runs
// once per source.
INSTANTIATE_TEST_SUITE_P(Servers, RelatedTabBrowserTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
