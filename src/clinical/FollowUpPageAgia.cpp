// The large-vessel page: pulses, triplex and the ankle-brachial index of the
// left ("Α") and right ("Δ") side on the left; five conditions or examinations,
// each with a mark, a year and a comment, on the right; free comments below.
//
// Stored rows keep the ultrasound's year and comment in AGdspDEtos and
// AGDspDComment, and the index's one year (both sides) in AGdspAEtos.
#include "clinical/FollowUpPageTable.h"

namespace {

constexpr const char* agiaFindings = "GROUPBOX1";
constexpr const char* agiaComments = "GROUPBOX2";

// One row on the right: a label, the mark, "Ετος" and the year, the comment.
struct AgiaCondition {
    const char* label;
    const char* caption;
    const char* mark;
    const char* markColumn;
    const char* yearLabel;
    const char* year;
    const char* yearColumn;
    const char* comment;
    const char* commentColumn;
};

// clang-format off
const AgiaCondition AGIA_CONDITIONS[] = {
    {"SC_AGSN", "ΣΝ", "AGSN", "AGsn", "SC_AGKOPETOS", "AGSNETOS", "AGsnEtos", "AGSNCOMMENT", "AGSnComment"},
    {"SC_AGAEE", "ΑΕΕ", "AGAEE", "AGAee", "SC_AGAEEETOS", "AGAEEETOS", "AGAeeetos", "AGAEECOMMENT", "AGAeeComment"},
    {"SC_AGTH", "Σπινθηρογράφημα TH", "AGTH", "AGth", "SC_AGAEEETOS1", "AGTHETOS", "AGthetos", "AGTHCOMMENT",
     "AGThComment"},
    {"SC_AGKOPOSI", "Δοκιμασία Κοπώσεως", "AGKOPOSI", "AGKoposi", "SC_AGKOPETOS1", "AGKOPETOS", "AGkopetos",
     "AGKOPCOMMENT", "AGKopComment"},
    {"SC_AGKOPOSI1", "Υπερηχογράφημα", "AGYPERIHOG", "AGYperihog", "SC_AGKOPETOS2", "AGDSPDETOS", "AGdspDEtos",
     "AGDSPDCOMMENT", "AGDspDComment"},
};
// clang-format on

FollowUpPageDef agiaDefinition()
{
    using P = FollowUpPiece;
    // A new visit leaves the focus where it was.
    // clang-format off
    FollowUpPageDef def{
        "TABCONTROLMACAGIA", "AGIA", "AGDate", "AGDoctor", 3, nullptr,
        {
            {"GROUPBOX1", P::Frame, nullptr, nullptr, nullptr, 0, 0},
            // Left: both sides under their headings.
            {"FIXEDTEXT2", P::Label, "Α", nullptr, agiaFindings, 0, 1},
            {"FIXEDTEXT3", P::Label, "Δ", nullptr, agiaFindings, 0, 2},
            {"SC_AGSFIXISA", P::Label, "Σφύξεις", nullptr, agiaFindings, 1, 0},
            {"AGSFIXISA", P::Check, nullptr, "AGSfixisa", agiaFindings, 1, 1},
            {"AGSFIXISD", P::Check, nullptr, "AGSfixisd", agiaFindings, 1, 2},
            {"SC_AGTRIPLEXA", P::Label, "Triplex", nullptr, agiaFindings, 2, 0},
            {"AGTRIPLEXA", P::Check, nullptr, "AGTriplexa", agiaFindings, 2, 1},
            {"AGTRIPLEXD", P::Check, nullptr, "AGTriplexd", agiaFindings, 2, 2},
            {"SC_AGDSP", P::Label, "Δ.Σ.Π.", nullptr, agiaFindings, 3, 0},
            {"AGDSPA", P::Text, nullptr, "AGdspA", agiaFindings, 3, 1},
            {"AGDSPD", P::Text, nullptr, "AGdspD", agiaFindings, 3, 2},
            {"SC_AGKOPETOS3", P::Label, "Ετος", nullptr, agiaFindings, 3, 3},
            {"AGDSPAETOS", P::Number, nullptr, "AGdspAEtos", agiaFindings, 3, 4},
        }};
    // clang-format on
    // Right, after a gap column: each condition's row.
    int row = 0;
    for (const AgiaCondition& c : AGIA_CONDITIONS) {
        def.controls << FollowUpControl{c.label, P::Label, c.caption, nullptr, agiaFindings, row, 6}
                     << FollowUpControl{c.mark, P::Check, nullptr, c.markColumn, agiaFindings, row, 7}
                     << FollowUpControl{c.yearLabel, P::Label, "Ετος", nullptr, agiaFindings, row, 8}
                     << FollowUpControl{c.year, P::Number, nullptr, c.yearColumn, agiaFindings, row, 9}
                     << FollowUpControl{c.comment, P::Text, nullptr, c.commentColumn, agiaFindings, row, 10};
        ++row;
    }
    def.controls << FollowUpControl{"GROUPBOX2", P::Frame, "Σχόλια", nullptr, nullptr, 1, 0}
                 << FollowUpControl{"AGMEMO", P::Memo, nullptr, "AGMemo", agiaComments, 0, 0};
    return def;
}

} // namespace

const FollowUpPageDef& agiaPageDef()
{
    static const FollowUpPageDef def = agiaDefinition();
    return def;
}
