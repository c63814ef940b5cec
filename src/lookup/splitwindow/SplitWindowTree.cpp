// The code tree of the tree-and-list window: loading, item placement in code
// order, the list that follows the selected item, the tree popup, edit and
// delete from the tree, and the update after a record window saved.
#include <QGuiApplication>
#include <QHash>
#include <QSplitter>
#include <QTreeWidget>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "framework/DbfRecordWindow.h"
#include "framework/DbfServer.h"
#include "framework/SqlRecordWindow.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "lookup/splitwindow/SplitWindowSupport.h"
#include "menus/controls/TreeAndListViews.h"
#include "menus/menu/VeltoMenu.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"
#include "sql/SqlTransaction.h"

namespace {

// The data each tree item carries in column 0. RoleItemName is the key for finding items: the
// trimmed code, or HEADER for the top item. RoleName is the record's description and RoleCode the
// code as it was read, with its padding.
enum ItemRole {
    RoleLevel = Qt::UserRole + 1,
    RoleId,
    RoleCode,
    RoleParentCode,
    RoleName,
    RoleItemName,
};

// The item names met while the tree loads, for finding parents at once.
QHash<QString, QTreeWidgetItem*>* g_splitLoadingNames = nullptr;

// Searches the item and its sub-tree depth first; with equal names the first one met wins.
QTreeWidgetItem* splitScanByName(QTreeWidgetItem* item, const QString& name) {
    if (!item)
        return nullptr;
    if (VELTOSPLITWINDOW::nameOf(item) == name)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = splitScanByName(item->child(i), name))
            return found;
    return nullptr;
}

} // namespace

// Unpacks an item's data in the member order of ItemValue. A null item gives level 0 and ID 0, so
// callers can pass selectedItem() or a parent without testing it first.
VELTOSPLITWINDOW::ItemValue VELTOSPLITWINDOW::valueOf(const QTreeWidgetItem* item) {
    if (!item)
        return {};
    return {item->data(0, RoleLevel).toInt(), item->data(0, RoleId).toLongLong(),
            item->data(0, RoleCode).toString(), item->data(0, RoleParentCode).toString(),
            item->data(0, RoleName).toString()};
}

QString VELTOSPLITWINDOW::nameOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, RoleItemName).toString() : QString();
}

// Changes text, description and code in place. The item name, level and parent code are not
// touched, so this fits only a record whose trimmed code is still the same.
void VELTOSPLITWINDOW::updateItem(QTreeWidgetItem* item, const QString& text,
                                  const SplitRecord& saved) {
    item->setText(0, text);
    item->setData(0, RoleName, saved.name);
    item->setData(0, RoleCode, saved.code);
}

QTreeWidgetItem* VELTOSPLITWINDOW::selectedItem() const {
    return OTREE ? OTREE->currentItem() : nullptr;
}

// Uses the name table while the tree loads and walks the whole tree otherwise. Returns null when
// no item has the name.
QTreeWidgetItem* VELTOSPLITWINDOW::itemByName(const QString& name) const {
    if (g_splitLoadingNames)
        return g_splitLoadingNames->value(name);
    for (int i = 0; OTREE && i < OTREE->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = splitScanByName(OTREE->topLevelItem(i), name))
            return found;
    return nullptr;
}

void VELTOSPLITWINDOW::TREECREATE() {
    OTREE = new VELTOTREEVIEW(m_splitter);
    OTREE->setObjectName(QStringLiteral("TREE"));
    m_splitter->addWidget(OTREE);
    // Clearing the tree or setting the current item also raises this signal; the flag keeps such
    // steps from loading the list each time.
    connect(OTREE, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_loadingTree)
            treeSelectionChanged();
    });
    connect(OTREE, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { treeItemExpanded(item, true); });
    connect(OTREE, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { treeItemExpanded(item, false); });
    connect(OTREE, &QTreeWidget::itemDoubleClicked, this, [this] { treeDoubleClicked(); });
}

