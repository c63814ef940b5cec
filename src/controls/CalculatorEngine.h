// The arithmetic of the calculators: two operands, a pending operator, the
// phase, the error state and the memory register, working on a display text.
// Numbers are written and read in the program's number format (its decimal
// separator, no thousands separator), so a result handed to a field reads
// back as the same value.
#pragma once

#include <QChar>
#include <QString>

class CalculatorEngine {
public:
    CalculatorEngine();

    QString display;
    double FFIRST = 0;
    double FSECOND = 0;
    double FRESULT = 0;
    double FMEMORY = 0;
    QChar COPERATOR = u'+';
    bool LENTRYSTARTED = false;
    int NPHASE = 1;
    bool LERROR = false;
    QString memoryText;
    // Inline calculators move the result of "=" without a pending operator into the first operand.
    bool equalsKeepsResult = false;

    void INITCALC();
    // Empties the display before new entry, ending an error.
    void AUTOCLEAR();
    // One key: "C"/"c", "S" square root, "I" 1/x, an operator, "=", or a null
    // character for none.
    void DOOPERATION(QChar key);
    QString FLOATTOSTRING(double value);
    double STRINGTOFLOAT(const QString& text) const;
    double MYDIV(double dividend, double divisor);

    // The buttons.
    void digit(QChar digit);
    void point();
    void plusMinus();
    void clear();
    void clearEntry();
    void memoryClear();
    void memoryPlus();
    void memoryMinus();
    void memoryTimes();
    void memoryRecall();
    // Finishes a pending operation and returns the display.
    QString saveExit();
    // Sets the display from a start value (a number text; empty keeps "0.0").
    void start(const QString& value);

    static QChar point_();

private:
    void apply();
    void show(int phase);
    void memoryStep(double next);
};
