/*
 * Fills, checks and stores one appointment of a patient with a doctor on a day. OPENAPPOINTMENT
 * loads the row or proposes values, and RUN then shows the dialog modally. DATAVALIDATION settles
 * and checks the input; PRECOMMIT fixes the date text that VALUESTOWRITE and CHECKBEFOREWRITE both
 * read, so it must run before them. The patient stored is m_patient, not the name in the edit: the
 * edit's modified flag marks the two as out of step until SELECTASTHEN brings them together again.
 */
#include "agenda/AppointmentDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "agenda/DoctorChoices.h"
#include "controls/RightSle.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RowChanges.h"
#include "fields/FieldCatalogue.h"
#include "gui/DialogResource.h"
#include "patients/PatientPicker.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlDetails.h"
#include "sql/SqlDialect.h"
#include "sql/SqlExecute.h"
#include "sql/SqlLiterals.h"

TOLVARIN_REGISTER_CLASS(DLGAJENDA, VELTOSQLDIALOG, QWidget)

namespace {

// Answers 0 when there is no application object; setDOCTORID(0) then selects the blank entry, and
// OK is refused until a doctor is chosen.
qint64 currentDoctor() {
    ApplicationControl* app = applicationControl();
    return app ? app->currentDoctorId() : 0;
}

} // namespace

DLGAJENDA::DLGAJENDA(QWidget* owner) : VELTOSQLDIALOG(owner, QStringLiteral("DLGAjenda")) {
    CTABLE = QStringLiteral("Ajenda");
    CKEYFIELDNAME = QStringLiteral("ID");
    CINITIALCAPTION = windowTitle();
    LINSERTONOK = true;
    m_date = DialogResource::control<RIGHTSLE>(this, QStringLiteral("XADATE"));
    m_doctor = DialogResource::control<QComboBox>(this, QStringLiteral("DOCTORID"));
    m_name = DialogResource::control<QLineEdit>(this, QStringLiteral("ASTHENNAME"));
    m_pick = DialogResource::control<QPushButton>(this, QStringLiteral("SELECTASTHENBUTTON"));
    m_notes = DialogResource::control<QPlainTextEdit>(this, QStringLiteral("NOTES"));
    m_date->setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    fillDoctorList(m_doctor);
    m_name->installEventFilter(this);
    // The button picks at once; it takes no focus, so leaving the name for it
    // does not open the picker a second time.
    m_pick->setFocusPolicy(Qt::NoFocus);
    connect(m_pick, &QPushButton::clicked, this, [this] { SELECTASTHEN(true); });
}

// The base OPEN comes first because the edit branch fills the controls from the row it has read.
// Mode 1 proposes values, while the other modes copy the stored ones.
bool DLGAJENDA::OPENAPPOINTMENT(int mode, qint64 patientCode, qint64 appointmentId,
                                bool fromPatientWindow) {
    QWidget* owner = parentWidget();
    // Either sign is enough: the caller's flag, or an owner of the patient page's class. It
    // decides the proposed date and doctor and whether the patient may be changed.
    LCALLEDFROMTABPAGE = fromPatientWindow || (owner && owner->inherits("TABCONTROLAJENDA"));
    if (!VELTOSQLDIALOG::OPEN(mode, patientCode, appointmentId, CKEYFIELDNAME))
        return false;
    if (NUSERACTION == 1) {
        const QVariant shown = owner ? owner->property("SF_DATE") : QVariant();
        // An owner without a SF_DATE property gives an invalid QVariant, hence an invalid date,
        // and today is proposed just as from the patient window.
        setXADATE(LCALLEDFROMTABPAGE || !shown.toDate().isValid() ? practiceNow().date()
                                                                  : shown.toDate());
        // From the day view the doctor it lists, so the appointment is among
        // the rows the user looks at; else the doctor working.
        const qint64 listed =
            LCALLEDFROMTABPAGE || !owner ? 0 : owner->property("SF_DOCTORID").toLongLong();
        setDOCTORID(listed > 0 ? listed : currentDoctor());
        showPatient(patientCode);
    } else {
        // Taken before the controls are filled and not touched afterwards, so VALUESTOWRITE
        // compares with what the user was first shown.
        m_shownValues = row().values();
        setXADATE(SQL2DATE(row().value(QStringLiteral("ADate"))));
        setDOCTORID(row().value(QStringLiteral("DoctorID")).toLongLong());
        setNOTES(row().value(QStringLiteral("Notes")).toString());
        showPatient(row().value(QStringLiteral("ACode")).toLongLong());
    }
    // Closes the ways to another patient: typing, the button, and F4, which eventFilter allows
    // only while the button is enabled. SELECTASTHEN tests the same flag itself.
    if (LCALLEDFROMTABPAGE) {
        m_name->setReadOnly(true);
        m_pick->setEnabled(false);
    }
    if (NUSERACTION == 3) {
        for (QWidget* control : {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_doctor),
                                 static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_pick),
                                 static_cast<QWidget*>(m_notes)})
            control->setEnabled(false);
    }
    return true;
}

