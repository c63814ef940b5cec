// The grid over the database: a statement counted and read a page at a time
// wherever the view stands (never whole, never the rows before the page), its
// checked order, a saved row placed from the rows known, and a query copied
// into an array server.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "common/SqlDataSources.h"
#include "grid/ArrayServer.h"
#include "grid/GridModel.h"
#include "grid/VeltoBBrowser.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlQueries.h"
#include "sql/SqlSelect.h"

class GridSources : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        app = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(app->isOpen()) << app->error().message().toStdString();
        const SchemaUpgrade upgrade = VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema();
        ASSERT_TRUE(upgrade.ok) << upgrade.error.message().toStdString();
    }
    void TearDown() override { app.reset(); }

    void run(const QString& sql, const QVariantList& params = {})
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(sql, params) && appSqlConnection()->commit()) << st.lastError().message().toStdString();
    }

    // `count` doctors named in threes ("ΙΑΤΡΟΣ 100000" ...) and `unnamed` without a name.
    void addDoctors(int count, int unnamed = 0)
    {
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Doctor (BaName) SELECT 'ΙΑΤΡΟΣ ' || CAST(100000 + i / 3 AS VARCHAR(6)) FROM n")
                .arg(count - 1));
        for (int i = 0; i < unnamed; ++i)
            run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (NULL)"));
    }
    // The keys of the doctors in `orderBy` (then their keys), as the server orders them.
    QList<qint64> keysInOrder(const QString& orderBy, const QString& where = QString())
    {
        QList<qint64> keys;
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT BaId FROM Doctor%1 ORDER BY %2, BaId")
                                   .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, orderBy)));
        while (st.next())
            keys << st.getInt64(0);
        st.closeCursor();
        appSqlConnection()->commit();
        return keys;
    }
    qint64 newDoctor(const QString& name)
    {
        run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"), {name});
        return VELTOSQLSELECTLONG(QStringLiteral("SELECT MAX(BaId) FROM Doctor"));
    }

    // 24,000 doctors in name order, shown in `grid`.
    std::shared_ptr<SqlStatementSource> longListShown(VELTOBBROWSER& grid);

    std::unique_ptr<ScopedAppSqlConnection> app;
};

// A source over the doctors in `orderBy` (its columns by the expressions of
// `keys`), told their key.
std::shared_ptr<SqlStatementSource> doctorsBy(const QString& orderBy, const SqlCondition& where = {},
                                              const QHash<QString, QStringList>& keys = {})
{
    auto source = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT BaId, BaName FROM Doctor"), where);
    EXPECT_TRUE(source->setOrderBy(orderBy, keys));
    source->setRowKey(QStringLiteral("BaId"));
    return source;
}

qint64 keyAt(VELTOBBROWSER& grid, int row)
{
    return grid.fieldValue(row, QStringLiteral("BaId")).toLongLong();
}

const GridProfile kDoctors = {GridColumnProfile(QStringLiteral("Κωδικός"), QStringLiteral("BaId"), 6),
                              GridColumnProfile(QStringLiteral("Ονομα"), QStringLiteral("BaName"), 20)};

std::shared_ptr<SqlStatementSource> GridSources::longListShown(VELTOBBROWSER& grid)
{
    addDoctors(24000);
    auto source = doctorsBy(QStringLiteral("BaName"));
    grid.resize(500, 420);
    grid.show();
    grid.SETDATAPROFILE(source, kDoctors);
    return source;
}


