// Lookup arrays of the code tables: {name, identifier} pairs (or {name} alone)
// in the server's row order, after a blank first entry that stands for no choice.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// SELECT BaID, BANAME FROM table [WHERE condition]. Table and condition come
// from the program's own constants. An empty list when the select failed.
QVariantList FILLSQLBA(const QString& table, bool namesOnly = false, const QString& condition = QString());
QVariantList FILLSQLBACUSTOM(const QString& table, const QString& idColumn, const QString& nameColumn,
                             bool namesOnly = false, const QString& condition = QString());
// The name of the first entry whose identifier is `id`; blanks as long as the
// first entry's name for 0; empty for a null identifier or one not found.
QString FINDSQLBANAME(const QVariant& id, const QVariantList& array);
