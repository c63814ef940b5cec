// The one place where modal dialogs and message boxes are run.
//
// In the program runModal() is QDialog::exec(). Tests install an answerer that
// receives the shown dialog, drives it (types, clicks) and returns its result,
// so no test ever blocks in a modal loop.
#pragma once

#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

using ModalAnswerer = std::function<int(QDialog& dialog)>;

// Runs the dialog modally and returns its result code (QDialog::result()).
// The dialog is first made as wide as its title needs, so no title is cut.
// No dialog may wait for the user while a connection of the program holds
// work on its server (a transaction, the locks of its statements): every
// other workstation touching those rows would wait with it. Such a wait is
// reported to the wait-violation handler before the dialog shows.
int runModal(QDialog& dialog);

// Called with the dialog's description and what the connections hold when a
// dialog would wait for the user while they hold it. By default a debug build
// stops there (the place is a fault to mend) and a release build logs it.
using ModalWaitViolation = std::function<void(const QString& dialog, const QStringList& held)>;
void setModalWaitViolationHandler(ModalWaitViolation handler);

// Installs (or, with an empty function, removes) the answerer.
void setModalAnswerer(ModalAnswerer answerer);
bool hasModalAnswerer();

// A dialog that holds nothing of the user's (a preview to look at): the end
// of the session (SIGTERM, a log-out) closes it on its way to the main
// window's close, where it waits for any other dialog the user has open.
void setClosesAtSessionEnd(QWidget& dialog);
bool closesAtSessionEnd(const QWidget* dialog);
