// The small dialogs of the office subsystem as a user drives them: the memo
// edit dialog, the declension dialogs on an owner's record, the rich-text
// custom control, and the picker of the documents open in the office
// programs over the desktop's recently used files.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/TestEnv.h"
#include "common/Typing.h"
#include "grid/VeltoBBrowser.h"
#include "office/DeclensionDialogs.h"
#include "office/MemoEditDialog.h"
#include "office/OpenDocumentsPicker.h"
#include "office/TextControls.h"
#include "office/TextEditorCustomControl.h"
#include "office/TextEditorDialog.h"
#include "platform/office/XmlEdit.h"
#include "platform/rtf/RtfReader.h"

using testenv::expectModal;

namespace {

// An owner's row: what the dialogs read and write by column name.
struct FakeRecord {
    QHash<QString, QVariant> values;
    // Keeps the columns in the order they were written. A test can thus tell a column written with
    // its old value from one left alone; values put straight into the hash are not noted here.
    QStringList written;
    // Both functions hold this record's address, so the record must outlive the dialog that gets
    // them and must not be moved meanwhile. The tests declare it before the dialog for that
    // reason. A column that was not set reads as an invalid QVariant.
    RecordAccess access() {
        return {[this](const QString& c) { return values.value(c); },
                [this](const QString& c, const QVariant& v) {
                    values.insert(c, v);
                    written << c;
                }};
    }
};

void press(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    // The ASSERT leaves only this helper, not the test that called it: a missing button is
    // reported and the caller goes on.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

QLineEdit* box(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

QComboBox* choice(QDialog& dialog, const char* name) {
    return dialog.findChild<QComboBox*>(QLatin1String(name));
}

void choose(QComboBox* combo, int code) {
    // Chooses by the code stored with the entry, not by its text or place. A code that is not in
    // the list gives index -1, which leaves nothing chosen.
    combo->setCurrentIndex(combo->findData(code));
}

// Points the desktop's data folder at the test's own, with its list of
// recently used files.
class RecentFiles {
public:
    // The variable belongs to the whole process, so its old value is kept for the destructor. The
    // object has to exist before the code under test looks for the list.
    RecentFiles() : m_saved(qgetenv("XDG_DATA_HOME")) {
        m_home = QDir(testenv::root()).filePath(QStringLiteral("xdg"));
        QDir().mkpath(m_home);
        qputenv("XDG_DATA_HOME", m_home.toUtf8());
    }
    ~RecentFiles() { qputenv("XDG_DATA_HOME", m_saved); }
    // Writes the list: each file (created unless `missing`) with its time of
    // use, its bookmark holding `more` attributes beside its own four.
    QString add(const QString& name, const QString& modified, bool missing = false, int more = 0) {
        const QString path = QDir(testenv::root()).filePath(name);
        if (!missing) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
        }
        // The extra attributes are named x0, x1 and so on because XML does not allow a name twice
        // in one element.
        QString attributes;
        for (int i = 0; i < more; ++i)
            attributes += QStringLiteral(" x%1=\"1\"").arg(i);
        // Entries collect over the calls and the whole list is written anew each time, in the
        // order of adding and not of time. The three values go into one arg() call: an encoded
        // path is full of percent signs, and chained calls could take one such as %20 for a place
        // to fill.
        m_entries << QStringLiteral("<bookmark href=\"%1\" added=\"2026-01-01T08:00:00Z\" modified=\"%2\" "
                                    "visited=\"%2\"%3><info><metadata owner=\"http://freedesktop.org\"/></info>"
                                    "</bookmark>")
                         .arg(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), modified, attributes);
        QFile list(m_home + QStringLiteral("/recently-used.xbel"));
        list.open(QIODevice::WriteOnly);
        list.write(("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\" "
                    "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">" +
                    m_entries.join(QString()) + "</xbel>")
                       .toUtf8());
        return path;
    }

private:
    QByteArray m_saved;
    QString m_home;
    QStringList m_entries;
};

} // namespace

