// The media viewer over a patient's documents (this edition's binding) as a
// user works it: the clips of the rows, files dropped and pasted with the
// types and paths it refuses, the rights of the doctor's level, the popup,
// the multi-file update and the delete; on SQLite and PostgreSQL.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/Typing.h"
#include "controls/EscControls.h"
#include "core/PracticeTime.h"
#include "media/MediaFileTypes.h"
#include "media/MediaMultiFilesDialog.h"
#include "media/MediaFixture.h"

// A host window that re-reads its documents when the viewer says so.
class MediaHost : public QObject {
    Q_OBJECT
public:
    // The close tests read this count: 1 after a delete, 0 when nothing changed.
    int refreshed = 0;
    // Q_INVOKABLE lets the method be called by name. The tests hand the window the string
    // REFRESHDOCUMENTS, so a rename here must be made in those strings too.
    Q_INVOKABLE void REFRESHDOCUMENTS() { ++refreshed; }
};

namespace {

using testenv::expectModal;

class MediaViewer : public MediaFixture {
protected:
    // The day alone, in the form DocDate starts with; the drop test appends the zero time to it.
    static QString todayText() { return practiceNow().date().toString(QStringLiteral("yyyy-MM-dd")); }
    // Puts the paths on the clipboard as local file URLs. The clipboard takes ownership of the
    // QMimeData, so it must not be deleted here.
    void copyToClipboard(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        QApplication::clipboard()->setMimeData(data);
    }
    // Counts rows of the table, not clips, so it also shows whether a refused or cancelled action
    // left the database alone.
    static qint64 documents(qint64 code) {
        return count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE ACode = %1").arg(code));
    }
};

// Five rows go in and two clips must come out: the missing file, the PDF and the other patient's
// picture stay out of the list.
TEST_P(MediaViewer, ShowsTheMediaFilesOfThePatientAsClips)
{
    const QString a = file(QStringLiteral("a.jpg"));
    // The path is put together by hand because file() would create the picture on disk.
    const QString gone = folder + QStringLiteral("/gone.png"); // its file was deleted
    const QString pdf = file(QStringLiteral("letter.pdf"));
    // The capital suffix checks that the type is recognised whatever its case.
    const QString movie = file(QStringLiteral("visit.AVI"));
    patientDocument(7, a, QStringLiteral("2026-05-03"), QStringLiteral("πρώτη"));
    patientDocument(7, gone, QStringLiteral("2026-05-02"));
    patientDocument(7, pdf, QStringLiteral("2026-05-01"));
    patientDocument(7, movie, QStringLiteral("2026-04-01"), QStringLiteral("βίντεο"));
    patientDocument(8, file(QStringLiteral("other.png")), QStringLiteral("2026-05-01"));

    openPatient(7);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Media Viewer - Ασθενής #7"));
    // The clips follow the dates, newest first: a.jpg of May comes before visit.AVI of April.
    EXPECT_EQ(clipFiles(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("visit.AVI")}));
    EXPECT_EQ(clipCaptions(), (QStringList{QStringLiteral("πρώτη"), QStringLiteral("βίντεο")}));
    EXPECT_EQ(window->TOTALFILES->text(), QStringLiteral("Σύνολο Αρχείων : 2"));
    // The clip table ties each clip to its row: the fourth row has the second clip.
    ASSERT_EQ(window->ADATAINDEX.size(), 2);
    // Clips count from 0 and rows from 1. The patient's rows by date are a.jpg, gone.png,
    // letter.pdf and visit.AVI, so clip 1 belongs to row 4, and the rows without a clip still take
    // up a number.
    EXPECT_EQ(window->ADATAINDEX[1].clip, 1);
    EXPECT_EQ(window->ADATAINDEX[1].row, 4);
    EXPECT_EQ(window->GETRECNOBYCLIPINDEX(1), 4);
    // Something not in the table is no clip at all (not the first one).
    EXPECT_EQ(window->GETCLIPINDEXBYRECNO(2), -1);
    EXPECT_EQ(window->GETCLIPINDEXBYRECORDID(999), -1);
    // The failed lookups differ: a missing clip index is -1, while a missing record id is 0.
    EXPECT_EQ(window->GETRECORDIDBYCLIPINDEX(7), 0);
    EXPECT_EQ(window->LIST->GETCURSEL(), 0);

