// Enter on a push button that has the focus presses that button, as Space
// does, in every window of the program: a dialog's default button does not
// take the key from it, and a window of the work area, which has no default
// button, does not let the key fall through.
#pragma once

// Installs the rule once for the application; called by the windows and
// dialogs that are built, so it holds before the first of them is shown.
void enterPressesFocusedButton();

class QPushButton;
class QWidget;

// Enter that no control of `host` took presses `button`, the default button of
// a window of the work area whose fields do not act on Enter themselves: a
// dialog does so itself, a plain window would let the key fall through with
// the button drawn as the one Enter presses.
void enterPressesDefaultButton(QWidget* host, QPushButton* button);
