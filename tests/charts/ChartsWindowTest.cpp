// The chart window as a user works it: the option rules of the kinds, the
// data each kind hands to the chart, the X-YY tooltip and its percentage
// rules, the options kept by Exit; and a chart of each kind drawn to a picture.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "charts/ChartsXYWindow.h"
#include "charts/ProjectedChart.h"
#include "charts/VeltoGraph.h"
#include "common/TestEnv.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"

namespace {

// Rows {id, X value, {{values 1 to 4}}}.
QVariantList rows(const QList<QList<double>>& values) {
    QVariantList list;
    int day = 1;
    for (const QList<double>& row : values) {
        QVariantList numbers;
        for (double v : row)
            numbers << v;
        list << QVariant(QVariantList{day, QDate(2026, 3, day), QVariantList{QVariant(numbers)}});
        ++day;
    }
    return list;
}

const QVariantList kModesXY{QVariantList{QStringLiteral("Επισκέψεις"), 1}, QVariantList{QStringLiteral("Εξετάσεις"), 2}};
const QVariantList kModesXYY{QVariant(QVariantList{QStringLiteral("Αποτελέσματα"), 1})};

// The program's number format (decimal comma, thousands point) while a test runs.
class ChartsWindow : public testing::Test {
protected:
    void SetUp() override {
        saved = AppRuntime;
        SETGREEKFORMAT();
    }
    void TearDown() override { AppRuntime = saved; }
    std::unique_ptr<VELTO_CHARTS_XY_WINDOW> open(const QVariantList& data, bool withXYY = true) {
        auto window = std::make_unique<VELTO_CHARTS_XY_WINDOW>(
            nullptr, QVariantList{kModesXY, withXYY ? kModesXYY : QVariantList(), data, QVariantList(),
                                  QStringLiteral("Ασθενείς ανά ημέρα"), QStringLiteral("Ημέρα")});
        window->show();
        return window;
    }
    // A click on the box (or the circle) of a button, where a user clicks.
    static void click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }
    RuntimeSettings saved;
};

TEST_F(ChartsWindow, TheKindsSwitchTheirOptionsOnAndOff)
{
    auto w = open(rows({{1, 2, 3, 4}}), false);
    // Bar is the kind of a first opening; X-YY is not offered without its modes.
    EXPECT_TRUE(w->RADIOBAR->isChecked());
    EXPECT_TRUE(w->RADIOCHARTSXY->isChecked());
    EXPECT_FALSE(w->RADIOCHARTSXYY->isEnabled());
    EXPECT_FALSE(w->CHECKOTHERVIEW->isEnabled());
    EXPECT_FALSE(w->CHECKCURVEDLINES->isEnabled());
    EXPECT_TRUE(w->CHECKHORIZONTALBARS->isChecked());

    click(w->RADIOLINE);
    EXPECT_FALSE(w->CHECKHORIZONTALBARS->isChecked());
    EXPECT_FALSE(w->CHECKHORIZONTALBARS->isEnabled());
    EXPECT_TRUE(w->CHECKCURVEDLINES->isEnabled());
    click(w->CHECKCURVEDLINES);
    EXPECT_EQ(w->GETCHARTTYPE(), 7);
    EXPECT_EQ(w->NCOLUMNSTYLE, 20);

    click(w->RADIOPIE);
    EXPECT_EQ(w->NGRAPHTYPE, 1);
    EXPECT_FALSE(w->CHECKCURVEDLINES->isChecked());
    EXPECT_FALSE(w->CHECKCURVEDLINES->isEnabled());
    EXPECT_FALSE(w->CHECKHORIZONTALGRIDS->isEnabled());
    EXPECT_TRUE(w->CHECKHORIZONTALGRIDS->isChecked()); // disabled, still checked
    EXPECT_FALSE(w->RADIOCHARTSXYY->isEnabled());
    // The two groups of radio buttons are independent.
    EXPECT_TRUE(w->RADIOCHARTSXY->isChecked());
}

