/*
 * Builds a text control's popup menu and carries out the actions behind its commands. The menu
 * classes only attach command names made by textEditorCommand from the control's object name; they
 * do not call the actions themselves. Execution enters through runOnTextEditor, which is
 * registered during static initialisation, wraps the control in a VELTOTEXTEDITORACTIONS and calls
 * the one method that matches the action. The methods work on a guarded pointer and do nothing
 * when the control is gone.
 */
#include "office/TextEditorPopup.h"

#include <QFontDialog>
#include <QTextCursor>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "dialogs/ReadyComments.h"
#include "framework/TextEditorActions.h"
#include "gui/RichEdit.h"
#include "office/TextControls.h"
#include "office/TextEditorDialog.h"

namespace {

// The Greek text is decoded as UTF-8, while the English one goes through Latin-1 and must
// therefore stay within that character set.
QString popupCaption(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QLatin1String(english));
}

void setAlignmentOf(QTextEdit* edit, Qt::Alignment alignment) {
    if (edit)
        edit->setAlignment(alignment);
}

void setBulletsOf(QTextEdit* edit, bool on) {
    // List type 2 puts bullets on and 1 takes them off.
    if (edit)
        setListTypeOf(edit, on ? 2 : 1);
}

} // namespace

// The control's name is upper-cased along with the suffix, so two controls whose names differ only
// in case would share their commands.
QString textEditorCommand(const QString& controlName, const char* suffix) {
    return (controlName + QLatin1String(suffix)).toUpper();
}

// The control must not be null, since its name is read at once. The commands keep the name it has
// now; renaming the control later does not change them.
VELTOTEXTEDITORPOPUP::VELTOTEXTEDITORPOPUP(QTextEdit* control) : VELTOMENU(control) {
    const QString name = control->objectName();
    m_inner = new VELTOMENU(control);
    m_inner->ADDITEM(QStringLiteral("RTF Editor"), textEditorCommand(name, "_TextEditor_OpenEditor"));
    m_inner->ADDSEPARATOR();
    m_inner->ADDITEM(popupCaption("Ενθεση Σχολίων", "Ready Made Comments"),
                     textEditorCommand(name, "_TextEditor_Suggest"));
    m_inner->ADDSEPARATOR();
    m_inner->ADDITEM(popupCaption("Αναίρεση", "Undo"), textEditorCommand(name, "_TextEditor_Undo"));
    m_inner->ADDSEPARATOR();
    m_inner->ADDITEM(popupCaption("Κοπή ", "Cut"), textEditorCommand(name, "_TextEditor_Cut"), {}, 0,
                     false, false, false, 36);
    m_inner->ADDITEM(popupCaption("Αντιγραφή", "Copy"), textEditorCommand(name, "_TextEditor_Copy"),
                     {}, 0, false, false, false, 24);
    m_inner->ADDITEM(popupCaption("Επικόλληση", "Paste"), textEditorCommand(name, "_TextEditor_Paste"),
                     {}, 0, false, false, false, 51);
    m_inner->ADDSEPARATOR();
    m_inner->ADDITEM(popupCaption("Γραμματοσειρά", "Font"), textEditorCommand(name, "_TextEditor_Font"));
    m_inner->ADDSEPARATOR();
    // This menu holds the single "Dummy" entry and the real items hang under it, which is why
    // shown() returns m_inner.
    ADDMENU(QStringLiteral("Dummy"), m_inner);
    // Both submenus are added to m_inner after the last separator, so they close the list. They
    // receive the name already read, so their commands start the same way as the others.
    m_inner->ADDMENU(popupCaption("Στοίχιση Κειμένου", "Justify Text"),
                     new VELTOTEXTEDITORPOPUP_STOIXISI(control, name));
    m_inner->ADDMENU(popupCaption("Κουκίδες", "Bullets"), new VELTOTEXTEDITORPOPUP_KOUKIDES(control, name));
}

VELTOTEXTEDITORPOPUP_STOIXISI::VELTOTEXTEDITORPOPUP_STOIXISI(QTextEdit* control, const QString& controlName)
    : VELTOMENU(control) {
    ADDITEM(popupCaption("Στο Κέντρο", "Center"), textEditorCommand(controlName, "_TextEditor_AlignCenter"));
    ADDITEM(popupCaption("Αριστερά", "Left"), textEditorCommand(controlName, "_TextEditor_AlignLeft"));
    ADDITEM(popupCaption("Δεξιά", "Right"), textEditorCommand(controlName, "_TextEditor_AlignRight"));
}

