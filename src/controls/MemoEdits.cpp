/*
 * Gives a plain and a rich text memo the same helpers: a popup menu, a recorded caret position and
 * calls into the owner window by method name. The menu is built in the constructor and built anew
 * when a method name is set, because names and owner methods are looked up at that moment. A right
 * press records the caret or selection before the menu opens, so text can later go in at that
 * place. Moving the caret to the start is deferred through the event loop, so a position recorded
 * in the same handler is still the old one.
 */
#include "controls/MemoEdits.h"

#include <QContextMenuEvent>
#include <QFontDialog>
#include <QMenu>
#include <QTextBlock>
#include <QTextList>
#include <QTimer>

#include "controls/ControlOwner.h"
#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"

namespace {

const QString kTip = QStringLiteral(
    "Με δεξί κλικ του ποντικιού, μπορείτε ταχύτατα να ενθέσετε κείμενο απο τα έτοιμα σχόλια");
const QString kTipEnglish = QStringLiteral("Right-click, to quickly insert predifined comments");

// An empty name stands for the default method.
QString settled(const QString& method, const QString& fallback) {
    return method.isEmpty() ? fallback : method;
}

// An item that calls the owner window's method of that name.
void addOwnerItem(QMenu* menu, QWidget* edit, const QString& greek, const QString& english,
                  const QString& method) {
    // The edit is the connection's context object, so the item stops working when the edit is
    // destroyed; the lambda holds its own copy of the name.
    menu->addAction(greekOrEnglish(greek, english), edit,
                    [edit, method] { callOwnerMethod(edit, method.toLatin1().constData()); });
}

// A template because QPlainTextEdit and QTextEdit share no base class that has these editing
// slots. The Greek word for Cut is passed in since the two menus word it differently.
template <class Edit> void addEditingItems(QMenu* menu, Edit* edit, const QString& greekCut) {
    menu->addAction(greekOrEnglish(QStringLiteral("Αναίρεση"), QStringLiteral("Undo")), edit,
                    [edit] { edit->undo(); });
    menu->addSeparator();
    menu->addAction(QIcon::fromTheme(QStringLiteral("edit-cut")),
                    greekOrEnglish(greekCut, QStringLiteral("Cut")), edit, [edit] { edit->cut(); });
    menu->addAction(QIcon::fromTheme(QStringLiteral("edit-copy")),
                    greekOrEnglish(QStringLiteral("Αντιγραφή"), QStringLiteral("Copy")), edit,
                    [edit] { edit->copy(); });
    menu->addAction(QIcon::fromTheme(QStringLiteral("edit-paste")),
                    greekOrEnglish(QStringLiteral("Επικόλληση"), QStringLiteral("Paste")), edit,
                    [edit] { edit->paste(); });
}

// The caret or selection now, as the comment pickers read it later.
template <class Edit> void recordPosition(Edit* edit, MemoSettings& settings) {
    // Start is the smaller position whichever way the user selected: dragging from 9 back to 4
    // stores 4 and 9. Without a selection both are the caret.
    const QTextCursor cursor = edit->textCursor();
    settings.NLASTSTARTPOS = cursor.selectionStart();
    settings.NLASTFINISHPOS = cursor.selectionEnd();
}

// After the edit's own focus handling: caret at the very start, scrolled to it.
template <class Edit> void caretToStart(Edit* edit) {
    // A zero timer runs once control is back in the event loop, and with the edit as its context
    // it is dropped if the edit goes first. Moving the caret this way also clears a selection.
    QTimer::singleShot(0, edit, [edit] {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(0);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    });
}

// A formatting command goes to the method of that name of the window holding
// the edit (every data window has them, and may take one over); false when no
// window above the edit has it, and the edit then does the work itself.
bool runWindowCommand(QWidget* edit, const char* name) {
    // The search starts at the parent, so the edit's own methods do not count, and the nearest
    // object with the method wins. The direct call has finished by the time this returns.
    const QByteArray signature = QByteArray(name) + "()";
    for (QObject* o = edit->parent(); o; o = o->parent())
        if (o->metaObject()->indexOfMethod(signature.constData()) >= 0)
            return QMetaObject::invokeMethod(o, name, Qt::DirectConnection);
    return false;
}

} // namespace

// Read whenever a menu is built, the constructors included, so the application id has to be set
// before the edits are created.
QString defaultReadyCommentsMethod() {
    const int id = AppSettings.applicationId;
    return (id == 5 || id == 7) ? QStringLiteral("SUGGESTBUTTON") : QStringLiteral("SXOLIOBUTTON");
}

VELTOMULTILINEEDIT::VELTOMULTILINEEDIT(QWidget* owner) : QPlainTextEdit(owner) {
    setToolTip(greekOrEnglish(kTip, kTipEnglish));
    // Tab leaves for the next control, as in every other field: typed into
    // the note it would keep a keyboard user there.
    setTabChangesFocus(true);
    // Typing and setting the text from code both emit textChanged, so both report a change.
    connect(this, &QPlainTextEdit::textChanged, this, &VELTOMULTILINEEDIT::changed);
    rebuildPopup();
}

