// The clinical-picture page (TABCONTROLKLINEIK): ECG, weight, height, blood
// pressure, pulse, BMI, waist-to-hip ratio, waist and the peripheral pulses,
// one row of Klpict per visit. The BMI follows weight and height when either
// of them is left.
#include <QLineEdit>

#include "clinical/FollowUpPage.h"
#include "clinical/FollowUpPageTable.h"
#include "controls/RightSle.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "model/ClinicalRules.h"

namespace {

FollowUpPageDef makeKlinEikPageDef()
{
    using P = FollowUpPiece;
    // The parent name for the controls of the first frame; it must stay equal to the name in that
    // frame's own entry. Rows and columns count inside the parent: KHKG starts in column 1 and
    // spans 9, so it ends in column 9, level with the BMI and waist edits.
    const char* box = "GROUPBOX2";
    FollowUpPageDef def{"TABCONTROLKLINEIK", "KLPICT", "KDate", "KDoctor", 4, "KHKG", {}};
    def.controls = {
        {"GROUPBOX2", P::Frame, "", nullptr, nullptr, 0, 0},
        {"SC_KHKG", P::Label, "ΗΚΓ διάγνωση", nullptr, box, 0, 0},
        {"KHKG", P::Text, "ΗΚΓ διάγνωση", "KHkg", box, 0, 1, 1, 9},
        {"SC_KVAROS", P::Label, "Βάρος", nullptr, box, 1, 0},
        {"KVAROS", P::Number, "Βάρος", "KVaros", box, 1, 1},
        {"FIXEDTEXT13", P::Label, "kgr", nullptr, box, 1, 2},
        {"SC_KHEIGHT", P::Label, "Υψος", nullptr, box, 2, 0},
        {"KHEIGHT", P::Number, "Υψος", "KHeight", box, 2, 1},
        {"FIXEDTEXT14", P::Label, "m", nullptr, box, 2, 2},
        {"SC_KAP1", P::Label, "Aρτ.Πίεση", nullptr, box, 1, 3},
        {"KAP1", P::Number, "Aρτ.Πίεση", "KAp1", box, 1, 4},
        {"FIXEDTEXT15", P::Label, "/", nullptr, box, 1, 5},
        {"KAP2", P::Number, "Aρτ.Πίεση", "KAp2", box, 1, 6},
        {"FIXEDTEXT16", P::Label, "mmHg", nullptr, box, 1, 7},
        {"SC_KSFIXI", P::Label, "Σφίξεις /1'", nullptr, box, 2, 3},
        {"KSFIXI", P::Number, "Σφίξεις /1'", "KSfixi", box, 2, 4},
        {"SC_KBMI", P::Label, "B.M.I.", nullptr, box, 1, 8},
        {"KBMI", P::Number, "B.M.I.", "KBmi", box, 1, 9},
        {"SC_KWH", P::Label, "W/H", nullptr, box, 2, 8},
        {"KWH", P::Number, "W/H", "KWh", box, 2, 9},
        {"SC_KWH1", P::Label, "W", nullptr, box, 3, 8},
        {"KW", P::Number, "W", "KW", box, 3, 9},
        {"SC_KPERSFIXΑ", P::Label, "Περ/κές Σφίξεις", nullptr, box, 5, 0, 1, 2},
        {"FIXEDTEXT10", P::Label, "Α", nullptr, box, 4, 2},
        {"KPERSFIXA", P::Check, "Α", "KPersFixa", box, 5, 2},
        {"FIXEDTEXT9", P::Label, "Δ", nullptr, box, 4, 3},
        {"KPERSFIXD", P::Check, "Δ", "KPersFixd", box, 5, 3},
        {"GROUPBOX3", P::Frame, "Σχόλια", nullptr, nullptr, 1, 0},
        {"KMEMO", P::Memo, "Σχόλια", "KMemo", "GROUPBOX3", 0, 0},
    };
    return def;
}

// Adds only the BMI calculation to the general page; the controls and their columns come from the
// definition. The class is local to this source file, so other code gets one through
// makeKlinEikPage.
class TABCONTROLKLINEIK : public FollowUpPage {
public:
    using FollowUpPage::FollowUpPage;

    void EDITFOCUSCHANGE(QWidget* control) override
    {
        // The general handling runs first, so the BMI is worked out after the base page has dealt
        // with the focus change.
        FollowUpPage::EDITFOCUSCHANGE(control);
        // Without a control the name is empty and matches neither field, so nothing is calculated.
        const QString name = control ? control->objectName() : QString();
        if (name == QLatin1String("KVAROS") || name == QLatin1String("KHEIGHT"))
            CALCBMI();
    }

    // Weight (kg) over the square of the height (m) into the BMI edit; no
    // height gives no BMI. A quotient the column cannot hold is left empty,
    // and the user is told why.
    void CALCBMI()
    {
        auto* bmiEdit = qobject_cast<QLineEdit*>(control(QStringLiteral("KBMI")));
        if (!bmiEdit)
            return;
        // An empty or unreadable field counts as 0 here. With 80 kg and 1.80 m the quotient is 80
        // / 3.24, about 24.69, which is formatted with one decimal.
        const double weight = FIELDGET(QStringLiteral("KVAROS")).toDouble();
        const double height = FIELDGET(QStringLiteral("KHEIGHT")).toDouble();
        // Three results are told apart below: an invalid value brings the warning, 0 gives an
        // empty field without one, and any other number is formatted.
        const QVariant bmi = bodyMassIndex(weight, height);
        // Stays empty for the first two results, so a BMI left from earlier figures is cleared and
        // does not stand beside a weight or height it no longer fits.
        QString shown;
        if (!bmi.isValid())
            VELTOWARNINGBOX(GLT({QStringLiteral("Ο δείκτης B.M.I. που βγαίνει από το βάρος και το ύψος δεν "
                                                "χωρά στο πεδίο του και μένει κενός.\rΕλέγξτε το βάρος και το ύψος."),
                                 QStringLiteral("The B.M.I. that weight and height give does not fit its field "
                                                "and is left empty.\rCheck the weight and the height."),
                                 QStringLiteral("Kilo ve boydan çıkan B.M.I. alanına sığmıyor ve boş "
                                                "bırakıldı.\rKiloyu ve boyu kontrol edin.")}));
        else if (bmi.toDouble() != 0)
            shown = formatAppDecimal(bmi.toDouble(), 1);
        // The field edit shows it in its picture, as typed.
        if (auto* field = qobject_cast<RIGHTSLE*>(bmiEdit); field && !shown.isEmpty())
            shown = field->SETFIELD(shown, 1);
        // Compared only after SETFIELD has put the new text into its display form. Leaving weight
        // or height without a change therefore stops here and does not mark the BMI as edited.
        if (bmiEdit->text() == shown)
            return;
        bmiEdit->setText(shown);
        // setText clears the modified flag of a line edit, so the flag has to be set after it; in
        // the other order the calculated BMI would not count as a change.
        bmiEdit->setModified(true);
        PREVALIDATE();
    }
};

} // namespace

const FollowUpPageDef& klinEikPageDef()
{
    // One definition for the whole run, built at the first call; callers share it by reference and
    // must not expect a copy of their own.
    static const FollowUpPageDef def = makeKlinEikPageDef();
    return def;
}

// Creates a new page at each call and passes the definition and the owner on to the base class
// unchanged.
FollowUpPage* makeKlinEikPage(const FollowUpPageDef& def, QObject* owner)
{
    return new TABCONTROLKLINEIK(def, owner);
}