void VELTOSPLITWINDOW::TREEPOPUPCREATE() {
    m_treePopup = makePopup(OTREE, m_treeItems);
    VELTOMENU* m = m_treeItems;
    m->ADDITEM(greekOrEnglish(QStringLiteral("Μεταβολή"), QStringLiteral("Edit")),
               QStringLiteral("TREEEDIT"), {}, 0, false, false, false, 7);
    m->ADDITEM(greekOrEnglish(QStringLiteral("Διαγραφή"), QStringLiteral("Delete")),
               QStringLiteral("TREEDELETE"), {}, 0, false, false, false, 87);
    m->ADDSEPARATOR();
    m->ADDITEM(greekOrEnglish(QStringLiteral("Εκτύπωση"), QStringLiteral("Print")),
               QStringLiteral("TREEPRINT"));
    m->ADDSEPARATOR();
    m->ADDITEM(greekOrEnglish(QStringLiteral("Ανανέωση"), QStringLiteral("Refresh")),
               QStringLiteral("TREEREFRESH"));
    m->ADDSEPARATOR();
    m->ADDITEM(greekOrEnglish(QStringLiteral("Ανοιγμα Ολων"), QStringLiteral("Expand All")),
               QStringLiteral("EXPANDALL"));
    m->ADDITEM(greekOrEnglish(QStringLiteral("Κλείσιμο Ολων"), QStringLiteral("Collapse All")),
               QStringLiteral("COLLAPSEALL"));
    m->ADDSEPARATOR();
    m->ADDITEM(greekOrEnglish(QStringLiteral("Επιλογή"), QStringLiteral("Select")),
               QStringLiteral("TREESELECT"));
    m_treePopup->ADDMENU(QStringLiteral("Dummy"), m_treeItems);
    // Called once the menu is complete, so the creator's method finds all the standard items in
    // it.
    callPopupCustomize(QStringLiteral("TREE"), m_treePopup);
}

// Reloads the tree and goes back to the top item, with its list shown.
void VELTOSPLITWINDOW::TREEREFRESH() {
    TREELOAD();
    QTreeWidgetItem* top = OTREE->topLevelItem(0);
    // The signal is held back and the list loaded by hand below. It is then loaded exactly once,
    // even if the top item is already current and no signal would come.
    m_loadingTree = true;
    OTREE->setCurrentItem(top);
    m_loadingTree = false;
    OTREE->scrollToItem(top);
    treeListLoad(top);
}

// Rebuilds the whole tree below a new top item. All earlier item pointers are invalid afterwards,
// because clear() deletes the items.
void VELTOSPLITWINDOW::TREELOAD() {
    splitwindow::BusyPointer busy;
    m_loadingTree = true;
    OTREE->clear();
    auto* top = new QTreeWidgetItem;
    top->setText(0, OPARAMS->CTREEHEADERCAPTION);
    // The top item is no record: level 0 and ID 0 mark it, and HEADER is the parent name that
    // TREEANALYZECODE() gives to codes of the first level.
    top->setData(0, RoleItemName, HEADER);
    top->setData(0, RoleLevel, 0);
    top->setData(0, RoleId, qint64(0));
    OTREE->addTopLevelItem(top);
    top->setExpanded(true);
    VELTOTREEVIEW::setPicture(top, VELTOTREEVIEW::BOOK02);
    // Maps item names to items so that finding a parent does not walk the tree for every record.
    // The top item must be in it before the first record is placed.
    QHash<QString, QTreeWidgetItem*> names;
    names.insert(HEADER, top);
    g_splitLoadingNames = &names;
    if (LAPPSQL)
        TREELOAD_SQL();
    else
        TREELOAD_DBF();
    // The table is a local of this method, so the global pointer must be cleared before it goes;
    // itemByName() would otherwise follow it to a dead object.
    g_splitLoadingNames = nullptr;
    m_loadingTree = false;
}

// Reads all records in code order, then places each or reports it. If the select fails, the tree
// is left with the top item alone.
void VELTOSPLITWINDOW::TREELOAD_SQL() {
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    // The table's own key is read along when it is not the ID column, so a
    // record with missing data can be deleted alone.
    const bool ownKey = !p.CFIELDKEY.isEmpty() &&
                        p.CFIELDKEY.compare(p.CFIELDID, Qt::CaseInsensitive) != 0 &&
                        isSqlIdentifier(p.CFIELDKEY);
    // Inserts the key column before FROM: "SELECT ID, CODE FROM T" becomes "SELECT ID, CODE,
    // KEYCOL FROM T". A column name cannot be bound as a value, which is why it was tested as an
    // identifier above.
    QString sql = CSQLSELECT;
    if (ownKey && !sql.isEmpty())
        sql.replace(sql.indexOf(QStringLiteral(" FROM ")), 0, QStringLiteral(", ") + p.CFIELDKEY);
    if (!p.CBASEFILTER.isEmpty())
        sql += QStringLiteral(" WHERE ") + p.CBASEFILTER.text();
    // The order matters for placing: "01" sorts before "01.02", so a parent already has its item
    // when its children come. A child read first would land under the top item.
    sql += QStringLiteral(" ORDER BY ") + checkedOrderBy(p.CORDERBYCODE);
    struct Row {
        // The ID and the key stay QVariants because deleteBadRecord() must tell NULL from 0.
        QVariant id;
        QString code;
        QString name;
        QVariant key;
    };
    // The rows are read whole first: deleting a record with missing data must
    // not run while the select is still open on the connection.
    QList<Row> read;
    {
        // The filter's text holds placeholders, and its values are passed here in the same order.
        SQLSelect rows(sql, nullptr, p.CBASEFILTER.params());
        if (!rows.VELTOSQLEXECUTE())
            return;
        for (rows.GoTop(); !rows.Eof(); rows.Skip())
            read << Row{rows.GETSQLDATA(p.CFIELDID, QVariant()),
                        rows.GETSQLDATA(p.CFIELDCODE, QString()).toString(),
                        rows.GETSQLDATA(p.CFIELDNAME, QString()).toString(),
                        ownKey ? rows.GETSQLDATA(p.CFIELDKEY, QVariant()) : QVariant()};
    }
    for (const Row& row : std::as_const(read)) {
        const qint64 id = row.id.toLongLong();
        int level = 0;
        QString parentName;
        QString parentCode;
        // Without an ID or a code the level stays 0, which sends the record to the question below.
        if (id != 0 && !row.code.trimmed().isEmpty())
            TREEANALYZECODE(row.code, level, parentName, parentCode);
        if (level == 0) {
            // A record the tree cannot place: no ID, no code, or a code of no level.
            if (MESSAGE(MESSAGE_RECORD_WITH_PROBLEM, true,
                        CREATEBADRECORDTEXT(id, row.code, row.name)))
                deleteBadRecord(id, ownKey ? row.key : row.id, row.code, row.name);
            // The record gets no item whether or not it was deleted; if kept, the next load asks
            // about it again.
            continue;
        }
        // LAST is enough because the rows come in code order.
        TREEINSERTITEM(level, id, row.code, row.name, parentCode,
                       TREEASSEMBLYITEMTEXT(row.code, row.name), parentName, LAST);
    }
}