TEST(MemoEditDialog, OkKeepsTheTextExitAndEscapeLeaveTheRecord) {
    FakeRecord record;
    record.values.insert("XMEMO", QStringLiteral("πρώτη γραμμή"));
    VELTOEDITMEMODIALOG dialog(nullptr, QStringLiteral("Σχόλια ασθενούς"), record.access());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Σχόλια ασθενούς"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("OKBUTTON")->text(), QStringLiteral("ΟΚ"));
    // SHOW blocks until the dialog closes, so what the user does is queued first and runs while
    // the dialog is open. The handler returns the dialog's result.
    expectModal([](QDialog& d) {
        auto* memo = d.findChild<QPlainTextEdit*>("XMEMO");
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("πρώτη γραμμή"));
        // The cursor goes to the end first; otherwise the new line and the typed word would not
        // follow the text already there.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        testenv::typeText(memo, QStringLiteral("δεύτερη"));
        press(d, "OKBUTTON");
        return d.result();
    });
    dialog.SHOW();
    EXPECT_TRUE(dialog.LOKPRESSED);
    EXPECT_EQ(dialog.XMEMO(), QStringLiteral("πρώτη γραμμή\nδεύτερη"));
    EXPECT_EQ(record.values.value("XMEMO"), QStringLiteral("πρώτη γραμμή\nδεύτερη"));

    // Both ways out are tried after typing, so that there is a change to lose. An empty list of
    // written columns is stricter than an unchanged value, since it also rules out writing the old
    // text back.
    for (const bool escape : {false, true}) {
        FakeRecord kept;
        kept.values.insert("XMEMO", QStringLiteral("όπως ήταν"));
        VELTOEDITMEMODIALOG again(nullptr, QStringLiteral("Σχόλια"), kept.access());
        expectModal([escape](QDialog& d) {
            auto* memo = d.findChild<QPlainTextEdit*>("XMEMO");
            testenv::typeText(memo, QStringLiteral("αλλαγή"));
            if (escape)
                QTest::keyClick(memo, Qt::Key_Escape);
            else
                press(d, "CANCELBUTTON");
            return d.result();
        });
        again.SHOW();
        EXPECT_FALSE(again.LOKPRESSED);
        EXPECT_TRUE(kept.written.isEmpty());
    }
}