bool DLGAJENDA::OPEN(int mode, QVariant patientCode, QVariant appointmentId, QString keyColumn) {
    Q_UNUSED(keyColumn) // always ID
    return OPENAPPOINTMENT(mode, patientCode.toLongLong(), appointmentId.toLongLong(),
                           parentWidget() && parentWidget()->inherits("TABCONTROLAJENDA"));
}

bool DLGAJENDA::RUN() {
    // The flag is down only while the dialog runs. Once the modal loop has ended, a focus-out from
    // the name can no longer open the patient picker.
    m_closing = false;
    runModal(*this);
    m_closing = true;
    return LOKPRESSED;
}

QDate DLGAJENDA::XADATE() const {
    return m_date->controlValue().toDate();
}

void DLGAJENDA::setXADATE(const QDate& date) {
    m_date->setControlValue(date);
}

qint64 DLGAJENDA::DOCTORID() const {
    return doctorListValue(m_doctor);
}

void DLGAJENDA::setDOCTORID(qint64 code) {
    setDoctorListValue(m_doctor, code);
}

QString DLGAJENDA::ASTHENNAME() const {
    return m_name->text();
}

QString DLGAJENDA::NOTES() const {
    return m_notes->toPlainText();
}

void DLGAJENDA::setNOTES(const QString& notes) {
    m_notes->setPlainText(notes);
}

// Sets the code and the name together and clears the modified flag, so the text shown belongs to
// m_patient again. Changing m_patient elsewhere without this would leave the old name on screen.
void DLGAJENDA::showPatient(qint64 code) {
    m_patient = code;
    m_name->setText(GETASTHENNAME(code));
    m_name->setModified(false);
}

// Without force the picker opens only when no patient is held and some name is typed; with force
// it opens in any case. An empty name without force simply clears the patient and keeps the focus
// in the name.
void DLGAJENDA::SELECTASTHEN(bool force) {
    if (LCALLEDFROMTABPAGE || NUSERACTION == 3)
        return;
    // Typing over the name drops the patient chosen before.
    if (m_name->isModified()) {
        // Cleared before the picker opens: the picker takes the focus, and the focus-out would
        // otherwise find the name still modified and call this method again.
        m_name->setModified(false);
        m_patient = 0;
    }
    // With patient 12 held and "Pap" typed over his name, m_patient is already 0 here and the
    // picker starts from "Pap". With 12 held and the name untouched, the button opens it with an
    // empty text, and giving up leaves 12 in place.
    qint64 code = m_patient;
    if ((code == 0 && !m_name->text().trimmed().isEmpty()) || force)
        code = ::SELECTASTHEN(this, code == 0 ? m_name->text().trimmed() : QString());
    if (force && code == 0)
        code = m_patient; // the picker given up keeps the patient chosen before
    showPatient(code);
    (code == 0 ? static_cast<QWidget*>(m_name) : static_cast<QWidget*>(m_notes))->setFocus();
}

