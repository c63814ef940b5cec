// The DBF table layer: round trips in both formats, code pages, record
// housekeeping, orders, filters and refused files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "platform/dbf/DbfTable.h"
#include "platform/system/PracticeTime.h"

namespace {

// Names must be unused under the test root, because DbfTable::create refuses a file that exists.
QString tablePath(const QString& name) {
    return testenv::root() + u'/' + name;
}

// The order of the fields matters: writeRows passes its values by position. The list covers
// number, text, date, logical and memo fields, so one round trip exercises them all.
const DbfStructure kPatientFields = {
    {"CODE", u'N', 6, 0},  {"NAME", u'C', 30, 0},  {"WEIGHT", u'N', 7, 2},
    {"BIRTH", u'D', 8, 0}, {"ACTIVE", u'L', 1, 0}, {"NOTES", u'M', 10, 0},
};

struct Row {
    double code;
    QString name;
    double weight;
    QDate birth;
    bool active;
    QString notes;
};

// Row 1 is an ordinary record. Row 2 has a negative number, no date and no memo. Row 3 has a leap
// day, accented letters and a memo of 39 characters repeated 60 times, 2340 in all, which no
// single 512-byte dBASE III block can hold.
const QList<Row> kRows = {
    {1, "Παπαδόπουλος Γιώργος", 82.5, QDate(1961, 4, 30), true, "Σύντομη σημείωση"},
    {2, "Smith John", -3.25, QDate(), false, QString()},
    {3, "Ωραιόκαστρο ΐΰ άέήίόύώ", 100.0, QDate(2000, 2, 29), true,
     QString("Μεγάλη σημείωση που περνά πολλά μπλοκ. ").repeated(60)},
};

// Leaves a closed table holding kRows, ready to be opened in whatever mode a test needs. A failed
// create is reported here with its text; the other failures come back as false, so callers must
// check the result.
bool writeRows(const QString& path, DbfFormat format, DbfCodePage codePage = DbfCodePage::Cp1253) {
    DbfError error;
    if (!DbfTable::create(path, kPatientFields, format, codePage, &error)) {
        ADD_FAILURE() << error.english.toStdString();
        return false;
    }
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Exclusive))
        return false;
    for (const Row& r : kRows)
        if (!table.appendRow({r.code, r.name, r.weight, r.birth, r.active, r.notes}))
            return false;
    // The result of close() is passed on, so a failure while closing counts as a failed write.
    return table.close();
}

class DbfRoundTrip : public testing::TestWithParam<DbfFormat> {};

TEST_P(DbfRoundTrip, ReadsBackFieldForFieldWithMemo) {
    const QString path = tablePath("PATIENT.DBF");
    ASSERT_TRUE(writeRows(path, GetParam()));
    const QString memo = DbfTable::memoPathFor(path, GetParam());
    // The memo file shares the table's base name, and the format decides its extension.
    EXPECT_EQ(QFileInfo(memo).fileName(),
              GetParam() == DbfFormat::FoxPro ? "PATIENT.FPT" : "PATIENT.DBT");
    EXPECT_TRUE(QFileInfo::exists(memo));

    DbfTable table;
    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Shared, true))
        << table.error().english.toStdString();
    EXPECT_EQ(table.format(), GetParam());
    EXPECT_EQ(table.recCount(), kRows.size());
    // The expected date comes from practiceNow(), the clock the table is expected to stamp with,
    // and not from the system date.
    EXPECT_EQ(table.lastUpdate(), practiceNow().date());
    EXPECT_EQ(table.structure(), kPatientFields);
    // No goTop() is needed, as a freshly opened table stands on its first record. Field names are
    // given in mixed case below because the lookup ignores case.
    for (const Row& r : kRows) {
        ASSERT_FALSE(table.eof());
        EXPECT_EQ(table.fieldGet("code").toDouble(), r.code);
        EXPECT_EQ(table.fieldGet("Name").toString(), r.name);
        EXPECT_DOUBLE_EQ(table.fieldGet("WEIGHT").toDouble(), r.weight);
        EXPECT_EQ(table.fieldGet("BIRTH").toDate(), r.birth);
        EXPECT_EQ(table.fieldGet("ACTIVE").toBool(), r.active);
        EXPECT_EQ(table.fieldGet("NOTES").toString(), r.notes);
        table.skip();
    }
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.fieldGet("NAME").toString(), QString()) << "end of file reads blank values";
    // An unknown field gives an invalid QVariant and sets the status, which tells it apart from
    // the blank but valid value read at end of file.
    EXPECT_FALSE(table.fieldGet("NOSUCH").isValid());
    EXPECT_EQ(table.status(), DbfStatus::NoSuchField);
}

