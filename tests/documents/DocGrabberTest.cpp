/*
 * Exercises a chooser that searches a folder and its subfolders for recently changed .jpg files,
 * lists them newest first and stores the chosen path in a database table. The fixture points the
 * grab folder setting at a folder under the test root and writes files with set modification
 * times, while tests that depend on the time window fix the grabber's own clock. Dialogs are
 * answered by functions queued before the call that opens them. The last suite repeats the storing
 * step against each configured data source.
 */
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/PracticeTime.h"
#include "core/RegistrySettings.h"
#include "documents/DocGrabber.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "sql/SqlConnection.h"
#include "sql/SqlQueries.h"

using testenv::expectModal;

namespace docgrabbertest {

// Readings of the practice's clock, whatever zone the computer is set to.
const QDateTime kNow = practiceTimeOf(QDateTime(QDate(2026, 3, 10), QTime(14, 15, 59)));

// Prepares the folder and the setting before a test builds its grabber. The helpers create files
// with a given time, read the result list back as text and answer the chooser.
class DocGrabberTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = testenv::root() + QStringLiteral("/grab");
        QDir().mkpath(folder + QStringLiteral("/sub"));
        VELTOSETSTRREGISTRYVALUE(VELTODOCGRABBER::grabFolderSetting(), folder);
    }
    // The name may contain a subfolder, which must exist already: open() does not create folders.
    // Reopening with ReadWrite keeps the content, where WriteOnly would truncate it.
    void file(const QString& name, const QDateTime& stamp)
    {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpg");
        f.close(); // the written data would stamp the file again when flushed
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(practiceTimeOf(stamp), QFileDevice::FileModificationTime));
    }
    // Gives each entry as name@time, in list order. The walk leaves the list at its end, so a
    // caller that wants a field afterwards must first go to a record.
    QStringList listed(VELTODOCGRABBER& grabber)
    {
        QStringList names;
        VELTOARRAYSERVER* list = grabber.fileList();
        for (list->GoTop(); !list->Eof(); list->Skip())
            names << list->FieldGet(QStringLiteral("FFile")).toString() + QLatin1Char('@') +
                         list->FieldGet(QStringLiteral("FTime")).toString();
        return names;
    }
    // Chooses the first file of the chooser.
    static std::function<int(QDialog&)> chooseFirst()
    {
        return [](QDialog& d) {
            // OK is pressed with no row selected first, so this relies on the chooser starting on
            // its first row.
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBUTTON")), Qt::LeftButton);
            return d.result();
        };
    }
    QString folder;
};

TEST_F(DocGrabberTest, ListsTodaysFilesOfTheLastMinutesNewestFirst)
{
    // Of these seven, two may be listed. edge.jpg is 10 minutes 9 seconds old and late.jpg 11
    // minutes; with the seconds dropped, 14:15 less 14:05 is 10 and less 14:04 is 11.
    // yesterday.jpg would fit by its time of day, so the date has to count too. The others fail by
    // a name starting with "~", a date ahead, or their extension.
    file(QStringLiteral("new.jpg"), QDateTime(kNow.date(), QTime(14, 12, 30)));
    file(QStringLiteral("sub/edge.jpg"), QDateTime(kNow.date(), QTime(14, 5, 50)));
    file(QStringLiteral("~lock.jpg"), QDateTime(kNow.date(), QTime(14, 14)));
    file(QStringLiteral("tomorrow.jpg"), QDateTime(kNow.date().addDays(1), QTime(9, 0)));
    file(QStringLiteral("late.jpg"), QDateTime(kNow.date(), QTime(14, 4, 59)));
    file(QStringLiteral("yesterday.jpg"), QDateTime(kNow.date().addDays(-1), QTime(14, 14)));
    file(QStringLiteral("other.png"), QDateTime(kNow.date(), QTime(14, 13)));

    VELTODOCGRABBER grabber(nullptr, 7, kNow.date());
    grabber.now = kNow;
    QStringList shown;
    expectModal([&](QDialog& d) {
        auto* list = d.findChild<VELTOBBROWSER*>(QStringLiteral("LIST"));
        // Reads the grid while the chooser is open, so that what the user sees is compared as well
        // as the list behind it.
        for (int i = 0; i < list->knownRows(true); ++i)
            shown << list->cellValue(i, 4).toString(); // the file name column
        return chooseFirst()(d);
    });
    grabber.SELECTFILELASTSAVED();
    EXPECT_EQ(listed(grabber), (QStringList{QStringLiteral("new.jpg@14:12"), QStringLiteral("edge.jpg@14:05")}));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("new.jpg"), QStringLiteral("edge.jpg")}));
    EXPECT_TRUE(grabber.LFILESELECTED);
    EXPECT_EQ(grabber.CSELECTEDFILE.toStdString(), (folder + QStringLiteral("/new.jpg")).toStdString());
    // Record 2 is edge.jpg: its path is the subfolder it was found in, not the grab folder.
    grabber.fileList()->GoTo(2);
    EXPECT_EQ(grabber.fileList()->FieldGet(QStringLiteral("FPath")).toString().toStdString(),
              (folder + QStringLiteral("/sub")).toStdString());
}

