/*
 * Shows rows of figures as a bar, line or pie chart whose look the user can change and print. The
 * constructor unpacks the creation list, builds the controls, loads the stored options and draws.
 * Drawing goes through CHARTPREPARE: prepare sets the graph up from the controls, CHARTLOADDATA
 * fills in the values, and the graph draws. A change of chart kind or type also runs PREVALIDATE,
 * which adjusts the other options and sets numbers that prepare needs. While m_loading is set,
 * PREVALIDATE and CHARTPREPARE return at once. The Cancel button stores the options before
 * closing.
 */
#include "charts/ChartsXYWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "charts/VeltoGraph.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"

namespace {

// A number in the program's format with the decimals it has (at most four).
QString numberText(double value) {
    // Looks for the fewest decimals at which the scaled value is whole. 2.5 fails at 0 (2.5
    // against 3) and passes at 1 (25 against 25); one third passes at none and stops at 4. The
    // tolerance absorbs binary rounding, as 0.07 * 100 is not exactly 7.
    int decimals = 0;
    while (decimals < 4 && std::abs(value * std::pow(10.0, decimals) - std::round(value * std::pow(10.0, decimals))) >
                               1e-9)
        ++decimals;
    return formatAppNumber(value, decimals);
}

} // namespace

// The total comes first, the part second. The second factor of 100 keeps two decimals through the
// rounding: a part of 1 in a total of 3 gives 33.33..., then 3333 after rounding, then 33.33. A
// zero total gives 0 instead of a division by zero.
double VELTOCALCPERCENT(double total, double part) {
    if (total == 0)
        return 0;
    return std::round(part * 100.0 / total * 100.0) / 100.0;
}

// Makes three lines: the x text with the row's total, the series legend with its value, and the
// value's share of the total. A total of 8 and a value of 2 give 25 percent, formatted with two
// decimals.
QString chartTooltipText(const QString& x, double total, const QString& legend, double value) {
    const QString percent = formatAppNumber(VELTOCALCPERCENT(total, value), 2);
    return x + QStringLiteral(" : ") + numberText(total) + QStringLiteral("\r\n") + legend + QStringLiteral(" : ") +
           numberText(value) + QStringLiteral("\r\n") + QStringLiteral("Ποσοστό : ") + percent + QStringLiteral("%");
}