TEST_P(DbfRoundTrip, RewrittenMemoKeepsItsNeighboursIntact) {
    const QString path = tablePath("memo.dbf");
    ASSERT_TRUE(writeRows(path, GetParam()));
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path));
        // Record 1's memo goes from 16 to 2000 characters. Written over its old place, it could
        // run into the memo of record 3.
        table.goTo(1);
        ASSERT_TRUE(
            table.fieldPut("NOTES", QString("x").repeated(2000))); // grows: moves to the end
        table.goTo(3);
        ASSERT_TRUE(table.fieldPut("NOTES", QStringLiteral("μικρό"))); // shrinks: stays in place
        ASSERT_TRUE(table.close());
    }
    // A new table object reads the memos back, so the values come from the files and not from
    // anything the writer still held. Record 2 never had a memo and must still have none.
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    table.goTo(1);
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QString("x").repeated(2000));
    table.goTo(2);
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QString());
    table.goTo(3);
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QStringLiteral("μικρό"));
}

INSTANTIATE_TEST_SUITE_P(Formats, DbfRoundTrip,
                         testing::Values(DbfFormat::DBase3, DbfFormat::FoxPro),
                         [](const auto& info) {
                             // The text becomes part of the test's name, so it has to be unique
                             // and made of letters, digits or underscores.
                             return info.param == DbfFormat::FoxPro ? "FoxPro" : "DBase3";
                         });

TEST(DbfTable, FoxProNumericTypesRoundTrip) {
    const QString path = tablePath("fox.dbf");
    ASSERT_TRUE(DbfTable::create(path, {{"N", u'I', 4, 0}, {"X", u'B', 8, 0}, {"T", u'T', 8, 0}},
                                 DbfFormat::FoxPro));
    // The 130 milliseconds show up any storage that cuts the time to whole seconds.
    const QDateTime stamp(QDate(2023, 3, 1), QTime(14, 22, 5, 130));
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path));
        ASSERT_TRUE(table.appendRow({-42, 3.14159, stamp}));
    }
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(table.fieldGet("N").toLongLong(), -42);
    EXPECT_DOUBLE_EQ(table.fieldGet("X").toDouble(), 3.14159);
    EXPECT_EQ(table.fieldGet("T").toDateTime(), stamp);
}

// Expected results for one code page: the header byte that names it, and the stored bytes of two
// letters whose codes differ between the pages.
struct CodePageCase {
    DbfCodePage codePage;
    quint8 languageDriver;
    char alpha;      // stored byte of "Α"
    char omegaTonos; // stored byte of "ώ"
};

class DbfCodePages : public testing::TestWithParam<CodePageCase> {};

TEST_P(DbfCodePages, GreekTextIsStoredInTheTablesCodePage) {
    const auto& c = GetParam();
    const QString path = tablePath("greek.dbf");
    ASSERT_TRUE(DbfTable::create(path, {{"NAME", u'C', 80, 0}}, DbfFormat::DBase3, c.codePage));
    const QString all =
        QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ αβγδεζηθικλμνξοπρστυφχψως άέήίόύώ ΆΈΉΊΌΎΏ ϊϋΪΫ");
    {
        DbfTable table;
        ASSERT_TRUE(table.open(path));
        // The prefix puts the two letters with known bytes at the start of the field. With it the
        // text has 74 characters, which fit the 80-byte field at one byte a letter.
        ASSERT_TRUE(table.appendRow({QStringLiteral("Αώ ") + all}));
    }
    // The table above has gone out of scope, so its record is in the file before the raw bytes are
    // read.
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_EQ(quint8(bytes.at(29)), c.languageDriver);
    // The sum is 66: bytes 0 to 63 are the header and the field descriptor, 64 is the terminator,
    // 65 the deletion mark, and the text starts at 66.
    const int data = 32 + 32 + 1 + 1; // header, one field, terminator, deletion mark
    EXPECT_EQ(bytes.at(data), c.alpha);
    EXPECT_EQ(bytes.at(data + 1), c.omegaTonos);

    // The setting is turned against the table, true for Cp737 and false for Cp1253, so a reader
    // that followed it would decode the wrong page.
    dbfsettings::setAnsi(c.codePage == DbfCodePage::Cp737); // the byte in the header wins
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    // The setting outlives this table, so it is left at true for later tests. The open table keeps
    // the page it found in its header.
    dbfsettings::setAnsi(true);
    EXPECT_EQ(table.codePage(), c.codePage);
    EXPECT_EQ(table.fieldGet("NAME").toString(), QStringLiteral("Αώ ") + all);
}

