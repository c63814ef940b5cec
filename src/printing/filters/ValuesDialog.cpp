/*
 * Shows options as a list of one level and hands back the chosen {text, id} pairs. The constructor
 * unpacks the parameters and fills the list, either from a database table or from the options
 * given. Opening a group runs a nested picker over its members with the group's prefix cut off;
 * its result is copied outward and each enclosing picker then accepts in turn. ARETURNARRAY
 * carries that result, and once it is filled the validation and collecting steps leave it alone.
 * AORIGINALOPTIONSARRAY goes along to every nested picker, so that shortened texts can be turned
 * back into full names by id.
 */
#include "printing/filters/ValuesDialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "dialogs/TwoListSelectDialog.h"
#include "gui/DialogResource.h"
#include "printing/filters/SiteAreas.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlCondition.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

using DialogResource::control;

namespace {

bool englishCaptions() {
    return GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK;
}

} // namespace

// The optional tenth and eleventh parameters are read by the size of the list, and the sort flag
// counts only when there are exactly eleven. LOADDATAVALUES has to come last, since it needs both
// the unpacked fields and `m_list`.
VELTOVALUESDIALOG::VELTOVALUESDIALOG(QWidget* owner, const QVariantList& params, int siteId)
    : QDialog(owner), NSITEID(siteId) {
    // Taking the parameters.
    NCALLERID = params.value(0).toInt();
    CWINDOWCAPTION = params.value(1).toString();
    SSELECTDBSERVER = params.value(2).toString();
    SDISPLAYFIELD = params.value(3).toString();
    SRETURNFIELD = params.value(4).toString();
    CEVALUATEDEXPR = params.value(5).toString();
    AOPTIONSARRAY = entryList(params.value(6));
    LUSEARRAY = params.value(7).toBool();
    AORIGINALOPTIONSARRAY = entryList(params.value(8));
    LHASCHARID = params.size() > 9 && params.value(9).toBool();
    LSORTASDBFVERSION = params.size() == 11 && params.value(10).toBool();
    APARAMS = params;

    DialogResource::build(this, QStringLiteral("VELTOVALUESDIALOG"));
    setObjectName(QStringLiteral("VELTOVALUESDIALOG"));
    m_list = control<QListWidget>(this, QStringLiteral("ITEMLIST"));
    m_info = control<QLabel>(this, QStringLiteral("INFOTEXT"));
    QFont bold = DialogResource::fontFor(QStringLiteral("MS Sans Serif"), 8);
    bold.setBold(true);
    m_info->setFont(bold);
    auto* cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOVALUESDIALOG::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &VELTOVALUESDIALOG::CANCELBUTTON);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &VELTOVALUESDIALOG::LISTBOXCLICK);

    if (englishCaptions()) {
        setWindowTitle(QStringLiteral("List of ") + CWINDOWCAPTION);
        cancel->setText(QStringLiteral("Cancel"));
        m_info->setText(QStringLiteral("Selections..."));
    } else {
        setWindowTitle(QStringLiteral("Λίστα ") + CWINDOWCAPTION);
        cancel->setText(QStringLiteral("Εξοδος"));
        m_info->setText(QStringLiteral("Επιλογές..."));
    }
    LOADDATAVALUES();
}

void VELTOVALUESDIALOG::LOADDATAVALUES() {
    if (!LUSEARRAY) {
        // In table mode the rows become the original list as well. RUNDIALOG takes group members
        // from it and CREATERETURNARRAY takes full names from it.
        AORIGINALOPTIONSARRAY = tableEntries();
        addLevelList(selectionLevelList(AORIGINALOPTIONSARRAY, false));
        return;
    }
    // Two texts equal in their first 200 characters sort as equal in SQL
    // storage, unless the caller asks for the plain comparison; a site's
    // levels come in the order the site gives them.
    const bool plain = LSORTASDBFVERSION || !GLSQLMODE;
    if (!(GLSQLMODE && NSITEID >= 1))
        std::stable_sort(AOPTIONSARRAY.begin(), AOPTIONSARRAY.end(),
                         [plain](const QVariantList& a, const QVariantList& b) {
                             const QString x = a.value(0).toString();
                             const QString y = b.value(0).toString();
                             return plain ? x < y : x.left(200) < y.left(200);
                         });
    addLevelList(selectionLevelList(AOPTIONSARRAY, LHASCHARID));
}