TEST_P(GridSources, WithoutARowKeyAStatementIsReadByWindowsFromTheTop)
{
    for (int i = 1; i <= 700; ++i)
        run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"), {QStringLiteral("ΙΑΤΡΟΣ %1").arg(i, 3, 10, QLatin1Char('0'))});
    auto source = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT BaId, BaName FROM Doctor"),
                                                       SqlCondition::startsWith(QStringLiteral("BaName"), QStringLiteral("ΙΑΤΡΟΣ")));
    ASSERT_TRUE(source->setOrderBy(QStringLiteral("BaName desc")));
    EXPECT_FALSE(source->setOrderBy(QStringLiteral("BaName; DELETE FROM Doctor")));
    VELTOBBROWSER grid;
    grid.SETDATAPROFILE(source, kDoctors);

    EXPECT_EQ(grid.knownRows(), 700) << "counted: every row known, none read past the first page";
    EXPECT_EQ(source->statementsRun(), 2) << "the first page and the count";
    EXPECT_EQ(grid.cellValue(0, 2).toString(), QStringLiteral("ΙΑΤΡΟΣ 700"));
    for (int row = 250; row < 700; ++row) // past the first page, in order
        ASSERT_EQ(grid.cellValue(row, 2).toString(), QStringLiteral("ΙΑΤΡΟΣ %1").arg(700 - row, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(source->statementsRun(), 3) << "rows read in order go on in one window";
    auto* model = static_cast<GridModel*>(grid.model());
    EXPECT_LE(model->bufferedRows(), model->IVELTOBUFFERMAXIMUM());
    EXPECT_EQ(grid.cellValue(0, 2).toString(), QStringLiteral("ΙΑΤΡΟΣ 700")) << "an early page is read again";
    EXPECT_TRUE(source->ok()) << source->lastError().toStdString();

    auto few = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT BaId, BaName FROM Doctor"),
                                                    SqlCondition::startsWith(QStringLiteral("BaName"), QStringLiteral("ΙΑΤΡΟΣ 00")));
    grid.SETDATAPROFILE(few, kDoctors);
    EXPECT_EQ(grid.knownRows(), 9);
    EXPECT_EQ(few->statementsRun(), 1) << "a first page that comes back short counts the rows itself";
}

// The view reads the page it shows and no row before it: from the top, from
// the end (in the reversed order), or from the nearest row whose order
// values it knows. The scroll bar covers every row from the start.
TEST_P(GridSources, EveryPlaceOfAListIsReadAsOnePageFromTheNearestRowKnown)
{
    addDoctors(3000, 30); // equal names side by side; the unnamed at each server's own end
    const QList<qint64> order = keysInOrder(QStringLiteral("BaName DESC"));
    ASSERT_EQ(order.size(), 3030);
    auto source = doctorsBy(QStringLiteral("BaName DESC"));
    VELTOBBROWSER grid;
    grid.resize(500, 420);
    grid.show();
    grid.SETDATAPROFILE(source, kDoctors);
    (void)grid.grab();
    const int last = int(order.size()) - 1;

    EXPECT_EQ(grid.knownRows(), int(order.size()));
    QScrollBar* bar = grid.verticalScrollBar();
    EXPECT_EQ(bar->maximum() + bar->pageStep(), int(order.size())) << "the scroll bar is the whole list";
    EXPECT_EQ(source->statementsRun(), 2) << "the first page and the count";

    struct Move {
        const char* what;
        std::function<void()> go;
    };
    const QList<Move> moves{
        {"End", [&] { QTest::keyClick(&grid, Qt::Key_End); }},
        {"Page Up", [&] { QTest::keyClick(&grid, Qt::Key_PageUp); }},
        {"Ctrl+Home", [&] { QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier); }},
        {"Ctrl+End", [&] { QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier); }},
        {"the scroll bar to the middle", [&] { bar->setValue(bar->maximum() / 2); }},
        {"Page Down", [&] { QTest::keyClick(&grid, Qt::Key_PageDown); }},
        {"the scroll bar a little down", [&] { bar->setValue(bar->value() + 3); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        const qint64 stepped = source->rowsStepped();
        const int runs = source->statementsRun();
        move.go();
        (void)grid.grab();
        const int read = source->statementsRun() - runs;
        const qint64 walked = source->rowsStepped() - stepped;
        EXPECT_LE(read, 3) << "a page (far from every row known: its first row sought over the index first)";
        if (QByteArray(move.what) != "the scroll bar to the middle") {
            EXPECT_LE(walked, 40) << "no row before the page is read";
        }
        const int top = grid.rowAt(0);
        ASSERT_GE(top, 0);
        for (int row = top; row <= std::min(last, top + 5); ++row)
            EXPECT_EQ(keyAt(grid, row), order.at(row)) << row;
        if (grid.currentRecord() >= 0) {
            EXPECT_EQ(grid.cellValue(grid.currentRecord(), 1).toLongLong(), order.at(grid.currentRecord()));
        }
    }
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.currentRecord(), 0) << "Home reaches the first row";
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_EQ(grid.currentRecord(), last) << "End reaches the true last row";
    const int held = grid.currentRecord();
    QTest::keyClick(&grid, Qt::Key_Home);
    const int runs = source->statementsRun();
    for (int i = 0; i < 300; ++i) // an arrow held down
        QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.currentRecord(), 300);
    EXPECT_EQ(keyAt(grid, 300), order.at(300));
    EXPECT_LE(source->statementsRun() - runs, 4) << "a step of rows for each twenty";
    EXPECT_NE(held, 0);
    EXPECT_TRUE(source->ok()) << source->lastError().toStdString();

    // Rows another workstation added are counted when the list is read again.
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    {
        odbc::Statement add(other);
        ASSERT_TRUE(add.execute(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΩΜΕΓΑ 1'), ('ΩΜΕΓΑ 2')")) &&
                    other.commit());
    }
    grid.REFRESH();
    const QList<qint64> now = keysInOrder(QStringLiteral("BaName DESC"));
    EXPECT_EQ(grid.knownRows(), int(now.size()));
    EXPECT_EQ(bar->maximum() + bar->pageStep(), int(now.size()));
    QTest::keyClick(&grid, Qt::Key_End);
    (void)grid.grab();
    EXPECT_EQ(grid.currentRecord(), int(now.size()) - 1);
    EXPECT_EQ(keyAt(grid, 0), now.first()) << "the new names stand first";
    other.close();
}

