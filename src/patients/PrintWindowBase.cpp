/*
 * Gives print windows their common machinery: a panel built from a dialog resource, access to its
 * controls by name, and one route from the collected texts to a printed report. The constructor
 * builds the panel first, since the button wiring and the later lookups search its children. Radio
 * groups are registered in m_groups, which value() and setValue() consult before they look for a
 * single control. A derived window supplies whereTexts(), PREVALIDATE and PRINTBUTTON, and hands
 * finished texts to runReport, which asks for the destination before it runs anything.
 */
#include "patients/PrintWindowBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/RightSle.h"
#include "core/AppSettings.h"
#include "fields/FieldCatalogue.h"
#include "gui/DialogResource.h"
#include "gui/EnterOnButton.h"
#include "menus/translator/VeltoTranslator.h"
#include "model/TableDefs.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"

// Cuts five characters because each default joiner is five long: " And A=1 And B=2" becomes "A=1
// And B=2". A joiner passed to addFilter must have the same length. Call it once, after the last
// piece, as a second call would cut into the text itself; the sort column has no joiner and is
// left alone.
void PrintWhereTexts::finish(const QString& emptyConditionTitle) {
    if (!where.isEmpty())
        where = where.mid(5);
    conditionTitle = conditionTitle.isEmpty() ? emptyConditionTitle : conditionTitle.mid(5);
    if (!filterTitle.isEmpty())
        filterTitle = filterTitle.mid(5);
}

