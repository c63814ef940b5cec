// The rich-text editor as a user drives it: Greek text made bold and coloured
// with a picture, kept through the RTF layer and opened again; every save
// format read back; the empty value, Cancel and Exit; PDF exports; the
// toolbar's find, replace and view mode; the text control's popup and the
// editor's context menu with their commands reaching the right control.
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "common/Typing.h"
#include "core/Globals.h"
#include "fixtures/OfficeFiles.h"
#include "framework/VeltoWindow.h"
#include "office/TextControls.h"
#include "office/TextEditorDialog.h"
#include "office/TextEditorPopup.h"
#include "platform/process/DesktopOpen.h"
#include "platform/rtf/RtfReader.h"

using testenv::expectModal;

namespace {

// The name is fixed, so a later call overwrites the earlier picture. The size of 40 by 20 matters:
// the insertion test expects it shown at 20 by 10.
QString pictureFile(const QColor& colour = QColor(0, 160, 0)) {
    const QString file = QDir(testenv::root()).filePath(QStringLiteral("photo.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    image.save(file, "PNG");
    return file;
}

// The pictures of a document: their shown sizes.
QList<QSizeF> picturesIn(const QTextDocument& doc) {
    // Walks the blocks and the fragments in them, since Qt keeps an inline picture as a character
    // whose format carries its name and shown size.
    QList<QSizeF> sizes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // The format only names the picture; its pixels are a resource of the document.
                // One whose name leads to no image is not counted, so a picture lost on the way
                // through RTF makes the list shorter.
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                if (!doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().isNull())
                    sizes << QSizeF(f.width(), f.height());
            }
    return sizes;
}

// A found word is left selected with the cursor at its end, and charFormat() answers for the
// character before the cursor, so this is the format of the word's last letter. A word that is
// missing is reported as a failure.
QTextCharFormat formatOf(QTextDocument& doc, const QString& word) {
    QTextCursor c = doc.find(word);
    EXPECT_FALSE(c.isNull()) << word.toStdString();
    return c.charFormat();
}

// Finds the button by object name, not by caption, so it works in either language. ASSERT leaves
// only this helper when the button is missing; the handler that called it goes on.
void clickButton(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Builds an answer for expectModal. The colour is captured by value because the handler runs
// later, when the picker opens. The cast to a reference throws when some other dialog appears, so
// a wrong order of dialogs cannot pass unnoticed.
std::function<int(QDialog&)> chooseColour(const QColor& colour) {
    return [colour](QDialog& dialog) {
        auto& picker = dynamic_cast<QColorDialog&>(dialog);
        picker.setCurrentColor(colour);
        picker.accept();
        return picker.result();
    };
}

// The same kind of answer for a file picker: the file is chosen first, then the dialog accepted.
std::function<int(QDialog&)> chooseFile(const QString& file) {
    return [file](QDialog& dialog) {
        auto& picker = dynamic_cast<QFileDialog&>(dialog);
        picker.selectFile(file);
        dialog.accept();
        return dialog.result();
    };
}

// The save-as picker answered with a filter and a file name.
std::function<int(QDialog&)> saveAs(int filterIndex, const QString& file) {
    // filterIndex counts from 1 while the list counts from 0, so 3 means nameFilters()[2], the RTF
    // filter that must be preselected. value() gives an empty text for an index out of range
    // instead of failing.
    return [filterIndex, file](QDialog& dialog) {
        auto& picker = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(picker.selectedNameFilter(), picker.nameFilters().value(2)) << "RTF comes first";
        picker.selectNameFilter(picker.nameFilters().value(filterIndex - 1));
        picker.selectFile(file);
        dialog.accept();
        return dialog.result();
    };
}

// Used to read exported PDFs with pdftotext. When the program cannot start or takes over 30
// seconds the wait fails and the test with it.
QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A data window holding two text controls, as a window of the program would.
class NotesWindow : public VELTOWINDOW {
    Q_OBJECT
public:
    // The controls get their names before TXTEXTEDITINIT. The name matters later: the popup's
    // command ids begin with it in capitals, and the message about a memo that is too large quotes
    // it.
    NotesWindow() {
        notes = new VELTOTXTEXTEDIT(m_body);
        notes->setObjectName(QStringLiteral("Notes"));
        notes->TXTEXTEDITINIT();
        advice = new VELTOTXTEXTEDIT(m_body);
        advice->setObjectName(QStringLiteral("Advice"));
        advice->TXTEXTEDITINIT();
        m_bodyLayout->insertWidget(0, notes);
        m_bodyLayout->insertWidget(1, advice);
    }
    // Both controls are children of m_body, so Qt deletes them along with the window and these
    // pointers own nothing.
    VELTOTXTEXTEDIT* notes;
    VELTOTXTEXTEDIT* advice;
};

// Searches depth first, with the text matched exactly, trailing spaces included. An action that
// opens a submenu is compared before its contents, so "Format" gives the action that holds the
// menu. The answer is null when nothing matches.
QAction* itemOf(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* inner = itemOf(a->menu(), text))
                return inner;
    }
    return nullptr;
}

// Captions of this level only, in menu order; submenus are not entered.
QStringList captionsOf(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

} // namespace

// The handlers are queued in the order the dialogs open: the editor first, then the colour and
// file pickers, which appear while the editor's handler is still running. Queued otherwise, a
// picker's answer would meet the editor.
TEST(TextEditor, GreekTextWithBoldColourAndPictureIsKeptThroughRtfAndOpensAgain) {
    NotesWindow window;
    const QString picture = pictureFile();
    window.notes->setPlainText(QStringLiteral("Σημείωση"));

    expectModal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<DDTEXTEDITOR&>(dialog);
        VELTOTXTEXTEDIT* text = editor.RICHEDITOCX();
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Σημείωση"));
        // Moves to the end first, so the typed words follow the text that was loaded.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        testenv::typeText(text, QStringLiteral(" Ασθενής "));
        QAction* bold = editor.BUTTONBAROCX()->findChild<QAction*>(QStringLiteral("PosFontBold"));
        // A toggle: the first trigger turns bold on for what is typed next, the second turns it
        // off, so only "Παπαδοπούλου" is bold.
        bold->trigger();
        testenv::typeText(text, QStringLiteral("Παπαδοπούλου"));
        bold->trigger();
        // "Ασθενής" selected with the keyboard, then coloured from the toolbar.
        QTest::keyClick(text, Qt::Key_Left, Qt::ControlModifier);
        // From the end, the first step back reaches the start of "Παπαδοπούλου" and this one the
        // start of "Ασθενής". The shifted step then selects up to the next word, taking the space
        // along, hence trimmed() in the check.
        QTest::keyClick(text, Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(text->textCursor().selectedText().trimmed(), QStringLiteral("Ασθενής"));
        // Opens the colour picker, answered by the second handler queued below.
        editor.toolbarItem(8)->trigger();
        // Drops the selection and goes to the end; otherwise the picture chosen next would replace
        // the selected word.
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        editor.toolbarItem(11)->trigger();
        clickButton(dialog, "OKBUTTON");
        return dialog.result();
    });
    expectModal(chooseColour(QColor(0, 0, 200)));
    expectModal(chooseFile(picture));
    EXPECT_TRUE(VELTOOPENTEXTEDITOR(window.notes));