    // The menu key opens the popup of the current clip, its row made current.
    int popups = 0;
    // The handler counts the popup and hides the menu itself, since no user is there to close it.
    QObject::connect(window, &VELTOMEDIAVIEWERWINDOW::popupAboutToShow, [&popups](QMenu* menu) {
        ++popups;
        menu->hide();
    });
    window->LIST->SELECTCLIP(1);
    // The event carries a point in the corner of the viewport, yet row 4 is expected: a menu
    // opened from the keyboard belongs to the current clip, not to the place in the event.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), window->LIST->viewport()->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(window->LIST->viewport(), &menuKey);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(window->currentRow(), 4);

    // The themes: the third at opening, the second white with large clips.
    EXPECT_EQ(window->VIEWTYPE->currentText(), QStringLiteral("Εμφάνιση-3"));
    window->VIEWTYPE->setFocus();
    QTest::keyClick(window->VIEWTYPE, Qt::Key_Up);
    // activated is the signal of a user's choice in a combo box; it is sent with the index the Up
    // key has left, the second theme.
    Q_EMIT window->VIEWTYPE->activated(window->VIEWTYPE->currentIndex());
    EXPECT_EQ(window->LIST->theme().background, QColor(255, 255, 255));
    EXPECT_EQ(window->LIST->theme().clipWidth, 267);
    EXPECT_EQ(window->LIST->theme().fontName, QStringLiteral("Courier New Greek"));
    // A grid cell is the clip's width plus 6 pixels, here 273.
    EXPECT_EQ(window->LIST->gridSize().width(), 267 + 6);
}

TEST_P(MediaViewer, APatientWithoutDocumentsShowsAnEmptyListAndNoPopup)
{
    openPatient(9);
    EXPECT_EQ(window->LIST->CLIPCOUNT(), 0);
    EXPECT_EQ(window->TOTALFILES->text(), QStringLiteral("Σύνολο Αρχείων : 0"));
    bool shown = false;
    QObject::connect(window, &VELTOMEDIAVIEWERWINDOW::popupAboutToShow, [&shown] { shown = true; });
    // In an empty list no clip lies at this point, and the right click must then end without a
    // popup.
    window->LISTRIGHTCLICK(window->LIST->clipAt(QPoint(10, 10)));
    EXPECT_FALSE(shown);
    // Doctor 1 has the right to edit, so the item is off because there is no clip to edit; adding
    // needs no clip and stays on.
    EXPECT_FALSE(window->popupItem(QStringLiteral("EDITBUTTON"))->isEnabled());
    EXPECT_TRUE(window->popupItem(QStringLiteral("NEWBUTTON"))->isEnabled());
}

TEST_P(MediaViewer, DroppedFilesOfAllowedTypesBecomeDocumentsOfThePatient)
{
    // The old date makes a file linked today sort before this one.
    patientDocument(7, file(QStringLiteral("old.png")), QStringLiteral("2020-01-01"));
    openPatient(7);
    ASSERT_EQ(window->LIST->CLIPCOUNT(), 1);

    // A picture and a word-processor file: the picture is linked, the other refused.
    expectModal(ok());
    // file() draws real pictures for jpg and png only, so X.JPEG is accepted by its extension and
    // not by its content.
    window->LIST->dropFiles({file(QStringLiteral("X.JPEG")), file(QStringLiteral("b.doc"))});
    ASSERT_EQ(testenv::shownModals().size(), 1);
    // One refused file has its own singular wording; from two on the message begins with the
    // number, as the next drop checks.
    EXPECT_TRUE(testenv::shownModals().first().contains(
        QStringLiteral("Ενα αρχείο απορρίφθηκε λόγω μη επιτρεπτού τύπου. \nΟι επιτρεπτοί τύποι αρχείων ειναι : "
                       "JPG, JPEG, BMP, ICO, GIF, PNG, TIF, WMV, AVI, ASF, MPG")))
        << testenv::shownModals().first().toStdString();
    EXPECT_EQ(documents(7), 2);
    // A dropped file gets today's date at zero time, the logged-in doctor, category 0 and an empty
    // comment.
    EXPECT_EQ(text(QStringLiteral("SELECT DocDate FROM Documents WHERE DocFile LIKE '%X.JPEG'")),
              todayText() + QStringLiteral(" 00:00:00.000"));
    EXPECT_EQ(count(QStringLiteral("SELECT DoctorID FROM Documents WHERE DocFile LIKE '%X.JPEG'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT CategoryID FROM Documents WHERE DocFile LIKE '%X.JPEG'")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE DocFile LIKE '%X.JPEG'")), QString());
    // The list is read again: the new picture first (today), the refused file gone.
    EXPECT_EQ(clipFiles(), (QStringList{QStringLiteral("X.JPEG"), QStringLiteral("old.png")}));
    // The window's own number of clips must agree with the list after each drop, also when clips
    // were taken back.
    EXPECT_EQ(window->NNUMOFCLIPS, 2);
    EXPECT_TRUE(window->LSOMETHINGCHANGED);

    // Only refused types: nothing linked, and their clips do not stay behind.
    expectModal(ok());
    window->LIST->dropFiles({file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt"))});
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("2 αρχεία απορρίφθηκαν ")));
    EXPECT_EQ(documents(7), 2);
    EXPECT_EQ(window->LIST->CLIPCOUNT(), 2);
    EXPECT_EQ(window->NNUMOFCLIPS, 2);

    // A path beyond the length limit: none of the drop is linked, its clips go.
    const QString deep = folder + QLatin1Char('/') + QString(120, QLatin1Char('d')) + QLatin1Char('/') +
                         QString(90, QLatin1Char('p')) + QStringLiteral(".jpg");
    // The path is the folder plus 216 characters: two slashes, 120 and 90 letters and the suffix.
    // The directory has to exist before the file can be created in it.
    QDir().mkpath(QFileInfo(deep).absolutePath());
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(deep).open(QIODevice::WriteOnly);
    expectModal(ok());
    // The long path stands between two files that would be accepted alone, so the unchanged count
    // of 2 shows that the drop is linked as a whole or not at all.
    window->LIST->dropFiles({file(QStringLiteral("c.png")), deep, file(QStringLiteral("d.gif"))});
    EXPECT_EQ(documents(7), 2);
    EXPECT_EQ(window->LIST->CLIPCOUNT(), 2);
    EXPECT_EQ(window->NNUMOFCLIPS, window->LIST->CLIPCOUNT());
    // Either of the two wordings is accepted.
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("δεν θα συνδεθούν")) ||
                testenv::shownModals().last().contains(QStringLiteral("χαρακτήρων")))
        << testenv::shownModals().last().toStdString();
}