// A long list learns, while idle, the order values of every so many rows: a
// jump into its middle then walks at most that many index entries, and a
// saved row's place is counted from the nearest row known before the save,
// not from the top.
TEST_P(GridSources, ALongListLearnsItsPlacesAndPlacesASavedRowFromThem)
{
    VELTOBBROWSER grid;
    auto source = longListShown(grid);
    int steps = 0;
    while (source->learnPlaces())
        ++steps;
    EXPECT_GE(steps, 10);
    EXPECT_LE(steps, 140);
    QList<qint64> order = keysInOrder(QStringLiteral("BaName"));
    const qint64 walked = source->rowsStepped();
    grid.verticalScrollBar()->setValue(12345);
    (void)grid.grab();
    EXPECT_EQ(keyAt(grid, 12345), order.at(12345));
    EXPECT_LE(source->rowsStepped() - walked, 2048) << "from the nearest row learned";

    // Saves of one row: the next listing of the same rows places it from the
    // rows the last one knew, corrected by where that row went or left.
    const qint64 kept = order.at(3000);
    struct Save {
        const char* what;
        std::function<qint64()> write;
        int unplaced = -1; // a row edited from the list whose place it did not know
    };
    const QList<Save> saves{
        {"a new row in the middle", [&] { return newDoctor(QStringLiteral("ΙΑΤΡΟΣ 104000Α")); }},
        {"a row whose place was not known moved back", [&] {
             run(QStringLiteral("UPDATE Doctor SET BaName = 'ΙΑΤΡΟΣ 104500Α' WHERE BaId = ?"), {order.at(17001)});
             return order.at(17001);
         }, 17001},
        {"a row whose place was not known saved unchanged", [&] { return order.at(16001); }, 16001},
        {"a row moved far on", [&] {
             run(QStringLiteral("UPDATE Doctor SET BaName = 'ΙΑΤΡΟΣ 107000Α' WHERE BaId = ?"), {kept});
             return kept;
         }},
        {"that row moved back", [&] {
             run(QStringLiteral("UPDATE Doctor SET BaName = 'ΙΑΤΡΟΣ 100500Α' WHERE BaId = ?"), {kept});
             return kept;
         }},
        {"a row saved while another workstation added one", [&] {
             newDoctor(QStringLiteral("ΙΑΤΡΟΣ 102000Α"));
             return newDoctor(QStringLiteral("ΙΑΤΡΟΣ 105000Α"));
         }},
        {"a row saved unchanged", [&] { return kept; }},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        // The list stands on the row saved, as when it was opened from there;
        // or it notes the row's order values as the row is opened.
        if (save.unplaced < 0) {
            ASSERT_TRUE(grid.setCurrentRecord(int(order.indexOf(kept))));
            (void)grid.grab();
        } else {
            source->noteRowBeforeWrite(order.at(save.unplaced));
        }
        const qint64 key = save.write();
        order = keysInOrder(QStringLiteral("BaName"));
        auto next = doctorsBy(QStringLiteral("BaName"));
        next->takePlacesFrom(*source, key);
        grid.SETDATAPROFILE(next, kDoctors);
        const int runs = next->statementsRun();
        const int row = next->positionOf(QStringLiteral("BaId"), key);
        ASSERT_EQ(row, order.indexOf(key));
        const bool others = QByteArray(save.what).contains("another");
        if (!others) {
            EXPECT_LE(next->rowsCounted(), 2048) << "counted from a row known, not from the top";
            // The row's values, where it stood and where it stands among the
            // known rows (a server compares a few in each statement, the
            // embedded database's order is compared here), the rows between.
            EXPECT_LE(next->statementsRun() - runs, 6) << "not one statement for each known row halved";
        }
        const qint64 stepped = next->rowsStepped();
        ASSERT_TRUE(grid.jumpToRecord(row));
        (void)grid.grab();
        EXPECT_LE(next->rowsStepped() - stepped, 64) << "the rows around it read from it, not walked to";
        for (int other = row - 3; other <= row + 3; ++other)
            EXPECT_EQ(keyAt(grid, other), order.at(other)) << other;
        // What this listing knows, read while it stands on the row, is
        // where the next save's place is found from.
        grid.verticalScrollBar()->setValue(row + 2000);
        (void)grid.grab();
        EXPECT_EQ(keyAt(grid, row + 2000), order.at(row + 2000));
        source = next;
    }
}