VELTOTEXTEDITORPOPUP_KOUKIDES::VELTOTEXTEDITORPOPUP_KOUKIDES(QTextEdit* control, const QString& controlName)
    : VELTOMENU(control) {
    ADDITEM(popupCaption("Με Κουκίδες", "With Bullets"), textEditorCommand(controlName, "_TextEditor_Bullet_With"));
    ADDITEM(popupCaption("Χωρίς Κουκίδες", "Without Bullets"),
            textEditorCommand(controlName, "_TextEditor_Bullet_Without"));
}

// OCONTROL is a QPointer and turns null when the control is destroyed, so this method and the ones
// below test it before use.
void VELTOTEXTEDITORACTIONS::OPENEDITOR() {
    if (OCONTROL)
        VELTOOPENTEXTEDITOR(OCONTROL);
}

void VELTOTEXTEDITORACTIONS::SUGGEST() {
    if (OCONTROL)
        VELTOGETREADYCOMMENTSTEXTEDITOR(OCONTROL);
}

void VELTOTEXTEDITORACTIONS::UNDO() {
    if (OCONTROL)
        OCONTROL->undo();
}

void VELTOTEXTEDITORACTIONS::CUT() {
    // QTextEdit's own clipboard calls are used here, so the action works on a text control of
    // whatever class.
    if (OCONTROL)
        OCONTROL->cut();
}

void VELTOTEXTEDITORACTIONS::COPY() {
    if (OCONTROL)
        OCONTROL->copy();
}

void VELTOTEXTEDITORACTIONS::PASTE() {
    if (OCONTROL)
        OCONTROL->paste();
}

// Goes from the most specific control to the most general: the two classes with a font command of
// their own use it, and another QTextEdit gets Qt's font dialog.
void VELTOTEXTEDITORACTIONS::FONT() {
    if (!OCONTROL)
        return;
    if (auto* tx = qobject_cast<VELTOTXTEXTEDIT*>(OCONTROL.data())) {
        tx->FontDialog();
        return;
    }
    if (auto* rich = qobject_cast<RICHEDIT*>(OCONTROL.data())) {
        rich->RTFCHANGEFONT();
        return;
    }
    // The dialog opens on the font at the caret, and the chosen font is applied only when the user
    // accepts.
    QFontDialog dialog(OCONTROL->currentFont(), OCONTROL);
    if (runModal(dialog) == QDialog::Accepted)
        OCONTROL->setCurrentFont(dialog.selectedFont());
}

void VELTOTEXTEDITORACTIONS::ALIGNCENTER() {
    setAlignmentOf(OCONTROL, Qt::AlignHCenter);
}

void VELTOTEXTEDITORACTIONS::ALIGNLEFT() {
    setAlignmentOf(OCONTROL, Qt::AlignLeft);
}

void VELTOTEXTEDITORACTIONS::ALIGNRIGHT() {
    setAlignmentOf(OCONTROL, Qt::AlignRight);
}

void VELTOTEXTEDITORACTIONS::BULLET_WITH() {
    setBulletsOf(OCONTROL, true);
}

void VELTOTEXTEDITORACTIONS::BULLET_WITHOUT() {
    setBulletsOf(OCONTROL, false);
}

namespace {

// The data windows' editor commands run these actions (framework/TextEditorActions.h).
void runOnTextEditor(QTextEdit* control, TextEditorAction action) {
    VELTOTEXTEDITORACTIONS actions(control);
    switch (action) {
    case TextEditorAction::OpenEditor: actions.OPENEDITOR(); break;
    case TextEditorAction::Suggest: actions.SUGGEST(); break;
    case TextEditorAction::Undo: actions.UNDO(); break;
    case TextEditorAction::Cut: actions.CUT(); break;
    case TextEditorAction::Copy: actions.COPY(); break;
    case TextEditorAction::Paste: actions.PASTE(); break;
    case TextEditorAction::Font: actions.FONT(); break;
    case TextEditorAction::AlignCenter: actions.ALIGNCENTER(); break;
    case TextEditorAction::AlignLeft: actions.ALIGNLEFT(); break;
    case TextEditorAction::AlignRight: actions.ALIGNRIGHT(); break;
    case TextEditorAction::BulletWith: actions.BULLET_WITH(); break;
    case TextEditorAction::BulletWithout: actions.BULLET_WITHOUT(); break;
    }
}

// The constant exists for its initialiser, which registers runOnTextEditor when the program's
// static objects are set up. Removing it would leave the function without a caller in this unit.
const bool textEditorActionsInstalled = installTextEditorActions(runOnTextEditor);

} // namespace