    const QString value = GETRTFVALUE(window.notes);
    ASSERT_TRUE(rtf::isRtf(value));
    // The stored text is read into a fresh document, so the checks see what the RTF carries and
    // not what the control still has in memory.
    QTextDocument stored;
    rtf::read(stored, value);
    // A picture stands in the plain text as one object replacement character, which is taken out
    // before the words are compared.
    EXPECT_EQ(stored.toPlainText().remove(QChar::ObjectReplacementCharacter),
              QStringLiteral("Σημείωση Ασθενής Παπαδοπούλου"));
    EXPECT_EQ(formatOf(stored, QStringLiteral("Παπαδοπούλου")).fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(stored, QStringLiteral("Ασθενής")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(stored, QStringLiteral("Ασθενής")).foreground().color(), QColor(0, 0, 200));
    // No brush means no colour was set: text left alone must not come back with an explicit black.
    EXPECT_EQ(formatOf(stored, QStringLiteral("Σημείωση")).foreground().style(), Qt::NoBrush);
    EXPECT_EQ(picturesIn(stored), (QList<QSizeF>{QSizeF(20, 10)})) << "inserted at half size";

    // Opened again, the editor shows all of it; Exit changes nothing.
    expectModal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<DDTEXTEDITOR&>(dialog);
        QTextDocument* doc = editor.RICHEDITOCX()->document();
        EXPECT_EQ(formatOf(*doc, QStringLiteral("Παπαδοπούλου")).fontWeight(), QFont::Bold);
        EXPECT_EQ(formatOf(*doc, QStringLiteral("Ασθενής")).foreground().color(), QColor(0, 0, 200));
        EXPECT_EQ(picturesIn(*doc).size(), 1);
        // Typed only to be thrown away. The editor works on its own control, so leaving through
        // CANCELBUTTON must not bring this into the window's.
        testenv::typeText(editor.RICHEDITOCX(), QStringLiteral("χχχ"));
        clickButton(dialog, "CANCELBUTTON");
        return dialog.result();
    });
    VELTOOPENTEXTEDITOR(window.notes);
    // Compares the whole RTF text, so a change in formatting would show as well as one in the
    // words.
    EXPECT_EQ(GETRTFVALUE(window.notes), value);
}

