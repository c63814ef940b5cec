// The document record dialog driven as a user: from a patient's documents
// page a new document is linked to a file picked on disk, a typed path, a
// recently saved file and a scan, and OK stores one row with its date,
// doctor and path; edit, cancel, view, the checks, the rights and the
// open-file button; on SQLite and PostgreSQL.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/Typing.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/PracticeTime.h"
#include "documents/DocumentDialog.h"
#include "documents/DocumentScanDialog.h"
#include "documents/DocumentsFixture.h"
#include "fixtures/SaneTestDevice.h"
#include "framework/SqlRecordWindow.h"
#include "patients/DocumentsPage.h"
#include "platform/process/DesktopOpen.h"
#include "scanning/VeltoImaging.h"
#include "scanning/VeltoScanner.h"

// The patient's record window the documents page lies on.
class DWDOCUMENTSOWNER : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWDOCUMENTSOWNER(QWidget* owner = nullptr) : VELTOSQLMAINWINDOW(owner) {
        // Table and key field are set in the constructor so that OPEN can find the patient's row
        // by the key it is given.
        CTABLE = QStringLiteral("Asthen");
        CKEYFIELDNAME = QStringLiteral("ACode");
    }
    // Accepts a page's image without doing anything, since these tests do not look at tab images.
    Q_INVOKABLE bool TABSETPAGEIMAGE(const QString&) override { return true; }
};

namespace {

using testenv::expectModal;

// Adds a shown MDI area to the shared documents fixture, and helpers to open the patient's page,
// to build the dialog on its own and to put rows in directly. The class runs once per data source.
class DocumentDialog : public DocumentsFixture {
protected:
    void SetUp() override {
        DocumentsFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFailure())
            return;
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
    }
    void TearDown() override {
        // The windows go first, while what the base fixture set up for them still exists.
        area.reset();
        DocumentsFixture::TearDown();
    }
    // Opens the patient's record in a window and adds the documents page to its tabs. The area
    // takes over the window and the window the page, so callers must not delete either. The page
    // is created by its class name through the registry.
    TABCONTROLDOCUMENTS* openPage(qint64 patient) {
        auto* owner = new DWDOCUMENTSOWNER;
        area->addSubWindow(owner);
        RecordOpening opening;
        opening.mode = 2;
        opening.key = patient;
        EXPECT_TRUE(owner->OPEN(opening));
        auto* page = qobject_cast<TABCONTROLDOCUMENTS*>(ClassRegistry::create(QStringLiteral("TABCONTROLDOCUMENTS"), owner));
        owner->tabs()->addTab(page, QStringLiteral("TABCONTROLDOCUMENTS"));
        owner->show();
        return page;
    }
    // The dialog opened as the documents list opens it: {mode, patient, row, key, owner class}.
    std::unique_ptr<VELTODOCDIALOG> dialogFor(int mode, qint64 patient, qint64 row) {
        // Mode 1 starts a new document, 2 edits and 3 views one. A new document has no row yet, so
        // callers pass 0 for it.
        auto dialog = std::make_unique<VELTODOCDIALOG>();
        EXPECT_TRUE(dialog->INIT(QVariantList{mode, patient, row, QStringLiteral("ID"),
                                              QStringLiteral("TABCONTROLDOCUMENTS")}));
        return dialog;
    }
    // Writes the row past the dialog, with values the tests can recognise: doctor 2 and the
    // comment 'old'. The returned MAX(ID) is the new row as long as ids grow and nobody else
    // inserts in between.
    qint64 addDocument(qint64 patient, const QString& file) {
        run(QStringLiteral("INSERT INTO Documents (ACode, DocDate, DoctorID, CategoryID, DocFile, Comments) "
                           "VALUES (?, '2024-03-05 00:00:00.000', 2, 5, ?, 'old')"),
            {patient, file});
        return count(QStringLiteral("SELECT MAX(ID) FROM Documents"));
    }
    std::unique_ptr<QMdiArea> area;
};

// What a way of linking does in the open dialog, and the path it links.
struct LinkWay {
    const char* name;
    std::function<QString(DocumentDialog&)> prepare; // answers queued, the path expected
    // Works the control that starts this way. The dialogs it opens meet the answers queued by
    // prepare, so prepare has to run first.
    std::function<void(QDialog&)> link;
};

