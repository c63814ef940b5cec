// A fixed text that blinks (hidden and shown in turn on a timer) for status
// messages; the owner chooses the text and colour and starts and stops it.
#pragma once

#include <QBasicTimer>
#include <QLabel>

class BLINKINGFIXEDTEXT : public QLabel {
    Q_OBJECT
public:
    // Starts blinking at once with the default period.
    explicit BLINKINGFIXEDTEXT(const QString& text = {}, QWidget* parent = nullptr);
    ~BLINKINGFIXEDTEXT() override;

    static constexpr int kDefaultInterval = 333;
    static constexpr int kMinimumInterval = 200;

    // An interval other than 0 becomes the period; on starts the timer with
    // at least 200 ms, off stops it leaving the text as it is at that moment.
    BLINKINGFIXEDTEXT& BLINKING(bool on = false, int interval = 0);
    int NINTERVAL() const { return m_interval; }
    bool LHIDDEN() const { return m_hidden; }
    bool isBlinking() const { return m_timer.isActive(); }
    // The timer's id (tests deliver its ticks).
    int timerId() const { return m_timer.timerId(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer m_timer;
    int m_interval = kDefaultInterval;
    bool m_hidden = false;
};
