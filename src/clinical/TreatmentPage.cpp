#include "clinical/TreatmentPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

#include "clinical/FollowUpPageCure.h"
#include "gui/IconClasses.h"
#include "core/TextFunctions.h"

namespace {

const QIcon& treatmentCheckIcon() {
    static const QIcon check = [] {
        const auto icon = createIcon(QStringLiteral("BLACKSMALLCHECKICON"));
        return icon ? icon->icon : QIcon();
    }();
    return check;
}

} // namespace

TABCONTROLCURE::TABCONTROLCURE(const FollowUpPageDef& def, QObject* owner)
    : FollowUpPage(def, owner) {
    if (QTabWidget* tabs = subTabs()) {
        tabs->setIconSize(QSize(8, 8));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabIcon(i, QIcon());
            watchSubPage(i);
        }
        tabs->setCurrentIndex(0);
    }
    sortDrugLists();
    paintLeadingChecks();
    showAllTabChecks();
}

QTabWidget* TABCONTROLCURE::subTabs() const {
    return qobject_cast<QTabWidget*>(control(QStringLiteral("TABCONTROLSUBCURE")));
}

// Every change of a value on a sub-page asks for that sub-tab's mark again.
void TABCONTROLCURE::watchSubPage(int index) {
    QTabWidget* tabs = subTabs();
    QWidget* page = tabs->widget(index);
    const QString tab = page->objectName();
    const auto mark = [this, tab] { SHOWTABCHECK(tab); };
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, mark);
    for (QComboBox* combo : page->findChildren<QComboBox*>())
        connect(combo, &QComboBox::currentIndexChanged, this, mark);
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget()))
            connect(edit, &QLineEdit::textChanged, this, mark);
    for (QPlainTextEdit* memo : page->findChildren<QPlainTextEdit*>())
        connect(memo, &QPlainTextEdit::textChanged, this, mark);
}

// The drug lists show the drugs sorted by name, the blank entry first; each
// entry keeps its code.
void TABCONTROLCURE::sortDrugLists() {
    for (QComboBox* combo : subTabs()->findChildren<QComboBox*>()) {
        QList<QPair<QString, QVariant>> entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.append({combo->itemText(i), combo->itemData(i)});
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            const bool blankA = a.first.trimmed().isEmpty();
            const bool blankB = b.first.trimmed().isEmpty();
            if (blankA != blankB)
                return blankA;
            return compareNames(a.first, b.first) < 0;
        });
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const auto& [text, code] : entries)
            combo->addItem(text, code);
    }
}

// The leading check box of each group is drawn on the window colour, editable
// or not.
void TABCONTROLCURE::paintLeadingChecks() {
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (const TreatmentSubPage& sub : treatmentSubPages())
        if (QWidget* box = control(QString::fromLatin1(sub.leadingCheck))) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Window, window);
            box->setPalette(palette);
            box->setAutoFillBackground(true);
            box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
}

void TABCONTROLCURE::SHOWTABCHECK(const QString& tabName) {
    QTabWidget* tabs = subTabs();
    if (!tabs)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        if (page->objectName() != tabName)
            continue;
        // A tab control lays out and repaints itself whole, and so every tab
        // control it lies in, at each icon given: a mark that stays is not
        // given again (each key typed asks for it).
        const QIcon mark = controls().anyValues(page) ? treatmentCheckIcon() : QIcon();
        if (tabs->tabIcon(i).cacheKey() != mark.cacheKey())
            tabs->setTabIcon(i, mark);
        return;
    }
}

void TABCONTROLCURE::showAllTabChecks() {
    for (const TreatmentSubPage& sub : treatmentSubPages())
        SHOWTABCHECK(QString::fromLatin1(sub.tab));
}

void TABCONTROLCURE::SETTABFOCUS() {
    QTabWidget* tabs = subTabs();
    QWidget* shown = tabs ? tabs->currentWidget() : nullptr;
    if (!shown)
        return;
    for (const TreatmentSubPage& sub : treatmentSubPages())
        if (shown->objectName() == QLatin1String(sub.tab)) {
            if (QWidget* first = control(QString::fromLatin1(sub.firstControl)))
                first->setFocus();
            return;
        }
}

void TABCONTROLCURE::POSTAPPEND() {
    FollowUpPage::POSTAPPEND();
    showAllTabChecks();
    // A patient's first visit opens the sub-pages before the focus goes in.
    ENABLEDISABLECONTROLS();
    SETTABFOCUS();
}

void TABCONTROLCURE::POSTRECORDMOVE() {
    FollowUpPage::POSTRECORDMOVE();
    showAllTabChecks();
}

void TABCONTROLCURE::LOOKUPSREFILLED() {
    showAllTabChecks();
}

bool TABCONTROLCURE::DELETEBUTTON() {
    const bool deleted = FollowUpPage::DELETEBUTTON();
    showAllTabChecks();
    return deleted;
}