// Takes each way from the button on the patient's page to the stored row. Two functions make up a
// way: one creates the file and queues the answers, the other clicks. One page serves them all, so
// each must add exactly one row to those before it.
TEST_P(DocumentDialog, EachWayOfLinkingStoresOneRowFromThePatientsPage)
{
    testenv::useSaneTestDevices();
    useFolders();
    const QList<LinkWay> ways = {
        {"file picked in the file dialog",
         [](DocumentDialog& t) {
             const QString file = t.touch(t.documents + QStringLiteral("/letter.pdf"));
             expectModal([file](QDialog& d) {
                 // The cast to a reference throws if some other dialog turns up, which fails the
                 // test instead of answering the wrong window.
                 auto& picker = dynamic_cast<QFileDialog&>(d);
                 EXPECT_EQ(picker.windowTitle(), QStringLiteral("Σχετικό Αρχείο Εγγράφου..."));
                 picker.selectFile(file);
                 d.accept();
                 return int(QDialog::Accepted);
             });
             return file;
         },
         [](QDialog& d) { follow(&d, "HYPERLINKDISK"); }},
        {"typed path",
         [](DocumentDialog& t) {
             const QString file = t.touch(t.documents + QStringLiteral("/typed/report.odt"));
             // Two answers in the order the dialogs open: first the chooser, then the input that
             // its paste button brings up while the chooser is still open.
             expectModal([](QDialog& chooser) {
                 click(&chooser, "BUTTON_CONNECT_PASTE");
                 return chooser.result();
             });
             expectModal([file](QDialog& input) {
                 // The two blanks in front are not part of the expected path, so the dialog has to
                 // strip them.
                 type(&input, "PASTEPATH", QStringLiteral("  ") + file);
                 click(&input, "OKBUTTON");
                 return input.result();
             });
             return file;
         },
         [](QDialog& d) { click(&d, "LINKFILEBUTTON"); }},
        {"recently saved e-mail",
         [](DocumentDialog& t) {
             // The file has just been created in a subfolder of the mail folder, so it is recent
             // and OK on the list takes it.
             const QString file = t.touch(t.mail + QStringLiteral("/inbox/today.eml"));
             expectModal([](QDialog& list) {
                 click(&list, "OKBUTTON");
                 return list.result();
             });
             return file;
         },
         [](QDialog& d) { follow(&d, "HYPERLINKEMAILEML"); }},
        {"scan",
         [](DocumentDialog& t) {
             expectModal([](QDialog& scan) {
                 auto* scanner = scan.findChild<VELTOSCANNER*>(QStringLiteral("SCANNER"));
                 // The spy exists before the click, so a scan that finishes quickly is not missed.
                 // OK waits for the finish signal, for at most 20 seconds.
                 QSignalSpy done(scanner, &VELTOSCANNER::SCANNERONFINISH);
                 click(&scan, "SCANBUTTON");
                 EXPECT_TRUE(done.wait(20000));
                 click(&scan, "OKBUTTON");
                 return scan.result();
             });
             // Patient 7 appears in the name padded to six digits, followed by a counter that
             // starts at 1. The canonical path is used because the folder may be reached through a
             // symbolic link.
             return QDir(t.documents).canonicalPath() + QStringLiteral("/Scan_Contact_000007_000001.PDF");
         },
         [](QDialog& d) { follow(&d, "HYPERLINKSCANNER"); }},
    };
    TABCONTROLDOCUMENTS* page = openPage(7);
    ASSERT_TRUE(page);
    qint64 rows = 0;
    for (const LinkWay& way : ways) {
        SCOPED_TRACE(way.name);
        QString expected;
        // Runs while the document dialog is open. The inner answers are queued here and not
        // outside, since by now the outer answer has been taken and the next dialog to open is the
        // one they are meant for.
        expectModal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Νέο Εγγραφο"));
            expected = way.prepare(*this);
            way.link(d);
            EXPECT_EQ(d.property("DOCFILE").toString(), expected);
            // Nothing is stored before OK.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), rows);
            click(&d, "OKBUTTONSTANDARD");
            return d.result();
        });
        click(page, "NEWBUTTON");
        // An answer left in the queue would mean that an expected dialog never opened.
        EXPECT_EQ(testenv::pendingModals(), 0);
        ++rows;
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), rows);
        // The page is expected to stand on the new row after OK, and its key is used for reading
        // the row back.
        const QString key = QString::number(page->currentKey().toLongLong());
        EXPECT_EQ(text(QStringLiteral("SELECT DocFile FROM Documents WHERE ID = ") + key), expected);
        // The date is today by the practice's clock, which may differ from the computer's, and is
        // stored with midnight as its time.
        EXPECT_EQ(text(QStringLiteral("SELECT DocDate FROM Documents WHERE ID = ") + key),
                  practiceNow().date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
        EXPECT_EQ(count(QStringLiteral("SELECT DoctorID FROM Documents WHERE ID = ") + key), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT ACode FROM Documents WHERE ID = ") + key), 7);
        ASSERT_FALSE(log.empty());
        // The newest log entry must be for this very row, so the key is compared as well as the
        // action.
        EXPECT_EQ(log.back().action, LOG_NEW_RECORD);
        EXPECT_EQ(log.back().key, key.toLongLong());
    }
    // The scanned file must still be on disk once its path has been stored.
    EXPECT_TRUE(QFileInfo::exists(documents + QStringLiteral("/Scan_Contact_000007_000001.PDF")));
}

