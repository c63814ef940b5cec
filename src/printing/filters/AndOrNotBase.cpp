/*
 * Collects field values in three list boxes, one each for AND, OR and NOT, and turns them into a
 * filter condition. An entry is {text, id}, or {text, SELECTION_GROUP_ID, member ids} for a group,
 * whose members are looked up in AORIGINALOPTIONSARRAY. ADDDATATOLISTBOX fills a box from a
 * picker, CREATESUBARRAY reads a box back into entries, and filterOf joins the conditions that
 * CREATESUBFILTER makes from them. The buttons set LACCEPTCHANGES before they close the dialog,
 * because done reads it to choose between the new lists and the earlier selection. CEVALUATEDEXPR
 * and sqlMode shape the condition, so both must be set before done runs.
 */
#include "printing/filters/AndOrNotBase.h"

#include <QListWidget>
#include <QSet>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "printing/filters/ValuesDialog.h"
#include "sql/SqlLookupArrays.h"

namespace {

// An entry too short to have an id counts as a plain value, provided SELECTION_GROUP_ID is not 0,
// since a missing element converts to 0.
bool isGroupEntry(const QVariantList& entry) {
    return entry.value(1).toInt() == SELECTION_GROUP_ID;
}

// Going through a 64-bit integer means only a whole number can enter the filter text; an id that
// does not convert becomes 0.
QString idText(const QVariant& id) {
    return QString::number(id.toLongLong());
}

} // namespace

// Missing parameters become empty values, so a short list is accepted. Exactly six parameters
// select array mode, where the sixth supplies the options and no lookup runs.
VELTOANDORNOTBASE::VELTOANDORNOTBASE(QWidget* owner, const QVariantList& params) : QDialog(owner) {
    CWINDOWCAPTION = params.value(0).toString();
    SSELECTDBSERVER = params.value(1).toString();
    SDISPLAYFIELD = params.value(2).toString();
    SRETURNFIELD = params.value(3).toString();
    AEXISTINGVALUES = params.value(4);
    if (params.size() == 6) {
        AOPTIONSARRAY = entryList(params.value(5));
        AORIGINALOPTIONSARRAY = AOPTIONSARRAY;
        LUSEARRAY = true;
    } else if (!SSELECTDBSERVER.isEmpty()) {
        // Field names are compared without regard to case, and both must match for the standard
        // lookup; otherwise the two names are passed to the custom one, return field first.
        const bool standard =
            SRETURNFIELD.compare(QLatin1String("BAID"), Qt::CaseInsensitive) == 0 &&
            SDISPLAYFIELD.compare(QLatin1String("BANAME"), Qt::CaseInsensitive) == 0;
        // Only the original options are filled here; AOPTIONSARRAY stays unset outside array mode.
        AORIGINALOPTIONSARRAY =
            entryList(standard ? FILLSQLBA(SSELECTDBSERVER)
                               : FILLSQLBACUSTOM(SSELECTDBSERVER, SRETURNFIELD, SDISPLAYFIELD));
    }
    LACCEPTCHANGES = false;
}

