/*
 * A calculator working on a display text, with no window of its own. In phase 1 the first operand
 * is being entered; an operator stores it and moves to phase 2, where "=", a further operator or
 * "%" takes the display as the second operand and computes. Operations run strictly from left to
 * right. LENTRYSTARTED false means that the next digit replaces the display, and LERROR blocks
 * DOOPERATION until a new entry or a clear resets it. A session begins with start() and ends with
 * saveExit(), which completes a pending operation.
 */
#include "controls/CalculatorEngine.h"

#include <cmath>

#include "controls/NumericEntry.h"
#include "core/RuntimeDefaults.h"

namespace {
const QString kOperators = QStringLiteral("^%*+/-");
// The operators that may follow a second operand directly; "%" has its own branch there, and "^"
// does nothing in phase 2.
const QString kChainOperators = QStringLiteral("+/-*");
} // namespace

CalculatorEngine::CalculatorEngine() {
    INITCALC();
}

QChar CalculatorEngine::point_() {
    return AppRuntime.decimalSeparator;
}

void CalculatorEngine::INITCALC() {
    FFIRST = FSECOND = FRESULT = 0;
    // With "+" and a first operand of 0, "=" right after a number gives that number back: 0 + 7 =
    // 7. The memory is not touched here.
    COPERATOR = u'+';
    LENTRYSTARTED = false;
    NPHASE = 1;
    LERROR = false;
    display = QStringLiteral("0") + point_() + QStringLiteral("0");
}

void CalculatorEngine::AUTOCLEAR() {
    if (!LENTRYSTARTED) {
        display.clear();
        LENTRYSTARTED = true;
        LERROR = false;
    }
}

double CalculatorEngine::MYDIV(double dividend, double divisor) {
    if (divisor == 0) {
        // The 0 returned is never shown as a result: FLOATTOSTRING sees the flag and gives
        // "Error".
        LERROR = true;
        return 0;
    }
    return dividend / divisor;
}

QString CalculatorEngine::FLOATTOSTRING(double value) {
    const double whole = std::trunc(value);
    // Digits, sign and point are counted so that the text stays within 18 characters: 1234.5 has a
    // width of 5 and gets 13 decimals before the zeros are cut.
    const int width =
        int(QString::number(qint64(std::fabs(whole))).size()) + (value < 0 ? 1 : 0) + 1;
    const int decimals = qMax(0, 18 - width);
    // The finite test also catches the root of a negative number and an overflowing power.
    if (std::fabs(value) > 999999999999999.0 || !std::isfinite(value))
        LERROR = true;
    if (LERROR) {
        LENTRYSTARTED = false;
        NPHASE = 1;
        return QStringLiteral("Error");
    }
    QString text = QString::number(value, 'f', decimals);
    // A tiny negative value can round to "-0.000"; the sign is dropped so that no minus zero is
    // shown.
    if (text.startsWith(u'-') && text.mid(1).toDouble() == 0)
        text = text.mid(1);
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        text += u'.';
    // The point itself stays, so 12 is shown as "12." with the program's separator.
    while (text.endsWith(u'0') && text.size() - text.indexOf(u'.') > 1)
        text.chop(1);
    text.replace(u'.', point_());
    return text;
}

double CalculatorEngine::STRINGTOFLOAT(const QString& text) const {
    return LERROR ? 0 : runtimeVal(text);
}

void CalculatorEngine::apply() {
    switch (COPERATOR.unicode()) {
    case u'%':
        // Used when "%" was the operator between two numbers: 15 % 200 = gives 200 * 0.15 = 30.
        FRESULT = FSECOND * (FFIRST / 100);
        break;
    case u'^':
        FRESULT = std::pow(FFIRST, FSECOND);
        break;
    case u'/':
        FRESULT = MYDIV(FFIRST, FSECOND);
        break;
    case u'-':
        FRESULT = FFIRST - FSECOND;
        break;
    case u'*':
        FRESULT = FFIRST * FSECOND;
        break;
    default:
        FRESULT = FFIRST + FSECOND;
    }
}

void CalculatorEngine::show(int phase) {
    display = FLOATTOSTRING(FRESULT);
    LENTRYSTARTED = false;
    NPHASE = phase;
}