TEST_P(MediaViewer, PastedFilesAreFilteredAndLinkedTogether)
{
    openPatient(8);
    // Two of the three are allowed, p1.jpg and p2.mpg. The refused one lies between them, so the
    // filter must go on after a refusal.
    copyToClipboard({file(QStringLiteral("p1.jpg")), file(QStringLiteral("notes.txt")), file(QStringLiteral("p2.mpg"))});
    expectModal(ok());
    window->popupItem(QStringLiteral("PASTEBUTTON"))->trigger();
    EXPECT_EQ(documents(8), 2);
    EXPECT_EQ(clipFiles().size(), 2);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Ενα αρχείο απορρίφθηκε ")));

    // Four files of a type not allowed: nothing appended, nothing linked.
    copyToClipboard({file(QStringLiteral("1.txt")), file(QStringLiteral("2.txt")), file(QStringLiteral("3.txt")),
                     file(QStringLiteral("4.txt"))});
    expectModal(ok());
    // This paste calls the method directly, the one before went through the popup's item; both
    // must filter alike.
    window->PASTEBUTTON();
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("4 αρχεία απορρίφθηκαν ")));
    EXPECT_EQ(documents(8), 2);
    EXPECT_EQ(window->LIST->CLIPCOUNT(), 2);
}

TEST_P(MediaViewer, OnlyADoctorWithTheLevelAddsEditsAndDeletes)
{
    patientDocument(7, file(QStringLiteral("a.jpg")), QStringLiteral("2026-01-01"));
    struct Case {
        qint64 doctor;
        bool mayEdit;
    };
    // Doctor 1 holds level 1, doctor 2 level 0; 0 is nobody logged in, 5 nobody known.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{5, false}}) {
        SCOPED_TRACE(c.doctor);
        // The doctor is set before the window opens, and each round opens a new window, so the
        // rights belong to this doctor.
        application->doctorId = c.doctor;
        openPatient(7);
        EXPECT_EQ(window->LALLOWNEW, c.mayEdit);
        EXPECT_EQ(window->LALLOWEDIT, c.mayEdit);
        EXPECT_EQ(window->LALLOWDELETE, c.mayEdit);
        EXPECT_EQ(window->LIST->dropEnabled(), c.mayEdit);
        for (const char* item : {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON", "PASTEBUTTON"})
            EXPECT_EQ(window->popupItem(QLatin1String(item))->isEnabled(), c.mayEdit) << item;
        // Opening a file changes no row, so it stays possible for a doctor who may only look.
        EXPECT_TRUE(window->popupItem(QStringLiteral("OPENBUTTON"))->isEnabled());
        // A refused doctor's paste and delete leave the rows alone, without a question.
        copyToClipboard({file(QStringLiteral("new.png"))});
        // No answer is prepared with expectModal here, because a refused action must not ask. A
        // doctor who may edit skips this block, so the single row is still there for the next
        // rounds.
        if (!c.mayEdit) {
            window->PASTEBUTTON();
            selectClips({0});
            EXPECT_FALSE(window->DELETEBUTTON());
            EXPECT_EQ(documents(7), 1);
        }
        // Each round needs its own window. The QPointer becomes null on the delete, so TearDown
        // does not delete the last one a second time.
        delete window.data();
    }
}

TEST_P(MediaViewer, TheUpdateOfSeveralFilesWritesOnlyWhatTheUserSet)
{
    // The dates rise with the number and the list is newest first, so clip 0 is m3, clip 1 is m2
    // and clip 2 is m1.
    for (int i = 1; i <= 3; ++i)
        patientDocument(7, file(QStringLiteral("m%1.png").arg(i)), QStringLiteral("2026-0%1-01").arg(i),
                        QStringLiteral("σχόλιο %1").arg(i));
    openPatient(7);
    ASSERT_EQ(window->LIST->CLIPCOUNT(), 3);
    // Clips 0 and 2 are m3 and m1; m2 between them must keep its comment.
    selectClips({0, 2});
    ASSERT_EQ(window->GETSELECTEDCLIPS(), (QList<int>{0, 2}));

    // A comment typed: the two rows get it, their dates and categories stay.
    expectModal([](QDialog& d) {
        auto* comment = d.findChild<QLineEdit*>(QStringLiteral("DCOMMENT"));
        comment->setFocus();
        testenv::typeText(comment, QStringLiteral("ίδιο"));
        click(&d, "OKBUTTON");
        return d.result();
    });
    window->popupItem(QStringLiteral("EDITBUTTON"))->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE Comments = 'ίδιο'")), 2);
    // The fixture gives each row category 5, so a count of 3 shows that the untouched category
    // field was not written.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE CategoryID = 5")), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE DocFile LIKE '%m2.png'")),
              QStringLiteral("σχόλιο 2"));
    EXPECT_EQ(text(QStringLiteral("SELECT DocDate FROM Documents WHERE DocFile LIKE '%m1.png'")),
              QStringLiteral("2026-01-01 00:00:00.000"));
    EXPECT_EQ(clipCaptions().count(QStringLiteral("ίδιο")), 2);

    // The date cleared and a category chosen: the selected rows lose their date.
    selectClips({0, 1});
    expectModal([](QDialog& d) {
        auto* date = d.findChild<ESCRIGHTSLE*>(QStringLiteral("DDATE"));
        date->setFocus();
        // An invalid QDate empties the field. The value is set from code, so textEdited is sent by
        // hand to mark it as the user's change.
        date->setControlValue(QDate());
        Q_EMIT date->textEdited(date->text());
        auto* category = d.findChild<QComboBox*>(QStringLiteral("DCATEGORYID"));
        category->setCurrentIndex(category->findText(QStringLiteral("ΕΞΕΤΑΣΕΙΣ")));
        // setCurrentIndex does not send activated, so the test sends it as a user's choice would.
        Q_EMIT category->activated(category->currentIndex());
        click(&d, "OKBUTTON");
        return d.result();
    });
    window->EDITBUTTON();
    // A cleared date may be stored as NULL or as empty text; both count.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE DocDate IS NULL OR DocDate = ''")), 2);

    // Escape writes nothing.
    const QString before = text(QStringLiteral("SELECT MAX(Comments) FROM Documents"));
    selectClips({0, 1});
    expectModal([](QDialog& d) {
        auto* comment = d.findChild<QLineEdit*>(QStringLiteral("DCOMMENT"));
        testenv::typeText(comment, QStringLiteral("όχι"));
        // The key goes to the field that already holds typed text, so the dialog is left with a
        // change pending.
        QTest::keyClick(comment, Qt::Key_Escape);
        return d.result();
    });
    window->EDITBUTTON();
    EXPECT_EQ(text(QStringLiteral("SELECT MAX(Comments) FROM Documents")), before);
}