// The creation list holds, in order, the view modes of the XY type, those of the XYY type, the
// data rows, the captions, the chart title and the x-axis title. A view mode is a pair of caption
// and number. Reading with value() turns a missing entry into an empty one instead of failing.
VELTO_CHARTS_XY_WINDOW::VELTO_CHARTS_XY_WINDOW(QWidget* owner, const QVariantList& creation)
    : QWidget(owner, Qt::Window) {
    // Closing deletes the window, so it must live on the heap and must not be used by its creator
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Opening, first part: the creation data.
    ACOMBOFILLXY = creation.value(0).toList();
    ACOMBOFILLXYY = creation.value(1).toList();
    ACOLUMNSDATA = creation.value(2).toList();
    AXYYCAPTIONS = creation.value(3).toList();
    CCHARTTITLE = creation.value(4).toString();
    CXAXISTITLE = creation.value(5).toString();
    NTOTALROWS = int(ACOLUMNSDATA.size());
    // The first XY mode is the starting view; its caption serves as both y-axis title and legend.
    NVIEWMODE = ACOMBOFILLXY.value(0).toList().value(1).toInt();
    CYAXISTITLE = CLEGENDTITLE = ACOMBOFILLXY.value(0).toList().value(0).toString();
    LALLOWXYY = !ACOMBOFILLXYY.isEmpty();

    DialogResource::build(this, QStringLiteral("Velto_Charts_XY_Window"));
    // The size and the places of the direct children are recorded as designed, because resizeEvent
    // computes every layout from them. Deeper widgets are left out, as they move with their
    // parents.
    m_designSize = size();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        m_designPlaces.insert(child, child->geometry());
    // The user may shrink the window to half its designed size; the second call lifts the upper
    // limit so that it can grow.
    setMinimumSize(size() / 2);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowTitle(GLFORCEENGLISH ? QStringLiteral("Chart Presentation") : QStringLiteral("Εμφάνιση Διαγράμματος"));
    using DialogResource::control;
    CHART = control<VELTOGRAPH>(this, QStringLiteral("CHART"));
    RADIOCHARTSXY = control<QRadioButton>(this, QStringLiteral("RADIOCHARTSXY"));
    RADIOCHARTSXYY = control<QRadioButton>(this, QStringLiteral("RADIOCHARTSXYY"));
    RADIOBAR = control<QRadioButton>(this, QStringLiteral("RADIOBAR"));
    RADIOLINE = control<QRadioButton>(this, QStringLiteral("RADIOLINE"));
    RADIOPIE = control<QRadioButton>(this, QStringLiteral("RADIOPIE"));
    CHECKOTHERVIEW = control<QCheckBox>(this, QStringLiteral("CHECKOTHERVIEW"));
    CHECKHORIZONTALGRIDS = control<QCheckBox>(this, QStringLiteral("CHECKHORIZONTALGRIDS"));
    CHECKVERTICALGRIDS = control<QCheckBox>(this, QStringLiteral("CHECKVERTICALGRIDS"));
    CHECKHORIZONTALBARS = control<QCheckBox>(this, QStringLiteral("CHECKHORIZONTALBARS"));
    CHECKCURVEDLINES = control<QCheckBox>(this, QStringLiteral("CHECKCURVEDLINES"));
    CHARTDIMENSION = control<QComboBox>(this, QStringLiteral("CHARTDIMENSION"));
    VIEWMODE = control<QComboBox>(this, QStringLiteral("VIEWMODE"));
    PRINTBUTTON = control<QPushButton>(this, QStringLiteral("PRINTBUTTON"));
    CANCELBUTTON = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    if (GLFORCEENGLISH) {
        // The title is set as a property by name, so the code needs no knowledge of the group's
        // widget class. A group that is not found is skipped.
        for (auto [name, text] : {std::pair{"RADIOGROUPCHARTTYPE", "Type"}, std::pair{"GROUPCHARTOPTIONS", "Layout"},
                                  std::pair{"GROUPCHARTDATA", "Data"}})
            if (QWidget* group = findChild<QWidget*>(QLatin1String(name)))
                group->setProperty("title", QString::fromLatin1(text));
    }
    for (QComboBox* combo : {CHARTDIMENSION, VIEWMODE}) {
        QFont bold = combo->font();
        bold.setBold(true);
        combo->setFont(bold);
    }
    // The radio buttons of each group exclude each other, not those of the other group.
    m_type = new QButtonGroup(this);
    m_type->addButton(RADIOCHARTSXY);
    m_type->addButton(RADIOCHARTSXYY);
    m_kind = new QButtonGroup(this);
    m_kind->addButton(RADIOBAR);
    m_kind->addButton(RADIOLINE);
    m_kind->addButton(RADIOPIE);
    // Raised above their siblings, so that a group box lying over the same area cannot cover them.
    for (QRadioButton* radio : {RADIOCHARTSXY, RADIOCHARTSXYY, RADIOBAR, RADIOLINE, RADIOPIE})
        radio->raise();

    // Opening, second part.
    m_loading = true;
    CHART->VELTOINIT();
    // Without XYY modes these two stay disabled for good: PREVALIDATE touches them only when
    // LALLOWXYY is set.
    if (!LALLOWXYY) {
        RADIOCHARTSXYY->setEnabled(false);
        CHECKOTHERVIEW->setEnabled(false);
    }
    // No type radio is checked yet, so the argument true makes it use the XY modes.
    FILLVIEWMODECOMBO(true);
    // The item data 0, 1 and 2 is what gets stored as ChartDim and what prepare switches on.
    CHARTDIMENSION->addItem(QStringLiteral("2D"), 0);
    CHARTDIMENSION->addItem(QStringLiteral("2.5D"), 1);
    CHARTDIMENSION->addItem(QStringLiteral("3D"), 2);
    RADIOCHARTSXY->setChecked(true);
    LOADFROMREGISTRY();
    m_loading = false;
    // Needs m_loading cleared, or it would do nothing. PREVALIDATE returns early when no kind is
    // checked, for instance after a stored kind of 0; the CHARTPREPARE call after it draws in that
    // case too.
    PREVALIDATE();
    CHARTPREPARE();

    // Reactions: every change of an option runs the option rules.
    connect(m_kind, &QButtonGroup::buttonClicked, this, [this] { PREVALIDATE(); });
    // The signals used here come from clicks, not from setChecked, so the boxes that PREVALIDATE
    // clears do not start further redraws. The view modes are refilled first because each type has
    // its own list.
    connect(m_type, &QButtonGroup::buttonClicked, this, [this] {
        FILLVIEWMODECOMBO(false);
        PREVALIDATE();
        CHARTPREPARE();
    });
    connect(CHECKOTHERVIEW, &QCheckBox::clicked, this, [this] {
        FILLVIEWMODECOMBO(false);
        CHARTPREPARE();
    });
    for (QCheckBox* box : {CHECKHORIZONTALBARS, CHECKHORIZONTALGRIDS, CHECKVERTICALGRIDS, CHECKCURVEDLINES})
        connect(box, &QCheckBox::clicked, this, [this] { CHARTPREPARE(); });
    // activated is sent for the user's choice, not when FILLVIEWMODECOMBO fills the list. The
    // number and the titles must be updated before the redraw, which reads them.
    connect(VIEWMODE, &QComboBox::activated, this, [this] {
        NVIEWMODE = VIEWMODE->currentData().toInt();
        CYAXISTITLE = CLEGENDTITLE = VIEWMODE->currentText();
        CHARTPREPARE();
    });
    connect(CHARTDIMENSION, &QComboBox::activated, this, [this] { CHARTPREPARE(); });
    connect(PRINTBUTTON, &QPushButton::clicked, this, &VELTO_CHARTS_XY_WINDOW::PRINTBUTTONCLICK);
    connect(CANCELBUTTON, &QPushButton::clicked, this, &VELTO_CHARTS_XY_WINDOW::CANCELBUTTONCLICK);
    connect(CHART, &VELTOGRAPH::tooltipOnData, this, &VELTO_CHARTS_XY_WINDOW::CHARTTOOLTIPONDATA);
    connect(CHART, &VELTOGRAPH::foundObject, this, &VELTO_CHARTS_XY_WINDOW::CHARTFOUNDOBJECT);
}

