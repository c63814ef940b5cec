// TABCONTROLASTHENID, the general data page of the patient window ("ID"):
// sex, family status, education, children, birth date with the age beside
// it, address, phones, first attendance, the family history grid and the
// onset of the diabetes, all on the patient row itself.
#pragma once

#include <QDate>
#include <QString>

#include "patients/IdentityPage.h"

// The age text of a birth date on a given day: "ΑΓΝΩΣΤΗ ΗΛΙΚΙΑ" for no date,
// "ΛΑΘΟΣ ΗΜΕΡΟΜΗΝΙΑ ΓΕΝΝΗΣΗΣ" for a birth year after that day's year, else
// the day's year less the birth year, right-aligned in three places, and
// " Ετών".
QString patientAgeText(const QDate& birth, const QDate& today);

class TABCONTROLASTHENID : public IdentityPage {
    Q_OBJECT
public:
    explicit TABCONTROLASTHENID(QObject* owner = nullptr);

    // Writes the age of the birth-date edit XAYEAR into AGETEXT.
    Q_INVOKABLE void SHOWAGE();
    // The day the age is counted on; a null date (the default) is today.
    void setAgeDay(const QDate& day) { m_ageDay = day; }

private:
    QDate m_ageDay;
};
