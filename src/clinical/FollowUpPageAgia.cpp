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

} // namespace

const FollowUpPageDef& agiaPageDef()
{
    using P = FollowUpPiece;
    // A new visit leaves the focus where it was.
    // clang-format off
    static const FollowUpPageDef def{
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
            // Right: mark, year and comment of each condition or examination.
            {"SC_AGSN", P::Label, "ΣΝ", nullptr, agiaFindings, 0, 6},
            {"AGSN", P::Check, nullptr, "AGsn", agiaFindings, 0, 7},
            {"SC_AGKOPETOS", P::Label, "Ετος", nullptr, agiaFindings, 0, 8},
            {"AGSNETOS", P::Number, nullptr, "AGsnEtos", agiaFindings, 0, 9},
            {"AGSNCOMMENT", P::Text, nullptr, "AGSnComment", agiaFindings, 0, 10},
            {"SC_AGAEE", P::Label, "ΑΕΕ", nullptr, agiaFindings, 1, 6},
            {"AGAEE", P::Check, nullptr, "AGAee", agiaFindings, 1, 7},
            {"SC_AGAEEETOS", P::Label, "Ετος", nullptr, agiaFindings, 1, 8},
            {"AGAEEETOS", P::Number, nullptr, "AGAeeetos", agiaFindings, 1, 9},
            {"AGAEECOMMENT", P::Text, nullptr, "AGAeeComment", agiaFindings, 1, 10},
            {"SC_AGTH", P::Label, "Σπινθηρογράφημα TH", nullptr, agiaFindings, 2, 6},
            {"AGTH", P::Check, nullptr, "AGth", agiaFindings, 2, 7},
            {"SC_AGAEEETOS1", P::Label, "Ετος", nullptr, agiaFindings, 2, 8},
            {"AGTHETOS", P::Number, nullptr, "AGthetos", agiaFindings, 2, 9},
            {"AGTHCOMMENT", P::Text, nullptr, "AGThComment", agiaFindings, 2, 10},
            {"SC_AGKOPOSI", P::Label, "Δοκιμασία Κοπώσεως", nullptr, agiaFindings, 3, 6},
            {"AGKOPOSI", P::Check, nullptr, "AGKoposi", agiaFindings, 3, 7},
            {"SC_AGKOPETOS1", P::Label, "Ετος", nullptr, agiaFindings, 3, 8},
            {"AGKOPETOS", P::Number, nullptr, "AGkopetos", agiaFindings, 3, 9},
            {"AGKOPCOMMENT", P::Text, nullptr, "AGKopComment", agiaFindings, 3, 10},
            {"SC_AGKOPOSI1", P::Label, "Υπερηχογράφημα", nullptr, agiaFindings, 4, 6},
            {"AGYPERIHOG", P::Check, nullptr, "AGYperihog", agiaFindings, 4, 7},
            {"SC_AGKOPETOS2", P::Label, "Ετος", nullptr, agiaFindings, 4, 8},
            {"AGDSPDETOS", P::Number, nullptr, "AGdspDEtos", agiaFindings, 4, 9},
            {"AGDSPDCOMMENT", P::Text, nullptr, "AGDspDComment", agiaFindings, 4, 10},
            {"GROUPBOX2", P::Frame, "Σχόλια", nullptr, nullptr, 1, 0},
            {"AGMEMO", P::Memo, nullptr, "AGMemo", agiaComments, 0, 0},
        }};
    // clang-format on
    return def;
}
