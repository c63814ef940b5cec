/*
 * Recognises Greek and Cypriot mobile numbers by how they start and turns them into a country and
 * a local number. The public functions share one reduction to digits and keep no state between
 * calls. Splitting and length testing are separate steps: the split looks at the start alone, and
 * the functions that promise a valid number test the length as well.
 */
#include "sms/SmsNumbers.h"

#include <QStringList>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"

namespace {

const QStringList kCypriotPrefixes = {QStringLiteral("99"), QStringLiteral("97"), QStringLiteral("96"),
                                      QStringLiteral("95")};

// The forms a plan's start may take, after reduction to digits.
bool smsStartsWithPlan(const QString& digits, const QString& country, const QString& prefix)
{
    // For Greece the leads are "", "30", "030" and "0030", so "6912345678" and "00306912345678"
    // both match the prefix "69".
    for (const QString& lead : {QString(), country, QLatin1Char('0') + country, QStringLiteral("00") + country})
        if (digits.startsWith(lead + prefix))
            return true;
    return false;
}

struct SmsSplit {
    int country = 0;
    QString local;
};

// The plan a number matches and its local part (from the prefix on); no
// country when it matches none. Lengths are not tested here.
SmsSplit smsSplitNumber(const QString& number)
{
    const QString digits = VELTOPATTERNALIZENUMBERNOSPACES(number);
    SmsSplit split;
    if (smsStartsWithPlan(digits, QStringLiteral("30"), QStringLiteral("69"))) {
        split.country = SMS_COUNTRY_GREECE;
        // No lead contains the prefix, so its first occurrence is where the local part begins: in
        // "00306912345678" it is found at index 4, which leaves "6912345678".
        split.local = digits.mid(digits.indexOf(QStringLiteral("69")));
        return split;
    }
    for (const QString& prefix : kCypriotPrefixes)
        if (smsStartsWithPlan(digits, QStringLiteral("357"), prefix)) {
            split.country = SMS_COUNTRY_CYPRUS;
            split.local = digits.mid(digits.indexOf(prefix));
            return split;
        }
    return split;
}

int smsLocalLength(int country)
{
    // No text has the size -1, so an unknown country fails every length test.
    return country == SMS_COUNTRY_GREECE ? 10 : country == SMS_COUNTRY_CYPRUS ? 8 : -1;
}

} // namespace

void VELTOANALYZEMOBILENUMBER(const QString& number, QString& localNumber, int& countryCode)
{
    // The length is not tested here: "6912" gives country 30 and local number "6912".
    const SmsSplit split = smsSplitNumber(number);
    if (split.country == 0)
        return;
    localNumber = split.local;
    countryCode = split.country;
}

bool VELTOISVALIDMOBILENUMBER(const QString& number, bool showMessage)
{
    const SmsSplit split = smsSplitNumber(number);
    const bool valid = split.country != 0 && split.local.size() == smsLocalLength(split.country);
    if (!valid && showMessage)
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               number.trimmed().isEmpty()
                   ? greekOrEnglish(QStringLiteral("Κενός αριθμός κινητού τηλεφώνου"),
                                    QStringLiteral("Empty mobile phone number"))
                   : greekOrEnglish(QStringLiteral("Ο αριθμός ") + number +
                                        QStringLiteral(" δεν είναι αριθμός κινητού τηλεφώνου. "),
                                    QStringLiteral("The number ") + number +
                                        QStringLiteral(" is not a mobile phone number. ")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return valid;
}

bool smsLocalNumberFits(int countryCode, const QString& localNumber)
{
    const QString digits = VELTOPATTERNALIZENUMBERNOSPACES(localNumber);
    // Separators and country codes are refused: "99 123456" differs from its own digits, and
    // "35799123456" has eleven digits where Cyprus needs eight.
    if (digits != localNumber.trimmed() || digits.size() != smsLocalLength(countryCode))
        return false;
    if (countryCode == SMS_COUNTRY_GREECE)
        return digits.startsWith(QStringLiteral("69"));
    for (const QString& prefix : kCypriotPrefixes)
        if (digits.startsWith(prefix))
            return true;
    return false;
}

QString smsNormalisedNumber(const QString& number)
{
    if (!VELTOISVALIDMOBILENUMBER(number, false))
        return {};
    // "99123456" and "0035799123456" both end as "35799123456", which is what makes results
    // comparable.
    const SmsSplit split = smsSplitNumber(number);
    return QString::number(split.country) + split.local;
}
