/*
 * Implements a rich text editor on QTextEdit, with a button bar, rulers, a status line and a
 * right-click menu around it. Text comes in through LoadFromMemory and leaves as RTF through
 * SaveToMemoryBuffer, or as a file in one of several formats through Save. The editor's handle
 * setters pass the editor to a bar, which keeps a pointer to it and follows its signals. The
 * button bar works both ways: its actions change the editor's format, and showFormat puts the
 * format at the caret back on the buttons. Fonts, frame and menu are set by the INIT calls, not by
 * the constructors. A ruler needs its direction before its editor, because the direction chooses
 * the scroll bar it follows.
 */
#include "office/TextControls.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "gui/RichEdit.h"
#include "gui/ThemeIcon.h"
#include "office/TextEditorPopup.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

namespace {

const QString kDefaultFamily = QStringLiteral("Microsoft Sans Serif");

// Twips (1/1440 inch) to the document's pixels (96 per inch).
qreal twipsToPixels(double twips) {
    // 1440 twips over 96 pixels make 15 twips a pixel, so a page 12240 twips wide becomes 816
    // pixels.
    return twips / 15.0;
}

// QSaveFile writes to a temporary file and puts it in place of the target only at commit. When
// opening, writing or committing fails, a file already there keeps its old content.
bool writeWhole(const QString& fileName, const QByteArray& bytes, QString* error) {
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    // Callers may pass no error string. The text is that of whichever step failed first, since the
    // steps after it are not run.
    if (error)
        *error = file.errorString();
    return false;
}

// The document's HTML with its pictures inside it (as data addresses), so the
// file shows them wherever it is opened.
QString htmlWithPictures(const QTextDocument& document) {
    QString html = document.toHtml();
    // One replace call changes every use of a name, so a picture shown five times is encoded once.
    QSet<QString> done;
    // A picture has no block of its own: it is a text fragment with an image format, so each
    // fragment of each block is looked at.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            if (done.contains(name))
                continue;
            // Marked before the picture is fetched, so a name without a usable image is not tried
            // again at its next use.
            done.insert(name);
            const QImage image =
                document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            // Without an image the src stays as toHtml wrote it, and the rest of the document is
            // still exported.
            if (image.isNull())
                continue;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            // toHtml escapes names in attributes, so the search uses the escaped name too. The src
            // and both quotes belong to the match, which keeps body text out of it: a quote typed
            // there is written as &quot;.
            html.replace(QStringLiteral("src=\"") + name.toHtmlEscaped() + u'"',
                         QStringLiteral("src=\"data:image/png;base64,") +
                             QString::fromLatin1(png.toBase64()) + u'"');
        }
    return html;
}

// The find (and replace) dialog of the text control.
class FindReplaceDialog : public QDialog {
public:
    // With replace false, m_replace stays null. The two buttons whose slots read it are made only
    // under the same condition, and that has to stay so.
    FindReplaceDialog(VELTOTXTEXTEDIT* edit, bool replace) : QDialog(edit), m_edit(edit) {
        setObjectName(QStringLiteral("TXFINDREPLACE"));
        setWindowTitle(replace ? greekOrEnglish(QStringLiteral("Εύρεση και αντικατάσταση"),
                                                QStringLiteral("Find and replace"))
                               : greekOrEnglish(QStringLiteral("Εύρεση"), QStringLiteral("Find")));
        auto* grid = new QGridLayout(this);
        m_find = new QLineEdit(this);
        m_find->setObjectName(QStringLiteral("FINDTEXT"));
        // Starts from the selected text, so selecting a word and opening the dialog is enough to
        // look for its next occurrence.
        m_find->setText(edit->textCursor().selectedText());
        grid->addWidget(new QLabel(greekOrEnglish(QStringLiteral("Εύρεση:"), QStringLiteral("Find:")), this), 0, 0);
        grid->addWidget(m_find, 0, 1);
        if (replace) {
            m_replace = new QLineEdit(this);
            m_replace->setObjectName(QStringLiteral("REPLACETEXT"));
            grid->addWidget(new QLabel(greekOrEnglish(QStringLiteral("Αντικατάσταση με:"),
                                                      QStringLiteral("Replace with:")), this), 1, 0);
            grid->addWidget(m_replace, 1, 1);
        }
        m_case = new QCheckBox(greekOrEnglish(QStringLiteral("Διάκριση πεζών-κεφαλαίων"),
                                              QStringLiteral("Match case")), this);
        m_case->setObjectName(QStringLiteral("MATCHCASE"));
        grid->addWidget(m_case, 2, 1);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("FINDSTATUS"));
        grid->addWidget(m_status, 3, 0, 1, 2);
        auto* buttons = new QVBoxLayout;
        // The default button, so Enter in a text field finds the next match.
        addButton(buttons, "FINDNEXT", greekOrEnglish(QStringLiteral("Εύρεση επόμενου"), QStringLiteral("Find next")),
                  [this] { findNext(); })->setDefault(true);
        if (replace) {
            addButton(buttons, "REPLACEONE", greekOrEnglish(QStringLiteral("Αντικατάσταση"), QStringLiteral("Replace")),
                      [this] { replaceOne(); });
            addButton(buttons, "REPLACEALL",
                      greekOrEnglish(QStringLiteral("Αντικατάσταση όλων"), QStringLiteral("Replace all")),
                      [this] { replaceAll(); });
        }
        // Closing accepts the dialog, but FindReplace ignores the result: replacements are made in
        // the document at once and closing takes none back.
        addButton(buttons, "CLOSEBUTTON", greekOrEnglish(QStringLiteral("Κλείσιμο"), QStringLiteral("Close")),
                  [this] { accept(); });
        buttons->addStretch();
        grid->addLayout(buttons, 0, 2, 4, 1);
    }

