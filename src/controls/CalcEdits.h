// Numeric field edits with a calculator: INLINECALCSLE calculates inside the
// edit (a number, an operator key, the next number, "=" or Enter), and opens
// the popup calculator on a double-click or its "&Calculator" command;
// CALCSLE only opens the popup. PB... are the same with the calculator button.
#pragma once

#include "controls/CalculatorEngine.h"
#include "controls/RightSle.h"

class QMenu;

class CALCSLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit CALCSLE(QWidget* owner = nullptr);
    QMenu* contextMenu() const { return m_menu; }

protected:
    bool calculatorActive() const;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMenu* m_menu = nullptr;
};

class PBCALCSLE : public CALCSLE {
    Q_OBJECT
public:
    explicit PBCALCSLE(QWidget* owner = nullptr);
};

class INLINECALCSLE : public CALCSLE {
    Q_OBJECT
public:
    explicit INLINECALCSLE(QWidget* owner = nullptr);

    void DOOPERATION(QChar key);
    void AUTOCLEAR();
    void BCLEAR();
    // The number of an edit text: digits on both sides of the decimal
    // separator, a "-" anywhere makes it negative; everything else is skipped.
    double STRINGTOFLOAT(const QString& text) const;
    int PROCESSENTER() override;
    CalculatorEngine& engine() { return m_engine; }
    bool LENTEREVALUATED = false;
    bool LCALCUSED = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    CalculatorEngine m_engine;
};

class PBINLINECALCSLE : public INLINECALCSLE {
    Q_OBJECT
public:
    explicit PBINLINECALCSLE(QWidget* owner = nullptr);
};
