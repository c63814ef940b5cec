// The field descriptor catalogue: every class carries its own settings and name.
#include <gtest/gtest.h>

#include "fields/FieldCatalogue.h"

namespace {

// Checks the field classes from three sides. First each catalogue row is compared with the object
// that createVeltoFieldSpec makes from its name, which proves that the two agree but not that
// their values are the intended ones. The second test therefore spells out the settings of some
// classes by hand, and the last one runs numbers through the range check of the strict percent
// class.
TEST(FieldSpecCatalogue, EveryClassIsNamedAfterItselfAndCreatedByName)
{
    const auto& catalogue = veltoFieldSpecCatalogue();
    // The exact number is part of the test: a class added to the catalogue or taken out of it
    // needs this figure changed too.
    ASSERT_EQ(catalogue.size(), 70);
    for (const VeltoFieldSpecDef& def : catalogue) {
        // Created from the name in small letters, while name() must return the catalogue's own
        // spelling; so letter case does not matter in the lookup.
        const auto spec = createVeltoFieldSpec(QString::fromLatin1(def.name).toLower());
        ASSERT_NE(spec, nullptr) << def.name;
        EXPECT_EQ(spec->name(), QLatin1String(def.name));
        EXPECT_EQ(spec->type(), QChar::fromLatin1(def.type)) << def.name;
        EXPECT_EQ(spec->length(), def.length) << def.name;
        EXPECT_EQ(spec->decimals(), def.decimals) << def.name;
        // no picture means no assignment at all, not an empty one
        EXPECT_EQ(spec->hasPicture(), def.picture != nullptr) << def.name;
        // These three hold for every class in the catalogue. One that sets a minimum length, is
        // required or brings its own caption fails here.
        EXPECT_EQ(spec->minLength(), -1);
        EXPECT_FALSE(spec->required());
        EXPECT_TRUE(spec->label().caption.isEmpty());
    }
    // An unknown name gives null, not some general class, so a caller has to check the result.
    EXPECT_EQ(createVeltoFieldSpec(QStringLiteral("VELTO_FS_NOSUCH")), nullptr);
    EXPECT_EQ(createVeltoFieldSpec(QStringLiteral("ASTHEN")), nullptr);
}

TEST(FieldSpecCatalogue, SettingsOfTheEntriesThatStandOut)
{
    // Each case owns its object. A unique_ptr cannot be copied, so the cases stand in a plain
    // array; a list filled from braces would have to copy them.
    struct Case {
        std::unique_ptr<FIELDSPEC> spec;
        char type;
        int length, decimals;
        const char* picture;
    };
    Case cases[] = {
        {std::make_unique<VELTO_FS_DATE>(), 'D', 8, 0, "99-99-9999"},
        {std::make_unique<VELTO_FS_EURO>(), 'N', 9, 2, "9,999,999.99"},
        {std::make_unique<VELTO_FS_10_2>(), 'N', 10, 2, "9,999,999.99"},
        {std::make_unique<VELTO_FS_9999_99_Z>(), 'N', 7, 2, "@Z9999.99"},
        {std::make_unique<VELTO_FS_999_Z>(), 'N', 3, 0, "@Z 999"},
        {std::make_unique<VELTO_FS_NUMERIC_PROTECT>(), 'N', 10, 0, "xxxxxxxxxx"},
        {std::make_unique<VELTO_FS_MEMO>(), 'M', 10, 0, nullptr},
        {std::make_unique<VELTO_FS_LOGIC>(), 'L', 1, 0, nullptr},
        {std::make_unique<VELTO_FS_MULTIMEDIA>(), 'X', 8, 0, nullptr},
        {std::make_unique<VELTO_FS_SQL_ID>(), 'N', 11, 0, "99999999999"},
        {std::make_unique<VELTO_FS_BA_CODE>(), 'N', 11, 0, "99999999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.spec->type(), QChar::fromLatin1(c.type)) << c.spec->name().toStdString();
        EXPECT_EQ(c.spec->length(), c.length) << c.spec->name().toStdString();
        EXPECT_EQ(c.spec->decimals(), c.decimals) << c.spec->name().toStdString();
        EXPECT_EQ(c.spec->hasPicture(), c.picture != nullptr);
        // The line before has already settled whether there is a picture, so the text is compared
        // only where one is expected.
        if (c.picture) {
            EXPECT_EQ(c.spec->picture(), QString::fromLatin1(c.picture));
        }
    }
    // equal settings, separate classes and names
    EXPECT_EQ(VELTO_FS_SQL_ID().name(), QStringLiteral("VELTO_FS_SQL_ID"));
    EXPECT_EQ(VELTO_FS_BA_CODE().name(), QStringLiteral("VELTO_FS_BA_CODE"));

    const VELTO_FS_QUANTITY_DEC_2 quantity;
    // The description is filled in while the caption stays empty; the two are set apart from each
    // other.
    EXPECT_EQ(quantity.label().description, QStringLiteral("QUANTITY WITH 2 DECIMAL PLACES"));
    EXPECT_TRUE(quantity.label().caption.isEmpty());
}

TEST(FieldSpecCatalogue, StrictPercentLetsZeroToHundredPass)
{
    const VELTO_FS_PERCENT_STRICT percent;
    ASSERT_TRUE(percent.rangeMessage().has_value());
    EXPECT_EQ(percent.rangeMessage()->description, QStringLiteral("Πρέπει να είναι από 0 έως 100"));
    EXPECT_EQ(percent.rangeMessage()->helpContext, QStringLiteral("Πρέπει να είναι από 0 έως 100"));
    EXPECT_EQ(percent.rangeMessage()->name, QStringLiteral("VELTO_FS_PERCENT_STRICT"));
    EXPECT_TRUE(percent.hasValidation());
    // The range check brings its own message, so hasValidation is true although there is no
    // validation message.
    EXPECT_FALSE(percent.validationMessage().has_value());
    // Both ends belong to the range: 0 and 100 pass, while -0.01 and 100.01 below fail.
    for (double ok : {0.0, 55.5, 100.0})
        EXPECT_TRUE(percent.PERFORMVALIDATIONS(ok)) << ok;
    for (double bad : {-0.01, 100.01, 250.0}) {
        QString message;
        // The pointer for the message may be left out, as in the loop above; when given, it
        // receives the text of the range message.
        EXPECT_FALSE(percent.PERFORMVALIDATIONS(bad, &message)) << bad;
        EXPECT_EQ(message, QStringLiteral("Πρέπει να είναι από 0 έως 100"));
    }
    // no other class checks a range
    EXPECT_TRUE(VELTO_FS_PERCENT().PERFORMVALIDATIONS(250.0));
}

} // namespace
