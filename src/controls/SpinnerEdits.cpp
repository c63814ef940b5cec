/*
 * Keeps a number as a whole spinner position times NSTEP, next to an edit that shows it as text.
 * Reading the value uses the position, so typed text counts only after UPDATESPINNERPOSITION has
 * carried it over. SETVALUE sets both sides, while the arrows move just the position and emit
 * changed(). The time edit is separate and adds an empty state to QTimeEdit.
 */
#include "controls/SpinnerEdits.h"

#include <QKeyEvent>
#include <cmath>

#include "controls/NumericEntry.h"
#include "core/ClassRegistry.h"
#include "fields/Picture.h"

VELTOVERTICALSPINNER::VELTOVERTICALSPINNER(QWidget* owner) : QSpinBox(owner) {
    setObjectName(QStringLiteral("SPINNER"));
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Clicking the arrows leaves the focus in the edit.
    setFocusPolicy(Qt::NoFocus);
}

SPINNERSLE::SPINNERSLE(QWidget* owner, double step, int minimumPosition, int maximumPosition,
                       const QString& picture)
    : QLineEdit(owner), NSTEP(step), minimum(minimumPosition), maximum(maximumPosition),
      CPICTURE(picture) {
    OSPINNER = new VELTOVERTICALSPINNER(owner ? owner : this);
    OSPINNER->OEDITCONTROL = this;
    // The range must be set before the first position, since QSpinBox clamps to its range, 0 to 99
    // by default.
    OSPINNER->setRange(minimum, maximum);
    // The spinner does not write into the edit; its owner reads GETVALUE.
    connect(OSPINNER, &QSpinBox::valueChanged, this, &SPINNERSLE::changed);
    placeSpinner();
    UPDATESPINNERPOSITION();
}

SPINNERSLE::~SPINNERSLE() {
    if (OSPINNER && OSPINNER->parent() != this)
        delete OSPINNER;
}

int SPINNERSLE::GETSPINNERPOSITION() const {
    // NSTEP must not be 0. Fractions of a step are dropped: with step 0.5, a text of 2.7 gives
    // 5.4, position 5 and so a value of 2.5.
    const double value = runtimeVal(text());
    const double exact = value / NSTEP;
    // 0.1 steps: 0.3 / 0.1 lands just below 3 in floating point.
    int position = int(std::trunc(NSTEP == 0.1 ? exact + 0.1 : exact));
    return qBound(minimum, position, maximum);
}

void SPINNERSLE::UPDATESPINNERPOSITION() {
    if (text().trimmed().isEmpty())
        setText(transformValue(0, u'N', 0, 0, CPICTURE).trimmed());
    OSPINNER->setValue(GETSPINNERPOSITION());
}

// The position is clamped to the range by the spinner, but the text and the returned number keep
// the value as given, so GETVALUE may differ from both.
double SPINNERSLE::SETVALUE(double value) {
    setText(transformValue(value, u'N', 0, 0, CPICTURE).trimmed());
    OSPINNER->setValue(int(std::trunc(value / NSTEP)));
    return value;
}

double SPINNERSLE::GETVALUE() const {
    return OSPINNER->value() * NSTEP;
}

void SPINNERSLE::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // One position changes the value by NSTEP, and stepBy stops at the range's ends.
        OSPINNER->stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SPINNERSLE::placeSpinner() {
    // The spinner lies outside the edit, so the window must leave 20 pixels free at its right.
    if (OSPINNER)
        OSPINNER->setGeometry(x() + width(), y(), 20, height());
}

void SPINNERSLE::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    OSPINNER->show();
}

void SPINNERSLE::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    if (!isVisible())
        OSPINNER->hide();
}

void SPINNERSLE::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeSpinner();
}

void SPINNERSLE::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeSpinner();
}

TIMESPINNERSLE::TIMESPINNERSLE(QWidget* owner) : QTimeEdit(owner) {
    setDisplayFormat(QStringLiteral("HH:mm"));
    connect(this, &QTimeEdit::timeChanged, this, [this] { m_cleared = false; });
}

void TIMESPINNERSLE::CLEARVALUE() {
    setTime(QTime(0, 0));
    // Set after setTime, whose timeChanged signal would otherwise reset the flag.
    m_cleared = true;
}
