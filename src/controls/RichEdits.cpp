/*
 * Keeps a rich text edit within TextLimit characters and applies paragraph and font commands to
 * it. Keystrokes and pastes both ask room() first and are refused as a whole when they do not fit.
 * Formatting takes another path: runRtfFormatCommand maps a command name to a VELTORTFACTIONS call
 * on the focused widget, which does nothing if that is not a RICHEDIT.
 */
#include "controls/RichEdits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "gui/TextLimit.h"
#include "menus/menu/CommonPopup.h"

VELTORICHEDIT::VELTORICHEDIT(QWidget* owner) : RICHEDIT(owner)
{
    auto* popup = new VELTOCOMMONPOPUP(this);
    popup->attachTo(this);
    m_menu = popup;
}

void VELTORICHEDIT::setContextMenu(QMenu* menu)
{
    if (menu == m_menu)
        return;
    // Drops every receiver of the menu request, so the old menu cannot open along with the new
    // one.
    disconnect(this, &QWidget::customContextMenuRequested, nullptr, nullptr);
    // Only the popup this edit made for itself is deleted; a menu set by a caller remains the
    // caller's. Deletion waits for the event loop, in case the call comes from that popup.
    if (auto* common = qobject_cast<VELTOCOMMONPOPUP*>(m_menu.data()); common && common->parent() == this)
        common->deleteLater();
    m_menu = menu;
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so destroying it also ends the connection and the
    // captured pointer is not used afterwards. With a null menu, a right-click opens nothing.
    if (menu)
        connect(this, &QWidget::customContextMenuRequested, menu,
                [this, menu](const QPoint& pos) { menu->popup(mapToGlobal(pos)); });
}

void VELTORICHEDIT::VELSELALL()
{
    selectAll();
}

int VELTORICHEDIT::room() const
{
    // characterCount() counts the closing paragraph separator too.
    const QTextCursor cursor = textCursor();
    // Selected text does not count, since the new text replaces it. With 100 characters and 10
    // selected, characterCount() is 101, the length is 90 and the room is TextLimit less 90. A
    // document already over the limit gives a negative result.
    const int length = document()->characterCount() - 1 - (cursor.selectionEnd() - cursor.selectionStart());
    return TextLimit - length;
}

void VELTORICHEDIT::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Return, Enter and Tab produce control characters, so they are named beside the printable
    // ones. Backspace and other control keys are not counted and still work at the limit.
    const bool inserts = !text.isEmpty() && (text.at(0).isPrint() || event->key() == Qt::Key_Return ||
                                             event->key() == Qt::Key_Enter || event->key() == Qt::Key_Tab);
    if (inserts && !isReadOnly() && room() < text.size()) {
        refuseKeystrokeAtLimit(this, TextLimit);
        event->accept();
        return;
    }
    RICHEDIT::keyPressEvent(event);
}

void VELTORICHEDIT::insertFromMimeData(const QMimeData* source)
{
    // HTML is measured by its plain text, so markup does not use up room. The original data goes
    // to the base class, which keeps the formatting.
    const QString incoming = source->hasHtml() ? QTextDocumentFragment::fromHtml(source->html()).toPlainText()
                                               : source->text();
    if (incoming.size() <= room()) {
        RICHEDIT::insertFromMimeData(source);
        return;
    }
    // Refused whole: a text cut to what fits would say something else.
    tellPasteRefused(TextLimit);
}

ESCVELTORICHEDIT::ESCVELTORICHEDIT(QWidget* owner) : VELTORICHEDIT(owner)
{
    installEscapeRule(this);
}

// The cast gives null for other widgets, and each action checks for that.
VELTORTFACTIONS::VELTORTFACTIONS(QWidget* control) : OCONTROL(qobject_cast<RICHEDIT*>(control)) {}

void VELTORTFACTIONS::align(Qt::Alignment alignment)
{
    if (OCONTROL)
        OCONTROL->setAlignment(alignment); // every paragraph the selection touches
}

// AlignAbsolute keeps left at the left in right-to-left paragraphs too, where Qt would otherwise
// mirror it.
void VELTORTFACTIONS::ALIGNLEFT() { align(Qt::AlignLeft | Qt::AlignAbsolute); }
void VELTORTFACTIONS::ALIGNRIGHT() { align(Qt::AlignRight | Qt::AlignAbsolute); }
void VELTORTFACTIONS::ALIGNCENTER() { align(Qt::AlignHCenter); }

void VELTORTFACTIONS::SETBULLET()
{
    if (!OCONTROL)
        return;
    QTextCursor cursor = OCONTROL->textCursor();
    // A paragraph already in a disc list is left alone, so repeating the command does not create
    // another list.
    if (cursor.currentList() && cursor.currentList()->format().style() == QTextListFormat::ListDisc)
        return;
    cursor.beginEditBlock();
    cursor.createList(QTextListFormat::ListDisc);
    cursor.endEditBlock();
}

// Takes the paragraphs touched by the selection out of their lists and clears their indent;
// paragraphs outside a list are unchanged. The edit block makes it one undo step.
void VELTORTFACTIONS::SETNUMBER()
{
    if (!OCONTROL)
        return;
    QTextCursor cursor = OCONTROL->textCursor();
    QTextDocument* document = OCONTROL->document();
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    cursor.beginEditBlock();
    while (block.isValid()) {
        if (QTextList* list = block.textList()) {
            list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat format = block.blockFormat();
            // Removing a block from a list hands it the list's indent as its own, so without this
            // the text would stay shifted.
            format.setIndent(0);
            at.setBlockFormat(format);
        }
        // Checked after the block is handled, so the last paragraph is included, and a selection
        // within one paragraph handles just that one.
        if (block == last)
            break;
        block = block.next();
    }
    cursor.endEditBlock();
}

void VELTORTFACTIONS::SETFONT()
{
    if (OCONTROL)
        OCONTROL->RTFCHANGEFONT();
}

void VELTORTFACTIONS::SETBOLD(const QVariant& on)
{
    if (OCONTROL)
        OCONTROL->RTFSETBOLD(on);
}

// Matches the name without regard to case. The result says whether the command is known, not
// whether it changed anything: a known name returns true even if the focused widget is no
// RICHEDIT.
bool runRtfFormatCommand(const QString& command, QWidget* focused)
{
    VELTORTFACTIONS actions(focused);
    const QString name = command.toUpper();
    if (name == QLatin1String("NUMBERBUTTON"))
        actions.SETNUMBER();
    else if (name == QLatin1String("FONTBUTTON"))
        actions.SETFONT();
    else if (name == QLatin1String("BULLETBUTTON"))
        actions.SETBULLET();
    else if (name == QLatin1String("ALIGNRIGHT"))
        actions.ALIGNRIGHT();
    else if (name == QLatin1String("ALIGNLEFT"))
        actions.ALIGNLEFT();
    else if (name == QLatin1String("ALIGNCENTER"))
        actions.ALIGNCENTER();
    else
        return false;
    return true;
}

TOLVARIN_REGISTER_CLASS(VELTORICHEDIT, RICHEDIT, QWidget)
TOLVARIN_REGISTER_CLASS(ESCVELTORICHEDIT, VELTORICHEDIT, QWidget)