private:
    QPushButton* addButton(QVBoxLayout* layout, const char* name, const QString& caption,
                           std::function<void()> slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Auto-default is on for buttons in a dialog, and one with the focus would take Enter over
        // from Find next.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(slot));
        layout->addWidget(b);
        return b;
    }
    // No flags means a forward search that ignores case; the box only adds case sensitivity.
    QTextDocument::FindFlags flags() const {
        return m_case->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    }
    // Searches from the caret, or from the end of the selection when there is one, so a match just
    // found is not found again while another follows. Returns false for an empty search text and
    // when nothing matches.
    bool findNext() {
        if (m_find->text().isEmpty())
            return false;
        QTextCursor found = m_edit->document()->find(m_find->text(), m_edit->textCursor(), flags());
        // Position 0 starts a second search over the whole document, so matches before the caret
        // are reached, and a single match is selected again.
        if (found.isNull()) // from the top once more
            found = m_edit->document()->find(m_find->text(), 0, flags());
        if (found.isNull()) {
            m_status->setText(greekOrEnglish(QStringLiteral("Το κείμενο δεν βρέθηκε"),
                                             QStringLiteral("The text was not found")));
            return false;
        }
        m_status->clear();
        // Setting the cursor selects the match in the editor. replaceOne depends on this selection
        // to know what to replace.
        m_edit->setTextCursor(found);
        return true;
    }
    // Compares the selection with the search text under the same case rule as the search. An empty
    // selection never matches, so replaceOne cannot insert text at a bare caret.
    bool selectionMatches() const {
        const QString selected = m_edit->textCursor().selectedText();
        return !selected.isEmpty() &&
               selected.compare(m_find->text(), m_case->isChecked() ? Qt::CaseSensitive
                                                                    : Qt::CaseInsensitive) == 0;
    }
    // Replaces only when the selection already is a match, then moves on. The first press on
    // unselected text therefore just finds; the second replaces that match and selects the next.
    void replaceOne() {
        if (selectionMatches())
            m_edit->textCursor().insertText(m_replace->text());
        findNext();
    }
    void replaceAll() {
        if (m_find->text().isEmpty())
            return;
        int count = 0;
        QTextCursor edit(m_edit->document());
        // The edit block covers the document, not just this cursor, so the insertions made through
        // the other cursor fall into it and one undo takes back the whole run.
        edit.beginEditBlock();
        QTextCursor at(m_edit->document());
        // Runs from the start of the document, wherever the caret is, and never wraps. Replacing
        // "a" by "aa" in "aba" gives "aaba", then goes on at position 2 and ends with "aabaa" and
        // a count of 2. Searching the new text as well would never end.
        for (;;) {
            at = m_edit->document()->find(m_find->text(), at, flags());
            if (at.isNull())
                break;
            at.insertText(m_replace->text()); // the search goes on after the new text
            ++count;
        }
        edit.endEditBlock();
        m_status->setText(greekOrEnglish(QStringLiteral("Αντικαταστάσεις: %1"),
                                         QStringLiteral("Replacements: %1")).arg(count));
    }

    VELTOTXTEXTEDIT* m_edit;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_case = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace

// ---------------------------------------------------------------- text control

VELTOTXTEXTEDIT::VELTOTXTEXTEDIT(QWidget* owner) : QTextEdit(owner) {
    // Only what does not depend on the INIT call is set here; font, frame, tooltip and menu wait
    // for VELTODEFAULTS.
    setObjectName(QStringLiteral("RichEditOCX"));
    setAcceptRichText(true);
}

bool VELTOTXTEXTEDIT::TXTEXTEDITINIT() {
    INITAUTOOBJECT();
    return true;
}

// Returns the control itself so that the call can be chained. The bars below follow the same
// pattern: the INIT method calls INITAUTOOBJECT, which calls VELTODEFAULTS, and reports true.
VELTOTXTEXTEDIT* VELTOTXTEXTEDIT::INITAUTOOBJECT() {
    VELTODEFAULTS();
    return this;
}

// Can be run again: the font calls set the same values, and setCONTEXTMENU deletes the menu of the
// earlier run before it keeps the new one.
void VELTOTXTEXTEDIT::VELTODEFAULTS() {
    setUndoRedoEnabled(true);
    setAcceptDrops(true);
    setFrameShape(QFrame::NoFrame);
    setFontName(kDefaultFamily);
    setFontSize(8);
    setCONTEXTMENU(new VELTOTEXTEDITORPOPUP(this));
    setToolTip(greekOrEnglish(
        QStringLiteral("Με δεξί κλικ του ποντικιού, μπορείτε ταχύτατα να ενθέσετε κείμενο απο "
                       "τα έτοιμα σχόλια"),
        QStringLiteral("Right-click, to quickly insert predifined comments")));
}

// Takes ownership: the previous menu is deleted and the new one becomes a child of the control.
// Null removes the menu, after which contextMenuEvent falls back to Qt's own.
void VELTOTXTEXTEDIT::setCONTEXTMENU(VELTOMENU* menu) {
    // Without this test, setting the current menu again would delete it and then keep the dead
    // pointer.
    if (m_contextMenu == menu)
        return;
    delete m_contextMenu;
    m_contextMenu = menu;
    if (menu)
        menu->setParent(this); // it goes with the control
}

