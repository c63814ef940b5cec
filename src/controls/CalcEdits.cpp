/*
 * Numeric edits that calculate, either through a popup opened by a named method or inside the edit
 * itself. For the inline kind the edit's text is the operand: each calculator key first copies
 * that number into the engine's display, lets the engine work, and writes a changed display back.
 * Digits are still inserted by the base edit, while operator keys are consumed. The engine's
 * LENTRYSTARTED decides whether the next key starts a new number, and LCALCUSED with
 * LENTEREVALUATED decides what Enter does.
 */
#include "controls/CalcEdits.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "core/ClassRegistry.h"
#include "core/RuntimeDefaults.h"
#include "fields/Picture.h"

namespace {
// The empty text of the edit's picture: blanks in the digit places.
QString emptyTemplate(const QString& picture) {
    QString out;
    // The template's separators are replaced by the program's own. With a decimal comma and a
    // thousands point, "9,999.99" becomes one blank, a point, three blanks, a comma and two
    // blanks.
    for (QChar c : parsePicture(picture).templ) {
        if (QStringLiteral("ANX9!YL#").contains(c))
            out += u' ';
        else if (c == u'.')
            out += AppRuntime.decimalSeparator;
        else if (c == u',')
            out += AppRuntime.thousandsSeparator;
        else
            out += c;
    }
    return out;
}
} // namespace

CALCSLE::CALCSLE(QWidget* owner) : RIGHTSLE(owner) {
    m_menu = new QMenu(this);
    m_menu
        ->addAction(QStringLiteral("&Calculator"), this,
                    [this] {
                        if (calculatorActive())
                            invokeNamed(SYMCALCMETHOD);
                    })
        ->setStatusTip(QStringLiteral("Popup Calculator"));
}

bool CALCSLE::calculatorActive() const {
    return fieldSpec() && fieldSpec()->type().toUpper() == u'N' && !isReadOnly();
}

void CALCSLE::mouseReleaseEvent(QMouseEvent* event) {
    if (calculatorActive())
        LREPLACEALL = false;
    RIGHTSLE::mouseReleaseEvent(event);
}

void CALCSLE::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without an active calculator, or when the named method was not run, the double-click keeps
    // its ordinary meaning.
    if (calculatorActive() && invokeNamed(SYMCALCMETHOD))
        return;
    RIGHTSLE::mouseDoubleClickEvent(event);
}

void CALCSLE::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
}

PBCALCSLE::PBCALCSLE(QWidget* owner) : CALCSLE(owner) {
    ASSIGNIMAGE(QStringLiteral("rsle_calcup"));
}

INLINECALCSLE::INLINECALCSLE(QWidget* owner) : CALCSLE(owner) {
    LIGNOREENTERKEY = false;
    SYMMETHOD = QStringLiteral("SHOWCALC");
    m_engine.equalsKeepsResult = true;
    m_engine.INITCALC();
    // INITCALC leaves this false, which would make the first key wipe the number already in the
    // edit.
    m_engine.LENTRYSTARTED = true;
}

double INLINECALCSLE::STRINGTOFLOAT(const QString& text) const {
    if (m_engine.LERROR)
        return 0;
    const QChar point = AppRuntime.decimalSeparator;
    const QString trimmed = text.trimmed();
    QString whole, fraction;
    bool inFraction = false;
    // With a decimal comma, "1.234,50-" gives whole "1234" and fraction "50", and the minus makes
    // it -1234.5. A text without digits gives 0.
    for (QChar c : trimmed) {
        if (c == point && !inFraction)
            inFraction = true;
        else if (c.isDigit())
            (inFraction ? fraction : whole) += c;
    }
    double value = (whole + u'.' + fraction).toDouble();
    return trimmed.contains(u'-') ? -value : value;
}

void INLINECALCSLE::AUTOCLEAR() {
    // False after an operator or a clear: the old number stays visible until the next key, which
    // then empties the edit and also ends an error.
    if (!m_engine.LENTRYSTARTED) {
        setText(emptyTemplate(picture()));
        setCursorPosition(0); // the next digit starts the number
        m_engine.LENTRYSTARTED = true;
        m_engine.LERROR = false;
    }
}

void INLINECALCSLE::BCLEAR() {
    m_engine.INITCALC();
    setControlValue(0.0);
    m_engine.LENTRYSTARTED = false;
}

