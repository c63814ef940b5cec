// The doctors as the appointment windows offer them: a drop-down list of
// names whose value is the doctor's code (BaId), headed by a blank entry
// whose code is 0, and the name of a code.
#pragma once

#include <QString>
#include <QVariantList>

class QComboBox;

// {name, code} pairs of the program's doctors' array (read from the Doctor
// table while that array is not loaded), without a blank entry.
QVariantList appointmentDoctors();
// Fills `list` with the blank entry and the doctors.
void fillDoctorList(QComboBox* list);
// The code of the entry shown (0 for the blank entry or none).
qint64 doctorListValue(const QComboBox* list);
// Shows the entry of `code`; the blank entry for a code the list lacks.
void setDoctorListValue(QComboBox* list, qint64 code);
// The trimmed name of the doctor of `code` ("" for 0 or a code not found).
QString appointmentDoctorName(qint64 code);
