/*
 * Collects the choices for an appointment printout and turns them into the texts its report runs
 * on. Each selection dialog leaves three things in the window: the array it reopens with, a
 * finished SQL condition and a readable text. PREVALIDATE discards them when their box is
 * unticked, and whereTexts combines what remains with the date range when PRINTBUTTON runs the
 * report.
 */
#include "patients/AppointmentPrintWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ClassRegistry.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "patients/AndOrNotString.h"
#include "printing/filters/AndOrNotDialog.h"
#include "printing/filters/AndOrNotTextDialog.h"
#include "sql/SqlLiterals.h"
#include "lookup/LookupArrays.h"

// Only the condition is scanned, never the inserted literals, so a "?" or quote inside a parameter
// cannot shift the later markers. With one parameter x, "a LIKE ? AND b = '?'" gets x at the first
// marker and keeps the second; markers left over once the parameters run out also stay.
QString conditionWithLiterals(const QString& condition, const QVariantList& params) {
    QString out;
    bool quoted = false;
    qsizetype next = 0;
    for (const QChar c : condition) {
        // A doubled quote inside a quoted text flips the state twice and so leaves it unchanged.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted && next < params.size())
            out += ASSQLSTRING(params.at(next++));
        else
            out += c;
    }
    return out;
}

DWPRINTAJENDA::DWPRINTAJENDA(QWidget* owner)
    : PrintWindowBase(owner, QStringLiteral("DWPrintAjenda"),
                      QStringLiteral("Εκτυπώσεις Ραντεβού")) {
    radioGroup("RADIOBUTTONGROUP1", {{"RADIODATE", QStringLiteral("RadioDate")}});
    radioGroup("RADIOBUTTONGROUP2", {{"RADIOANAL", QStringLiteral("RadioAnal")}});
    setFieldSpec("DATEFROM", QStringLiteral("VELTO_FS_DATE"));
    setFieldSpec("DATEUPTO", QStringLiteral("VELTO_FS_DATE"));
    if (auto* dash = ctl<QLabel>("TXTDATEDASH")) {
        QFont bold = dash->font();
        bold.setBold(true);
        bold.setPointSize(12);
        dash->setFont(bold);
    }
    // The texts show the selections; typing there would print a title that
    // the WHERE text does not follow.
    for (const char* name : {"TEXTDOCTOR", "TEXTNOTES"})
        ctl<QLineEdit>(name)->setReadOnly(true);
    connect(ctl<QPushButton>("SELECTDOCTOR"), &QPushButton::clicked, this,
            &DWPRINTAJENDA::SELECTDOCTOR);
    connect(ctl<QPushButton>("SELECTNOTES"), &QPushButton::clicked, this,
            &DWPRINTAJENDA::SELECTNOTES);
    revalidateOn(
        {QStringLiteral("RADIODATE"), QStringLiteral("CHECKDOCTOR"), QStringLiteral("CHECKNOTES")});
    POSTINIT();
}

// The defaults are ticked first, then PREVALIDATE brings the dependent fields and buttons in line
// with them.
void DWPRINTAJENDA::POSTINIT() {
    PrintWindowBase::POSTINIT();
    ctl<QRadioButton>("RADIODATE")->setChecked(true);
    ctl<QRadioButton>("RADIOANAL")->setChecked(true);
    PREVALIDATE();
}

void DWPRINTAJENDA::PREVALIDATE() {
    const bool dates = ctl<QRadioButton>("RADIODATE")->isChecked();
    for (const char* name : {"DATEFROM", "DATEUPTO"}) {
        ctl<QWidget>(name)->setEnabled(dates);
        // A null date fails isValid() in whereTexts, so a disabled date field adds no condition.
        if (!dates)
            setValue(QLatin1String(name), QDate());
    }
    // Shown text, selection and condition are dropped together; keeping one of them would let the
    // title and the WHERE text drift apart, or reopen the dialog with a discarded selection.
    if (!ctl<QCheckBox>("CHECKDOCTOR")->isChecked()) {
        ctl<QLineEdit>("TEXTDOCTOR")->clear();
        AFLTDOCTOR = QVariantList();
        CFLTDOCTOR.clear();
    }
    ctl<QWidget>("SELECTDOCTOR")->setEnabled(ctl<QCheckBox>("CHECKDOCTOR")->isChecked());
    if (!ctl<QCheckBox>("CHECKNOTES")->isChecked()) {
        ctl<QLineEdit>("TEXTNOTES")->clear();
        AFLTNOTES = QVariantList();
        CFLTNOTES.clear();
    }
    ctl<QWidget>("SELECTNOTES")->setEnabled(ctl<QCheckBox>("CHECKNOTES")->isChecked());
}