// Gives the condition of one relation without its joiner to the others. An empty result means no
// restriction, and filterOf leaves it out.
QString VELTOANDORNOTBASE::CREATESUBFILTER(const EntryList& entries, int relation) const {
    const QString& e = CEVALUATEDEXPR;
    const QString andJoiner = sqlMode ? QStringLiteral(" AND ") : QStringLiteral(".AND.");
    const QString orJoiner = QStringLiteral(".OR. ");
    // A relation that stands only on groups without members selects nothing.
    const QString nothing = sqlMode ? QStringLiteral("1 = 0") : QStringLiteral(".F.");
    const auto equalsTerm = [&e](const QVariant& id) {
        return e + QStringLiteral(" = ") + idText(id);
    };

    if (entries.isEmpty())
        return {};
    // Each entry is a term of its own. In SQL mode, value 7 and a group of 3 and 4 on field X give
    // "X = 7 AND X IN ( 3,4 )".
    if (relation == RELATION_AND) {
        QStringList terms;
        for (const QVariantList& entry : entries) {
            if (!isGroupEntry(entry)) {
                terms << equalsTerm(entry.value(1));
                continue;
            }
            const QVariantList members = entry.value(2).toList();
            // One group without members makes the whole AND condition false, whatever the other
            // terms say.
            if (members.isEmpty()) {
                terms << nothing;
            } else if (sqlMode) {
                QStringList ids;
                for (const QVariant& id : members)
                    ids << idText(id);
                terms << e + QStringLiteral(" IN ( ") + ids.join(QLatin1Char(',')) +
                             QStringLiteral(" )");
            } else {
                // The parentheses are needed because .AND. binds tighter than .OR.; without them
                // the group's alternatives would mix with the neighbouring terms.
                QStringList ors;
                for (const QVariant& id : members)
                    ors << equalsTerm(id);
                terms << QStringLiteral("( ") + ors.join(orJoiner) + QStringLiteral(" )");
            }
        }
        return terms.join(andJoiner);
    }
    if (relation != RELATION_OR && relation != RELATION_NOT)
        return {};

    // OR and NOT treat a group as if its members had been chosen singly, so value 7 and a group of
    // 3 and 4 become 7, 3, 4.
    QVariantList ids;
    for (const QVariantList& entry : entries)
        ids << (isGroupEntry(entry) ? entry.value(2).toList() : QVariantList{entry.value(1)});
    // With no ids left, OR can match no record, while NOT has nothing to exclude and so adds no
    // restriction.
    if (ids.isEmpty())
        return relation == RELATION_OR ? nothing : QString();
    QStringList parts;
    for (const QVariant& id : ids)
        parts << (sqlMode ? idText(id) : equalsTerm(id));
    const QString text = parts.join(sqlMode ? QStringLiteral(",") : orJoiner);
    if (relation == RELATION_OR)
        return sqlMode ? e + QStringLiteral(" IN (") + text + QLatin1Char(')')
                       : QLatin1Char('(') + text + QLatin1Char(')');
    return sqlMode ? e + QStringLiteral(" NOT IN (") + text + QLatin1Char(')')
                   : QStringLiteral(".NOT.(") + text + QLatin1Char(')');
}

QVariantList VELTOANDORNOTBASE::CREATEGROUPARRAY(const QString& prefix) const {
    return selectionGroupMembers(prefix, AORIGINALOPTIONSARRAY);
}

void VELTOANDORNOTBASE::SETMULTISELECT(const QVariantList& params, int height, int width) {
    AMULTISELECTPARAMETERS = params;
    NMULTISELECTHEIGHT = height;
    NMULTISELECTWIDTH = width;
}

void VELTOANDORNOTBASE::CLEARLISTBOXDATA(QListWidget* list) {
    list->clear();
}

// Boxes stay as they are when the existing values do not form relation lists.
void VELTOANDORNOTBASE::LOADEXISTINGVALUESBASE(QListWidget* andList, QListWidget* orList,
                                               QListWidget* notList) {
    const std::optional<RelationLists> lists = relationLists(AEXISTINGVALUES);
    if (!lists)
        return;
    QListWidget* boxes[] = {andList, orList, notList};
    for (int k = 0; k < 3; ++k) {
        // Stored group members are dropped here; CREATESUBARRAY looks them up again from the
        // group's text when the box is read.
        EntryList pairs;
        for (const QVariantList& entry : lists->at(k))
            pairs << QVariantList{entry.value(0), entry.value(1)};
        CLEARLISTBOXDATA(boxes[k]);
        UPDATELISTBOXDATA(boxes[k], pairs);
    }
}

// Joins the relations with AND, so a record must meet all that are present. In SQL mode, AND with
// 1 and OR with 2 and 3 on X give "(X = 1 AND X IN (2,3))".
QString VELTOANDORNOTBASE::filterOf(const RelationLists& lists) const {
    const QString joiner = sqlMode ? QStringLiteral(" AND ") : QStringLiteral(".AND.");
    QString filter;
    // The relation is passed as k + 1, so the lists must stand in the order AND, OR, NOT and the
    // RELATION_ constants must follow it.
    for (int k = 0; k < 3 && k < lists.size(); ++k)
        if (const QString sub = CREATESUBFILTER(lists[k], k + 1); !sub.isEmpty())
            filter += sub + joiner;
    // Every part was added with a joiner behind it. Both joiners are five characters long, so
    // cutting five removes the last one; a joiner of another length would need a different cut.
    if (!filter.isEmpty())
        filter = QLatin1Char('(') + filter.chopped(5) + QLatin1Char(')');
    return filter;
}

