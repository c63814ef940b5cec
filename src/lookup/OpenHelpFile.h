// The one entry through which the main menu opens a code-table window.
#pragma once

#include <QString>

class QWidget;
class VELTOWINDOW;

// Creates the window of the class named (HF_DOCTOR, ...) with `owner` as its
// owner and shows it in the owner's work area. Every call opens a new window,
// also of a table already open. Null (after a message) for a class that is not
// a data window.
VELTOWINDOW* OPENHELPFILE(QWidget* owner, const QString& windowClass);
