#include "framework/DbfControls.h"

#include <QHash>
#include <QLineEdit>

#include "framework/ControlTable.h"
#include "framework/DbfServer.h"
#include "gui/TextLimit.h"
#include "sql/SqlLiterals.h"

void loadDbfRecord(ControlTable& controls, const VELTODBSERVER& table) {
    // A text edit bound to a character field takes no more than the field
    // holds, as typed and as pasted (a limit of its own stays).
    for (const ControlSpec& spec : controls.specs()) {
        auto* edit = qobject_cast<QLineEdit*>(controls.widget(spec.name));
        const int pos = spec.column.isEmpty() ? 0 : table.fieldPos(spec.column);
        if (edit && spec.kind == ControlKind::Text && pos > 0 && table.fieldType(pos) == u'C' && textLimit(edit) == 0 &&
            edit->inputMask().isEmpty())
            limitTextLength(edit, table.fieldLength(pos));
    }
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
