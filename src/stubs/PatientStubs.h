// Stand-ins for the patient look-ups that the document dialog asks the application for.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

QString GETASTHENNAME(const QVariant& patientCode);
// The code of the patient picked, or an empty value.
QVariant SELECTASTHEN(QWidget* owner, const QString& name, const QString& condition);
