/*
 * Converts stored telephone numbers with string rules that depend on nothing but their arguments.
 * Step 1 strips blanks, splits off trailing text and drops one separator, then tries the area-code
 * table, the length of a local number and the four-digit-code form, in that order. The later rules
 * look at the beginning of the trimmed value, and the "00" repair also counts digits. Where no
 * rule applies, step 1 hands back the original text and the others the trimmed one. The last block
 * registers the four rewrite functions by name during static initialisation.
 */
#include "maintenance/dbf/PhoneRules.h"

#include <tuple>

#include "platform/report/ReportFunctions.h"

namespace {

bool isPhoneBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool phoneBeginsWith(const QString& text, const QStringList& beginnings) {
    for (const QString& b : beginnings)
        if (text.startsWith(b))
            return true;
    return false;
}

// Counts digits anywhere in the text, also behind letters and separators: "20-123456" gives 8.
int phoneDigitCount(const QString& text) {
    int n = 0;
    for (const QChar c : text.trimmed())
        n += c >= u'0' && c <= u'9' ? 1 : 0;
    return n;
}

// Area codes: old beginning, new beginning (the old one's length is removed).
struct AreaCode {
    const char* old;
    const char* now;
};
// No old code is the beginning of another, so at most one row fits and their order does not
// matter. A new row also needs its new beginning in ISALLREADYEDITED, or a second run could
// convert the result again.
const AreaCode kAreaCodes[] = {{"01", "010"},     {"031", "0310"},    {"041", "0410"},  {"051", "0510"},
                               {"061", "0610"},   {"071", "0710"},    {"081", "0810"},  {"092", "0920"},
                               {"0800", "080011"}, {"0801", "080111"}, {"0964", "09624"}, {"0965", "09625"}};

// A number that step 1 made with the prefixes of five- and six-digit numbers.
bool madeWithPrefix(const QString& number, const QString& separator, const QString& prefix5,
                    const QString& prefix6) {
    // ADDPROTHEMA adds neither prefix when one of them is blank, so there is nothing to recognise
    // then.
    if (prefix5.isEmpty() || prefix6.isEmpty())
        return false;
    // Both joints are tried because REMOVEDIAXOR may already have dropped the separator:
    // "0297-12345" arrives as "029712345", while "02970-12345" keeps its dash. The digit run
    // behind the prefix must be exactly 5 or 6 long.
    for (const auto& [prefix, digits] : {std::pair{prefix5, 5}, std::pair{prefix6, 6}})
        for (const QString& joint : {separator, QString()})
            if (number.startsWith(prefix + joint) &&
                GETUPTOFIRSTCHR(number.mid(prefix.size() + joint.size())).at(0).size() == digits)
                return true;
    return false;
}

} // namespace

QString REMOVEALLSPACES(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (!isPhoneBlank(c))
            out += c;
    return out;
}

// False makes step 1 leave the value alone. 092 and 096 are not listed because the area-code table
// has rows for them, which EDITPROTHEMA would otherwise never reach.
bool ISVALIDDIGITS(const QString& text) {
    return !phoneBeginsWith(text, {QStringLiteral("1"), QStringLiteral("00"), QStringLiteral("093"),
                                 QStringLiteral("094"), QStringLiteral("097")});
}

// 090 and 096 are left out because NEWPHONEFORMAT2 rewrites them. The listed 09x numbers must come
// through step 2 with their 0, since NEWPHONEFORMAT3 looks for it.
bool ISVALIDDIGITS2(const QString& text) {
    return !phoneBeginsWith(text, {QStringLiteral("091"), QStringLiteral("092"), QStringLiteral("093"),
                                 QStringLiteral("094"), QStringLiteral("095"), QStringLiteral("097"),
                                 QStringLiteral("098"), QStringLiteral("099"), QStringLiteral("00")});
}

QStringList GETUPTOFIRSTALPHA(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).isLetter())
            return {text.left(i), text.mid(i)};
    return {text, QString()};
}

