/*
 * Filters keys before Qt's own editing sees them. The digit edits share refusedByDigitFilter;
 * TIMESLE adds a check by cursor place, then tests the whole text when the focus leaves, because
 * single digits can each pass and still form a wrong time. Capitals are made by passing on a
 * changed copy of the key event.
 */
#include "controls/TimeEdits.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "controls/DateTimeFunctions.h"
#include "core/ClassRegistry.h"

bool refusedByDigitFilter(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace)
        return false;
    const QString typed = event->text();
    if (typed.isEmpty())
        return false; // moving keys are no characters
    if (event->modifiers() & Qt::ControlModifier)
        return false; // the edit's own shortcuts
    // Compares with '0' to '9' because QChar::isDigit also accepts the digits of other scripts.
    return !(typed.size() == 1 && typed.at(0) >= u'0' && typed.at(0) <= u'9');
}

TIMESLE::TIMESLE(QWidget* owner, const QString& initialText) : QLineEdit(owner) {
    // The mask fixes five places with the colon at index 2 and a space for each unfilled one.
    // displayText() keeps those spaces, so the places can be read by index.
    setInputMask(QStringLiteral("99:99; "));
    setText(initialText);
    connect(this, &QLineEdit::textChanged, this, &TIMESLE::changed);
}

void TIMESLE::setControlValue(const QVariant& value) {
    setText(value.toString());
}

void TIMESLE::PASTE() {
    // Taken first, because setText moves the cursor to the end.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const QString clip = QApplication::clipboard()->text();
    if (VETIMEVALID(clip))
        setText(clip.left(5));
    setCursorPosition(start);
}

void TIMESLE::keyPressEvent(QKeyEvent* event) {
    const auto mods = event->modifiers();
    // Must come before the digit filter, which lets both shortcuts through to the edit's own
    // unchecked paste.
    if ((event->key() == Qt::Key_Insert && (mods & Qt::ShiftModifier)) ||
        (event->key() == Qt::Key_V && (mods & Qt::ControlModifier))) {
        PASTE();
        return;
    }
    if (refusedByDigitFilter(event))
        return;
    const QString typed = event->text();
    if (event->key() != Qt::Key_Backspace && typed.size() == 1 && typed.at(0).isDigit()) {
        const QChar c = typed.at(0);
        const int p = hasSelectedText() ? selectionStart() : cursorPosition();
        const QString shown = displayText();
        bool allowed = true;
        if (p == 0)
            allowed = c <= u'2';
        else if (p == 1)
            allowed = (shown.at(0) == u'2' || shown.at(0) == u' ') ? c <= u'3' : true;
        else if (p == 3)
            allowed = c <= u'5';
        if (!allowed)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void TIMESLE::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Overwriting the 1 of 19:00 with 2 passes the place check and gives 29:00, so the complete
    // text is tested here. A refused text becomes blank.
    if (!VETIMEVALID(displayText()))
        setText(QString(5, u' '));
}

INTEGEREDIT::INTEGEREDIT(QWidget* owner, const QString& initialText) : QLineEdit(owner) {
    setText(initialText);
}

void INTEGEREDIT::keyPressEvent(QKeyEvent* event) {
    // A dropped key stays accepted, so it does not travel on to the parent widget.
    if (!refusedByDigitFilter(event))
        QLineEdit::keyPressEvent(event);
}

UPPERSLE::UPPERSLE(QWidget* owner) : QLineEdit(owner) {}

void UPPERSLE::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (!typed.isEmpty() && typed != typed.toUpper() &&
        !(event->modifiers() & Qt::ControlModifier)) {
        // The text of a key event cannot be changed, so a copy carries the capital. Control
        // combinations are left alone as shortcuts.
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(),
                        event->isAutoRepeat(), ushort(event->count()));
        QLineEdit::keyPressEvent(&upper);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

INTEGERCOMBO::INTEGERCOMBO(QWidget* owner) : QComboBox(owner) {
    // Must come first: a combo box has no line edit until it is editable.
    setEditable(true);
    lineEdit()->installEventFilter(this);
}

bool INTEGERCOMBO::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress &&
        refusedByDigitFilter(static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

TOLVARIN_REGISTER_CLASS(TIMESLE, QLineEdit, QWidget)
TOLVARIN_REGISTER_CLASS(INTEGEREDIT, QLineEdit, QWidget)
TOLVARIN_REGISTER_CLASS(UPPERSLE, QLineEdit, QWidget)
TOLVARIN_REGISTER_CLASS(INTEGERCOMBO, QComboBox, QWidget)