// A dialog just shown gets the keyboard, as the window manager gives it.
void takeKeyboard(QWidget* window)
{
    window->activateWindow();
    // Activation comes from the window system some time after the request, and keys sent earlier
    // could meet no focus widget. The wait processes events until the window is active or the time
    // runs out.
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
}

// Tab until the control of that name has the focus (at most once round the
// window).
void tabTo(QWidget* window, const char* name)
{
    // Each Tab goes to whichever widget has the focus at that moment, so the real tab order is
    // followed. The limit of 60 ends the walk when the name is never reached, and the checks
    // behind it then report where the focus stopped.
    for (int step = 0; step < 60 && QApplication::focusWidget() &&
                       QApplication::focusWidget()->objectName() != QLatin1String(name);
         ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(QApplication::focusWidget()) << name;
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(name)) << window->windowTitle().toStdString();
}

// By keys alone, on each road through the link chooser (a typed path, a
// picked file, a cancel): the document dialog has the keyboard again when
// the chooser closes, with the focus on its "..." button; a comment typed
// and Return store the row with the visible OK, the dialog's one default.
TEST_P(DocumentDialog, ByKeysTheDialogGetsTheKeyboardBackFromTheChooserAndReturnStores)
{
    useFolders();
    // Both files are created up front, because the answers below capture their paths by value.
    const QString typed = touch(documents + QStringLiteral("/typed/keys.odt"));
    const QString picked = touch(documents + QStringLiteral("/picked.pdf"));
    TABCONTROLDOCUMENTS* page = openPage(8);
    ASSERT_TRUE(page);
    struct Road {
        const char* name;
        const char* button;  // of the chooser
        std::function<void()> inner; // what the inner dialog is answered
        // An empty path marks the cancelled road, where nothing may be linked or stored.
        QString expected;
    };
    const QList<Road> roads = {
        {"typed", "BUTTON_CONNECT_PASTE",
         [typed] {
             expectModal([typed](QDialog& input) {
                 // The text goes to whatever has the focus, with no search for the field by name:
                 // the input must open with the cursor in its path edit.
                 takeKeyboard(&input);
                 testenv::typeText(QApplication::focusWidget(), typed);
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                 return input.result();
             });
         },
         typed},
        {"picked", "BUTTON_CONNECT_DISK",
         [picked] {
             expectModal([picked](QDialog& d) {
                 dynamic_cast<QFileDialog&>(d).selectFile(picked);
                 d.accept();
                 return int(QDialog::Accepted);
             });
         },
         picked},
        {"cancelled", "CANCELBUTTON", [] {}, QString()},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        expectModal([&](QDialog& d) {
            takeKeyboard(&d);
            tabTo(&d, "LINKFILEBUTTON");
            // Queued inside the document dialog's answer, just before Return on the "..." button
            // opens the chooser.
            expectModal([&](QDialog& chooser) {
                takeKeyboard(&chooser);
                tabTo(&chooser, road.button);
                // The inner answer is queued last, once the chooser has taken its own. For the
                // cancelled road this adds nothing, since no further dialog opens.
                road.inner();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                return chooser.result();
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // The chooser has closed, but its parent becomes active again with a delay, so this
            // waits before the focus is judged.
            EXPECT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
            EXPECT_TRUE(QApplication::focusWidget() &&
                        QApplication::focusWidget()->objectName() == QLatin1String("LINKFILEBUTTON"));
            EXPECT_EQ(d.property("DOCFILE").toString(), road.expected);
            // With nothing linked the dialog is left by Escape, and the count after it must be
            // unchanged.
            if (road.expected.isEmpty()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                return d.result();
            }
            tabTo(&d, "DOCCOMMENTS");
            testenv::typeText(QApplication::focusWidget(), QString::fromUtf8("με πλήκτρα"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(d.isVisible()) << "Return pressed OK";
            return d.result();
        });
        // Counted before the click on NEWBUTTON; the answer above is queued at this point but has
        // not yet run.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Documents"));
        click(page, "NEWBUTTON");
        EXPECT_EQ(testenv::pendingModals(), 0);
        if (road.expected.isEmpty()) {
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), before);
            // No row was added on this road, so the page has no new key to read back.
            continue;
        }
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), before + 1);
        const QString key = QString::number(page->currentKey().toLongLong());
        EXPECT_EQ(text(QStringLiteral("SELECT DocFile FROM Documents WHERE ID = ") + key), road.expected);
        EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE ID = ") + key),
                  QString::fromUtf8("με πλήκτρα"));
    }
}

