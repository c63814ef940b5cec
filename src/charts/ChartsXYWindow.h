// VELTO_CHARTS_XY_WINDOW: draws a host's data rows as a chart and lets the
// user choose how: X-Y (one value per X) or X-YY (three), bar, line or pie,
// 2D, 2.5D or 3D, grids, horizontal bars, curved lines, side by side, and
// which value the rows show (the view mode). In X-YY charts a data point's
// tooltip gives the row total, the value and its share. The options are kept
// in the settings by the Exit button and restored at the next opening.
//
// Creation data: {X-Y view modes, X-YY view modes, rows, X-YY captions, chart
// title, X axis title}; a view mode is {caption, value number}, a row
// {anything, X value, {values, ...}} with the values counted from 1.
#pragma once

#include <QHash>
#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class VELTOGRAPH;

// part * 100 / total rounded to 2 decimals; 0 when the total is 0.
double VELTOCALCPERCENT(double total, double part);
// The tooltip of an X-YY point: the X text with the total, the series' legend
// with its value, and the share of the total.
QString chartTooltipText(const QString& x, double total, const QString& legend, double value);

class VELTO_CHARTS_XY_WINDOW : public QWidget {
    Q_OBJECT
public:
    VELTO_CHARTS_XY_WINDOW(QWidget* owner, const QVariantList& creation);

    int NGRAPHTYPE = 0;
    QVariantList ACOMBOFILLXY, ACOMBOFILLXYY, AXYYCAPTIONS, ACOLUMNSDATA;
    int NTOTALROWS = 0;
    int NVIEWMODE = 0;
    QString CCHARTTITLE, CXAXISTITLE, CYAXISTITLE, CLEGENDTITLE;
    int NCOLUMNSTYLE = 1;
    bool LALLOWXYY = false;

    VELTOGRAPH* CHART = nullptr;
    QRadioButton *RADIOCHARTSXY = nullptr, *RADIOCHARTSXYY = nullptr;
    QRadioButton *RADIOBAR = nullptr, *RADIOLINE = nullptr, *RADIOPIE = nullptr;
    QCheckBox *CHECKOTHERVIEW = nullptr, *CHECKHORIZONTALGRIDS = nullptr, *CHECKVERTICALGRIDS = nullptr,
              *CHECKHORIZONTALBARS = nullptr, *CHECKCURVEDLINES = nullptr;
    QComboBox *CHARTDIMENSION = nullptr, *VIEWMODE = nullptr;
    QPushButton *PRINTBUTTON = nullptr, *CANCELBUTTON = nullptr;

    void FILLVIEWMODECOMBO(bool initial);
    void LOADFROMREGISTRY();
    void SAVETOREGISTRY();
    void PREVALIDATE();
    int GETCHARTTYPE() const;
    void CHARTPREPARE();
    void CHARTLOADDATA();
    // The tooltip of series s at row r (empty unless X-YY is chosen).
    void CHARTTOOLTIPONDATA(int series, int row);
    void CHARTFOUNDOBJECT(int series);

public Q_SLOTS:
    void PRINTBUTTONCLICK();
    void CANCELBUTTONCLICK();

protected:
    // The chart grows with the window; the options keep their distance to the
    // right edge, Print to the bottom, Exit to the bottom-right corner.
    void resizeEvent(QResizeEvent* event) override;

private:
    void prepare(bool xyy);
    QSize m_designSize;
    QHash<QWidget*, QRect> m_designPlaces;
    QVariantList rowValues(int row) const;
    QButtonGroup* m_type = nullptr;
    QButtonGroup* m_kind = nullptr;
    bool m_loading = false;
};