// The focus-out is acted on but still passed to the base, so the edit finishes losing its focus
// normally. F4 is consumed, so neither the edit nor the base handles it again.
bool DLGAJENDA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name && event->type() == QEvent::FocusOut && !m_closing && isVisible() &&
        m_name->isModified())
        SELECTASTHEN();
    // F4 in the name is the "..." button from the keyboard.
    if (watched == m_name && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && m_pick->isEnabled()) {
        SELECTASTHEN(true);
        return true;
    }
    return VELTOSQLDIALOG::eventFilter(watched, event);
}

void DLGAJENDA::warn(const QString& text, QWidget* focus) {
    MSGBOX(QStringLiteral("Προσοχή"), text, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    focus->setFocus();
}

// The order matters: the name is looked up first, because a picker given up there leaves m_patient
// at 0, which the last test then refuses. Each refusal puts the focus on the field to correct.
bool DLGAJENDA::DATAVALIDATION() {
    // A name typed and not yet looked up (OK pressed straight from it).
    if (m_name->isModified())
        SELECTASTHEN();
    // A date OK is pressed on while the focus is still in it: refused as
    // leaving it would (a date outside the stored years is never written).
    if (m_date->refuseTypedDate())
        return false;
    if (!XADATE().isValid()) {
        warn(GLT({QStringLiteral("Πρέπει να ορίσετε την ημερομηνία του ραντεβού"),
                  QStringLiteral("You must set the date of the appointment")}),
             m_date);
        return false;
    }
    if (DOCTORID() == 0) {
        warn(GLT({QStringLiteral("Πρέπει να ορίσετε τον ιατρό του ραντεβού"),
                  QStringLiteral("You must set the doctor of the appointment")}),
             m_doctor);
        return false;
    }
    if (m_patient == 0) {
        warn(GLT({QStringLiteral("Πρέπει να ορίσετε τον ασθενή του ραντεβού"),
                  QStringLiteral("You must set the patient of the appointment")}),
             m_name);
        return false;
    }
    return true;
}

void DLGAJENDA::PRECOMMIT() {
    m_dateText = DATE2SQL(XADATE());
}

// A new row gets all four columns, an edit perhaps none. CHECKBEFOREWRITE looks at which keys are
// present to tell whether the slot has moved, so a column left unchanged must stay out of the
// result.
QHash<QString, QVariant> DLGAJENDA::VALUESTOWRITE() {
    const QHash<QString, QVariant> all = {{QStringLiteral("ACode"), m_patient},
                                          {QStringLiteral("ADate"), m_dateText},
                                          {QStringLiteral("DoctorID"), DOCTORID()},
                                          {QStringLiteral("Notes"), NOTES()}};
    if (NUSERACTION == 1)
        return all;
    // An edit writes what differs from the row as read.
    QHash<QString, QVariant> changed;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        // The row's columns are looked up in upper case. A column that is NULL or absent reads as
        // an empty text or 0, so a NULL note and an empty notes field count as equal and nothing
        // is written.
        const QVariant read = m_shownValues.value(it.key().toUpper());
        // The type of the new value picks the comparison: ADate and Notes as text, ACode and
        // DoctorID as numbers, so a code read as the text "7" still equals 7.
        const bool same = it.value().typeId() == QMetaType::QString
                              ? read.toString() == it.value().toString()
                              : read.toLongLong() == it.value().toLongLong();
        if (!same)
            changed.insert(it.key(), it.value());
    }
    return changed;
}