INSTANTIATE_TEST_SUITE_P(
    Greek, DbfCodePages,
    testing::Values(CodePageCase{DbfCodePage::Cp1253, 0xCB, char(0xC1), char(0xFE)},
                    CodePageCase{DbfCodePage::Cp737, 0x6A, char(0x80), char(0xE9)}),
    [](const auto& info) {
        return info.param.codePage == DbfCodePage::Cp737 ? "Cp737" : "Cp1253";
    });

// The shared half marks, hides and recalls a record; the exclusive half removes records for good.
// The table is closed in between because pack() is refused in shared mode.
TEST(DbfTable, DeleteRecallPackAndZap) {
    const QString path = tablePath("pack.dbf");
    ASSERT_TRUE(writeRows(path, DbfFormat::FoxPro));
    DbfTable table;
    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Shared));
    table.goTo(2);
    ASSERT_TRUE(table.deleteRecord());
    EXPECT_TRUE(table.deleted());

    QList<double> visible;
    for (table.goTop(); !table.eof(); table.skip())
        visible << table.fieldGet("CODE").toDouble();
    EXPECT_EQ(visible, (QList<double>{1, 3})) << "deleted records are hidden";
    // With deleted records shown, one step back from record 3 lands on record 2; while hidden, it
    // would be passed over.
    table.setShowDeleted(true);
    table.goBottom();
    table.skip(-1);
    EXPECT_EQ(table.recNo(), 2);
    table.setShowDeleted(false);

    EXPECT_FALSE(table.pack()) << "pack needs exclusive use";
    EXPECT_EQ(table.status(), DbfStatus::InUse);
    // goTo() reaches a record by number even when it is deleted and hidden, which is how recall()
    // can get at it. The record is then deleted again so that pack() has something to remove.
    table.goTo(2);
    ASSERT_TRUE(table.recall());
    ASSERT_TRUE(table.deleteRecord());
    ASSERT_TRUE(table.close());

    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive));
    ASSERT_TRUE(table.pack());
    // Three records less one leaves two, and the old record 3 is now number 2. Record numbers kept
    // from before a pack no longer hold.
    EXPECT_EQ(table.recCount(), 2);
    table.goTo(2);
    EXPECT_EQ(table.fieldGet("CODE").toDouble(), 3);
    EXPECT_EQ(table.fieldGet("NOTES").toString(), kRows[2].notes);
    // The file has its final length as soon as pack() returns, and closing must neither grow nor
    // shrink it.
    const qint64 packedSize = QFileInfo(path).size();
    ASSERT_TRUE(table.close());
    EXPECT_EQ(QFileInfo(path).size(), packedSize);

    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Exclusive));
    EXPECT_EQ(table.recCount(), 2);
    ASSERT_TRUE(table.zap());
    EXPECT_EQ(table.recCount(), 0);
    // An empty table is at both ends at once, so loops in either direction stop straight away.
    EXPECT_TRUE(table.eof() && table.bof());
    // Two values for six fields: the rest stay blank. The empty NOTES read below shows that no
    // memo from before the zap comes back.
    ASSERT_TRUE(table.appendRow({7, "after zap"}));
    ASSERT_TRUE(table.close());
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(table.recCount(), 1);
    EXPECT_EQ(table.fieldGet("NAME").toString(), "after zap");
    EXPECT_EQ(table.fieldGet("NOTES").toString(), QString());
}