// The DBF counterpart of TREELOAD_SQL(): it scans the table itself in code order and handles bad
// records during the scan.
void VELTOSPLITWINDOW::TREELOAD_DBF() {
    VELTODBSERVER* server = OTREESERVERDBF;
    if (!server || !server->isOpen())
        return;
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    server->table().reindex();
    server->setOrder(p.NORDERTAGCODE);
    // Order and filter must be set before goTop(), so that the scan starts at the first record
    // that passes.
    if (p.BBASEFILTERDBF)
        server->setFilter(p.BBASEFILTERDBF);
    for (server->goTop(); !server->eof(); server->skip()) {
        const qint64 id = server->fieldGet(p.CFIELDID).toLongLong();
        const QString code = server->fieldGet(p.CFIELDCODE).toString();
        const QString name = server->fieldGet(p.CFIELDNAME).toString();
        int level = 0;
        QString parentName;
        QString parentCode;
        if (id != 0 && !code.trimmed().isEmpty())
            TREEANALYZECODE(code, level, parentName, parentCode);
        if (level == 0) {
            // The server must still stand on this record, because in DBF mode deleteBadRecord()
            // deletes the current record and ignores the ID and key.
            if (MESSAGE(MESSAGE_RECORD_WITH_PROBLEM, true, CREATEBADRECORDTEXT(id, code, name)))
                deleteBadRecord(id, {}, code, name);
            continue;
        }
        TREEINSERTITEM(level, id, code, name, parentCode, TREEASSEMBLYITEMTEXT(code, name),
                       parentName, LAST);
    }
    server->goTop();
}

// Finds the level from the length of the trimmed code alone; the characters are not examined. With
// lengths 2, 5 and 8, "01.02" has 5 characters and gives level 2 with parent "01", while "010"
// matches no length and gives level 0. In that case parentName and parentCode keep what the caller
// put in.
void VELTOSPLITWINDOW::TREEANALYZECODE(const QString& code, int& level, QString& parentName,
                                       QString& parentCode) const {
    level = 0;
    const QString trimmed = code.trimmed();
    const QList<int>& lengths = OPARAMS->ALENGTHS;
    for (int i = 1; i <= lengths.size(); ++i) {
        if (lengths.at(i - 1) != trimmed.size())
            continue;
        level = i;
        if (i == 1) {
            parentName = HEADER;
            parentCode.clear();
        } else {
            // `i` counts levels from 1 and the list from 0, so `i - 2` is the length of the level
            // above.
            parentCode = trimmed.left(lengths.at(i - 2));
            // Trimmed because items are named by their trimmed code.
            parentName = parentCode.trimmed();
        }
        return;
    }
}