void INLINECALCSLE::DOOPERATION(QChar key) {
    if (m_engine.LERROR)
        return;
    if (key == u'c' || key == u'C') {
        BCLEAR();
    } else {
        // The engine reads the edit's number in its own format.
        m_engine.display = m_engine.FLOATTOSTRING(STRINGTOFLOAT(text()));
        // The first operator of a calculation only stores the number and leaves the display alone;
        // comparing with the text before keeps the edit from being rewritten then.
        const QString before = m_engine.display;
        m_engine.DOOPERATION(key);
        if (key == u'=') {
            const QString result = m_engine.display;
            setText(SETFIELD(result, 1));
            // QLineEdit's setText drops the modified mark, so it is set again for the calculated
            // value.
            setModified(true);
            Q_EMIT changed();
            // The result counts as an entry in progress, so digits typed next edit it instead of
            // clearing it.
            m_engine.LENTRYSTARTED = true;
        } else if (m_engine.display != before) {
            setText(m_engine.display);
            Q_EMIT changed();
        }
    }
    if (m_engine.LERROR)
        return;
    if (key != u'=')
        LENTEREVALUATED = false;
    if (QStringLiteral("+/-*=C").contains(key)) {
        const qsizetype point = text().indexOf(AppRuntime.decimalSeparator);
        const int caret = point < 0 ? int(text().size()) : int(point);
        // Delayed until the current key has been handled, so that nothing done in the rest of that
        // handling moves the caret away from the decimal separator.
        QTimer::singleShot(0, this, [this, caret] { setCursorPosition(caret); });
    }
    LCALCUSED = true;
}

int INLINECALCSLE::PROCESSENTER() {
    // The first Enter after calculator keys works as "=" and is used up by that; the next one goes
    // on to the base edit's Enter handling.
    if (!LENTEREVALUATED && LCALCUSED) {
        DOOPERATION(u'=');
        LENTEREVALUATED = true;
        return 1;
    }
    LENTEREVALUATED = false;
    return RIGHTSLE::PROCESSENTER();
}

void INLINECALCSLE::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Backspace is named separately because its text is not a printable character. Ctrl
    // combinations go to the base edit.
    const bool isCharacter = (!typed.isEmpty() && typed.at(0).isPrint() &&
                              !(event->modifiers() & Qt::ControlModifier)) ||
                             event->key() == Qt::Key_Backspace;
    if (!calculatorActive() || !isCharacter) {
        RIGHTSLE::keyPressEvent(event);
        return;
    }
    // Typing over a selection starts a new number, so AUTOCLEAR has to empty the edit.
    if (hasSelectedText())
        m_engine.LENTRYSTARTED = false;
    AUTOCLEAR();
    const QChar c = event->key() == Qt::Key_Backspace ? QChar(8) : typed.at(0);
    if (c == QChar(8) || c.isDigit() || c == u'.' || c == u',') {
        // The engine has no operation for these characters; the call refreshes its display and
        // marks the calculator as used, so that Enter will evaluate. The base edit then does the
        // editing.
        DOOPERATION(c);
        RIGHTSLE::keyPressEvent(event);
        return;
    }
    // Other printable characters end here and never reach the edit.
    if (QStringLiteral("cC+*-/=^").contains(c))
        DOOPERATION(c);
}

void INLINECALCSLE::focusInEvent(QFocusEvent* event) {
    CALCSLE::focusInEvent(event);
    LENTEREVALUATED = false;
    if (FocusSelect == 0)
        m_engine.LENTRYSTARTED = false;
    // Enter pressed without any calculator key since the focus came is then left to the base edit.
    LCALCUSED = false;
}

void INLINECALCSLE::focusOutEvent(QFocusEvent* event) {
    CALCSLE::focusOutEvent(event);
    LENTEREVALUATED = false;
    if (FocusSelect == 0)
        m_engine.LENTRYSTARTED = false;
    LCALCUSED = false;
}

PBINLINECALCSLE::PBINLINECALCSLE(QWidget* owner) : INLINECALCSLE(owner) {
    ASSIGNIMAGE(QStringLiteral("rsle_Calcup"));
}

TOLVARIN_REGISTER_CLASS(CALCSLE, RIGHTSLE, QWidget)
TOLVARIN_REGISTER_CLASS(PBCALCSLE, CALCSLE, QWidget)
TOLVARIN_REGISTER_CLASS(INLINECALCSLE, CALCSLE, QWidget)
TOLVARIN_REGISTER_CLASS(PBINLINECALCSLE, INLINECALCSLE, QWidget)
