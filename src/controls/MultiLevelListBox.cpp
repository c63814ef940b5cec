/*
 * Shows options with group paths in their texts as a flat list whose groups open and fold in
 * place. SETUP keeps two copies: AORIGINALOPTIONSARRAY stays whole for finding a group's children,
 * while AOPTIONSARRAY holds just the level LOAD is about to show. A click on a group row replaces
 * it with its children, each under the full path; an Alt-click on a row inside a group folds that
 * group again. Row numbers handed in and out count from 1, those of QListWidget from 0.
 */
#include "controls/MultiLevelListBox.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "core/AppSettings.h"
#include "core/VirtualGroup.h"
#include "core/TextFunctions.h"

namespace {
const QString kGroupMark = QLatin1Char(' ') + VIRTUALGROUPMARKER;
}

VELTOMULTILEVELLISTBOX::VELTOMULTILEVELLISTBOX(QWidget* owner) : QListWidget(owner)
{
    connect(this, &QListWidget::itemClicked, this, [this] { ONLISTBOXCLICK(); });
}

void VELTOMULTILEVELLISTBOX::mousePressEvent(QMouseEvent* event)
{
    // itemClicked carries no modifiers, so they are kept here for ONLISTBOXCLICK, which clears
    // them after use.
    m_clickModifiers = event->modifiers();
    QListWidget::mousePressEvent(event);
}

void VELTOMULTILEVELLISTBOX::addRow(const QString& text, int value)
{
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, value);
    // With an insert position set, it advances by one per row, so the children keep their order;
    // -1 appends at the end.
    if (m_insertAt >= 0)
        insertItem(m_insertAt++, item);
    else
        addItem(item);
}