void VELTOTXTEXTEDIT::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_contextMenu) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    // The shown menu belongs to this control's window, so a modal dialog
    // holding the control does not block it.
    const QList<VELTOMENU*> shown = m_contextMenu->submenus();
    // The menu that appears is the first submenu, not the outer one: VELTOTEXTEDITORCONTEXTMENU
    // builds itself with such a wrapper.
    if (!shown.isEmpty() && shown.first()) {
        QMenu* menu = shown.first()->QMENU();
        // Asking for the id makes Qt create the native window. Before that windowHandle() is null
        // and no transient parent could be set.
        menu->winId();
        if (QWindow* handle = menu->windowHandle())
            handle->setTransientParent(window()->windowHandle());
    }
    m_contextMenu->SHOWASPOPUPOLD(this, event->globalPos());
    event->accept();
}

QString VELTOTXTEXTEDIT::SaveToMemoryBuffer() const {
    // A value held for this control is returned as it is, without a pass through the RTF writer.
    // Only without one is the document written out anew.
    if (const std::optional<QString> held = heldRichValue(*this))
        return *held;
    return rtf::writeString(*document());
}

void VELTOTXTEXTEDIT::LoadFromMemory(const QString& text, int format) {
    // Only TXF_RTF gives false here; every other format code is passed on as true.
    showRichValue(*this, text, format != TXF_RTF);
    // Puts the caret and the view at the top, whatever position the loading left.
    moveCursor(QTextCursor::Start);
}

void VELTOTXTEXTEDIT::ResetContents() {
    // clear() also empties the undo history, so the removed text cannot be brought back by undo.
    clear();
}

// Sets the family in two places: the document's default font, for text without a family of its
// own, and the character format, for the selection or the text typed next.
void VELTOTXTEXTEDIT::setFontName(const QString& family) {
    QFont f = document()->defaultFont();
    f.setFamilies({family});
    document()->setDefaultFont(f);
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeFormat(format);
}

// Works as setFontName does, for the size. Points must be above zero, as Qt refuses other sizes;
// the button bar checks this before it calls.
void VELTOTXTEXTEDIT::setFontSize(int points) {
    QFont f = document()->defaultFont();
    f.setPointSize(points);
    document()->setDefaultFont(f);
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

// The way font, size and colour changes reach the text. Merging alters only the properties set in
// the format, so a new colour leaves family and weight alone. Without a selection the change
// applies to what is typed next.
void VELTOTXTEXTEDIT::mergeFormat(const QTextCharFormat& format) {
    QTextCursor c = textCursor();
    if (c.hasSelection())
        c.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

// Each format is first built in memory and then written by writeWhole, so a failed conversion does
// not touch the target file. An empty name returns false without filling in the error.
bool VELTOTXTEXTEDIT::Save(const QString& fileName, int format, QString* error) {
    if (fileName.isEmpty())
        return false;
    switch (format) {
    case TXF_TEXT:
        // A picture stands in plain text as the object replacement character, U+FFFC. It is
        // removed because it means nothing in a text file.
        return writeWhole(fileName,
                          toPlainText().remove(QChar::ObjectReplacementCharacter).toUtf8(), error);
    case TXF_UNICODE: {
        const QString text = toPlainText().remove(QChar::ObjectReplacementCharacter);
        // The bytes FF FE mark UTF-16 in little-endian order. utf16() gives the machine's own
        // order, so on a little-endian machine "A" is written as FF FE 41 00.
        QByteArray bytes("\xFF\xFE", 2);
        // size() counts 16-bit units, not characters, so the byte length is twice that, also for a
        // character made of two units.
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return writeWhole(fileName, bytes, error);
    }
    case TXF_RTF:
        return writeWhole(fileName, rtf::write(*document()), error);
    case TXF_HTML:
        return writeWhole(fileName, htmlWithPictures(*document()).toUtf8(), error);
    case TXF_ODT: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QTextDocumentWriter writer(&buffer, "odf");
        if (!writer.write(document())) {
            // The writer's result is only yes or no, so the message merely names the format.
            if (error)
                *error = QStringLiteral("OpenDocument");
            return false;
        }
        return writeWhole(fileName, bytes, error);
    }
    case TXF_PDF: {
        // The inner block ends the writer and closes the buffer before the bytes are used, so that
        // nothing of the PDF is still pending.
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            // A point is 20 twips: a page 12240 by 15840 twips becomes 612 by 792 points.
            writer.setPageSize(QPageSize(QSizeF(m_pageWidthTwips / 20.0, m_pageHeightTwips / 20.0),
                                         QPageSize::Point));
            writer.setCreator(QApplication::applicationName());
            // A copy is printed, so the layout for paper does not disturb the document on screen.
            std::unique_ptr<QTextDocument> copy(document()->clone());
            copy->print(&writer);
        }
        return writeWhole(fileName, bytes, error);
    }
    // Has its own case so that the user learns which formats to choose instead, rather than
    // reading that the format is unknown.
    case TXF_DOC:
        if (error)
            *error = greekOrEnglish(
                QStringLiteral("Αρχεία Word 97-2003 (.doc) δεν μπορούν να γραφτούν. Επιλέξτε RTF, "
                               "που το Word ανοίγει, ή OpenDocument."),
                QStringLiteral("Word 97-2003 files (.doc) cannot be written. Choose RTF, which "
                               "Word opens, or OpenDocument."));
        return false;
    default:
        if (error)
            *error = greekOrEnglish(QStringLiteral("Άγνωστη μορφή αρχείου"),
                                    QStringLiteral("Unknown file format"));
        return false;
    }
}

void VELTOTXTEXTEDIT::setForeColor(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    mergeFormat(format);
}

