// The printouts of the tree-and-list window: the tree below the selected
// item, depth first with its indentation, and the rows of the list by code or
// by description. Both fill a temporary DBF table and run a report
// definition over it.
#include <QFileInfo>
#include <QGuiApplication>
#include <QTreeWidget>
#include <algorithm>

#include "controls/ProgressWindow.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/TempDbf.h"
#include "grid/GridSource.h"
#include "grid/VeltoBBrowser.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "platform/dbf/DbfTable.h"
#include "printing/reports/PrintDestination.h"
#include "printing/reports/ReportRunner.h"

namespace {

// Shows the wait message for as long as the object lives. The functions that fill the print table
// have several early returns, and the destructor takes the window down on each of them.
class SplitPrintWait {
public:
    explicit SplitPrintWait(QWidget* owner) : m_window(owner) {
        m_window.SETTEXT(greekOrEnglish(QStringLiteral("Παρακαλώ, περιμένετε..."),
                                        QStringLiteral("Please, wait...")));
        m_window.HIDEBAR();
        m_window.SHOW(3);
    }
    ~SplitPrintWait() { m_window.ENDWINDOW(); }

private:
    VELTOPROGRESSWINDOW m_window;
};

QString splitByCodeWord() {
    return greekOrEnglish(QStringLiteral(" Κατά Κωδικό"), QStringLiteral(" By Code"));
}

// The print destination: {code, file, caption suffix}, or nothing when not confirmed.
std::optional<QVariantList> splitChooseDestination(QWidget* owner) {
    const QVariantList result =
        VELTOPRINTDESTINATION(owner, {false, false, true, true, false, false, false, false});
    // A confirmed answer has true in front and at least four entries; anything shorter or not
    // confirmed ends the printout before a table is made.
    if (result.size() < 4 || !result.at(0).toBool())
        return std::nullopt;
    // Dropping the leading flag shifts the positions: the code is now at 0, the file at 1 and the
    // caption suffix at 2, which is how runPrint() reads m_destination.
    return result.mid(1);
}

} // namespace

// Stays empty until the first printout has reserved a name for the temporary table.
QString VELTOSPLITWINDOW::printTablePath() const {
    return m_printTable.isEmpty() ? QString() : tempdbf::tablePathFor(m_printTable);
}

// Prints what stands below the selected item. The item itself gives no row: its level is the base
// for the indentation, and its code and description become the group title. Returns false when
// nothing is selected, the destination is not confirmed, or the table or the report fails.
bool VELTOSPLITWINDOW::TREEPRINT() {
    QTreeWidgetItem* item = selectedItem();
    if (!item)
        return false;
    const auto destination = splitChooseDestination(this);
    if (!destination)
        return false;
    // Set only after the destination dialog has closed. Qt stacks override cursors, so no return
    // may come between this line and the matching restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = TREEPRINTCREATETEMPDBF(valueOf(item).level,
                                       item->childCount() > 0 ? item->child(0) : nullptr);
    if (done) {
        QString reportTitle;
        QString groupTitle;
        TREEPRINTCREATEREPORTTITLE(item, reportTitle, groupTitle);
        // runPrint() takes the destination from this member, not from an argument, so it must be
        // set before the call.
        m_destination = *destination;
        done = runPrint(OPARAMS->CTREEREPORT, reportTitle, groupTitle);
    }
    QGuiApplication::restoreOverrideCursor();
    return done;
}

