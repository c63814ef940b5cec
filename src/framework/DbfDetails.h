// Detail records of a DBF master record: whether other DBF tables still hold
// records that refer to its key, and deleting them.
//
// The key is compared with the detail field exactly: numbers by value, texts
// with their full length (a C field is read with its blanks to the field's
// width). Each table is opened for the call and closed again.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "framework/DbfTableClass.h"

struct DbfDetail {
    DbfTableClass tableClass;
    QString keyField; // the detail field that holds the master's key
    int order = 0;    // index order keyed on the master key (behind the prefix)
    int keyWidth =
        0; // 0: seek the key itself; else its number right-aligned in this width, soft seek
    DbfRecordTest condition; // the record must also pass it (check only; not with a prefix)
    std::optional<QString>
        prefix; // put before the width-formatted key; a row with one has no condition
};
using DbfDetails = QList<DbfDetail>;

// True when a detail table holds a record of the key (passing the row's condition).
bool CHECKFORDETAILS(const QVariant& key, const DbfDetails& details);

// Deletes every detail record of the key. All records are locked first: when
// another workstation holds one of them, the user is told and nothing is
// deleted. False when anything was left undeleted.
bool DELETEDETAILRECORDS(const QVariant& key, const DbfDetails& details);

// The text sought for a key under a definition row (exposed for tests).
QString dbfDetailSeekText(const QVariant& key, const DbfDetail& detail);
