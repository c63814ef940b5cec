// Mobile numbers an SMS can go to: Greek (country 30, ten digits from "69")
// and Cypriot (country 357, eight digits from "99", "97", "96" or "95"),
// recognised in any form users type them (a leading "00", "+", the country
// code, blanks, dots, dashes), split into country and local number, and
// normalised so that two numbers compare exactly.
#pragma once

#include <QString>

inline constexpr int SMS_COUNTRY_GREECE = 30;
inline constexpr int SMS_COUNTRY_CYPRUS = 357;

// Splits a recognised number into its local number and country code; leaves
// the outputs as they are for any other number.
void VELTOANALYZEMOBILENUMBER(const QString& number, QString& localNumber, int& countryCode);
// True for a valid Greek or Cypriot mobile number; with `showMessage` an
// invalid one is reported.
bool VELTOISVALIDMOBILENUMBER(const QString& number, bool showMessage);
// True when `localNumber` is a valid mobile number of that country's plan
// (a Greek number is no Cypriot one, however it is prefixed).
bool smsLocalNumberFits(int countryCode, const QString& localNumber);
// The country code followed by the local number of a valid mobile number;
// empty for anything else.
QString smsNormalisedNumber(const QString& number);