void CalculatorEngine::DOOPERATION(QChar key) {
    if (LERROR || key.isNull())
        return;
    if (key == u'C' || key == u'c') {
        clear();
    } else if (key == u'S' || key == u'I') {
        // Root and reciprocal change only the operand being entered; the phase and a pending
        // operator stay. 16 + 9, then S, shows 3, and "=" gives 19.
        double& operand = NPHASE == 1 ? FFIRST : FSECOND;
        operand = STRINGTOFLOAT(display);
        FRESULT = key == u'S' ? std::sqrt(operand) : MYDIV(1, operand);
        show(NPHASE);
    } else if (kOperators.contains(key) && NPHASE == 1) {
        NPHASE = 2;
        LENTRYSTARTED = false;
        COPERATOR = key;
        FFIRST = STRINGTOFLOAT(display);
    } else if (key == u'=') {
        const int phase = NPHASE;
        FSECOND = STRINGTOFLOAT(display);
        apply();
        show(1);
        // Lets repeated "=" build on the last result. 5 + 3 = shows 8 with FFIRST still 5; the
        // next "=" shows 13 and FFIRST becomes 13, so a third gives 26, where otherwise it would
        // be 18.
        if (equalsKeepsResult && phase == 1)
            FFIRST = STRINGTOFLOAT(display);
    } else if (kChainOperators.contains(key) && NPHASE == 2) {
        // The pending operation is finished before the new operator is stored: 2 + 3 * shows 5,
        // and 4 = then gives 20.
        FSECOND = STRINGTOFLOAT(display);
        apply();
        display = FLOATTOSTRING(FRESULT);
        FFIRST = STRINGTOFLOAT(display);
        LENTRYSTARTED = false;
        NPHASE = 2;
        COPERATOR = key;
    } else if (key == u'%' && NPHASE == 2) {
        // The percentage is taken of the first operand: 200 + 10 % turns 10 into 20 and shows 220.
        FSECOND = (FFIRST / 100) * STRINGTOFLOAT(display);
        apply();
        show(1);
    }
}

void CalculatorEngine::digit(QChar d) {
    AUTOCLEAR();
    display += d;
}

void CalculatorEngine::point() {
    AUTOCLEAR();
    if (!display.contains(point_()))
        display += point_();
}

void CalculatorEngine::plusMinus() {
    if (display.trimmed().isEmpty())
        return;
    // Only the text changes; the sign takes effect when the display is next read as a number.
    if (display.startsWith(u'-'))
        display.remove(0, 1);
    else
        display.prepend(u'-');
}

void CalculatorEngine::clear() {
    INITCALC();
    LENTRYSTARTED = false;
}

void CalculatorEngine::clearEntry() {
    display = QStringLiteral("0") + point_() + QStringLiteral("0");
    LENTRYSTARTED = false;
}

void CalculatorEngine::memoryClear() {
    FMEMORY = 0;
    memoryText.clear();
}

void CalculatorEngine::memoryStep(double next) {
    FMEMORY = next;
    if (FMEMORY == 0) {
        memoryClear();
        return;
    }
    // Padded on the left so that shorter numbers line up at the right; memoryRecall cuts off the
    // two characters "M=" again.
    memoryText = QStringLiteral("M=") + (QString(10, u' ') + FLOATTOSTRING(FMEMORY)).right(18);
}

void CalculatorEngine::memoryPlus() {
    memoryStep(FMEMORY + STRINGTOFLOAT(display));
}

void CalculatorEngine::memoryMinus() {
    memoryStep(FMEMORY - STRINGTOFLOAT(display));
}

void CalculatorEngine::memoryTimes() {
    memoryStep(FMEMORY * STRINGTOFLOAT(display));
}

void CalculatorEngine::memoryRecall() {
    if (FMEMORY != 0)
        display = memoryText.mid(2);
}

QString CalculatorEngine::saveExit() {
    // The phase has to be tested too, because COPERATOR holds "+" even when no operator was
    // entered.
    if (kOperators.contains(COPERATOR) && NPHASE == 2)
        DOOPERATION(u'=');
    return display;
}

void CalculatorEngine::start(const QString& value) {
    FMEMORY = 0;
    INITCALC();
    // A blank value keeps the "0.0" set by INITCALC; another one is brought into the display's own
    // format.
    if (!value.trimmed().isEmpty())
        display = FLOATTOSTRING(STRINGTOFLOAT(value));
}