// Steps in order: wait for the turn on this slot, hold the patient's row, then count. Counting
// before the turn is granted could miss a booking another workstation is about to commit. False
// from any step stops the write.
bool DLGAJENDA::CHECKBEFOREWRITE(odbc::Connection& connection,
                                 const QHash<QString, QVariant>& values) {
    if (NUSERACTION == 2 && !values.contains(QStringLiteral("ACode")) &&
        !values.contains(QStringLiteral("DoctorID")) && !values.contains(QStringLiteral("ADate")))
        return true; // the slot stays as it was
    // Taken from the dialog, not from values, which on an edit may hold only the doctor although
    // all three make the slot. The order is that of the first three placeholders of the count.
    const QVariantList slot = {m_patient, DOCTORID(), m_dateText};
    // Workstations booking the same slot take turns until the first commits.
    const QString serialize = SqlDialect::forConnection(connection).serializeStatement();
    // An empty statement means there is no turn to take for this connection. Otherwise the key
    // names the slot: patient 12 with doctor 3 gives "AJENDA|12|3|" and the date text, so bookings
    // of other slots do not wait.
    if (!serialize.isEmpty()) {
        odbc::Statement turn(connection);
        if (!turn.execute(serialize, {QStringLiteral("AJENDA|%1|%2|%3")
                                          .arg(m_patient)
                                          .arg(DOCTORID())
                                          .arg(m_dateText)})) {
            reportSqlFailure(turn.lastError(), serialize, true);
            return false;
        }
    }
    // The patient stays stored until this booking is in: a delete of him on
    // another workstation waits for it, then finds the booking and refuses.
    if (NUSERACTION == 1 || values.contains(QStringLiteral("ACode"))) {
        // Failed returns without a message from here, while Gone tells the user. An edit that
        // keeps its patient skips this step.
        const MasterRow patient = holdMasterRow(connection, QStringLiteral("Asthen"), QStringLiteral("ACode"), m_patient);
        if (patient == MasterRow::Failed)
            return false;
        if (patient == MasterRow::Gone) {
            // The patient's code is copied into the callback, which may run later and so does not
            // depend on the dialog's fields.
            odbc::whenNoWorkHeld([patient = m_patient] {
                noteRowChanged(QStringLiteral("Asthen"), patient);
                MSGBOX(QStringLiteral("Προσοχή"),
                       GLT({QStringLiteral("Ο ασθενής δεν υπάρχει πλέον: διαγράφηκε από άλλο σταθμό εργασίας.") + CR +
                                QStringLiteral("Το ραντεβού δεν αποθηκεύτηκε."),
                            QStringLiteral("The patient no longer exists: another workstation deleted him.") + CR +
                                QStringLiteral("The appointment was not saved.")}),
                       QStringLiteral("!"), QStringLiteral("O"), 1, true);
            });
            return false;
        }
    }
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM Ajenda WHERE ACode = ? AND DoctorID = ? AND ADate = ? AND ID <> ?");
    odbc::Statement taken(connection);
    // The appointment's own ID is left out of the count; otherwise an edit changing the doctor and
    // then changing back could meet itself. A count that returns no row is treated as a failure,
    // never as a free slot.
    if (!taken.execute(sql, slot + QVariantList{NDETAILID.toLongLong()}) || !taken.next()) {
        reportSqlFailure(taken.lastError(), sql, true);
        return false;
    }
    if (taken.getInt64(0) > 0) {
        // Told after the base has rolled the booking back, so another
        // workstation booking that slot is answered at once.
        odbc::whenNoWorkHeld([] {
            // The booking it names was made on another workstation: the day
            // views read their rows again and show it.
            noteRowChanged(QStringLiteral("Ajenda"));
            MSGBOX(QStringLiteral("Προσοχή"),
                   GLT({QStringLiteral("Ο ασθενής έχει ήδη ραντεβού με τον ιατρό αυτή την ημέρα.") +
                            CR + QStringLiteral("Το ραντεβού δεν αποθηκεύτηκε."),
                        QStringLiteral(
                            "The patient already has an appointment with the doctor on that day.") +
                            CR + QStringLiteral("The appointment was not saved.")}),
                   QStringLiteral("!"), QStringLiteral("O"), 1, true);
        });
        return false;
    }
    return true;
}