void VELTOMULTILINEEDIT::rebuildPopup(bool withVoice) {
    // The menu is replaced as a whole, which drops the old actions with it; as a child of the
    // edit, the new one is freed with the edit.
    delete m_popup;
    voiceItem = withVoice;
    m_popup = new QMenu(this);
    const QString ready = settled(SBUTTONMETHOD, defaultReadyCommentsMethod());
    // The item is left out when the owner lacks the method now. The voice item below has no such
    // test: the caller asks for it through withVoice.
    if (ownerHasMethod(this, ready.toLatin1().constData())) {
        addOwnerItem(m_popup, this, QStringLiteral("Ενθεση Σχολίων"),
                     QStringLiteral("Ready Made Comments"), ready);
        m_popup->addSeparator();
    }
    if (withVoice) {
        addOwnerItem(m_popup, this, QStringLiteral("Φωνητική Ενθεση"),
                     QStringLiteral("Voice Comments"),
                     settled(SVOICEMETHOD, QStringLiteral("VOICEBUTTON")));
        m_popup->addSeparator();
    }
    addEditingItems(m_popup, this, QStringLiteral("Αποκοπή"));
}

void VELTOMULTILINEEDIT::SETBUTTONMETHOD(const QString& method) {
    SBUTTONMETHOD = method;
    // Passing false builds the menu without the voice item; a caller that wants it calls
    // rebuildPopup(true) afterwards.
    rebuildPopup(false);
}

void VELTOMULTILINEEDIT::SETVOICEMETHOD(const QString& method) {
    SVOICEMETHOD = method;
    rebuildPopup(false);
}

void VELTOMULTILINEEDIT::GETCURRENTPOSITION() {
    recordPosition(this, *this);
}

// The flag makes no difference: gaining and losing the focus both send the caret to the start.
void VELTOMULTILINEEDIT::SELECTIONMANAGER(bool) {
    caretToStart(this);
}

void VELTOMULTILINEEDIT::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // Taking the focus can queue the caret's move to the start, but that runs later, so the
        // next line still reads the old place. The press is kept from the base class, and what is
        // recorded is the caret or selection, not the point clicked.
        setFocus();
        GETCURRENTPOSITION();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

// A mouse request is not recorded again here, because by now the queued move may have put the
// caret at 0 and the place stored by the right press would be lost.
void VELTOMULTILINEEDIT::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard (the menu key, Shift+F10) the place is the caret's
    // now, as a right-click records its own.
    if (event->reason() != QContextMenuEvent::Mouse)
        GETCURRENTPOSITION();
    m_popup->popup(event->globalPos());
}

void VELTOMULTILINEEDIT::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    // The window getting the keyboard back (after a dialog, a picker that
    // put its text in and its caret after it) leaves the caret where it is.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        GETCURRENTPOSITION();
        SELECTIONMANAGER(true);
    }
}

// Must record before the caret is sent to the start. With the caret at 12, switching to another
// window stores 12 and 12, and focusInEvent leaves them alone when the window becomes active
// again. Opening a popup menu is passed over, so the selection stays for Cut and Copy.
void VELTOMULTILINEEDIT::focusOutEvent(QFocusEvent* event) {
    if (event->reason() != Qt::PopupFocusReason) {
        GETCURRENTPOSITION();
        SELECTIONMANAGER(false);
    }
    QPlainTextEdit::focusOutEvent(event);
}

VELTOMULTILINEEDITRTF::VELTOMULTILINEEDITRTF(QWidget* owner) : QTextEdit(owner) {
    setToolTip(greekOrEnglish(kTip, kTipEnglish));
    connect(this, &QTextEdit::textChanged, this, &VELTOMULTILINEEDITRTF::changed);
    rebuildPopup();
}

// A null value converts to an empty string and clears the edit through the plain branch. Qt's rich
// text test is a guess from the text itself, so plain text that looks like markup is read as HTML.
void VELTOMULTILINEEDITRTF::setControlValue(const QVariant& value) {
    const QString text = value.toString();
    if (Qt::mightBeRichText(text))
        setHtml(text);
    else
        setPlainText(text);
}