TEST(DeclensionDialogs, ThePersonsSuggestionFillsOnlyEmptyBoxes) {
    struct Case {
        const char* name;
        int sex;
        const char* first;
        const char* last;
        const char* filledSurnameAccusative; // typed before the suggestion
        QStringList expected;                 // first acc, first voc, last acc, last voc
    };
    // In the third row the surname's accusative already holds Ζ., so the suggestion skips that box
    // and still fills the other three. An empty first name gives empty forms without holding up
    // the surname.
    const Case cases[] = {
        {"man", 1, "Γιάννης", "Παπαδόπουλος", "", {"Γιάννη", "Γιάννη", "Παπαδόπουλο", "Παπαδόπουλε"}},
        {"woman", 2, "Μαρία", "Παπαδοπούλου", "", {"Μαρία", "Μαρία", "Παπαδοπούλου", "Παπαδοπούλου"}},
        {"a filled box keeps its text", 1, "Νίκος", "Ζαχαρίου", "Ζ.", {"Νίκο", "Νίκο", "Ζ.", "Ζαχαρίου"}},
        {"no first name", 1, "", "Κωνσταντίνου", "", {"", "", "Κωνσταντίνου", "Κωνσταντίνου"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRecord record;
        DLGNOUNSPERSON dialog(nullptr, record.access());
        dialog.SFLD_FNAME_ONOMASTIKI = "FIRSTNAME";
        dialog.SFLD_LNAME_ONOMASTIKI = "LASTNAME";
        record.values = {{"FIRSTNAME", QString::fromUtf8(c.first)}, {"LASTNAME", QString::fromUtf8(c.last)},
                         {"NOUNLAITI", QString::fromUtf8(c.filledSurnameAccusative)}};
        // Loading comes after the column names are set and the record is filled, because the
        // dialog reads the two names from the columns given just above.
        dialog.DATALOAD();
        expectModal([&c](QDialog& d) {
            choose(choice(d, "SEXID"), c.sex);
            press(d, "SUGGESTBUTTON");
            // Read between the suggestion and OK, so this checks the boxes themselves; what OK
            // hands on is checked against the record afterwards.
            EXPECT_EQ((QStringList{box(d, "FAITIATIKI")->text(), box(d, "FKLITIKI")->text(),
                                   box(d, "LAITIATIKI")->text(), box(d, "LKLITIKI")->text()}),
                      c.expected);
            press(d, "OKBUTTON");
            return d.result();
        });
        dialog.SHOW();
        EXPECT_TRUE(dialog.LOKPRESSED);
        // The columns go out by case and then by name: sex, both accusatives, both vocatives. The
        // expected list runs by name first, so its index 3 is the surname's vocative.
        EXPECT_EQ(record.written, (QStringList{"NOUNSEXID", "NOUNFAITI", "NOUNLAITI", "NOUNFKLIT", "NOUNLKLIT"}))
            << "the nominatives are never written";
        EXPECT_EQ(record.values.value("NOUNSEXID").toInt(), c.sex);
        EXPECT_EQ(record.values.value("NOUNLKLIT").toString(), c.expected.at(3));
    }
}

TEST(DeclensionDialogs, NoSexOrGenderStopsOkAndSuggestionExitWritesNothing) {
    FakeRecord record;
    record.values = {{"FIRSTNAME", QStringLiteral("Γιάννης")}};
    DLGNOUNSPERSON person(nullptr, record.access());
    person.SFLD_FNAME_ONOMASTIKI = "FIRSTNAME";
    person.DATALOAD();
    expectModal([](QDialog& d) {
        press(d, "SUGGESTBUTTON");
        EXPECT_TRUE(box(d, "FAITIATIKI")->text().isEmpty());
        press(d, "OKBUTTON");
        // The result stays 0 while a dialog has not been finished, so this shows that OK was
        // refused.
        EXPECT_EQ(d.result(), 0) << "still open";
        // Something is typed before Escape, so that there is an edit which must not reach the
        // record.
        testenv::typeText(box(d, "FAITIATIKI"), QStringLiteral("Γιάννη"));
        QTest::keyClick(box(d, "FAITIATIKI"), Qt::Key_Escape);
        return d.result();
    });
    // The two message boxes open from inside the handler above, one for the suggestion and one for
    // OK, so their answers are queued behind it and before SHOW.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    person.SHOW();
    EXPECT_FALSE(person.LOKPRESSED);
    EXPECT_TRUE(record.written.isEmpty());
    const QStringList shown = testenv::shownModals();
    EXPECT_EQ(shown.filter(QStringLiteral("Πρέπει να ορίσετε το Φύλο")).size(), 2);

    // A company: one-word names decline by their gender, longer names stay.
    struct Case {
        const char* name;
        int gender;
        QString genitive, accusative;
    };
    // Ιατρική takes -ς in the genitive and keeps its accusative. The same word followed by
    // Εταιρεία is left whole in both cases, and so is the neuter Εργαστήριο.
    const Case companies[] = {
        {"Ιατρική", 2, "Ιατρικής", "Ιατρική"},
        {"Ιατρική Εταιρεία", 2, "Ιατρική Εταιρεία", "Ιατρική Εταιρεία"},
        {"Εργαστήριο", 3, "Εργαστήριο", "Εργαστήριο"},
    };
    for (const Case& c : companies) {
        SCOPED_TRACE(c.name);
        FakeRecord firm;
        DLGNOUNSCOMPANY company(nullptr, firm.access());
        company.SFLD_ONOMASTIKI = "CNAME";
        firm.values = {{"CNAME", QString::fromUtf8(c.name)}};
        company.DATALOAD();
        expectModal([&c](QDialog& d) {
            choose(choice(d, "GENDERID"), c.gender);
            press(d, "SUGGESTBUTTON");
            EXPECT_EQ(box(d, "GENIKI")->text(), c.genitive);
            EXPECT_EQ(box(d, "AITIATIKI")->text(), c.accusative);
            press(d, "OKBUTTON");
            return d.result();
        });
        company.SHOW();
        // Unchanged forms are written too: the list is the same for all three companies, whether
        // or not the name declined.
        EXPECT_EQ(firm.written, (QStringList{"NOUNGENDID", "NOUNGENIKI", "NOUNAITIAT"}));
    }
}

TEST(TextEditorCustomControl, ValueButtonsResizeAndContextMenu) {
    TEXTEDITORCUSTOMCONTROL control;
    control.resize(600, 400);
    control.show();
    EXPECT_EQ(control.GETVALUE(), QString()) << "an empty document is the empty value";
    control.SETVALUE(QStringLiteral("{\\rtf1 {\\b Ιστορικό}}"));
    // Compared as plain text, because the control gives back RTF of its own making, which need not
    // match the markup that was set.
    EXPECT_EQ(rtf::toPlainText(control.GETVALUE()), QStringLiteral("Ιστορικό"));
    control.SETVALUE(QString());
    EXPECT_TRUE(control.RICHEDITOCX()->document()->isEmpty());

    control.resize(800, 500);
    // The editor fills what the button bar leaves: it starts at 31 from the top, and 2 is taken
    // from the width (800 gives 798) and from the height below the bar.
    EXPECT_EQ(control.RICHEDITOCX()->geometry(), QRect(0, 31, 798, 500 - control.BUTTONBAROCX()->height() - 2));

    // Zoom edits the text in the editor dialog; Font opens the font dialog.
    control.SETVALUE(QStringLiteral("κείμενο"));
    expectModal([](QDialog& d) {
        // The cast to a reference throws if some other dialog opens, so the test cannot go on
        // typing into the wrong window.
        auto& editor = dynamic_cast<DDTEXTEDITOR&>(d);
        QTest::keyClick(editor.RICHEDITOCX(), Qt::Key_End, Qt::ControlModifier);
        testenv::typeText(editor.RICHEDITOCX(), QStringLiteral(" νέο"));
        press(d, "OKBUTTON");
        return d.result();
    });
    QTest::mouseClick(control.button("ButtonZoom"), Qt::LeftButton);
    EXPECT_EQ(control.RICHEDITOCX()->toPlainText(), QStringLiteral("κείμενο νέο"));
    expectModal(testenv::closeBox());
    QTest::mouseClick(control.button("ButtonFont"), Qt::LeftButton);
    // Nothing may be left in the queue: an answer still waiting would mean that a button did not
    // open its dialog.
    EXPECT_EQ(testenv::pendingModals(), 0);

    // The context menu's commands reach the control.
    auto* context = qobject_cast<VELTOTEXTEDITORCONTEXTMENU*>(control.RICHEDITOCX()->CONTEXTMENU());
    ASSERT_NE(context, nullptr);
    control.RICHEDITOCX()->selectAll();
    // The action is found by its caption, including the blank at its end. If the caption differs
    // nothing is triggered, and the check after the loop fails because the text is still there.
    for (QAction* a : context->shown()->QMENU()->actions())
        if (a->text() == QStringLiteral("Κοπή "))
            a->trigger();
    EXPECT_EQ(control.RICHEDITOCX()->toPlainText(), QString());

    // A value too large to show is told by the name of the field the control is.
    control.setObjectName(QStringLiteral("HISTORY"));
    // The name is set and the answer queued before the value is given, since SETVALUE itself shows
    // the box. The value is one character past the limit, the smallest that is refused.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    control.SETVALUE(QString(rtf::kMaxCharacters + 1, u'x'));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("«HISTORY»")))
        << testenv::shownModals().last().toStdString();
}

TEST(OpenDocumentsPicker, ListsRecentOfficeDocumentsNewestFirstAndReturnsTheChoice) {
    RecentFiles recent;
    // The files are added out of time order. By time they run letter (17th), sheet (16th), long
    // name (15th), older (10th). The photo and the deleted file are newer than all of them, so
    // they would come first if kind and existence were not looked at.
    const QString letter = recent.add(QStringLiteral("γράμμα.docx"), "2026-12-17T09:00:00Z");
    const QString older = recent.add(QStringLiteral("παλιό.odt"), "2026-12-10T09:00:00Z");
    const QString sheet = recent.add(QStringLiteral("τιμές.xlsx"), "2026-12-16T09:00:00Z");
    recent.add(QStringLiteral("photo.png"), "2026-12-17T10:00:00Z");
    recent.add(QStringLiteral("gone.docx"), "2026-12-17T11:00:00Z", true);
    const QString longName = recent.add(QString(70, QLatin1Char('x')) + QStringLiteral(".pptx"), "2026-12-15T09:00:00Z");

    EXPECT_EQ(VELTOGETOPENDOCUMENTS(false), letter);
    DDGETOPENEDDOCUMENTS picker(nullptr);
    ASSERT_EQ(picker.ASERVER->LastRec(), 4) << "office documents that exist only";
    QStringList paths, marks;
    for (int row = 0; row < 4; ++row) {
        paths << picker.ASERVER->FieldGet(row, "PathName").toString();
        marks << picker.ASERVER->FieldGet(row, "Active").toString();
    }
    EXPECT_EQ(paths, (QStringList{letter, sheet, longName, older}));
    const QString mark = QStringLiteral(" ") + QChar(0x2713);
    // The .docx and the .odt count as one program, so only the newer of the two is marked. The
    // spreadsheet and the presentation are each alone in theirs.
    EXPECT_EQ(marks, (QStringList{mark, mark, mark, "  "})) << "the newest of each program";
    // The mark shows whole in its narrow column (with its blank it was cut away).
    VELTOBBROWSER* grid = picker.browser();
    const QString shownMark = grid->model()->index(0, 1).data().toString();
    EXPECT_EQ(shownMark, QString(QChar(0x2713)));
    // The room Qt's item drawing leaves on both sides of a text: the focus frame's margin plus one
    // pixel, twice. Without it the mark could seem to fit and still be cut.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance(shownMark) + margins, grid->columnWidth(1));

    // Double click and OK on the same row give the same whole path.
    expectModal([](QDialog& d) {
        auto& p = dynamic_cast<DDGETOPENEDDOCUMENTS&>(d);
        // Row 2 is the long name, 70 letters and the ending. The path that comes back must be
        // whole, whatever the column has room for.
        p.browser()->setCurrentRecord(2);
        Q_EMIT p.browser()->cellDoubleClicked(2);
        return d.result();
    });
    picker.SHOW();
    // A double click has to leave the same flag set as the OK button does.
    EXPECT_TRUE(picker.LFROMOKBUTTON);
    EXPECT_EQ(picker.CDOCUMENTPATH, longName);
    expectModal([](QDialog& d) {
        dynamic_cast<DDGETOPENEDDOCUMENTS&>(d).browser()->setCurrentRecord(2);
        press(d, "OKBUTTON");
        return d.result();
    });
    // This call makes and shows a picker of its own, so the handler just queued acts on that one
    // and not on the object above.
    EXPECT_EQ(VELTOSELECTFILEFROMOPENED(nullptr), longName);

    // Exit and Escape give nothing, even with a row chosen.
    for (const bool escape : {false, true}) {
        expectModal([escape](QDialog& d) {
            auto& p = dynamic_cast<DDGETOPENEDDOCUMENTS&>(d);
            p.browser()->setCurrentRecord(1);
            if (escape)
                QTest::keyClick(p.browser(), Qt::Key_Escape);
            else
                press(d, "CANCELBUTTON");
            return d.result();
        });
        EXPECT_EQ(VELTOSELECTFILEFROMOPENED(nullptr), QString());
    }
}

// A list that is not read: nothing is chosen, the picker lists nothing and
// says why; what it said.
QString listNotRead() {
    // No answer is queued yet, because this call has to give its empty result without showing a
    // box.
    EXPECT_EQ(VELTOGETOPENDOCUMENTS(false), QString());
    // Queued before the picker is made, since the box comes up while the list is being filled and
    // not in SHOW, which is not called here.
    expectModal(testenv::clickButton(QMessageBox::Ok));
    DDGETOPENEDDOCUMENTS picker(nullptr);
    EXPECT_EQ(picker.ASERVER->LastRec(), 0);
    // value() gives an empty string if no box was shown at all, so the caller's check fails with a
    // message in place of a crash.
    return testenv::shownModals().value(testenv::shownModals().size() - 1);
}

// The desktop's list is looked at before Qt's reader sees it (which takes
// seconds for an element of tens of thousands of attributes): at the bound
// it is read; past it nothing is listed and the picker says so, naming it.
TEST(OpenDocumentsPicker, AListPastTheXmlBoundsIsNamedAndNotRead) {
    RecentFiles recent;
    const int own = 4; // href, added, modified, visited
    const QString letter =
        recent.add(QStringLiteral("γράμμα.docx"), "2026-12-17T09:00:00Z", false, office::xml::MaxAttributes - own);
    EXPECT_EQ(VELTOGETOPENDOCUMENTS(false), letter);

    // One attribute more, 129 against the limit of 128. The first bookmark is still in the list
    // and within the limit, yet the one past it stops the whole list from being read.
    recent.add(QStringLiteral("άλλο.docx"), "2026-12-16T09:00:00Z", false, office::xml::MaxAttributes - own + 1);
    const QString shown = listNotRead();
    EXPECT_TRUE(shown.contains(QStringLiteral("περισσότερα από 128 χαρακτηριστικά"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/recently-used.xbel"))) << shown.toStdString();
}

// A FIFO in the list's place is never opened to wait for a writer: nothing
// is listed and the picker names it.
TEST(OpenDocumentsPicker, AFifoInTheListsPlaceIsNamedAndNotRead) {
    RecentFiles recent;
    // RecentFiles has made the folder and set the variable, but add() is not called, so the name
    // is free; mkfifo fails where a file already exists.
    const QString list = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/recently-used.xbel");
    // Opening a FIFO for reading waits for a writer and there is none here, so code that simply
    // opened the list would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    const QString shown = listNotRead();
    EXPECT_TRUE(shown.contains(QStringLiteral("δεν είναι κανονικό αρχείο"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(list)) << shown.toStdString();
}

TEST(OpenDocumentsPicker, NothingRecentGivesAnEmptyListAndAnEmptyChoice) {
    RecentFiles none;
    // The folder exists but holds no list. Unlike a list that cannot be read, this is no error, so
    // no message box is queued before the picker is made.
    EXPECT_EQ(VELTOGETOPENDOCUMENTS(true), QString());
    expectModal([](QDialog& d) {
        EXPECT_EQ(dynamic_cast<DDGETOPENEDDOCUMENTS&>(d).ASERVER->LastRec(), 0);
        press(d, "OKBUTTON");
        return d.result();
    });
    DDGETOPENEDDOCUMENTS picker(nullptr);
    picker.SHOW();
    // OK counts as pressed even with nothing to choose, so a caller has to look at the path as
    // well as at this flag.
    EXPECT_TRUE(picker.LFROMOKBUTTON);
    EXPECT_EQ(picker.CDOCUMENTPATH, QString());
}
