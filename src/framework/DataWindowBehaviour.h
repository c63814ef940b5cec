// What every data window and data dialog of the program shares beside its
// controls: the focus moving in and out of its controls reported to the
// window (EDITFOCUSCHANGE), and the pictures of its OK and Cancel buttons.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Reports every control of `window` that gains (true) or loses (false) the
// keyboard focus to `handler`; lives as long as the window.
class EditFocusWatch : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget* control, bool gained)>;
    EditFocusWatch(QWidget* window, Handler handler);

private:
    void focusMoved(QWidget* old, QWidget* now);
    QPointer<QWidget> m_window;
    Handler m_handler;
};

// The first focus of a window: an edit's text is selected, as Tab selects
// it, so what is typed first replaces it (a number's field takes no digit
// after its last decimal, so typing at its end would be lost).
void giveFirstFocus(QWidget* control);

// The buttons named OKBUTTON and CANCELBUTTON (letter case and blanks
// ignored) of plain push-button classes show the check and cancel pictures
// without a caption; other buttons are left alone.
void setOkCancelPictures(QWidget* window);

class QAbstractItemView;

// Enter or Return on a row of the list is a double click on it: the list
// says doubleClicked for its current row, so whatever a window does on a
// double click (open the row) it does on Enter.
void openRowOnEnter(QAbstractItemView* list);

class QKeyEvent;

// Down pressed in a search field that has no use for it (a plain edit lets
// the key go on to its window) moves into the list, on its current row or
// else its first, when the list shows rows. True when it did.
bool downIntoList(const QKeyEvent* event, QAbstractItemView* list);