// Table and column names cannot be bound as parameters, so the columns must pass isSqlIdentifier
// before they are put into the statement. A failed check, an unknown table or no connection gives
// an empty list.
EntryList VELTOVALUESDIALOG::tableEntries() const {
    EntryList rows;
    const QString table = selectionTableName(SSELECTDBSERVER);
    odbc::Connection* connection = appSqlConnection();
    if (table.isEmpty() || !connection || !isSqlIdentifier(SDISPLAYFIELD) ||
        !isSqlIdentifier(SRETURNFIELD))
        return rows;
    const QString sql =
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
            .arg(SDISPLAYFIELD, SRETURNFIELD, table, appNameOrderBy(SDISPLAYFIELD));
    odbc::Statement query(*connection);
    const bool ok = query.execute(sql);
    if (!ok)
        reportSqlFailure(query.lastError(), sql, true);
    while (ok && query.next()) {
        const QString text = query.isNull(0) ? QStringLiteral(" ") : query.getString(0);
        rows << QVariantList{text.trimmed(), int(query.getInt64(1))};
    }
    // The implicit transaction is finished after a failed query too, with `ok` telling the
    // outcome, but not on a connection that has been lost.
    if (!connection->isLost())
        connection->finishImplicit(ok);
    return rows;
}

void VELTOVALUESDIALOG::addLevelList(const EntryList& level) {
    for (const QVariantList& entry : level) {
        auto* item = new QListWidgetItem(entry.value(0).toString());
        item->setData(Qt::UserRole, entry.value(1));
        m_list->addItem(item);
    }
}

// The first selected row wins over the row that was double-clicked: with rows 2 and 5 selected, a
// double click on row 5 acts on row 2. `item` counts only when nothing is selected.
void VELTOVALUESDIALOG::LISTBOXCLICK(QListWidgetItem* item) {
    QListWidgetItem* first = item;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected()) {
            first = m_list->item(row);
            break;
        }
    if (!first)
        return;
    QString text = first->text().trimmed();
    if (text.contains(SELECTION_GROUP_MARK))
        RUNDIALOG(selectionGroupPath(text));
    else
        OKBUTTON();
}

// Opens the picker for one group. With group "A", the entry "A/B/x" reaches the nested picker as
// "B/x" and shows there as "B [...]", while CGROUP grows from "A" to "A/B" on the way down.
// Cancelling the nested picker leaves this one open.
void VELTOVALUESDIALOG::RUNDIALOG(const QString& group) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString infoPath =
        CINFOTEXT.isEmpty() ? group : CINFOTEXT + SELECTION_LEVEL_SEPARATOR + group;
    const QString groupPath = CGROUP.isEmpty() ? group : CGROUP + SELECTION_LEVEL_SEPARATOR + group;
    const QString prefix = group + SELECTION_LEVEL_SEPARATOR;

    QVariantList params = APARAMS;
    const EntryList given = entryList(params.value(6));
    const bool siteAreas = !given.isEmpty() && NSITEID >= 1;
    // Without given options the list came from the table, so the members are taken from the
    // complete list. With a site number they are read from the database, because the given options
    // hold only first levels. In the other cases the given options already contain them.
    const EntryList source = given.isEmpty() ? AORIGINALOPTIONSARRAY
                             : siteAreas     ? LOADMSEXTAREASGROUPARRAY(NSITEID, LHASCHARID, groupPath)
                                             : given;
    EntryList members;
    for (const QVariantList& entry : source) {
        const QString text = entry.value(0).toString().trimmed();
        if (text.startsWith(prefix))
            members << QVariantList{text.mid(prefix.size()), entry.value(1)};
    }
    params[6] = variantList(members);
    // The nested picker must work from the members just set and not read the table again.
    params[7] = true;
    // The areas read for the group join the complete list, so a chosen area
    // is handed back under its whole name.
    params[8] = variantList(siteAreas ? AORIGINALOPTIONSARRAY + source : AORIGINALOPTIONSARRAY);
    if (params.size() == 10)
        params[9] = LHASCHARID;
    if (params.size() == 11)
        params[10] = LSORTASDBFVERSION;

    // No site number is passed on, so the nested picker sorts its options and takes deeper groups
    // from the members it was given.
    VELTOVALUESDIALOG nested(this, params);
    nested.m_info->setText(infoPath);
    nested.CINFOTEXT = infoPath;
    nested.CGROUP = groupPath;
    // The wait cursor has to go before the modal loop starts, or it would cover the nested picker
    // while the user works in it.
    QApplication::restoreOverrideCursor();
    runModal(nested);
    // A filled result passes through OKBUTTON unchanged. If the nested picker was accepted with
    // nothing selected, OKBUTTON works on this level's own selection instead, which is normally
    // the group itself.
    if (nested.LACCEPTCHANGES) {
        ARETURNARRAY = nested.ARETURNARRAY;
        OKBUTTON();
    }
}

