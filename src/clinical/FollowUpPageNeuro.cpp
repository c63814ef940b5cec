// The nerve page: four findings of the left ("Α") and right ("Δ") side in two
// blocks side by side, and the comments on other findings and treatment.
#include "clinical/FollowUpPageTable.h"

namespace {

constexpr const char* neuroFindings = "GROUPBOX1";
constexpr const char* neuroComments = "GROUPBOX2";

} // namespace

const FollowUpPageDef& neuroPageDef()
{
    using P = FollowUpPiece;
    // A new visit leaves the focus where it was.
    // clang-format off
    static const FollowUpPageDef def{
        "TABCONTROLNEURO", "NEURO", "NeDate", "NeDoctor", 6, nullptr,
        {
            {"GROUPBOX1", P::Frame, nullptr, nullptr, nullptr, 0, 0},
            // First block: Achilles reflex, ulcer.
            {"FIXEDTEXT10", P::Label, "Α", nullptr, neuroFindings, 0, 1},
            {"FIXEDTEXT9", P::Label, "Δ", nullptr, neuroFindings, 0, 2},
            {"SC_NEAXILA", P::Label, "Αχίλεια", nullptr, neuroFindings, 1, 0},
            {"NEAXILA", P::Check, nullptr, "NeAxilA", neuroFindings, 1, 1},
            {"NEAXILD", P::Check, nullptr, "NeAxilD", neuroFindings, 1, 2},
            {"SC_NEELKOSA", P::Label, "Ελκος", nullptr, neuroFindings, 2, 0},
            {"NEELKOSA", P::Check, nullptr, "NeElkosA", neuroFindings, 2, 1},
            {"NEELKOSD", P::Check, nullptr, "NeElkosD", neuroFindings, 2, 2},
            // Second block: vibration sense of the big toe, foot examination.
            {"FIXEDTEXT7", P::Label, "Α", nullptr, neuroFindings, 0, 5},
            {"FIXEDTEXT8", P::Label, "Δ", nullptr, neuroFindings, 0, 6},
            {"SC_NEPALESTA", P::Label, "Παλαισθησία Μεγ.Δακτύλου", nullptr, neuroFindings, 1, 4},
            {"NEPALESTA", P::Check, nullptr, "NePalestA", neuroFindings, 1, 5},
            {"NEPALESTD", P::Check, nullptr, "NePalestD", neuroFindings, 1, 6},
            {"SC_NEFOOTA", P::Label, "Εξέταση Ποδιών", nullptr, neuroFindings, 2, 4},
            {"NEFOOTA", P::Check, nullptr, "NeFootA", neuroFindings, 2, 5},
            {"NEFOOTD", P::Check, nullptr, "NeFootD", neuroFindings, 2, 6},
            {"GROUPBOX2", P::Frame, "Αλλα Σχόλια/Θεραπεία", nullptr, nullptr, 1, 0},
            {"NEMEMO", P::Memo, nullptr, "NeMemo", neuroComments, 0, 0},
        }};
    // clang-format on
    return def;
}
