// The day schedule as its owner feeds it (one query for the day) and as a user
// sees and uses it: bookings in their quarter-hour slots and colours, the
// popup only over a booked cell, a double click handing the booking's id on.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "framework/ScheduleBrowser.h"
#include "sql/SqlFixture.h"
#include "sql/SqlSelect.h"

namespace {

// Bookings in a column take the first two colours in turn. The third shades free cells in odd
// hours such as 11:45, while free cells in even hours carry no colour at all.
const QColor kPair1(255, 200, 150);
const QColor kPair2(190, 220, 255);
const QColor kOddHour(235, 235, 235);

// Turns HH:MM into the model's row, four to the hour: 09:30 gives 9 * 4 + 30 / 15 = 38. The
// division drops spare minutes, so it does not round as ROUNDTIME does, and the hour needs both
// its digits.
int row(const char* time) {
    const QString t = QString::fromLatin1(time);
    return t.left(2).toInt() * 4 + t.mid(3, 2).toInt() / 15;
}

} // namespace

// Rounding goes to the nearest quarter: seven minutes past a quarter fall back, eight go forward.
// 23:55 becomes 24:00 instead of wrapping to 00:00, so the end of the last slot stays distinct
// from the start of the day. An empty time stays empty.
TEST(ScheduleRoundTime, QuarterHours) {
    const std::pair<const char*, const char*> cases[] = {
        {"09:07", "09:00"}, {"09:08", "09:15"}, {"09:22", "09:15"}, {"09:23", "09:30"},
        {"09:52", "09:45"}, {"09:53", "10:00"}, {"23:55", "24:00"}, {"09:30", "09:30"},
        {"", ""},           {"07:00", "07:00"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(VELTOSCHEDULEBROWSER::ROUNDTIME(QString::fromLatin1(in)),
                  QString::fromLatin1(out))
            << in;
}

class ScheduleBrowserTest : public SqlTest {
protected:
    void SetUp() override {
        SqlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTable(
            QStringLiteral("FxBooking"),
            QStringLiteral(
                "RecordId INTEGER, UserId INTEGER, JobDate VARCHAR(23), TimeFrom VARCHAR(5), "
                "TimeUpTo VARCHAR(5), Comment VARCHAR(40)"));
        window.resize(900, 700);
        grid = new VELTOSCHEDULEBROWSER(&window);
        grid->resize(880, 680);
        window.show();
    }

    // The day is stored as text with a midnight part, 23 characters in all, and showDay compares
    // against the same form. Times go in unchecked, so a test can store a booking that ends before
    // it begins.
    void book(int id, int user, const char* day, const char* from, const char* upTo,
              const char* comment) {
        exec(QStringLiteral(
                 "INSERT INTO FxBooking (RecordId, UserId, JobDate, TimeFrom, TimeUpTo, Comment) "
                 "VALUES (?, ?, ?, ?, ?, ?)"),
             {id, user, QString::fromLatin1(day) + QStringLiteral(" 00:00:00.000"),
              QString::fromLatin1(from), QString::fromLatin1(upTo), QString::fromUtf8(comment)});
    }

    // The day's bookings, in one query, shown for the columns given.
    void showDay(const char* day, const QList<QPair<QString, QVariant>>& columns) {
        // The order by TimeFrom decides which colour a booking takes, and also its record number,
        // which serves as its identity when no id field is set.
        query = std::make_unique<SQLSelect>(
            QStringLiteral(
                "SELECT RecordId, UserId, JobDate, TimeFrom, TimeUpTo, Comment FROM FxBooking "
                "WHERE JobDate = ? ORDER BY TimeFrom"),
            nullptr, QVariantList{QString::fromLatin1(day) + QStringLiteral(" 00:00:00.000")});
        ASSERT_TRUE(query->Execute());
        // The grid gets a bare pointer while the fixture keeps the query, whose fields a callback
        // may read during the refresh. Server and columns are both set before DATAREFRESH, which
        // fills the grid from them.
        grid->ODATASERVER = query.get();
        grid->ASELECTEDCOLUMS = columns;
        grid->DATAREFRESH();
    }

    QVariant shown(const char* time, int column, int role = Qt::DisplayRole) const {
        return grid->model()->data(grid->model()->index(row(time), column), role);
    }
    QColor background(const char* time, int column) const {
        return shown(time, column, Qt::BackgroundRole).value<QColor>();
    }
    // visualRect is in viewport coordinates and follows the scroll position, so the cell is
    // scrolled into view first; a click at a point outside the viewport would not reach it.
    void doubleClick(const char* time, int column) {
        const QModelIndex index = grid->model()->index(row(time), column);
        grid->scrollTo(index);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    QWidget window;
    VELTOSCHEDULEBROWSER* grid = nullptr;
    std::unique_ptr<SQLSelect> query;
};

TEST_P(ScheduleBrowserTest, ADayOfBookingsInItsSlotsAndColours) {
    book(11, 1, "2026-12-17", "09:00", "10:00", "Anna");
    book(12, 1, "2026-12-17", "10:00", "10:30", "Babis");  // right after Anna
    book(13, 1, "2026-12-17", "11:07", "11:52", "Costas"); // 11:00 to 11:45
    book(21, 2, "2026-12-17", "09:30", "09:45", "Dora");
    // User 3 is the column given below with an empty caption, so this booking has nowhere to
    // appear; the one after it falls out by its date.
    book(31, 3, "2026-12-17", "09:00", "10:00", "Not shown");
    book(14, 1, "2026-12-18", "09:00", "10:00", "Next day");
    showDay("2026-12-17",
            {{QStringLiteral("Dr A"), 1}, {QString(), 3}, {QStringLiteral("Dr B"), 2}});

    // The empty caption's column is gone; the others are numbered again.
    ASSERT_EQ(grid->model()->rowCount(), 96);
    ASSERT_EQ(grid->model()->columnCount(), 3);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Διάστημα"));
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dr B"));
    EXPECT_EQ(shown("09:00", 0).toString(), QStringLiteral("09:00"));
    EXPECT_EQ(shown("09:15", 0).toString(), QStringLiteral("15"));

    // Anna holds 09:00 to 09:45; 10:00 is Babis's, in the other colour.
    EXPECT_EQ(shown("09:00", 1).toString(), QStringLiteral("Anna"));
    for (const char* t : {"09:00", "09:15", "09:30", "09:45"})
        EXPECT_EQ(background(t, 1), kPair1) << t;
    EXPECT_EQ(shown("10:00", 1).toString(), QStringLiteral("Babis"));
    EXPECT_EQ(background("10:00", 1), kPair2);
    EXPECT_EQ(background("10:15", 1), kPair2);
    // ISCELLENGAGED takes the column first and a row counted from one, hence the + 1 on the
    // model's row. The end is exclusive: 10:00 to 10:30 fills rows 40 and 41 and leaves row 42
    // free.
    EXPECT_FALSE(grid->ISCELLENGAGED(1, row("10:30") + 1));
    EXPECT_EQ(background("10:30", 1), QColor()); // an even hour, free
    // 11:07 rounds down to 11:00 and 11:52 to 11:45, so rows 44 to 46 are taken; as the column's
    // third booking it is back at the first colour.
    EXPECT_EQ(background("11:00", 1), kPair1);
    EXPECT_TRUE(grid->ISCELLENGAGED(1, row("11:30") + 1));
    EXPECT_FALSE(grid->ISCELLENGAGED(1, row("11:45") + 1));
    EXPECT_EQ(background("11:45", 1), kOddHour);

    EXPECT_EQ(background("09:30", 2), kPair1);
    EXPECT_FALSE(grid->ISCELLENGAGED(2, row("09:45") + 1));
    EXPECT_EQ(grid->GETCELLTOOLTIP(2, row("09:30") + 1), QStringLiteral("Dora"));
    // Bookings counted for each column shown: Anna, Babis and Costas, then Dora. User 3 and the
    // next day add nothing.
    EXPECT_EQ(grid->ACOLUMNSINFO, (QVector<int>{3, 1}));
    // After the load the grid stands on 09:00.
    EXPECT_EQ(grid->currentIndex().row(), row("09:00"));
}

TEST_P(ScheduleBrowserTest, OddBookingsAndCallbacks) {
    // Rounds to 23:45 and 24:00, that is from row 95 up to but not including 96, so it fills the
    // last row only.
    book(41, 1, "2026-12-17", "23:50", "23:59", "Late");
    book(42, 1, "2026-12-17", "14:00", "13:00", "Backwards"); // takes no slot, still counts
    book(43, 1, "2026-12-17", "15:00", "15:30", "Third");
    // Equal start and end still take the starting slot, as the colour found at 16:00 below shows.
    book(44, 1, "2026-12-17", "16:00", "16:00", "Instant");
    showDay("2026-12-17", {{QStringLiteral("Dr A"), 1}});

    EXPECT_TRUE(grid->ISCELLENGAGED(1, 96));
    EXPECT_EQ(shown("23:45", 1).toString(), QStringLiteral("Late"));
    for (int r = row("13:00"); r <= row("14:15"); ++r)
        EXPECT_FALSE(grid->ISCELLENGAGED(1, r + 1)) << r;
    // Pairs by order in the query: Backwards 1 (unseen), Third 2, Instant 1, Late 2.
    EXPECT_EQ(background("15:00", 1), kPair2);
    EXPECT_EQ(background("16:00", 1), kPair1);
    EXPECT_EQ(background("23:45", 1), kPair2);

    QList<qint64> opened;
    grid->SDOUBLECLICKMETHOD = [&](qint64 id) { opened << id; };
    doubleClick("15:15", 1);
    doubleClick("12:00", 1); // a free cell opens nothing
    EXPECT_EQ(opened, QList<qint64>{43});
    EXPECT_EQ(grid->GETRECORDNO(), 0);

    // The popup opens only over a booked cell, and its commands reach the grid.
    auto* popup = new VELTOSCHEDULEBROWSERPOPUPMENU(grid);
    popup->setParent(grid);
    grid->CONTEXTMENU = popup;
    QMenu* items = popup->submenus().first()->QMENU();
    // The same point is passed both times and only the current cell differs, so it is the current
    // cell that decides whether the popup opens.
    grid->setCurrentIndex(grid->model()->index(row("12:00"), 1));
    grid->CONTEXTMENUSHOW(QPoint(10, 10));
    EXPECT_FALSE(items->isVisible());
    grid->setCurrentIndex(grid->model()->index(row("15:00"), 1));
    grid->CONTEXTMENUSHOW(QPoint(10, 10));
    EXPECT_TRUE(items->isVisible());
    QStringList texts;
    for (QAction* a : items->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Διαγραφή Κελιού"), QStringLiteral("Αντιγραφή Κελιού"),
                           QStringLiteral("Διαγραφή Ημέρας"), QStringLiteral("Αντιγραφή Ημέρας")}));
    items->close();
}

TEST_P(ScheduleBrowserTest, WithoutBookingsOrIdsTheGridStillServes) {
    showDay("2026-12-17", {{QStringLiteral("Dr A"), 1}});
    EXPECT_EQ(grid->model()->rowCount(), 96);
    EXPECT_FALSE(grid->ISCELLENGAGED(1, row("09:00") + 1));

    // Without an id field a booking is known by its record number.
    book(51, 1, "2026-12-17", "08:00", "08:30", "First");
    book(52, 1, "2026-12-17", "10:00", "10:30", "Second");
    grid->SFIELDRECORDID.clear();
    // The callback reads the fixture's member and not one fixed query, so it works on the new
    // query that showDay puts there, at the record being loaded.
    grid->SFILLCOMMENTMETHOD = [this] {
        return QStringLiteral("#") + query->FieldGet(QStringLiteral("Comment")).toString();
    };
    showDay("2026-12-17", {{QStringLiteral("Dr A"), 1}});
    EXPECT_EQ(shown("10:00", 1).toString(), QStringLiteral("#Second"));
    QList<qint64> opened;
    grid->SDOUBLECLICKMETHOD = [&](qint64 id) { opened << id; };
    doubleClick("10:15", 1);
    // Second is the second record of the query ordered by time, so 2 comes back in place of its
    // RecordId 52.
    EXPECT_EQ(opened, QList<qint64>{2});
}

TEST_P(ScheduleBrowserTest, TheTimeColumnStaysInViewWhileThePeopleScrollSideways) {
    book(1, 2, "2024-05-06", "09:00", "09:30", "Ραντεβού");
    QList<QPair<QString, QVariant>> columns;
    for (int user = 1; user <= 8; ++user)
        columns << qMakePair(QStringLiteral("Dr. ") + QString::number(user), QVariant(user));
    showDay("2024-05-06", columns);
    QTableView* frozen = grid->frozenColumn();
    ASSERT_TRUE(frozen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_FALSE(frozen->isColumnHidden(0));
    for (int column = 1; column <= 8; ++column)
        EXPECT_TRUE(frozen->isColumnHidden(column)) << column;
    EXPECT_EQ(frozen->columnWidth(0), grid->columnWidth(0));

    // Eight people are wider than the grid: scrolled to the far right, the
    // time column still shows at the left edge, on the rows the grid shows.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    // Both tables are asked below for the row at their top edge, so the check holds them together
    // whatever row the scroll bar's range allows.
    grid->verticalScrollBar()->setValue(grid->rowHeight(0) * row("09:00"));
    QCoreApplication::processEvents();
    EXPECT_LT(grid->columnViewportPosition(0), 0) << "the grid's own time column scrolled away";
    EXPECT_EQ(frozen->geometry().left(), grid->verticalHeader()->width() + grid->frameWidth());
    EXPECT_EQ(frozen->columnViewportPosition(0), 0);
    EXPECT_EQ(frozen->rowAt(0), grid->rowAt(0));
    EXPECT_EQ(frozen->selectionMode(), QAbstractItemView::NoSelection);
}

TOLVARIN_SQL_SERVERS(ScheduleBrowserTest);
