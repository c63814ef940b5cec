/*
 * Lets the user choose which patients to print and turns the choice into SQL conditions, a sort
 * order and Greek description texts for a report. PREVALIDATE keeps the edits in step with the
 * radio buttons and checks, enabling those in use and emptying the rest. PRINTBUTTON asks for the
 * sections when the second report is chosen, then whereTexts collects the range from addRange and
 * the filters from addFilters, and runReport receives the result. Each condition is added together
 * with its description, so that the printed heading tells what was selected.
 */
#include "patients/PatientPrintWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <utility>

#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/RuntimeDefaults.h"
#include "model/FixedArrays.h"
#include "patients/PrintOptionsDialog.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlConnection.h"

namespace {

// A text bound: empty when it holds only blanks.
QString boundText(const QVariant& value) {
    return value.toString().trimmed();
}

// Compares the leading part of a stored text, as long as the bound, with it.
QString leadingPart(const QString& column, const QString& bound, const char* op) {
    // Cutting the stored text to the bound's length lets an upper bound take in longer texts that
    // begin with it. With the bound "12" the code "1234" is cut to "12" and passes "<=", where the
    // whole text would sort after it. The comparison is one of texts and not of numbers: "9" lies
    // above "12".
    return QStringLiteral("SubString( ") + column + QStringLiteral(", 1, ") +
           ASSQLSTRING(int(bound.size())) + QStringLiteral(" ) ") + QLatin1String(op) +
           QLatin1Char(' ') + ASSQLSTRING(bound);
}

QString codeText(double code) {
    // Going through qint64 keeps large codes readable; QString::number on the double would write
    // 1234567 as 1.23457e+06.
    return QString::number(qint64(code));
}

} // namespace

DWPRINTASTHEN::DWPRINTASTHEN(QWidget* owner)
    : PrintWindowBase(owner, QStringLiteral("DWPrintAsthen"),
                      QStringLiteral("Εκτυπώσεις Ασθενών")) {
    // Each button is paired with the text its group returns as its value. addRange compares with
    // these texts, so they must be changed in both places.
    radioGroup("RADIOBUTTONGROUP1", {{"RADIOCODE1", QStringLiteral("RadioCode1")},
                                     {"RADIOCODE2", QStringLiteral("RadioCode2")},
                                     {"RADIOEPON", QStringLiteral("RadioEpon")}});
    radioGroup("RADIOBUTTONGROUP2", {{"RADIOANAL", QStringLiteral("RadioAnal")},
                                     {"RADIOPICT", QStringLiteral("RadioPict")}});
    setFieldSpec("APOCODE1", QStringLiteral("VELTO_FS_SQL_ID"));
    setFieldSpec("EOSCODE1", QStringLiteral("VELTO_FS_SQL_ID"));
    setColumnSpec("APOCODE2", QStringLiteral("ASTHEN"), QStringLiteral("ACODE2"));
    setColumnSpec("EOSCODE2", QStringLiteral("ASTHEN"), QStringLiteral("ACODE2"));
    setColumnSpec("APOEPON", QStringLiteral("ASTHEN"), QStringLiteral("AONEPON"));
    setColumnSpec("EOSEPON", QStringLiteral("ASTHEN"), QStringLiteral("AONEPON"));
    setFieldSpec("NUMBEROFKIDS", QStringLiteral("VELTO_FS_99"));
    // Birth dates are entered as dates, so they compare in the stored form.
    setFieldSpec("APOBIRTHDATE", QStringLiteral("VELTO_FS_DATE"));
    setFieldSpec("EOSBIRTHDATE", QStringLiteral("VELTO_FS_DATE"));
    if (auto* dash = ctl<QLabel>("TXTPAVLA")) {
        QFont bold = dash->font();
        bold.setBold(true);
        dash->setFont(bold);
    }
    // The lists must be filled before fillCombo copies them, since the combos do not follow later
    // changes. FYLOARRAY alone is tested, on behalf of all three.
    if (FYLOARRAY.isEmpty())
        FIXEDARRAYS();
    fillCombo("COMBOFYLO", FYLOARRAY);
    fillCombo("COMBOFAMILY", OIKKATASTARRAY);
    fillCombo("COMBOEDUCATION", SCHOOLARRAY);
    // These are the eight controls whose state PREVALIDATE reads. A new radio button or check that
    // it depends on has to be added here as well.
    revalidateOn({QStringLiteral("RADIOCODE1"), QStringLiteral("RADIOCODE2"),
                  QStringLiteral("RADIOEPON"), QStringLiteral("CHECKFYLO"),
                  QStringLiteral("CHECKFAMILY"), QStringLiteral("CHECKEDUCATION"),
                  QStringLiteral("CHECKKIDS"), QStringLiteral("CHECKBIRTHDATE")});
    // Runs after the combos are filled, because PREVALIDATE sets their values.
    POSTINIT();
}

// Keeps the code as item data beside the shown text; addFilters later takes the code for the SQL
// and the text for the description.
void DWPRINTASTHEN::fillCombo(const char* name, const ChoiceList& choices) {
    auto* combo = ctl<QComboBox>(name);
    for (const ChoiceEntry& choice : choices)
        combo->addItem(choice.text, choice.code);
}

