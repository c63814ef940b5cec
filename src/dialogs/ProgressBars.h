// Bar controls for dialogs that show progress inside their own layout:
// VELTOPROGRESSBAR counts items as the progress window does (without text or
// event processing); VELTOPROGRESSBAREX paints its filled part and a centred
// percentage itself.
#pragma once

#include <QColor>
#include <QProgressBar>
#include <QWidget>

class VELTOPROGRESSBAR : public QProgressBar {
    Q_OBJECT
public:
    explicit VELTOPROGRESSBAR(QWidget* owner = nullptr);

    void SETUP();
    // Position 0, range 0 to NBARRANGE, counters 0; the continue flag is the caller's.
    void RESET();
    void ADVANCEBAR();
    // One step of the bar's own size, then the waiting events; returns the new position.
    qint32 ADVANCEEWE();

    qint32 NBARUNITSIZE = 1;
    qint32 NBARRANGE = 100;
    double NPERCENT = 0;
    qint32 NCOUNTER = 0;
    qint32 NINTCOUNTER = 0;
    qint32 NTOTAL = 0;
};

class VELTOPROGRESSBAREX : public QWidget {
    Q_OBJECT
public:
    explicit VELTOPROGRESSBAREX(QWidget* owner = nullptr);

    // Paints the bar filled to `fraction` (0 to 1) with its percentage; true.
    bool DRAWBAR(double fraction);
    // Adds steps (capped at NBARTOTAL) and paints when the fraction at 2 decimals changed.
    bool DRAWBAR_OLD(quint32 steps);

    QString percentText() const { return m_text; }
    double fraction() const { return m_fraction; }
    int paintCount() const { return m_paints; }

    QColor filledText;
    QColor emptyText;
    QColor filledBackground;
    QColor emptyBackground;
    quint32 NBARTOTAL = 1;
    quint32 NBARPOSITION = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    QString m_text;
    int m_paints = 0;
};
