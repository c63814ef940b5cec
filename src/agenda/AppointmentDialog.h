// DLGAJENDA: the modal dialog of one appointment (date, doctor, patient,
// notes), opened by the day view and by the patient window's appointments page.
//
// How a caller opens it (created by name through ClassRegistry, the caller's
// window as owner):
//
//   QObject* made = ClassRegistry::create("DLGAJENDA", ownerWindow);
//   bool ready = false;
//   QMetaObject::invokeMethod(made, "OPENAPPOINTMENT", Q_RETURN_ARG(bool, ready),
//                             Q_ARG(int, mode),            // 1 new, 2 edit, 3 view
//                             Q_ARG(qint64, patientCode),  // 0 from the day view
//                             Q_ARG(qint64, appointmentId),// 0 for a new one
//                             Q_ARG(bool, fromPatientWindow));
//   bool saved = false;
//   if (ready) QMetaObject::invokeMethod(made, "RUN", Q_RETURN_ARG(bool, saved));
//   qint64 id = made->property("NDETAILID").toLongLong(); // the row saved
//
// OPENAPPOINTMENT answers false (after the message) when the appointment to
// edit is not stored. RUN shows the dialog through runModal and answers
// whether OK saved it (also the property LOKPRESSED). From the patient window
// the patient is fixed and a new appointment proposes today; from the day
// view it proposes the owner's SF_DATE property (the day shown).
//
// A new appointment is stored only by OK (nothing half-typed is ever seen by
// other workstations). OK refuses a second appointment of the same patient
// with the same doctor on the same day, checked inside the transaction that
// writes, so two workstations booking it at once cannot both store it.
#pragma once

#include <QDate>

#include "framework/SqlRecordDialog.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RIGHTSLE;

class DLGAJENDA : public VELTOSQLDIALOG {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
    Q_PROPERTY(QVariant NDETAILID MEMBER NDETAILID)
    Q_PROPERTY(bool LCALLEDFROMTABPAGE MEMBER LCALLEDFROMTABPAGE)
    Q_PROPERTY(QDate XADATE READ XADATE WRITE setXADATE)
    Q_PROPERTY(qint64 DOCTORID READ DOCTORID WRITE setDOCTORID)
    Q_PROPERTY(QString ASTHENNAME READ ASTHENNAME)
    Q_PROPERTY(QString NOTES READ NOTES WRITE setNOTES)
public:
    explicit DLGAJENDA(QWidget* owner = nullptr);

    Q_INVOKABLE bool OPENAPPOINTMENT(int mode, qint64 patientCode, qint64 appointmentId,
                                     bool fromPatientWindow);
    Q_INVOKABLE bool RUN();
    // The opening a page of the patient window gives its row editor: the
    // patient's code as the master and the appointment's ID (0 for new).
    Q_INVOKABLE bool OPEN(int mode, QVariant patientCode, QVariant appointmentId, QString keyColumn);

    bool LCALLEDFROMTABPAGE = false;
    qint64 patientCode() const { return m_patient; }

    QDate XADATE() const;
    void setXADATE(const QDate& date);
    qint64 DOCTORID() const;
    void setDOCTORID(qint64 code);
    QString ASTHENNAME() const;
    QString NOTES() const;
    void setNOTES(const QString& notes);

    // Picks the patient when the name was typed over (or always, `force`).
    void SELECTASTHEN(bool force = false);

    bool DATAVALIDATION() override;
    void PRECOMMIT() override;
    QHash<QString, QVariant> VALUESTOWRITE() override;
    bool CHECKBEFOREWRITE(odbc::Connection& connection,
                          const QHash<QString, QVariant>& values) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void warn(const QString& text, QWidget* focus);
    void showPatient(qint64 code);

    RIGHTSLE* m_date = nullptr;
    QComboBox* m_doctor = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_pick = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    qint64 m_patient = 0;
    QString m_dateText; // ADate as PRECOMMIT writes it
    // The row the dialog was filled from: an edit writes what differs from
    // it, also once the row read is renewed after the conflict question.
    QHash<QString, QVariant> m_shownValues;
    bool m_closing = false;
};