void VELTOMULTILINEEDITRTF::rebuildPopup() {
    delete m_popup;
    m_popup = new QMenu(this);
    const QString editor = settled(SEDITORMETHOD, QStringLiteral("RTFEDITORBUTTON"));
    if (ownerHasMethod(this, editor.toLatin1().constData())) {
        addOwnerItem(m_popup, this, QStringLiteral("RTF Editor"), QStringLiteral("RTF Editor"),
                     editor);
        m_popup->addSeparator();
    }
    const QString ready = settled(SBUTTONMETHOD, defaultReadyCommentsMethod());
    if (ownerHasMethod(this, ready.toLatin1().constData())) {
        addOwnerItem(m_popup, this, QStringLiteral("Ενθεση Σχολίων"),
                     QStringLiteral("Ready Made Comments"), ready);
        m_popup->addSeparator();
    }
    addEditingItems(m_popup, this, QStringLiteral("Κοπή "));
    m_popup->addSeparator();
    m_popup->addAction(greekOrEnglish(QStringLiteral("Γραμματοσειρά"), QStringLiteral("Font")),
                       this, [this] {
                           // The same pattern serves the commands below: the window's method comes
                           // first, and the edit does the work when there is none. A cancelled
                           // font dialog changes nothing.
                           if (runWindowCommand(this, "FONTBUTTON"))
                               return;
                           QFontDialog dialog(currentFont(), this);
                           if (runModal(dialog) == QDialog::Accepted)
                               setCurrentFont(dialog.selectedFont());
                       });
    m_popup->addSeparator();
    QMenu* align = m_popup->addMenu(
        greekOrEnglish(QStringLiteral("Στοίχιση Κειμένου"), QStringLiteral("Justify Text")));
    align->addAction(greekOrEnglish(QStringLiteral("Στο Κέντρο"), QStringLiteral("Center")), this,
                     [this] {
                         if (!runWindowCommand(this, "ALIGNCENTER"))
                             setAlignment(Qt::AlignHCenter);
                     });
    align->addAction(greekOrEnglish(QStringLiteral("Αριστερά"), QStringLiteral("Left")), this,
                     [this] {
                         if (!runWindowCommand(this, "ALIGNLEFT"))
                             setAlignment(Qt::AlignLeft);
                     });
    align->addAction(greekOrEnglish(QStringLiteral("Δεξιά"), QStringLiteral("Right")), this,
                     [this] {
                         if (!runWindowCommand(this, "ALIGNRIGHT"))
                             setAlignment(Qt::AlignRight);
                     });
    QMenu* bullets =
        m_popup->addMenu(greekOrEnglish(QStringLiteral("Κουκίδες"), QStringLiteral("Bullets")));
    bullets->addAction(
        greekOrEnglish(QStringLiteral("Με Κουκίδες"), QStringLiteral("With Bullets")), this,
        [this] {
            // Without a selection this turns the caret's paragraph into a list, otherwise the
            // selected paragraphs.
            if (!runWindowCommand(this, "BULLETBUTTON"))
                textCursor().createList(QTextListFormat::ListDisc);
        });
    bullets->addAction(
        greekOrEnglish(QStringLiteral("Χωρίς Κουκίδες"), QStringLiteral("Without Bullets")), this,
        [this] {
            if (runWindowCommand(this, "NUMBERBUTTON"))
                return;
            // The format must be read after the paragraph has left its list, since a block format
            // carries its list membership and setting an older copy would put the paragraph back.
            // Leaving a list also turns the list's indent into the paragraph's own, hence the
            // reset to 0.
            QTextCursor cursor = textCursor();
            if (QTextList* list = cursor.currentList())
                list->remove(cursor.block());
            QTextBlockFormat plain = cursor.blockFormat();
            plain.setIndent(0);
            cursor.setBlockFormat(plain);
        });
}

void VELTOMULTILINEEDITRTF::SETBUTTONMETHOD(const QString& method) {
    SBUTTONMETHOD = method;
    rebuildPopup();
}

void VELTOMULTILINEEDITRTF::SETVOICEMETHOD(const QString& method) {
    SVOICEMETHOD = method;
    rebuildPopup();
}

void VELTOMULTILINEEDITRTF::GETCURRENTPOSITION() {
    recordPosition(this, *this);
}

// The first call sets the anchor and the second stretches the selection from it: 4 and 9 select
// five characters with the caret at 9, while 7 and 7 give a plain caret.
void VELTOMULTILINEEDITRTF::SETCURRENTPOSITION() {
    QTextCursor cursor = textCursor();
    cursor.setPosition(NLASTSTARTPOS);
    cursor.setPosition(NLASTFINISHPOS, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void VELTOMULTILINEEDITRTF::SELECTIONMANAGER(bool) {
    caretToStart(this);
}

// Matches case and returns whether anything was replaced. Replacing "a" by "aa" in "aba" makes two
// replacements and gives "aabaa"; an empty replacement deletes the matches.
bool VELTOMULTILINEEDITRTF::REPLACESTRING(const QString& search, const QString& replacement) {
    if (search.isEmpty())
        return false;
    bool replaced = false;
    // The search goes on behind each inserted text, so a replacement that
    // contains the search text does not loop.
    QTextCursor from(document());
    for (;;) {
        const QTextCursor found =
            document()->find(search, from, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            break;
        QTextCursor edit = found;
        // Inserting replaces the found selection and leaves this cursor behind the new text, where
        // the next search starts.
        edit.insertText(replacement);
        from = edit;
        replaced = true;
    }
    return replaced;
}

void VELTOMULTILINEEDITRTF::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // Keeping the right press from the base class leaves an existing selection in place for
        // the menu's Cut, Copy and formatting items.
        setFocus();
        GETCURRENTPOSITION();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void VELTOMULTILINEEDITRTF::contextMenuEvent(QContextMenuEvent* event) {
    m_popup->popup(event->globalPos());
}

TOLVARIN_REGISTER_CLASS(VELTOMULTILINEEDIT, QPlainTextEdit, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOMULTILINEEDITRTF, QTextEdit, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOMULTILINEEDITREADONLY, QPlainTextEdit, QWidget)
