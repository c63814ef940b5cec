// The data dictionary of a small DBF practice: patients with phones and
// memos, appointments, doctors. The maintenance tests and the window program
// of the DBF tools (bench/tools) work on it.
#pragma once

#include <optional>

#include "maintenance/DbfDataDictionary.h"

namespace dbfpractice {

inline DbfDictionaryField field(const char* name, QChar type, int length, int decimals = 0,
                                std::optional<bool> phone = std::nullopt) {
    // A phone mark not given stays unset, which is a different state from false.
    DbfDictionaryField f;
    f.dbfName = QString::fromLatin1(name);
    f.column = QStringLiteral("*");
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    f.phone = phone;
    return f;
}

// Each call builds a fresh list, so a test may clear the dictionary or change a limit and get the
// original back. The tests address tables by position (1 patients, 2 appointments, 3 doctors), so
// the order matters.
inline QList<DbfDictionaryEntry> practiceDictionary() {
    DbfDictionaryEntry patients;
    patients.title = QStringLiteral("Ασθενείς");
    patients.dbfFile = QStringLiteral("PATIENTS");
    patients.fields = {field("ACODE", u'N', 8), field("ANAME", u'C', 30), field("APHONE", u'C', 15, 0, true),
                       field("AMOBILE", u'C', 12, 0, true), field("ANOTES", u'M', 10)};
    // STR pads the code to 8 places, so the text keys sort as numbers do: 7 comes before 10.
    patients.orders = {{QStringLiteral("PATCODE"), QStringLiteral("STR(ACODE,8)")},
                       {QStringLiteral("PATNAME"), QStringLiteral("UPPER(ANAME)")}};
    // Orders count from 1, so this is PATCODE; equal codes must be neighbours for the report to
    // find them.
    patients.duplicateOrder = 1;
    patients.duplicateLimit = 5000;
    patients.keyExpression = QStringLiteral("ACODE");
    patients.descriptionExpression = QStringLiteral("TRIM(ANAME)");
    patients.notBlankExpression = QStringLiteral("!EMPTY(ANAME)");
    patients.extended = true;

    DbfDictionaryEntry appointments;
    appointments.title = QStringLiteral("Ραντεβού");
    appointments.dbfFile = QStringLiteral("AJENDA");
    appointments.fields = {field("ACODE", u'N', 8), field("ADATE", u'D', 8), field("ATIME", u'C', 5),
                           field("ANOTE", u'C', 40)};
    // DTOS writes the date as year, month, day, so the keys sort by time: 5 March 2024 at 10:30
    // gives "2024030510:30".
    appointments.orders = {{QStringLiteral("AJDATE"), QStringLiteral("DTOS(ADATE)+ATIME")},
                           {QStringLiteral("AJCODE"), QStringLiteral("STR(ACODE,8)+DTOS(ADATE)")}};

    DbfDictionaryEntry doctors;
    doctors.title = QStringLiteral("Ιατροί");
    doctors.dbfFile = QStringLiteral("DOCTOR");
    doctors.fields = {field("BCODE", u'N', 4), field("BNAME", u'C', 30), field("BPHONE", u'C', 15, 0, true)};
    // The key here is the number itself, unlike the patients' padded text.
    doctors.orders = {{QStringLiteral("DOCCODE"), QStringLiteral("BCODE")}};
    doctors.duplicateOrder = 1;
    doctors.duplicateLimit = 100;
    doctors.keyExpression = QStringLiteral("BCODE");
    doctors.notBlankExpression = QStringLiteral("!EMPTY(BNAME)");
    doctors.extended = true;
    return {patients, appointments, doctors};
}

} // namespace dbfpractice
