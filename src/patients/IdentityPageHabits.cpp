/*
 * Lays out the habits and recent-control page from a single table; the class adds no behaviour of
 * its own to its base. The constructor passes the rows to buildControls and then calls finishPage.
 * Rows that hold data name their column of the patient row, while labels, frames and the date edit
 * XASAKDATE give none. The memo names the column AMemo, which the medical history page's memo
 * names too, so a change of that column concerns both pages.
 */
#include "patients/IdentityPageHabits.h"

#include "core/ClassRegistry.h"

namespace {

// The three constants must match the names of the Frame rows in the table, because the other rows
// refer to their frame through them. The same GROUPBOX names stand for different frames on the
// other identity pages, so these values belong to this page alone.
constexpr const char* habitsFrame = "GROUPBOX1";
constexpr const char* recentControlFrame = "GROUPBOX2";
constexpr const char* habitsCommentsFrame = "GROUPBOX3";

} // namespace

// A row's place comes from its numbers and not from its position in the table: FIXEDTEXT14 stands
// before the weight change rows but has row 3, below their row 2. Tablets and insulin each take a
// check in column 1, a number in column 2 and the unit label in column 3 of one row, so a control
// added there needs a free column.
TABCONTROLID3::TABCONTROLID3(QObject* owner) : IdentityPage(owner) {
    // clang-format off
    buildControls({
        {"GROUPBOX1", Piece::Frame, nullptr, nullptr, nullptr, 0, 0, 2, 1},
        {"SC_ASMOKE", Piece::Label, "Κάπνισμα", nullptr, habitsFrame, 0, 0},
        {"ASMOKE", Piece::Number, "Asmoke:", "ASmoke", habitsFrame, 0, 2},
        {"FIXEDTEXT12", Piece::Label, "(Τσ/ημ)", nullptr, habitsFrame, 0, 3},
        {"SC_AINOPNEMA", Piece::Label, "Οινόπνευμα", nullptr, habitsFrame, 1, 0},
        {"AINOPNEMA", Piece::Number, "Ainopnema:", "AInopnema", habitsFrame, 1, 2},
        {"FIXEDTEXT13", Piece::Label, "(lt/ημ)", nullptr, habitsFrame, 1, 3},
        {"FIXEDTEXT14", Piece::Label, "Θεραπεία στο Παρελθόν", nullptr, habitsFrame, 3, 0, 1, 4},
        {"SC_AMETVAR", Piece::Label, "Μεταβολή Βάρους", nullptr, habitsFrame, 2, 0},
        {"AMETVAR", Piece::Number, "Ametvar:", "AMetVar", habitsFrame, 2, 2},
        {"FIXEDTEXT18", Piece::Label, "kgr", nullptr, habitsFrame, 2, 3},
        {"SC_ADISKSTAR", Piece::Label, "Δισκία", nullptr, habitsFrame, 4, 0},
        {"ADISKSTAR", Piece::Check, nullptr, "ADiskStar", habitsFrame, 4, 1},
        {"ADISKIA", Piece::Number, "Adiskia:", "ADiskia", habitsFrame, 4, 2},
        {"FIXEDTEXT16", Piece::Label, "μήνες", nullptr, habitsFrame, 4, 3},
        {"SC_ADIETEM", Piece::Label, "Δίαιτα Εμπειρική", nullptr, habitsFrame, 5, 0},
        {"ADIETEM", Piece::Check, nullptr, "ADietem", habitsFrame, 5, 1, 1, 1, false},
        {"SC_AINSULIN", Piece::Label, "Ινσουλίνη", nullptr, habitsFrame, 6, 0},
        {"AINSULSTAR", Piece::Check, nullptr, "AInsulStar", habitsFrame, 6, 1},
        {"AINSULIN", Piece::Number, nullptr, "AInsulin", habitsFrame, 6, 2, 1, 1, false},
        {"FIXEDTEXT17", Piece::Label, "μήνες", nullptr, habitsFrame, 6, 3},
        {"SC_ACALORIES", Piece::Label, "Θερμίδες", nullptr, habitsFrame, 7, 0},
        {"ACALORIES", Piece::Number, "Acalories:", "ACalories", habitsFrame, 7, 2},
        {"SC_AALLA", Piece::Label, "Αλλα", nullptr, habitsFrame, 8, 0},
        {"AALLA", Piece::Text, "Aalla:", "AAlla", habitsFrame, 8, 1, 1, 3},
        {"GROUPBOX2", Piece::Frame, "Πρόσφατος Ελεγχος", nullptr, nullptr, 0, 1},
        {"SC_ASAKXARO", Piece::Label, "Ημερομηνία", nullptr, recentControlFrame, 0, 0},
        {"XASAKDATE", Piece::Date, "Asakdate:", nullptr, recentControlFrame, 0, 1},
        {"FIXEDTEXT19", Piece::Label, "Σάκχαρο", nullptr, recentControlFrame, 1, 0},
        {"ASAKXARO", Piece::Number, "Asakxaro:", "ASakxaro", recentControlFrame, 1, 1},
        {"SC_AHBAR", Piece::Label, "HbA1", nullptr, recentControlFrame, 2, 0},
        {"AHBAR", Piece::Number, "Ahbar:", "AHbar", recentControlFrame, 2, 1},
        {"SC_AHBAIC", Piece::Label, "HbA1C", nullptr, recentControlFrame, 3, 0},
        {"AHBAIC", Piece::Number, "Ahbaic:", "AHbaic", recentControlFrame, 3, 1},
        {"GROUPBOX3", Piece::Frame, "Σχόλια", nullptr, nullptr, 1, 1},
        {"AMEMO", Piece::Memo, nullptr, "AMemo", habitsCommentsFrame, 0, 0, 1, 1, false},
    });
    // clang-format on
    finishPage();
}

TOLVARIN_REGISTER_CLASS(TABCONTROLID3, QWidget, QObject)
