// Functions that patient report definitions call by name while they run:
// whether a visit date is the patient's last one in the clinical-picture,
// treatment or examinations table, and the texts of the patient's sex,
// education and family-status codes.
//
// The last-visit tests ask the database for the patient's latest date
// (MAX over the patient's rows, the code bound as a parameter), so they give
// the same answer whichever window runs the report and for any code.
#pragma once

#include <QString>
#include <QVariant>

// True when `date` (a date or a stored date text) is not empty and equals the
// latest visit date of the patient in the table; false also when there is no
// database connection or the query fails (a report run shows no message).
bool RPISLASTKLPICTREC(const QVariant& patientCode, const QVariant& date);
bool RPISLASTCUREREC(const QVariant& patientCode, const QVariant& date);
bool RPISLASTEXETASREC(const QVariant& patientCode, const QVariant& date);

// The text of a code in its choice list; "" for 0 or no code, the deleted-entry
// text of the interface language for a code the list does not hold.
QString RPGETFYLO(const QVariant& code);
QString RPGETSCHOOL(const QVariant& code);
QString RPGETOIKKATAST(const QVariant& code);
