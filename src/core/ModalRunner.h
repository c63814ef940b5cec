// The one place where modal dialogs and message boxes are run.
//
// In the program runModal() is QDialog::exec(). Tests install an answerer that
// receives the shown dialog, drives it (types, clicks) and returns its result,
// so no test ever blocks in a modal loop.
#pragma once

#include <functional>

class QDialog;

using ModalAnswerer = std::function<int(QDialog& dialog)>;

// Runs the dialog modally and returns its result code (QDialog::result()).
// The dialog is first made as wide as its title needs, so no title is cut.
int runModal(QDialog& dialog);

// Installs (or, with an empty function, removes) the answerer.
void setModalAnswerer(ModalAnswerer answerer);
bool hasModalAnswerer();