void VELTOTXTEXTEDIT::setTextBkColor(const QColor& colour) {
    QTextCharFormat format;
    format.setBackground(colour);
    mergeFormat(format);
}

// Mode 0 breaks lines at the page's width; any other value breaks them at the control's width.
void VELTOTXTEXTEDIT::setViewMode(int mode) {
    m_viewMode = mode;
    applyViewMode();
}

void VELTOTXTEXTEDIT::applyViewMode() {
    if (m_viewMode == 0) {
        // The page's width: lines break where they break on paper.
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        // Uses the current page width, so setPageSize has to call applyViewMode again for a new
        // width to show.
        setLineWrapColumnOrWidth(int(twipsToPixels(m_pageWidthTwips)));
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

// Takes its own codes: 1 right, 2 centred, 3 justified, and anything else left. The base class
// must be named in the calls, because this overload hides Qt's and would otherwise call itself.
void VELTOTXTEXTEDIT::setAlignment(int alignment) {
    switch (alignment) {
    case 1: QTextEdit::setAlignment(Qt::AlignRight); break;
    case 2: QTextEdit::setAlignment(Qt::AlignHCenter); break;
    case 3: QTextEdit::setAlignment(Qt::AlignJustify); break;
    default: QTextEdit::setAlignment(Qt::AlignLeft); break;
    }
}

// Type 2 makes bullets and 3 makes numbers; any other value takes the paragraph out of its list.
// It needs only a QTextEdit, so it works for editors other than this control.
void setListTypeOf(QTextEdit* edit, int type) {
    QTextCursor cursor = edit->textCursor();
    if (type == 2 || type == 3) {
        const auto style = type == 2 ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal;
        // Inside a list the style of the whole list changes, and its indent and other settings are
        // kept. Creating a list here would split the paragraph off into one of its own.
        if (QTextList* list = cursor.currentList()) {
            QTextListFormat f = list->format();
            f.setStyle(style);
            list->setFormat(f);
        } else {
            cursor.createList(style);
        }
        return;
    }
    // Leaving the list moves its indent onto the paragraph, which is why the indent is set to 0
    // afterwards.
    if (QTextList* list = cursor.currentList())
        list->remove(cursor.block());
    // Read after the removal on purpose: a format taken earlier would still refer to the list, and
    // setting it would put the paragraph back.
    QTextBlockFormat plain = cursor.blockFormat();
    plain.setIndent(0);
    cursor.setBlockFormat(plain);
}

void VELTOTXTEXTEDIT::setListType(int type) {
    setListTypeOf(this, type);
}

void VELTOTXTEXTEDIT::CLIPBOARDACTIONS(int action) {
    switch (action) {
    case 1: cut(); break;
    case 2: copy(); break;
    case 3: paste(); break;
    default: break;
    }
}

// Starts from the font at the caret and applies the choice through mergeFormat, so colours stay as
// they are. Cancelling changes nothing.
void VELTOTXTEXTEDIT::FontDialog() {
    QFontDialog dialog(currentFont(), this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    QTextCharFormat format;
    // A font may carry a list of families or only a single name; the single name is used when the
    // list is empty.
    format.setFontFamilies(chosen.families().isEmpty() ? QStringList{chosen.family()}
                                                       : chosen.families());
    // A font sized in pixels reports a point size of -1. The text then keeps the size it has.
    if (chosen.pointSizeF() > 0)
        format.setFontPointSize(chosen.pointSizeF());
    format.setFontWeight(chosen.weight());
    format.setFontItalic(chosen.italic());
    format.setFontUnderline(chosen.underline());
    format.setFontStrikeOut(chosen.strikeOut());
    mergeFormat(format);
}

// Kind 1 chooses the background colour, any other value the text colour. The dialog opens on the
// colour at the caret, or on black when that is not valid.
void VELTOTXTEXTEDIT::ColorDialog(int kind) {
    const QTextCharFormat current = currentCharFormat();
    const QColor start = kind == 1 ? current.background().color() : current.foreground().color();
    QColorDialog dialog(start.isValid() ? start : QColor(Qt::black), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (runModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    const QColor chosen = dialog.selectedColor();
    // Built again from red, green and blue alone, which drops any transparency.
    const QColor rgb(chosen.red(), chosen.green(), chosen.blue());
    if (kind == 1)
        setTextBkColor(rgb);
    else
        setForeColor(rgb);
}

// Mode 2 adds the replace field and its buttons; any other mode only finds. The dialog lives on
// the stack, so the call returns when it is closed.
void VELTOTXTEXTEDIT::FindReplace(int mode) {
    FindReplaceDialog dialog(this, mode == 2);
    runModal(dialog);
}

QString VELTOTXTEXTEDIT::pictureResourceName(int number) {
    return QStringLiteral("editorpicture%1.png").arg(number);
}

// Returns false, with no picture inserted, when the picture is not admitted or cannot be read. The
// scaling affects only the shown size; the document keeps the full image.
bool VELTOTXTEXTEDIT::ImageInsert(const QString& file, int scaleXPercent, int scaleYPercent) {
    QImageReader reader(file);
    // Turns the picture as its stored orientation says, so photographs taken sideways stand
    // upright.
    reader.setAutoTransform(true);
    // The document's pictures stay within their total of pixels, as those read from RTF do.
    if (!rtf::admitPicture(*document(), reader.size()))
        return false;
    // Reading comes after the admission test, which needs only the size the reader reports without
    // decoding the pixels.
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    QString name;
    // Counts on until a name is free, since the document may already hold pictures under such
    // names. With m_pictures at 0 and editorpicture1.png taken, the new one is editorpicture2.png.
    do
        name = pictureResourceName(++m_pictures);
    while (document()->resource(QTextDocument::ImageResource, QUrl(name)).isValid());
    // Added before the insertion, so the layout finds the image when it meets the name.
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // Percentages are held between 1 and 1000: 0 becomes 1, so the picture never vanishes. An
    // image 200 pixels wide at 50 percent is shown 100 wide.
    format.setWidth(image.width() * qBound(1, scaleXPercent, 1000) / 100.0);
    format.setHeight(image.height() * qBound(1, scaleYPercent, 1000) / 100.0);
    // At the caret: the picture stands where the caret stood.
    textCursor().insertImage(format);
    return true;
}

// Returns page, line and column, each counted from 1, in that order; the status bar reads them by
// index. Lines are those on screen, so a wrapped paragraph counts as several.
QVector<int> VELTOTXTEXTEDIT::CurrentInputPosition() const {
    const QTextCursor c = textCursor();
    const QTextBlock block = c.block();
    int line = 0;
    // Adds up the lines of the paragraphs before the caret's. One that is not laid out yet counts
    // as a single line.
    for (QTextBlock b = document()->begin(); b.isValid() && b != block; b = b.next())
        line += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    int column = c.positionInBlock();
    if (QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(c.positionInBlock());
        if (l.isValid()) {
            line += l.lineNumber();
            column -= l.textStart();
        }
    }
    int page = 1;
    const qreal pageHeight = document()->pageSize().height();
    // cursorRect is relative to the visible part, so the scroll offset is added to get the place
    // in the document. At 2500 with pages 1000 high the result is page 3. Without a page height
    // the page stays 1.
    if (pageHeight > 0)
        page += int(cursorRect().top() + verticalScrollBar()->value()) / int(qMax<qreal>(1, pageHeight));
    return {page, line + 1, column + 1};
}

// The height comes before the width, the reverse of QSizeF; both are in twips.
void VELTOTXTEXTEDIT::setPageSize(double heightTwips, double widthTwips) {
    m_pageHeightTwips = heightTwips;
    m_pageWidthTwips = widthTwips;
    applyViewMode();
}

// Lays out a copy at the page size, because paging the editor's own document would change what is
// on screen. Each call copies the whole document, so its cost grows with the text. An empty
// document counts as one page.
int VELTOTXTEXTEDIT::CurrentPages() const {
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setPageSize(QSizeF(twipsToPixels(m_pageWidthTwips), twipsToPixels(m_pageHeightTwips)));
    return qMax(1, copy->pageCount());
}

void VELTOTXTEXTEDIT::PrintDoc(QPrinter* printer) {
    document()->print(printer);
}

// A widget of another class, or null, is ignored by the cast. The ruler and status bar setters
// work the same way.
void VELTOTXTEXTEDIT::setButtonBarHandle(QWidget* bar) {
    if (auto* b = qobject_cast<VELTOTXBUTTONBAR*>(bar))
        b->setTextControl(this);
}

void VELTOTXTEXTEDIT::setRulerHandle(QWidget* ruler) {
    if (auto* r = qobject_cast<VELTOTXRULERBAR*>(ruler))
        r->setTextControl(this);
}

void VELTOTXTEXTEDIT::setVerticalRulerHandle(QWidget* ruler) {
    // Both rulers are of one class; the direction set on the ruler, not the setter used, makes it
    // vertical.
    setRulerHandle(ruler);
}

void VELTOTXTEXTEDIT::setStatusBarHandle(QWidget* bar) {
    if (auto* s = qobject_cast<VELTOTXSTATUSBAR*>(bar))
        s->setTextControl(this);
}

void VELTOTXTEXTEDIT::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
}

// ---------------------------------------------------------------- button bar

namespace {

// The name is the key in m_items and m_positions, the text setPosition expects, and the action's
// object name. An empty icon belongs to the items shown as a combo box.
struct BarItem {
    const char* name;
    const char* icon;
    const char* greek;
    const char* english;
};

// The items a position can place, with their pictures and tips.
const BarItem kBarItems[] = {
    {"PosFontName", "", "Γραμματοσειρά", "Font"},
    {"PosFontSize", "", "Μέγεθος", "Size"},
    {"PosFontBold", "format-text-bold", "Έντονα", "Bold"},
    {"PosFontItalic", "format-text-italic", "Πλάγια", "Italic"},
    {"PosFontUnderline", "format-text-underline", "Υπογράμμιση", "Underline"},
    {"PosListBulleted", "view-list-bullet", "Κουκίδες", "Bullets"},
    {"PosListNumbered", "view-list-ordered", "Αρίθμηση", "Numbering"},
    {"PosListStructured", "format-indent-more", "Αρίθμηση σε επίπεδα", "Structured list"},
    {"PosParaLeft", "format-justify-left", "Αριστερά", "Left"},
    {"PosParaRight", "format-justify-right", "Δεξιά", "Right"},
    {"PosParaJustified", "format-justify-fill", "Πλήρης στοίχιση", "Justified"},
    {"PosParaCentered", "format-justify-center", "Στο κέντρο", "Centred"},
    {"PosZoom", "", "Μεγέθυνση", "Zoom"},
};

} // namespace

// Makes every action once and connects it; from then on rebuild only arranges them. The items and
// positions have to be filled in before rebuild runs at the end.
VELTOTXBUTTONBAR::VELTOTXBUTTONBAR(QWidget* owner) : QToolBar(owner) {
    setObjectName(QStringLiteral("ButtonBarOCX"));
    setIconSize(QSize(16, 16));
    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("FONTNAME"));
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("FONTSIZE"));
    m_size->setEditable(true);
    for (int s : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        m_size->addItem(QString::number(s));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("ZOOM"));
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z);
    // Index 2 is the 100% entry of the list above.
    m_zoom->setCurrentIndex(2);

    for (const BarItem& item : kBarItems) {
        const QString name = QLatin1String(item.name);
        QAction* action = nullptr;
        if (name == QLatin1String("PosFontName"))
            action = addWidget(m_font);
        else if (name == QLatin1String("PosFontSize"))
            action = addWidget(m_size);
        else if (name == QLatin1String("PosZoom"))
            action = addWidget(m_zoom);
        else
            action = addAction(themeIcon(QLatin1String(item.icon)),
                               greekOrEnglish(QString::fromUtf8(item.greek), QLatin1String(item.english)));
        action->setObjectName(name);
        action->setToolTip(greekOrEnglish(QString::fromUtf8(item.greek), QLatin1String(item.english)));
        m_items.insert(name, action);
        const bool toggles = name == QLatin1String("PosFontBold") || name == QLatin1String("PosFontItalic") ||
                             name == QLatin1String("PosFontUnderline");
        // Only bold, italic and underline stay pressed; showFormat sets their state from the text
        // at the caret.
        action->setCheckable(toggles);
    }
    m_items.value("PosFontBold")->setShortcut(QKeySequence::Bold);
    m_items.value("PosFontItalic")->setShortcut(QKeySequence::Italic);
    m_items.value("PosFontUnderline")->setShortcut(QKeySequence::Underline);

    // Wraps an action so that it does nothing while no editor is attached. The editor is looked up
    // at the click, so the connections survive a change of editor.
    const auto onEdit = [this](auto&& apply) {
        return [this, apply] {
            if (m_edit)
                apply(m_edit.data());
        };
    };
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        // Only a choice made in the box itself may change the text. Without the focus test, a font
        // set by code would be applied to the selection.
        if (m_edit && m_font->hasFocus())
            m_edit->setFontName(f.family());
    });
    connect(m_size, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const int points = text.toInt(&ok);
        // The box can be typed in, so text that is no number, zero, negative sizes and sizes above
        // 1638 are ignored.
        if (m_edit && ok && points > 0 && points <= 1638)
            m_edit->setFontSize(points);
    });
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        const int wanted = m_zoom->itemData(index).toInt();
        if (!m_edit || wanted <= 0)
            return;
        // zoomIn works in point steps of the base font.
        const int steps = qRound((wanted - m_zoomPercent) / 10.0);
        // The step is relative to the last zoom, kept in m_zoomPercent: from 100 to 150 it is 5,
        // and from 150 back to 100 it is -5, which makes the text smaller.
        m_edit->zoomIn(steps);
        m_zoomPercent = wanted;
    });
    connect(m_items.value("PosFontBold"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) {
        QTextCharFormat f;
        // DemiBold and heavier count as bold, the same limit as in showFormat, so the button's
        // state and its effect agree.
        f.setFontWeight(e->fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
        e->mergeCurrentCharFormat(f);
    }));
    connect(m_items.value("PosFontItalic"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) {
        e->setFontItalic(!e->fontItalic());
    }));
    connect(m_items.value("PosFontUnderline"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) {
        e->setFontUnderline(!e->fontUnderline());
    }));
    // Acts as a switch: inside a list of either kind, type 1 takes the paragraph out; outside one,
    // type 2 starts bullets. The numbering button does the same with type 3.
    connect(m_items.value("PosListBulleted"), &QAction::triggered, this,
            onEdit([](VELTOTXTEXTEDIT* e) { e->setListType(e->textCursor().currentList() ? 1 : 2); }));
    connect(m_items.value("PosListNumbered"), &QAction::triggered, this,
            onEdit([](VELTOTXTEXTEDIT* e) { e->setListType(e->textCursor().currentList() ? 1 : 3); }));
    connect(m_items.value("PosListStructured"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) {
        // A numbered list one level further in.
        QTextCursor c = e->textCursor();
        QTextListFormat f;
        f.setStyle(QTextListFormat::ListDecimal);
        // One deeper than the current list, or 1 outside a list: a click in a list at indent 1
        // starts a new one at indent 2.
        f.setIndent(c.currentList() ? c.currentList()->format().indent() + 1 : 1);
        c.createList(f);
    }));
    connect(m_items.value("PosParaLeft"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) { e->setAlignment(0); }));
    connect(m_items.value("PosParaRight"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) { e->setAlignment(1); }));
    connect(m_items.value("PosParaCentered"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) { e->setAlignment(2); }));
    connect(m_items.value("PosParaJustified"), &QAction::triggered, this, onEdit([](VELTOTXTEXTEDIT* e) { e->setAlignment(3); }));
    // Every item in the order of the table until positions say otherwise.
    int p = 0;
    // Positions start at 1 because 0 means hidden, so the thirteen items get 1 to 13.
    for (const BarItem& item : kBarItems)
        m_positions.insert(QLatin1String(item.name), ++p);
    rebuild();
}

