/*
 * Checks the three steps behind the report on table structures, with no database involved.
 * Catalogue types are first turned into DbfField descriptions, the program's and the database's
 * descriptions are then compared, and the findings are finally laid out as text. The steps are
 * tested separately on literal data, so a failure points at one of them.
 */
#include <gtest/gtest.h>

#include "sql/SqlStructureReport.h"

TEST(StructureReport, CatalogueTypesMapToTheProgramsTypeLetters)
{
    // The three numbers stand for what the catalogue reports beside the type name. They matter
    // only for some types: "VARCHAR(23)" with length 0 takes 23 from its own text, while INTEGER
    // gives a width of 11 whatever its precision of 32 says. A type with no counterpart gets the
    // letter '?' and zero sizes.
    struct Case {
        const char* type;
        int length, precision, scale;
        DbfField expected;
    };
    const QList<Case> cases{
        {"varchar", 15, 0, 0, {"BANAME", 'C', 15, 0}},
        {"character varying", 40, 0, 0, {"BANAME", 'C', 40, 0}},
        {"VARCHAR(23)", 0, 0, 0, {"BANAME", 'C', 23, 0}},
        {"NUMERIC(11, 2)", 0, 0, 0, {"BANAME", 'N', 11, 2}},
        {"numeric", 0, 8, 3, {"BANAME", 'N', 8, 3}},
        {"INTEGER", 0, 32, 0, {"BANAME", 'N', 11, 0}},
        {"smallint", 0, 16, 0, {"BANAME", 'L', 1, 0}},
        {"TEXT", 0, 0, 0, {"BANAME", 'M', 10, 0}},
        {"double precision", 0, 53, 0, {"BANAME", '?', 0, 0}},
    };
    // The name goes in as "BaName " and is expected as "BANAME", so trimming and upper-casing are
    // checked with each type.
    for (const Case& c : cases)
        EXPECT_EQ(sqlCatalogueColumn(QStringLiteral("BaName "), QString::fromLatin1(c.type), c.length,
                                     c.precision, c.scale),
                  c.expected)
            << c.type;
}

TEST(StructureReport, OnlyColumnsOnBothSidesThatDifferAreCompared)
{
    // ACode and AYear differ from the other side only in the case of their names, which does not
    // count. Missing and EXTRA stand on one side only and are passed over. That leaves ADate (D 8
    // against C 23) and Price (2 decimals against 3).
    const DbfStructure program{{"ACode", 'N', 11, 0}, {"ADate", 'D', 8, 0}, {"AYear", 'C', 23, 0},
                               {"Missing", 'C', 10, 0}, {"Price", 'N', 10, 2}};
    const DbfStructure database{{"ACODE", 'N', 11, 0}, {"ADATE", 'C', 23, 0}, {"AYEAR", 'C', 23, 0},
                                {"PRICE", 'N', 10, 3}, {"EXTRA", 'C', 5, 0}};
    QList<StructureDifference> differences;
    VELTOCOMPARESQLSTRUCTURES(QStringLiteral("Asthen"), program, database, differences);
    ASSERT_EQ(differences.size(), 2);
    EXPECT_EQ(differences[0].program.name, QStringLiteral("ADate"));
    EXPECT_EQ(differences[1].database.decimals, 3);
}

TEST(StructureReport, ReportSectionsAndDifferenceLineLayout)
{
    EXPECT_TRUE(structureReportText({}, {}, {}).isEmpty());

    const QString text = structureReportText(
        {QStringLiteral("Ace"), QStringLiteral("Ca")}, {{QStringLiteral("DOCTOR"), QStringLiteral("S_SCode")}},
        {{QStringLiteral("ASTHEN_WITH_A_VERY_LONG_NAME"), {"ADate", 'D', 8, 0}, {"ADATE", 'C', 23, 0}}});
    // The checks go by line position, so an extra line in one section shifts those after it. The
    // first rule is 26 characters, as long as the heading under it.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], QString(26, '-'));
    EXPECT_EQ(lines[1], QStringLiteral("ΛΕΙΠΟΥΝ ΤΑ ΠΑΡΑΚΑΤΩ TABLES"));
    EXPECT_EQ(lines[3], QStringLiteral("Ace, Ca"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[6], QStringLiteral("ΛΕΙΠΟΥΝ ΤΑ ΠΑΡΑΚΑΤΩ ΠΕΔΙΑ"));
    EXPECT_EQ(lines[8], QStringLiteral("DOCTOR:S_SCode"));
    EXPECT_EQ(lines[11], QStringLiteral("ΔΙΑΦΟΡΕΣ ΔΟΜΗΣ"));
    EXPECT_EQ(lines[13], QStringLiteral("TABLE               |FIELD               |PROGRAM STRUCTURE |DATABASE STRUCTURE"));
    // Names are cut or padded to 20 characters. With a bar after each of the two names, the
    // program side starts at position 42.
    EXPECT_EQ(lines[15], QStringLiteral("ASTHEN_WITH_A_VERY_L|ADate               |D,    8,    0     |C,   23,    0"));
    EXPECT_EQ(lines[16], QString(79, '-'));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // The program side takes the width of "PROGRAM STRUCTURE ".
    EXPECT_EQ(lines[15].indexOf('|', 42) - 42, 18);
}