TEST(DbfTable, OrdersSeekScopeAndFollowWrites) {
    const QString path = tablePath("order.dbf");
    ASSERT_TRUE(
        DbfTable::create(path, {{"CODE", u'N', 5, 0}, {"NAME", u'C', 20, 0}, {"DAY", u'D', 8, 0}}));
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    const QStringList names = {"Μαρία", "Άννα", "Βασίλης", "Γιάννης", "Βασιλική"};
    // Codes fall from 10 to 6 while days rise from 1 to 5 January, so the code and day orders run
    // in opposite directions. Βασίλης, for example, gets code 8 and 3 January.
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(table.appendRow({10 - i, names[i], QDate(2024, 1, 1 + i)}));

    // A key can be a list of fields or a function of the current record. Orders are numbered from
    // 1 as they are added, and 0 means the order was refused.
    const int byCode = table.addOrder("CODE", QStringList{"code"});
    const int byName = table.addOrder(
        "NAME", [](const DbfTable& t) { return t.fieldGet("NAME").toString().toUpper(); });
    const int byDay = table.addOrder("DAY", QStringList{"DAY"});
    ASSERT_EQ(byCode, 1);
    ASSERT_EQ(byName, 2);
    EXPECT_EQ(table.orderOf("day"), byDay);
    EXPECT_EQ(table.addOrder("BAD", QStringList{"NOSUCH"}), 0);

    ASSERT_TRUE(table.setOrder(byCode));
    QList<double> codes;
    for (table.goTop(); !table.eof(); table.skip())
        codes << table.fieldGet("CODE").toDouble();
    EXPECT_EQ(codes, (QList<double>{6, 7, 8, 9, 10}));
    EXPECT_TRUE(table.seek(8));
    EXPECT_EQ(table.fieldGet("NAME").toString(), "Βασίλης");

    ASSERT_TRUE(table.setOrder("NAME"));
    // A text seek matches the start of a key. Upper case keeps the accent, so Βασίλης is filed
    // under ΒΑΣΊΛΗΣ and Βασιλική under ΒΑΣΙΛΙΚΉ, and the accent in the sought text decides which
    // one is found.
    EXPECT_TRUE(table.seek("ΒΑΣΊΛ"));
    EXPECT_EQ(table.fieldGet("NAME").toString(), "Βασίλης");
    EXPECT_TRUE(table.seek("ΒΑΣΙΛ"));
    EXPECT_EQ(table.fieldGet("NAME").toString(), "Βασιλική");
    EXPECT_FALSE(table.seek("ΒΑΣΙΛΙΣΣΑ"));
    EXPECT_TRUE(table.eof());
    // ΒΑΣΙΛΙΣΣΑ falls after ΒΑΣΙΛΙΚΉ, so the next key is that of Γιάννης. The result is still
    // false; only the position differs from a plain seek, which goes to end of file.
    EXPECT_FALSE(table.seek("ΒΑΣΙΛΙΣΣΑ", true)) << "a soft seek stops on the next key";
    EXPECT_EQ(table.fieldGet("NAME").toString(), "Γιάννης");

    // A write moves the record within every order.
    ASSERT_TRUE(table.seek("ΜΑΡ"));
    ASSERT_TRUE(table.fieldPut("NAME", "Αλέξης"));
    ASSERT_TRUE(table.commit());
    table.goTop(); // "Ά" sorts before "Α" in character order
    EXPECT_EQ(table.fieldGet("NAME").toString(), "Άννα");
    table.skip();
    EXPECT_EQ(table.fieldGet("NAME").toString(), "Αλέξης");
    // This record sorts last by name but first by day, although the day order is not the active
    // one when it is added.
    ASSERT_TRUE(table.appendRow({1, "Ωρίων", QDate(2023, 12, 31)}));
    table.goBottom();
    EXPECT_EQ(table.fieldGet("NAME").toString(), "Ωρίων");

    ASSERT_TRUE(table.setOrder(byDay));
    EXPECT_TRUE(table.seek(QDate(2024, 1, 3)));
    EXPECT_EQ(table.fieldGet("CODE").toDouble(), 8);
    // Both ends belong to the scope: 2, 3 and 4 January give codes 9, 8 and 7.
    table.setScope(QDate(2024, 1, 2), QDate(2024, 1, 4));
    QList<double> scoped;
    for (table.goTop(); !table.eof(); table.skip())
        scoped << table.fieldGet("CODE").toDouble();
    EXPECT_EQ(scoped, (QList<double>{9, 8, 7}));
    // Stepping back from the end of a scope lands on its last record, code 7, and not on code 6,
    // which lies outside it.
    table.skip(-1);
    EXPECT_EQ(table.fieldGet("CODE").toDouble(), 7);
    table.clearScope();

    table.setFilter([](const DbfTable& t) { return int(t.fieldGet("CODE").toDouble()) % 2 == 0; });
    QList<double> even;
    // By day the codes run 1, 10, 9, 8, 7, 6. Read backwards through the filter for even codes,
    // that leaves 6, 8, 10, and the loop ends at bof().
    for (table.goBottom(); !table.bof(); table.skip(-1))
        even << table.fieldGet("CODE").toDouble();
    EXPECT_EQ(even, (QList<double>{6, 8, 10}));
}