// Fills the table from `first`, its later siblings and everything under them. A null `first`
// leaves an empty table and still counts as success.
bool VELTOSPLITWINDOW::TREEPRINTCREATETEMPDBF(int baseLevel, QTreeWidgetItem* first) {
    SplitPrintWait wait(this);
    // The rows appended below give their values by position, so this order and the lengths 20 and
    // 50 must agree with the appendRow() call. PrintLine is left blank there.
    DbfStructure structure = {{QStringLiteral("ID"), QLatin1Char('N'), 11, 0},
                              {QStringLiteral("Level"), QLatin1Char('N'), 2, 0},
                              {QStringLiteral("Code"), QLatin1Char('C'), 20, 0},
                              {QStringLiteral("Name"), QLatin1Char('C'), 50, 0},
                              {QStringLiteral("PrintLine"), QLatin1Char('C'), 100, 0},
                              {QStringLiteral("Spaces"), QLatin1Char('N'), 2, 0}};
    // The name is reserved once and kept in the window, so later tree and list printouts use the
    // same table name.
    if (m_printTable.isEmpty())
        m_printTable = tempdbf::reserveUniqueName(QStringLiteral("TolvarTmp"));
    if (m_printTable.isEmpty() ||
        !VELTOCREATETEMPDBF(m_printTable, structure, {QStringLiteral("Code")}))
        return false;
    DbfTable table;
    if (!table.open(printTablePath(), DbfTable::OpenMode::Exclusive))
        return false;
    // Each item, then the items under it, then its next sibling: the tree's own order.
    bool ok = true;
    // Recursion goes down a level and the loop goes along the siblings, so the call depth is the
    // depth of the tree, not its number of items. A std::function is needed because the lambda
    // calls itself by name.
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        for (QTreeWidgetItem* parent = item ? item->parent() : nullptr; item && ok;) {
            const ItemValue value = valueOf(item);
            // A failed append clears `ok`, which ends this loop and those of the outer levels as
            // the recursion unwinds.
            ok = table.appendRow({value.id, value.level, value.code.trimmed().left(20),
                                  value.name.trimmed().left(50), QString(),
                                  TREEPRINTCALCSPACES(baseLevel, value.level)});
            if (item->childCount() > 0)
                walk(item->child(0));
            // An item without a parent gets index -1 and the walk stops after it, so siblings are
            // followed only below a parent.
            const int index = parent ? parent->indexOfChild(item) : -1;
            item = parent && index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
        }
    };
    walk(first);
    table.close();
    return ok;
}

// Items directly under the selected one are not indented. Deeper ones get the code length of the
// level `depth - 1`, counted from the first level, plus the delimiter: with base level 1, item
// level 3, lengthOf(1) = 2 and a one-character delimiter, depth is 2 and the result 2 + 1 = 3.
int VELTOSPLITWINDOW::TREEPRINTCALCSPACES(int baseLevel, int level) const {
    const int depth = level - baseLevel;
    if (depth < 2)
        return 0;
    return lengthOf(depth - 1) + int(OPARAMS->CLEVELDELIMITER.size());
}

bool VELTOSPLITWINDOW::TREEPRINTCREATEREPORTTITLE(QTreeWidgetItem* item, QString& reportTitle,
                                                  QString& groupTitle) const {
    const ItemValue value = valueOf(item);
    reportTitle = OPARAMS->CREPORTTITLE + splitByCodeWord();
    groupTitle = value.code.trimmed() + QStringLiteral("   ") + value.name.trimmed();
    return true;
}

void VELTOSPLITWINDOW::LISTPRINTBYCODE() {
    LISTPRINT(ORDER_BY_CODE);
}

void VELTOSPLITWINDOW::LISTPRINTBYNAME() {
    LISTPRINT(ORDER_BY_NAME);
}

// Prints the whole list, not the marked row. A tree item must be selected because the group title
// is made from it, and more than one marked row is refused with a message.
bool VELTOSPLITWINDOW::LISTPRINT(PrintOrder order) {
    QTreeWidgetItem* item = selectedItem();
    if (!item)
        return false;
    if (listSelectedRows().size() > 1) {
        MESSAGE(MESSAGE_MULTI_SELECTED, false);
        return false;
    }
    const auto destination = splitChooseDestination(this);
    if (!destination)
        return false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool done = LISTPRINTCREATETEMPDBF(order);
    if (done) {
        QString reportTitle;
        QString groupTitle;
        LISTPRINTCREATEREPORTTITLE(item, order, reportTitle, groupTitle);
        m_destination = *destination;
        done = runPrint(OPARAMS->CLISTREPORT, reportTitle, groupTitle);
    }
    QGuiApplication::restoreOverrideCursor();
    return done;
}