bool VELTOTXBUTTONBAR::TXBUTTONBARINIT() {
    INITAUTOOBJECT();
    return true;
}

VELTOTXBUTTONBAR* VELTOTXBUTTONBAR::INITAUTOOBJECT() {
    VELTODEFAULTS();
    return this;
}

void VELTOTXBUTTONBAR::VELTODEFAULTS() {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void VELTOTXBUTTONBAR::setPosition(const QString& item, int position) {
    if (!m_items.contains(item))
        return; // items this bar does not have (tabs, XML, control characters, styles)
    m_positions.insert(item, position);
    rebuild();
}

// A position above 1000 means the place after subtracting 1000, with a separator in front: 1003
// sorts as 3. Zero or less hides the item. Hidden items are still added, only invisible, so a
// later position can show them again.
void VELTOTXBUTTONBAR::rebuild() {
    QList<QPair<int, QString>> order;
    for (auto it = m_positions.cbegin(); it != m_positions.cend(); ++it)
        order.append({it.value() > 1000 ? it.value() - 1000 : it.value(), it.key()});
    // Pairs compare by position first and then by name, so items sharing a position still get a
    // fixed order.
    std::sort(order.begin(), order.end());
    // Removing an action takes it off the bar without deleting it; m_items still holds it for the
    // loop below.
    for (QAction* a : actions())
        removeAction(a);
    for (const auto& [pos, name] : std::as_const(order)) {
        QAction* action = m_items.value(name);
        const bool shown = pos > 0;
        // Looks at the stored position, because pos has already lost the 1000 that asks for the
        // separator.
        if (shown && m_positions.value(name) > 1000)
            addSeparator();
        addAction(action);
        action->setVisible(shown);
    }
}

// Cuts only the old editor's connections to this bar before it follows the new one. Null detaches
// the bar and leaves the buttons as they last were.
void VELTOTXBUTTONBAR::setTextControl(VELTOTXTEXTEDIT* edit) {
    if (m_edit)
        disconnect(m_edit, nullptr, this, nullptr);
    m_edit = edit;
    if (!edit)
        return;
    // The format can change without the caret moving, as when bold is pressed, and the caret can
    // move without a change of format, so both signals are followed.
    connect(edit, &QTextEdit::currentCharFormatChanged, this, [this] { showFormat(); });
    connect(edit, &QTextEdit::cursorPositionChanged, this, [this] { showFormat(); });
    showFormat();
}

void VELTOTXBUTTONBAR::showFormat() {
    if (!m_edit)
        return;
    const QTextCharFormat f = m_edit->currentCharFormat();
    const QFont font = f.font();
    // setChecked does not emit triggered, the signal the actions are connected to, so showing the
    // state never changes the text.
    m_items.value("PosFontBold")->setChecked(font.weight() >= QFont::DemiBold);
    m_items.value("PosFontItalic")->setChecked(font.italic());
    m_items.value("PosFontUnderline")->setChecked(font.underline());
    // A box the user is working in is left alone. The blocker keeps setCurrentFont from reporting
    // a font change as if it had been chosen.
    if (!m_font->hasFocus()) {
        const QSignalBlocker block(m_font);
        m_font->setCurrentFont(font);
    }
    // Uses the document's default size when the text has no size in points. The number is rounded,
    // so 10.5 shows as 11; the text itself keeps 10.5.
    if (!m_size->hasFocus())
        m_size->setEditText(QString::number(qRound(font.pointSizeF() > 0 ? font.pointSizeF()
                                                                         : m_edit->document()->defaultFont().pointSizeF())));
}

// ---------------------------------------------------------------- rulers

VELTOTXRULERBAR::VELTOTXRULERBAR(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("RullerOCX"));
}

