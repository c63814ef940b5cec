/*
 * Blinks a label by toggling its visibility on each tick of its own basic timer. BLINKING sets the
 * period and starts or stops the timer, and timerEvent does the toggling.
 */
#include "menus/controls/BlinkingText.h"

#include <QTimerEvent>

#include "core/ClassRegistry.h"

BLINKINGFIXEDTEXT::BLINKINGFIXEDTEXT(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Hidden, the text keeps its place: the controls around it do not move.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    BLINKING(true);
}

BLINKINGFIXEDTEXT::~BLINKINGFIXEDTEXT() {
    m_timer.stop();
}

BLINKINGFIXEDTEXT& BLINKINGFIXEDTEXT::BLINKING(bool on, int interval) {
    // Stored even when switching off, but raised to the minimum only on starting: 50 becomes 200
    // then.
    if (interval != 0)
        m_interval = interval;
    if (on) {
        m_interval = std::max(kMinimumInterval, m_interval);
        m_hidden = false;
        m_timer.start(m_interval, this);
    } else {
        m_timer.stop();
    }
    return *this;
}

void BLINKINGFIXEDTEXT::timerEvent(QTimerEvent* event) {
    // Ticks of other timers belong to QLabel and must reach it.
    if (event->timerId() != m_timer.timerId()) {
        QLabel::timerEvent(event);
        return;
    }
    m_hidden = !m_hidden;
    setVisible(!m_hidden);
}

TOLVARIN_REGISTER_CLASS_WITH(BLINKINGFIXEDTEXT, QLabel, [](QObject* owner) -> QObject* {
    return new BLINKINGFIXEDTEXT(QString(), qobject_cast<QWidget*>(owner));
})
