/*
 * Builds the tip dialog from a named resource, restores the check box from the registry and shows
 * a random tip. Positions count from 1, and m_index stays 0 until a tip has been shown, so random
 * choice, stepping and display all agree on 0 as "no tip". The check box is read once at
 * construction and written back when the dialog finishes.
 */
#include "menus/dialogs/TipDialog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "gui/DialogResource.h"

TIPDIALOGWINDOW::TIPDIALOGWINDOW(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TIPDIALOGWINDOW"));
    DialogResource::build(this, QStringLiteral("TipDialogWindow"));
    m_tip = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("TIPTEXT"));
    auto* banner = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("BANNER"));
    m_showAtStart = DialogResource::control<QCheckBox>(this, QStringLiteral("SHOWTIPATSTART"));
    auto* next = DialogResource::control<QPushButton>(this, QStringLiteral("NEXTBUTTON"));
    auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    // If a control is missing, nothing is connected or loaded. The members may then be null, which
    // is why the later methods test them.
    if (!m_tip || !banner || !m_showAtStart || !next || !cancel)
        return;
    QFont bannerFont = banner->font();
    bannerFont.setPointSize(14);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);
    for (QPlainTextEdit* edit : {m_tip, banner}) {
        edit->setReadOnly(true);
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, Qt::black);
        edit->setPalette(p);
    }
    if (GLFORCEENGLISH) {
        setWindowTitle(QStringLiteral("Tip Of The Day..."));
        m_showAtStart->setText(QStringLiteral("Show Tip At Application Startup"));
        next->setText(QStringLiteral("Next"));
        cancel->setText(QStringLiteral("Cancel"));
    }
    connect(next, &QPushButton::clicked, this, &TIPDIALOGWINDOW::NEXTBUTTON);
    connect(cancel, &QPushButton::clicked, this, &TIPDIALOGWINDOW::CANCELBUTTON);
    LOADFROMREGISTRY();
    // On an empty list this passes 0, which SETTIP ignores, so the text from the resource stays.
    SETTIP(randomTipPosition());
}

int TIPDIALOGWINDOW::randomTipPosition() {
    // A uniform draw; an empty list gives no position (the dialog keeps its
    // own text) instead of drawing for ever.
    const auto n = TIPSOFTHEDAY.size();
    // bounded(n) yields 0 to n - 1, and adding 1 makes it a position: with 5 tips, 0..4 becomes
    // 1..5.
    return n == 0 ? 0 : int(QRandomGenerator::global()->bounded(qint64(n))) + 1;
}

void TIPDIALOGWINDOW::SETTIP(int position) {
    if (position < 1 || position > TIPSOFTHEDAY.size() || !m_tip)
        return;
    m_tip->setPlainText(TIPSOFTHEDAY.at(position - 1));
    m_index = position;
}

void TIPDIALOGWINDOW::NEXTBUTTON() {
    if (TIPSOFTHEDAY.isEmpty())
        return;
    // Wraps after the last tip: with 3 tips, position 3 leads to 1 and position 2 to 3. From 0,
    // when no tip has been shown yet, it goes to 1.
    SETTIP(m_index >= TIPSOFTHEDAY.size() ? 1 : m_index + 1);
}

// accept() and reject() both end here, so the check box is saved however the dialog is finished,
// Cancel and Escape included.
void TIPDIALOGWINDOW::done(int result) {
    SAVETOREGISTRY();
    QDialog::done(result);
}

void TIPDIALOGWINDOW::LOADFROMREGISTRY() {
    REGISTRYLOCALMACHINE registry;
    const QString key = applicationRegistryKeyPath();
    qint32 value = registry.GETINT(key, QStringLiteral("ShowTipAtStart"));
    if (registry.LASTERROR() != REGISTRY_SUCCESS) { // missing: created as 1
        value = 1;
        registry.WRITEINT(key, QStringLiteral("ShowTipAtStart"), 1);
    }
    // Only 1 ticks the box. Any other stored number shows it clear and becomes 0 at the next save.
    if (m_showAtStart)
        m_showAtStart->setChecked(value == 1);
}

void TIPDIALOGWINDOW::SAVETOREGISTRY() {
    // Without the box there is no choice to record, so the stored value is left alone.
    if (!m_showAtStart)
        return;
    REGISTRYLOCALMACHINE registry;
    registry.WRITEINT(applicationRegistryKeyPath(), QStringLiteral("ShowTipAtStart"),
                      m_showAtStart->isChecked() ? 1 : 0);
}
