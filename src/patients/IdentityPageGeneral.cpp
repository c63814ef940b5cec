/*
 * Builds the general data page from one table of controls and keeps the age label in step with the
 * birth date. The constructor hands the table to buildControls, then fetches three of the built
 * controls by name to adjust or connect them. A change in the XAYEAR edit runs SHOWAGE, which
 * reads the date, chooses the day to count on and writes the text from patientAgeText into
 * AGETEXT. The lookups go by name text, so a control renamed in the table must be renamed there
 * too.
 */
#include "patients/IdentityPageGeneral.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/PracticeTime.h"
#include "framework/SqlRecordWindow.h"
#include "model/FixedArrays.h"

namespace {

// These texts repeat the names of the Frame rows in the table below, and the rows of each group
// refer to their frame through them. A name changed here but not in its Frame row leaves the group
// pointing at a frame the table does not have.
constexpr const char* generalFrame = "GROUPBOX3";
constexpr const char* heredityFrame = "GROUPBOX1";
constexpr const char* onsetFrame = "GROUPBOX2";

} // namespace

// Counts completed years, so the age goes up on the birthday itself. Born 15 June 2000, a patient
// is 23 on 14 June 2024 and 24 the day after. Born 29 February 2000, the patient is still 22 on 28
// February 2023 and turns 23 on 1 March.
QString patientAgeText(const QDate& birth, const QDate& today) {
    // This test has to come first: an invalid QDate has year 0 and sorts before valid dates, so it
    // would pass the next test and come out as an age of some two thousand years.
    if (!birth.isValid())
        return QStringLiteral("ΑΓΝΩΣΤΗ ΗΛΙΚΙΑ");
    // A birth date equal to the day passes and gives an age of 0; from here on the year difference
    // cannot be negative.
    if (birth > today)
        return QStringLiteral("ΛΑΘΟΣ ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ");
    int years = today.year() - birth.year();
    // The year difference is one too high until the birthday is reached. For 15 June 2000 and 14
    // June 2024 it is 24, the months are equal and 14 is below 15, so 23 remains.
    if (today.month() < birth.month() ||
        (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    // The width of 3 pads with blanks on the left: 7 becomes two blanks and "7".
    return QStringLiteral("%1 Ετών").arg(years, 3);
}

TABCONTROLASTHENID::TABCONTROLASTHENID(QObject* owner) : IdentityPage(owner) {
    // clang-format off
    buildControls({
        {"GROUPBOX3", Piece::Frame, "Γενικά Στοιχεία", nullptr, nullptr, 0, 0, 2, 1},
        {"SC_AFILO", Piece::Label, "Φύλο", nullptr, generalFrame, 0, 0},
        {"AFILO", Piece::Combo, nullptr, "AFilo", generalFrame, 0, 1, 1, 2, true, &FYLOARRAY},
        {"SC_AFAMILY", Piece::Label, "Οικ.Κατάστ. ", nullptr, generalFrame, 1, 0},
        {"AFAMILY", Piece::Combo, nullptr, "AFamily", generalFrame, 1, 1, 1, 2, true, &OIKKATASTARRAY},
        {"SC_AEDUCATE", Piece::Label, "Μόρφωση ", nullptr, generalFrame, 2, 0},
        {"AEDUCATE", Piece::Combo, nullptr, "AEducate", generalFrame, 2, 1, 1, 2, true, &SCHOOLARRAY},
        {"SC_APAIDIA", Piece::Label, "Παιδιά ", nullptr, generalFrame, 3, 0},
        {"APAIDIA", Piece::Number, "Apaidia:", "APaidia", generalFrame, 3, 1},
        {"SC_AYEAR", Piece::Label, "Γέννηση", nullptr, generalFrame, 4, 0},
        {"XAYEAR", Piece::Date, "Ayear:", nullptr, generalFrame, 4, 1},
        {"AGETEXT", Piece::Label, "999 ετών", nullptr, generalFrame, 4, 2},
        {"SC_AADDRESS", Piece::Label, "Διεύθυνση", nullptr, generalFrame, 5, 0},
        {"AADDRESS", Piece::Text, "Aaddress:", "AAddress", generalFrame, 5, 1, 1, 2},
        {"SC_ATOPOS", Piece::Label, "Τόπος Γένν.", nullptr, generalFrame, 6, 0},
        {"ATOPOS", Piece::Text, "Atopos:", "ATopos", generalFrame, 6, 1, 1, 2},
        {"SC_ATEL1", Piece::Label, "Τηλέφωνα", nullptr, generalFrame, 7, 0},
        {"ATEL1", Piece::Text, "Atel1:", "ATel1", generalFrame, 7, 1},
        {"ATEL2", Piece::Text, "Atel2:", "ATel2", generalFrame, 7, 2},
        {"SC_ACOME", Piece::Label, "Προσέλευση", nullptr, generalFrame, 8, 0},
        {"XACOME", Piece::Date, "Acome:", nullptr, generalFrame, 8, 1},
        {"AAUTONOSO", Piece::Check, "Αυτοάνοσο νόσημα", "AAutonoso", generalFrame, 9, 1, 1, 2},
        {"ATHIROID", Piece::Check, "Θυροειδοπάθεια", "AThiroid", generalFrame, 10, 1, 1, 2},
        // The family history grid: a row per condition, a column per relative.
        {"GROUPBOX1", Piece::Frame, "Κληρονομικό", nullptr, nullptr, 0, 1},
        {"FIXEDTEXT23", Piece::Label, "Πατέρας", nullptr, heredityFrame, 0, 1},
        {"FIXEDTEXT25", Piece::Label, "Μητέρα", nullptr, heredityFrame, 0, 2},
        {"FIXEDTEXT26", Piece::Label, "Αδέρφια", nullptr, heredityFrame, 0, 3},
        {"SC_ASD_F", Piece::Label, "Σ.Δ.", nullptr, heredityFrame, 1, 0},
        {"ASD_F", Piece::Check, nullptr, "ASd_f", heredityFrame, 1, 1},
        {"ASD_M", Piece::Check, nullptr, "ASd_m", heredityFrame, 1, 2},
        {"ASD_B", Piece::Check, nullptr, "ASd_b", heredityFrame, 1, 3},
        {"SD_B", Piece::Text, "Sd B:", "SD_b", heredityFrame, 1, 4},
        {"FIXEDTEXT24", Piece::Label, "Υπερλιπ.", nullptr, heredityFrame, 2, 0},
        {"AYPERD_F", Piece::Check, nullptr, "AYperd_f", heredityFrame, 2, 1},
        {"AYPERD_M", Piece::Check, nullptr, "AYperd_m", heredityFrame, 2, 2},
        {"AYPERD_B", Piece::Check, nullptr, "AYperd_b", heredityFrame, 2, 3},
        {"YPERD_B", Piece::Text, "Yperd B:", "YPerd_b", heredityFrame, 2, 4},
        {"SC_AYPERT_M", Piece::Label, "Υπέρταση", nullptr, heredityFrame, 3, 0},
        {"AYPERT_F", Piece::Check, nullptr, "AYpert_f", heredityFrame, 3, 1},
        {"AYPERT_M", Piece::Check, nullptr, "AYpert_m", heredityFrame, 3, 2},
        {"AYPERT_B", Piece::Check, nullptr, "AYpert_b", heredityFrame, 3, 3},
        {"YPERT_B", Piece::Text, "Ypert B:", "YPert_b", heredityFrame, 3, 4},
        {"SC_ASN_M", Piece::Label, "Σ.Ν.", nullptr, heredityFrame, 4, 0},
        {"ASN_F", Piece::Check, nullptr, "ASn_f", heredityFrame, 4, 1},
        {"ASN_M", Piece::Check, nullptr, "ASn_m", heredityFrame, 4, 2},
        {"ASN_B", Piece::Check, nullptr, "ASn_b", heredityFrame, 4, 3},
        {"SN_B", Piece::Text, "Sn B:", "SN_b", heredityFrame, 4, 4},
        {"SC_AFAT_M", Piece::Label, "Παχυσαρκ.", nullptr, heredityFrame, 5, 0},
        {"AFAT_F", Piece::Check, nullptr, "AFat_f", heredityFrame, 5, 1},
        {"AFAT_M", Piece::Check, nullptr, "AFat_m", heredityFrame, 5, 2},
        {"AFAT_B", Piece::Check, nullptr, "AFat_b", heredityFrame, 5, 3},
        {"PAX_B", Piece::Text, "Pax B:", "PAx_b", heredityFrame, 5, 4},
        // The onsetFrame of the diabetes.
        {"GROUPBOX2", Piece::Frame, "Συμπ/λογία", nullptr, nullptr, 1, 1},
        {"SC_AEMFANISI", Piece::Label, "Ηλικία Εμφάν", nullptr, onsetFrame, 0, 0},
        {"AEMFANISI", Piece::Number, "Aemfanisi:", "AEmfanisi", onsetFrame, 0, 1},
        {"ACLASSIC", Piece::Check, "Κλασσική", "AClassic", onsetFrame, 0, 2},
        {"FIXEDTEXT19", Piece::Label, "Τύπος Σ.Δ.", nullptr, onsetFrame, 1, 0},
        {"ASDYTYPE", Piece::Text, nullptr, "ASdytype", onsetFrame, 1, 1},
        {"AKETOX1", Piece::Check, "Κετοξέωση", "AKetox1", onsetFrame, 1, 2},
        {"TYXMETR", Piece::Check, "Τυχαία μέτρηση", "TYxmetr", onsetFrame, 2, 2},
    });
    // clang-format on
    if (auto* age = qobject_cast<QLabel*>(pageControl(QStringLiteral("AGETEXT")))) {
        // Starts from the label's own font, so that its family is kept and just weight and size
        // change.
        QFont bold = age->font();
        bold.setBold(true);
        bold.setPointSize(10);
        age->setFont(bold);
    }
    if (auto* type = qobject_cast<QLineEdit*>(pageControl(QStringLiteral("ASDYTYPE"))))
        type->setAlignment(Qt::AlignRight);
    // The age follows the birth date while it is typed.
    if (auto* birth = qobject_cast<RIGHTSLE*>(pageControl(QStringLiteral("XAYEAR"))))
        connect(birth, &RIGHTSLE::changed, this, &TABCONTROLASTHENID::SHOWAGE);
    finishPage();
}

// Looks both controls up on each call and leaves the label as it is when either is missing. Until
// the first call the label shows the placeholder from the table.
void TABCONTROLASTHENID::SHOWAGE() {
    auto* age = qobject_cast<QLabel*>(pageControl(QStringLiteral("AGETEXT")));
    QWidget* birth = pageControl(QStringLiteral("XAYEAR"));
    if (!age || !birth)
        return;
    // A day given through setAgeDay wins over the practice's clock. It is read at this point, so a
    // new day shows at the next call.
    const QDate today = m_ageDay.isValid() ? m_ageDay : practiceNow().date();
    // The date is read through the Qt property "value", so a plain QWidget pointer is enough; a
    // value that is no date turns into a null date and gives the unknown-age text.
    age->setText(patientAgeText(birth->property("value").toDate(), today));
}

TOLVARIN_REGISTER_CLASS(TABCONTROLASTHENID, QWidget, QObject)
