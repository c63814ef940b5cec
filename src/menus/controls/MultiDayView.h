// The multi-day schedule control: days side by side with a time bar at the
// left, an all-day row and a header of day names. Its look is a set of named
// properties (colours, fonts, sizes, texts) that the default settings fill;
// the widget paints from them.
#pragma once

#include <QDate>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include "core/PracticeTime.h"

class VELTOMDAYS : public QWidget {
    Q_OBJECT
public:
    explicit VELTOMDAYS(QWidget* parent = nullptr);

    // The control exists once the widget does.
    bool VELTOMDAYSINIT() { return true; }
    // The program's default look: Greek day names (unless English is forced
    // on a non-Greek interface, when the control keeps its own), 24-hour
    // times, an all-day row, grey prime and non-prime times.
    void VELTODEFAULTSETTINGS();
    // The time bar at the left disappears into the background.
    void VELTOHIDETIMEBAR();

    QVariant PROPERTY(const QString& name) const { return m_properties.value(name.toUpper()); }
    void SETPROPERTY(const QString& name, const QVariant& value);

    // The days shown, from the first.
    void setDays(const QDate& first, int count);
    QDate firstDay() const { return m_first; }
    int dayCount() const { return m_count; }
    // The header text of a day, from DAYNAMES and DATEFORMAT "D n M".
    QString headerText(const QDate& day) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantMap m_properties;
    QDate m_first = practiceNow().date();
    int m_count = 1;
};
