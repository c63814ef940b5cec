// Lookup arrays of the DBF code tables ({name, code} rows after a blank first
// row, or {name} rows), the name of a code in such an array, and logical
// values as display text. Plain functions without state.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "framework/DbfTableClass.h"

// Code-table lists show the second-language name where a table has one.
inline bool AppForeignCodeNames = false;

// The name of `code` in an array of {name, code} rows: texts compare trimmed,
// other values exactly; an unset code (null, 0, blank) gives "", a code no
// row holds "<Deleted>" in the interface language.
QString FINDHELPNAME(const QVariant& code, const QVariantList& array);
inline QString FHN(const QVariant& code, const QVariantList& array) {
    return FINDHELPNAME(code, array);
}

// The F_CODE / F1_NAME rows of a DBF code table accepted by `filter` (none:
// every record), in the table's order; empty when the table cannot be opened.
QVariantList FILLDBFBA(const DbfTableClass& tableClass, bool namesOnly = false,
                       const DbfRecordTest& filter = {});
// The same over the code and name fields the caller names.
QVariantList FILLDBFBACUSTOM(const DbfTableClass& tableClass, const QString& codeField,
                             const QString& nameField, bool namesOnly = false,
                             const DbfRecordTest& filter = {},
                             std::optional<bool> keepFirstName = std::nullopt);

// "YES"/"NO" (style "YES") or "HAS"/"HAS NOT" (style "HAS"), Greek unless
// English is forced; false gives "" when `emptyWhenFalse`.
QString SHOWLOGICVALUE(const QVariant& value, const QString& style, bool emptyWhenFalse = false);