TEST(DbfTable, RefusesABadStructureAndAnExistingFile) {
    const QString path = tablePath("bad.dbf");
    // In turn: no fields, a zero width, a width over the limit, a name of 12 characters, two names
    // differing only in case, a number too wide, a date that is not 8 wide, an unknown type and a
    // type of the other format.
    const QList<DbfStructure> refused = {
        {},
        {{"NAME", u'C', 0, 0}},
        {{"NAME", u'C', 300, 0}},
        {{"TOOLONGNAME1", u'C', 10, 0}},
        {{"A", u'C', 5, 0}, {"a", u'N', 5, 0}},
        {{"N", u'N', 25, 0}},
        {{"D", u'D', 10, 0}},
        {{"X", u'Q', 1, 0}},
        {{"I", u'I', 4, 0}}, // FoxPro only
    };
    for (const DbfStructure& fields : refused) {
        DbfError error;
        EXPECT_FALSE(
            DbfTable::create(path, fields, DbfFormat::DBase3, DbfCodePage::Cp1253, &error));
        EXPECT_EQ(error.status, DbfStatus::BadStructure);
        // A refused structure must leave no file behind, or the next create would fail with Exists
        // instead of BadStructure.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    ASSERT_TRUE(DbfTable::create(path, {{"A", u'C', 5, 0}}));
    DbfError error;
    // The structure was accepted a moment ago, so the existing file is the one reason left to
    // refuse it.
    EXPECT_FALSE(DbfTable::create(path, {{"A", u'C', 5, 0}}, DbfFormat::DBase3, DbfCodePage::Cp1253,
                                  &error));
    EXPECT_EQ(error.status, DbfStatus::Exists);
    EXPECT_FALSE(error.greek.isEmpty());

    DbfTable table;
    ASSERT_TRUE(table.open(path));
    EXPECT_FALSE(table.fieldPut("A", "x")) << "no current record in an empty table";
    ASSERT_TRUE(table.append());
    // A character text longer than its field is refused with the field and
    // its length named, never cut; blanks past the end are no text.
    EXPECT_FALSE(table.fieldPut("A", "longer than five"));
    EXPECT_EQ(table.error().status, DbfStatus::BadValue);
    EXPECT_EQ(table.error().greek, QStringLiteral("Το κείμενο του πεδίου «A» είναι μεγαλύτερο από 5 χαρακτήρες."));
    EXPECT_TRUE(table.fieldGet("A").toString().isEmpty());
    // Ten characters are given, but without the trailing blanks five remain, which just fill the
    // field.
    EXPECT_TRUE(table.fieldPut("A", "fifth     "));
    EXPECT_EQ(table.fieldGet("A").toString(), "fifth");
}

TEST(DbfTable, NumberTooWideForItsFieldIsRefused) {
    const QString path = tablePath("num.dbf");
    ASSERT_TRUE(DbfTable::create(path, {{"N", u'N', 5, 2}}));
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    ASSERT_TRUE(table.append());
    // The width counts the decimal point: 12.35 takes all five places, while 1234.5 would be
    // written as 1234.50 and need seven.
    EXPECT_TRUE(table.fieldPut("N", 12.345));
    EXPECT_DOUBLE_EQ(table.fieldGet("N").toDouble(), 12.35);
    EXPECT_FALSE(table.fieldPut("N", 1234.5));
    EXPECT_EQ(table.status(), DbfStatus::BadValue);
    EXPECT_DOUBLE_EQ(table.fieldGet("N").toDouble(), 12.35)
        << "the refused value left the field alone";
}

TEST(DbfTable, ReadOnlyTableRefusesWrites) {
    const QString path = tablePath("ro.dbf");
    ASSERT_TRUE(writeRows(path, DbfFormat::DBase3));
    DbfTable table;
    ASSERT_TRUE(table.open(path, DbfTable::OpenMode::Shared, true));
    EXPECT_FALSE(table.fieldPut("NAME", "x"));
    EXPECT_EQ(table.status(), DbfStatus::ReadOnly);
    EXPECT_FALSE(table.append());
    // The refused writes leave nothing pending, so closing still succeeds.
    EXPECT_TRUE(table.close());
}

} // namespace

