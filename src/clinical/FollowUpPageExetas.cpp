// The examinations page (TABCONTROLEXETAS): 38 laboratory values in six
// columns and a memo of other examinations, one row of Exetas per visit.
#include "clinical/FollowUpPageTable.h"

namespace {

// One laboratory value, turned into two controls by makeExetasPageDef: a label, and an edit bound
// to the table column. The array order is the screen order, so moving an entry moves its value on
// the page.
struct ExetasValue {
    const char* label;
    const char* caption;
    const char* edit;
    const char* column;
    // Number unless an entry says otherwise; ExOuroKal alone overrides it, with Text.
    FollowUpPiece piece = FollowUpPiece::Number;
};

// Top to bottom, column by column (6, 6, 6, 7, 7 and 6 values).
const ExetasValue EXETAS_VALUES[] = {
    {"FIXEDTEXT34", "Σ.ν", "EXSN", "ExSn"},
    {"FIXEDTEXT50", "Σ.μ.γ", "EXSMG", "ExSmg"},
    {"FIXEDTEXT35", "HbA1C", "EXHBARC", "ExHbarc"},
    {"FIXEDTEXT36", "Γ.Αιμ.Λ.", "EXGENAIMA", "ExGenAima"},
    {"FIXEDTEXT65", "Αιμοπ.", "EXATMOPET", "ExAtmopet"},
    {"FIXEDTEXT37", "Ht", "EXHT", "ExHt"},
    {"FIXEDTEXT64", "Hb", "EXHB", "ExHb"},
    {"FIXEDTEXT38", "Ε.Β.", "EXGENOUR", "ExGenour"},
    {"FIXEDTEXT53", "Ούρο", "EXOUROKAL", "ExOuroKal", FollowUpPiece::Text},
    {"FIXEDTEXT39", "Ουρία", "EXOURIA", "ExOuria"},
    {"FIXEDTEXT54", "Κρεατ.", "EXKREAT", "ExKreat"},
    {"FIXEDTEXT40", "Καθ.Κρ.", "EXKATHKRE", "ExKathkre"},
    {"FIXEDTEXT58", "GFR", "EXGFR", "ExGfr"},
    {"FIXEDTEXT41", "Na", "EXNATRIO", "ExNatrio"},
    {"FIXEDTEXT63", "K", "EXKALIO", "ExKalio"},
    {"FIXEDTEXT42", "SGOT", "EXSGOT", "ExSgot"},
    {"FIXEDTEXT62", "SGPT", "EXSGPT", "ExSgpt"},
    {"FIXEDTEXT43", "γGT", "EXGGT", "ExGgt"},
    {"FIXEDTEXT57", "ΑΛΦΩ", "EXAF", "ExAf"},
    {"FIXEDTEXT44", "Λευκώμ.", "EXLEYKOM", "ExLeykom"},
    {"FIXEDTEXT52", "Λευ/τίνη", "EXLEYTINI", "ExLeytini"},
    {"FIXEDTEXT45", "Ουρ.Οξύ", "EXOURIKO", "ExOuriko"},
    {"FIXEDTEXT59", "Τριγλ.", "EXTRIGLI", "ExTrigLi"},
    {"FIXEDTEXT46", "Χοληστ.", "EXXOLIST", "ExXolist"},
    {"TXTCA", "Ca", "EXCA", "ExCa"},
    {"FIXEDTEXT60", "Lp-a", "EXLP_A", "ExLp_a"},
    {"FIXEDTEXT47", "HDL", "EXHDL", "ExHdl"},
    {"FIXEDTEXT55", "LDL", "EXLDL", "ExLdl"},
    {"FIXEDTEXT48", "ApoA", "EXAPOA", "ExApoa"},
    {"FIXEDTEXT61", "ApoB", "EXAPOB", "ExApob"},
    {"FIXEDTEXT49", "ΜΛ 24h", "EXML24H", "ExMl24H"},
    {"TXTP", "P", "EXP", "ExP"},
    {"FIXEDTEXT56", "ΜΛ 8h", "EXML8H", "ExMl8H"},
    {"FIXEDTEXT51", "a/c", "EXHBAR", "ExHbar"},
    {"TXTT3", "T3", "EXT3", "ExT3"},
    {"TXTT4", "T4", "EXT4", "ExT4"},
    {"TXTFT4", "FT4", "EXFT4", "ExFT4"},
    {"TXTTSH", "TSH", "EXTSH", "ExTSH"},
};
// The sizes must add up to the number of entries above, now 38. A larger sum reads past the end of
// the array, a smaller one leaves the last values off the page, and nothing checks it.
constexpr int EXETAS_COLUMN_SIZES[] = {6, 6, 6, 7, 7, 6};

FollowUpPageDef makeExetasPageDef()
{
    // EXSN, the first edit of the first column, takes the focus after New.
    FollowUpPageDef def{"TABCONTROLEXETAS", "EXETAS", "ExDate", "ExDoctor", 1, "EXSN", {}};
    def.controls << FollowUpControl{"GROUPBOX1", FollowUpPiece::Frame, "", nullptr, nullptr, 0, 0};
    // Runs on through all columns while row starts again at 0 in each. ExAf is entry 18, after
    // three columns of 6, so it comes out as column 3, row 0.
    int value = 0;
    for (int column = 0; column < int(std::size(EXETAS_COLUMN_SIZES)); ++column)
        for (int row = 0; row < EXETAS_COLUMN_SIZES[column]; ++row, ++value) {
            const ExetasValue& v = EXETAS_VALUES[value];
            // Each value column takes two grid columns, the label in the even one and the edit in
            // the odd one: value column 3 fills grid columns 6 and 7. The label has no table
            // column, so only the edit holds data.
            def.controls << FollowUpControl{v.label, FollowUpPiece::Label, v.caption, nullptr, "GROUPBOX1", row,
                                            2 * column}
                         << FollowUpControl{v.edit, v.piece, v.caption, v.column, "GROUPBOX1", row, 2 * column + 1};
        }
    def.controls << FollowUpControl{"GROUPBOX2", FollowUpPiece::Frame, "Αλλες Εξετάσεις", nullptr, nullptr, 1, 0}
                 << FollowUpControl{"EXMEMO", FollowUpPiece::Memo, "Αλλες Εξετάσεις", "ExMemo", "GROUPBOX2", 0, 0};
    return def;
}

} // namespace

const FollowUpPageDef& exetasPageDef()
{
    // Built at the first call and kept until the program ends, so the reference stays valid. The
    // page table calls this while static objects are still being initialized, and a local static
    // does not depend on the order of the source files.
    static const FollowUpPageDef def = makeExetasPageDef();
    return def;
}
