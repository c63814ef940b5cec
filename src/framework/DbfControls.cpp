#include "framework/DbfControls.h"

#include <QHash>

#include "framework/ControlTable.h"
#include "framework/DbfServer.h"
#include "sql/SqlLiterals.h"

void loadDbfRecord(ControlTable& controls, const VELTODBSERVER& table) {
    QHash<QString, QVariant> row;
    for (int i = 1; i <= table.fieldCount(); ++i) {
        QVariant value = table.fieldGet(i);
        if (value.typeId() == QMetaType::QDate)
            value = DATE2SQL(value.toDate()); // the controls' stored form of a date
        else if (value.typeId() == QMetaType::Bool)
            value = value.toBool() ? 1 : 0;
        row.insert(table.fieldName(i).toUpper(), value);
    }
    controls.load(row);
}

void storeDbfChanges(const ControlTable& controls, VELTODBSERVER& table) {
    const QHash<QString, QVariant> changed = controls.changedValues();
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        const int pos = table.fieldPos(it.key());
        const QChar type = table.fieldType(pos);
        table.fieldPut(pos, type == u'D'   ? QVariant(SQL2DATE(it.value()))
                            : type == u'L' ? QVariant(it.value().toInt() != 0)
                                           : it.value());
    }
}
