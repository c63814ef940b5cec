/*
 * Checks code-table lookups, the filling of arrays from DBF files and the numbering of tree codes
 * against real files under the test root. DbfFixture creates a file, appends rows and hands out a
 * factory; the functions under test get that factory and so work on a table object of their own.
 * Tests that switch a global such as GNLANGUAGE or AppForeignCodeNames set it back before they
 * end, because later tests in the same process read it. Where a message box is due, its answer is
 * queued before the call.
 */
#include <QDir>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/Globals.h"
#include "framework/CodeTables.h"
#include "framework/TreeCodes.h"

namespace {

// A DBF table in the test's folder with an order on its first field.
class DbfFixture {
public:
    // The structure must have at least one field, since the first one becomes the key of the
    // order. EXPECT is used because gtest's ASSERT macros cannot stand in a constructor.
    DbfFixture(const QString& name, const DbfStructure& fields)
        : m_path(testenv::root() + "/" + name + ".dbf") {
        EXPECT_TRUE(DbfTable::create(m_path, fields));
        m_first = fields.first().name;
    }
    // Opens and closes the file for one row, so the fixture holds no handle when the code under
    // test opens it. A failed ASSERT leaves this method but not the calling test.
    void add(const QVariantList& values) {
        DbfTable table;
        ASSERT_TRUE(table.open(m_path));
        ASSERT_TRUE(table.appendRow(values));
        table.close();
    }
    // The table class: opens the file with the order on the first field.
    DbfTableClass tableClass() const {
        // Path and field name are copied, so the factory does not depend on the fixture's
        // lifetime. A failed open still yields a table object, just without the order.
        return [path = m_path, first = m_first] {
            auto table = std::make_unique<DbfTable>();
            if (table->open(path))
                table->addOrder(QStringLiteral("KEY"), QStringList{first});
            return table;
        };
    }
    qint64 liveRecords() const {
        auto table = tableClass()();
        qint64 n = 0;
        for (table->goTop(); !table->eof(); table->skip())
            ++n;
        return n;
    }
    QString path() const { return m_path; }

private:
    QString m_path;
    QString m_first;
};

// F_CODE stands first because the fixture orders by the first field.
const DbfStructure kCodeFields{
    {"F_CODE", 'N', 5, 0}, {"F1_NAME", 'C', 20, 0}, {"FENG_NAME", 'C', 20, 0}};

} // namespace

