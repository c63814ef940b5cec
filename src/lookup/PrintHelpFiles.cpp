/*
 * Drives the code-table print dialog: the pressed radio buttons become a sort order and a layout,
 * which go to the inherited print or export. The two values are read straight from the buttons, so
 * no second copy has to be kept in step. SETUP opens the table, and SHOW, the show event and the
 * print button each call it as long as m_setUp says it has not succeeded. What it finds also
 * decides whether the second-language choices stay enabled.
 */
#include "lookup/PrintHelpFiles.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "controls/EscControls.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"

TOLVARIN_REGISTER_CLASS(VELTOPRINTHELPFILES, VELTOPRINTHELPFILESCORE, QWidget)
TOLVARIN_REGISTER_CLASS(DDWSQLPRINTHELPFILES, VELTOPRINTHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(DDWPRINTHELPFILES, VELTOPRINTHELPFILES, QWidget)

namespace {

// The radio buttons of each group with the value the group takes when one is pressed.
const char* const kSortRadios[][2] = {{"RADIOORDERCODE", "RadioOrderCode"},
                                      {"RADIOORDERNAME", "RadioOrderName"}};
// The left text finds the control, the right one is the property value. PRINTBUTTON compares the
// right-hand spelling case-sensitively, so a value changed here must change there too; otherwise
// the layout falls back to the first language.
const char* const kLayoutRadios[][2] = {{"RBLANGONLY1", "RBLangOnly1"},
                                        {"RBLANGONLY2", "RBLangOnly2"},
                                        {"RBLANGBOTH", "RBLangBoth"},
                                        {"RBEXCELFILE", "RBExcelFile"}};

} // namespace

VELTOPRINTHELPFILES::VELTOPRINTHELPFILES(QWidget* owner) : VELTOPRINTHELPFILESCORE(owner) {
    DialogResource::build(this, QStringLiteral("VeltoPrintHelpFiles"));
    // Two groups of radio buttons on one dialog: each group is exclusive on its own.
    auto* sort = new QButtonGroup(this);
    for (const auto& r : kSortRadios)
        sort->addButton(radio(r[0]));
    auto* layout = new QButtonGroup(this);
    for (const auto& r : kLayoutRadios)
        layout->addButton(radio(r[0]));
    using DialogResource::control;
    connect(control<QPushButton>(this, QStringLiteral("PRINTBUTTON")), &QPushButton::clicked, this,
            &VELTOPRINTHELPFILES::PRINTBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTOPRINTHELPFILES::CANCELBUTTON);
    VELTOTRANSLATE();
    // Each group starts with one button pressed, and an exclusive group keeps one pressed, so the
    // getters normally have a value to return.
    radio("RADIOORDERCODE")->setChecked(true);
    radio("RBLANGONLY1")->setChecked(true);
    POSTINIT();
}

QRadioButton* VELTOPRINTHELPFILES::radio(const char* name) const {
    return DialogResource::control<QRadioButton>(const_cast<VELTOPRINTHELPFILES*>(this),
                                                 QLatin1String(name));
}

QString VELTOPRINTHELPFILES::SORTORDER() const {
    for (const auto& r : kSortRadios)
        if (radio(r[0])->isChecked())
            return QLatin1String(r[1]);
    return {};
}

// Case does not matter: "radioordername" presses RADIOORDERNAME and the group releases the other
// button. An unknown value leaves the selection as it is.
void VELTOPRINTHELPFILES::setSORTORDER(const QString& value) {
    for (const auto& r : kSortRadios)
        if (value.compare(QLatin1String(r[1]), Qt::CaseInsensitive) == 0)
            radio(r[0])->setChecked(true);
}

QString VELTOPRINTHELPFILES::PRINTLAYOUT() const {
    for (const auto& r : kLayoutRadios)
        if (radio(r[0])->isChecked())
            return QLatin1String(r[1]);
    return {};
}

// A disabled button cannot be chosen: once SETUP has found no foreign description, "RBLangBoth"
// leaves the current layout. Set before SETUP, the value is taken and SETUP then moves it back.
void VELTOPRINTHELPFILES::setPRINTLAYOUT(const QString& value) {
    for (const auto& r : kLayoutRadios)
        if (value.compare(QLatin1String(r[1]), Qt::CaseInsensitive) == 0 &&
            radio(r[0])->isEnabled())
            radio(r[0])->setChecked(true);
}

void VELTOPRINTHELPFILES::VELTOTRANSLATE() {
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Help File Print Out"));
    using DialogResource::control;
    const char* const captions[][2] = {{"RADIOORDERCODE", "By Code"},
                                       {"RADIOORDERNAME", "By Description"},
                                       {"RBLANGONLY1", "Only the 1st language"},
                                       {"RBLANGONLY2", "Only the 2nd language"},
                                       {"RBLANGBOTH", "Both languages"},
                                       {"RBEXCELFILE", "Excel File"}};
    for (const auto& c : captions)
        radio(c[0])->setText(QLatin1String(c[1]));
    control<QGroupBox>(this, QStringLiteral("SORTORDER"))->setTitle(QStringLiteral("Sort Order"));
    control<QGroupBox>(this, QStringLiteral("PRINTLAYOUT"))
        ->setTitle(QStringLiteral("Print Layout"));
    control<QPushButton>(this, QStringLiteral("PRINTBUTTON"))->setText(QStringLiteral("Print"));
    control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}

bool VELTOPRINTHELPFILES::SETUP() {
    m_setUp = VELTOPRINTHELPFILESCORE::SETUP();
    // Without a foreign description the two layouts that need it are closed. The spreadsheet
    // choice may stay, because the export leaves that column out; any other choice returns to the
    // first language.
    if (m_setUp && !LHASENGNAME) {
        radio("RBLANGONLY2")->setEnabled(false);
        radio("RBLANGBOTH")->setEnabled(false);
        if (!radio("RBEXCELFILE")->isChecked())
            radio("RBLANGONLY1")->setChecked(true);
    }
    return m_setUp;
}

// The table is opened before the dialog appears, so a failure shows no dialog. The show event then
// finds m_setUp true and does not open the table again.
int VELTOPRINTHELPFILES::SHOW() {
    if (!m_setUp && !SETUP())
        return 0;
    return runModal(*this);
}

// The queued call lets reject run from the event loop, after this show event has returned, and not
// in the middle of showing.
void VELTOPRINTHELPFILES::showEvent(QShowEvent* event) {
    VELTOPRINTHELPFILESCORE::showEvent(event);
    // Callers that set the properties and run the dialog directly: the table
    // opens when it is first shown; a table that cannot be opened ends it.
    if (!m_setUp && !SETUP())
        QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

// The sort order goes to the print alone; runExport takes no order.
void VELTOPRINTHELPFILES::PRINTBUTTON() {
    if (!m_setUp && !SETUP())
        return;
    const QString layout = PRINTLAYOUT();
    if (layout == QLatin1String("RBExcelFile")) {
        runExport();
        return;
    }
    // Whatever is not matched here, "RBLangOnly1" as well as an empty value, prints the first
    // language only.
    const Layout form = layout == QLatin1String("RBLangOnly2")  ? Layout::OnlySecond
                        : layout == QLatin1String("RBLangBoth") ? Layout::Both
                                                                : Layout::OnlyFirst;
    runPrint(SORTORDER() == QLatin1String("RadioOrderName"), form);
}

void VELTOPRINTHELPFILES::CANCELBUTTON() {
    reject();
}
