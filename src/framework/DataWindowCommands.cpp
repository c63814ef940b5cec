// The commands every data window answers without code of its own: the memo's
// formatting popup (on the rich edit that has the focus), the text editor's
// popup (on the editor the popup belongs to) and the view styles of the
// window's toolbar. Each is a virtual slot, so a window may take any over.
#include <QApplication>
#include <QFontDialog>
#include <QLoggingCategory>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>

#include "core/ModalRunner.h"
#include "dialogs/ReadyComments.h"
#include "dialogs/RtfZoomDialog.h"
#include "framework/VeltoWindow.h"
#include "gui/RichEdit.h"
#include "menus/menu/CommandRouting.h"
#include "menus/toolbar/VeltoToolbarBase.h"

namespace {

Q_LOGGING_CATEGORY(lcEditorCommands, "tolvarin.framework.commands")

// The editor a command is for; a command for anything else is a programming
// error, logged and otherwise ignored.
QTextEdit* editorOf(QObject* control, const char* command) {
    auto* edit = qobject_cast<QTextEdit*>(control);
    if (!edit)
        qCWarning(lcEditorCommands) << command << "needs a rich-text editor, not"
                                    << (control ? control->metaObject()->className() : "nothing");
    return edit;
}

QTextEdit* focusedEditor(const char* command) {
    return editorOf(QApplication::focusWidget(), command);
}

void setBullets(QTextEdit* edit, bool on) {
    QTextCursor cursor = edit->textCursor();
    if (on) {
        if (!cursor.currentList())
            cursor.createList(QTextListFormat::ListDisc);
        return;
    }
    if (QTextList* list = cursor.currentList())
        list->remove(cursor.block());
    QTextBlockFormat plain = cursor.blockFormat();
    plain.setIndent(0);
    cursor.setBlockFormat(plain);
}

void chooseFont(QTextEdit* edit) {
    if (auto* rich = qobject_cast<RICHEDIT*>(edit)) {
        rich->RTFCHANGEFONT();
        return;
    }
    QFontDialog dialog(edit->currentFont(), edit);
    if (runModal(dialog) == QDialog::Accepted)
        edit->setCurrentFont(dialog.selectedFont());
}

} // namespace

void VELTOWINDOW::FONTBUTTON() {
    if (QTextEdit* edit = focusedEditor("FONTBUTTON"))
        chooseFont(edit);
}

void VELTOWINDOW::BULLETBUTTON() {
    if (QTextEdit* edit = focusedEditor("BULLETBUTTON"))
        setBullets(edit, true);
}

void VELTOWINDOW::NUMBERBUTTON() {
    if (QTextEdit* edit = focusedEditor("NUMBERBUTTON"))
        setBullets(edit, false);
}

void VELTOWINDOW::ALIGNLEFT() {
    if (QTextEdit* edit = focusedEditor("ALIGNLEFT"))
        edit->setAlignment(Qt::AlignLeft);
}

void VELTOWINDOW::ALIGNCENTER() {
    if (QTextEdit* edit = focusedEditor("ALIGNCENTER"))
        edit->setAlignment(Qt::AlignHCenter);
}

void VELTOWINDOW::ALIGNRIGHT() {
    if (QTextEdit* edit = focusedEditor("ALIGNRIGHT"))
        edit->setAlignment(Qt::AlignRight);
}

void VELTOWINDOW::TEXTEDITOR_SUGGEST(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_SUGGEST"))
        VELTOGETREADYCOMMENTSTEXTEDITOR(edit);
}

void VELTOWINDOW::TEXTEDITOR_FONT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_FONT"))
        chooseFont(edit);
}

void VELTOWINDOW::TEXTEDITOR_OPENEDITOR(QObject* control) {
    auto* rich = qobject_cast<RICHEDIT*>(control);
    if (!editorOf(control, "TEXTEDITOR_OPENEDITOR") || !rich)
        return;
    VELTORTFZOOMDIALOG dialog(this, rich->TEXTVALUE(), windowTitle());
    dialog.SHOW();
    if (dialog.LOKPRESSED)
        rich->setTEXTVALUE(dialog.CRTFTEXT);
}

void VELTOWINDOW::TEXTEDITOR_BULLET_WITH(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_BULLET_WITH"))
        setBullets(edit, true);
}

void VELTOWINDOW::TEXTEDITOR_BULLET_WITHOUT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_BULLET_WITHOUT"))
        setBullets(edit, false);
}

void VELTOWINDOW::TEXTEDITOR_UNDO(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_UNDO"))
        edit->undo();
}

void VELTOWINDOW::TEXTEDITOR_CUT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_CUT"))
        edit->cut();
}

void VELTOWINDOW::TEXTEDITOR_COPY(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_COPY"))
        edit->copy();
}

void VELTOWINDOW::TEXTEDITOR_PASTE(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_PASTE"))
        edit->paste();
}

void VELTOWINDOW::TEXTEDITOR_ALIGNLEFT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_ALIGNLEFT"))
        edit->setAlignment(Qt::AlignLeft);
}

void VELTOWINDOW::TEXTEDITOR_ALIGNCENTER(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_ALIGNCENTER"))
        edit->setAlignment(Qt::AlignHCenter);
}

void VELTOWINDOW::TEXTEDITOR_ALIGNRIGHT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_ALIGNRIGHT"))
        edit->setAlignment(Qt::AlignRight);
}

void VELTOWINDOW::CHILD_LARGEICONS() {
    if (VELTOTOOLBARBASE* toolbar = toolbarOfWindow(this))
        toolbar->LARGEICONSCOMMAND();
}

void VELTOWINDOW::CHILD_TEXTBELLOWICONS() {
    if (VELTOTOOLBARBASE* toolbar = toolbarOfWindow(this))
        toolbar->TEXTBELLOWICONSCOMMAND();
}

void VELTOWINDOW::CHILD_TEXTRIGHTICONS() {
    if (VELTOTOOLBARBASE* toolbar = toolbarOfWindow(this))
        toolbar->TEXTRIGHTICONSCOMMAND();
}

void VELTOWINDOW::___CUSTOMIZE() {
    if (VELTOTOOLBARBASE* toolbar = toolbarOfWindow(this)) {
        toolbar->CONFIGURE();
        toolbar->SAVECONFIGTOREGISTRY();
    }
}
