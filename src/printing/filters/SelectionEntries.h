// What the AND/OR/NOT selection dialogs and the value picker share: entries
// {text, id} whose texts may carry levels separated by "/", and the group
// entries ("Group [...]", id -1) that stand for every entry under a path.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

using EntryList = QList<QVariantList>;
// The three relation lists of a selection: {AND, OR, NOT}.
using RelationLists = QList<EntryList>;

inline constexpr int SELECTION_GROUP_ID = -1;
inline const QString SELECTION_GROUP_MARK = QStringLiteral("[...]");
inline const QString SELECTION_LEVEL_SEPARATOR = QStringLiteral("/");
// The caller kind by which the AND/OR/NOT dialogs identify themselves to the picker.
inline constexpr int SELECTION_CALLER_ANDORNOT = 1;

// The entries of one level: entries without a further level unchanged (text
// trimmed), one group entry "Group [...]" per first level. Ids stay as given
// (text ids when `charIds`), groups get -1 (or "-1"). A blank entry (a lookup
// list's "none" row) is left out.
EntryList selectionLevelList(const EntryList& entries, bool charIds);

// The text of the first entry whose id equals `id` (text ids compared trimmed);
// "" for an empty id, the deleted-entry text of the interface language when none matches.
QString FINDHELPNAME(const QVariant& id, const EntryList& entries);

// The ids of the entries whose text begins with `prefix` (e.g. "A/"), in order.
QVariantList selectionGroupMembers(const QString& prefix, const EntryList& entries);

// The path of a group entry's text: the marks removed, trimmed.
QString selectionGroupPath(const QString& groupText);

// An array of {text, id} pairs as entries, and back.
EntryList entryList(const QVariant& pairs);
QVariantList variantList(const EntryList& entries);

// A selection as the array the callers keep: {AND, OR, NOT}, each a list of entries.
QVariant relationArray(const RelationLists& lists);
// The lists of such an array; none when it is not an array of exactly three lists.
std::optional<RelationLists> relationLists(const QVariant& selection);
