/*
 * Builds two small modal dialogs from resources and keeps the user's choice in public members that
 * the caller reads after they close. In the reprint dialog the button group's ids carry the
 * choice; in the level dialog each combo entry carries its level as data. Both copy the choice
 * into a member only in OKBUTTON.
 */
#include "dialogs/PrintChoiceDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "gui/DialogResource.h"

using DialogResource::control;

VELTOREPRINTDIALOG::VELTOREPRINTDIALOG(QWidget* owner) : QDialog(owner), m_options(new QButtonGroup(this))
{
    DialogResource::build(this, QStringLiteral("VeltoReprintDialog"));
    setObjectName(QStringLiteral("VELTOREPRINTDIALOG"));
    QFont bold = font();
    bold.setBold(true);
    for (int option = 1; option <= 3; ++option) {
        auto* radio = control<QRadioButton>(this, QStringLiteral("RB%1").arg(option));
        radio->setFont(bold);
        // The group id equals the number in the control's name, so choosing RB3 gives NOPTION 3
        // without a mapping.
        m_options->addButton(radio, option);
    }
    auto* ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    ok->setFont(bold);
    connect(ok, &QPushButton::clicked, this, &VELTOREPRINTDIALOG::OKBUTTON);
    m_options->button(1)->setChecked(true);
}

void VELTOREPRINTDIALOG::OKBUTTON()
{
    // checkedId() is -1 when no button is checked; qMax turns that into option 1.
    NOPTION = qMax(1, m_options->checkedId());
    accept();
}

DDSELECTPRINTLEVEL::DDSELECTPRINTLEVEL(QWidget* owner, const QString& caption, qint32 highestLevel)
    : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("DDSELECTPRINTLEVEL"));
    setObjectName(QStringLiteral("DDSELECTPRINTLEVEL"));
    m_levels = control<QComboBox>(this, QStringLiteral("MAXLEVEL"));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDSELECTPRINTLEVEL::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DDSELECTPRINTLEVEL::CANCELBUTTON);
    LOKPRESSED = false;
    setWindowTitle(caption);
    NAVAILIABLEMAXLEVEL = highestLevel;
    // Reads NAVAILIABLEMAXLEVEL, so it has to come after that assignment.
    SETMAXLEVELARRAY();
}

void DDSELECTPRINTLEVEL::SETMAXLEVELARRAY()
{
    m_levels->clear();
    for (qint32 level = 1; level <= NAVAILIABLEMAXLEVEL; ++level)
        m_levels->addItem(QString::number(level), level);
    // Preselects the highest level: with a maximum of 3 the index is 2, level 3. With a maximum of
    // 0 the index is -1 and MAXLEVEL() returns 0.
    m_levels->setCurrentIndex(m_levels->count() - 1);
}

qint32 DDSELECTPRINTLEVEL::MAXLEVEL() const
{
    return m_levels->currentData().toInt();
}

void DDSELECTPRINTLEVEL::MAXLEVEL(qint32 level)
{
    // A level that is not offered gives index -1, which clears the choice.
    m_levels->setCurrentIndex(m_levels->findData(level));
}

void DDSELECTPRINTLEVEL::OKBUTTON()
{
    // With no level to offer, OK leaves nothing chosen.
    LOKPRESSED = m_levels->count() > 0;
    NSELECTEDMAXLEVEL = MAXLEVEL();
    accept();
}

void DDSELECTPRINTLEVEL::CANCELBUTTON()
{
    LOKPRESSED = false;
    reject();
}