// With one clip selected the edit opens the dialog of a single document, whose fields and OK
// button have other names than those of the update of several files.
TEST_P(MediaViewer, OneDocumentIsEditedInTheDocumentDialog)
{
    patientDocument(7, file(QStringLiteral("new.png")), QStringLiteral("2026-02-01"), QStringLiteral("πρώτο"));
    patientDocument(7, file(QStringLiteral("old.png")), QStringLiteral("2026-01-01"), QStringLiteral("δεύτερο"));
    openPatient(7);
    // Clip 1 is old.png, the older of the two.
    selectClips({1});
    expectModal([](QDialog& d) {
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("DOCFILE"))->text().endsWith(QStringLiteral("old.png")));
        auto* comment = d.findChild<QLineEdit*>(QStringLiteral("DOCCOMMENTS"));
        comment->setFocus();
        // With the old text selected, typing replaces it instead of adding to it.
        comment->selectAll();
        testenv::typeText(comment, QStringLiteral("ΠΕΛΜΑ"));
        click(&d, "OKBUTTONSTANDARD");
        return d.result();
    });
    window->popupItem(QStringLiteral("EDITBUTTON"))->trigger();
    EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE DocFile LIKE '%old.png'")), QStringLiteral("ΠΕΛΜΑ"));
    EXPECT_EQ(clipCaptions(), (QStringList{QStringLiteral("πρώτο"), QStringLiteral("ΠΕΛΜΑ")}));
    // The edited clip stays the current one after the edit, not the first as at opening.
    EXPECT_EQ(window->LIST->GETCURSEL(), 1);
    EXPECT_TRUE(window->LSOMETHINGCHANGED);
}

