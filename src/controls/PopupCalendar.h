// The small popup calendar ("DG_CALENDAR") and CALENDARSLE, a date edit with
// a "..." button at its right that opens it just below the edit.
#pragma once

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVector>

#include "controls/FieldControl.h"

class CALENDARPB;

class CALENDARSLE : public QLineEdit, public FieldControl {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ controlValue WRITE setControlValue NOTIFY changed USER true)
public:
    explicit CALENDARSLE(QWidget* owner = nullptr);
    ~CALENDARSLE() override;

    QVariant controlValue() const override;
    void setControlValue(const QVariant& value) override;
    CALENDARPB* button() const { return OCALENDARPB; }

Q_SIGNALS:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButton();
    CALENDARPB* OCALENDARPB = nullptr;
};

class CALENDARPB : public QPushButton {
    Q_OBJECT
public:
    CALENDARPB(QWidget* owner, CALENDARSLE* edit);

protected:
    // The release of the left button on the button opens the popup.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CALENDARSLE* OCALENDARSLE;
};

class POPUPCALENDAR : public QDialog {
    Q_OBJECT
public:
    POPUPCALENDAR(QWidget* parent, const QDate& date);

    QDate CURRENTDATE() const { return QDate(NYEAR, NMONTH, 1); }
    QDate RETDATE() const { return DRETDATE; }
    void MINUSAYEAR();
    void MINUSAMONTH();
    void PLUSAMONTH();
    void PLUSAYEAR();
    void PB_CANCEL();
    void PAINTCAPTION();
    // The box of a day of the shown month.
    QRect dayBox(int day) {
        buildBoxes();
        return ADAYBOXES.value(day - 1);
    }
    int NMONTH = 1;
    int NYEAR = 2000;
    QDate DCURRENT;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildBoxes();
    QDate DRETDATE;
    QVector<QRect> ADAYBOXES;
};

// Runs the popup under `point` (screen coordinates); the chosen date, or the
// given one when the popup was closed without a choice (null after Cancel).
QDate GETCALENDAR(QWidget* owner, const QDate& date, const QPoint& point);