// Reads all rows from the list's source, sorts them in memory and writes them to the temporary
// table. Without a source the table stays empty and the result is still true.
bool VELTOSPLITWINDOW::LISTPRINTCREATETEMPDBF(PrintOrder order) {
    if (listSelectedRows().size() > 1) {
        MESSAGE(MESSAGE_MULTI_SELECTED, false);
        return false;
    }
    SplitPrintWait wait(this);
    DbfStructure structure = {{QStringLiteral("ID"), QLatin1Char('N'), 11, 0},
                              {QStringLiteral("Code"), QLatin1Char('C'), 20, 0},
                              {QStringLiteral("Name"), QLatin1Char('C'), 50, 0}};
    // The further fields come after the three fixed ones and are filled by position, so they must
    // be given in the same order as the further columns of the list's rows.
    structure += OPARAMS->AEXTRAPRINTFILEDS;
    const QString key = order == ORDER_BY_CODE ? QStringLiteral("Code") : QStringLiteral("Name");
    if (m_printTable.isEmpty())
        m_printTable = tempdbf::reserveUniqueName(QStringLiteral("TolvarTmp"));
    if (m_printTable.isEmpty() || !VELTOCREATETEMPDBF(m_printTable, structure, {key}))
        return false;
    // Every row of the list, field by position: ID, code, description, then
    // the further fields. The report reads the table as it stands, so the rows
    // go in already in the printout's order.
    GridSource* source = OLIST->server();
    QList<QVariantList> rows;
    // Reads pages of 500 until one comes back short. With exactly 1000 rows the third read returns
    // none and ends the loop.
    for (int first = 0; source;) {
        const QList<QVariantList> page = source->rows(first, 500);
        rows += page;
        if (page.size() < 500)
            break;
        first += 500;
    }
    const int keyColumn = order == ORDER_BY_CODE ? 1 : 2;
    // Rows with the same trimmed key keep the order they had in the list. QString's `<` compares
    // character codes, not the rules of a language, so capitals come before small letters.
    std::stable_sort(rows.begin(), rows.end(),
                     [keyColumn](const QVariantList& a, const QVariantList& b) {
                         return a.value(keyColumn).toString().trimmed() <
                                b.value(keyColumn).toString().trimmed();
                     });
    DbfTable table;
    if (!table.open(printTablePath(), DbfTable::OpenMode::Exclusive))
        return false;
    bool ok = true;
    for (const QVariantList& row : std::as_const(rows)) {
        QVariantList values;
        for (int f = 0; f < structure.size(); ++f) {
            // value() gives an empty QVariant when the row has fewer columns than the structure,
            // so a short row does not read past its end.
            QVariant value = row.value(f);
            // Text is trimmed and cut to the field's length; values of other types go through as
            // they are.
            if (structure.at(f).type.toUpper() == QLatin1Char('C'))
                value = value.toString().trimmed().left(structure.at(f).length);
            values << value;
        }
        // After the first failed append the short circuit skips the remaining ones, and the
        // failure is what the caller gets.
        ok = ok && table.appendRow(values);
    }
    table.close();
    return ok;
}

bool VELTOSPLITWINDOW::LISTPRINTCREATEREPORTTITLE(QTreeWidgetItem* item, PrintOrder order,
                                                  QString& reportTitle, QString& groupTitle) const {
    const ItemValue value = valueOf(item);
    reportTitle = OPARAMS->CREPORTTITLE + (order == ORDER_BY_CODE
                                               ? splitByCodeWord()
                                               : greekOrEnglish(QStringLiteral(" Κατά Περιγραφή"),
                                                                QStringLiteral(" By Description")));
    groupTitle = value.code.trimmed() + QStringLiteral("   ") + value.name.trimmed();
    return true;
}

// Runs a report over the table filled last. The arguments are lists read by position, and
// m_destination must already hold the choice of this printout.
bool VELTOSPLITWINDOW::runPrint(const QString& report, const QString& reportTitle,
                                const QString& groupTitle) {
    const QString table = printTablePath();
    const QString base = QFileInfo(table).completeBaseName();
    // The index is looked for beside the table under the same base name: a table x/T7.dbf gives
    // x/T7.Cdx, and T71 as the name passed after it.
    const QString index =
        QFileInfo(table).path() + QLatin1Char('/') + base + QStringLiteral(".Cdx");
    return VELTOEXECUTEREPORT(
        QVariantList{QVariant::fromValue<QWidget*>(this), report, m_destination.value(0),
                     greekOrEnglish(QStringLiteral("Εκτύπωση"), QStringLiteral("Printing")) +
                         m_destination.value(2).toString(),
                     greekOrEnglish(QStringLiteral("Εκτύπωση - Παρακαλώ Περιμένετε..."),
                                    QStringLiteral("Printing - Please Wait...")),
                     true, m_destination.value(1)},
        QVariantList{QVariant(QVariantList{1, QStringLiteral("VelTemp"), table, index,
                                  base + QStringLiteral("1"), QStringLiteral("DBFCDX"), QString(),
                                  QString(), QString()})},
        QVariantList{QVariantList{1, QStringLiteral("lAppEnglish"), GLFORCEENGLISH},
                     QVariantList{1, QStringLiteral("cReportTitle"), reportTitle},
                     QVariantList{1, QStringLiteral("cGroupTitle"), groupTitle}});
}