// Rows this program inserted into a long list that learned its places: each
// is placed among the rows known without listing them again, the rows after
// it one place on (those learned while idle too) and the count one more;
// another workstation's row in between, or a server that cannot tell of one,
// has the rows listed again.
TEST_P(GridSources, ARowInsertedIsTakenInAtItsPlaceAndTheRowsAfterItMoveOn)
{
    VELTOBBROWSER grid;
    auto source = longListShown(grid);
    while (source->learnPlaces()) {
    }
    const bool marked = !appSqlDialect().othersChangesMark().isEmpty();
    const struct {
        const char* name;
        bool otherFirst; // another workstation inserts a row first
    } inserts[] = {
        {"ΙΑΤΡΟΣ 100010Α", false}, // in the first page
        {"ΙΑΤΡΟΣ 104000Α", false}, // among the rows learned
        {"ΙΑΤΡΟΣ 107990Α", false}, // among the last
        {"ΑΑ", false},             // first of all
        {"ΙΑΤΡΟΣ 105000Α", true},
    };
    int rows = 24000;
    for (const auto& insert : inserts) {
        SCOPED_TRACE(insert.name);
        if (insert.otherFirst) {
            odbc::Connection other;
            ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
            odbc::Statement add(other);
            ASSERT_TRUE(add.execute(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΙΑΤΡΟΣ 102000Α')")) &&
                        other.commit());
        }
        const qint64 key = newDoctor(QString::fromUtf8(insert.name));
        const int runs = source->statementsRun();
        const qint64 counted = source->rowsCounted();
        const int row = source->placeInserted(key);
        if (!marked || insert.otherFirst) {
            EXPECT_EQ(row, -1) << "listed again: other rows may have come";
            continue;
        }
        grid.rowInserted(row);
        ++rows;
        const QList<qint64> order = keysInOrder(QStringLiteral("BaName"));
        ASSERT_EQ(row, order.indexOf(key));
        EXPECT_EQ(source->rowCount(), rows);
        EXPECT_EQ(grid.knownRows(), rows);
        EXPECT_LE(source->statementsRun() - runs, 4) << "its values, the rows before it, its row";
        EXPECT_LE(source->rowsCounted() - counted, 2048) << "counted from a row known, not from the top";
        ASSERT_TRUE(grid.jumpToRecord(row));
        (void)grid.grab();
        for (int other = qMax(0, row - 3); other <= row + 3; ++other)
            EXPECT_EQ(keyAt(grid, other), order.at(other)) << other;
        // Far from it, through the places learned before it came.
        const qint64 stepped = source->rowsStepped();
        for (const int far : {row + 5000, rows - 1, 12345}) {
            grid.verticalScrollBar()->setValue(qMin(far, rows - 1));
            (void)grid.grab();
            EXPECT_EQ(keyAt(grid, qMin(far, rows - 1)), order.at(qMin(far, rows - 1))) << far;
        }
        EXPECT_LE(source->rowsStepped() - stepped, 3 * 2048);
    }
}

// A row inserted into a listing in byte order is placed by comparing its
// values with those of the rows known, here, where the server orders the
// texts by their bytes as they compare here: the server is asked only for
// the row and the rows between it and the nearest row known before it.
// Texts a padded type might order otherwise (a character below the blank,
// a difference of trailing blanks alone) are still placed where the server
// orders them.
TEST_P(GridSources, ARowInsertedIntoAListInByteOrderIsPlacedFromTheRowsKnownHere)
{
    addDoctors(600);
    const QString inBytes = appSqlDialect().inByteOrder(QStringLiteral("BaName"));
    auto source = doctorsBy(QStringLiteral("BaName"), {}, {{QStringLiteral("BANAME"), {inBytes}}});
    VELTOBBROWSER grid;
    grid.resize(500, 420);
    grid.show();
    grid.SETDATAPROFILE(source, kDoctors);
    ASSERT_EQ(source->rowCount(), 600) << "in byte order";
    const bool marked = !appSqlDialect().othersChangesMark().isEmpty();
    const struct {
        const char* name;
        bool plain; // no text a padded type orders otherwise
    } inserts[] = {
        {"ΙΑΤΡΟΣ 100010Α", true}, // among the first rows
        {"ΙΑΤΡΟΣ 100150", true},  // beside rows of the same name, by its key
        {"ΙΑΤΡΟΣ 100190Β", true}, // past the rows read
        {"IATROS", true},         // Latin letters before the Greek
        {"ΙΑΤΡΟΣ 100020 ", false},
        {"ΙΑΤΡΟΣ\t100030", false},
    };
    int rows = 600;
    for (const auto& insert : inserts) {
        SCOPED_TRACE(insert.name);
        const qint64 key = newDoctor(QString::fromUtf8(insert.name));
        const int runs = source->statementsRun();
        const int row = source->placeInserted(key);
        if (!marked) {
            EXPECT_EQ(row, -1);
            continue;
        }
        grid.rowInserted(row);
        ++rows;
        const QList<qint64> order = keysInOrder(inBytes);
        ASSERT_EQ(row, order.indexOf(key));
        EXPECT_EQ(source->rowCount(), rows);
        if (insert.plain) {
            EXPECT_LE(source->statementsRun() - runs, 2) << "its row, and the rows before it from a row known";
        }
        ASSERT_TRUE(grid.jumpToRecord(row));
        (void)grid.grab();
        for (int other = qMax(0, row - 2); other <= qMin(rows - 1, row + 2); ++other)
            EXPECT_EQ(keyAt(grid, other), order.at(other)) << other;
    }
}

// The counts of every row of a listing sent while a statement observer listens.
int g_wholeCounts = 0;
int g_firstPages = 0; // and the first pages read from the top
void noteWholeCount(const QString& sql, const QDateTime&, bool)
{
    // Of the listing's rows without a condition of the count's own (the
    // mark of other connections read beside it may have its own).
    if (sql.contains(QStringLiteral("SELECT (SELECT COUNT(*)")) && sql.contains(QStringLiteral(" grid_rows)")))
        ++g_wholeCounts;
    // The mark read in the first page's statement has a condition of its own.
    static const QRegularExpression mark(QStringLiteral(
        "\\(SELECT COALESCE\\(SUM\\(N\\), 0\\) FROM ChangeStamp WHERE [^()]*\\(\\)( AND TableName IN \\([^()]*\\))?\\)"));
    if (sql.contains(QStringLiteral("LIMIT 256")) && !QString(sql).remove(mark).contains(QStringLiteral(" WHERE ")))
        ++g_firstPages;
}

// After a save of one row the next listing's count is the last one with the
// row's change in it, not a count of every row again, while no other
// connection has written meanwhile (where the server tells that), and its
// first page is not read unless shown; another workstation's rows are counted.
TEST_P(GridSources, AListsCountAfterASaveFollowsTheSaveAndCountsAnotherWorkstationsRows)
{
    addDoctors(600);
    auto source = doctorsBy(QStringLiteral("BaName"));
    VELTOBBROWSER grid;
    grid.resize(500, 420);
    grid.show();
    grid.SETDATAPROFILE(source, kDoctors);
    ASSERT_EQ(source->rowCount(), 600);
    const bool marked = !appSqlDialect().othersChangesMark().isEmpty();
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    const qint64 edited = keysInOrder(QStringLiteral("BaName")).at(10);
    struct Save {
        const char* what;
        int listedBefore;
        bool others; // another workstation wrote first
        std::function<qint64()> write;
    };
    const QList<Save> saves{
        {"a new row", 0, false, [&] { return newDoctor(QStringLiteral("ΙΑΤΡΟΣ 100050Α")); }},
        {"an edited row", 1, false, [&] {
             run(QStringLiteral("UPDATE Doctor SET BaName = 'ΙΑΤΡΟΣ 100150Α' WHERE BaId = ?"), {edited});
             return edited;
         }},
        {"a deleted row", 1, false, [&] {
             run(QStringLiteral("DELETE FROM Doctor WHERE BaId = ?"), {edited});
             return edited;
         }},
        {"a new row after another workstation's two", 0, true, [&] {
             odbc::Statement add(other);
             EXPECT_TRUE(add.execute(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('ΩΜΕΓΑ 1'), ('ΩΜΕΓΑ 2')")) &&
                         other.commit());
             return newDoctor(QStringLiteral("ΙΑΤΡΟΣ 100070Α"));
         }},
        {"an edited row whose place was not known", -1, false, [&] {
             const qint64 far = keysInOrder(QStringLiteral("BaName")).at(500);
             run(QStringLiteral("UPDATE Doctor SET BaName = 'ΙΑΤΡΟΣ 100020Α' WHERE BaId = ?"), {far});
             return far;
         }},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        const qint64 key = save.write();
        auto next = doctorsBy(QStringLiteral("BaName"));
        next->takePlacesFrom(*source, key, save.listedBefore);
        g_wholeCounts = 0;
        g_firstPages = 0;
        odbc::setStatementObserver(&noteWholeCount);
        grid.SETDATAPROFILE(next, kDoctors);
        const int counted = next->rowCount();
        const int row = next->positionOf(QStringLiteral("BaId"), key);
        odbc::setStatementObserver(nullptr);
        const QList<qint64> order = keysInOrder(QStringLiteral("BaName"));
        EXPECT_EQ(counted, int(order.size()));
        EXPECT_EQ(row, order.indexOf(key));
        const bool countedAgain = !marked || save.others || save.listedBefore < 0;
        EXPECT_EQ(g_wholeCounts, countedAgain ? 1 : 0);
        // The list stands on the saved row: the top is read only to tell the count.
        EXPECT_EQ(g_firstPages, countedAgain ? 1 : 0);
        source = next;
    }
    other.close();
}

// A list of every patient is as long as the patients are, however they came
// and went: many in one statement, one by one, from another workstation, a
// write that failed half-way, deletes of a few and of all. Where the database
// keeps the count (SQLite) the list takes it from there and never counts the
// patients by reading them, which takes as long as there are patients.
TEST_P(GridSources, AListOfEveryPatientIsAsLongAsThePatientsWhateverWroteThem)
{
    odbc::Connection other;
    ASSERT_TRUE(other.open(QString::fromStdString(GetParam())));
    const auto onOther = [&](const QString& sql) {
        odbc::Statement write(other);
        const bool ok = write.execute(sql);
        return other.finishImplicit(ok) && ok;
    };
    const qint64 first = VELTOSQLSELECTLONG(QStringLiteral("SELECT COALESCE(MAX(ACode), 0) FROM Asthen")) + 1;
    struct Step {
        const char* what;
        std::function<void()> write;
    };
    const QList<Step> steps{
        {"none yet", [] {}},
        {"600 in one statement", [&] {
             run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                                "INSERT INTO Asthen (AOnepon) SELECT 'ΑΣΘΕΝΗΣ ' || CAST(1000 + i AS VARCHAR(4)) FROM n"));
         }},
        {"one more, and two from another workstation", [&] {
             run(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΝΕΟΣ')"));
             EXPECT_TRUE(onOther(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΑΛΛΟΣ 1'), ('ΑΛΛΟΣ 2')")));
         }},
        {"a write refused half-way (a code taken)", [&] {
             EXPECT_FALSE(onOther(QStringLiteral("INSERT INTO Asthen (ACode, AOnepon) VALUES (%1, 'ΔΙΠΛΟΣ Α'), "
                                                 "(%2, 'ΔΙΠΛΟΣ Β')").arg(first + 900).arg(first)));
         }},
        {"100 deleted", [&] {
             run(QStringLiteral("DELETE FROM Asthen WHERE ACode < ?"), {first + 100});
         }},
        {"every one deleted", [&] { EXPECT_TRUE(onOther(QStringLiteral("DELETE FROM Asthen"))); }},
        {"one again", [&] { run(QStringLiteral("INSERT INTO Asthen (AOnepon) VALUES ('ΠΡΩΤΟΣ')")); }},
    };
    const bool kept = !appSqlDialect().keptRowCount().isEmpty();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write();
        auto source = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT ACode, AOnepon FROM Asthen"));
        ASSERT_TRUE(source->setOrderBy(QStringLiteral("AOnepon")));
        source->setRowKey(QStringLiteral("ACode"));
        source->setEveryRowOf(QStringLiteral("Asthen"));
        g_wholeCounts = 0;
        odbc::setStatementObserver(&noteWholeCount);
        const int counted = source->rowCount();
        odbc::setStatementObserver(nullptr);
        EXPECT_TRUE(source->ok()) << source->lastError().toStdString();
        EXPECT_EQ(counted, VELTOSQLSELECTLONG(QStringLiteral("SELECT COUNT(*) FROM Asthen")));
        // A list shorter than its first page counts itself from that page.
        if (kept && counted >= 256) {
            EXPECT_EQ(g_wholeCounts, 0);
        }
    }
    other.close();
}

TEST_P(GridSources, AQueryIsCopiedWithEmptyValuesInPlaceOfNull)
{
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (NULL)"));
    run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES ('Β')"));
    SQLSelect query(QStringLiteral("SELECT BaId, BaName, S_Level FROM Doctor ORDER BY BaId"));
    ASSERT_TRUE(query.Execute());
    VELTOBBROWSER grid;
    grid.SETDATAPROFILE(query, kDoctors);
    ASSERT_TRUE(grid.ASERVER);
    EXPECT_EQ(grid.ASERVER->LastRec(), 2);
    EXPECT_EQ(grid.ASERVER->FieldGet(0, QStringLiteral("BaName")), QVariant(QString()));
    EXPECT_EQ(grid.ASERVER->FieldGet(1, QStringLiteral("BaName")).toString(), QStringLiteral("Β"));
    EXPECT_EQ(grid.currentRecord(), 0);

    SQLSelect none(QStringLiteral("SELECT BaId, BaName FROM Doctor WHERE BaId < 0"));
    ASSERT_TRUE(none.Execute());
    grid.SETDATAPROFILE(none, kDoctors);
    EXPECT_EQ(grid.ASERVER->LastRec(), 0);
    EXPECT_EQ(grid.knownRows(true), 0);
}

// A list made to stand on a row: the server counts the rows before it in the
// list's order, and the rows around it are read from its place, not by
// stepping over the rows before it.
// Texts whose order differs between UTF-16 units and code points, and
// digits before letters: a row is placed among the rows the list knows where
// the server itself orders it.
TEST_P(GridSources, ARowIsPlacedAmongTheKnownRowsWhereTheServerOrdersItsText)
{
    addDoctors(12);
    QList<qint64> placed;
    for (const QString& name : {QStringLiteral("ΙΑΤΡΟΣ \uFF21"), QString::fromUtf8("ΙΑΤΡΟΣ \xF0\x9F\x98\x80"),
                                QStringLiteral("ΙΑΤΡΟΣ Z"), QStringLiteral("ΙΑΤΡΟΣ a"), QStringLiteral("ΙΑΤΡΟΣ Ω"),
                                QStringLiteral("ΙΑΤΡΟΣ 10"), QStringLiteral("ΙΑΤΡΟΣ 9")})
        placed << newDoctor(name);
    const QList<qint64> order = keysInOrder(QStringLiteral("BaName"));
    for (const char* orderBy : {"BaName", "BaName DESC"}) {
        SCOPED_TRACE(orderBy);
        auto source = doctorsBy(QString::fromLatin1(orderBy));
        ASSERT_EQ(source->rowCount(), order.size()) << "every row read and known";
        for (const qint64 key : placed) {
            const qsizetype place = order.indexOf(key);
            EXPECT_EQ(source->positionOf(QStringLiteral("BaId"), key),
                      QByteArray(orderBy).contains("DESC") ? order.size() - 1 - place : place)
                << key;
        }
    }
}

TEST_P(GridSources, ARowIsFoundWhereItStandsWithoutReadingTheRowsBefore)
{
    // Three doctors to a name, so equal names stand side by side; and doctors
    // without a name, which each server puts at its own end of the order.
    for (int i = 0; i < 700; ++i)
        run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (?)"),
            {QStringLiteral("ΙΑΤΡΟΣ %1").arg(i / 3, 3, 10, QLatin1Char('0'))});
    QList<qint64> keys;
    {
        odbc::Statement st(*appSqlConnection());
        ASSERT_TRUE(st.execute(QStringLiteral("SELECT BaId FROM Doctor ORDER BY BaId")));
        while (st.next())
            keys << st.getInt64(0);
    }
    ASSERT_EQ(keys.size(), 700);
    for (int i = 0; i < 30; ++i)
        run(QStringLiteral("INSERT INTO Doctor (BaName) VALUES (NULL)"));
    struct Case {
        const char* orderBy;
        QHash<QString, QStringList> orderKeys;
        bool descending;
    };
    const QList<Case> cases{
        {"BaName", {}, false},
        {"BaName DESC", {}, true},
        {"BaName DESC, BaId", {}, true}, // directions that differ: term by term
        {"BaName", {{QStringLiteral("BANAME"), {QStringLiteral("BaName"), QStringLiteral("BaId")}}}, false},
    };
    for (const bool named : {true, false}) {
        const SqlCondition where =
            named ? SqlCondition::startsWith(QStringLiteral("BaName"), QStringLiteral("ΙΑΤΡΟΣ")) : SqlCondition();
        const int listed = named ? 700 : 730;
        for (const Case& c : cases) {
            // The names in the order, read from the top: what each row must show.
            QStringList inOrder;
            {
                SqlStatementSource whole(QStringLiteral("SELECT BaId, BaName FROM Doctor"), where);
                ASSERT_TRUE(whole.setOrderBy(QString::fromLatin1(c.orderBy), c.orderKeys));
                whole.setRowKey(QStringLiteral("BaId"));
                for (int first = 0; first < listed; first += 100)
                    for (const QVariantList& r : whole.rows(first, 100))
                        inOrder << r.value(1).toString();
                ASSERT_EQ(inOrder.size(), listed);
                SqlStatementSource plain(QStringLiteral("SELECT BaId, BaName FROM Doctor"), where);
                ASSERT_TRUE(plain.setOrderBy(QString::fromLatin1(c.orderBy) + QStringLiteral(", BaId"), c.orderKeys));
                QStringList fromTop;
                for (const QVariantList& r : plain.rows(0, listed + 1))
                    fromTop << r.value(1).toString();
                ASSERT_EQ(inOrder, fromTop) << "read in pages from the rows known, as from the top";
            }
            for (const qint64 key : {keys.first(), keys.at(1), keys.at(350), keys.at(352), keys.last()}) {
                SCOPED_TRACE(std::string(c.orderBy) + " / " + std::to_string(key) + (named ? " / named" : " / all"));
                auto source = std::make_shared<SqlStatementSource>(QStringLiteral("SELECT BaId, BaName FROM Doctor"),
                                                                   where);
                ASSERT_TRUE(source->setOrderBy(QString::fromLatin1(c.orderBy), c.orderKeys));
                source->setRowKey(QStringLiteral("BaId"));
                VELTOBBROWSER grid;
                grid.SETDATAPROFILE(source, kDoctors);
                const int before = source->statementsRun();
                const qint64 walked = source->rowsStepped();
                const int row = source->positionOf(QStringLiteral("BaId"), key);
                ASSERT_GE(row, 0);
                EXPECT_LE(source->statementsRun() - before, 12)
                    << "its values, a few looks among the rows known, one count";
                EXPECT_EQ(source->rowsStepped(), walked) << "the rows before it are not read";
                EXPECT_LE(source->rowsCounted(), std::max(row - 255, 30)) << "counted from the first page's rows on";
                ASSERT_TRUE(grid.jumpToRecord(row));
                EXPECT_EQ(grid.currentRecord(), row);
                EXPECT_EQ(grid.knownRows(), listed) << "counted";
                EXPECT_EQ(grid.fieldValue(row, QStringLiteral("BaId")).toLongLong(), key);
                // Its neighbours, read when shown, stand around it in the order
                // (a doctor without a name at either end).
                const QVariant name = grid.fieldValue(row, QStringLiteral("BaName"));
                for (const int other : {row - 1, row + 1}) {
                    if (other < 0)
                        continue;
                    const QVariant value = grid.fieldValue(other, QStringLiteral("BaName"));
                    if (value.isNull())
                        continue;
                    const bool ahead = other < row;
                    const bool inOrder = c.descending == ahead ? value.toString() >= name.toString()
                                                               : value.toString() <= name.toString();
                    EXPECT_TRUE(inOrder) << other << " " << value.toString().toStdString();
                }
                // The rows a screen around it, as the view reads them: where
                // it stands nearer them than the top, they are read back from
                // it, not by stepping over every row before them.
                const qint64 stepped = source->rowsStepped();
                for (int other = std::max(0, row - 30); other <= std::min(listed - 1, row + 10); ++other)
                    EXPECT_EQ(grid.cellValue(other, 2).toString(), inOrder.at(other)) << other;
                if (row > 100) {
                    EXPECT_LE(source->rowsStepped() - stepped, 60);
                }
                EXPECT_EQ(grid.knownRows(true), listed) << "every row from it to the end";
            }
        }
    }
    auto source = doctorsBy(QStringLiteral("BaName"));
    EXPECT_EQ(source->positionOf(QStringLiteral("BaId"), -5), -1) << "a row not listed";
    EXPECT_EQ(source->positionOf(QStringLiteral("BaId); DROP TABLE Doctor; --"), keys.first()), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, GridSources, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);