// `start` counts from 1 and lower values are raised to 1, which keeps `i - 1` a valid index. A
// start beyond the end finds nothing.
bool VELTOVALUESDIALOG::GROUPEXISTS(const QString& group, const EntryList& entries, int start) {
    for (int i = std::max(1, start); i <= entries.size(); ++i) {
        const QString text = entries.at(i - 1).value(0).toString();
        if (text == group) {
            MSGBOX(QStringLiteral("POS : ") + QString::number(start) +
                   QStringLiteral("  GROUP : [") + group + QStringLiteral("]  VALUE : [") + text +
                   QLatin1Char(']'));
            return true;
        }
    }
    return false;
}

// A result handed up by a nested picker passes at once; otherwise the selected group row that led
// there would be refused. An empty selection passes too.
bool VELTOVALUESDIALOG::VALIDATESELECTIONS() {
    if (!ARETURNARRAY.isEmpty())
        return true;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (item->isSelected() && item->text().contains(SELECTION_GROUP_MARK)) {
            if (englishCaptions())
                MSGBOX(QStringLiteral("Caution"),
                       QStringLiteral("You can select only last level options"),
                       QStringLiteral("*"), QStringLiteral("O"), 1, true);
            else
                MSGBOX(QStringLiteral("Προσοχή"),
                       QStringLiteral("Μπορείτε να επιλέξετε μόνο επιλογές τελευταίου επιπέδου"),
                       QStringLiteral("*"), QStringLiteral("O"), 1, true);
            return false;
        }
    }
    return true;
}

// The AND/OR/NOT caller may take whole groups, so its selection is not validated. Caller kind 0
// must pass VALIDATESELECTIONS, and with any other kind the button does nothing.
void VELTOVALUESDIALOG::OKBUTTON() {
    const bool accept =
        NCALLERID == SELECTION_CALLER_ANDORNOT || (NCALLERID == 0 && VALIDATESELECTIONS());
    if (!accept)
        return;
    LACCEPTCHANGES = true;
    CREATERETURNARRAY();
    QDialog::accept();
}

void VELTOVALUESDIALOG::CANCELBUTTON() {
    LACCEPTCHANGES = false;
    reject();
}

void VELTOVALUESDIALOG::CREATERETURNARRAY() {
    if (!ARETURNARRAY.isEmpty())
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (!item->isSelected())
            continue;
        const QVariant value = item->data(Qt::UserRole);
        // Ids are brought to the type LHASCHARID asks for, since both the group test and
        // FINDHELPNAME depend on that type.
        QVariant id;
        if (LHASCHARID)
            id =
                value.typeId() == QMetaType::QString ? value : QVariant(value.toString().trimmed());
        else
            id = value.typeId() == QMetaType::QString ? QVariant(value.toString().toInt()) : value;
        const bool group =
            LHASCHARID ? id.toString() == QLatin1String("-1") : id.toInt() == SELECTION_GROUP_ID;
        // A group keeps its path: "B [...]" chosen inside "A" is returned as "A/B [...]". Other
        // rows show only the rest of their name, so the full text is looked up by id: "x" comes
        // back as "A/B/x".
        QString text;
        if (group && NCALLERID == SELECTION_CALLER_ANDORNOT)
            text =
                CGROUP.isEmpty() ? item->text() : CGROUP + SELECTION_LEVEL_SEPARATOR + item->text();
        else
            text = FINDHELPNAME(id, AORIGINALOPTIONSARRAY);
        ARETURNARRAY << QVariantList{text, id};
    }
}