bool VELTOTXRULERBAR::TXRULERBARINIT() {
    INITAUTOOBJECT();
    return true;
}

VELTOTXRULERBAR* VELTOTXRULERBAR::INITAUTOOBJECT() {
    VELTODEFAULTS();
    return this;
}

void VELTOTXRULERBAR::VELTODEFAULTS() {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

// 1 is vertical, anything else horizontal. m_direction must be set first, since sizeHint depends
// on it; only the thickness is fixed, and the length is left to the layout.
void VELTOTXRULERBAR::setDirection(int direction) {
    m_direction = direction == 1 ? 1 : 0;
    if (m_direction == 1)
        setFixedWidth(sizeHint().width());
    else
        setFixedHeight(sizeHint().height());
    update();
}

// The thickness follows the font, so the labels fit: a font 14 pixels high gives 20.
QSize VELTOTXRULERBAR::sizeHint() const {
    const int thick = fontMetrics().height() + 6;
    return m_direction == 1 ? QSize(thick, 100) : QSize(100, thick);
}

void VELTOTXRULERBAR::setTextControl(VELTOTXTEXTEDIT* edit) {
    m_edit = edit;
    if (!edit)
        return;
    // Repaints as the text scrolls, because paintEvent subtracts the scroll position. The bar is
    // chosen here, so a direction set later does not change which one is followed.
    QScrollBar* bar = m_direction == 1 ? edit->verticalScrollBar() : edit->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    update();
}

void VELTOTXRULERBAR::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // At 96 dots per inch a centimetre is about 37.8 pixels, so the tick for 10 mm lies 38 pixels
    // after the start.
    const qreal pixelsPerCm = logicalDpiX() / 2.54;
    int offset = 0;
    int start = 0;
    if (m_edit) {
        const QScrollBar* bar =
            m_direction == 1 ? m_edit->verticalScrollBar() : m_edit->horizontalScrollBar();
        offset = bar->value();
        // Both corners are taken in window coordinates, because ruler and editor may have
        // different parents. With the text area at 60, the ruler at 50 and a margin of 4, the zero
        // mark stands at 10 + 4 = 14.
        const QPoint origin = m_edit->viewport()->mapTo(window(), QPoint(0, 0));
        const QPoint mine = mapTo(window(), QPoint(0, 0));
        start = m_direction == 1 ? origin.y() - mine.y() : origin.x() - mine.x();
        start += int(m_edit->document()->documentMargin());
    }
    const int length = m_direction == 1 ? height() : width();
    const int thick = m_direction == 1 ? width() : height();
    // Has no upper limit of its own: the position grows with each millimetre until it passes the
    // ruler's end. Ticks scrolled off the front are skipped, not drawn.
    for (int mm = 0;; ++mm) {
        const int at = start + qRound(mm * pixelsPerCm / 10.0) - offset;
        if (at > length)
            break;
        if (at < 0)
            continue;
        // Long ticks at centimetres, middle ones at halves, short ones between: on a ruler 20
        // thick they are 10, 6 and 4 pixels.
        const int tick = mm % 10 == 0 ? thick / 2 : (mm % 5 == 0 ? thick / 3 : thick / 5);
        if (m_direction == 1)
            p.drawLine(thick - tick, at, thick, at);
        else
            p.drawLine(at, thick - tick, at, thick);
        // Labels count centimetres, so 30 mm reads 3. The zero mark gets no label.
        if (mm % 10 == 0 && mm > 0) {
            const QString label = QString::number(mm / 10);
            if (m_direction == 1)
                p.drawText(QRect(0, at - 8, thick / 2, 16), Qt::AlignCenter, label);
            else
                p.drawText(QRect(at - 10, 0, 20, thick / 2 + 2), Qt::AlignCenter, label);
        }
    }
}

