// SPINNERSLE: a number edit with up and down arrows at its right; the value
// is the spinner's position times a step, so steps of 0.5 or 0.1 give
// fractions. TIMESPINNERSLE: a time of day as hours and minutes with arrows.
#pragma once

#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include "controls/FieldControl.h"

class SPINNERSLE;

class VELTOVERTICALSPINNER : public QSpinBox {
    Q_OBJECT
public:
    explicit VELTOVERTICALSPINNER(QWidget* owner = nullptr);
    SPINNERSLE* OEDITCONTROL = nullptr;
};

class SPINNERSLE : public QLineEdit, public FieldControl {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ controlValue WRITE setControlValue NOTIFY changed USER true)
public:
    SPINNERSLE(QWidget* owner, double step, int minimum, int maximum, const QString& picture);
    ~SPINNERSLE() override;

    int GETSPINNERPOSITION() const;
    void UPDATESPINNERPOSITION();
    double SETVALUE(double value);
    double GETVALUE() const;
    VELTOVERTICALSPINNER* spinner() const { return OSPINNER; }

    QVariant controlValue() const override { return GETVALUE(); }
    void setControlValue(const QVariant& value) override { SETVALUE(value.toDouble()); }

    double NSTEP = 0;
    int minimum = 0;
    int maximum = 0;
    QString CPICTURE;

Q_SIGNALS:
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();
    VELTOVERTICALSPINNER* OSPINNER = nullptr;
};

class TIMESPINNERSLE : public QTimeEdit {
    Q_OBJECT
public:
    explicit TIMESPINNERSLE(QWidget* owner = nullptr);
    // No time: the picker shows midnight and reads as empty until changed.
    void CLEARVALUE();
    bool isCleared() const { return m_cleared; }

private:
    bool m_cleared = false;
};
