#include "framework/DbfDetails.h"

#include <memory>

#include "framework/DbfServer.h"

QVariant dbfDetailSeekKey(const QVariant& masterKey, const DbfDetailDefinition& detail) {
    if (detail.keyLength <= 0)
        return masterKey;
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
    for (const DbfDetailDefinition& detail : details) {
        std::unique_ptr<VELTODBSERVER> table = openDetail(detail);
        if (!table)
            return false;
        for (;;) {
            seekDetail(*table, masterKey, detail);
            if (table->order() == 0)
                while (!table->eof() && !dbfDetailBelongs(*table, masterKey, detail))
                    table->skip(1);
            if (!dbfDetailBelongs(*table, masterKey, detail))
                break;
            if (!table->VELTODELETE())
                return false; // locked elsewhere: no second try, no other key
        }
    }
    return true;
}