// The column holds 200 characters: a longer path is refused where it is
// chosen, and blanks around a typed path do not count against it.
TEST_P(DocumentDialog, PathsAreMeasuredWithoutTheirBlanksWhereTheyAreChosen)
{
    useFolders();
    // Pads the file name until the whole path has the wanted length; the 4 is for ".pdf". With a
    // folder of 50 characters including its slash, 200 gives 146 letters p.
    const auto fileOfLength = [this](int length) {
        const QString folder = documents + QStringLiteral("/");
        return touch(folder + QString(length - int(folder.size()) - 4, u'p') + QStringLiteral(".pdf"));
    };
    const QString longest = fileOfLength(200);
    const QString tooLong = fileOfLength(201);
    // Checks the measure itself: the tests at the limit mean something only if the path really has
    // 200 characters.
    ASSERT_EQ(longest.size(), 200);
    auto dialog = dialogFor(1, 9, 0);
    dialog->show();

    // Picked in the file dialog: refused at once, the field keeps what it held.
    const auto pick = [](const QString& file) {
        expectModal([file](QDialog& d) {
            dynamic_cast<QFileDialog&>(d).selectFile(file);
            d.accept();
            return int(QDialog::Accepted);
        });
    };
    // The file dialog and the message are queued in that order, since the refusal appears after
    // the file dialog has closed.
    pick(tooLong);
    expectModal([](QDialog& box) {
        // The path wraps inside the box, none of it past its edge.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        EXPECT_TRUE(label && label->minimumSizeHint().width() <= label->width());
        return testenv::clickButton(QMessageBox::Ok)(box);
    });
    follow(dialog.get(), "HYPERLINKDISK");
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("200 χαρακτήρων")));
    // Nothing was linked before, so the refused path must leave the field empty.
    EXPECT_EQ(dialog->property("DOCFILE").toString(), QString());
    pick(longest);
    follow(dialog.get(), "HYPERLINKDISK");
    EXPECT_EQ(dialog->property("DOCFILE").toString(), longest);

    // Typed with blanks around it: taken whole; one character more is refused at OK.
    const auto typed = [](const QString& path, bool refused) {
        // The lambda just queues answers; the click on LINKFILEBUTTON after each call opens the
        // chooser that takes the first of them.
        expectModal([](QDialog& chooser) {
            click(&chooser, "BUTTON_CONNECT_PASTE");
            return chooser.result();
        });
        expectModal([path, refused](QDialog& input) {
            // With three blanks on each side, a path of 200 comes in as 206 characters, so it must
            // be trimmed before it is measured.
            type(&input, "PASTEPATH", QStringLiteral("   ") + path + QStringLiteral("   "));
            if (refused) {
                // Queued right before the click, because the message opens inside it. The input
                // must stay open after the refusal, so that the path could still be corrected, and
                // is then cancelled.
                expectModal(testenv::clickButton(QMessageBox::Ok));
                click(&input, "OKBUTTON");
                EXPECT_TRUE(input.isVisible());
                EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("200 χαρακτήρων")));
                click(&input, "CANCELBUTTON");
            } else {
                click(&input, "OKBUTTON");
            }
            return input.result();
        });
    };
    typed(tooLong, true);
    click(dialog.get(), "LINKFILEBUTTON");
    // The refused path leaves the file linked earlier in place.
    EXPECT_EQ(dialog->property("DOCFILE").toString(), longest);
    // Emptied first: the field already holds the same path from the pick, and the next check would
    // pass without anything having been typed.
    dialog->setProperty("DOCFILE", QString());
    typed(longest, false);
    click(dialog.get(), "LINKFILEBUTTON");
    EXPECT_EQ(dialog->property("DOCFILE").toString(), longest);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(DocumentDialog, EditWritesThatRowOnlyAndCancelWritesNothing)
{
    // Two rows of different patients: a save that missed its key condition would show in the
    // second.
    const qint64 mine = addDocument(7, QStringLiteral("/data/docs/a.pdf"));
    const qint64 other = addDocument(8, QStringLiteral("/data/docs/b.pdf"));
    {
        auto dialog = dialogFor(2, 7, mine);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Μεταβολή Εγγράφου"));
        EXPECT_EQ(dialog->DOCFILE(), QStringLiteral("/data/docs/a.pdf"));
        EXPECT_EQ(dialog->DOCMASTERNAME(), QStringLiteral("ΑΣΘΕΝΗΣ 7"));
        // 2 is the doctor of the stored row, while a new document starts with 1, so the dialog
        // shows the row and not its defaults.
        EXPECT_EQ(dialog->DOCUSERID(), 2);
        // The apostrophes would end a quoted SQL literal early if the text were put into the
        // statement unescaped.
        type(dialog.get(), "DOCCOMMENTS", QStringLiteral("O'Brien's letter"));
        dialog->setDOCDATE(QDate(2024, 3, 6));
        click(dialog.get(), "OKBUTTONSTANDARD");
        EXPECT_TRUE(dialog->LOKPRESSED);
    }
    EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE ID = ") + QString::number(mine)),
              QStringLiteral("O'Brien's letter"));
    EXPECT_EQ(text(QStringLiteral("SELECT DocDate FROM Documents WHERE ID = ") + QString::number(mine)),
              QStringLiteral("2024-03-06 00:00:00.000"));
    EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE ID = ") + QString::number(other)),
              QStringLiteral("old"));
    // One entry for one saved edit; the rows written directly by addDocument add none.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, LOG_EDIT);
    EXPECT_EQ(log[0].key, mine);

    // Cancel after changes, a new one given up, and view mode: nothing written.
    for (int mode : {1, 2, 3}) {
        auto dialog = dialogFor(mode, 7, mode == 1 ? 0 : mine);
        type(dialog.get(), "DOCCOMMENTS", QStringLiteral("never"));
        // View mode is left by OK, and even so LOKPRESSED stays false, since nothing was saved.
        click(dialog.get(), mode == 3 ? "OKBUTTONSTANDARD" : "CANCELBUTTON");
        EXPECT_FALSE(dialog->LOKPRESSED);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE Comments = 'never'")), 0);

    // Another workstation changed the row meanwhile: its change stays.
    auto late = dialogFor(2, 7, mine);
    // Comes after the dialog has read the row, so the dialog is holding old values when OK is
    // pressed.
    run(QStringLiteral("UPDATE Documents SET Comments = 'elsewhere' WHERE ID = ?"), {mine});
    type(late.get(), "DOCCOMMENTS", QStringLiteral("mine"));
    // Yes gives up the entries made here in favour of the other change. The next test takes the
    // opposite answer.
    expectModal(testenv::clickButton(QMessageBox::Yes));
    click(late.get(), "OKBUTTONSTANDARD");
    EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE ID = ") + QString::number(mine)),
              QStringLiteral("elsewhere"));
}