TEST_P(MediaViewer, DeletingAsksOnceAndRemovesTheSelectedRows)
{
    for (int i = 1; i <= 3; ++i)
        patientDocument(7, file(QStringLiteral("d%1.png").arg(i)), QStringLiteral("2026-0%1-01").arg(i));
    openPatient(7);
    MediaHost host;
    // The window keeps a pointer to a host on the stack, so it is closed further down while the
    // host still lives.
    window->OONCLOSE_METHODOWNER = &host;
    window->SONCLOSE_METHODNAME = QStringLiteral("REFRESHDOCUMENTS");

    selectClips({0, 2});
    expectModal(no());
    // After a No the method returns false and all three rows remain.
    EXPECT_FALSE(window->DELETEBUTTON());
    EXPECT_EQ(documents(7), 3);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Οι επιλεγμένες εγγραφές θα διαγραφούν")));

    selectClips({0, 2});
    expectModal(yes());
    EXPECT_TRUE(window->DELETEBUTTON());
    EXPECT_EQ(documents(7), 1);
    // Clips 0 and 2 were d3 and d1, so d2 is left.
    EXPECT_EQ(clipFiles(), QStringList{QStringLiteral("d2.png")});
    window->close();
    // Two rows were deleted, but the host is told once, at the close.
    EXPECT_EQ(host.refreshed, 1);
}

TEST_P(MediaViewer, AWindowClosedWithoutAChangeDoesNotCallTheHost)
{
    openPatient(7);
    MediaHost host;
    window->OONCLOSE_METHODOWNER = &host;
    window->SONCLOSE_METHODNAME = QStringLiteral("REFRESHDOCUMENTS");
    // The host is set up as in the delete test, so the count of 0 comes from the lack of a change.
    QTest::mouseClick(window->CANCELBUTTON, Qt::LeftButton);
    EXPECT_EQ(host.refreshed, 0);
}

// Runs each MediaViewer test once for every data source, with the source in the test's name.
INSTANTIATE_TEST_SUITE_P(OnEachServer, MediaViewer, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

// A plain TEST, as the extension checks need neither window nor database.
TEST(MediaFileTypes, TheTestsLookAtTheExtensionOnly)
{
    struct Case {
        const char* path;
        bool media, photo, stampImage;
    };
    // The three checks accept different sets: jpeg is a photo but no stamp image, mpg is media but
    // no photo, and tif passes where tiff does not. A suffix in a folder's name, as in
    // /photos.jpg/notes, does not count, and an empty path is refused by all three.
    const Case cases[] = {
        {"C:\\A\\X.jpg", true, true, true},        {"pic.TIF", true, true, true},
        {"photo.jpeg", true, true, false},         {"clip.mpg", true, false, false},
        {"C:\\A\\X.pdf", false, false, false},     {"/GIF/notes.txt", false, false, false},
        {"/photos.jpg/notes", false, false, false}, {"scan.tiff", false, false, false},
        {"p.webp", false, false, false},           {"", false, false, false},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(isMediaFile(path), c.media) << c.path;
        EXPECT_EQ(isPhotoFile(path), c.photo) << c.path;
        EXPECT_EQ(VELTOISIMAGEDOCUMENT(path), c.stampImage) << c.path;
    }
}

} // namespace

#include "MediaViewerTest.moc"