// Creates an item and puts it under the named parent: first, last or behind the sibling called
// `insertAfter`. The tree owns the item afterwards. Returns null only when the tree has no top
// item.
QTreeWidgetItem* VELTOSPLITWINDOW::TREEINSERTITEM(int level, qint64 id, const QString& code,
                                                  const QString& name, const QString& parentCode,
                                                  const QString& text, const QString& parentName,
                                                  const QString& insertAfter) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, RoleItemName, code.trimmed());
    item->setData(0, RoleLevel, level);
    item->setData(0, RoleId, id);
    item->setData(0, RoleCode, code);
    item->setData(0, RoleParentCode, parentCode);
    item->setData(0, RoleName, name);
    VELTOTREEVIEW::setPicture(item, VELTOTREEVIEW::BOOK01);
    // A record whose parent has no item (missing, or left out by the base
    // filter) stands under the top item, where it can still be edited.
    QTreeWidgetItem* parent = itemByName(parentName);
    // The level is compared too, so an item hangs only under one exactly a level higher. Under the
    // top item it keeps its real level, so an item's level can differ from its depth in the tree.
    if (!parent || valueOf(parent).level != level - 1)
        parent = OTREE->topLevelItem(0);
    if (!parent) {
        delete item;
        return nullptr;
    }
    // The end is also the place when no sibling has the name in `insertAfter`.
    int at = parent->childCount();
    if (insertAfter == FIRST) {
        at = 0;
    } else if (insertAfter != LAST) {
        // Searched from the end, so among siblings of equal name the new item goes behind the
        // last.
        for (int i = parent->childCount() - 1; i >= 0; --i)
            if (nameOf(parent->child(i)) == insertAfter) {
                at = i + 1;
                break;
            }
    }
    parent->insertChild(at, item);
    // With duplicate codes the first item keeps the name, and children are placed under that one.
    if (g_splitLoadingNames && !g_splitLoadingNames->contains(nameOf(item)))
        g_splitLoadingNames->insert(nameOf(item), item);
    return item;
}

// Gives the place for a code among the parent's children, in the form TREEINSERTITEM() takes. It
// relies on their being in ascending order: with children "01" and "03", the code "02" meets "03"
// as the first greater one and returns "01". Without a parent or children the answer is FIRST, and
// past the greatest code it is LAST.
QString VELTOSPLITWINDOW::TREEGETINSERTAFTER(const QString& parentName, const QString& code) const {
    const QTreeWidgetItem* parent = itemByName(parentName);
    if (!parent || parent->childCount() == 0)
        return FIRST;
    const QString trimmed = code.trimmed();
    for (int i = 0; i < parent->childCount(); ++i)
        if (valueOf(parent->child(i)).code.trimmed() > trimmed)
            return i == 0 ? FIRST : nameOf(parent->child(i - 1));
    return LAST;
}

void VELTOSPLITWINDOW::treeSelectionChanged() {
    treeListLoad(selectedItem());
}

void VELTOSPLITWINDOW::treeListLoad(QTreeWidgetItem* item) {
    if (LAPPSQL)
        TREELISTLOAD_SQL(item);
    else
        TREELISTLOAD_DBF(item);
}

// Shows the records one level below the item. The top item lists the codes with the length of
// level 1. Item "01", with level lengths 2 and 5, lists those whose first 2 characters are "01"
// and whose trimmed length is 5. Popup items are switched to match.
void VELTOSPLITWINDOW::TREELISTLOAD_SQL(QTreeWidgetItem* item) {
    if (!item)
        return;
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    const ItemValue value = valueOf(item);
    const int level = value.level;
    const QString f = p.CFIELDCODE;
    // The lengths are the program's own numbers; the code is bound.
    const auto length = [&f](int n) {
        return QStringLiteral("LENGTH(RTRIM(") + f + QStringLiteral(")) = ") + QString::number(n);
    };
    SqlCondition condition;
    if (level == 0)
        condition = SqlCondition::fixed(length(lengthOf(1)));
    else if (level < levels())
        condition =
            SqlCondition::fixed(QStringLiteral("SUBSTR(") + f + QStringLiteral(", 1, ") +
                                    QString::number(lengthOf(level)) +
                                    QStringLiteral(") = ? AND ") + length(lengthOf(level + 1)),
                                {value.code.trimmed()});
    else
        condition = SqlCondition::fixed(p.CFIELDID + QStringLiteral(" = -1"));
    // The base filter is joined to each of the three cases, so the list hides the same records as
    // the tree.
    LISTLOAD_SQL(condition.andAlso(p.CBASEFILTER));
    if (level == 0)
        CONTROLTREEPOPUPITEMS(false, true);
    else if (level < levels())
        CONTROLTREEPOPUPITEMS(true, TREEITEMHASCHILDREN(item));
    else
        CONTROLTREEPOPUPITEMS(true, false);
}