// A memo too large for an editor (here more paragraphs than the bound) is
// not read into it: the user is told which field, the control shows a note
// read-only, and the value comes back out as it went in, through the editor
// dialog too; the next value that fits is shown and editable again.
TEST(TextEditor, AMemoPastTheBoundsIsNamedAndKeptAsItIs) {
    NotesWindow window;
    window.setWindowTitle(QStringLiteral("Ιστορικό ασθενούς"));
    // Each \par ends a paragraph, so as many breaks as the bound allows leave one more paragraph
    // after the last: with 50000 breaks there are 50001, the smallest excess.
    const QString huge =
        QStringLiteral("{\\rtf1\\ansi ") + QStringLiteral("γραμμή\\par ").repeated(rtf::kMaxParagraphs) + u'}';
    // RTF and plain text are both tried, since each form of value must be refused and kept alike.
    for (const bool rtfValue : {true, false}) {
        SCOPED_TRACE(rtfValue ? "RTF" : "plain text");
        const QString value = rtfValue ? huge : QStringLiteral("γραμμή\n").repeated(rtf::kMaxParagraphs);
        // Counted before the call, so the check below proves that exactly one message was shown
        // for this value.
        const qsizetype shown = testenv::shownModals().size();
        expectModal(testenv::clickButton(QMessageBox::Ok));
        SETRTFVALUE(window.notes, value);
        ASSERT_EQ(testenv::shownModals().size(), shown + 1);
        const QString message = testenv::shownModals().last();
        // The message names the control by its object name and the window by its title, so the
        // user can tell which field is meant.
        EXPECT_TRUE(message.contains(QStringLiteral("«Notes» του παραθύρου «Ιστορικό ασθενούς»")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("πάνω από 50000 παραγράφους"))) << message.toStdString();
        EXPECT_TRUE(window.notes->isReadOnly());
        EXPECT_TRUE(window.notes->toPlainText().contains(QStringLiteral("δεν εμφανίζεται")));
        // The control is read-only, so the keys change nothing, and GETRTFVALUE must give back the
        // original value and not the note on display.
        testenv::typeText(window.notes, QStringLiteral("χχχ"));
        EXPECT_EQ(GETRTFVALUE(window.notes), value);

        // The editor dialog says so for its own edit; OK hands the value back unchanged.
        expectModal(testenv::clickButton(QMessageBox::Ok));
        // Queued after the OK for the message, because the editor's own warning comes before its
        // dialog takes over. The editor's control is read-only too, and pressing OK must not store
        // the note in place of the memo.
        expectModal([&](QDialog& dialog) {
            auto& editor = dynamic_cast<DDTEXTEDITOR&>(dialog);
            EXPECT_TRUE(editor.RICHEDITOCX()->isReadOnly());
            clickButton(dialog, "OKBUTTON");
            return dialog.result();
        });
        VELTOOPENTEXTEDITOR(window.notes);
        EXPECT_EQ(GETRTFVALUE(window.notes), value);
        // Both queued answers were used, so the warning and the editor really did appear.
        EXPECT_EQ(testenv::pendingModals(), 0);
    }
    // A value that fits has to lift the read-only state as well as replace the note.
    SETRTFVALUE(window.notes, QStringLiteral("{\\rtf1 μικρό}"));
    EXPECT_FALSE(window.notes->isReadOnly());
    EXPECT_EQ(window.notes->toPlainText(), QStringLiteral("μικρό"));
}

