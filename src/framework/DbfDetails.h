// Detail records of a DBF master record: whether any exist (a master with
// details may not be deleted) and their deletion when a new master record is
// given up. Each definition names a registered DBF table class, the key field
// that holds the master key and the order on it.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class VELTODBSERVER;

struct DbfDetailDefinition {
    QString tableClass;
    QString keyField;
    int order = 0;
    // 0: the master key is sought as it stands; otherwise as a number text of
    // this length (right-aligned), after `prefix`, with a soft seek.
    int keyLength = 0;
    // A record counts only when this holds (none: every record with the key).
    std::function<bool(VELTODBSERVER&)> condition;
    QString prefix;
};
using DbfDetails = QList<DbfDetailDefinition>;

// The text or value sought in a detail table for a master key.
QVariant dbfDetailSeekKey(const QVariant& masterKey, const DbfDetailDefinition& detail);
// Whether the current record of `table` belongs to the master key.
bool dbfDetailBelongs(VELTODBSERVER& table, const QVariant& masterKey,
                      const DbfDetailDefinition& detail);

// True as soon as one definition finds a record of the key; false for none.
// A table that cannot be opened counts as holding details (nothing is deleted
// on a guess).
bool CHECKFORDETAILS(const QVariant& masterKey, const DbfDetails& details);
// Deletes the records of the key in every detail table. All of them are
// locked first: when another workstation holds one, the user is told once,
// nothing is deleted and the answer is false. Records of other keys are never
// touched.
bool DELETEDETAILRECORDS(const QVariant& masterKey, const DbfDetails& details);
