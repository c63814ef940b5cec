// The commands every data window answers without code of its own: the memo's
// ready comments and formatting popup (on the memo that has the focus), the text editor's
// popup (on the editor the popup belongs to) and the view styles of the
// window's toolbar. Each is a virtual slot, so a window may take any over.
#include <QApplication>
#include <QLoggingCategory>
#include <QTextEdit>

#include "controls/MemoEdits.h"
#include "dialogs/ReadyCommentsInsert.h"
#include "framework/TextEditorActions.h"
#include "framework/VeltoWindow.h"
#include "menus/menu/CommandRouting.h"
#include "menus/menu/VeltoToolbarBase.h"

namespace {

// Having a category of their own, these warnings can be switched on or off by name through Qt's
// logging rules.
Q_LOGGING_CATEGORY(lcEditorCommands, "tolvarin.framework.commands")

// The editor a command is for; a command for anything else is a programming
// error, logged and otherwise ignored.
QTextEdit* editorOf(QObject* control, const char* command) {
    // The cast of a null control gives null too, so a command sent with no focus is logged with
    // "nothing" and returns null; callers must test the result.
    auto* edit = qobject_cast<QTextEdit*>(control);
    if (!edit)
        qCWarning(lcEditorCommands) << command << "needs a rich-text editor, not"
                                    << (control ? control->metaObject()->className() : "nothing");
    return edit;
}

// The focus is looked up in the whole application, not just in this window.
QTextEdit* focusedEditor(const char* command) {
    return editorOf(QApplication::focusWidget(), command);
}

} // namespace

// FONTBUTTON and the commands down to ALIGNRIGHT name no control, so they work on whatever has the
// focus at the moment of the call.
void VELTOWINDOW::FONTBUTTON() {
    if (QTextEdit* edit = focusedEditor("FONTBUTTON"))
        runTextEditorAction(edit, TextEditorAction::Font);
}

void VELTOWINDOW::BULLETBUTTON() {
    if (QTextEdit* edit = focusedEditor("BULLETBUTTON"))
        runTextEditorAction(edit, TextEditorAction::BulletWith);
}

// Runs the BulletWithout action, the same one as TEXTEDITOR_BULLET_WITHOUT; a change to that
// action reaches both commands.
void VELTOWINDOW::NUMBERBUTTON() {
    if (QTextEdit* edit = focusedEditor("NUMBERBUTTON"))
        runTextEditorAction(edit, TextEditorAction::BulletWithout);
}

// Sets the alignment on the editor directly instead of through runTextEditorAction, which
// TEXTEDITOR_ALIGNLEFT uses, so a change to the AlignLeft action does not reach this command. It
// applies to the cursor's paragraph, or to each paragraph a selection touches.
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

void VELTOWINDOW::SXOLIOBUTTON() {
    // The memo whose popup asked: its popup left it the focus.
    auto* memo = qobject_cast<VELTOMULTILINEEDIT*>(QApplication::focusWidget());
    // No memo in focus, a memo of another window or a read-only one ends the command silently,
    // without the warning the editor commands log. The ancestor test matters because focusWidget()
    // covers the whole application.
    if (!memo || !isAncestorOf(memo) || memo->isReadOnly())
        return;
    VELTOGETREADYCOMMENTSEX(memo, memo->NLASTSTARTPOS, agendaReadyComments());
}

// This and the other TEXTEDITOR_ commands get their editor as an argument, so they reach it even
// when the focus is elsewhere. A control that is null or no QTextEdit is logged under the
// command's name and nothing runs.
void VELTOWINDOW::TEXTEDITOR_SUGGEST(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_SUGGEST"))
        runTextEditorAction(edit, TextEditorAction::Suggest);
}

void VELTOWINDOW::TEXTEDITOR_FONT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_FONT"))
        runTextEditorAction(edit, TextEditorAction::Font);
}

void VELTOWINDOW::TEXTEDITOR_OPENEDITOR(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_OPENEDITOR"))
        runTextEditorAction(edit, TextEditorAction::OpenEditor);
}

void VELTOWINDOW::TEXTEDITOR_BULLET_WITH(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_BULLET_WITH"))
        runTextEditorAction(edit, TextEditorAction::BulletWith);
}

void VELTOWINDOW::TEXTEDITOR_BULLET_WITHOUT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_BULLET_WITHOUT"))
        runTextEditorAction(edit, TextEditorAction::BulletWithout);
}

// Goes through runTextEditorAction like its neighbours rather than calling the editor's own undo,
// which keeps the popup's commands on one path.
void VELTOWINDOW::TEXTEDITOR_UNDO(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_UNDO"))
        runTextEditorAction(edit, TextEditorAction::Undo);
}

void VELTOWINDOW::TEXTEDITOR_CUT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_CUT"))
        runTextEditorAction(edit, TextEditorAction::Cut);
}

void VELTOWINDOW::TEXTEDITOR_COPY(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_COPY"))
        runTextEditorAction(edit, TextEditorAction::Copy);
}

void VELTOWINDOW::TEXTEDITOR_PASTE(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_PASTE"))
        runTextEditorAction(edit, TextEditorAction::Paste);
}

void VELTOWINDOW::TEXTEDITOR_ALIGNLEFT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_ALIGNLEFT"))
        runTextEditorAction(edit, TextEditorAction::AlignLeft);
}

void VELTOWINDOW::TEXTEDITOR_ALIGNCENTER(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_ALIGNCENTER"))
        runTextEditorAction(edit, TextEditorAction::AlignCenter);
}

void VELTOWINDOW::TEXTEDITOR_ALIGNRIGHT(QObject* control) {
    if (QTextEdit* edit = editorOf(control, "TEXTEDITOR_ALIGNRIGHT"))
        runTextEditorAction(edit, TextEditorAction::AlignRight);
}

// The toolbar is looked up afresh at each call and not kept, so there is no pointer to go stale;
// when the lookup gives none, the command does nothing.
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

// The save comes after CONFIGURE has returned, so it stores the settings as configuring left them;
// the other way round it would store the earlier ones. It runs whatever the outcome of CONFIGURE,
// as no result is looked at.
void VELTOWINDOW::___CUSTOMIZE() {
    if (VELTOTOOLBARBASE* toolbar = toolbarOfWindow(this)) {
        toolbar->CONFIGURE();
        toolbar->SAVECONFIGTOREGISTRY();
    }
}