TEST(TextEditor, EachSaveFormatReadsBack) {
    // No parent and an empty value: the dialog is never run, its toolbar is triggered directly.
    DDTEXTEDITOR editor(nullptr, QString());
    VELTOTXTEXTEDIT* text = editor.RICHEDITOCX();
    // The characters <, > and & have to be escaped in the ODT and HTML files and left plain in the
    // text ones.
    testenv::typeText(text, QStringLiteral("Ινσουλίνη <10> & "));
    ASSERT_TRUE(text->ImageInsert(pictureFile()));
    const QString folder = testenv::root();

    // filter is the position in the save picker counted from 1, file the name to save under, and
    // check reads the result back in its own format.
    struct Case {
        int filter;
        const char* file;
        std::function<void(const QString&)> check;
    };
    // Has no trailing space though one was typed before the picture; the checks that compare the
    // whole text trim it for that reason.
    const QString greek = QStringLiteral("Ινσουλίνη <10> &");
    const Case cases[] = {
        {1, "ansi.txt",
         [&](const QString& f) {
             QFile in(f);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             EXPECT_EQ(QString::fromUtf8(in.readAll()).trimmed(), greek);
         }},
        {2, "unicode.txt",
         [&](const QString& f) {
             QFile in(f);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             const QByteArray bytes = in.readAll();
             // FF FE is the byte order mark of little-endian UTF-16.
             ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
             // Skips the two bytes of the mark and halves the rest, since the length is wanted in
             // 16-bit units and not in bytes.
             EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                          (bytes.size() - 2) / 2)
                           .trimmed(),
                       greek);
         }},
        {3, "text.rtf",
         [&](const QString& f) {
             QFile in(f);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             QTextDocument back;
             rtf::read(back, in.readAll());
             // The picture's placeholder is removed before the text is compared; the picture
             // itself is counted on the next line.
             EXPECT_EQ(back.toPlainText().remove(QChar::ObjectReplacementCharacter).trimmed(), greek);
             EXPECT_EQ(picturesIn(back).size(), 1);
         }},
        {5, "text.odt",
         [&](const QString& f) {
             // An ODT file is a zip archive whose text lies in content.xml, so the words are
             // looked for there in their escaped form.
             const QString content = QString::fromUtf8(officefiles::zipEntry(f, QStringLiteral("content.xml")));
             EXPECT_TRUE(content.contains(QStringLiteral("Ινσουλίνη &lt;10&gt; &amp;"))) << content.toStdString();
             EXPECT_TRUE(content.contains(QStringLiteral("draw:image"))) << "the picture goes along";
         }},
        {6, "text.pdf",
         [&](const QString& f) {
             EXPECT_TRUE(run(QStringLiteral("pdftotext"), {f, QStringLiteral("-")}).contains(greek));
         }},
        {7, "text.html",
         [&](const QString& f) {
             QFile in(f);
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             const QString html = QString::fromUtf8(in.readAll());
             EXPECT_TRUE(html.contains(QStringLiteral("Ινσουλίνη &lt;10&gt; &amp;")));
             EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/png;base64,")));
         }},
    };
    // One editor does all the saves in turn, so a save that altered the document would spoil the
    // cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QDir(folder).filePath(QLatin1String(c.file));
        // The picker's answer is queued before the toolbar's save item is triggered, since the
        // dialog blocks until it is answered.
        expectModal(saveAs(c.filter, file));
        editor.toolbarItem(1)->trigger();
        ASSERT_TRUE(QFile::exists(file));
        // An ASSERT inside a check leaves only that check, so the remaining formats are still
        // tried.
        c.check(file);
    }

    // Word 97-2003 cannot be written: the user is told, no file appears.
    const QString doc = QDir(folder).filePath(QStringLiteral("text.doc"));
    // Filter 4 is the one the table leaves out. Two answers are needed: the picker's, then the OK
    // for the refusal.
    expectModal(saveAs(4, doc));
    expectModal(testenv::clickButton(QMessageBox::Ok));
    editor.toolbarItem(1)->trigger();
    EXPECT_FALSE(QFile::exists(doc));
    EXPECT_TRUE(testenv::shownModals().last().contains(QStringLiteral("Word 97-2003")));
    // A cancelled picker writes nothing.
    expectModal(testenv::closeBox());
    editor.toolbarItem(1)->trigger();
}

