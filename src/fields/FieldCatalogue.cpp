/*
 * Builds each catalogue descriptor from its table row plus a few extra settings kept apart. The
 * macro table is expanded three times here: into constructors, into the list of rows, and into the
 * name comparisons of the factory. A constructor finds its row by class name and hands it to the
 * common base, which adds the picture, range and validation. Both lists are static locals, filled
 * on first use.
 */
#include "fields/FieldCatalogue.h"

#include <optional>

namespace {

// Settings beyond type, length, decimals and picture; only a few entries have any.
struct CatalogueExtras {
    const char* name;
    const char* description;        // of the class's own hyper-label
    std::optional<double> rangeMin;
    std::optional<double> rangeMax;
    const char* rangeMessage;       // description and help context of the range's message
    FIELDSPEC::Validation validation;
};

const QList<CatalogueExtras>& catalogueExtras()
{
    // Names are compared exactly, so an entry whose spelling differs from the table's is ignored
    // without notice.
    static const QList<CatalogueExtras> extras = {
        {"VELTO_FS_QUANTITY_DEC_2", "QUANTITY WITH 2 DECIMAL PLACES", {}, {}, nullptr, {}},
        {"VELTO_FS_PERCENT_STRICT", nullptr, 0.0, 100.0, "Πρέπει να είναι από 0 έως 100",
         [](const QVariant& value) {
             // Both bounds are included: 0 and 100 pass, 100.01 does not.
             const double number = value.toDouble();
             return number >= 0 && number <= 100;
         }},
    };
    return extras;
}

const CatalogueExtras* extrasOf(const char* name)
{
    for (const CatalogueExtras& extra : catalogueExtras())
        if (qstrcmp(extra.name, name) == 0)
            return &extra;
    return nullptr;
}

HyperLabel ownLabel(const VeltoFieldSpecDef& def)
{
    const CatalogueExtras* extra = extrasOf(def.name);
    HyperLabel label{QString::fromLatin1(def.name), QString(), QString(), QString()};
    if (extra && extra->description)
        label.description = QString::fromUtf8(extra->description);
    return label;
}

} // namespace

VeltoCatalogueSpec::VeltoCatalogueSpec(const VeltoFieldSpecDef& def)
    : FIELDSPEC(ownLabel(def), QChar::fromLatin1(def.type), def.length, def.decimals)
{
    // An empty picture is skipped like a null one, because setPicture would make hasPicture() true
    // even for an empty text.
    if (def.picture && *def.picture)
        setPicture(QString::fromUtf8(def.picture));
    const CatalogueExtras* extra = extrasOf(def.name);
    if (!extra)
        return;
    if (extra->rangeMin || extra->rangeMax) {
        std::optional<HyperLabel> message;
        if (extra->rangeMessage) {
            const QString text = QString::fromUtf8(extra->rangeMessage);
            message = HyperLabel{QString::fromLatin1(def.name), QString(), text, text};
        }
        SETRANGE(extra->rangeMin, extra->rangeMax, message);
    }
    if (extra->validation)
        SETVALIDATION(extra->validation);
}

namespace {

const VeltoFieldSpecDef& defOf(const char* name)
{
    // The names passed in are stringised from the same table as these rows, so the loop finds a
    // match; reaching the end would be undefined behaviour.
    for (const VeltoFieldSpecDef& def : veltoFieldSpecCatalogue())
        if (qstrcmp(def.name, name) == 0)
            return def;
    Q_UNREACHABLE();
}

} // namespace

#define VELTO_FS_DEFINE(Name, Type, Length, Decimals, Picture)                                     \
    Name::Name() : VeltoCatalogueSpec(defOf(#Name)) {}
VELTO_FS_CATALOGUE(VELTO_FS_DEFINE)
#undef VELTO_FS_DEFINE

const QList<VeltoFieldSpecDef>& veltoFieldSpecCatalogue()
{
#define VELTO_FS_ROW(Name, Type, Length, Decimals, Picture) {#Name, Type, Length, Decimals, Picture},
    static const QList<VeltoFieldSpecDef> catalogue = {VELTO_FS_CATALOGUE(VELTO_FS_ROW)};
#undef VELTO_FS_ROW
    return catalogue;
}

std::unique_ptr<FIELDSPEC> createVeltoFieldSpec(const QString& name)
{
    // The table's names are upper case, so " velto_fs_c10 " finds VELTO_FS_C10.
    const QString wanted = name.trimmed().toUpper();
#define VELTO_FS_CREATE(Name, Type, Length, Decimals, Picture)                                     \
    if (wanted == QLatin1String(#Name))                                                            \
        return std::make_unique<Name>();
    VELTO_FS_CATALOGUE(VELTO_FS_CREATE)
#undef VELTO_FS_CREATE
    return nullptr;
}
