/*
 * Finds and deletes the records in detail tables that carry a given master key. Both entry points
 * open a table object of their own for each definition, place it with seekDetail and walk forward,
 * asking dbfDetailBelongs about each record. With an order active the walk ends at the first
 * record of another key; without one it reads the table to its end.
 */
#include "framework/DbfDetails.h"

#include <memory>
#include <vector>

#include "core/MessageBox.h"
#include "framework/DbfServer.h"

QVariant dbfDetailSeekKey(const QVariant& masterKey, const DbfDetailDefinition& detail) {
    if (detail.keyLength <= 0)
        return masterKey;
    // Any fraction is dropped and the number padded on the left: key 42 with prefix "A" and
    // keyLength 6 gives "A" followed by four blanks and "42".
    return detail.prefix +
           QString::number(qint64(masterKey.toDouble())).rightJustified(detail.keyLength, u' ');
}

bool dbfDetailBelongs(VELTODBSERVER& table, const QVariant& masterKey,
                      const DbfDetailDefinition& detail) {
    if (table.eof())
        return false;
    const QVariant value = table.fieldGet(detail.keyField);
    switch (value.typeId()) {
    case QMetaType::QString:
        // Both sides are trimmed, so the blanks that pad a character field or a right-aligned
        // number do not spoil the match.
        return value.toString().trimmed() ==
               dbfDetailSeekKey(masterKey, detail).toString().trimmed();
    case QMetaType::QDate:
        return value.toDate() == masterKey.toDate();
    default:
        return value.toDouble() == masterKey.toDouble();
    }
}

namespace {

std::unique_ptr<VELTODBSERVER> openDetail(const DbfDetailDefinition& detail) {
    std::unique_ptr<VELTODBSERVER> table(createDbfTable(detail.tableClass));
    if (table && detail.order > 0)
        table->setOrder(detail.order);
    return table;
}

bool seekDetail(VELTODBSERVER& table, const QVariant& masterKey,
                const DbfDetailDefinition& detail) {
    if (table.order() > 0)
        table.seek(dbfDetailSeekKey(masterKey, detail), detail.keyLength > 0);
    else
        table.goTop(); // no order: walk the table
    return true;
}

} // namespace

bool CHECKFORDETAILS(const QVariant& masterKey, const DbfDetails& details) {
    for (const DbfDetailDefinition& detail : details) {
        std::unique_ptr<VELTODBSERVER> table = openDetail(detail);
        if (!table)
            return true;
        // The seek's outcome is not asked for: if it rests on another key, the first pass of the
        // loop finds that out and leaves.
        seekDetail(*table, masterKey, detail);
        for (; !table->eof(); table->skip(1)) {
            const bool belongs = dbfDetailBelongs(*table, masterKey, detail);
            if (belongs && (!detail.condition || detail.condition(*table)))
                return true;
            if (!belongs && table->order() > 0)
                break; // past the key in its order
        }
    }
    return false;
}

bool DELETEDETAILRECORDS(const QVariant& masterKey, const DbfDetails& details) {
    // Every record of the key, in every detail table, is locked before any is
    // deleted: when another workstation holds one of them, the user is told
    // once and nothing is deleted, so a cascade is never left half done.
    struct Held {
        std::unique_ptr<VELTODBSERVER> table;
        QList<qint64> records;
    };
    std::vector<Held> held;
    const auto releaseAll = [&held] {
        for (Held& h : held)
            h.table->unlock();
    };
    for (const DbfDetailDefinition& detail : details) {
        Held h{openDetail(detail), {}};
        // No lock has been taken yet at this point, so there is nothing to release.
        if (!h.table)
            return false;
        seekDetail(*h.table, masterKey, detail);
        for (; !h.table->eof(); h.table->skip(1)) {
            if (dbfDetailBelongs(*h.table, masterKey, detail))
                h.records << h.table->recNo();
            else if (h.table->order() > 0)
                break; // past the key in its order
        }
        // The table object is kept along with its record numbers, because the locks taken below
        // must last until the deletions.
        held.push_back(std::move(h));
    }
    for (Held& h : held)
        for (const qint64 record : std::as_const(h.records))
            if (!h.table->goTo(record) || !h.table->rlock()) {
                releaseAll();
                VELTOWARNINGBOX(QStringLiteral("H εγγραφή είναι κλειδωμένη. Δεν θα γίνει διαγραφή"));
                return false;
            }
    bool all = true;
    for (Held& h : held) {
        // The locking pass left the table on its last record, so each one is visited again by
        // number. A key without detail records passes through both loops and gives true.
        for (const qint64 record : std::as_const(h.records))
            if (!h.table->goTo(record) || !h.table->deleteRecord())
                all = false;
        h.table->unlock();
    }
    return all;
}