// Loads the modes of the chosen type and goes back to the first of them, so a view picked earlier
// is lost on each refill. With neither type checked the list stays as it is.
void VELTO_CHARTS_XY_WINDOW::FILLVIEWMODECOMBO(bool initial) {
    const QVariantList* modes = nullptr;
    if (initial || RADIOCHARTSXY->isChecked())
        modes = &ACOMBOFILLXY;
    else if (RADIOCHARTSXYY->isChecked())
        modes = &ACOMBOFILLXYY;
    if (modes) {
        VIEWMODE->clear();
        for (const QVariant& mode : *modes)
            VIEWMODE->addItem(mode.toList().value(0).toString(), mode.toList().value(1).toInt());
        NVIEWMODE = modes->value(0).toList().value(1).toInt();
        // For an empty list NVIEWMODE is 0 and findData gives -1, so nothing is selected and the
        // titles below become empty.
        VIEWMODE->setCurrentIndex(VIEWMODE->findData(NVIEWMODE));
    }
    CYAXISTITLE = CLEGENDTITLE = VIEWMODE->currentText();
}

// Runs before the signals are connected, so setting the controls triggers no reaction. A stored
// kind other than 1, 2 or 3 leaves the kind radios untouched.
void VELTO_CHARTS_XY_WINDOW::LOADFROMREGISTRY() {
    switch (VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartType"), 1, 1)) {
    case 1:
        RADIOBAR->setChecked(true);
        break;
    case 2:
        RADIOLINE->setChecked(true);
        break;
    case 3:
        RADIOPIE->setChecked(true);
        break;
    default:
        break;
    }
    // The stored number is looked up as item data. An unknown one gives index -1; currentData is
    // then invalid and converts to 0, which prepare treats as 2D.
    CHARTDIMENSION->setCurrentIndex(CHARTDIMENSION->findData(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartDim"), 0, 0)));
    CHECKHORIZONTALGRIDS->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartHorGrid"), 1, 0) == 1);
    CHECKVERTICALGRIDS->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartVerGrid"), 1, 0) == 1);
    CHECKHORIZONTALBARS->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartHorView"), 1, 0) == 1);
    CHECKCURVEDLINES->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ChartCurved"), 1, 0) == 1);
}

// Mirrors LOADFROMREGISTRY, with 0 for no kind. Options that PREVALIDATE has cleared are stored as
// cleared: closing with a pie shown stores horizontal bars and curved lines as off. The XY or XYY
// type is not stored.
void VELTO_CHARTS_XY_WINDOW::SAVETOREGISTRY() {
    const int kind = RADIOBAR->isChecked() ? 1 : RADIOLINE->isChecked() ? 2 : RADIOPIE->isChecked() ? 3 : 0;
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ChartType"), kind);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ChartDim"), CHARTDIMENSION->currentData().toInt());
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ChartHorGrid"), CHECKHORIZONTALGRIDS->isChecked() ? 1 : 0);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ChartVerGrid"), CHECKVERTICALGRIDS->isChecked() ? 1 : 0);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ChartHorView"), CHECKHORIZONTALBARS->isChecked() ? 1 : 0);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ChartCurved"), CHECKCURVEDLINES->isChecked() ? 1 : 0);
}