TEST(TextEditor, TheEmptyValueCancelAndExit) {
    NotesWindow window;
    VELTOTXTEXTEDIT* notes = window.notes;
    // Blank text is the empty value, and reading it leaves the control alone.
    notes->setPlainText(QStringLiteral("  \n\t "));
    // An empty value is expected, not RTF that holds only spaces; the next line makes sure the
    // blanks stay in the control.
    EXPECT_EQ(GETRTFVALUE(notes), QString());
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("  \n\t "));
    // A picture or a list alone is content.
    notes->clear();
    ASSERT_TRUE(notes->ImageInsert(pictureFile()));
    EXPECT_TRUE(rtf::isRtf(GETRTFVALUE(notes)));
    notes->clear();
    // The control has a list but not a single letter, and still counts as content.
    notes->setListType(2);
    EXPECT_TRUE(rtf::isRtf(GETRTFVALUE(notes)));

    // Loading: RTF when it begins with "{", plain text otherwise, blank empties.
    SETRTFVALUE(notes, QStringLiteral("{\\rtf1 {\\b έντονα}}"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("έντονα"));
    // Begins with a backslash and not a brace, so the \b is shown as typed and is not read as
    // bold.
    SETRTFVALUE(notes, QStringLiteral("\\b όχι rtf"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("\\b όχι rtf"));
    SETRTFVALUE(notes, QStringLiteral("   "));
    // Blank input leaves a truly empty document, not one with three spaces.
    EXPECT_TRUE(notes->document()->isEmpty());

    // An empty control opens an empty document in the default font; OK on it
    // keeps the control empty.
    expectModal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<DDTEXTEDITOR&>(dialog);
        EXPECT_TRUE(editor.RICHEDITOCX()->document()->isEmpty());
        EXPECT_EQ(editor.RICHEDITOCX()->document()->defaultFont().family(), QStringLiteral("Microsoft Sans Serif"));
        EXPECT_EQ(editor.RICHEDITOCX()->document()->defaultFont().pointSize(), 8);
        clickButton(dialog, "OKBUTTON");
        return dialog.result();
    });
    VELTOOPENTEXTEDITOR(notes);
    EXPECT_TRUE(notes->document()->isEmpty());

    // Text emptied by the user empties the control; a cancelled colour applies none.
    notes->setPlainText(QStringLiteral("κείμενο"));
    expectModal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<DDTEXTEDITOR&>(dialog);
        // The selection serves two steps: the colour item acts on it, and the Delete key below
        // removes it.
        editor.RICHEDITOCX()->selectAll();
        editor.toolbarItem(8)->trigger();
        // The picker was closed without a choice, so the text must keep having no colour of its
        // own.
        EXPECT_EQ(editor.RICHEDITOCX()->textCursor().charFormat().foreground().style(), Qt::NoBrush);
        QTest::keyClick(editor.RICHEDITOCX(), Qt::Key_Delete);
        clickButton(dialog, "OKBUTTON");
        return dialog.result();
    });
    // Queued second because the colour picker opens from inside the editor's handler.
    expectModal(testenv::closeBox());
    VELTOOPENTEXTEDITOR(notes);
    EXPECT_EQ(notes->toPlainText(), QString());
}

