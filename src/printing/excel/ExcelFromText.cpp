#include "printing/excel/ExcelFromText.h"

void VELTOEXCELFROMTEXT::INITCLASSVARIABLES(const QVariantList& params) {
    SETMAXRANGE(QStringLiteral("A1"), QStringLiteral("IV65536"));
    const QString workbookName =
        params.isEmpty() ? defaultFile(QStringLiteral("Xls")) : params.value(0).toString();
    if (!openTextFile(defaultFile(QStringLiteral("Txt"))))
        return;
    setSaveSettings();
    // Saving replaces a file of that name only once the new workbook is complete.
    if (!saveAs(xlsxName(workbookName)))
        LEXCELOPENED = false;
}
