// The kidney page: seven measured values in one frame, the comments beside it.
#include "clinical/FollowUpPageTable.h"

namespace {

// Parent of the seven label and edit pairs. It repeats the name in the frame's own entry, so the
// two must be changed together.
constexpr const char* nefroValues = "GROUPBOX1";
// The frame of the comments lies in row 0, column 1 of the page, which puts it beside the values
// and not below them.
constexpr const char* nefroComments = "GROUPBOX2";

} // namespace

// Each value has one grid row, its label in column 0 and its edit in column 1, from NML in row 0
// to N25OHD3 in row 6. A further value needs a row of its own, or it would share a cell with
// another. NML takes the focus after New.
const FollowUpPageDef& nefroPageDef()
{
    using P = FollowUpPiece;
    // The captions keep their trailing blanks as stored.
    // clang-format off
    static const FollowUpPageDef def{
        "TABCONTROLNEFR", "NEFRO", "NDate", "NDoctor", 5, "NML",
        {
            {"GROUPBOX1", P::Frame, nullptr, nullptr, nullptr, 0, 0},
            {"SC_NML", P::Label, "ΜΛ (μg/min) ", nullptr, nefroValues, 0, 0},
            {"NML", P::Number, nullptr, "NMl", nefroValues, 0, 1},
            {"SC_NML8", P::Label, "ΜΛ (mg/24ωρο) ", nullptr, nefroValues, 1, 0},
            {"NML8", P::Number, nullptr, "NMl8", nefroValues, 1, 1},
            {"SC_NKREATINI", P::Label, "Κάθαρση Κρέατ.", nullptr, nefroValues, 2, 0},
            {"NKREATINI", P::Number, nullptr, "NKreatini", nefroValues, 2, 1},
            {"SC_NLEFKOMA", P::Label, "Λεύκωμα (gr/24ωρο) ", nullptr, nefroValues, 3, 0},
            {"NLEFKOMA", P::Number, nullptr, "NLefkoma", nefroValues, 3, 1},
            {"SC_NGFR", P::Label, "G.F.R. ", nullptr, nefroValues, 4, 0},
            {"NGFR", P::Number, nullptr, "NGfr", nefroValues, 4, 1},
            {"SC_NGFR1", P::Label, "P.T.H.", nullptr, nefroValues, 5, 0},
            {"NPTH", P::Number, nullptr, "NPth", nefroValues, 5, 1},
            {"SC_NGFR2", P::Label, "25OHD3", nullptr, nefroValues, 6, 0},
            {"N25OHD3", P::Number, nullptr, "N25OHD3", nefroValues, 6, 1},
            {"GROUPBOX2", P::Frame, "Αλλα Σχόλια", nullptr, nullptr, 0, 1},
            {"NMEMO", P::Memo, nullptr, "NMemo", nefroComments, 0, 0},
        }};
    // clang-format on
    return def;
}