// Exports the same document twice and expects two different files, so the first viewer's file is
// not overwritten by the second export.
TEST(TextEditor, TwoPdfExportsAreTwoPrivateFilesHandedToTheViewer) {
    QList<QUrl> opened;
    // The second callback holds a reference to the local list, so the backend is emptied again
    // before the test returns.
    desktopopen::setBackend({[](const QString&) { return QStringLiteral("viewer.desktop"); },
                             [&](const QUrl& url) {
                                 opened << url;
                                 return true;
                             }});
    DDTEXTEDITOR editor(nullptr, QStringLiteral("{\\rtf1 Εξαγωγή}"));
    editor.toolbarItem(5)->trigger();
    // Fetched between the two exports, because lastPdfExport() answers for the latest one only.
    const QString first = editor.lastPdfExport();
    editor.toolbarItem(5)->trigger();
    const QString second = editor.lastPdfExport();
    desktopopen::setBackend({});

    EXPECT_NE(first, second);
    for (const QString& file : {first, second}) {
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("VeltoPDF")));
        // The inner path() gives the folder, whose own permissions are then read. In Qt's flags
        // 0x0070 are the group's bits and 0x0007 those of others, so only the owner may have
        // access.
        EXPECT_EQ(QFileInfo(QFileInfo(file).path()).permissions() & 0x0077, 0) << "a private folder";
        EXPECT_TRUE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QStringLiteral("Εξαγωγή")));
    }
    // Checks the order as well: each export was handed over once, as a local file URL.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
}