namespace {

// One fieldPut and what the field must hold afterwards. For a refused value, readBack is what the
// field held before.
struct PutCase {
    const char* field;
    QVariant value;
    bool accepted;
    QVariant readBack;
};

TEST(DbfTable, ValuesOfOtherKindsAreConvertedOrRefused) {
    const QString path = tablePath("kinds.dbf");
    ASSERT_TRUE(DbfTable::create(
        path, {{"N", u'N', 8, 2}, {"D", u'D', 8, 0}, {"L", u'L', 1, 0}, {"C", u'C', 10, 0}}));
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    ASSERT_TRUE(table.append());
    // The cases share one record and depend on their order. "abc" is refused and leaves the 12.5
    // of the case before it; 31 February is refused and leaves 1 March 2023, itself taken from a
    // date with a time that was dropped.
    const PutCase cases[] = {
        {"N", QString(""), true, 0.0}, // NULL or blank text: blank field
        {"N", QVariant(), true, 0.0},
        {"N", QString(" 12.5"), true, 12.5},
        {"N", QString("abc"), false, 12.5},
        {"D", QString("20240102"), true, QDate(2024, 1, 2)},
        {"D", QDateTime(QDate(2023, 3, 1), QTime(14, 22)), true, QDate(2023, 3, 1)},
        {"D", QString("31-02-2024"), false, QDate(2023, 3, 1)},
        {"D", QDate(), true, QDate()},
        {"L", QString("Y"), true, true},
        {"L", QString("x"), false, true},
        {"L", false, true, false},
        {"C", 42, true, QString("42")},
    };
    for (const PutCase& c : cases) {
        // Failures in this loop all point to the same two lines, so the trace adds which field and
        // value were being tried.
        SCOPED_TRACE(std::string(c.field) + " <- " + c.value.toString().toStdString());
        EXPECT_EQ(table.fieldPut(c.field, c.value), c.accepted);
        EXPECT_EQ(table.fieldGet(c.field), c.readBack);
    }
}

} // namespace

namespace {

TEST(DbfTable, HeaderDateIsStampedOnlyWhenTheTableChanged) {
    const QString path = tablePath("stamp.dbf");
    ASSERT_TRUE(writeRows(path, DbfFormat::DBase3));
    // Bytes 1 to 3 of a DBF header hold the year counted from 1900, the month and the day. They
    // are changed directly in the file while no table has it open.
    const auto setOldDate = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(1);
        file.write(QByteArray("\x63\x0C\x1F", 3)); // 31 Dec 1999
    };
    setOldDate();
    DbfTable table;
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(table.lastUpdate(), QDate(1999, 12, 31));
    table.skip();
    ASSERT_TRUE(table.close());
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(table.lastUpdate(), QDate(1999, 12, 31)) << "reading changes nothing";
    // No commit() follows: close() has to write the pending change and, with it, the new date.
    ASSERT_TRUE(table.fieldPut("NAME", "changed"));
    ASSERT_TRUE(table.close());
    ASSERT_TRUE(table.open(path));
    EXPECT_EQ(table.lastUpdate(), practiceNow().date());
    EXPECT_EQ(table.recCount(), kRows.size());
}

} // namespace