TEST_F(ChartsWindow, EachKindHandsItsRowsToTheChart)
{
    auto w = open(rows({{5, 1, 1, 1}, {0, 2, 2, 2}, {7, 3, 3, 3}, {10, 20, 30, 40}}));
    // X-Y: the value of the view mode for every row.
    EXPECT_EQ(w->CHART->rowCount(), 4);
    EXPECT_EQ(w->CHART->DataValue(3, 1), 7);
    w->VIEWMODE->setCurrentIndex(1);
    Q_EMIT w->VIEWMODE->activated(1);
    EXPECT_EQ(w->CHART->DataValue(4, 1), 20);
    EXPECT_EQ(w->CHART->Columns[1].legend, QStringLiteral("Εξετάσεις"));
    w->VIEWMODE->setCurrentIndex(0);
    Q_EMIT w->VIEWMODE->activated(0);

    // Pie: rows whose value is 0 give no slice, and the slices have no gap.
    click(w->RADIOPIE);
    EXPECT_EQ(w->CHART->rowCount(), 3);
    EXPECT_EQ(w->CHART->DataValue(2, 1), 7);
    EXPECT_EQ(w->CHART->DataValueAsStr(2, 0), QStringLiteral("03/03/26"));

    // X-YY: values 4, 2 and 3 as series 1, 2 and 3, whatever the view mode.
    click(w->RADIOBAR);
    click(w->RADIOCHARTSXYY);
    EXPECT_FALSE(w->RADIOPIE->isEnabled());
    EXPECT_TRUE(w->CHECKOTHERVIEW->isEnabled());
    EXPECT_EQ(w->CHART->DataValue(4, 1), 40);
    EXPECT_EQ(w->CHART->DataValue(4, 2), 20);
    EXPECT_EQ(w->CHART->DataValue(4, 3), 30);
    EXPECT_EQ(w->CHART->Columns[3].legend, QStringLiteral("Θετικές"));
    EXPECT_EQ(w->CHART->Columns[2].type, 4); // stacked unless side by side
    click(w->CHECKOTHERVIEW);
    EXPECT_EQ(w->CHART->Columns[2].type, 3);
    // As lines, series 2 is drawn against the second axis.
    click(w->RADIOLINE);
    EXPECT_EQ(w->CHART->Columns[2].axis, 2);
    EXPECT_EQ(w->CHART->Columns[3].axis, 1);
}

TEST_F(ChartsWindow, TheXYYTooltipGivesTotalValueAndShare)
{
    auto w = open(rows({{0, 20, 30, 10}}));
    EXPECT_EQ(w->CHART->tooltipFor(3, 1), QString()); // only X-YY charts have one
    click(w->RADIOCHARTSXYY);
    EXPECT_EQ(w->CHART->tooltipFor(3, 1), QStringLiteral("01/03/26 : 60\r\nΘετικές : 30\r\nΠοσοστό : 50,00%"));
}

TEST_F(ChartsWindow, TheShareKeepsItsLastDigitAndTheTotalItsDecimals)
{
    struct Case {
        double total, part;
        double percent;
        const char* tooltip;
    };
    const Case cases[] = {
        {60, 30, 50, "X : 60\r\nL : 30\r\nΠοσοστό : 50,00%"},
        {3, 1, 33.33, "X : 3\r\nL : 1\r\nΠοσοστό : 33,33%"},
        {3, 2, 66.67, "X : 3\r\nL : 2\r\nΠοσοστό : 66,67%"},
        {7, 1, 14.29, "X : 7\r\nL : 1\r\nΠοσοστό : 14,29%"},
        {10.5, 2.5, 23.81, "X : 10,5\r\nL : 2,5\r\nΠοσοστό : 23,81%"},
        {1234.25, 1234.25, 100, "X : 1.234,25\r\nL : 1.234,25\r\nΠοσοστό : 100,00%"},
        {0, 5, 0, "X : 0\r\nL : 5\r\nΠοσοστό : 0,00%"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(VELTOCALCPERCENT(c.total, c.part), c.percent) << c.tooltip;
        EXPECT_EQ(chartTooltipText(QStringLiteral("X"), c.total, QStringLiteral("L"), c.part), QString::fromUtf8(c.tooltip));
    }
}

// A chart with depth is seen in perspective: of bars of one height the
// nearer stands taller on screen; the box under the mouse is the one its
// tooltip tells, and a flat chart again has no depth.
TEST_F(ChartsWindow, ChartsWithDepthAreSeenInPerspectiveAndPointedAt)
{
    auto w = open(rows({{0, 10, 5, 5}, {0, 10, 5, 5}, {0, 10, 5, 5}, {0, 10, 5, 5}, {0, 10, 5, 5}}));
    w->resize(1000, 560);
    click(w->RADIOCHARTSXYY);
    click(w->RADIOBAR);
    w->CHARTDIMENSION->setCurrentIndex(2);
    Q_EMIT w->CHARTDIMENSION->activated(2);
    ProjectedChart* chart = w->CHART->projected();
    ASSERT_TRUE(chart->isVisible());
    QCoreApplication::processEvents(); // laid out in the window
    chart->repaint();
    // Each row's stacked bar as it is drawn: the union of its faces.
    QMap<int, QRectF> drawn;
    for (const ProjectedChart::Hit& hit : chart->hits())
        drawn[hit.row] = drawn.value(hit.row).united(hit.shape.boundingRect());
    ASSERT_EQ(drawn.size(), 5);
    const double first = drawn.first().height();
    const double last = drawn.last().height();
    EXPECT_GT(std::abs(first - last), 0.05 * std::max(first, last)) << first << " against " << last;

    // The tooltip of the box under the mouse: the fourth day's top series.
    const ProjectedChart::Hit* pointed = nullptr;
    for (const ProjectedChart::Hit& hit : chart->hits())
        if (hit.row == 4 && hit.series == 3)
            pointed = &hit;
    ASSERT_TRUE(pointed);
    QList<QPair<int, int>> told;
    QObject::connect(w->CHART, &VELTOGRAPH::tooltipOnData, [&told](int series, int row) { told.append({series, row}); });
    QTest::mouseMove(chart, pointed->shape.boundingRect().center().toPoint());
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), qMakePair(3, 4));

    w->CHARTDIMENSION->setCurrentIndex(0);
    Q_EMIT w->CHARTDIMENSION->activated(0);
    EXPECT_FALSE(chart->isVisible());
}

