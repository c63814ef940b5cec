// The recently saved files: which files of a folder tree a search takes,
// newest first, and the list the user chooses from.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/PracticeTime.h"
#include "documents/LastSavedDialog.h"
#include "documents/RecentFiles.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"

namespace {

// Readings of the practice's clock, whatever zone the computer is set to.
const QDateTime kNow = practiceTimeOf(QDateTime(QDate(2026, 3, 10), QTime(12, 10, 59)));

// Stamps files in a small folder tree with chosen modification times, then checks which of them
// searchRecentFiles returns and what selectRecentFile shows and hands back. The file helper writes
// and dates one file; found pins the search's clock to kNow and turns the rows into "name@time"
// strings, so a test compares plain lists. The last test goes through the real modal window
// instead, with its answer prepared before the call that opens it.
class RecentFiles : public testing::Test {
protected:
    void SetUp() override {
        folder = testenv::root() + QStringLiteral("/saved");
        QDir().mkpath(folder + QStringLiteral("/sub"));
    }
    void file(const QString& name, const QDateTime& stamp) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        // Opened a second time so that the write cannot move the time set here. WriteOnly alone
        // would truncate the file, so ReadWrite is used to keep its content.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(practiceTimeOf(stamp), QFileDevice::FileModificationTime));
    }
    // Takes the search by value, so fixing the clock here leaves the caller's search as it was.
    QStringList found(RecentFilesSearch search) {
        search.now = kNow;
        QStringList names;
        std::unique_ptr<VELTOARRAYSERVER> rows = searchRecentFiles(search, nullptr);
        // A null result becomes a word without "@", which no row can produce, so a cancelled
        // search fails the comparison instead of passing for an empty folder.
        if (!rows)
            return {QStringLiteral("cancelled")};
        for (rows->GoTop(); !rows->Eof(); rows->Skip())
            names << rows->FieldGet(QStringLiteral("FFile")).toString() + QLatin1Char('@') +
                         rows->FieldGet(QStringLiteral("FTime")).toString();
        return names;
    }
    QString folder;
};

TEST_F(RecentFiles, TodaysFilesOfTheWindowNewestFirst)
{
    const QDate today = kNow.date();
    // From 12:00:30 to 12:10:59 is 10 minutes 29 seconds and the file is still expected, while the
    // one of 11:59, 11 minutes 59 seconds old, is not. The window's edge lies between the two.
    file(QStringLiteral("kept.jpg"), QDateTime(today, QTime(12, 0, 30)));     // 10 minutes 59 seconds ago
    file(QStringLiteral("sub/deeper.jpg"), QDateTime(today, QTime(12, 5)));
    // Its time and its extension would both let it in, so only the leading tilde can keep it out.
    file(QStringLiteral("~lock.jpg"), QDateTime(today, QTime(12, 6)));
    file(QStringLiteral("ahead.jpg"), QDateTime(today, QTime(12, 30)));       // a clock ahead: passed over
    file(QStringLiteral("tomorrow.jpg"), QDateTime(today.addDays(1), QTime(8, 0)));
    file(QStringLiteral("older.jpg"), QDateTime(today, QTime(11, 59)));       // ends the walk
    file(QStringLiteral("behind.jpg"), QDateTime(today, QTime(11, 58)));
    file(QStringLiteral("other.png"), QDateTime(today, QTime(12, 7)));
    // The link fits the mask and points to a file that is taken, so its absence from the results
    // shows that links are passed over.
    QFile::link(folder + QStringLiteral("/kept.jpg"), folder + QStringLiteral("/link.jpg"));

    RecentFilesSearch search;
    search.folder = folder;
    search.mask = QStringLiteral("*.jpg");
    const QStringList expected{QStringLiteral("deeper.jpg@12:05"), QStringLiteral("kept.jpg@12:00")};
    EXPECT_EQ(found(search), expected);
    // The same folder with a slash at its end must give the same list.
    search.folder = folder + QLatin1Char('/');
    EXPECT_EQ(found(search), expected);
    search.minutes = 0; // every file, whatever its date
    // The six are kept, deeper, ahead, tomorrow, older and behind. The tilde file, the link and
    // the png stay out even without a time limit.
    EXPECT_EQ(found(search).size(), 6);
}

TEST_F(RecentFiles, TheExtensionFilterMatchesWholeExtensions)
{
    // Each name tries one thing: capitals, a plain match, an extension not asked for, one that is
    // only the beginning of "avi", and "avi" as the base name.
    for (const char* name : {"CLIP.WMV", "clip.avi", "clip.mp4", "x.av", "avi.txt"})
        file(QLatin1String(name), QDateTime(kNow.date(), QTime(12, 5)));
    RecentFilesSearch search;
    search.folder = folder;
    search.extensions = {QStringLiteral("wmv"), QStringLiteral("avi")};
    QStringList names = found(search);
    // The files carry the same minute, so time gives them no order. Sorting puts capitals first.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("CLIP.WMV@12:05"), QStringLiteral("clip.avi@12:05")}));
}

TEST_F(RecentFiles, TheListGivesBackTheChosenFile)
{
    file(QStringLiteral("sub/scan.jpg"), QDateTime(kNow.date(), QTime(12, 5)));
    RecentFilesSearch search;
    search.folder = folder;
    search.mask = QStringLiteral("*.jpg");
    search.now = kNow;
    QStringList columns;
    QStringList shown;
    // The handler has to be in place before selectRecentFile runs, because that call returns only
    // once the window has closed.
    testenv::expectModal([&](QDialog& list) {
        auto* grid = list.findChild<VELTOBBROWSER*>(QStringLiteral("LIST"));
        for (int position = 2; position <= 5; ++position)
            columns << grid->cellValue(0, position).toString();
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            shown << grid->model()->index(0, column).data().toString();
        QTest::mouseClick(list.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return list.result();
    });
    EXPECT_EQ(selectRecentFile(nullptr, search, QStringLiteral("*.jpg"), QStringLiteral("10")),
              folder + QStringLiteral("/sub/scan.jpg"));
    // The first value read, from position 2, is left out here.
    EXPECT_EQ(columns.mid(1), (QStringList{QStringLiteral("12:05"), QStringLiteral("scan.jpg"), folder + QStringLiteral("/sub")}));
    // The date shows as every date of the program does.
    EXPECT_TRUE(shown.contains(QStringLiteral("10-03-2026"))) << shown.join(QLatin1Char('|')).toStdString();

    // Nothing in the window: the list opens empty, OK disabled, Exit focused.
    search.now = kNow.addSecs(3600);
    // The clock now reads 13:10:59, so the scan of 12:05 is over an hour old.
    testenv::expectModal([](QDialog& list) {
        auto* ok = list.findChild<QPushButton*>(QStringLiteral("OKBUTTON"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(list.focusWidget(), list.findChild<QPushButton*>(QStringLiteral("CANCELBUTTON")));
        EXPECT_NE(list.findChild<QLabel*>(QStringLiteral("INFOTEXT"))->text().indexOf(QStringLiteral("τα τελευταία 10 λεπτά")), -1);
        return int(QDialog::Rejected);
    });
    // Leaving the window without a choice gives an empty string, not a path.
    EXPECT_EQ(selectRecentFile(nullptr, search, QStringLiteral("*.jpg"), QStringLiteral("10")), QString());
}

} // namespace
