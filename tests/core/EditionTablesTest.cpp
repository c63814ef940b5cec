// Tables chosen by the edition: the tax document lists, the settings and users
// table names, and the request-address escaping of Greek text.
#include <gtest/gtest.h>

#include "core/AppSettings.h"
#include "core/EditionFunctions.h"
#include "core/TaxDocumentTypes.h"
#include "core/Utf8Conversion.h"

namespace {

// The edition lives in globals that every test here changes. TearDown puts the id back, turns the
// device edition off and then reloads the lists, in that order, because the lists are built from
// both settings.
class EditionTables : public testing::Test {
protected:
    // googletest builds a new fixture object for each test, so this reads the id before the test
    // body changes it.
    int saved = AppSettings.applicationId;
    void TearDown() override {
        AppSettings.applicationId = saved;
        AppSignerDeviceEdition = false;
        SIGNER_LOAD_PARASTATIKA_DATA();
    }
};

TEST_F(EditionTables, TaxDocumentListsByEdition) {
    // Codes and names pair up through the number: "173" and the first name both carry 11.
    const QList<SignerPair> codes = {{"173", 11}, {"175", 13}, {"215", 4}};
    const QList<SignerPair> names = {{"ΑΠΟΔΕΙΞΗ ΛΙΑΝΙΚΩΝ ΣΥΝΑΛΛΑΓΩΝ", 11},
                                     {"ΑΠΟΔΕΙΞΗ ΕΠΙΣΤΡΟΦΗΣ ΛΙΑΝΙΚΩΝ ΣΥΝΑΛΛΑΓΩΝ", 13},
                                     {"ΕΙΔΙΚΟ ΑΚΥΡΩΤΙΚΟ ΣΤΟΙΧΕΙΟ", 4}};
    struct Case {
        int id;
        bool deviceEdition;
        bool filled;
    };
    // Ids 13 and 11 have the lists as they are, id 2 only in the device edition, and id 7 not even
    // then. Loading reports success for empty lists too.
    for (const Case c : {Case{14, false, false}, Case{13, false, true}, Case{11, false, true},
                         Case{2, false, false}, Case{2, true, true}, Case{7, true, false}}) {
        AppSettings.applicationId = c.id;
        AppSignerDeviceEdition = c.deviceEdition;
        ASSERT_TRUE(SIGNER_LOAD_PARASTATIKA_DATA());
        EXPECT_EQ(SignerParastatikaCodes, c.filled ? codes : QList<SignerPair>{}) << c.id;
        EXPECT_EQ(SignerParastatikaNames, c.filled ? names : QList<SignerPair>{}) << c.id;
        EXPECT_EQ(SignerParastatika.size(), c.filled ? 3 : 0) << c.id;
    }
    AppSettings.applicationId = 13;
    SIGNER_LOAD_PARASTATIKA_DATA();
    // The lists are global, so a load that did not clear them first would leave 6 entries here
    // instead of 3.
    SIGNER_LOAD_PARASTATIKA_DATA();
    EXPECT_EQ(SignerParastatika.size(), 3) << "a second call rebuilds, never appends";
    EXPECT_EQ(SignerParastatika[2].abbreviation, "ΕΙΔ.ΑΚ.ΣΤ.");
}

TEST_F(EditionTables, SettingsAndUsersTableNames) {
    struct Case {
        int id;
        const char* table;
        const char* key;
    };
    // An id can have a table without a key field, as 3 and 7 do, or neither, as 14 and 11.
    const Case cases[] = {{14, "", ""},       {2, "CompDat", "CID"}, {3, "Params", ""},
                          {7, "General", ""}, {10, "Num", "ID"},     {13, "GenSet", "ID"},
                          {11, "", ""}};
    for (const Case& c : cases) {
        AppSettings.applicationId = c.id;
        EXPECT_EQ(VELTOGETGLOBALSETTINGSTABLENAME(), QString::fromUtf8(c.table)) << c.id;
        EXPECT_EQ(VELTOGETGLOBALSETTINGSIDFIELDNAME(), QString::fromUtf8(c.key)) << c.id;
        EXPECT_EQ(VELTOGETUSERSTABLENAME(), "") << c.id;
    }
}

// The text is trimmed, put in capitals without accents and then escaped byte by byte. Greek
// capitals take two bytes in UTF-8, so Ο becomes %CE%9F and both ά and Ά become %CE%91. Blanks
// inside are all kept, two giving %20%20. The percent sign itself becomes %25, or a reader would
// take it for the start of an escape.
TEST(Utf8Conversion, EveryByteOfGreekAndEveryMeaningfulSignIsEscaped) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"ΟΔΟΣ 5", "%CE%9F%CE%94%CE%9F%CE%A3%205"},
        {"  οδός  Άλφα ", "%CE%9F%CE%94%CE%9F%CE%A3%20%20%CE%91%CE%9B%CE%A6%CE%91"},
        {"ά Ά ς ω", "%CE%91%20%CE%91%20%CE%A3%20%CE%A9"},
        {"Ρ Σ", "%CE%A1%20%CE%A3"},
        {"abc-1.2_3~", "ABC-1.2_3~"},
        {"A&B#C%D", "A%26B%23C%25D"},
        {"x=1/2?y", "X%3D1%2F2%3FY"},
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VELTOCONVERTSTRINGTOUTF8(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped))
            << c.text;
}

} // namespace
