/*
 * Lets the user arrange a toolbar by moving buttons between a list of available ones and a list of
 * current ones. Each list item carries its picture number, so the order of the current list is the
 * definition, with 0 for a separator. The constructor fills both lists from the configuration, the
 * slots move items and then update the buttons, and definition() reads the result back. The
 * configuration itself is not changed here.
 */
#include "menus/menu/ToolbarCustomizeDialog.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/Glt.h"
#include "menus/menu/ToolbarConfig.h"
#include "menus/menu/ToolbarImages.h"

namespace {
// Items carry their number under this role, since the caption cannot identify a button and
// separators all share one text.
constexpr int kNumberRole = Qt::UserRole + 1;

QString customizeText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}
} // namespace

ToolbarCustomizeDialog::ToolbarCustomizeDialog(QWidget* parent, const VELTOTOOLBARCONFIG& config)
    : QDialog(parent), m_config(config), m_available(new QListWidget(this)),
      m_current(new QListWidget(this)) {
    setObjectName(QStringLiteral("ToolbarCustomizeDialog"));
    setWindowTitle(customizeText("Προσαρμογή Γραμμής Εργαλείων", "Customize Toolbar"));
    m_available->setObjectName(QStringLiteral("AVAILABLE"));
    m_current->setObjectName(QStringLiteral("CURRENT"));
    m_add = new QPushButton(customizeText("Προσθήκη ->", "Add ->"), this);
    m_remove = new QPushButton(customizeText("<- Αφαίρεση", "<- Remove"), this);
    m_up = new QPushButton(customizeText("Πάνω", "Move Up"), this);
    m_down = new QPushButton(customizeText("Κάτω", "Move Down"), this);
    auto* reset = new QPushButton(customizeText("Αρχικές Ρυθμίσεις", "Reset"), this);
    auto* close = new QPushButton(customizeText("Κλείσιμο", "Close"), this);
    m_add->setObjectName(QStringLiteral("ADD"));
    m_remove->setObjectName(QStringLiteral("REMOVE"));
    m_up->setObjectName(QStringLiteral("MOVEUP"));
    m_down->setObjectName(QStringLiteral("MOVEDOWN"));
    reset->setObjectName(QStringLiteral("RESET"));
    close->setObjectName(QStringLiteral("CLOSE"));
    // Enter closes the dialog with this button unless another push button has the focus.
    close->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(customizeText("Διαθέσιμα κουμπιά:", "Available buttons:"), this), 0, 0);
    grid->addWidget(new QLabel(customizeText("Κουμπιά της γραμμής:", "Current toolbar buttons:"), this), 0,
                    2);
    grid->addWidget(m_available, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_current, 1, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(close);
    right->addWidget(reset);
    right->addSpacing(12);
    right->addWidget(m_up);
    right->addWidget(m_down);
    right->addStretch();
    grid->addLayout(right, 1, 3);

    connect(m_add, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addSelected);
    connect(m_remove, &QPushButton::clicked, this, &ToolbarCustomizeDialog::removeSelected);
    connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(1); });
    // Only the lists go back to the default; the result still has to be read with definition().
    connect(reset, &QPushButton::clicked, this, [this] { fill(m_config.DEFAULT()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_available, &QListWidget::itemDoubleClicked, this,
            &ToolbarCustomizeDialog::addSelected);
    connect(m_current, &QListWidget::itemDoubleClicked, this,
            &ToolbarCustomizeDialog::removeSelected);
    connect(m_available, &QListWidget::currentRowChanged, this,
            &ToolbarCustomizeDialog::updateButtons);
    connect(m_current, &QListWidget::currentRowChanged, this,
            &ToolbarCustomizeDialog::updateButtons);
    // Has to follow the creation of the buttons, because fill() ends in updateButtons(), which
    // uses them.
    fill(config.DEFINITION());
    resize(560, 360);
}

// Returns an item without a list; the list it is added to takes ownership. Number 0 is the
// separator and has no entry in the configuration, so it is handled before the lookup.
QListWidgetItem* ToolbarCustomizeDialog::makeItem(int number) const {
    auto* item = new QListWidgetItem;
    item->setData(kNumberRole, number);
    if (number == 0) {
        item->setText(customizeText("Διαχωριστικό", "Separator"));
        return item;
    }
    const ToolbarButton* b = m_config.buttonByNumber(number);
    item->setText(b ? b->caption : QString::number(number));
    if (b && !b->tooltip.isEmpty())
        item->setToolTip(b->tooltip);
    item->setIcon(SETBIMGLIST(false, false).icon(number));
    return item;
}

// Sorts the buttons into the two lists. For the definition {6, 0, 99, 7} and the configured
// buttons 6, 7 and 8, the current list shows 6, separator, 7, and the available list shows
// separator, 8; the unknown 99 is dropped.
void ToolbarCustomizeDialog::fill(const QVector<int>& definition) {
    m_current->clear();
    m_available->clear();
    for (int number : definition)
        if (number == 0 || m_config.buttonByNumber(number))
            m_current->addItem(makeItem(number));
    // The separator is always available; a button only while it is not shown.
    m_available->addItem(makeItem(0));
    for (const ToolbarButton& b : m_config.buttons())
        if (!definition.contains(b.number))
            m_available->addItem(makeItem(b.number));
    m_available->setCurrentRow(0);
    // Row -1 selects nothing, which makes addSelected() append to the empty list.
    m_current->setCurrentRow(m_current->count() > 0 ? 0 : -1);
    updateButtons();
}

QVector<int> ToolbarCustomizeDialog::definition() const {
    QVector<int> out;
    for (int i = 0; i < m_current->count(); ++i)
        out << m_current->item(i)->data(kNumberRole).toInt();
    return out;
}

// With the current list {6, 0, 7} and row 1 selected, adding 8 gives {6, 8, 0, 7}. The new item
// becomes the selected one, so the next addition goes in front of it.
void ToolbarCustomizeDialog::addSelected() {
    QListWidgetItem* item = m_available->currentItem();
    if (!item)
        return;
    const int number = item->data(kNumberRole).toInt();
    // Goes before the selected current button, or at the end.
    const int at = m_current->currentRow() >= 0 ? m_current->currentRow() : m_current->count();
    m_current->insertItem(at, makeItem(number));
    m_current->setCurrentRow(at);
    // A button can be shown once, so it leaves the available list, while the separator stays for
    // further use. takeItem() hands over ownership, hence the delete.
    if (number != 0)
        delete m_available->takeItem(m_available->row(item));
    updateButtons();
}

void ToolbarCustomizeDialog::removeSelected() {
    const int row = m_current->currentRow();
    if (row < 0)
        return;
    const int number = m_current->item(row)->data(kNumberRole).toInt();
    delete m_current->takeItem(row);
    // A button returns to the end of the available list; a separator is simply dropped, as that
    // list still has its own.
    if (number != 0)
        m_available->addItem(makeItem(number));
    // Selects the item that moved up into the gap. After the last of three is removed, row 2
    // becomes min(2, 1) = 1; when the list is empty the result is -1.
    m_current->setCurrentRow(std::min(row, m_current->count() - 1));
    updateButtons();
}

// `step` is -1 for up and 1 for down; a move past either end, or without a selection, does
// nothing.
void ToolbarCustomizeDialog::move(int step) {
    const int row = m_current->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_current->count())
        return;
    // After the item is taken out, `to` is its final row in both directions: moving row 0 of {6,
    // 7, 8} down leaves {7, 8}, and inserting at 1 gives {7, 6, 8}. The same item goes back in, so
    // nothing is deleted.
    QListWidgetItem* item = m_current->takeItem(row);
    m_current->insertItem(to, item);
    m_current->setCurrentRow(to);
    updateButtons();
}

// Without a selected row (-1) the remove and move buttons are off. The limits match those in
// move(): with three items, row 0 can only go down and row 2 only up.
void ToolbarCustomizeDialog::updateButtons() {
    const int row = m_current->currentRow();
    m_add->setEnabled(m_available->currentItem() != nullptr);
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_current->count() - 1);
}
