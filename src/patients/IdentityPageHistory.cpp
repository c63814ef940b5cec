/*
 * Builds the medical history page partly from a fixed table and partly from a list of conditions.
 * Each entry of historyConditions yields a label, an answer combo and a year edit, whose control
 * names conditionNames derives from the column names. The constructor appends these rows to the
 * gynaecological ones, adds the button and the comments, and builds everything in one call.
 * NOTOALLBUTTON goes through the same list, so a condition added there gets its controls and is
 * covered by the button as well.
 */
#include "patients/IdentityPageHistory.h"

#include "core/ClassRegistry.h"
#include "model/FixedArrays.h"

namespace {

constexpr const char* gynaecologyFrame = "GROUPBOX1";
constexpr const char* conditionsFrame = "GROUPBOX2";
constexpr const char* historyCommentsFrame = "GROUPBOX3";

// The fifteen conditionsFrame in their order: label, answer column, year column.
struct HistoryCondition {
    // UTF-8 text shown to the user; it plays no part in the control names.
    const char* label;
    // Also the source of two control names: in upper case it names the combo, and with "SC_" in
    // front the label.
    const char* answer;
    const char* year;
};

// The order decides the place on the page, and the first leftColumnConditions entries fill the
// left half. Labels and column names do not always resemble each other, so each row has to be read
// as a fixed set of three.
constexpr HistoryCondition historyConditions[] = {
    {"Θυρεοειδική Νόσος", "APagreas", "APagetos"},
    {"Διαβήτης Κύησης", "ADiaviti", "ADiaetos"},
    {"Δυσλιπιδαιμία", "ADislepid", "ADisetos"},
    {"Υπερουριχαιμία", "AYperrix", "AYpetos"},
    {"Υπογλυκαιμικό Κώμα", "AYpokoma", "AYpoketos"},
    {"Κετοξέωση", "AKetox2", "AKenetos"},
    {"Ακρωτηριασμός", "AKrot", "AKrotetos"},
    {"Σταφανιαία Νόσος", "AS_n", "AS_Netos"},
    {"Υπέρταση", "AYpertasi", "AYpeetos"},
    {"Περιφ. Αγγειοπ.", "AYpoglik", "AYpogetos"},
    {"Α.Ε.Ε.", "AAee", "AAeeetos"},
    {"Καρδιακή Ανεπάρκεια", "AKanepar", "AKanetos"},
    {"Νεφροπάθεια", "ANefro", "ANefetos"},
    {"Οφθαλμοπάθεια", "AOfthalmo", "AOftetos"},
    {"Λήψη Φαρμάκων", "AFoto", "AFotetos"},
};
// The other eight of the fifteen go to the right half; the button takes the place left free at the
// bottom of the left one.
constexpr int leftColumnConditions = 7;

// Names of the controls, kept for the lifetime of the program (the control
// rows point at them).
const QList<QByteArray>& conditionNames() {
    // Built once, on the first call, and not changed afterwards. The control rows hold bare
    // pointers into these byte arrays, so a list local to the constructor would leave them
    // dangling.
    static const QList<QByteArray> names = [] {
        QList<QByteArray> list;
        for (const HistoryCondition& c : historyConditions) {
            // Adds three names per condition, in the order label, answer, year, which the
            // constructor relies on when it reads 3 * i, 3 * i + 1 and 3 * i + 2. The first
            // condition gives SC_APAGREAS, APAGREAS and APAGETOS.
            list << "SC_" + QByteArray(c.answer).toUpper() << QByteArray(c.answer).toUpper()
                 << QByteArray(c.year).toUpper();
        }
        return list;
    }();
    return names;
}

} // namespace