// Works from ARETURNARRAY, so CREATERETURNARRAYBASE has to run first. If that holds no relation
// lists, the filter becomes empty.
void VELTOANDORNOTBASE::CREATERETURNFILTERBASE() {
    CFILTEREXPR = filterOf(relationLists(ARETURNARRAY).value_or(RelationLists{}));
}

void VELTOANDORNOTBASE::CREATERETURNARRAYBASE(QListWidget* andList, QListWidget* orList,
                                              QListWidget* notList) {
    ARETURNARRAY =
        relationArray({CREATESUBARRAY(andList), CREATESUBARRAY(orList), CREATESUBARRAY(notList)});
}

// Relations without text are left out. A under AND with B and C under OR gives "AND : [A] OR :
// [B,C]".
QString VELTOANDORNOTBASE::summaryOf(const RelationLists& lists) {
    static const char* const words[] = {"AND", "OR", "NOT"};
    QString summary;
    for (int k = 0; k < 3 && k < lists.size(); ++k) {
        QStringList texts;
        for (const QVariantList& entry : lists[k])
            texts << entry.value(0).toString().trimmed();
        if (const QString joined = texts.join(QLatin1Char(',')); !joined.isEmpty())
            summary +=
                QLatin1String(words[k]) + QStringLiteral(" : [") + joined + QStringLiteral("] ");
    }
    return summary.trimmed();
}

void VELTOANDORNOTBASE::CREATEFILTERTEXTBASE(QListWidget* andList, QListWidget* orList,
                                             QListWidget* notList) {
    CFILTERTEXT =
        summaryOf({CREATESUBARRAY(andList), CREATESUBARRAY(orList), CREATESUBARRAY(notList)});
}

// Appends without clearing or checking for duplicates. The id travels in the item's UserRole data,
// where CREATESUBARRAY expects it.
void VELTOANDORNOTBASE::UPDATELISTBOXDATA(QListWidget* list, const EntryList& entries) {
    for (const QVariantList& entry : entries) {
        auto* item = new QListWidgetItem(entry.value(0).toString());
        item->setData(Qt::UserRole, entry.value(1));
        list->addItem(item);
    }
}

void VELTOANDORNOTBASE::DELETELISTBOXDATA(QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    // The selection was copied beforehand and is not disturbed by this.
    qDeleteAll(selected);
    if (list->count() > 0)
        list->setFocus();
}

QString VELTOANDORNOTBASE::CREATESUBTEXT(QListWidget* list) const {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text().trimmed();
    return texts.join(QLatin1Char(','));
}

// Rebuilds entries from the items alone: the id from UserRole, and for a group the members found
// through its text. Changing a group item's text would therefore change which members it gets.
EntryList VELTOANDORNOTBASE::CREATESUBARRAY(QListWidget* list) const {
    EntryList entries;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        const int value = item->data(Qt::UserRole).toInt();
        if (value == SELECTION_GROUP_ID) {
            const QString prefix = selectionGroupPath(item->text()) + SELECTION_LEVEL_SEPARATOR;
            entries << QVariantList{item->text(), SELECTION_GROUP_ID, CREATEGROUPARRAY(prefix)};
        } else {
            entries << QVariantList{item->text(), value};
        }
    }
    return entries;
}

// Works on a copy and replaces the stored members of each group with those in the current options;
// plain values pass through unchanged.
RelationLists VELTOANDORNOTBASE::withGroupMembers(const RelationLists& lists) const {
    RelationLists result = lists;
    for (EntryList& entries : result)
        for (QVariantList& entry : entries)
            if (isGroupEntry(entry)) {
                const QString prefix =
                    selectionGroupPath(entry.value(0).toString()) + SELECTION_LEVEL_SEPARATOR;
                entry = QVariantList{entry.value(0), SELECTION_GROUP_ID, CREATEGROUPARRAY(prefix)};
            }
    return result;
}