// Another workstation at the same rows: its change of the row asks, and No
// stays for an OK that stores the entries beside that change; the patient
// deleted there refuses a new document, so none is left without its patient.
TEST_P(DocumentDialog, AnotherWorkstationsChangeOrDeleteMeetsTheOk)
{
    const qint64 mine = addDocument(7, QStringLiteral("/data/docs/a.pdf"));
    auto late = dialogFor(2, 7, mine);
    // The other change is to the date while this dialog changes the comment. Both survive below,
    // so the save must not write back the old date it had loaded.
    run(QStringLiteral("UPDATE Documents SET DocDate = '2024-04-01 00:00:00.000' WHERE ID = ?"), {mine});
    type(late.get(), "DOCCOMMENTS", QStringLiteral("mine"));
    expectModal(testenv::clickButton(QMessageBox::No));
    click(late.get(), "OKBUTTONSTANDARD");
    EXPECT_FALSE(late->LOKPRESSED) << "stays with the entries";
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("Αλλος χρήστης")));
    // No answer is queued this time: the question about the other change was settled at the first
    // OK and must not come again.
    click(late.get(), "OKBUTTONSTANDARD"); // asked once
    EXPECT_TRUE(late->LOKPRESSED);
    EXPECT_EQ(text(QStringLiteral("SELECT Comments FROM Documents WHERE ID = ") + QString::number(mine)),
              QStringLiteral("mine"));
    EXPECT_EQ(text(QStringLiteral("SELECT DocDate FROM Documents WHERE ID = ") + QString::number(mine)),
              QStringLiteral("2024-04-01 00:00:00.000"));

    // The dialog opens while patient 9 still exists, so the missing patient is met at OK and not
    // at opening.
    auto orphan = dialogFor(1, 9, 0);
    run(QStringLiteral("DELETE FROM Asthen WHERE ACode = 9"));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(orphan.get(), "OKBUTTONSTANDARD");
    EXPECT_FALSE(orphan->LOKPRESSED);
    EXPECT_TRUE(testenv::shownModals().join(u'|').contains(QStringLiteral("δεν υπάρχει πλέον")))
        << testenv::shownModals().join(u'|').toStdString();
    // Checked in the table as well, since a refusal that came after the insert would leave a
    // document without its patient.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents WHERE ACode = 9")), 0);
    EXPECT_EQ(testenv::pendingModals(), 0);
}