// Sets the starting choices after the base class has done its part. PREVALIDATE is called
// outright, so the edits start in the right state whether or not checking the buttons has already
// triggered it.
void DWPRINTASTHEN::POSTINIT() {
    PrintWindowBase::POSTINIT();
    ctl<QRadioButton>("RADIOCODE1")->setChecked(true);
    ctl<QRadioButton>("RADIOANAL")->setChecked(true);
    PREVALIDATE();
}

// Brings every dependent edit in line with its switch and can be run any number of times. A
// switched-off edit loses its content: a code typed in APOCODE1 is gone once RADIOEPON is picked,
// and choosing RADIOCODE1 again finds the edit empty.
void DWPRINTASTHEN::PREVALIDATE() {
    const struct {
        const char* radio;
        const char* from;
        const char* to;
    } ranges[] = {{"RADIOCODE1", "APOCODE1", "EOSCODE1"},
                  {"RADIOCODE2", "APOCODE2", "EOSCODE2"},
                  {"RADIOEPON", "APOEPON", "EOSEPON"}};
    for (const auto& range : ranges) {
        const bool on = ctl<QRadioButton>(range.radio)->isChecked();
        for (const char* edit : {range.from, range.to}) {
            ctl<QWidget>(edit)->setEnabled(on);
            // Values are reset just for edits that are off, so a rerun caused by another switch
            // keeps what was typed in the active ones.
            if (!on)
                setValue(QLatin1String(edit), QString());
        }
    }
    for (const auto& [check, combo] :
         {std::pair{"CHECKFYLO", "COMBOFYLO"}, std::pair{"CHECKFAMILY", "COMBOFAMILY"},
          std::pair{"CHECKEDUCATION", "COMBOEDUCATION"}}) {
        const bool on = ctl<QCheckBox>(check)->isChecked();
        ctl<QWidget>(combo)->setEnabled(on);
        if (!on)
            setValue(QLatin1String(combo), 0);
    }
    const bool kids = ctl<QCheckBox>("CHECKKIDS")->isChecked();
    ctl<QWidget>("NUMBEROFKIDS")->setEnabled(kids);
    if (!kids)
        setValue(QStringLiteral("NUMBEROFKIDS"), 0);
    const bool birth = ctl<QCheckBox>("CHECKBIRTHDATE")->isChecked();
    for (const char* name : {"TXTPAVLA", "APOBIRTHDATE", "EOSBIRTHDATE"})
        ctl<QWidget>(name)->setEnabled(birth);
    if (!birth) {
        setValue(QStringLiteral("APOBIRTHDATE"), QDate());
        setValue(QStringLiteral("EOSBIRTHDATE"), QDate());
    }
}

// Adds the sort order and up to two bounds for the one range chosen in the first radio group. Each
// bound is optional, and with neither the range limits nothing but still sets the order.
void DWPRINTASTHEN::addRange(PrintWhereTexts& texts) const {
    const QString range = value(QStringLiteral("RADIOBUTTONGROUP1")).toString();
    if (range == QLatin1String("RadioCode1")) {
        texts.sort = QStringLiteral("Asthen.ACode");
        // An empty edit or 0 means no bound. From 100 with an empty upper edit gives the single
        // condition that ACode is at least 100.
        if (const double from = value(QStringLiteral("APOCODE1")).toDouble(); from != 0) {
            texts.addWhere(QStringLiteral("Asthen.ACode >= ") + ASSQLSTRING(qint64(from)));
            texts.addCondition(QStringLiteral("Από Κωδικό-1 : ") + codeText(from));
        }
        if (const double to = value(QStringLiteral("EOSCODE1")).toDouble(); to != 0) {
            texts.addWhere(QStringLiteral("Asthen.ACode <= ") + ASSQLSTRING(qint64(to)));
            texts.addCondition(QStringLiteral("Εως Κωδικό-1 : ") + codeText(to));
        }
        return;
    }
    // Code 2 and the surname: each bound is compared with the leading part of
    // the stored text that is as long as the bound, so "ΠΑΠ" up to "ΠΑΠ"
    // takes every name that begins with it.
    const bool code2 = range == QLatin1String("RadioCode2");
    // With no known range chosen the texts stay as they came, without a sort order.
    if (!code2 && range != QLatin1String("RadioEpon"))
        return;
    const QString column =
        code2 ? QStringLiteral("Asthen.ACode2") : QStringLiteral("Asthen.AOnepon");
    const QString what = code2 ? QStringLiteral("Κωδικό-2") : QStringLiteral("Επώνυμο");
    // Names in the program's order of names.
    texts.sort = code2 ? column : appNameOrderBy(column);
    if (const QString from =
            boundText(value(code2 ? QStringLiteral("APOCODE2") : QStringLiteral("APOEPON")));
        !from.isEmpty()) {
        texts.addWhere(leadingPart(column, from, ">="));
        texts.addCondition(QStringLiteral("Από ") + what + QStringLiteral(" : ") + from);
    }
    if (const QString to =
            boundText(value(code2 ? QStringLiteral("EOSCODE2") : QStringLiteral("EOSEPON")));
        !to.isEmpty()) {
        texts.addWhere(leadingPart(column, to, "<="));
        texts.addCondition(QStringLiteral("Εως ") + what + QStringLiteral(" : ") + to);
    }
}

