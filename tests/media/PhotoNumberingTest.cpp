// The media viewer over the photos of a property (another edition's binding,
// on this schema's photo tables): numbers given from the popup, refused for
// a file that is no photo or a number taken, cleared, and given to the
// remaining photos automatically; the last-update stamp of the property's
// photos; on SQLite and PostgreSQL.
#include <QMenu>
#include <gtest/gtest.h>

#include "media/MediaFixture.h"
#include "media/MediaStore.h"
#include "sql/SqlExecute.h"

namespace {

using testenv::expectModal;

class PhotoNumbering : public MediaFixture {
protected:
    // A photo row of a property; returns its id.
    qint64 photo(qint64 property, const QString& path, const QString& date, int number = 0,
                 const QString& comment = {}) {
        run(QStringLiteral("INSERT INTO DmPDocs (PID, DDocFile, DDate, DPhotoNum, DComm) VALUES (?, ?, ?, ?, ?)"),
            {property, path, date + QStringLiteral(" 00:00:00.000"), number, comment});
        return qint64(scalar(QStringLiteral("SELECT MAX(DID) FROM DmPDocs")));
    }
    static int numberOf(qint64 id) {
        return int(scalar(QStringLiteral("SELECT DPhotoNum FROM DmPDocs WHERE DID = ?"), {id}));
    }
    VELTOMEDIAVIEWERWINDOW* openProperty(qint64 property) {
        return open(2, QStringLiteral("DWMAINPROSFORES"), property);
    }
    // A right click on the clip, then the popup's item.
    void choose(int clip, const QString& item) {
        window->LIST->doItemsLayout();
        window->LISTRIGHTCLICK(clip);
        window->popup()->hide();
        QAction* action = window->popupItem(item);
        ASSERT_TRUE(action) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        action->trigger();
    }
};

TEST_P(PhotoNumbering, NumbersAreGivenToPhotosAndKeptUnique)
{
    const qint64 pdf = photo(123, file(QStringLiteral("plan.pdf")), QStringLiteral("2026-05-01"), 11);
    const qint64 a = photo(123, file(QStringLiteral("a.jpg")), QStringLiteral("2026-05-02"), 0,
                           QStringLiteral("σαλόνι"));
    const qint64 b = photo(123, file(QStringLiteral("b.png")), QStringLiteral("2026-05-03"), 5);
    openProperty(123);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Media Viewer - Προσφορά #123"));
    // Rows newest first; the PDF is no media file and has no clip.
    ASSERT_EQ(clipFiles(), (QStringList{QStringLiteral("b.png"), QStringLiteral("a.jpg")}));
    EXPECT_EQ(clipCaptions().first(), QStringLiteral("( 5 ) - "));

    // Number 3 to the picture: written, shown in its caption.
    choose(1, QStringLiteral("SETPHOTONUMBER3"));
    EXPECT_EQ(numberOf(a), 3);
    EXPECT_EQ(clipCaptions().last(), QStringLiteral("( 3 ) - σαλόνι"));
    EXPECT_TRUE(window->LSOMETHINGCHANGED);

    // Number 5 is the other photo's: refused, nothing written.
    expectModal(ok());
    choose(1, QStringLiteral("SETPHOTONUMBER5"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Η φωτογραφία No 5 εχει ήδη επιλεχθεί...")));
    EXPECT_EQ(numberOf(a), 3);
    EXPECT_EQ(numberOf(b), 5);

    // Number 27 from a submenu.
    auto* sub = window->popup()->findChild<QMenu*>(QStringLiteral("PHOTOS_21_30"));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->actions().first()->text(), QStringLiteral("Αρίθμηση φωτογραφίας No 21"));
    choose(0, QStringLiteral("SETPHOTONUMBER27"));
    EXPECT_EQ(numberOf(b), 27);

    // The same number twice in one property is refused by the database itself.
    odbc::Statement duplicate(*appSqlConnection());
    EXPECT_FALSE(duplicate.execute(QStringLiteral("INSERT INTO DmPDocs (PID, DDocFile, DPhotoNum) VALUES (123, 'x.jpg', 27)")));
    appSqlConnection()->rollback();
    run(QStringLiteral("INSERT INTO DmPDocs (PID, DDocFile, DPhotoNum) VALUES (124, 'x.jpg', 27)"));
    run(QStringLiteral("INSERT INTO DmPDocs (PID, DDocFile, DPhotoNum) VALUES (123, 'y.jpg', 0)"));
    EXPECT_EQ(numberOf(pdf), 11);
}

TEST_P(PhotoNumbering, AFileThatIsNoPhotoKeepsItsNumber)
{
    // A video has a clip; numbers up to 10 need a photo.
    const qint64 movie = photo(77, file(QStringLiteral("tour.avi")), QStringLiteral("2026-05-01"), 11);
    openProperty(77);
    ASSERT_EQ(window->LIST->CLIPCOUNT(), 1);
    expectModal(ok());
    choose(0, QStringLiteral("SETPHOTONUMBER3"));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν αναγνωρίζεται ως έγγραφο που περιέχει εικόνα")));
    EXPECT_EQ(numberOf(movie), 11);
    // Above 10 any file may carry a number.
    choose(0, QStringLiteral("SETPHOTONUMBER12"));
    EXPECT_EQ(numberOf(movie), 12);
}

TEST_P(PhotoNumbering, NumbersAreClearedForTheSelectionOrForAll)
{
    const qint64 a = photo(5, file(QStringLiteral("a.jpg")), QStringLiteral("2026-01-03"), 1);
    const qint64 b = photo(5, file(QStringLiteral("b.jpg")), QStringLiteral("2026-01-02"), 2);
    const qint64 c = photo(5, file(QStringLiteral("c.jpg")), QStringLiteral("2026-01-01"), 3);
    openProperty(5);
    selectClips({0, 1});
    expectModal(no());
    window->RESETPHOTONUMBER();
    EXPECT_EQ(numberOf(a), 1);
    expectModal(yes());
    window->RESETPHOTONUMBER();
    EXPECT_EQ(numberOf(a), 0);
    EXPECT_EQ(numberOf(b), 0);
    EXPECT_EQ(numberOf(c), 3);
    EXPECT_EQ(clipCaptions(), (QStringList{QString(), QString(), QStringLiteral("( 3 ) - ")}));

    expectModal(yes());
    window->RESETPHOTONUMBERALL();
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(DPhotoNum) FROM DmPDocs")), 0);
}

TEST_P(PhotoNumbering, TheRemainingPhotosAreNumberedAfterTheHighest)
{
    struct Case {
        const char* name;
        QList<int> used;   // numbers carried by photos
        int unnumbered;    // photos without a number
        QString message;   // the refusal, empty when the numbering runs
        QList<int> given;  // numbers of the unnumbered photos, newest first
    };
    const QList<Case> cases = {
        {"1, 2 and 7 used", {1, 2, 7}, 3, QString(), {8, 9, 10}},
        {"48 used", {48}, 3,
         QStringLiteral("Υπάρχουν μόνον 2 διαθέσιμοι αριθμοί για 3 μη αριθμημένες φωτογραφίες"), {0, 0, 0}},
        {"50 used", {3, 50}, 1, QStringLiteral("Η τελευταία δυνατή αρίθμηση ( #50 ) είναι ήδη χρησιμοποιμένη"), {0}},
        {"nothing to number", {4}, 0, QStringLiteral("Δεν βρέθηκαν μη αριθμημένες φωτογραφίες για το ακίνητο"), {}},
    };
    qint64 property = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++property;
        int day = 1;
        for (int number : c.used)
            photo(property, file(QStringLiteral("u%1.jpg").arg(number)), QStringLiteral("2026-04-%1").arg(day++, 2, 10, QLatin1Char('0')), number);
        // Neither a numbered document nor an unnumbered one, a row without a file
        // or a folder named like a picture take part.
        photo(property, file(QStringLiteral("contract.pdf")), QStringLiteral("2026-06-01"), 45);
        photo(property, file(QStringLiteral("notes.txt")), QStringLiteral("2026-06-02"));
        photo(property, QString(), QStringLiteral("2026-06-03"));
        photo(property, QStringLiteral("/GIF/notes.doc"), QStringLiteral("2026-06-04"));
        QList<qint64> newestFirst;
        // Two photos of the same day: the later row is the newer one.
        for (int i = 0; i < c.unnumbered; ++i)
            newestFirst.prepend(photo(property, file(QStringLiteral("n%1_%2.jpg").arg(property).arg(i)),
                                      i == 0 ? QStringLiteral("2026-05-01") : QStringLiteral("2026-05-03")));
        openProperty(property);
        if (c.message.isEmpty()) {
            expectModal([](QDialog& d) {
                EXPECT_TRUE(d.windowTitle().contains(QStringLiteral("Επιβεβαίωση")));
                return testenv::clickButton(QMessageBox::Yes)(d);
            });
        } else {
            expectModal(ok());
        }
        window->popupItem(QStringLiteral("AUTONUMBERPHOTOSREST"))->trigger();
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(testenv::shownModals().last().contains(c.message))
                << testenv::shownModals().last().toStdString();
        }
        for (int i = 0; i < newestFirst.size(); ++i)
            EXPECT_EQ(numberOf(newestFirst[i]), c.given.value(i)) << i;
        EXPECT_EQ(scalar(QStringLiteral("SELECT DPhotoNum FROM DmPDocs WHERE PID = ? AND DDocFile LIKE '%contract.pdf'"),
                         {property}),
                  45);
        delete window.data();
    }
}

TEST_P(PhotoNumbering, ThePropertysPhotosCarryOneLastUpdateStamp)
{
    application->doctorId = 1;
    EXPECT_FALSE(VELTOUPDATEDOMERIKOPHOTOLUI(9, 1, QStringLiteral("photo.jpeg")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DmPhoLUI")), 0);
    EXPECT_TRUE(VELTOUPDATEDOMERIKOPHOTOLUI(9, 1, QStringLiteral("dummy.jpg")));
    EXPECT_TRUE(VELTOUPDATEDOMERIKOPHOTOLUI(9, 2, QStringLiteral("dummy.jpg")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DmPhoLUI WHERE PID = 9")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastUser FROM DmPhoLUI WHERE PID = 9")), 2);

    // Files dropped on a property's photos are linked with number 0 and stamp it.
    openProperty(10);
    window->LIST->dropFiles({file(QStringLiteral("new1.jpg")), file(QStringLiteral("new2.png"))});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM DmPDocs WHERE PID = 10 AND DPhotoNum = 0")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastUser FROM DmPhoLUI WHERE PID = 10")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT LastTime FROM DmPhoLUI WHERE PID = 10")).size(), 5);
}

INSTANTIATE_TEST_SUITE_P(OnEachServer, PhotoNumbering, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