// ---------------------------------------------------------------- status bar

VELTOTXSTATUSBAR::VELTOTXSTATUSBAR(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("StatusBarOCX"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    m_label = new QLabel(this);
    layout->addWidget(m_label);
    layout->addStretch();
}

bool VELTOTXSTATUSBAR::TXSTATUSBARINIT() {
    INITAUTOOBJECT();
    return true;
}

VELTOTXSTATUSBAR* VELTOTXSTATUSBAR::INITAUTOOBJECT() {
    VELTODEFAULTS();
    return this;
}

void VELTOTXSTATUSBAR::VELTODEFAULTS() {
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
}

void VELTOTXSTATUSBAR::setTextControl(VELTOTXTEXTEDIT* edit) {
    if (m_edit)
        disconnect(m_edit, nullptr, this, nullptr);
    m_edit = edit;
    if (!edit)
        return;
    connect(edit, &QTextEdit::cursorPositionChanged, this, [this] { showPosition(); });
    // Typing or deleting can change the number of pages, so text changes are followed as well as
    // caret moves.
    connect(edit, &QTextEdit::textChanged, this, [this] { showPosition(); });
    showPosition();
}

QString VELTOTXSTATUSBAR::TEXT() const {
    return m_label->text();
}

void VELTOTXSTATUSBAR::showPosition() {
    if (!m_edit)
        return;
    const QVector<int> at = m_edit->CurrentInputPosition();
    // Each arg call fills the lowest marker left, so the calls must keep the order page, pages,
    // line, column in both languages.
    m_label->setText(greekOrEnglish(QStringLiteral("Σελίδα %1/%2    Γραμμή %3    Στήλη %4"),
                                    QStringLiteral("Page %1/%2    Line %3    Column %4"))
                         .arg(at.value(0))
                         .arg(m_edit->CurrentPages())
                         .arg(at.value(1))
                         .arg(at.value(2)));
}

// ---------------------------------------------------------------- context menu

VELTOTEXTEDITORCONTEXTMENU::VELTOTEXTEDITORCONTEXTMENU(VELTOTXTEXTEDIT* owner) : VELTOMENU(owner) {
    const auto caption = [](const char* greek, const char* english) {
        return greekOrEnglish(QString::fromUtf8(greek), QLatin1String(english));
    };
    // The visible items go into an inner menu, since contextMenuEvent prepares the first submenu
    // for showing. Added straight to this menu, they would leave Format as its first submenu.
    m_inner = new VELTOMENU(owner);
    m_inner->ADDITEM(caption("Αναίρεση", "Undo"), QStringLiteral("UNDO"));
    m_inner->ADDSEPARATOR();
    m_inner->ADDITEM(caption("Κοπή ", "Cut"), QStringLiteral("CUT"), {}, 0, false, false, false, 36);
    m_inner->ADDITEM(caption("Αντιγραφή", "Copy"), QStringLiteral("COPY"), {}, 0, false, false, false, 24);
    m_inner->ADDITEM(caption("Επικόλληση", "Paste"), QStringLiteral("PASTE"), {}, 0, false, false, false, 51);
    m_inner->ADDSEPARATOR();
    m_inner->ADDMENU(caption("Μορφοποίηση", "Format"), new VELTOTEXTEDITORCONTEXTMENUFORMAT(owner));
    // Added last, once the inner menu is complete. The caption only names the wrapper.
    ADDMENU(QStringLiteral("Dummy"), m_inner);
}

VELTOTEXTEDITORCONTEXTMENUFORMAT::VELTOTEXTEDITORCONTEXTMENUFORMAT(VELTOTXTEXTEDIT* owner)
    : VELTOMENU(owner) {
    ADDITEM(QStringLiteral("Γραμματοσειρά"), QStringLiteral("FONTDIALOG"));
    ADDSEPARATOR();
    ADDITEM(QStringLiteral("Χρώμα Κειμένου"), QStringLiteral("COLORDIALOGFOREGROUND"));
    ADDITEM(QStringLiteral("Χρώμα Background"), QStringLiteral("COLORDIALOGBACKGROUND"));
}
