// Edits that restrict what the user types: TIMESLE (a time of day in "99:99",
// digits checked by their place), INTEGEREDIT and INTEGERCOMBO (digits and
// backspace only) and UPPERSLE (letters become capitals).
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include "controls/FieldControl.h"

class TIMESLE : public QLineEdit, public FieldControl {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ controlValue WRITE setControlValue NOTIFY changed USER true)
public:
    explicit TIMESLE(QWidget* owner = nullptr, const QString& initialText = QString(5, u' '));

    QVariant controlValue() const override { return displayText(); }
    void setControlValue(const QVariant& value) override;
    // Lets the clipboard's text in only when it is a valid time.
    void PASTE();

Q_SIGNALS:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class INTEGEREDIT : public QLineEdit {
    Q_OBJECT
public:
    explicit INTEGEREDIT(QWidget* owner = nullptr, const QString& initialText = QString(10, u' '));

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class UPPERSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit UPPERSLE(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class INTEGERCOMBO : public QComboBox {
    Q_OBJECT
public:
    explicit INTEGERCOMBO(QWidget* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// True when a typed key carries a character other than a digit or backspace.
bool refusedByDigitFilter(const QKeyEvent* event);
