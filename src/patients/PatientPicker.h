// Referring to a patient by code: SELECTASTHEN lets the user pick a patient
// from the patients whose name begins with a typed text, GETASTHENNAME gives
// a patient's name. The appointment windows use both; the application object
// offers them to callers that reach it by name.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// The code of the patient picked, 0 when the user picked none. The typed
// name is matched as the patient list matches it (patientNameCondition: case
// and accents aside, bound values only); `condition` is further SQL of the
// caller's own (program text, never typed input), added with AND.
qint64 SELECTASTHEN(QWidget* owner, const QString& namePrefix,
                    const QString& condition = QString());
// The trimmed full name of the patient, or "" for a code of 0 or below or
// without its one row.
QString GETASTHENNAME(const QVariant& patientCode);