TEST(CodeTables, FindHelpNameMatchesCodesAsTheRunTimeDoes) {
    const QVariantList array{QVariantList{" ", 0}, QVariantList{"Insulin", 12},
                             QVariantList{"Text code", "07"}, QVariantList{"   ", 5}};
    struct Case {
        QVariant code;
        QString expected;
    } cases[] = {
        {QVariant(), ""}, // nil
        {0, ""},          // the blank first row
        {12, "Insulin"},  // number by value
        {12.0, "Insulin"},
        {QString("07  "), "Text code"}, // texts trimmed on both sides
        {QString(" 07"), "Text code"},
        {QString("12"), "<Διεγραμμένο>"}, // a text never finds a number
        {7, "<Διεγραμμένο>"},             // nor a number a text
        {5, ""},                          // a blank name
        {QString("  "), ""},              // an unset text code not found
        {99, "<Διεγραμμένο>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FINDHELPNAME(c.code, array), c.expected) << c.code.toString().toStdString();
    // The marker for a code without a row follows the language.
    GNLANGUAGE = LANGUAGE_ENGLISH;
    EXPECT_EQ(FHN(99, array), QStringLiteral("<Deleted>"));
    GNLANGUAGE = LANGUAGE_GREEK;
}

TEST(CodeTables, FillDbfArraysFromACodeTable) {
    DbfFixture codes("drugs", kCodeFields);
    codes.add({3, "Metformin", "Metformin EN"});
    codes.add({1, "", "Blank EN"});
    codes.add({2, "Insulin", "Insulin EN"});

    const QVariantList pairs = FILLDBFBA(codes.tableClass());
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_EQ(pairs.at(0).toList(), (QVariantList{" ", 0}));
    // The table's own (record) order; a nameless record gets one blank.
    EXPECT_EQ(pairs.at(1).toList().at(0).toString(), QStringLiteral("Metformin"));
    EXPECT_EQ(pairs.at(2).toList(), (QVariantList{" ", 1.0}));
    // The codes were read as doubles, yet the integer 3 finds its row, since numbers match by
    // value.
    EXPECT_EQ(FINDHELPNAME(3, pairs), QStringLiteral("Metformin"));
    EXPECT_EQ(FINDHELPNAME(0, pairs), QString());

    const QVariantList names = FILLDBFBA(codes.tableClass(), true);
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.first().toList(), QVariantList{" "});

    // A filter that refuses all records leaves the blank first row alone. With codes above 1,
    // records 3 and 2 join it, which makes three.
    const QVariantList none = FILLDBFBA(codes.tableClass(), false, [](DbfTable&) { return false; });
    EXPECT_EQ(none.size(), 1);
    const QVariantList above1 = FILLDBFBA(
        codes.tableClass(), false, [](DbfTable& t) { return t.fieldGet("F_CODE").toInt() > 1; });
    EXPECT_EQ(above1.size(), 3);

    // The second-language name only where the switch asks for it and the caller allows it.
    AppForeignCodeNames = true;
    EXPECT_EQ(FINDHELPNAME(2, FILLDBFBA(codes.tableClass())), QStringLiteral("Insulin EN"));
    EXPECT_EQ(
        FINDHELPNAME(2, FILLDBFBACUSTOM(codes.tableClass(), "F_CODE", "F1_NAME", false, {}, true)),
        QStringLiteral("Insulin"));
    AppForeignCodeNames = false;

    // A table that cannot be opened gives no rows at all, not even the blank one.
    EXPECT_TRUE(FILLDBFBA([] { return std::make_unique<DbfTable>(); }).isEmpty());
}

// The second argument picks the pair of words and an unknown one gives an empty text. Nil counts
// as false, and true as third argument blanks the false answer.
TEST(CodeTables, ShowLogicValue) {
    EXPECT_EQ(SHOWLOGICVALUE(true, "YES"), QStringLiteral("ΝΑΙ"));
    EXPECT_EQ(SHOWLOGICVALUE(false, "HAS"), QStringLiteral("ΔΕΝ ΕΧΕΙ"));
    EXPECT_EQ(SHOWLOGICVALUE(QVariant(), "YES"), QStringLiteral("ΟΧΙ"));
    EXPECT_EQ(SHOWLOGICVALUE(false, "HAS", true), QString());
    EXPECT_EQ(SHOWLOGICVALUE(true, "OTHER"), QString());
    GLFORCEENGLISH = true;
    EXPECT_EQ(SHOWLOGICVALUE(true, "HAS"), QStringLiteral("HAS"));
    EXPECT_EQ(SHOWLOGICVALUE(false, "YES"), QStringLiteral("NO"));
    GLFORCEENGLISH = false;
}

namespace {

// Start (counted from 1) and length of each level, the separator included: 01.01.001 splits into
// 01, .01 and .001. The lengths below are the totals up to each level: 2, 2+3=5, 5+4=9.
const CodeLevelLayout kTreeLevels{{1, 2}, {3, 3}, {6, 4}};
const QVector<int> kTreeLengths{2, 5, 9};

QString nextDbf(const DbfFixture& tree, int level, const QString& parent) {
    return VELTONEXTDBFTREECODE(kTreeLevels, kTreeLengths, level, ".", tree.tableClass(), 1, "CODE",
                                parent);
}

} // namespace

TEST(TreeCodes, DbfProposalsFillGapsFromBelow) {
    DbfFixture tree("tree", {{"CODE", 'C', 9, 0}, {"NAME", 'C', 10, 0}});
    EXPECT_EQ(nextDbf(tree, 1, ""), QStringLiteral("01"));
    tree.add({"01", "a"});
    tree.add({"01.01", "b"});
    tree.add({"01.01.001", "c"});
    tree.add({"01.02", "d"});
    tree.add({"02.03", "e"});
    tree.add({"02.05", "f"});
    // There is no record 02, but 02.03 and 02.05 occupy that number, so the top level goes on with
    // 03.
    EXPECT_EQ(nextDbf(tree, 1, ""), QStringLiteral("03"));
    EXPECT_EQ(nextDbf(tree, 2, "01   "), QStringLiteral("03")); // the grandchild breaks no sequence
    // Under 02 the numbers 03 and 05 are taken. The proposal is the one just below the lowest,
    // neither 01 nor 04.
    EXPECT_EQ(nextDbf(tree, 2, "02"), QStringLiteral("02"));
    EXPECT_EQ(nextDbf(tree, 3, "01.01"), QStringLiteral("002"));
    EXPECT_EQ(nextDbf(tree, 3, "01.02"), QStringLiteral("001"));
    EXPECT_TRUE(testenv::shownModals().isEmpty());
}

TEST(TreeCodes, DbfLevelWithoutFreeNumberTellsTheUserAndProposesNothing) {
    DbfFixture tree("full", {{"CODE", 'C', 9, 0}});
    tree.add({"01"});
    // Two digits hold 01 to 99, so these rows use up the level under 01.
    for (int n = 1; n <= 99; ++n)
        tree.add({"01." + QString::number(n).rightJustified(2, '0')});
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(nextDbf(tree, 2, "01"), QString());
    EXPECT_TRUE(testenv::shownModals().last().contains(
        QStringLiteral("Δεν υπάρχουν άλλοι διαθέσιμοι κωδικοί")));
}

TEST(TreeCodes, DbfNodesAreAppendedUnderTheTablesLock) {
    DbfFixture tree("nodes", {{"CODE", 'C', 9, 0}});
    tree.add({"01"});
    // Unlike the proposals, which are the level's number alone, this returns the whole code with
    // its parent.
    const auto append = [&] {
        return VELTOAPPENDDBFTREENODE(kTreeLevels, kTreeLengths, 2, ".", tree.tableClass(), 1,
                                      "CODE", "01");
    };
    EXPECT_EQ(append(), QStringLiteral("01.01"));
    EXPECT_EQ(append(), QStringLiteral("01.02"));

    DbfTable other; // another workstation holds a record
    ASSERT_TRUE(other.open(tree.path()));
    // A lock on one record is enough to have the append refused; it lasts while the table object
    // stays open.
    ASSERT_TRUE(other.goTo(1));
    ASSERT_TRUE(other.lockRecord());
    testenv::expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_EQ(append(), QString());
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("χρησιμοποιείται")));
    // The three are 01 and the two nodes appended before the lock.
    EXPECT_EQ(tree.liveRecords(), 3); // no blank record left behind
}