// Does the same with a range of codes and a record filter. Segment lengths include the delimiter:
// for "01" with "." and a second segment of length 3, n is 3 - 1 = 2 and the range runs from
// "01.00" to "01.99".
void VELTOSPLITWINDOW::TREELISTLOAD_DBF(QTreeWidgetItem* item) {
    if (!item)
        return;
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    const ItemValue value = valueOf(item);
    const int level = value.level;
    const QString codeField = p.CFIELDCODE;
    const DbfRecordFilter base = p.BBASEFILTERDBF;
    // Records whose code has nothing from `from` (1-based) on.
    const auto endsBefore = [codeField, base](int from) -> DbfRecordFilter {
        return [codeField, base, from](const DbfTable& table) {
            if (base && !base(table))
                return false;
            // Positions count from 1 and mid() from 0: from = 6 looks at what follows the fifth
            // character.
            return table.fieldGet(codeField).toString().mid(from - 1).trimmed().isEmpty();
        };
    };
    // A level outside the definition gives {0, 0} instead of reading past the list.
    const auto segment = [&p](int level) {
        return level >= 1 && level <= p.ALEVELS.size() ? p.ALEVELS.at(level - 1)
                                                       : QPair<int, int>{0, 0};
    };
    if (level == 0) {
        const int width = segment(1).second;
        LISTLOAD_DBF(QString(width, QLatin1Char('0')), QString(width, QLatin1Char('9')),
                     levels() >= 2 ? endsBefore(segment(2).first) : base);
        CONTROLTREEPOPUPITEMS(false, true);
    } else if (level < levels()) {
        const int n = segment(level + 1).second - int(p.CLEVELDELIMITER.size());
        const QString head = value.code.trimmed() + p.CLEVELDELIMITER;
        // On the level before the last no deeper code can follow, so the base filter alone is
        // enough.
        LISTLOAD_DBF(head + QString(n, QLatin1Char('0')), head + QString(n, QLatin1Char('9')),
                     level != levels() - 1 ? endsBefore(lengthOf(level + 1) + 1) : base);
        CONTROLTREEPOPUPITEMS(true, TREEITEMHASCHILDREN(item));
    } else {
        LISTLOAD_DBF(QStringLiteral("-1"), QStringLiteral("-1"), base);
        CONTROLTREEPOPUPITEMS(true, false);
    }
}

// `itemFlag` says that a real record is current, `printFlag` that there is something below it to
// print. In selection mode edit, delete and print are off unless LMANAGERWHENSELECT allows them;
// Select needs selection mode and a real record.
void VELTOSPLITWINDOW::CONTROLTREEPOPUPITEMS(bool itemFlag, bool printFlag) {
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    bool edit = itemFlag;
    bool print = printFlag;
    bool select = false;
    if (p.LSELECTIONENABLE) {
        select = itemFlag;
        if (!p.LMANAGERWHENSELECT)
            edit = print = false;
    }
    const auto set = [this](const char* item, bool on) {
        m_treePopup->SETENABLESTATE(QString::fromLatin1(item), on);
    };
    set("TREEEDIT", edit);
    set("TREEDELETE", edit);
    set("TREEPRINT", print);
    set("TREESELECT", select);
    // Runs after the standard states are set, so the creator's method can still change them.
    callPopupControlItems(QStringLiteral("TREE"), m_treePopup, edit);
}

void VELTOSPLITWINDOW::treeItemExpanded(QTreeWidgetItem* item, bool expanded) {
    VELTOTREEVIEW::setPicture(item, expanded ? VELTOTREEVIEW::BOOK02 : VELTOTREEVIEW::BOOK01);
}

// The creator's method runs first and may destroy this window, hence the guarded pointer. After
// that, a double click selects only an item of the last level, and only in selection mode.
void VELTOSPLITWINDOW::treeDoubleClicked() {
    QPointer<VELTOSPLITWINDOW> self(this);
    if (!OPARAMS->SONTREEDOUBLECLICKMETHOD.isEmpty())
        callOwnerNoArgs(OPARAMS->SONTREEDOUBLECLICKMETHOD);
    if (self && GETTREERECORDLEVEL() == levels() && OPARAMS->LSELECTIONENABLE)
        TREESELECT();
}

void VELTOSPLITWINDOW::TREESELECT() {
    if (QTreeWidgetItem* item = selectedItem()) {
        const ItemValue value = valueOf(item);
        // In single selection this call may end the window, so it has to stay the last step here
        // and in the callers.
        VIEWAPPEND(value.id, value.code, value.name);
    }
}

void VELTOSPLITWINDOW::TREEEDIT() {
    TREEDATAMANAGER(2);
}

void VELTOSPLITWINDOW::TREEDELETE() {
    TREEDATAMANAGER(3);
}