QStringList GETUPTOFIRSTCHR(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
        ++i;
    return {text.left(i), text.mid(i)};
}

bool ISALLREADYEDITED(const QString& number) {
    // What the area-code table writes counts as converted, all of it, so a
    // second run leaves every value as the first one left it.
    return phoneBeginsWith(number, {QStringLiteral("010"), QStringLiteral("0310"), QStringLiteral("0410"),
                                  QStringLiteral("0510"), QStringLiteral("0610"), QStringLiteral("0710"),
                                  QStringLiteral("0810"), QStringLiteral("0920"), QStringLiteral("080011"),
                                  QStringLiteral("080111"), QStringLiteral("09624"), QStringLiteral("09625")});
}

std::pair<bool, QString> REMOVEDIAXOR(const QString& number) {
    // One separator among the characters at positions 3 to 5 is dropped; two
    // or more: not a number to touch.
    qsizetype found = -1;
    int count = 0;
    // Indexes 2 to 4 are where a separator stands after a code of two, three or four digits:
    // "01-", "031/", "0964.". One further along stays in the number.
    for (qsizetype i = 2; i <= 4 && i < number.size(); ++i)
        if (QStringLiteral("-,./").contains(number.at(i))) {
            if (found < 0)
                found = i;
            ++count;
        }
    if (count > 1)
        return {false, number};
    QString rest = number;
    if (found >= 0)
        rest.remove(found, 1);
    return {true, rest};
}

// With "-" as separator, "011234567" becomes "010" + "-" + "1234567", that is "010-1234567".
std::pair<bool, QString> EDITPROTHEMA(const QString& number, const QString& separator) {
    for (const AreaCode& code : kAreaCodes) {
        const QString old = QString::fromLatin1(code.old);
        if (number.startsWith(old))
            return {true, QString::fromLatin1(code.now) + separator + number.mid(old.size())};
    }
    return {false, number};
}

std::pair<bool, QString> ADDPROTHEMA(const QString& digits, int count, const QString& prefix5,
                                     const QString& prefix6, const QString& separator) {
    const QString p5 = prefix5.trimmed(), p6 = prefix6.trimmed();
    if (count == 7)
        return {true, QStringLiteral("010") + separator + digits};
    if (!p5.isEmpty() && !p6.isEmpty()) {
        if (count == 5)
            return {true, p5 + separator + digits};
        if (count == 6)
            return {true, p6 + separator + digits};
    }
    return {false, digits};
}

QString NEWPHONEFORMAT(const QString& value, const QString& separator, const QString& prefix5,
                       const QString& prefix6) {
    if (value.trimmed().isEmpty())
        return QString();
    const QString work = REMOVEALLSPACES(value);
    // The blank test above found a character that is not a blank, so work is not empty and at(0)
    // is in range.
    if (work.at(0) < u'0' || work.at(0) > u'9' || !ISVALIDDIGITS(work))
        return value;
    const QStringList parts = GETUPTOFIRSTALPHA(work);
    const QString p5 = prefix5.trimmed(), p6 = prefix6.trimmed();
    const auto [single, number] = REMOVEDIAXOR(parts.at(0));
    const QString text = parts.at(1);
    // These tests must come before the table: "010-1234567" also begins with "01" and would turn
    // into "010-01234567". Returning value rather than work keeps the blanks of an untouched
    // entry.
    if (!single || ISALLREADYEDITED(number) || madeWithPrefix(number, separator, p5, p6))
        return value;
    // The text goes back behind one blank, which trimmed() removes when there is no text: "2345678
    // home" gives "010-2345678 home".
    const auto withText = [&](const QString& converted) { return (converted + u' ' + text).trimmed(); };
    if (const auto [done, converted] = EDITPROTHEMA(number, separator); done)
        return withText(converted);
    const QStringList split = GETUPTOFIRSTCHR(number);
    const QString digits = split.at(0), rest = split.at(1);
    bool done = false;
    QString converted = digits;
    if (!digits.startsWith(u'0')) {
        std::tie(done, converted) = ADDPROTHEMA(digits, int(digits.size()), p5, p6, separator);
    } else if (digits.size() > 8 && digits.at(4) != u'0') {
        // A 0 goes in behind a four-digit code: "029712345" becomes "02970-12345". A 0 already in
        // that place means the code has it, so "0297012345" stays.
        done = true;
        converted = digits.left(4) + u'0' + separator + digits.mid(4);
    }
    // rest is whatever followed the first run of digits; it is carried over unconverted.
    return done ? withText(converted + rest) : value;
}