// Adds one condition for each ticked check, on top of the range. The check decides and not the
// value beside it, so an unticked choice is skipped whatever its combo shows.
void DWPRINTASTHEN::addFilters(PrintWhereTexts& texts) const {
    const struct {
        const char* check;
        const char* combo;
        const char* column;
        const char* title;
    } choices[] = {{"CHECKFYLO", "COMBOFYLO", "Asthen.AFilo", "ΓΙΑ ΦΥΛΟ : "},
                   {"CHECKFAMILY", "COMBOFAMILY", "Asthen.AFamily", "ΓΙΑ ΟΙΚ. ΚΑΤΑΣΤΑΣΗ : "},
                   {"CHECKEDUCATION", "COMBOEDUCATION", "Asthen.AEducate", "ΓΙΑ ΜΟΡΦΩΣΗ : "}};
    for (const auto& choice : choices) {
        if (!ctl<QCheckBox>(choice.check)->isChecked())
            continue;
        const auto* combo = ctl<QComboBox>(choice.combo);
        // The condition takes the code stored with the entry, while the description takes the
        // entry's visible text.
        texts.addWhere(QLatin1String(choice.column) + QStringLiteral(" = ") +
                       ASSQLSTRING(combo->currentData().toInt()));
        texts.addFilter(QString::fromUtf8(choice.title) + combo->currentText());
    }
    if (ctl<QCheckBox>("CHECKKIDS")->isChecked()) {
        // Here 0 is a real value: with the check ticked it selects patients whose stored number of
        // children is 0, unlike the code bounds, where 0 means no limit.
        const int kids = int(value(QStringLiteral("NUMBEROFKIDS")).toDouble());
        texts.addWhere(QStringLiteral("Asthen.APaidia = ") + ASSQLSTRING(kids));
        texts.addFilter(QStringLiteral("ΓΙΑ ΑΡΙΘ.ΠΑΙΔΙΩΝ : ") + QString::number(kids));
    }
    if (ctl<QCheckBox>("CHECKBIRTHDATE")->isChecked()) {
        const QDate from = value(QStringLiteral("APOBIRTHDATE")).toDate();
        const QDate to = value(QStringLiteral("EOSBIRTHDATE")).toDate();
        // An empty bound adds nothing; with only an upper bound, a patient
        // without a stored birth date (an empty text) is still left out.
        if (from.isValid() || to.isValid())
            texts.addWhere(QStringLiteral("Asthen.AYear >= ") +
                           ASSQLSTRING(from.isValid() ? from : QDate(1, 1, 1)));
        // Uses the next day with "<", so values stored with a time on the last day still count. An
        // upper bound of 31 March 2024 becomes below 1 April 2024.
        if (to.isValid()) // the whole of that day
            texts.addWhere(QStringLiteral("Asthen.AYear < ") + ASSQLSTRING(to.addDays(1)));
        QString title;
        if (from.isValid())
            title += QStringLiteral(" ΑΠΟ : ") + formatAppDate(from);
        if (to.isValid())
            title += QStringLiteral(" ΕΩΣ : ") + formatAppDate(to);
        // Ticking the check without giving a date adds neither a condition nor a description.
        if (!title.isEmpty())
            texts.addFilter(QStringLiteral("ΓΙΑ ΓΕΝΝΗΣΗ") + title);
    }
}

// Reads the controls afresh on each call. finish comes last, when range and filters have added
// their parts, and is given the text that stands for all patients.
PrintWhereTexts DWPRINTASTHEN::whereTexts() const {
    PrintWhereTexts texts;
    addRange(texts);
    addFilters(texts);
    texts.finish(QStringLiteral("Για όλους τους Ασθενείς"));
    return texts;
}

// Runs the first report at once, with an empty section list; for the second one the user picks the
// sections beforehand.
void DWPRINTASTHEN::PRINTBUTTON() {
    const bool picture = ctl<QRadioButton>("RADIOPICT")->isChecked();
    QVariantList sections;
    if (picture) {
        const auto switches = askPrintSections(this);
        // Without an answer from the sections dialog nothing is printed.
        if (!switches)
            return;
        const QStringList names = printSectionVariableNames();
        // Name and switch are matched by index, so the dialog must return at least as many
        // switches as there are names, in the same order. The number passed with them is the index
        // plus 2: the first name goes with 2, the second with 3.
        for (int i = 0; i < names.size(); ++i)
            sections << QVariant(QVariantList{i + 2, names[i], switches->at(i)});
    }
    runReport(QStringLiteral("Εκτυπώσεις Ασθενών"),
              picture ? QStringLiteral("_Asthen02.Rpt") : QStringLiteral("_Asthen01.Rpt"),
              whereTexts(), sections);
}

TOLVARIN_REGISTER_CLASS(DWPRINTASTHEN, VELTOWINDOW, QWidget)
