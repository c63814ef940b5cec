/*
 * Edits one row of FiValues, the permitted and the normal range of a clinical or laboratory field,
 * whose section and name are shown read-only. The constructor names the table and builds the
 * controls; after a record move the stored section code is turned into a readable name. Validation
 * reads the four limits from their edits and stops at the first broken rule, with a message and
 * the focus on the limit concerned. Closing reloads the list of ranges.
 */
#include "clinical/ValueRangeEditor.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "clinical/ValueRanges.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "fields/FieldCatalogue.h"
#include "framework/ReadOnlyEdits.h"
#include "framework/StandardMenu.h"
#include "gui/EnterOnButton.h"
#include "model/TableDefs.h"
#include "patients/IdentityPage.h"

TOLVARIN_REGISTER_CLASS(DWMAINVALUES, VELTOSQLMAINWINDOW, QWidget)

namespace {

// The window's texts are Greek; other languages go through the caption translator.
QStringList valueEditorText(const char* greek)
{
    // GLT takes the Greek, English and Turkish texts in that order, so the Greek one fills all
    // three places. The literals hold Greek letters and must be read as UTF-8; Latin-1 would
    // garble them.
    const QString text = QString::fromUtf8(greek);
    return {text, text, text};
}

std::shared_ptr<const FIELDSPEC> valueEditorSpec(const char* column)
{
    return std::shared_ptr<const FIELDSPEC>(createColumnSpec(QStringLiteral("FIVALUES"), QString::fromLatin1(column)));
}

} // namespace

DWMAINVALUES::DWMAINVALUES(QWidget* owner) : VELTOSQLMAINWINDOW(owner)
{
    CTABLE = QStringLiteral("FiValues");
    STABLECLASS = QStringLiteral("FIVALUES");
    CKEYFIELDNAME = QStringLiteral("Id");
    // The new row takes its column defaults, so no value has to be supplied for the insert.
    CINSERTINTO = QStringLiteral("Insert Into FiValues Default Values");
    // Worked out when the caption is asked for, so it follows the row shown. Key 12 with the label
    // Ht gives "Ht #12"; while NUSERACTION is 1 the fixed text for a new value stands in place of
    // the label.
    BWINDOWCAPTION = [this]() -> QVariant {
        const QString key = XKEYFIELDVALUE.toString();
        if (NUSERACTION == 1)
            return QStringLiteral("Νέα Τιμή #") + key;
        return FIELDGET(QStringLiteral("VLabel")).toString().trimmed() + QStringLiteral(" #") + key;
    };
    buildControls();
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    DISABLEEDITITEMS(menu);
    DISABLEMOVEITEMS(menu);
}

void DWMAINVALUES::buildControls()
{
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);

    auto* field = new QGroupBox(GLT(valueEditorText("Πεδίο")), m_body);
    field->setObjectName(QStringLiteral("GROUPBOX1"));
    auto* fieldGrid = new QGridLayout(field);
    fieldGrid->addWidget(controls().add({QStringLiteral("SC_VSECTION"), ControlKind::Label, valueEditorText("Ενότητα")},
                                        field),
                         0, 0);
    auto* section = new READONLYSLE(field);
    section->setFont(bold);
    std::shared_ptr<const FIELDSPEC> searchName(createVeltoFieldSpec(QStringLiteral("VELTO_FS_SEARCHNAME")));
    // Has no table column, unlike VLABEL below: SETSECTIONLABEL fills it with a name made from the
    // VSection code.
    fieldGrid->addWidget(controls().add({QStringLiteral("XVSECTION"), ControlKind::Text, {}, {}, searchName}, field,
                                        section),
                         0, 1);
    fieldGrid->addWidget(
        controls().add({QStringLiteral("SC_VLABEL"), ControlKind::Label, valueEditorText("Ονομασία πεδίου")}, field), 1,
        0);
    auto* label = new READONLYSLE(field);
    label->setFont(bold);
    fieldGrid->addWidget(controls().add({QStringLiteral("VLABEL"), ControlKind::Text, {}, QStringLiteral("VLabel"),
                                         valueEditorSpec("VLabel")},
                                        field, label),
                         1, 1);
    fieldGrid->setColumnStretch(1, 1);

    auto* values = new QGroupBox(GLT(valueEditorText("Τιμές")), m_body);
    values->setObjectName(QStringLiteral("GROUPBOX2"));
    auto* valueGrid = new QGridLayout(values);
    struct LimitRow {
        const char* caption;
        const char* captionName;
        const char* from;
        const char* fromColumn;
        const char* toName;
        const char* to;
        const char* toColumn;
    };
    const LimitRow rows[] = {
        {"Επιτρεπτή τιμή από", "SC_VVLDFROM", "VVLDFROM", "VVldFrom", "SC_VVLDFROM1", "VVLDUPTO", "VVldUpto"},
        {"Φυσιολογική τιμή από", "SC_VNRMFROM", "VNRMFROM", "VNrmFrom", "SC_VVLDFROM2", "VNRMUPTO", "VNrmUpto"}};
    int r = 0;
    for (const LimitRow& row : rows) {
        valueGrid->addWidget(controls().add({QString::fromLatin1(row.captionName), ControlKind::Label,
                                             valueEditorText(row.caption)},
                                            values),
                             r, 0);
        // The lower limit goes to grid column 1 and the upper one to column 3; the label between
        // them is added to column 2 just before the second edit.
        const std::pair<const char*, const char*> edits[] = {{row.from, row.fromColumn}, {row.to, row.toColumn}};
        int column = 1;
        for (const auto& [name, bound] : edits) {
            if (column == 3)
                valueGrid->addWidget(controls().add({QString::fromLatin1(row.toName), ControlKind::Label,
                                                     valueEditorText("Εως")},
                                                    values),
                                     r, 2);
            // Numeric 11 with 4 decimals in the field edit: the picture's
            // width holds six whole digits, and Escape closes the window.
            ControlSpec limit(QString::fromLatin1(name), ControlKind::Number, {}, QString::fromLatin1(bound),
                              valueEditorSpec(bound));
            limit.editClass = QStringLiteral("ESCRIGHTSLE");
            valueGrid->addWidget(controls().add(limit, values), r, column);
            column += 2;
        }
        ++r;
    }
    m_form->addRow(field);
    m_form->addRow(values);

    // OK is the default button: Return in a limit presses it, as in a dialog.
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OKButton"))) {
        ok->setDefault(true);
        enterPressesDefaultButton(this, ok);
    }
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("CancelButton")))
        exit->setText(GLT({QStringLiteral("Εξοδος"), QStringLiteral("Exit"), QStringLiteral("Çıkış")}));
}