// Gives 0 for a row that does not exist, which a caller cannot tell from an option with the value
// 0.
int VELTOMULTILEVELLISTBOX::GETITEMVALUE(int row) const
{
    const QListWidgetItem* it = item(row - 1);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

QString VELTOMULTILEVELLISTBOX::GETITEM(int row) const
{
    const QListWidgetItem* it = item(row - 1);
    return it ? it->text() : QString();
}

void VELTOMULTILEVELLISTBOX::SETUP(const QVector<VirtualGroupOption>& options,
                                   const QString& prefix)
{
    AOPTIONSARRAY = options;
    AORIGINALOPTIONSARRAY = options;
    NMAXNAMELEN = 0;
    clear();
    // Must be reset before LOAD, whose rows go in through addRow.
    m_insertAt = -1;
    LOAD(prefix);
}

void VELTOMULTILEVELLISTBOX::LOAD(const QString& prefix)
{
    if (AppSettings.sqlStorage) {
        // In the program's order of names, texts compared as the server's
        // fixed-width columns hold them: the first 200 characters.
        std::stable_sort(AOPTIONSARRAY.begin(), AOPTIONSARRAY.end(),
                         [](const VirtualGroupOption& a, const VirtualGroupOption& b) {
                             // Texts that differ only after the 200th character count as equal,
                             // and the stable sort leaves them in their given order.
                             return compareNames(a.text.leftJustified(200, QLatin1Char(' '), true),
                                                 b.text.leftJustified(200, QLatin1Char(' '), true)) < 0;
                         });
    } else {
        std::stable_sort(AOPTIONSARRAY.begin(), AOPTIONSARRAY.end(),
                         [](const VirtualGroupOption& a, const VirtualGroupOption& b) {
                             return a.text < b.text;
                         });
    }
    QVector<VirtualGroupOption> display;
    for (const VirtualGroupOption& option : std::as_const(AOPTIONSARRAY)) {
        const QString t = option.text.trimmed();
        // Only the first separator counts, so deeper levels stay hidden until their group is
        // opened.
        const qsizetype sep = t.indexOf(VIRTUALGROUPSEPARATOR);
        if (sep < 0) {
            display.append({t, option.value});
            continue;
        }
        const QString row = t.left(sep) + kGroupMark;
        // One row per group, at the place of its first member: options x and y of group B give a
        // single row, B with the marker.
        const bool shown = std::any_of(display.cbegin(), display.cend(),
                                       [&row](const VirtualGroupOption& d) { return d.text == row; });
        if (!shown)
            display.append({row, VIRTUALGROUPVALUE});
    }
    // The prefix puts the parent's path before each name; a later click reads the whole path back
    // from the row text.
    for (const VirtualGroupOption& d : std::as_const(display))
        addRow(prefix + d.text, d.value);
    UPDATEHORIZONTALSCROLLBAR();
    SETTOOLTIPTEXT();
}

QVector<VirtualGroupOption> VELTOMULTILEVELLISTBOX::ONLISTBOXCLICKPROCESS(
    const QString& groupPath) const
{
    // Including the separator keeps a group from matching another whose name merely begins the
    // same way. The returned texts lack the path and may hold further separators, from which LOAD
    // makes subgroups.
    const QString inside = groupPath + VIRTUALGROUPSEPARATOR;
    QVector<VirtualGroupOption> children;
    for (const VirtualGroupOption& option : AORIGINALOPTIONSARRAY) {
        const QString t = option.text.trimmed();
        if (t.startsWith(inside))
            children.append({t.mid(inside.size()), option.value});
    }
    return children;
}

void VELTOMULTILEVELLISTBOX::ONLISTBOXCLICK()
{
    const bool alt = (m_clickModifiers & Qt::AltModifier) || VELTOALTKEYISPRESSED();
    m_clickModifiers = {};
    NMAXNAMELEN = 0;
    const QList<QListWidgetItem*> selected = selectedItems();
    const int sel = selected.isEmpty() ? 0 : row(selected.first()) + 1;
    const QString c = sel > 0 ? item(sel - 1)->text().trimmed() : QString();
    bool changed = false;
    int position = 0;

    if (alt) {
        // Alt on a row outside any group does nothing; in particular it does not open a group row.
        if (c.contains(VIRTUALGROUPSEPARATOR)) {
            changed = true;
            QString last, parent;
            VELTOGETVIRTUALGROUPPARTS(c, last, parent);
            const QString inside = parent + VIRTUALGROUPSEPARATOR;
            int first = -1;
            // Runs upwards so that removals do not shift rows still to be visited, and first ends
            // as the topmost removed row. Rows of opened subgroups share the prefix and go too.
            for (int i = count() - 1; i >= 0; --i) {
                if (item(i)->text().trimmed().startsWith(inside)) {
                    delete takeItem(i);
                    first = i;
                }
            }
            first = qMax(0, first);
            // The folded group row is a group row like those LOAD makes: its
            // value says "group", never a row position an owner could take for
            // an option's identifier.
            auto* group = new QListWidgetItem(parent + kGroupMark);
            group->setData(Qt::UserRole, VIRTUALGROUPVALUE);
            insertItem(first, group);
            position = first + 1;
        }
    } else if (c.contains(VIRTUALGROUPMARKER)) {
        changed = true;
        // Without marker and outer blanks the row text is the group's full path, used both to find
        // the children and as their prefix.
        const QString group = QString(c).remove(VIRTUALGROUPMARKER).trimmed();
        const QVector<VirtualGroupOption> children = ONLISTBOXCLICKPROCESS(group);
        // The group row goes first, so that its children start at its place; sel then points to
        // the first of them.
        delete takeItem(sel - 1);
        position = sel;
        AOPTIONSARRAY = children;
        m_insertAt = sel - 1;
        LOAD(group + VIRTUALGROUPSEPARATOR);
        m_insertAt = -1;
    }
    // A group without children, clicked in the last row, leaves position past the end, and nothing
    // is selected.
    if (changed && position > 0 && position <= count()) {
        setCurrentRow(position - 1);
        // Has to follow setCurrentRow, because the tooltip is taken from the selection.
        SETTOOLTIPTEXT();
        UPDATEHORIZONTALSCROLLBAR();
        UPDATEVERTICALSCROLLBAR(position);
    }
}

void VELTOMULTILEVELLISTBOX::SETTOOLTIPTEXT()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    setToolTip(selected.size() == 1 ? selected.first()->text().trimmed() : QString());
}

void VELTOMULTILEVELLISTBOX::UPDATEHORIZONTALSCROLLBAR()
{
    // Only ever raises the longest length, counted in characters; SETUP and ONLISTBOXCLICK set it
    // back to 0 before a new measurement.
    for (int i = 0; i < count(); ++i)
        NMAXNAMELEN = qMax(NMAXNAMELEN, int(item(i)->text().size()));
    viewport()->update();
}

void VELTOMULTILEVELLISTBOX::UPDATEVERTICALSCROLLBAR(int position)
{
    if (position >= 1 && position <= count())
        scrollToItem(item(position - 1));
}
