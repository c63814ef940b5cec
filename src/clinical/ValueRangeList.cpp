#include "clinical/ValueRangeList.h"

#include "clinical/ValueRanges.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "framework/StandardMenu.h"
#include "grid/ArrayServer.h"
#include "model/TableDefs.h"
#include "patients/PatientSearchWindow.h"

TOLVARIN_REGISTER_CLASS(DWFINDVALUES, VELTOSQLFINDWINDOW, QWidget)

namespace {

std::shared_ptr<const FIELDSPEC> valueRangeColumnSpec(const char* column)
{
    return std::shared_ptr<const FIELDSPEC>(createColumnSpec(QStringLiteral("FIVALUES"), QString::fromLatin1(column)));
}

GridProfile valueRangeProfile()
{
    return {{QStringLiteral("Ονομα Πεδίου"), QStringLiteral("VLabel"), 20},
            {QStringLiteral("Επιτρεπόμενη Από"), QStringLiteral("VVldFrom"), 13, valueRangeColumnSpec("VVldFrom")},
            {QStringLiteral("Επιτρεπόμενη Εώς"), QStringLiteral("VVldUpto"), 13, valueRangeColumnSpec("VVldUpto")},
            {QStringLiteral("Φυσιολογική Από"), QStringLiteral("VNrmFrom"), 12, valueRangeColumnSpec("VNrmFrom")},
            {QStringLiteral("Φυσιολογική Εώς"), QStringLiteral("VNrmUpto"), 12, valueRangeColumnSpec("VNrmUpto")}};
}

QStringList valueRangeText(const char* greek, const char* english)
{
    return {QString::fromUtf8(greek), QString::fromUtf8(english)};
}

} // namespace

DWFINDVALUES::DWFINDVALUES(QWidget* owner) : VELTOSQLFINDWINDOW(owner)
{
    setWindowTitle(GLT(valueRangeText("Αρχείο Τιμών", "Values File")));
    CTABLE = QStringLiteral("FiValues");
    STABLECLASS = QStringLiteral("FIVALUES");
    CKEYFIELDNAME = QStringLiteral("Id");
    ACOLUMNS = {QStringLiteral("Id"),       QStringLiteral("VLabel"),   QStringLiteral("VVldFrom"),
                QStringLiteral("VVldUpto"), QStringLiteral("VNrmFrom"), QStringLiteral("VNrmUpto")};
    SMAINWINDOWNAME = QStringLiteral("DWMAINVALUES");
    LLOCKSERVERS = false;
    LSEARCHATOPEN = true;
    ADYNAMICCONTROLS = {QStringLiteral("EditButton")};
    // The text is matched as typed, up to the label's twenty characters.
    ASEARCHING = {{{QStringLiteral("VLabel")},
                   valueRangeText("Αναζήτηση από Ονομα Πεδίου", "Search by Field Name"),
                   {{QStringLiteral("VLabel"), QStringLiteral("SF_NAME"), QStringLiteral("C"), 0, QString()}}}};

    // A database that lacks rows of some measured fields (a new one lacks them
    // all) gets them with unset limits, so every range can be edited here.
    SETBASICDATATOVALUESDBF();
    buildSearchRow();
    m_list = new ASTHENFINDBROWSER(this, QStringLiteral("LIST"));
    m_list->setCaptionsWhole(true);
    setBrowser(m_list);
    PREPAREDATABROWSER();
    setMENU(newStandardMenu(this));

    POSTINIT({});
    // The list offers Edit and Exit; New and Delete stay in the menu and the toolbar.
    for (const char* hidden : {"NewButton", "ViewButton", "DeleteButton"})
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(hidden)))
            button->hide();
    if (auto* exit = findChild<QPushButton*>(QStringLiteral("CancelButton")))
        exit->setText(GLT(valueRangeText("Εξοδος", "Exit")));
    SETFOCUSTOSEARCHCONTROL();
}

void DWFINDVALUES::buildSearchRow()
{
    OSEARCHBUTTON = new QPushButton(m_body);
    OSEARCHBUTTON->setObjectName(QStringLiteral("SEARCHBUTTON"));
    OSEARCHBUTTON->setDefault(true);
    auto* text = static_cast<QLineEdit*>(
        controls().add({QStringLiteral("SF_NAME"), ControlKind::Text, {}, {}, valueRangeColumnSpec("VLabel")}, m_body));
    // Enter in the search text searches, as the search button is the default one.
    connect(text, &QLineEdit::returnPressed, this, [this] { SEARCHBUTTON(); });
    auto* row = new QHBoxLayout;
    row->addWidget(OSEARCHBUTTON);
    row->addWidget(text, 1);
    m_form->addRow(row);
}

void DWFINDVALUES::PREPAREDATABROWSER()
{
    // Over no rows until the first search hands the grid its statement.
    const GridProfile profile = valueRangeProfile();
    QList<ArrayField> fields;
    for (const GridColumnProfile& column : profile)
        fields << ArrayField{column.field, QLatin1Char('C'), 20, 0};
    m_list->SETDATAPROFILE(std::make_shared<VELTOARRAYSERVER>(fields), profile);
}

QString DWFINDVALUES::SF_NAME() const
{
    auto* edit = qobject_cast<QLineEdit*>(control(QStringLiteral("SF_NAME")));
    return edit ? edit->text() : QString();
}

void DWFINDVALUES::setSF_NAME(const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control(QStringLiteral("SF_NAME"))))
        edit->setText(text);
}
