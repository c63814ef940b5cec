// The eye page: acuity and seven findings of the left ("Α") and right ("Δ")
// eye in two groups side by side, the fluorescein angiography note and
// free comments.
#include "clinical/FollowUpPageTable.h"

namespace {

// The findings lie in GROUPBOX2 and the comments in GROUPBOX1, the reverse of the kidney page. The
// place on the page comes from the grid cells, not from these numbers: the findings are in row 0,
// the comments below them in row 1.
constexpr const char* oftalmFindings = "GROUPBOX2";
// Parent of OMEMO alone; it has to match the name of the comments frame in the table below.
constexpr const char* oftalmComments = "GROUPBOX1";

} // namespace

// Both groups share one grid. Columns 0 to 2 hold the caption, left eye and right eye of the first
// group, columns 4 to 6 the same for the second, and column 3 stays free between them. Row 0
// carries the side letters, so findings start in row 1: cataract is row 2, columns 1 and 2. OFLA
// starts in column 1 and spans 6, ending in column 6 under the last check box. Acuity is entered
// as numbers, the other paired findings as check boxes, and each side has its own table column.
const FollowUpPageDef& oftalmPageDef()
{
    using P = FollowUpPiece;
    // clang-format off
    static const FollowUpPageDef def{
        "TCOFTHALM", "OFTALM", "ODate", "ODoctor", 7, "OOXITA",
        {
            {"GROUPBOX2", P::Frame, nullptr, nullptr, nullptr, 0, 0},
            // Left group: acuity, cataract, background retinopathy, maculopathy.
            {"FIXEDTEXT8", P::Label, "Α", nullptr, oftalmFindings, 0, 1},
            {"FIXEDTEXT4", P::Label, "Δ", nullptr, oftalmFindings, 0, 2},
            {"SC_OOXITA", P::Label, "Οπτική Οξύτητα", nullptr, oftalmFindings, 1, 0},
            {"OOXITA", P::Number, nullptr, "OOxitA", oftalmFindings, 1, 1},
            {"OOXITD", P::Number, nullptr, "OOxitD", oftalmFindings, 1, 2},
            {"FIXEDTEXT5", P::Label, "Καταρράκτης", nullptr, oftalmFindings, 2, 0},
            {"OKATARA", P::Check, nullptr, "OKatarA", oftalmFindings, 2, 1},
            {"OKATARD", P::Check, nullptr, "OKatarD", oftalmFindings, 2, 2},
            {"FIXEDTEXT6", P::Label, "Υποστρώματος", nullptr, oftalmFindings, 3, 0},
            {"OIPOSTRA", P::Check, nullptr, "OIpostrA", oftalmFindings, 3, 1},
            {"OIPOSTRD", P::Check, nullptr, "OIpostrD", oftalmFindings, 3, 2},
            {"FIXEDTEXT7", P::Label, "Ωχροπάθεια", nullptr, oftalmFindings, 4, 0},
            {"OOXROA", P::Check, nullptr, "OOxroA", oftalmFindings, 4, 1},
            {"OOXROD", P::Check, nullptr, "OOxroD", oftalmFindings, 4, 2},
            // Right group: pre-proliferative, proliferative, blindness, photocoagulation.
            {"FIXEDTEXT2", P::Label, "Α", nullptr, oftalmFindings, 0, 5},
            {"FIXEDTEXT3", P::Label, "Δ", nullptr, oftalmFindings, 0, 6},
            {"SC_OOXITA1", P::Label, "Προπαραγωγική", nullptr, oftalmFindings, 1, 4},
            {"OPROPARA", P::Check, nullptr, "OProparA", oftalmFindings, 1, 5},
            {"OPROPARD", P::Check, nullptr, "OProparD", oftalmFindings, 1, 6},
            {"SC_OOXITA2", P::Label, "Προπαραγωγή", nullptr, oftalmFindings, 2, 4},
            {"OPARAGA", P::Check, nullptr, "OParagA", oftalmFindings, 2, 5},
            {"OPARAGD", P::Check, nullptr, "OParagD", oftalmFindings, 2, 6},
            {"SC_OOXITA3", P::Label, "Τύφλωση", nullptr, oftalmFindings, 3, 4},
            {"OBLINDA", P::Check, nullptr, "OBlindA", oftalmFindings, 3, 5},
            {"OBLINDD", P::Check, nullptr, "OBlindD", oftalmFindings, 3, 6},
            {"SC_OOXITA4", P::Label, "Φωτοπηξία", nullptr, oftalmFindings, 4, 4},
            {"OFOTOA", P::Check, nullptr, "OFotoA", oftalmFindings, 4, 5},
            {"OFOTOD", P::Check, nullptr, "OFotoD", oftalmFindings, 4, 6},
            {"SC_OFLA", P::Label, "ΦΛΑ", nullptr, oftalmFindings, 5, 0},
            {"OFLA", P::Text, nullptr, "OFla", oftalmFindings, 5, 1, 1, 6},
            {"GROUPBOX1", P::Frame, "Αλλα Σχόλια", nullptr, nullptr, 1, 0},
            {"OMEMO", P::Memo, nullptr, "OMemo", oftalmComments, 0, 0},
        }};
    // clang-format on
    return def;
}