TEST(TextEditor, ToolbarFindReplaceViewModeAndSeparators) {
    DDTEXTEDITOR editor(nullptr, QStringLiteral("ένα δύο ένα τρία ΈΝΑ"));
    VELTOTXTEXTEDIT* text = editor.RICHEDITOCX();
    const QString before = text->toPlainText();
    // These positions are separators, and a click on one must leave the text as it was.
    for (int separator : {2, 4, 6, 10, 12, 15, 17, 19})
        editor.VELTOTOOLBAROCXITEMCLICK(separator);
    EXPECT_EQ(text->toPlainText(), before);

    expectModal([](QDialog& dialog) {
        // The text holds the word three times, once in capitals as "ΈΝΑ", and all three must
        // become 1.
        dialog.findChild<QLineEdit*>(QStringLiteral("FINDTEXT"))->setText(QStringLiteral("ένα"));
        dialog.findChild<QLineEdit*>(QStringLiteral("REPLACETEXT"))->setText(QStringLiteral("1"));
        clickButton(dialog, "REPLACEALL");
        clickButton(dialog, "CLOSEBUTTON");
        return dialog.result();
    });
    editor.toolbarItem(14)->trigger();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("1 δύο 1 τρία 1")) << "any case, every occurrence";

    expectModal([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("FINDTEXT"))->setText(QStringLiteral("τρία"));
        clickButton(dialog, "FINDNEXT");
        // Checked while the find dialog is still open: a hit is shown by selecting it in the
        // editor behind.
        EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("τρία"));
        // A word that is not there is reported in the dialog's own status label, so no further
        // message box has to be answered.
        dialog.findChild<QLineEdit*>(QStringLiteral("FINDTEXT"))->setText(QStringLiteral("τέσσερα"));
        clickButton(dialog, "FINDNEXT");
        EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("FINDSTATUS"))->text().isEmpty());
        clickButton(dialog, "CLOSEBUTTON");
        return dialog.result();
    });
    editor.toolbarItem(13)->trigger();

    EXPECT_EQ(text->ViewMode(), 0);
    // The item switches between modes 0 and 2, so two clicks return to the start.
    editor.toolbarItem(16)->trigger();
    EXPECT_EQ(text->ViewMode(), 2);
    editor.toolbarItem(16)->trigger();
    EXPECT_EQ(text->ViewMode(), 0);
    // One undo must bring back all three words, which means that replacing all counts as a single
    // step.
    editor.toolbarItem(18)->trigger();
    EXPECT_EQ(text->toPlainText(), before) << "undo takes the replacements back";
}