TABCONTROLID2::TABCONTROLID2(QObject* owner) : IdentityPage(owner) {
    // clang-format off
    QList<Control> controls = {
        {"GROUPBOX1", Piece::Frame, "Γυναικολογικό", nullptr, nullptr, 0, 0, 2, 1},
        {"SC_AEMINARXI", Piece::Label, "Εμμηναρχή ", nullptr, gynaecologyFrame, 0, 0},
        {"AEMINARXI", Piece::Number, "Aeminarxi:", "AEminArxi", gynaecologyFrame, 0, 1},
        {"SC_AEMINSTOP", Piece::Label, "Εμμηνόπαυση", nullptr, gynaecologyFrame, 1, 0},
        {"AEMINSTOP", Piece::Number, "Aeminstop:", "AEminStop", gynaecologyFrame, 1, 1},
        {"SC_APAIDIAAR", Piece::Label, "Παιδιά (αριθμός)", nullptr, gynaecologyFrame, 2, 0},
        {"APAIDIAAR", Piece::Number, "Apaidiaar:", "APaidiaar", gynaecologyFrame, 2, 1},
        {"SC_AYPTEK", Piece::Label, "Υπέρβαρα τέκνα", nullptr, gynaecologyFrame, 3, 0},
        {"AYPTEK", Piece::Check, nullptr, "AYptek", gynaecologyFrame, 3, 1, 1, 1, false},
        {"AYPTEKS", Piece::Text, "Aypteks:", "AYpteks", gynaecologyFrame, 4, 0, 1, 2},
        {"SC_AMINORIA", Piece::Label, "Αμηνόρροια", nullptr, gynaecologyFrame, 5, 0},
        {"AMINORIA", Piece::Check, nullptr, "AMinoria", gynaecologyFrame, 5, 1},
        {"SC_AERNORMAL", Piece::Label, "Ε.Ρ. Κανονική", nullptr, gynaecologyFrame, 6, 0},
        {"AERNORMAL", Piece::Check, nullptr, "AErNormal", gynaecologyFrame, 6, 1},
        {"SC_AARMINOR", Piece::Label, "Αραιομηνόρροια", nullptr, gynaecologyFrame, 7, 0},
        {"AARMINOR", Piece::Check, nullptr, "AArminor", gynaecologyFrame, 7, 1},
        {"SC_ASYXNOR", Piece::Label, "Συχνομηνόρροια", nullptr, gynaecologyFrame, 8, 0},
        {"ASYXNOR", Piece::Check, nullptr, "ASyxnor", gynaecologyFrame, 8, 1},
        {"GROUPBOX2", Piece::Frame, nullptr, nullptr, nullptr, 0, 1},
        {"FIXEDTEXT24", Piece::Label, "Ετος", nullptr, conditionsFrame, 0, 2},
    };
    // clang-format on
    const QList<QByteArray>& names = conditionNames();
    for (int i = 0; i < int(std::size(historyConditions)); ++i) {
        const HistoryCondition& c = historyConditions[i];
        const bool left = i < leftColumnConditions;
        // Row 0 holds the year headings, so conditions start at row 1. For i = 9 the row is 1 + 9
        // - 7 = 3 and the first column 3, which puts the label in column 3, the combo in 4 and the
        // year in 5.
        const int row = 1 + (left ? i : i - leftColumnConditions);
        const int col = left ? 0 : 3;
        // Adds the right half's year heading once, when its first condition comes up; column 5 is
        // where that half's years stand.
        if (i == leftColumnConditions)
            controls.append({"FIXEDTEXT25", Piece::Label, "Ετος", nullptr, conditionsFrame, 0, 5});
        controls.append({names.at(3 * i).constData(), Piece::Label, c.label, nullptr,
                         conditionsFrame, row, col});
        controls.append({names.at(3 * i + 1).constData(), Piece::Combo, nullptr, c.answer,
                         conditionsFrame, row, col + 1, 1, 1, false, &YESNOARRAY});
        controls.append({names.at(3 * i + 2).constData(), Piece::Number, nullptr, c.year,
                         conditionsFrame, row, col + 2});
    }
    // Row 8 is the first below the seven left conditions, beside the last condition of the right
    // half.
    controls.append({"NOTOALLBUTTON", Piece::Button, "ΟΧΙ σε όλα >>>", nullptr, conditionsFrame,
                     1 + leftColumnConditions, 0, 1, 3});
    controls.append({"GROUPBOX3", Piece::Frame, "Σχόλια", nullptr, nullptr, 1, 1});
    controls.append(
        {"AMEMO", Piece::Memo, nullptr, "AMemo", historyCommentsFrame, 0, 0, 1, 1, false});
    buildControls(controls);
    setWindowTitle(QStringLiteral("DataWindow Caption"));
    finishPage();
}

void TABCONTROLID2::NOTOALLBUTTON() {
    const int no = 2; // the stored value of "ΟΧΙ"
    // The upper-case column name is the name conditionNames gave the answer combo, so "APagreas"
    // is put as APAGREAS. Year columns are not touched.
    for (const HistoryCondition& c : historyConditions)
        FIELDPUT(QString::fromLatin1(c.answer).toUpper(), no);
}

TOLVARIN_REGISTER_CLASS(TABCONTROLID2, QWidget, QObject)