// Opens the record window for the current item (action 2) or deletes its record (action 3). The
// top item has level 0 and is refused like a missing selection.
void VELTOSPLITWINDOW::TREEDATAMANAGER(int action) {
    QTreeWidgetItem* item = selectedItem();
    if (!item || GETTREERECORDLEVEL() == 0) {
        MESSAGE(MESSAGE_NOT_SELECTED, false);
        return;
    }
    const qint64 id = GETTREERECORDID();
    const qint64 parentId = GETTREEPARENTRECORDID();
    if (action == 3) {
        if (TREECANDELETE(item) && MESSAGE(MESSAGE_DELETE, true,
                                           QStringLiteral("( ") + valueOf(item).code.trimmed() +
                                               QStringLiteral(" ) - ") + item->text(0).trimmed()))
            TREEDELETERECORD(item);
        return;
    }
    qint64 recno = 0;
    if (!LAPPSQL) {
        // The DBF record window is opened by record number, so the ID is first looked up; 0 means
        // the record is no longer found.
        recno = dbfRecnoOfId(OTREESERVERDBF, id);
        if (recno == 0) {
            MESSAGE(MESSAGE_NOT_FOUND, false);
            return;
        }
    }
    if (LAPPSQL)
        OPENMAINWINDOW_SQL(QStringLiteral("TREE"), {false, action, QVariant(), 0, id, parentId});
    else
        OPENMAINWINDOW_DBF(QStringLiteral("TREE"), {false, action, QVariant(), recno, parentId});
}

// Finds the record number of an ID, or 0. On success the server is left standing on that record,
// which TREEDELETERECORD_DBF() relies on.
qint64 VELTOSPLITWINDOW::dbfRecnoOfId(VELTODBSERVER* server, qint64 id) {
    if (!server || !server->isOpen())
        return 0;
    server->setOrder(1);
    // The field is compared after the seek, so a hit on some other record does not count.
    const bool found = server->seek(id) && server->fieldGet(OPARAMS->CFIELDID).toLongLong() == id;
    const qint64 recno = found ? server->recNo() : 0;
    server->setOrder(OPARAMS->NORDERTAGCODE);
    // The record is gone to again after the change back to code order.
    if (found)
        server->goTo(recno);
    return recno;
}

// Items under this one block the deletion before the creator's check is asked; each refusal shows
// its own message.
bool VELTOSPLITWINDOW::TREECANDELETE(QTreeWidgetItem* item) {
    if (TREEITEMHASCHILDREN(item)) {
        MESSAGE(MESSAGE_CANNOT_DELETE_CHILDREN, false);
        return false;
    }
    const ItemValue value = valueOf(item);
    if (!CANBEDELETED(value.id, value.code)) {
        MESSAGE(MESSAGE_CANNOT_DELETE, false);
        return false;
    }
    return true;
}

// The item goes only after the record is deleted, so the tree still shows a record that could not
// be removed.
bool VELTOSPLITWINDOW::TREEDELETERECORD(QTreeWidgetItem* item) {
    const qint64 id = valueOf(item).id;
    const bool deleted = LAPPSQL ? TREEDELETERECORD_SQL(id) : TREEDELETERECORD_DBF(id);
    if (deleted)
        delete item;
    OTREE->setFocus();
    return deleted;
}

bool VELTOSPLITWINDOW::TREEDELETERECORD_SQL(qint64 id) {
    return DELETERECORD_SQL(id);
}

bool VELTOSPLITWINDOW::TREEDELETERECORD_DBF(qint64 id) {
    if (dbfRecnoOfId(OTREESERVERDBF, id) == 0)
        return false;
    return OTREESERVERDBF->VELTODELETE();
}