TEST(TextEditorPopup, ItsCommandsReachTheirOwnControlThroughTheWindow) {
    NotesWindow window;
    window.show();
    // The defaults of a bare text control.
    EXPECT_EQ(window.notes->document()->defaultFont().family(), QStringLiteral("Microsoft Sans Serif"));
    EXPECT_EQ(window.notes->document()->defaultFont().pointSize(), 8);
    EXPECT_EQ(window.notes->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(window.notes->isUndoRedoEnabled());
    EXPECT_TRUE(window.notes->acceptDrops());
    // The cast gives null when the menu is of another class, so the ASSERT also proves that
    // TXTEXTEDITINIT attached this popup.
    auto* popup = qobject_cast<VELTOTEXTEDITORPOPUP*>(window.notes->CONTEXTMENU());
    ASSERT_NE(popup, nullptr);
    // The real Qt menu behind the popup; the test triggers its actions directly and does not open
    // it on screen.
    QMenu* menu = popup->shown()->QMENU();
    EXPECT_EQ(captionsOf(menu), (QStringList{"RTF Editor", "Ενθεση Σχολίων", "Αναίρεση", "Κοπή ", "Αντιγραφή",
                                             "Επικόλληση", "Γραμματοσειρά", "Στοίχιση Κειμένου", "Κουκίδες"}));
    // The first command id maps to a method name that begins with the control's name, which keeps
    // the commands of two controls in one window apart.
    EXPECT_EQ(popup->shown()->GETMETHODBYID(popup->shown()->METHODIDS().first().first),
              QStringLiteral("NOTES_TEXTEDITOR_OPENEDITOR"));

    // Alignment and bullets act on the popup's own control, not the other.
    window.notes->setPlainText(QStringLiteral("α"));
    window.advice->setPlainText(QStringLiteral("β"));
    // The focus goes to the other control on purpose: commands that followed the focus would
    // change advice, and the checks below would fail.
    window.advice->setFocus();
    itemOf(menu, QStringLiteral("Στο Κέντρο"))->trigger();
    itemOf(menu, QStringLiteral("Με Κουκίδες"))->trigger();
    // Each effect is checked twice, present in notes and absent from advice.
    EXPECT_EQ(window.notes->alignment(), Qt::AlignHCenter);
    EXPECT_NE(window.notes->textCursor().currentList(), nullptr);
    EXPECT_NE(window.advice->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(window.advice->textCursor().currentList(), nullptr);
    itemOf(menu, QStringLiteral("Χωρίς Κουκίδες"))->trigger();
    EXPECT_EQ(window.notes->textCursor().currentList(), nullptr);

    // "RTF Editor": OK writes the edited text back.
    expectModal([](QDialog& dialog) {
        // Types a letter at the end of the editor's copy; OK then has to bring "αγ" back into the
        // control the popup belongs to.
        auto& editor = dynamic_cast<DDTEXTEDITOR&>(dialog);
        QTest::keyClick(editor.RICHEDITOCX(), Qt::Key_End, Qt::ControlModifier);
        testenv::typeText(editor.RICHEDITOCX(), QStringLiteral("γ"));
        clickButton(dialog, "OKBUTTON");
        return dialog.result();
    });
    itemOf(menu, QStringLiteral("RTF Editor"))->trigger();
    EXPECT_EQ(window.notes->toPlainText(), QStringLiteral("αγ"));
    EXPECT_EQ(window.advice->toPlainText(), QStringLiteral("β"));

    // With English forced the popup reads in English.
    GLFORCEENGLISH = true;
    // Declared after window and so destroyed before it, which lets it leave its parent before the
    // parent deletes its children.
    VELTOTXTEXTEDIT english(&window);
    english.TXTEXTEDITINIT();
    // Switched back at once, since the flag is global and would reach later tests. The captions
    // are read only after this, so they must have been fixed while the popup was being built.
    GLFORCEENGLISH = false;
    auto* englishPopup = qobject_cast<VELTOTEXTEDITORPOPUP*>(english.CONTEXTMENU());
    EXPECT_EQ(captionsOf(englishPopup->shown()->QMENU()),
              (QStringList{"RTF Editor", "Ready Made Comments", "Undo", "Cut", "Copy", "Paste", "Font",
                           "Justify Text", "Bullets"}));
}

TEST(TextEditorPopup, TheEditorsContextMenuReachesTheDialog) {
    GLFORCEENGLISH = true;
    // The flag is on only while the dialog and its menu are built, as in the test above.
    DDTEXTEDITOR editor(nullptr, QStringLiteral("λέξη"));
    GLFORCEENGLISH = false;
    auto* context = qobject_cast<VELTOTEXTEDITORCONTEXTMENU*>(editor.RICHEDITOCX()->CONTEXTMENU());
    ASSERT_NE(context, nullptr) << "the dialog's own menu replaced the popup";
    QMenu* menu = context->shown()->QMENU();
    EXPECT_EQ(captionsOf(menu), (QStringList{"Undo", "Cut", "Copy", "Paste", "Format"}));
    // itemOf gives the action and menu() the submenu it opens, whose captions are Greek even
    // though English was forced.
    QMenu* format = itemOf(menu, QStringLiteral("Format"))->menu();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(captionsOf(format), (QStringList{"Γραμματοσειρά", "Χρώμα Κειμένου", "Χρώμα Background"}));

    // The background colour and the Cut below both act on this selection.
    editor.RICHEDITOCX()->selectAll();
    expectModal(chooseColour(QColor(250, 240, 0)));
    itemOf(format, QStringLiteral("Χρώμα Background"))->trigger();
    // Read at the cursor, whose character before it belongs to the coloured word.
    EXPECT_EQ(editor.RICHEDITOCX()->textCursor().charFormat().background().color(), QColor(250, 240, 0));
    itemOf(menu, QStringLiteral("Cut"))->trigger();
    EXPECT_EQ(editor.RICHEDITOCX()->toPlainText(), QString());
    // The word comes back from the clipboard, where the Cut put it, so the pair shows that both
    // commands reach the dialog's control.
    itemOf(menu, QStringLiteral("Paste"))->trigger();
    EXPECT_EQ(editor.RICHEDITOCX()->toPlainText(), QStringLiteral("λέξη"));
}

#include "TextEditorTest.moc"