PrintWindowBase::PrintWindowBase(QWidget* owner, const QString& resource, const QString& caption)
    : VELTOWINDOW(owner) {
    m_panel = new QWidget(m_body);
    m_panel->setObjectName(resource);
    DialogResource::build(m_panel, resource);
    // The controls keep the resource's place at the top left, however large
    // the window opens in the work area.
    m_bodyLayout->insertWidget(0, m_panel, 0, Qt::AlignTop | Qt::AlignLeft);
    // Frames are made before or between the controls they hold; none may cover them.
    for (QGroupBox* frame : m_panel->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frame->lower();
    setWindowTitle(caption);
    // Buttons are recognised by object name among the panel's direct children. The lambda defers
    // the virtual PRINTBUTTON call to the click, when the derived window is complete; here it is
    // still pure virtual.
    for (QAbstractButton* button :
         m_panel->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        const QString name = button->objectName();
        if (name == QLatin1String("PRINTBUTTON")) {
            connect(button, &QAbstractButton::clicked, this, [this] { PRINTBUTTON(); });
            // No field of a print window acts on Enter: it prints, as the default button drawn says.
            if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
                enterPressesDefaultButton(m_panel, push);
        }
        else if (name == QLatin1String("CANCELBUTTON"))
            connect(button, &QAbstractButton::clicked, this, [this] { CANCELBUTTON(); });
    }
    // Comes after the panel is in the layout, so that the size hint takes it into account.
    resize(sizeHint());
}

void PrintWindowBase::CREATEWHERESTRING(QString& where, QString& sort, QString& conditionTitle,
                                        QString& filterTitle) const {
    const PrintWhereTexts texts = whereTexts();
    where = texts.where;
    sort = texts.sort;
    conditionTitle = texts.conditionTitle;
    filterTitle = texts.filterTitle;
}

// Members the resource lacks are skipped. Lookups upper-case the name they are given, so groupName
// has to be passed in capitals or value() and setValue() will not find the group.
QButtonGroup* PrintWindowBase::radioGroup(const char* groupName,
                                          const QList<QPair<const char*, QString>>& members) {
    auto* group = new QButtonGroup(this);
    group->setObjectName(QLatin1String(groupName));
    for (const auto& [name, groupValue] : members)
        if (auto* radio = ctl<QAbstractButton>(name)) {
            radio->setProperty("groupValue", groupValue);
            group->addButton(radio);
        }
    m_groups.insert(QLatin1String(groupName), group);
    return group;
}

void PrintWindowBase::setFieldSpec(const char* edit, const QString& catalogueName) {
    if (auto* sle = ctl<RIGHTSLE>(edit))
        sle->setFieldSpec(std::shared_ptr<FIELDSPEC>(createVeltoFieldSpec(catalogueName)));
}

void PrintWindowBase::setColumnSpec(const char* edit, const QString& tableClass,
                                    const QString& column) {
    if (auto* sle = ctl<RIGHTSLE>(edit))
        sle->setFieldSpec(std::shared_ptr<FIELDSPEC>(createColumnSpec(tableClass, column)));
}

// Connects to toggled, which fires for the button that goes off as well as the one that goes on: a
// move between two listed radio buttons of one group runs PREVALIDATE twice. Changes made through
// setValue() trigger it too.
void PrintWindowBase::revalidateOn(const QStringList& buttons) {
    for (const QString& name : buttons)
        if (auto* button = m_panel->findChild<QAbstractButton*>(name))
            connect(button, &QAbstractButton::toggled, this, [this] { PREVALIDATE(); });
}

void PrintWindowBase::POSTINIT() {
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
}

// A group with no pressed button gives an empty string, whereas a name that matches nothing gives
// an invalid QVariant.
QVariant PrintWindowBase::value(const QString& name) const {
    if (QButtonGroup* group = m_groups.value(name.toUpper())) {
        const QAbstractButton* pressed = group->checkedButton();
        return pressed ? pressed->property("groupValue").toString() : QString();
    }
    QWidget* w = m_panel->findChild<QWidget*>(name.toUpper());
    // Tested ahead of QLineEdit so that such an edit answers with its control value rather than
    // its plain text.
    if (auto* sle = qobject_cast<RIGHTSLE*>(w))
        return sle->controlValue();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return check->isChecked();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentData();
    return {};
}

// A radio value is matched without regard to case, and one that matches no button leaves the
// present choice as it was. A combo code that is not in the list makes findData give -1, which
// qMax turns into 0, the first entry.
void PrintWindowBase::setValue(const QString& name, const QVariant& v) {
    if (QButtonGroup* group = m_groups.value(name.toUpper())) {
        for (QAbstractButton* button : group->buttons())
            if (button->property("groupValue")
                    .toString()
                    .compare(v.toString(), Qt::CaseInsensitive) == 0)
                button->setChecked(true);
        return;
    }
    QWidget* w = m_panel->findChild<QWidget*>(name.toUpper());
    if (auto* sle = qobject_cast<RIGHTSLE*>(w))
        sle->setControlValue(v);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(v.toString());
    else if (auto* check = qobject_cast<QCheckBox*>(w))
        check->setChecked(v.toBool());
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(qMax(0, combo->findData(v.toInt())));
}

// Expects texts that have been through finish(), since the where text and titles are passed on
// unchanged. False covers both a destination not confirmed and a report run that failed.
bool PrintWindowBase::runReport(const QString& caption, const QString& reportFile,
                                const PrintWhereTexts& texts, const QVariantList& sections) {
    const QVariantList destination =
        VELTOPRINTDESTINATION(this, {false, false, true, true, false, false, false, false}, false);
    // The size is tested first because entries 1 to 3 are indexed directly below.
    if (destination.size() < 4 || !destination[0].toBool())
        return false;
    // Set only after the destination has been chosen, so that question is not asked under a wait
    // cursor. Override cursors stack, so each set needs its restore; a return added in between
    // would leave the cursor waiting.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The report reads through the program's open connection: no user name or
    // password travels with the table.
    const QVariantList request{QVariant::fromValue<QWidget*>(this),
                               reportFile,
                               destination[1],
                               caption + QLatin1Char(' ') + destination[3].toString(),
                               QStringLiteral("Εκτύπωση - Παρακαλώ περιμένετε..."),
                               true,
                               destination[2]};
    // The explicit QVariant keeps this a list holding one table; a bare inner list in braces could
    // be taken as a copy and flatten the table's entries.
    const QVariantList tables{QVariant(QVariantList{1, QStringLiteral("TOLVARIN"),
                                           AppSettings.dataSourceName, QString(), QString(),
                                           texts.sort, texts.where, QString()})};
    QVariantList variables{QVariantList{1, QStringLiteral("cConditionTitle"), texts.conditionTitle},
                           QVariantList{1, QStringLiteral("cFilterTitle"), texts.filterTitle}};
    variables += sections;
    const bool printed = VELTOSQLEXECUTEREPORT(request, tables, variables);
    QApplication::restoreOverrideCursor();
    return printed;
}