// Deletes one record the tree could not place. DBF mode takes the current record; SQL mode uses
// the table's own key when there is one, and otherwise a match on ID, code and description inside
// a transaction.
bool VELTOSPLITWINDOW::deleteBadRecord(qint64 id, const QVariant& key, const QString& code,
                                       const QString& name) {
    if (!LAPPSQL)
        return OTREESERVERDBF->deleteRecord() && OTREESERVERDBF->commit();
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    if (CSQLDELETE.isEmpty())
        return false;
    const bool ownKey =
        !p.CFIELDKEY.isEmpty() && p.CFIELDKEY.compare(p.CFIELDID, Qt::CaseInsensitive) != 0;
    if (ownKey && !key.isNull())
        return SQLStatement(CSQLDELETE + QStringLiteral(" WHERE ") + p.CFIELDKEY +
                                QStringLiteral(" = ?"),
                            nullptr, {key})
            .VELTOSQLEXECUTE();
    // Without a key of its own the record is named by all it holds; when that
    // names more than this one record nothing is deleted, so one confirmed
    // record never takes other rows with it.
    QString where = key.isNull() ? p.CFIELDID + QStringLiteral(" IS NULL")
                                 : p.CFIELDID + QStringLiteral(" = ?");
    QVariantList params;
    // The values follow the placeholders from left to right, so the ID must come before code and
    // description, and only when its placeholder was written.
    if (!key.isNull())
        params << id;
    where += QStringLiteral(" AND COALESCE(") + p.CFIELDCODE +
             QStringLiteral(", '') = ? AND COALESCE(") + p.CFIELDNAME + QStringLiteral(", '') = ?");
    params << code << name;
    VELTOSQLTRANSACTION transaction(appSqlConnection(), QStringLiteral("DELETE"));
    transaction.LWAITSHOW = false;
    if (!transaction.OPEN())
        return false;
    SQLStatement statement(CSQLDELETE + QStringLiteral(" WHERE ") + where, nullptr, params);
    const bool ok = statement.VELTOSQLEXECUTE();
    // The number of rows is known only after the delete has run, so the transaction is closed with
    // false to take it back.
    if (ok && statement.NumSuccessfulRows() > 1) {
        transaction.CLOSE(false);
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(
                   QStringLiteral("Υπάρχουν περισσότερες όμοιες εγγραφές. Δεν έγινε διαγραφή"),
                   QStringLiteral("There are more identical records. Nothing was deleted")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    // CLOSE() must run after a failed statement too, so it stands first; `ok` then makes the
    // result false.
    return transaction.CLOSE(ok) && ok;
}

// Builds the question about a bad record, one line per field. An ID of 0 or a blank code or
// description appears as missing.
QString VELTOSPLITWINDOW::CREATEBADRECORDTEXT(qint64 id, const QString& code,
                                              const QString& name) const {
    const QString missing =
        greekOrEnglish(QStringLiteral("< ΛΕΙΠΕΙ >"), QStringLiteral("< MISSING >"));
    const auto line = [](const QString& label, const QString& value) {
        return CR + label + QStringLiteral("  ") + value;
    };
    return line(greekOrEnglish(QStringLiteral("ID Εγγραφής :"), QStringLiteral("Record ID :")),
                id == 0 ? missing : QString::number(id)) +
           line(greekOrEnglish(QStringLiteral("Κωδικός :"), QStringLiteral("Code :")),
                code.trimmed().isEmpty() ? missing : code.trimmed()) +
           line(greekOrEnglish(QStringLiteral("Περιγραφή :"), QStringLiteral("Description :")),
                name.trimmed().isEmpty() ? missing : name.trimmed()) +
           CR +
           greekOrEnglish(QStringLiteral("Θέλετε να διαγράψετε την εγγραφή ;"),
                          QStringLiteral("Do you wish to delete the record ?"));
}

bool VELTOSPLITWINDOW::TREEITEMHASCHILDREN(QTreeWidgetItem* item) const {
    return item && item->childCount() > 0;
}

int VELTOSPLITWINDOW::TREEGETNUMBEROFITEMCHILDREN(QTreeWidgetItem* item) const {
    return item ? item->childCount() : 0;
}

// Returns the first item with the ID, or null. With `start` given, the search also covers the
// siblings after it, which is what lets the recursion pass only the first child.
QTreeWidgetItem* VELTOSPLITWINDOW::TREESCANFORID(qint64 id, QTreeWidgetItem* start) const {
    // Depth first: the item, its sub-tree, then its next siblings.
    QTreeWidgetItem* item = start ? start : OTREE->topLevelItem(0);
    while (item) {
        // The top item carries ID 0 without being a record, so it is left out by name.
        if (valueOf(item).id == id && nameOf(item) != HEADER)
            return item;
        if (item->childCount() > 0)
            if (QTreeWidgetItem* found = TREESCANFORID(id, item->child(0)))
                return found;
        QTreeWidgetItem* parent = item->parent();
        // Top-level items have no parent, so their index and count come from the tree itself.
        const int index = parent ? parent->indexOfChild(item) : OTREE->indexOfTopLevelItem(item);
        const int count = parent ? parent->childCount() : OTREE->topLevelItemCount();
        item = index + 1 < count
                   ? (parent ? parent->child(index + 1) : OTREE->topLevelItem(index + 1))
                   : nullptr;
    }
    return nullptr;
}

// Looks only at the direct children of the selected item, unlike TREESCANFORID().
QTreeWidgetItem* VELTOSPLITWINDOW::TREEITEMFINDBYID(qint64 id) const {
    QTreeWidgetItem* parent = selectedItem();
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (valueOf(parent->child(i)).id == id)
            return parent->child(i);
    return nullptr;
}

bool VELTOSPLITWINDOW::TREEITEMDELETEBYID(qint64 id) {
    QTreeWidgetItem* item = TREEITEMFINDBYID(id);
    if (!item)
        return false;
    // Deleting a QTreeWidgetItem also deletes the items under it and takes it out of its parent.
    delete item;
    return true;
}

qint64 VELTOSPLITWINDOW::GETTREERECORDID() const {
    return valueOf(selectedItem()).id;
}

int VELTOSPLITWINDOW::GETTREERECORDLEVEL() const {
    return valueOf(selectedItem()).level;
}

QString VELTOSPLITWINDOW::GETTREERECORDNAME() const {
    return selectedItem() ? selectedItem()->text(0) : QString();
}

// Gives 0 when nothing is selected, for the top item, and for an item that stands directly under
// it.
qint64 VELTOSPLITWINDOW::GETTREEPARENTRECORDID() const {
    return selectedItem() ? valueOf(selectedItem()->parent()).id : 0;
}

int VELTOSPLITWINDOW::GETTREEPARENTRECORDLEVEL() const {
    return selectedItem() ? valueOf(selectedItem()->parent()).level : 0;
}

QString VELTOSPLITWINDOW::GETTREEPARENTRECORDNAME() const {
    return selectedItem() && selectedItem()->parent() ? selectedItem()->parent()->text(0)
                                                      : QString();
}

// With LSHOWCODENAME, code "01" and description "Cash" show as "01  Cash" under the default
// delimiter of two blanks; otherwise only the description shows.
QString VELTOSPLITWINDOW::TREEASSEMBLYITEMTEXT(const QString& code, const QString& name) const {
    if (OPARAMS->LSHOWCODENAME)
        return code.trimmed() + OPARAMS->CCODENAMEDELIMITER + name.trimmed();
    return name.trimmed();
}

// Reads the saved record from a window of either kind, SQL or DBF. When it returns false, `record`
// and `action` have not been written.
bool VELTOSPLITWINDOW::savedRecord(QObject* window, SplitRecord* record, int* action) const {
    const VELTOSPLITWINDOWPARAMETERS& p = *OPARAMS;
    if (auto* sql = qobject_cast<VELTOSQLMAINWINDOW*>(window)) {
        *record = {sql->FIELDGET(p.CFIELDID).toLongLong(), sql->FIELDGET(p.CFIELDCODE).toString(),
                   sql->FIELDGET(p.CFIELDNAME).toString()};
        *action = sql->NUSERACTION;
        return true;
    }
    if (auto* dbf = qobject_cast<VELTOMAINWINDOW*>(window); dbf && dbf->server()) {
        *record = {dbf->server()->fieldGet(p.CFIELDID).toLongLong(),
                   dbf->server()->fieldGet(p.CFIELDCODE).toString(),
                   dbf->server()->fieldGet(p.CFIELDNAME).toString()};
        *action = dbf->NUSERACTION;
        return true;
    }
    return false;
}

// Moves a record whose code changed: its item is deleted and a new one placed where the new code
// belongs. `item` may be null, and then only the insertion takes place.
QTreeWidgetItem* VELTOSPLITWINDOW::reinsertItem(QTreeWidgetItem* item, const SplitRecord& saved,
                                                const QString& text, QTreeWidgetItem* placeUnder) {
    Q_UNUSED(placeUnder);
    // Must be found out before the delete, after which the pointer may not be used.
    const bool wasSelected = item && item == selectedItem();
    if (item) {
        // Deleting the current item makes Qt choose another one; the flag keeps the list from
        // loading for that passing choice.
        m_loadingTree = true;
        delete item; // with the items under it: their codes no longer start with this one
        m_loadingTree = false;
    }
    int level = 0;
    QString parentName;
    QString parentCode;
    TREEANALYZECODE(saved.code, level, parentName, parentCode);
    if (level == 0)
        return nullptr; // a code of no level: the next refresh reports it
    // The place in code order among the children of the parent that the new
    // code names, which is where the item goes.
    const QString after = TREEGETINSERTAFTER(parentName, saved.code);
    QTreeWidgetItem* inserted = TREEINSERTITEM(level, saved.id, saved.code, saved.name, parentCode,
                                               text, parentName, after);
    if (wasSelected && inserted)
        OTREE->setCurrentItem(inserted);
    else if (wasSelected)
        treeListLoad(selectedItem());
    return inserted;
}

// Brings the tree in line with a record window that saved. It takes the current item to be the
// edited record. The same code is updated in place and keeps its sub-tree; a change from "01.02"
// to "01.05" removes the item with all below it and inserts a new one.
void VELTOSPLITWINDOW::UPDATECALLEDFROMTREE(QObject* window) {
    QTreeWidgetItem* item = selectedItem();
    SplitRecord saved;
    int action = 0;
    if (!item || !savedRecord(window, &saved, &action))
        return;
    const QString text = TREEASSEMBLYITEMTEXT(saved.code, saved.name);
    // The code counts as unchanged only when it is the same code: a shortened
    // code is a change like any other.
    if (valueOf(item).code.trimmed() == saved.code.trimmed()) {
        updateItem(item, text, saved);
        return;
    }
    reinsertItem(item, saved, text, item->parent());
}