void DWPRINTAJENDA::SELECTDOCTOR() {
    VELTOANDORNOTDIALOG dialog(this, {QStringLiteral("Ιατρών"), QString(), QString(), QString(),
                                      AFLTDOCTOR, AppDoctorsArray()});
    // The column has to be set before the dialog runs, and the results are read after it closes.
    // The outcome of runModal is not looked at, so whatever the dialog then holds replaces the
    // earlier selection.
    dialog.CEVALUATEDEXPR = QStringLiteral("Ajenda.DoctorID");
    runModal(dialog);
    AFLTDOCTOR = dialog.ARETURNARRAY;
    CFLTDOCTOR = dialog.CFILTEREXPR;
    ctl<QLineEdit>("TEXTDOCTOR")->setText(ASSEMBLYANDORNOTSTRING(AFLTDOCTOR));
}

void DWPRINTAJENDA::SELECTNOTES() {
    // Unlike the doctor dialog, this one returns its condition with "?" markers and a separate
    // parameter list, and supplies its own readable text.
    VELTOANDORNOTTEXTDIALOG dialog(this, {QStringLiteral("Σχολίων Ραντεβού"), AFLTNOTES});
    dialog.CEVALUATEDEXPR = QStringLiteral("Ajenda.Notes");
    runModal(dialog);
    AFLTNOTES = dialog.ARETURNARRAY;
    // The report takes its condition as text: the typed texts go in as
    // escaped LIKE patterns through the literal function.
    CFLTNOTES = conditionWithLiterals(dialog.CFILTEREXPR, dialog.AFILTERPARAMS);
    ctl<QLineEdit>("TEXTNOTES")->setText(dialog.CFILTERTEXT);
}

PrintWhereTexts DWPRINTAJENDA::whereTexts() const {
    PrintWhereTexts texts;
    // Either date may be missing: one alone gives a range open at the other end, none leaves just
    // the sort column.
    if (ctl<QRadioButton>("RADIODATE")->isChecked()) {
        texts.sort = QStringLiteral("Ajenda.ADate");
        // Appointments carry their time: the to-date takes the whole day.
        if (const QDate from = value(QStringLiteral("DATEFROM")).toDate(); from.isValid()) {
            texts.addWhere(QStringLiteral("Ajenda.ADate >= ") + ASSQLSTRING(from));
            texts.addCondition(QStringLiteral("Από Ημερομηνία : ") + formatAppDate(from));
        }
        if (const QDate to = value(QStringLiteral("DATEUPTO")).toDate(); to.isValid()) {
            // With a to-date of the 5th the limit is "before the 6th": an appointment at 18:30 on
            // the 5th is printed, one at midnight starting the 6th is not.
            texts.addWhere(QStringLiteral("Ajenda.ADate < ") + ASSQLSTRING(to.addDays(1)));
            texts.addCondition(QStringLiteral("Εως Ημερομηνία : ") + formatAppDate(to));
        }
    }
    // A ticked box without a stored condition adds neither a WHERE part nor a title, so the two
    // stay in step.
    if (ctl<QCheckBox>("CHECKDOCTOR")->isChecked() && !CFLTDOCTOR.isEmpty()) {
        texts.addWhere(CFLTDOCTOR);
        texts.addFilter(QStringLiteral("Για Ιατρό : ") + ASSEMBLYANDORNOTSTRING(AFLTDOCTOR),
                        QStringLiteral(" Και "));
    }
    if (ctl<QCheckBox>("CHECKNOTES")->isChecked() && !CFLTNOTES.isEmpty()) {
        texts.addWhere(CFLTNOTES);
        texts.addFilter(QStringLiteral("Για Σχόλια : ") + ctl<QLineEdit>("TEXTNOTES")->text(),
                        QStringLiteral(" Και "));
    }
    texts.finish(QStringLiteral("Για όλα τα ραντεβού"));
    return texts;
}

void DWPRINTAJENDA::PRINTBUTTON() {
    runReport(QStringLiteral("Εκτυπώσεις Ραντεβού"), QStringLiteral("_Ajenda01.Rpt"), whereTexts());
}

TOLVARIN_REGISTER_CLASS(DWPRINTAJENDA, VELTOWINDOW, QWidget)
