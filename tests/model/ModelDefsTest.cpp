// The column definitions, the caption rule, the column field descriptors and the
// checked-in schema scripts that come from them.
#include <QFile>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "model/ModelSchema.h"
#include "model/TableDefs.h"

namespace {

// Pins the model's table and column definitions to literal values, so that an accidental change to
// a name, type, length or required flag shows up here. The tests go from whole tables, through the
// rule that turns column names into captions, to the field descriptor classes made for single
// columns. The last test generates the schema script for each SQL dialect from the same
// definitions and compares it with the file in the source tree, or rewrites that file first when
// asked through the environment.
TEST(ModelDefs, TwentyThreeTablesWithTheirColumnCounts)
{
    // The rows stand in the same order as modelTables(), since the loop below pairs them by index;
    // a new table must be added here at the same position.
    const struct {
        const char* className;
        const char* sqlName;
        const char* display;
        const char* restriction;
        int columns;
    } expected[] = {
        {"DOCCATEG", "DocCateg", "DocCateg", "", 2}, {"ACE", "Ace", "Ace", "", 2},
        {"BANAST", "BAnast", "BAnast", "", 2},       {"CA", "Ca", "Ca", "", 2},
        {"DIABIT", "Diabit", "Diabit", "", 2},       {"DIOURIT", "Diourit", "Diourit", "", 2},
        {"DOCTOR", "Doctor", "Doctor", "", 9},       {"FARMALL", "Farmall", "Farmall", "", 2},
        {"FIMPRAT", "Fimprat", "Fimprat", "", 2},    {"STATIN", "Statin", "Statin", "", 2},
        {"SXIMA", "Sxima", "Sxima", "", 2},          {"XOLIST", "Xolist", "Xolist", "", 2},
        {"ASTHEN", "Asthen", "Asthen", "ACode = -1", 95},
        {"DOCUMENTS", "Documents", "Documents", "ID = -1", 7},
        {"AJENDA", "Ajenda", "Ajenda", "ID = -1", 5},
        {"CURE", "Cure", "Cure", "ID = -1", 48},     {"EXETAS", "Exetas", "Exetas", "ID = -1", 43},
        {"KLPICT", "Klpict", "KlPict", "ID = -1", 16}, {"NEFRO", "Nefro", "Nefro", "ID = -1", 12},
        {"NEURO", "Neuro", "Neuro", "ID = -1", 13},  {"OFTALM", "Oftalm", "Oftalm", "ID = -1", 22},
        {"AGIA", "Agia", "Agia", "ID = -1", 27},     {"FIVALUES", "FiValues", "FiValues", "", 8},
    };
    const auto& tables = modelTables();
    // This must stop the test on a mismatch, because the loop indexes the expected array by the
    // size of the model's list and would run past its end.
    ASSERT_EQ(tables.size(), 23);
    int total = 0;
    for (int i = 0; i < tables.size(); ++i) {
        // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(tables[i].className, expected[i].className);
        EXPECT_STREQ(tables[i].sqlName, expected[i].sqlName);
        EXPECT_STREQ(tables[i].displayName, expected[i].display);
        EXPECT_STREQ(tables[i].restriction, expected[i].restriction);
        EXPECT_EQ(tables[i].columns.size(), expected[i].columns) << tables[i].className;
        total += int(tables[i].columns.size());
        for (const ColumnDef& column : tables[i].columns) {
            // numbers and logicals are required, texts and memos are not
            EXPECT_EQ(column.required, column.type == 'N' || column.type == 'L') << column.name;
            if (column.type == 'L') {
                EXPECT_EQ(column.length, 1) << column.name;
            }
            if (column.type == 'M') {
                EXPECT_EQ(column.length, 10) << column.name;
            }
        }
        // Every table opens with a numeric column of length 11.
        EXPECT_EQ(tables[i].columns.first().type, 'N');
        EXPECT_EQ(tables[i].columns.first().length, 11);
    }
    // The sum of the column counts listed above; adding or removing a column means changing both
    // its table's count and this total.
    EXPECT_EQ(total, 327);
    // The lookup ignores case, and the quoted name takes the sqlName spelling, Klpict, not the
    // display name KlPict.
    EXPECT_EQ(findModelTable(QStringLiteral("klpict"))->defaultTableName(), QStringLiteral("\"dbo\".\"Klpict\""));
    EXPECT_EQ(findModelTable(QStringLiteral("NoSuchTable")), nullptr);
}

TEST(ModelDefs, CaptionRule)
{
    // Underscores become spaces, and each word keeps a capital first letter with the rest in lower
    // case: ExLp_a becomes "Exlp A", and N25OHD3 becomes "N25ohd3" because digits do not start a
    // new word.
    const struct {
        const char* name;
        const char* caption;
    } cases[] = {
        {"BaID", "Baid"},   {"S_SCode", "S Scode"}, {"ASd_f", "Asd F"}, {"N25OHD3", "N25ohd3"},
        {"ID", "Id"},       {"KWh", "Kwh"},         {"S_Level", "S Level"}, {"ExLp_a", "Exlp A"},
        {"AS_Netos", "As Netos"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnCaption(QString::fromLatin1(c.name)), QString::fromLatin1(c.caption)) << c.name;
}

TEST(ModelDefs, ColumnFieldSpecsCarryTheirLabelTypeAndRequiredFlag)
{
    const struct {
        std::unique_ptr<FIELDSPEC> spec;
        const char* name;
        const char* caption;
        // The help context is the table's sqlName, an underscore and the column name with its case
        // and underscores intact, as in Doctor_S_SCode.
        const char* help;
        char type;
        int length, decimals;
        bool required;
    } cases[] = {
        {std::make_unique<DOCCATEG_BAID>(), "BaID", "Baid", "DocCateg_BaID", 'N', 11, 0, true},
        {std::make_unique<DOCCATEG_BANAME>(), "BaName", "Baname", "DocCateg_BaName", 'C', 20, 0, false},
        {std::make_unique<ACE_BANAME>(), "BaName", "Baname", "Ace_BaName", 'C', 15, 0, false},
        {std::make_unique<DOCTOR_S_SCODE>(), "S_SCode", "S Scode", "Doctor_S_SCode", 'C', 200, 0, false},
        {std::make_unique<CURE_CMES2>(), "Cmes2", "Cmes2", "Cure_Cmes2", 'N', 2, 0, true},
        {std::make_unique<CURE_CDOSI13>(), "CDosI13", "Cdosi13", "Cure_CDosI13", 'C', 27, 0, false},
        {std::make_unique<KLPICT_KPERSFIXA>(), "KPersFixa", "Kpersfixa", "Klpict_KPersFixa", 'L', 1, 0, true},
        {std::make_unique<KLPICT_KBMI>(), "KBmi", "Kbmi", "Klpict_KBmi", 'N', 5, 1, true},
        {std::make_unique<EXETAS_EXLP_A>(), "ExLp_a", "Exlp A", "Exetas_ExLp_a", 'N', 4, 1, true},
        {std::make_unique<FIVALUES_VVLDUPTO>(), "VVldUpto", "Vvldupto", "FiValues_VVldUpto", 'N', 11, 4, true},
        {std::make_unique<ASTHEN_AMEMO>(), "AMemo", "Amemo", "Asthen_AMemo", 'M', 10, 0, false},
        {std::make_unique<AGIA_AGDSPAETOS>(), "AGdspAEtos", "Agdspaetos", "Agia_AGdspAEtos", 'N', 4, 0, true},
        {std::make_unique<NEFRO_N25OHD3>(), "N25OHD3", "N25ohd3", "Nefro_N25OHD3", 'N', 4, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.spec->name(), QString::fromLatin1(c.name));
        EXPECT_EQ(c.spec->label().caption, QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(c.spec->label().helpContext, QString::fromLatin1(c.help)) << c.name;
        // Qt tells a null QString from an empty one, and isEmpty() is true for both, so it takes
        // both checks to pin down an empty text that is not null.
        EXPECT_FALSE(c.spec->label().description.isNull()); // an empty text, not none
        EXPECT_TRUE(c.spec->label().description.isEmpty());
        EXPECT_EQ(c.spec->type(), QChar::fromLatin1(c.type)) << c.name;
        EXPECT_EQ(c.spec->length(), c.length) << c.name;
        EXPECT_EQ(c.spec->decimals(), c.decimals) << c.name;
        EXPECT_EQ(c.spec->required(), c.required) << c.name;
        EXPECT_FALSE(c.spec->hasPicture());
    }
    // Table and column are both found without regard to case, yet the descriptor reports the name
    // as defined, Cmes2. An unknown table or column gives a null pointer.
    EXPECT_EQ(createColumnSpec(QStringLiteral("cure"), QStringLiteral("CMES2"))->name(), QStringLiteral("Cmes2"));
    EXPECT_EQ(createColumnSpec(QStringLiteral("Cure"), QStringLiteral("NoSuchColumn")), nullptr);
    EXPECT_EQ(createColumnSpec(QStringLiteral("NOSUCH"), QStringLiteral("Id")), nullptr);
    // Positions count from 1: the last one, 48, equals the number of columns in Cure.
    EXPECT_EQ(CURE_POS_CMES2, 18);
    EXPECT_EQ(CURE_POS_CALLA2, 47);
    EXPECT_EQ(CURE_POS_CDOSI13, 48);
}

// The checked-in scripts are what the definitions give. After changing
// TableColumns.h, run this test once with TOLVARIN_WRITE_SCHEMA=1 to rewrite them.
TEST(ModelDefs, CheckedInSchemaScriptsMatchTheDefinitions)
{
    const struct {
        SqlDialect::Kind dialect;
        const char* folder;
    } dialects[] = {{SqlDialect::Kind::SQLite, "sqlite"}, {SqlDialect::Kind::PostgreSQL, "postgresql"}};
    for (const auto& d : dialects) {
        // The fixtures folder is tests/fixtures of the source tree.
        const QString path = (testenv::fixturesDir() +
                              QStringLiteral("/../../resources/schema/%1/%2.sql"))
                                 .arg(QLatin1String(d.folder))
                                 .arg(MODEL_SCHEMA_LEVEL, 4, 10, QLatin1Char('0'));
        // The level in the path above is padded to four digits, so a level of 1 would name
        // 0001.sql.
        const QString expected = modelSchemaScript(d.dialect);
        QFile file(path);
        // Rewriting does not skip the check: the file is read back and compared in the same run.
        if (qEnvironmentVariable("TOLVARIN_WRITE_SCHEMA") == QLatin1String("1")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            file.write(expected.toUtf8());
            // Closing writes out the buffered text and lets the same QFile be opened again below;
            // opening a QFile that is still open fails.
            file.close();
        }
        // Without the Text flag, line endings are not translated, so a checkout that turns them
        // into CRLF makes the comparison fail.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(QString::fromUtf8(file.readAll()), expected) << d.folder;
    }
    // Spot checks on the generated text itself, independent of the files; contains() is
    // case-sensitive here.
    EXPECT_TRUE(modelSchemaScript(SqlDialect::Kind::PostgreSQL).contains(QStringLiteral("GENERATED BY DEFAULT AS IDENTITY")));
    EXPECT_FALSE(modelSchemaScript(SqlDialect::Kind::SQLite).contains(QStringLiteral("CREATE TABLE Doctor")));
}

} // namespace
