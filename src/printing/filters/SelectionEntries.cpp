/*
 * Turns flat {text, id} lists into the rows of one picker level, finds names by id, and converts
 * selections between typed lists and the nested QVariant arrays that callers keep. The functions
 * hold no state and leave their arguments unchanged. A group text built by selectionLevelList is
 * taken apart again by selectionGroupPath, so the two must go on using the same mark.
 */
#include "printing/filters/SelectionEntries.h"

#include "core/Globals.h"

// "A/x", "A/y" and "B" give "A [...]" and "B": the group stands where its first member stood, and
// the search through `level` keeps it from being added twice. A separator at position 0 counts as
// no level, since the group would have no name.
EntryList selectionLevelList(const EntryList& entries, bool charIds) {
    EntryList level;
    const QVariant groupId =
        charIds ? QVariant(QStringLiteral("-1")) : QVariant(SELECTION_GROUP_ID);
    for (const QVariantList& entry : entries) {
        const QString text = entry.value(0).toString().trimmed();
        const QVariant id =
            charIds ? QVariant(entry.value(1).toString()) : QVariant(entry.value(1).toInt());
        const qsizetype slash = text.indexOf(SELECTION_LEVEL_SEPARATOR);
        if (slash <= 0) {
            level << QVariantList{text, id};
            continue;
        }
        const QString key = text.left(slash) + QLatin1Char(' ') + SELECTION_GROUP_MARK;
        const bool known = std::any_of(level.cbegin(), level.cend(), [&key](const QVariantList& e) {
            return e.value(0).toString() == key;
        });
        if (!known)
            level << QVariantList{key, groupId};
    }
    return level;
}

// The type of `id` picks the comparison: text ids by trimmed text, others by QVariant equality. Id
// 0 is treated as empty only after the search, so a list may give it a name.
QString FINDHELPNAME(const QVariant& id, const EntryList& entries) {
    const bool textId = id.typeId() == QMetaType::QString;
    if (!id.isValid() || (textId && id.toString().trimmed().isEmpty()))
        return {};
    for (const QVariantList& entry : entries) {
        const QVariant other = entry.value(1);
        const bool same =
            textId ? other.toString().trimmed() == id.toString().trimmed() : other == id;
        if (same)
            return entry.value(0).toString().trimmed().isEmpty() ? QString()
                                                                 : entry.value(0).toString();
    }
    if (!textId && id.toLongLong() == 0)
        return {};
    return GNLANGUAGE == LANGUAGE_GREEK && !GLFORCEENGLISH ? QStringLiteral("<Διεγραμμένο>")
                                                        : QStringLiteral("<Deleted>");
}

QVariantList selectionGroupMembers(const QString& prefix, const EntryList& entries) {
    QVariantList ids;
    for (const QVariantList& entry : entries)
        if (entry.value(0).toString().startsWith(prefix))
            ids << entry.value(1);
    return ids;
}

QString selectionGroupPath(const QString& groupText) {
    QString path = groupText;
    return path.remove(SELECTION_GROUP_MARK).trimmed();
}

QVariant relationArray(const RelationLists& lists) {
    QVariantList array;
    for (const EntryList& entries : lists) {
        QVariantList relation;
        // The QVariant wrapper keeps the nesting. Streaming one QVariantList into another would
        // append its elements one by one and flatten the entry.
        for (const QVariantList& entry : entries)
            relation << QVariant(entry);
        array << QVariant(relation);
    }
    return array;
}

std::optional<RelationLists> relationLists(const QVariant& selection) {
    if (selection.typeId() != QMetaType::QVariantList || selection.toList().size() != 3)
        return std::nullopt;
    RelationLists lists;
    for (const QVariant& relation : selection.toList()) {
        EntryList entries;
        for (const QVariant& entry : relation.toList())
            entries << entry.toList();
        lists << entries;
    }
    return lists;
}

EntryList entryList(const QVariant& pairs) {
    EntryList entries;
    for (const QVariant& pair : pairs.toList())
        entries << pair.toList();
    return entries;
}

QVariantList variantList(const EntryList& entries) {
    QVariantList list;
    for (const QVariantList& entry : entries)
        list << QVariant(entry);
    return list;
}
