// POPUPCALC: the modal calculator a numeric field opens ("_PopUpCalc"). Its
// display, CALCSINGLELINEEDIT, passes digits through and turns operator keys,
// Enter and Escape into the calculator's operations.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "controls/CalculatorEngine.h"

class QLabel;

class CALCSINGLELINEEDIT : public QLineEdit {
    Q_OBJECT
public:
    explicit CALCSINGLELINEEDIT(QWidget* owner = nullptr);

Q_SIGNALS:
    // A character for the calculator: `operation` true for an operation key,
    // false for one that the display inserts after the calculator saw it.
    void calculatorKey(QChar key, bool operation);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class POPUPCALC : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString SEXPORT READ exported)
public:
    explicit POPUPCALC(QWidget* owner = nullptr);

    Q_INVOKABLE void openWith(const QString& startValue);
    QString exported() const { return SEXPORT; }
    CalculatorEngine& engine() { return m_engine; }
    QString displayText() const;

    void DOOPERATION(QChar key);
    void SAVEEXITBUTTON();
    void QUITBUTTON();

    QString SEXPORT;

private:
    void refresh();
    void EDITCHANGE();
    void button(const char* name, std::function<void()> handler);

    CalculatorEngine m_engine;
    CALCSINGLELINEEDIT* m_display = nullptr;
    QLabel* m_memory = nullptr;
};