QString NEWPHONEFORMAT2(const QString& value) {
    const QString t = value.trimmed();
    if (t.isEmpty() || !t.startsWith(u'0') || !ISVALIDDIGITS2(t))
        return t;
    // Must precede the general rule at the end, which would turn 080 into 280.
    if (t.startsWith(QStringLiteral("080")))
        return phoneBeginsWith(t, {QStringLiteral("0800"), QStringLiteral("0801"), QStringLiteral("0807")}) ? t.mid(1)
                                                                                                            : t;
    if (t.startsWith(QStringLiteral("09"))) {
        if (t.startsWith(QStringLiteral("090")))
            return t.mid(1);
        // Only 096, or 09 without a digit after it, gets this far: "0962412345" becomes
        // "8962412345".
        return t.startsWith(QStringLiteral("096")) ? u'8' + t.mid(1) : t;
    }
    // "010-1234567" becomes "210-1234567". The result no longer begins with 0, so a second run
    // leaves it alone.
    return u'2' + t.mid(1);
}

// "0944123456" becomes "6944123456". 090 and 096 are not listed because step 2 converts them.
QString NEWPHONEFORMAT3(const QString& value) {
    const QString t = value.trimmed();
    if (phoneBeginsWith(t, {QStringLiteral("091"), QStringLiteral("092"), QStringLiteral("093"), QStringLiteral("094"),
                          QStringLiteral("095"), QStringLiteral("097"), QStringLiteral("098"), QStringLiteral("099")}))
        return u'6' + t.mid(1);
    return t;
}

QString EDITINTERNATIONALPHONES(const QString& value) {
    const QString t = value.trimmed();
    // "2044123456" has ten digits and becomes "0044123456"; "20-12345" has seven and stays.
    if (t.startsWith(QStringLiteral("20")) && phoneDigitCount(t) > 7)
        return u'0' + t.mid(1);
    return t;
}

namespace {

// The rewrite functions are callable by name (they only compute).
const bool phoneRulesRegistered = [] {
    using report::registerFunction;
    // &= does not short-circuit, so a failed registration does not stop the later ones from being
    // tried.
    bool ok = registerFunction(QStringLiteral("NEWPHONEFORMAT"), 4, [](const QVariantList& a) -> QVariant {
        // value(i) gives an invalid QVariant for an absent argument, which toString() turns into
        // an empty string.
        return NEWPHONEFORMAT(a.value(0).toString(), a.value(1).toString(), a.value(2).toString(),
                              a.value(3).toString());
    });
    ok &= registerFunction(QStringLiteral("NEWPHONEFORMAT2"), 1,
                           [](const QVariantList& a) -> QVariant { return NEWPHONEFORMAT2(a.value(0).toString()); });
    ok &= registerFunction(QStringLiteral("NEWPHONEFORMAT3"), 1,
                           [](const QVariantList& a) -> QVariant { return NEWPHONEFORMAT3(a.value(0).toString()); });
    ok &= registerFunction(QStringLiteral("EDITINTERNATIONALPHONES"), 1, [](const QVariantList& a) -> QVariant {
        return EDITINTERNATIONALPHONES(a.value(0).toString());
    });
    return ok;
}();

} // namespace
