// The data windows' editor commands (font, bullets, alignment, ready comments,
// the editor dialog, undo and the clipboard) are carried out by the text
// editor's actions (VELTOTEXTEDITORACTIONS, office/TextEditorPopup.h), which
// stand above the framework: they install themselves here as the program is
// loaded, and the framework runs them without naming them.
#pragma once

class QTextEdit;

enum class TextEditorAction {
    OpenEditor,
    Suggest,
    Undo,
    Cut,
    Copy,
    Paste,
    Font,
    AlignCenter,
    AlignLeft,
    AlignRight,
    BulletWith,
    BulletWithout,
};

using TextEditorActionRunner = void (*)(QTextEdit* control, TextEditorAction action);

// Installs the runner; returns true, so a file can install it as it is loaded.
bool installTextEditorActions(TextEditorActionRunner runner);

// Carries the action out on the control; logged and skipped while no runner is
// installed.
void runTextEditorAction(QTextEdit* control, TextEditorAction action);
