// The treatment page's controls as data: the visit's date, doctor, list and
// buttons come from the follow-up page itself; what is declared here is the
// tab control of the five drug sub-pages and their controls. The sub-pages are
// tabs of the one page, not windows of their own: every control below is
// bound to a column of the page's one Cure row.
#include "clinical/FollowUpPageCure.h"

namespace curedef {

using P = FollowUpPiece;

constexpr const char* subTabs = "TABCONTROLSUBCURE";
constexpr const char* diavitika = "TABCONTROLDIAVITIKA";
constexpr const char* insoulini = "TABCONTROLINSOULINI";
constexpr const char* ypertasika = "TABCONTROLYPERTASIKA";
constexpr const char* lipidemika = "TABCONTROLLIPIDEMIKA";
constexpr const char* restDrugs = "TABCONTROLRESTDRUGS";

// Each sub-page frames its controls in group boxes 1 and 2 of its own; the
// page holds all five, so their names carry the sub-page.
constexpr const char* diavitikaDrugs = "GROUPBOX1_DIAVITIKA";
constexpr const char* diavitikaNotes = "GROUPBOX2_DIAVITIKA";
constexpr const char* insouliniDrugs = "GROUPBOX1_INSOULINI";
constexpr const char* insouliniNotes = "GROUPBOX2_INSOULINI";
constexpr const char* ypertasikaDrugs = "GROUPBOX1_YPERTASIKA";
constexpr const char* lipidemikaDrugs = "GROUPBOX1_LIPIDEMIKA";
constexpr const char* lipidemikaNotes = "GROUPBOX2_LIPIDEMIKA";
constexpr const char* restDrugsFrame = "GROUPBOX1_RESTDRUGS";

constexpr const char* notes = "Σχόλια";

// One drug of a group: its caption, its list over the drug class's code
// table, the caption "Δόση" and the dose edit, on one line of the frame.
struct CureDrug {
    const char* label; // nullptr: a further line of the drug above
    const char* caption;
    const char* list;
    const char* listColumn;
    const char* lookup;
    const char* doseLabel;
    const char* dose;
    const char* doseColumn;
};

// clang-format off
constexpr CureDrug antidiabetics[] = {
    {"SC_CSOULF", "Σουλφον. ", "CSOULF", "CSoulf", "DIABIT", "SC_CDOSI10", "CDOSI10", "CDosI10"},
    {"SC_CDIGOUAN", "Διγουαν.", "CDIGOUAN", "CDigouan", "DIABIT", "SC_CDOSI11", "CDOSI11", "CDosI11"},
    {"SC_CALLA", "Αλλα", "CALLA", "CAlla", "DIABIT", "SC_CDOSI12", "CDOSI12", "CDosI12"},
    {nullptr, nullptr, "CALLA2", "CAlla2", "DIABIT", "SC_CDOSI13", "CDOSI13", "CDosI13"},
};
constexpr CureDrug antihypertensives[] = {
    {"SC_CACE", "ΑΣΕ", "CACE", "CAce", "ACE", "SC_CDOSI1", "CDOSI1", "CDosI1"},
    {"SC_CBANAST", "Β' Αναστολείς", "CBANAST", "CBanast", "BANAST", "SC_CDOSI2", "CDOSI2", "CDosI2"},
    {"SC_CCA", "Αναστ. Διαυλ Ca", "CCA", "CCa", "CA", "SC_CDOSI3", "CDOSI3", "CDosI3"},
    {"SC_CDIOURIT", "Διουρητικά", "CDIOURIT", "CDiourit", "DIOURIT", "SC_CDOSI4", "CDOSI4", "CDosI4"},
};
constexpr CureDrug lipidLowering[] = {
    {"SC_CSTATIN", "Στατίνες", "CSTATIN", "CStatin", "STATIN", "SC_CDOSI5", "CDOSI5", "CDosI5"},
    {"SC_CFIMPRAT", "Φιμπράτες", "CFIMPRAT", "CFimPrat", "FIMPRAT", "SC_CDOSI6", "CDOSI6", "CDosI6"},
    {"SC_CXOLISTER", "Χολιστεραμίνες", "CXOLISTER", "CXolister", "XOLIST", "SC_CDOSI7", "CDOSI7", "CDosI7"},
};
// clang-format on

// A group's drugs on the lines 1, 2, ... of its frame (line 0 holds the
// group's name and its check box).
template <std::size_t N>
void addDrugs(QList<FollowUpControl>& rows, const char* frame, const CureDrug (&drugs)[N]) {
    int line = 1;
    for (const CureDrug& d : drugs) {
        if (d.label)
            rows.append({d.label, P::Label, d.caption, nullptr, frame, line, 0});
        rows.append({d.list, P::Combo, nullptr, d.listColumn, frame, line, 1, 1, 1, d.lookup});
        rows.append({d.doseLabel, P::Label, "Δόση", nullptr, frame, line, 2});
        rows.append({d.dose, P::Text, nullptr, d.doseColumn, frame, line, 3});
        ++line;
    }
}

// The insulin units: two values for each time of day, from line 2 of the frame.
struct CureInsulinTime {
    const char* label;
    const char* caption;
    const char* first;
    const char* firstColumn;
    const char* second;
    const char* secondColumn;
};

constexpr CureInsulinTime insulinTimes[] = {
    {"SC_CPROI1", "Πρωί", "CPROI1", "CProi1", "CPROI2", "CProi2"},
    {"SC_CMES1", "Μεσημέρι", "CMES1", "CMes1", "CMES2", "Cmes2"},
    {"SC_CBRAD1", "Βράδυ", "CBRAD1", "CBrad1", "CBRAD2", "CBrad2"},
    {"SC_CNYXTA1", "Νύχτα", "CNYXTA1", "CNyxta1", "CNYXTA2", "CNyxta2"},
};

void addInsulinUnits(QList<FollowUpControl>& rows, const char* frame) {
    int line = 2;
    for (const CureInsulinTime& t : insulinTimes) {
        rows.append({t.label, P::Label, t.caption, nullptr, frame, line, 0});
        rows.append({t.first, P::Number, nullptr, t.firstColumn, frame, line, 1});
        rows.append({t.second, P::Number, nullptr, t.secondColumn, frame, line, 2});
        ++line;
    }
}

// A sub-page's tab and its group frame, headed by the group's name and the
// group's check box (line 0 of the frame).
void addGroup(QList<FollowUpControl>& rows, const char* tab, const char* caption, const char* frame,
              const char* nameLabel, const char* check, const char* checkColumn) {
    rows.append({tab, P::TabPage, caption, nullptr, subTabs});
    rows.append({frame, P::Frame, nullptr, nullptr, tab, 0, 0});
    rows.append({nameLabel, P::Label, caption, nullptr, frame, 0, 0});
    rows.append({check, P::Check, nullptr, checkColumn, frame, 0, 1});
}

FollowUpPageDef makeTreatmentPage() {
    FollowUpPageDef def{"TABCONTROLCURE", "CURE", "CDate", "CDoctor", 2, nullptr, {}};
    QList<FollowUpControl>& rows = def.controls;
    // clang-format off
    rows.append({subTabs, P::Tabs, nullptr, nullptr, nullptr, 0, 0});

    addGroup(rows, diavitika, "Αντιδιαβητικά", diavitikaDrugs, "FIXEDTEXT7", "CDIABIT", "CDiabit");
    addDrugs(rows, diavitikaDrugs, antidiabetics);
    rows.append({diavitikaNotes, P::Frame, notes, nullptr, diavitika, 1, 0});
    rows.append({"CDIABMEMO", P::Memo, nullptr, "CDiabmemo", diavitikaNotes, 0, 0});

    addGroup(rows, insoulini, "Ινσουλίνη", insouliniDrugs, "FIXEDTEXT6", "CINSOULIN", "CInsoulin");
    rows.append({"SC_CSXIMA", P::Label, "Σχήμα", nullptr, insouliniDrugs, 1, 0});
    rows.append({"CSXIMA", P::Combo, nullptr, "CSxima", insouliniDrugs, 1, 1, 1, 2, "SXIMA"});
    addInsulinUnits(rows, insouliniDrugs);
    rows.append({insouliniNotes, P::Frame, notes, nullptr, insoulini, 0, 1});
    rows.append({"CINSLMEMO", P::Memo, nullptr, "CInslMemo", insouliniNotes, 0, 0});

    addGroup(rows, ypertasika, "Αντιυπερτασικά", ypertasikaDrugs, "FIXEDTEXT9", "CYPERTAS", "CYpertas");
    addDrugs(rows, ypertasikaDrugs, antihypertensives);
    rows.append({"SC_CRESTYPER", P::Label, "Αλλα Φάρμακα", nullptr, ypertasikaDrugs, 5, 0});
    rows.append({"CRESTYPER", P::Text, nullptr, "CRestyper", ypertasikaDrugs, 5, 1, 1, 3});

    addGroup(rows, lipidemika, "Αντιλιπιδαιμικά", lipidemikaDrugs, "FIXEDTEXT8", "CLIPIDEM", "CLipidem");
    addDrugs(rows, lipidemikaDrugs, lipidLowering);
    rows.append({"SC_CRESTLIP", P::Label, "Αλλα", nullptr, lipidemikaDrugs, 4, 0});
    rows.append({"CRESTLIP", P::Text, nullptr, "CRestLip", lipidemikaDrugs, 4, 1, 1, 3});
    rows.append({lipidemikaNotes, P::Frame, notes, nullptr, lipidemika, 1, 0});
    rows.append({"CLIPIMEMO", P::Memo, nullptr, "CLipiMemo", lipidemikaNotes, 0, 0});

    addGroup(rows, restDrugs, "Αλλα Φάρμακα", restDrugsFrame, "FIXEDTEXT1", "CRESTDRUG", "CRestDrug");
    rows.append({"CFARMMEMO", P::Memo, nullptr, "CFarmMemo", restDrugsFrame, 1, 0, 1, 2});
    // clang-format on
    return def;
}

} // namespace curedef

const FollowUpPageDef& treatmentPageDef() {
    static const FollowUpPageDef def = curedef::makeTreatmentPage();
    return def;
}

const QList<TreatmentSubPage>& treatmentSubPages() {
    static const QList<TreatmentSubPage> pages = {
        {curedef::diavitika, "CSOULF", "CDIABIT"},
        {curedef::insoulini, "CSXIMA", "CINSOULIN"},
        {curedef::ypertasika, "CACE", "CYPERTAS"},
        {curedef::lipidemika, "CSTATIN", "CLIPIDEM"},
        {curedef::restDrugs, "CFARMMEMO", "CRESTDRUG"},
    };
    return pages;
}