// Brings the options into line with the chosen type and kind, then redraws. It has to run before
// prepare, since NGRAPHTYPE and NCOLUMNSTYLE are set here.
void VELTO_CHARTS_XY_WINDOW::PREVALIDATE() {
    if (m_loading)
        return;
    if (LALLOWXYY) {
        // Pie and XYY exclude each other: choosing one disables the radio of the other, as the pie
        // is loaded with a single series and XYY has three.
        RADIOCHARTSXYY->setEnabled(!RADIOPIE->isChecked());
        if (RADIOCHARTSXY->isChecked()) {
            RADIOPIE->setEnabled(true);
            CHECKOTHERVIEW->setEnabled(false);
        } else if (RADIOCHARTSXYY->isChecked()) {
            RADIOPIE->setEnabled(false);
            CHECKOTHERVIEW->setEnabled(true);
        }
    }
    // Horizontal bars apply to bars alone and curved lines to lines alone, so the other kinds
    // clear the box as well as disabling it; a tick left behind would still be read by prepare.
    if (RADIOBAR->isChecked()) {
        NGRAPHTYPE = 0;
        CHECKHORIZONTALBARS->setEnabled(true);
        CHECKCURVEDLINES->setChecked(false);
        CHECKCURVEDLINES->setEnabled(false);
        CHECKHORIZONTALGRIDS->setEnabled(true);
        CHECKVERTICALGRIDS->setEnabled(true);
        NCOLUMNSTYLE = 1;
    } else if (RADIOLINE->isChecked()) {
        NGRAPHTYPE = 0;
        CHECKHORIZONTALBARS->setChecked(false);
        CHECKHORIZONTALBARS->setEnabled(false);
        CHECKCURVEDLINES->setEnabled(true);
        CHECKHORIZONTALGRIDS->setEnabled(true);
        CHECKVERTICALGRIDS->setEnabled(true);
        NCOLUMNSTYLE = 20;
    } else if (RADIOPIE->isChecked()) {
        NGRAPHTYPE = 1;
        CHECKHORIZONTALBARS->setChecked(false);
        CHECKHORIZONTALBARS->setEnabled(false);
        CHECKCURVEDLINES->setChecked(false);
        CHECKCURVEDLINES->setEnabled(false);
        // The grid boxes are disabled but keep their ticks, so the grids return when the user goes
        // back to bars or lines.
        CHECKHORIZONTALGRIDS->setEnabled(false);
        CHECKVERTICALGRIDS->setEnabled(false);
        NCOLUMNSTYLE = 1;
    } else {
        return;
    }
    CHARTPREPARE();
}

// Gives the series type for the chosen kind. Curved lines are a type of their own (7 instead of
// 1), not a flag; 0 means that no kind is checked.
int VELTO_CHARTS_XY_WINDOW::GETCHARTTYPE() const {
    if (RADIOBAR->isChecked())
        return 3;
    if (RADIOLINE->isChecked())
        return CHECKCURVEDLINES->isChecked() ? 7 : 1;
    if (RADIOPIE->isChecked())
        return 9;
    return 0;
}

