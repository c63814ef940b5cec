#include "patients/RelatedTabBrowser.h"

#include <QHeaderView>

#include "core/ClassRegistry.h"
#include "framework/CodeTables.h"
#include "sql/SqlCondition.h"
#include "sql/SqlLiterals.h"
#include "lookup/LookupArrays.h"

TOLVARIN_REGISTER_CLASS(RELATEDTABBROWSER, VELTOBBROWSER, QWidget)

namespace {

constexpr RelatedTabKind KINDS[] = {
    {1, "TABCONTROLEXETAS", "Exetas", "ExDate", "ExDoctor"},
    {2, "TABCONTROLCURE", "Cure", "CDate", "CDoctor"},
    {3, "TABCONTROLMACAGIA", "Agia", "AgDate", "AgDoctor"},
    {4, "TABCONTROLKLINEIK", "KlPict", "KDate", "KDoctor"},
    {5, "TABCONTROLNEFR", "Nefro", "NDate", "NDoctor"},
    {6, "TABCONTROLNEURO", "Neuro", "NeDate", "NeDoctor"},
    {7, "TCOFTHALM", "Oftalm", "ODate", "ODoctor"},
};

} // namespace

const RelatedTabKind* relatedTabKind(int kind)
{
    return kind >= 1 && kind <= 7 ? &KINDS[kind - 1] : nullptr;
}

GridProfile relatedTabProfile(int kind)
{
    const RelatedTabKind* k = relatedTabKind(kind);
    if (!k)
        return {};
    const QString date = QString::fromLatin1(k->dateColumn);
    const QString doctor = QString::fromLatin1(k->doctorColumn);
    return {
        {QStringLiteral("Ημερ/νία"),
         [date](const GridRecord& row, const QVariant&) -> QVariant {
             // An empty date shows as nothing, not as the picture's separators.
             const QDate day = SQL2DATE(row.value(date));
             return day.isValid() ? day.toString(QStringLiteral("dd-MM-yyyy")) : QString();
         },
         11}, // the whole date in the program's font
        // Looked up at every drawing, so a reloaded doctors' array shows at once.
        {QStringLiteral("Ιατρός"),
         [doctor](const GridRecord& row, const QVariant&) -> QVariant {
             return FHN(row.value(doctor), AppDoctorsArray());
         },
         11},
    };
}

bool RELATEDTABBROWSERSETUP(VELTOBBROWSER* grid, int kind, const QVariant& patientCode)
{
    const RelatedTabKind* k = relatedTabKind(kind);
    if (!grid || !k)
        return false;
    // The table and columns are the program's own constants; the condition on
    // the patient applies around the select, which the servers push into it.
    auto source = std::make_shared<SqlStatementSource>(
        QStringLiteral("SELECT ID, ACode, %1, %2 FROM %3")
            .arg(QLatin1String(k->dateColumn), QLatin1String(k->doctorColumn), QLatin1String(k->table)),
        SqlCondition::equals(QStringLiteral("ACode"), patientCode));
    source->setOrderBy(QStringLiteral("%1 DESC, ID DESC").arg(QLatin1String(k->dateColumn)));
    grid->SETDATAPROFILE(source, relatedTabProfile(kind));
    grid->horizontalHeader()->setStretchLastSection(true);
    return true;
}