void VELTOANDORNOTBASE::ADDDATATOLISTBOX(QListWidget* list) {
    const QVariantList options = variantList(AOPTIONSARRAY);
    VELTOVALUESDIALOG picker(this, {SELECTION_CALLER_ANDORNOT, CWINDOWCAPTION, SSELECTDBSERVER,
                                    SDISPLAYFIELD, SRETURNFIELD, CEVALUATEDEXPR, options, LUSEARRAY,
                                    options});
    runModal(picker);
    if (picker.LACCEPTCHANGES) {
        // The picker's options replace the ones held here, so that groups just picked are resolved
        // against the list they were picked from. On cancel, both options and box stay unchanged.
        AORIGINALOPTIONSARRAY = picker.AORIGINALOPTIONSARRAY;
        UPDATELISTBOXDATA(list, picker.ARETURNARRAY);
    }
    list->setFocus();
}

// Intersects the id sets of all entries, a plain value being a set of one. Values 3 and 5 share
// nothing and fail; value 3 with a group of 3 and 4 leaves 3 and passes. A single entry cannot
// conflict with another, so it is not examined.
bool VELTOANDORNOTBASE::andListSatisfiable(const EntryList& entries) const {
    if (entries.size() < 2)
        return true;
    // Unset until the first entry has been read, which tells "nothing read yet" apart from an
    // intersection that has become empty.
    std::optional<QSet<qint64>> common;
    for (const QVariantList& entry : entries) {
        QSet<qint64> ids;
        for (const QVariant& id :
             isGroupEntry(entry) ? entry.value(2).toList() : QVariantList{entry.value(1)})
            ids.insert(id.toLongLong());
        if (common)
            common->intersect(ids);
        else
            common = ids;
    }
    return common && !common->isEmpty();
}

void VELTOANDORNOTBASE::OKBUTTON() {
    if (!andListSatisfiable(CREATESUBARRAY(relationList(RELATION_AND)))) {
        if (GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK)
            MSGBOX(
                QStringLiteral("Caution"),
                QStringLiteral("Every value of the .AND. relation must hold at once, and the field "
                               "holds one value "
                               "in each record: different values there select no record.") +
                    CR +
                    QStringLiteral("Put the values of which any one will do in the .OR. relation."),
                QStringLiteral("!"), QStringLiteral("O"), 1, true);
        else
            MSGBOX(QStringLiteral("Προσοχή"),
                   QStringLiteral(
                       "Οι τιμές της σχέσης .AND. πρέπει να ισχύουν όλες μαζί, και το πεδίο έχει "
                       "μία τιμή "
                       "σε κάθε εγγραφή: διαφορετικές τιμές εκεί δεν επιλέγουν καμία εγγραφή.") +
                       CR +
                       QStringLiteral(
                           "Βάλτε στη σχέση .OR. τις τιμές από τις οποίες αρκεί να ισχύει μία."),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
        // The dialog stays open with its lists intact, so the user can move the values and try
        // again.
        relationList(RELATION_AND)->setFocus();
        return;
    }
    // Must be set before accept, which calls done at once.
    LACCEPTCHANGES = true;
    accept();
}

void VELTOANDORNOTBASE::CANCELBUTTON() {
    LACCEPTCHANGES = false;
    reject();
}

// Both accept and reject end here, so closing with Escape also restores the earlier selection, as
// LACCEPTCHANGES starts out false. The results are stored before QDialog::done ends the dialog,
// and are ready when its caller continues.
void VELTOANDORNOTBASE::done(int result) {
    QListWidget* andList = relationList(RELATION_AND);
    QListWidget* orList = relationList(RELATION_OR);
    QListWidget* notList = relationList(RELATION_NOT);
    if (LACCEPTCHANGES) {
        CREATERETURNARRAYBASE(andList, orList, notList);
        CREATERETURNFILTERBASE();
    } else {
        // The previous selection stays in force, with the condition and summary it had.
        ARETURNARRAY = AEXISTINGVALUES;
        const std::optional<RelationLists> previous = relationLists(AEXISTINGVALUES);
        // Groups are resolved afresh for the condition, while the summary needs only the entry
        // texts and uses the stored lists directly.
        CFILTEREXPR = previous ? filterOf(withGroupMembers(*previous)) : QString();
        CFILTERTEXT = previous ? summaryOf(*previous) : QString();
    }
    QDialog::done(result);
}