// The order is fixed: prepare begins by resetting the graph, so the values have to be loaded after
// it, and draw comes once both are in place.
void VELTO_CHARTS_XY_WINDOW::CHARTPREPARE() {
    if (m_loading)
        return;
    prepare(!RADIOCHARTSXY->isChecked());
    CHARTLOADDATA();
    CHART->draw();
}

// Sets everything up again after ResetControl, so a setting made on the graph elsewhere has to be
// repeated here to outlast a redraw.
void VELTO_CHARTS_XY_WINDOW::prepare(bool xyy) {
    VELTOGRAPH* g = CHART;
    g->ResetControl();
    g->GraphType = NGRAPHTYPE;
    g->GraphSwapScale = CHECKHORIZONTALBARS->isChecked();
    // 2.5D turns the chart without raising the viewpoint, 3D does both. The default case serves 2D
    // and also a combo without a selection.
    switch (CHARTDIMENSION->currentData().toInt()) {
    case 1:
        g->Graph3DRotation = 45;
        g->Graph3DElevation = 0;
        break;
    case 2:
        g->Graph3DRotation = 45;
        g->Graph3DElevation = 30;
        break;
    default:
        g->Graph3DRotation = 0;
        break;
    }
    g->GraphTitle = CCHARTTITLE;
    g->Columns[0].axis = 0;
    GraphColumn first;
    first.axis = 1;
    first.type = GETCHARTTYPE();
    first.color = QColor(255, 0, 0);
    // In the XYY type the three series have fixed legends and colours: 1 negative in red, 2 open
    // in light grey, 3 positive in green. In the XY type the single series takes the caption of
    // the chosen view.
    first.legend = xyy ? QStringLiteral("Αρνητικές") : CLEGENDTITLE;
    first.style = NCOLUMNSTYLE;
    g->Columns[1] = first;
    if (xyy) {
        for (int series : {2, 3}) {
            GraphColumn column;
            // With lines, series 2 goes to axis 2 while 1 and 3 share axis 1. With bars the three
            // share axis 1, and CHECKOTHERVIEW decides the types of series 1, 2 and 3: 3, 4, 4
            // when unticked and 3, 3, 3 when ticked.
            if (RADIOLINE->isChecked()) {
                column.axis = series == 2 ? 2 : 1;
                column.type = GETCHARTTYPE();
            } else {
                column.axis = 1;
                column.type = CHECKOTHERVIEW->isChecked() ? GETCHARTTYPE() : 4;
            }
            column.color = series == 2 ? QColor(240, 240, 240) : QColor(0, 255, 0);
            column.legend = series == 2 ? QStringLiteral("Ανοικτές") : QStringLiteral("Θετικές");
            column.style = NCOLUMNSTYLE;
            g->Columns[series] = column;
        }
    }
    g->AxisTitle[0] = CXAXISTITLE;
    // Axis 0 is the x axis, whose grid lines run vertically, hence the vertical box here and the
    // horizontal one for axis 1.
    g->AxisGrid[0] = CHECKVERTICALGRIDS->isChecked();
    g->AxisTitle[1] = CYAXISTITLE;
    g->AxisGrid[1] = CHECKHORIZONTALGRIDS->isChecked();
    g->BackColor = QColor(255, 255, 255);
    g->GraphBackColor = QColor(215, 215, 215);
}

// Rows count from 1. In a row's list, element 1 is the x value and element 2 a list whose first
// element holds the figures. A missing level gives an empty list, which callers then read as
// zeros.
QVariantList VELTO_CHARTS_XY_WINDOW::rowValues(int row) const {
    return ACOLUMNSDATA.value(row - 1).toList().value(2).toList().value(0).toList();
}