TEST_F(ChartsWindow, ExitKeepsTheOptionsAndTheCloseBoxDoesNot)
{
    {
        auto w = open(rows({{1, 1, 1, 1}}));
        click(w->RADIOLINE);
        w->CHARTDIMENSION->setCurrentIndex(2);
        Q_EMIT w->CHARTDIMENSION->activated(2);
        click(w->CHECKVERTICALGRIDS);
        click(w->CANCELBUTTON);
    }
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartType")), 2);
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartDim")), 2);
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartVerGrid")), 0);
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartHorView")), 0);
    {
        auto w = open(rows({{1, 1, 1, 1}}));
        EXPECT_TRUE(w->RADIOLINE->isChecked());
        EXPECT_EQ(w->CHARTDIMENSION->currentText(), QStringLiteral("3D"));
        EXPECT_FALSE(w->CHECKVERTICALGRIDS->isChecked());
        click(w->RADIOPIE);
        w->close();
    }
    EXPECT_EQ(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartType")), 2);
}

// Every kind drawn: the picture shows the series' colours. With
// TOLVARIN_CHART_PICTURES set, the pictures are kept in that folder.
TEST_F(ChartsWindow, EachKindIsDrawn)
{
    auto w = open(rows({{12, 4, 6, 9}, {15, 5, 7, 11}, {9, 2, 8, 6}, {20, 6, 9, 14}, {14, 3, 5, 10}}));
    w->resize(1000, 560);
    struct Kind {
        const char* name;
        std::function<void()> choose;
    };
    auto* self = w.get();
    auto dimension = [self](int d) {
        self->CHARTDIMENSION->setCurrentIndex(d);
        Q_EMIT self->CHARTDIMENSION->activated(d);
    };
    const QList<Kind> kinds = {
        {"bar", [&] { click(self->RADIOBAR); if (self->CHECKHORIZONTALBARS->isChecked()) click(self->CHECKHORIZONTALBARS); dimension(0); }},
        {"bar-horizontal", [&] { click(self->CHECKHORIZONTALBARS); }},
        {"bar-3d", [&] { click(self->CHECKHORIZONTALBARS); dimension(2); }},
        {"bar-2.5d", [&] { dimension(1); }},
        {"bar-horizontal-3d", [&] { click(self->CHECKHORIZONTALBARS); dimension(2); }},
        {"line-3d", [&] { click(self->CHECKHORIZONTALBARS); click(self->RADIOLINE); }},
        {"line", [&] { dimension(0); }},
        {"line-curved", [&] { click(self->CHECKCURVEDLINES); }},
        {"pie", [&] { click(self->RADIOPIE); }},
        {"pie-2.5d", [&] { dimension(1); }},
        {"pie-3d", [&] { dimension(2); }},
        {"xyy-stacked", [&] { dimension(0); click(self->RADIOBAR); click(self->RADIOCHARTSXYY); }},
        {"xyy-stacked-3d", [&] { dimension(2); }},
        {"xyy-stacked-flat", [&] { dimension(0); }},
        {"xyy-side-by-side", [&] { click(self->CHECKOTHERVIEW); }},
        {"xyy-line", [&] { click(self->RADIOLINE); }},
    };
    const QString keep = qEnvironmentVariable("TOLVARIN_CHART_PICTURES");
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.choose();
        const QImage image = self->CHART->renderImage(QSize(800, 500));
        int red = 0, green = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
                green += c.green() > 200 && c.red() < 90 && c.blue() < 90;
            }
        // Shaded kinds have no pure colour to count.
        const QByteArray name(kind.name);
        if (!name.startsWith("pie") && !name.contains("3d") && !name.contains("2.5d")) {
            EXPECT_GT(red, 50);
        }
        if (name.startsWith("xyy")) {
            EXPECT_GT(green, 50);
        }
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            image.save(keep + QStringLiteral("/chart-%1.png").arg(QLatin1String(kind.name)));
        }
    }
}

} // namespace
