#include "framework/TextEditorActions.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcTextEditorActions, "tolvarin.framework.editor")

// Constant-initialised, so an installation made while the program's files are
// loaded, in any order, is never overwritten.
TextEditorActionRunner textEditorRunner = nullptr;

} // namespace

bool installTextEditorActions(TextEditorActionRunner runner) {
    textEditorRunner = runner;
    return true;
}

void runTextEditorAction(QTextEdit* control, TextEditorAction action) {
    if (!textEditorRunner) {
        qCWarning(lcTextEditorActions) << "no text editor actions installed; action"
                                       << static_cast<int>(action) << "skipped";
        return;
    }
    textEditorRunner(control, action);
}