void DWMAINVALUES::SETSECTIONLABEL()
{
    auto* section = qobject_cast<QLineEdit*>(control(QStringLiteral("XVSECTION")));
    if (!section)
        return;
    // Trimmed, so that blanks stored around the code do not spoil the comparison.
    const QString code = FIELDGET(QStringLiteral("VSection")).toString().trimmed();
    if (code == QLatin1String("KLIN"))
        section->setText(QStringLiteral("Κλινική Εικόνα"));
    else if (code == QLatin1String("EXET"))
        section->setText(QStringLiteral("Εξετάσεις"));
}

void DWMAINVALUES::POSTRECORDMOVE()
{
    // The section edit is not bound to a column, so it has to be filled here for the row now
    // shown.
    SETSECTIONLABEL();
}

// Reads a limit through the specification of its control. A control without one, or a value that
// is no number, gives 0, which DATAVALIDATION takes as no limit for the permitted range.
double DWMAINVALUES::limitValue(const QString& name) const
{
    const QWidget* edit = control(name);
    const ControlSpec* spec = m_controls.specOf(edit);
    return spec ? m_controls.value(*spec).toDouble() : 0;
}

// Shows the message, then puts the focus on the named edit. The result is false in every case, so
// a failed test can return this call directly.
bool DWMAINVALUES::refuseLimit(const QString& text, const QString& focus)
{
    MSGBOX(QStringLiteral("Προσοχή"), text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    if (QWidget* edit = control(focus))
        edit->setFocus(Qt::OtherFocusReason);
    return false;
}

// Equal values pass every test. With 10 to 50 permitted, a normal range of 5 to 40 is refused
// because 5 lies below 10, and the focus goes to VNRMFROM.
bool DWMAINVALUES::DATAVALIDATION()
{
    const double validFrom = limitValue(QStringLiteral("VVLDFROM"));
    const double validUpto = limitValue(QStringLiteral("VVLDUPTO"));
    const double normalFrom = limitValue(QStringLiteral("VNRMFROM"));
    const double normalUpto = limitValue(QStringLiteral("VNRMUPTO"));
    // A permitted limit of 0 is no limit: the range is tested only with both set.
    const bool permitted = validFrom != 0 && validUpto != 0;
    if (permitted && validFrom > validUpto)
        return refuseLimit(QStringLiteral("Η επιτρεπτή τιμή < Από > είναι μεγαλύτερη από την επιτρεπτή τιμή < Εως >"),
                           QStringLiteral("VVLDFROM"));
    // The exception for 0 covers the permitted limits only. With 10 to 50 permitted, an empty
    // normal limit counts as 0 and is refused.
    if (permitted && (normalFrom < validFrom || normalFrom > validUpto))
        return refuseLimit(QStringLiteral("Η φυσιολογική τιμή < Από > είναι εκτός των επιτρεπτών ορίων"),
                           QStringLiteral("VNRMFROM"));
    if (permitted && (normalUpto < validFrom || normalUpto > validUpto))
        return refuseLimit(QStringLiteral("Η φυσιολογική τιμή < Εως > είναι εκτός των επιτρεπτών ορίων"),
                           QStringLiteral("VNRMUPTO"));
    // Tested without a permitted range too. Two empty normal limits pass, as 0 is not above 0, but
    // 5 with an empty upper limit is refused.
    if (normalFrom > normalUpto)
        return refuseLimit(
            QStringLiteral("Η φυσιολογική τιμή < Από > είναι μεγαλύτερη από τη φυσιολογική τιμή < Εως >"),
            QStringLiteral("VNRMFROM"));
    return true;
}

void DWMAINVALUES::CLOSE()
{
    // The base class closes first, so that anything it still writes is in the table before the
    // list is read again.
    VELTOSQLMAINWINDOW::CLOSE();
    // Saved or not, the list follows the table: a changed limit applies to the next value typed.
    LOADVALUESARRAY();
}