TEST_F(DocGrabberTest, NoFileInTheWindowOrNoFolderIsToldAndNothingIsChosen)
{
    // Same day but 14 minutes ahead of the fixed time, so a file from the future does not count as
    // recent.
    file(QStringLiteral("future.jpg"), QDateTime(kNow.date(), QTime(14, 30)));
    VELTODOCGRABBER grabber(nullptr, 7, kNow.date());
    grabber.now = kNow;
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(grabber.EXECUTE());
    // The shown messages pile up during the test, so the three parts read entries 0, 1 and 2.
    EXPECT_TRUE(testenv::shownModals().value(0).startsWith(
        QStringLiteral("Πληροφορία: Με τη δυνατότητα αυτή, μπορείτε να εισάγετε άμεσα τα αρχεία με τύπο \"*.jpg\"")));

    VELTOSETSTRREGISTRYVALUE(VELTODOCGRABBER::grabFolderSetting(), folder + QStringLiteral("/gone"));
    VELTODOCGRABBER missing(nullptr, 7, kNow.date());
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(missing.EXECUTE());
    EXPECT_TRUE(testenv::shownModals().value(1).contains(QStringLiteral(" δεν βρέθηκε.")));

    VELTOSETSTRREGISTRYVALUE(VELTODOCGRABBER::grabFolderSetting(), QString());
    VELTODOCGRABBER undefined(nullptr, 7, kNow.date());
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(undefined.EXECUTE());
    EXPECT_TRUE(testenv::shownModals().value(2).startsWith(QStringLiteral("Προσοχή: Δεν έχει οριστεί το Grab Folder.")));
}

TEST_F(DocGrabberTest, EveryFileWithoutATimeWindow)
{
    file(QStringLiteral("a.jpg"), QDateTime(kNow.date().addDays(-30), QTime(8, 0)));
    file(QStringLiteral("b.jpg"), QDateTime(kNow.date().addDays(-2), QTime(8, 0)));
    VELTODOCGRABBER grabber(nullptr, 7, kNow.date());
    grabber.now = kNow;
    // Zero minutes switches off both the window and the limit to today: files 2 and 30 days old
    // are listed, still newest first.
    grabber.NMINUTES = 0;
    // The chooser is closed without a choice. The list stays filled, but no file counts as
    // selected.
    expectModal(testenv::closeBox());
    grabber.SELECTFILELASTSAVED();
    EXPECT_EQ(listed(grabber), (QStringList{QStringLiteral("b.jpg@08:00"), QStringLiteral("a.jpg@08:00")}));
    EXPECT_FALSE(grabber.LFILESELECTED);
}

class DocGrabberSqlTest : public DocGrabberTest, public testing::WithParamInterface<std::string> {};

TEST_P(DocGrabberSqlTest, TheChosenFileIsStoredWithItsWholePath)
{
    TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
    // The statement helpers below take no connection, so this one has to stay in scope until the
    // end of the test.
    ScopedAppSqlConnection scoped(QString::fromStdString(GetParam()));
    ASSERT_TRUE(scoped.isOpen());
    ASSERT_TRUE(VELTOSQLSTATEMENT(QStringLiteral("CREATE TABLE Special (ACode1 INTEGER, SpDocFile VARCHAR(400), "
                                                 "SpDate VARCHAR(23), SpCateg INTEGER, SpDoctor INTEGER, "
                                                 "SpComm VARCHAR(50))")));
    // Without the grab folder the name has 4 + 120 + 1 + 90 + 4 = 219 characters, so the whole
    // path is above 200. It is split between a folder and a file because file systems commonly
    // limit a single name to 255.
    const QString deep = QStringLiteral("sub/") + QString(120, QLatin1Char('d'));
    QDir().mkpath(folder + QLatin1Char('/') + deep);
    const QString name = deep + QLatin1Char('/') + QString(90, QLatin1Char('p')) + QStringLiteral(".jpg");
    file(name, QDateTime(kNow.date(), QTime(14, 10)));

    // The application id is process-wide. It is put back before the first assertion on the result,
    // since a failed ASSERT leaves the test at once and would keep 7 for later tests.
    const int savedApp = AppSettings.applicationId;
    AppSettings.applicationId = 7;
    VELTODOCGRABBER grabber(nullptr, 42, kNow.date());
    grabber.now = kNow;
    expectModal(chooseFirst());
    const bool ok = grabber.EXECUTE();
    AppSettings.applicationId = savedApp;
    ASSERT_TRUE(ok);
    const QString stored = VELTOSQLSELECTSTRING(QStringLiteral("SELECT SpDocFile FROM Special WHERE ACode1 = 42"));
    // Makes sure the path really was a long one; otherwise the comparison below could not reveal a
    // cut.
    EXPECT_GT(stored.size(), 200);
    EXPECT_EQ(stored, folder + QLatin1Char('/') + name);
}

INSTANTIATE_TEST_SUITE_P(DataSources, DocGrabberSqlTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace docgrabbertest