TEST_P(DocumentDialog, TheChecksAndTheRightsBeforeSaving)
{
    struct Case {
        const char* name;
        std::function<void(VELTODOCDIALOG&)> change;
        QString message; // shown at OK; empty: saved
    };
    // The long path is '/' and 200 letters, 201 in all. It is put straight into the control and so
    // gets past the check where paths are chosen, leaving the one at OK to catch it. The last case
    // shows that a document needs no file.
    const QList<Case> cases = {
        {"no date", [](VELTODOCDIALOG& d) { d.setDOCDATE(QDate()); },
         QStringLiteral("Προσοχή: Πρέπει να συμπληρώσετε την Ημερομηνία")},
        {"no doctor", [](VELTODOCDIALOG& d) { d.setDOCUSERID(0); },
         QStringLiteral("Προσοχή: Πρέπει να συμπληρώσετε τον Ιατρός")},
        {"a path of 201 characters", [](VELTODOCDIALOG& d) { d.OCONTROL_DOCFILE->setText(QLatin1Char('/') + QString(200, u'a')); },
         QStringLiteral("Προσοχή: Το έγγραφο \"/aaa")},
        {"no path at all", [](VELTODOCDIALOG&) {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = dialogFor(1, 9, 0);
        // A new document starts with today's date, doctor 1 and the patient it was opened for. The
        // cases that take away a value therefore each break a single rule.
        EXPECT_EQ(dialog->DOCDATE(), practiceNow().date());
        EXPECT_EQ(dialog->DOCUSERID(), 1);
        EXPECT_EQ(dialog->DOCMASTERID(), 9);
        c.change(*dialog);
        if (!c.message.isEmpty())
            expectModal(testenv::clickButton(QMessageBox::Ok));
        click(dialog.get(), "OKBUTTONSTANDARD");
        EXPECT_EQ(dialog->LOKPRESSED, c.message.isEmpty());
        if (!c.message.isEmpty()) {
            // Just the start is compared, because the rest of the message may quote the path.
            EXPECT_TRUE(testenv::shownModals().last().startsWith(c.message)) << testenv::shownModals().last().toStdString();
        }
    }
    // One of the four cases has no message, so exactly one row has been stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), 1);
    // Trimmed, so that an empty path may be stored either as an empty text or as blanks.
    EXPECT_EQ(text(QStringLiteral("SELECT DocFile FROM Documents")).trimmed(), QString());

    // A user without the right to save, and an application object that does
    // not answer the rights question: no access, nothing saved.
    application->mayEditDocuments = false;
    auto refused = dialogFor(1, 9, 0);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(refused.get(), "OKBUTTONSTANDARD");
    EXPECT_FALSE(refused->LOKPRESSED);
    // The fixture's application object goes before the plain one is made, so that the new one is
    // the object the dialog asks.
    application.reset();
    testenv::TestApplication bare;
    auto silent = dialogFor(1, 9, 0);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(silent.get(), "OKBUTTONSTANDARD");
    EXPECT_FALSE(silent->LOKPRESSED);
    // Still the single row from the cases above: neither refusal stored anything.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Documents")), 1);
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Δεν έχετε πρόσβαση")));
}

// A date outside the years a date column holds never reaches the row, typed
// or pasted: left by Tab it is emptied and told, and OK then asks for a date;
// OK pressed with it still in the edit refuses it. The bounds are stored.
TEST_P(DocumentDialog, ADateOutsideTheStoredYearsIsEmptiedOnLeavingAndNeverStored)
{
    struct Case {
        // Typed dates are given as bare digits and pasted ones with their dashes, so both ways
        // into the edit are covered.
        const char* entered;
        bool pasted;
        bool leaveByTab;
        const char* told;   // the message at leaving or at OK; "" none
        const char* stored; // DocDate after OK; "" nothing stored
    };
    const char* range = "Προσοχή...: Η ημερομηνία πρέπει να είναι από 01-01-1753 έως 31-12-7900 : ";
    const char* noDate = "Προσοχή: Πρέπει να συμπληρώσετε την Ημερομηνία";
    // The refused dates lie one day outside the bounds: 31-12-1752 before 01-01-1753, and
    // 01-01-7901 after 31-12-7900. Each is tried once leaving by Tab and once with OK pressed
    // straight away. The accepted ones are the bounds themselves.
    const Case cases[] = {
        {"31121752", false, true, range, ""},
        {"01-01-7901", true, true, range, ""},
        {"31121752", false, false, range, ""},
        {"01-01-7901", true, false, range, ""},
        {"01011753", false, true, "", "1753-01-01 00:00:00.000"},
        {"31-12-7900", true, false, "", "7900-12-31 00:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entered) + (c.leaveByTab ? " and Tab" : " and OK"));
        // The table is emptied for each case, so that MAX(DocDate) at the end can come from this
        // case alone.
        run(QStringLiteral("DELETE FROM Documents"));
        auto dialog = dialogFor(1, 9, 0);
        dialog->show();
        // The edit receives real focus changes while its window is active, and the date is judged
        // on leaving.
        QApplication::setActiveWindow(dialog.get());
        RIGHTSLE* date = dialog->OCONTROL_DOCDATE;
        date->setFocus();
        // A new document already shows today's date, so it is deleted before the other one is
        // entered.
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        if (c.pasted)
            testenv::pasteText(date, QString::fromLatin1(c.entered));
        else
            testenv::typeText(date, QString::fromLatin1(c.entered));
        // Read now because leaving empties the edit, and the message ends with the date as it was
        // displayed.
        const QString shown = date->displayText().trimmed();
        // The messages pile up over the cases; this is the index at which this case's first one
        // will appear.
        const int before = int(testenv::shownModals().size());
        if (c.leaveByTab) {
            if (*c.told)
                expectModal(testenv::clickButton(QMessageBox::Ok));
            QTest::keyClick(date, Qt::Key_Tab);
            QApplication::processEvents(); // judged once the focus has settled
            if (*c.told) {
                EXPECT_EQ(testenv::shownModals().value(before), QString::fromUtf8(c.told) + shown);
                EXPECT_FALSE(date->controlValue().toDate().isValid()) << "emptied";
                EXPECT_EQ(QApplication::focusWidget(), date);
                // The first answer was used up at Tab. The edit is empty now, so OK brings a
                // second message, checked further down at before + 1.
                expectModal(testenv::clickButton(QMessageBox::Ok)); // OK asks for the date
            }
        } else if (*c.told) {
            expectModal(testenv::clickButton(QMessageBox::Ok));
        }
        click(dialog.get(), "OKBUTTONSTANDARD");
        QApplication::processEvents();
        // A first character other than the terminating zero means that a date is expected in the
        // table, and so that OK has saved.
        EXPECT_EQ(dialog->LOKPRESSED, *c.stored != 0);
        if (*c.told && !c.leaveByTab)
            EXPECT_EQ(testenv::shownModals().value(before), QString::fromUtf8(c.told) + shown);
        if (*c.told && c.leaveByTab)
            EXPECT_TRUE(testenv::shownModals().value(before + 1).startsWith(QString::fromUtf8(noDate)));
        // MAX over an empty table gives NULL, which COALESCE turns into the empty text that the
        // cases use for nothing stored.
        EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(MAX(DocDate), '') FROM Documents")), QString::fromLatin1(c.stored));
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
}

TEST_P(DocumentDialog, WaysThatNeedAFolderOrARecordSaySo)
{
    // The ending that the messages have in common. What comes before the colon is left out of the
    // comparison.
    const QString folderMessage = QStringLiteral(": Πρέπει να ορίσετε Κατάλογο Αναζήτησης Εγγράφων στις Τοπικές Ρυθμίσεις.");
    auto dialog = dialogFor(1, 7, 0);
    // No folder has been set up at this point, so each of the three ways has to stop with the
    // message.
    for (const char* link : {"HYPERLINKSCANNER", "HYPERLINKEMAILMSG", "HYPERLINKEMAILEML"}) {
        expectModal(testenv::clickButton(QMessageBox::Ok));
        follow(dialog.get(), link);
        EXPECT_TRUE(testenv::shownModals().last().endsWith(folderMessage)) << link;
    }
    // The documents folder alone does not open the e-mail ways.
    useFolders(true, false);
    // A new dialog is built after the folder setting has changed, instead of reusing the one
    // opened without it.
    auto withDocuments = dialogFor(1, 7, 0);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    follow(withDocuments.get(), "HYPERLINKEMAILMSG");
    EXPECT_TRUE(testenv::shownModals().last().endsWith(folderMessage));
    // No record: the scanner is not offered.
    auto tool = std::make_unique<VELTODOCDIALOG>();
    // Patient 0 stands for no record. The documents folder is set by now, so the message is about
    // the record and not about the folder.
    ASSERT_TRUE(tool->INIT(QVariantList{1, 0, 0, QStringLiteral("ID"), QStringLiteral("TABCONTROLDOCUMENTS")}));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    follow(tool.get(), "HYPERLINKSCANNER");
    EXPECT_EQ(testenv::shownModals().last(),
              QStringLiteral("Προσοχή: Δεν έχει επιλεχθεί εγγραφή για την ενότητα \"Contact\"."));
    EXPECT_TRUE(withDocuments->DOCFILE().isEmpty());
}

TEST_P(DocumentDialog, TheOpenFileButtonOpensOnlyDocuments)
{
    QList<QUrl> opened;
    // Replaces the desktop's file opening for this test: the first function names a viewer for a
    // file, the second notes the address and reports success, so no program is started.
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                             [&opened](const QUrl& url) {
                                 opened << url;
                                 return true;
                             }});
    const QString letter = touch(documents + QStringLiteral("/letter.pdf"), "%PDF-1.4\n");
    const QString program = touch(documents + QStringLiteral("/run.sh"), "#!/bin/sh\n");
    // The script is made executable as well, so both its content and its permissions mark it as a
    // program.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto dialog = dialogFor(1, 7, 0);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(dialog.get(), "OPENRELATIVEFILEBUTTON");
    EXPECT_TRUE(testenv::shownModals().last().endsWith(QStringLiteral("Δεν έχετε επιλέξει αρχείο")));
    dialog->setDOCFILE(letter);
    // No answer is queued for the letter: it must open without a message.
    click(dialog.get(), "OPENRELATIVEFILEBUTTON");
    dialog->setDOCFILE(program);
    expectModal(testenv::clickButton(QMessageBox::Ok));
    click(dialog.get(), "OPENRELATIVEFILEBUTTON");
    // The backend is process-wide and refers to the local list, so it has to be taken out before
    // that list goes out of scope.
    desktopopen::setBackend({});
    // Exactly one address: neither the empty path nor the script reached the desktop.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(letter)});
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Το πρόγραμμα δεν ανοίγει το ( ") + program))
        << testenv::shownModals().last().toStdString();
}

TEST_P(DocumentDialog, CaptionsAndLinksOfThePatientsForm)
{
    auto dialog = dialogFor(1, 7, 0);
    EXPECT_EQ(dialog->NMASTERLINK, 19);
    EXPECT_EQ(dialog->CTABLENAME, QStringLiteral("Documents"));
    // The prepared insert carries just the link to the patient, here key 7.
    EXPECT_EQ(dialog->CINSERTINTO, QStringLiteral("INSERT INTO Documents( ACode ) VALUES ( 7 )"));
    const auto label = [&](const char* name) { return dialog->findChild<QLabel*>(QString::fromLatin1(name)); };
    EXPECT_EQ(label("TXTMASTER")->text(), QStringLiteral("Επαφή"));
    EXPECT_EQ(label("TXTUSER")->text(), QStringLiteral("Ιατρός"));
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("OPENRELATIVEFILEBUTTON"))->text(), QStringLiteral(" Αρχείο"));
    EXPECT_TRUE(label("HYPERLINKEMAILMSG")->text().contains(QStringLiteral("Outlook&nbsp;&nbsp;e-mail")));
    // isHidden asks about the control itself; isVisible would also be false merely because the
    // dialog is not on the screen.
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("GENERATEBUTTON"))->isHidden());
    EXPECT_TRUE(label("HYPERLINKSYMBOLS")->isHidden());
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("OKBUTTONTOOL"))->isHidden());
    // The path cannot be typed into this field, which is why typed paths go through the chooser
    // and its input dialog.
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("DOCFILE"))->isReadOnly());
    // The patient's names come from the application object; the lists are sorted, blank first.
    auto* doctors = dialog->findChild<QComboBox*>(QStringLiteral("DOCUSERID"));
    EXPECT_EQ(doctors->itemText(0), QStringLiteral(" "));
    EXPECT_EQ(doctors->itemText(1), QStringLiteral("ΙΑΤΡΟΣ Α"));
    // An owner the edition does not know: the dialog says so and does not open.
    VELTODOCDIALOG stranger;
    // INIT reports the unknown owner class with a message and returns false, so a caller has to
    // check its result before showing the dialog.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    EXPECT_FALSE(stranger.INIT(QVariantList{2, 7, 1, QStringLiteral("DId"), QStringLiteral("TABCONTROLCASESDOCUMENTS")}));
}

// Every test of the suite runs once for each configured data source, with the source's name in the
// test name.
INSTANTIATE_TEST_SUITE_P(Servers, DocumentDialog, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace

#include "DocumentDialogTest.moc"
