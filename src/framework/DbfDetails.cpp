#include "framework/DbfDetails.h"

#include <memory>
#include <vector>

#include "core/MessageBox.h"
#include "core/VariantValues.h"

namespace {

// The field's value as the master key compares with it: texts with their blanks.
QVariant detailValue(const DbfTable& table, const QString& fieldName) {
    const int position = table.fieldPos(fieldName);
    if (position == 0)
        return {};
    const QVariant value = table.fieldGet(position);
    const DbfField field = table.field(position);
    if (field.type == QLatin1Char('C') && value.typeId() == QMetaType::QString)
        return value.toString().leftJustified(field.length, QLatin1Char(' '));
    return value;
}

bool keysEqual(const QVariant& fieldValue, const QVariant& key) {
    if (isNumberValue(key) || isNumberValue(fieldValue))
        return isNumberValue(key) && isNumberValue(fieldValue) &&
               key.toDouble() == fieldValue.toDouble();
    return fieldValue.typeId() == key.typeId() && fieldValue == key;
}

bool softSeekOf(const DbfDetail& detail) {
    return detail.keyWidth != 0;
}

// Opens the row's table on the first record of the key; null when it cannot be opened.
std::unique_ptr<DbfTable> positioned(const QVariant& key, const DbfDetail& detail) {
    std::unique_ptr<DbfTable> table = detail.tableClass ? detail.tableClass() : nullptr;
    if (!table || !table->isOpen())
        return nullptr;
    table->setOrder(detail.order);
    table->goTop();
    if (detail.keyWidth != 0 || key.isValid())
        table->seek(detail.keyWidth != 0 ? QVariant(dbfDetailSeekText(key, detail)) : key,
                    softSeekOf(detail));
    return table;
}

bool onKey(const DbfTable& table, const QVariant& key, const DbfDetail& detail) {
    return !table.eof() && keysEqual(detailValue(table, detail.keyField), key);
}

} // namespace

QString dbfDetailSeekText(const QVariant& key, const DbfDetail& detail) {
    if (detail.keyWidth == 0)
        return key.toString();
    const double number = key.toDouble();
    const QString digits = number == double(qint64(number)) ? QString::number(qint64(number))
                                                            : QString::number(number, 'f');
    QString text = digits.rightJustified(detail.keyWidth, QLatin1Char(' '), true);
    if (detail.prefix && !detail.prefix->isEmpty())
        text.prepend(*detail.prefix);
    return text;
}

bool CHECKFORDETAILS(const QVariant& key, const DbfDetails& details) {
    for (const DbfDetail& detail : details) {
        std::unique_ptr<DbfTable> table = positioned(key, detail);
        if (!table)
            continue;
        bool found = false;
        if (!detail.condition || detail.prefix) {
            found = onKey(*table, key, detail);
        } else {
            for (; onKey(*table, key, detail); table->skip()) {
                if (detail.condition(*table)) {
                    found = true;
                    break;
                }
            }
        }
        table->close();
        if (found)
            return true;
    }
    return false;
}

bool DELETEDETAILRECORDS(const QVariant& key, const DbfDetails& details) {
    // Every record of the key is locked before any is deleted, so a record
    // another workstation holds leaves the whole cascade undone.
    struct Locked {
        std::unique_ptr<DbfTable> table;
        QList<qint64> records;
    };
    std::vector<Locked> locked;
    bool refused = false;
    bool lockedElsewhere = false;
    for (const DbfDetail& detail : details) {
        Locked entry{positioned(key, detail), {}};
        if (!entry.table) {
            refused = true; // the table layer could not open it
            break;
        }
        for (; onKey(*entry.table, key, detail); entry.table->skip()) {
            if (!entry.table->lockRecord()) {
                refused = lockedElsewhere = true;
                break;
            }
            entry.records << entry.table->recNo();
        }
        locked.push_back(std::move(entry));
        if (refused)
            break;
    }
    if (refused) {
        for (Locked& entry : locked)
            entry.table->close();
        if (lockedElsewhere)
            VELTOWARNINGBOX(QStringLiteral("H εγγραφή είναι κλειδωμένη. Δεν θα γίνει διαγραφή"));
        return false;
    }
    bool ok = true;
    for (Locked& entry : locked) {
        for (const qint64 record : entry.records) {
            if (!entry.table->goTo(record) || !entry.table->deleteRecord() ||
                !entry.table->commit())
                ok = false;
        }
        if (!entry.table->close())
            ok = false;
    }
    return ok;
}