// Writes x values to series 0 and figures to the series from 1 up, with rows counted from 1.
void VELTO_CHARTS_XY_WINDOW::CHARTLOADDATA() {
    int pieRow = 0;
    for (int r = 1; r <= NTOTALROWS; ++r) {
        const QVariant x = ACOLUMNSDATA.value(r - 1).toList().value(1);
        const QVariantList v = rowValues(r);
        if (RADIOPIE->isChecked()) {
            // View numbers count from 1, so view 1 reads the first figure. Zero values get no
            // slice, and pieRow keeps the remaining rows without gaps: figures 5, 0, 3 become pie
            // rows 1 and 2.
            const QVariant value = v.value(NVIEWMODE - 1);
            if (value.toDouble() != 0) {
                ++pieRow;
                CHART->DataValueMethod(pieRow, 0, x);
                CHART->DataValueMethod(pieRow, 1, value.toDouble());
            }
        } else if (RADIOCHARTSXY->isChecked()) {
            CHART->DataValueMethod(r, 0, x);
            CHART->DataValueMethod(r, 1, v.value(NVIEWMODE - 1).toDouble());
        } else {
            CHART->DataValueMethod(r, 0, x);
            // The series do not follow the order of the figures: negative (1) reads index 3, open
            // (2) index 1 and positive (3) index 2. The chosen view number plays no part in this
            // type.
            CHART->DataValueMethod(r, 1, v.value(3).toDouble());
            CHART->DataValueMethod(r, 2, v.value(1).toDouble());
            CHART->DataValueMethod(r, 3, v.value(2).toDouble());
        }
    }
}

// Answers in the XYY type alone, where a total over three series makes sense. A row with 2, 3 and
// 5 has the total 10, so series 3 shows 50 percent. The text goes back to the graph through
// PassLabelBack.
void VELTO_CHARTS_XY_WINDOW::CHARTTOOLTIPONDATA(int series, int row) {
    if (!RADIOCHARTSXYY->isChecked())
        return;
    const QString legend = CHART->Columns.value(series).legend;
    const double total = CHART->DataValue(row, 1) + CHART->DataValue(row, 2) + CHART->DataValue(row, 3);
    CHART->PassLabelBack(chartTooltipText(CHART->DataValueAsStr(row, 0), total, legend, CHART->DataValue(row, series)));
}

void VELTO_CHARTS_XY_WINDOW::CHARTFOUNDOBJECT(int) {
    QColorDialog dialog(this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    const QColor colour = dialog.selectedColor();
    if (!colour.isValid())
        return;
    // The colour goes straight into the graph and draw is called directly, because CHARTPREPARE
    // would reset series 1 to red. For the same reason the choice lasts until the next option
    // change that redraws.
    CHART->Columns[1].color = colour;
    CHART->draw();
}

void VELTO_CHARTS_XY_WINDOW::PRINTBUTTONCLICK() {
    QPrinter printer;
    // Set before the dialog opens, so landscape is what the user starts from and can still change.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (runModal(dialog) != QDialog::Accepted)
        return;
    CHART->printOn(printer);
}

// Places the widgets from their recorded design geometry, not from where they are now, so repeated
// resizing adds up no errors. Before the design size is recorded there is nothing to compute from,
// hence the early return.
void VELTO_CHARTS_XY_WINDOW::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_designSize.isEmpty())
        return;
    const int dx = width() - m_designSize.width();
    const int dy = height() - m_designSize.height();
    const int chartRight = m_designPlaces.value(CHART).right();
    // For a window 100 wider and 50 taller than designed, the chart grows by both, Print moves
    // down 50, Cancel moves right 100 and down 50, and widgets right of the chart move right 100.
    // The rest stay put. A smaller window gives negative shifts.
    for (auto it = m_designPlaces.cbegin(); it != m_designPlaces.cend(); ++it) {
        QRect place = it.value();
        if (it.key() == CHART)
            place.adjust(0, 0, dx, dy);
        else if (it.key() == PRINTBUTTON)
            place.translate(0, dy);
        else if (it.key() == CANCELBUTTON)
            place.translate(dx, dy);
        else if (place.left() > chartRight)
            place.translate(dx, 0);
        it.key()->setGeometry(place);
    }
}

// The options are read from the controls, so they are stored before close, which leads to the
// window's deletion.
void VELTO_CHARTS_XY_WINDOW::CANCELBUTTONCLICK() {
    SAVETOREGISTRY();
    close();
}
