/*
 * Turns a value into display text by splitting the picture into functions and template, then
 * formatting by the field's type letter. transformValue is the entry point: it picks the number,
 * date, logical or character path and applies the functions that change the finished text. Numbers
 * that do not fit become asterisks rather than lose digits. Separators and the date format are
 * read from AppRuntime on each call, so a changed setting shows in the next text.
 */
#include "fields/Picture.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "core/RuntimeDefaults.h"

namespace {

// Only B, R, Z and ! have an effect in this code; the other letters are still consumed so that
// they do not end up in the template.
const QString kFunctionLetters = QStringLiteral("BCDEKRSXZ!(");

bool isDigitSlot(QChar c)
{
    return c == u'9' || c == u'#' || c == u'*' || c == u'$';
}

bool isCharSlot(QChar c)
{
    return isDigitSlot(c) || QStringLiteral("ANXL!Yanxly").contains(c);
}

// A number text that is not all zeros (a negative value rounded to zero shows no sign).
bool hasNonZeroDigit(const QString& digits)
{
    return std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

QString stars(qsizetype width)
{
    return QString(width, u'*');
}

QString numberWithoutTemplate(double value, int length, int decimals)
{
    QString text = QString::number(std::fabs(value), 'f', decimals);
    text.replace(u'.', AppRuntime.decimalSeparator);
    // The sign is decided on the rounded text: -0.001 with 2 decimals gives zero without a minus.
    if (value < 0 && hasNonZeroDigit(text))
        text.prepend(u'-');
    // With length 5 and 2 decimals, 1234.5 needs 7 characters and shows as *****. A length of 0
    // means no limit and no padding.
    if (length > 0 && text.size() > length)
        return stars(length);
    return length > 0 ? text.rightJustified(length, u' ') : text;
}

QString numberWithTemplate(double value, const QString& templ)
{
    const qsizetype point = templ.indexOf(u'.');
    const QString intTempl = point < 0 ? templ : templ.left(point);
    const QString decTempl = point < 0 ? QString() : templ.mid(point + 1);
    const auto slots = [](const QString& t) {
        int n = 0;
        for (QChar c : t)
            n += isDigitSlot(c) ? 1 : 0;
        return n;
    };
    const int intSlots = slots(intTempl);
    const int decSlots = slots(decTempl);
    if (intSlots == 0 && decSlots == 0)
        return templ; // a template of literals alone hides the value

    // Rounding follows the template's decimal slots, not the field's decimals, and happens before
    // the split so that a carry reaches the integer part: 9.996 through "99.99" becomes 10.00.
    const QString digits = QString::number(std::fabs(value), 'f', decSlots);
    const qsizetype dot = digits.indexOf(u'.');
    QString intDigits = dot < 0 ? digits : digits.left(dot);
    const QString fracDigits = dot < 0 ? QString() : digits.mid(dot + 1);
    bool negative = value < 0 && hasNonZeroDigit(digits);
    // A template such as ".99" has no integer slot, so the lone zero is dropped; otherwise 0.5
    // would count as too wide.
    if (intDigits == u"0" && intSlots == 0)
        intDigits.clear();
    // The sign needs a digit slot of its own: -1234 through "9,999" needs five of four and gives
    // five asterisks.
    if (intDigits.size() + (negative ? 1 : 0) > intSlots)
        return stars(templ.size());

    QString intOut(intTempl.size(), u' ');
    qsizetype next = intDigits.size() - 1;
    // Filled from the right, so unused slots on the left stay blank. For -50 through "9,999" the
    // minus takes the slot before the 5 and the comma turns blank; for -500 the minus takes the
    // comma's place.
    for (qsizetype i = intTempl.size() - 1; i >= 0; --i) {
        const QChar t = intTempl.at(i);
        if (isDigitSlot(t)) {
            if (next >= 0)
                intOut[i] = intDigits.at(next--);
            else if (negative) {
                intOut[i] = u'-';
                negative = false;
            }
        } else if (t == u',') {
            if (next >= 0)
                intOut[i] = AppRuntime.thousandsSeparator;
            else if (negative) {
                intOut[i] = u'-'; // the sign stays next to the number
                negative = false;
            } else
                intOut[i] = u' ';
        } else {
            intOut[i] = t;
        }
    }
    if (point < 0)
        return intOut;

    QString decOut;
    qsizetype f = 0;
    // Literals after the decimals are kept: 12.5 through "999.99 %" ends in "50 %".
    for (QChar t : decTempl) {
        if (isDigitSlot(t))
            decOut += f < fracDigits.size() ? fracDigits.at(f++) : u'0';
        else
            decOut += t;
    }
    return intOut + AppRuntime.decimalSeparator + decOut;
}

// Lays the text over the template: missing characters become blanks and text beyond the template
// is cut. With insertLiterals, "12345" through "99-999" gives "12-345"; without it the hyphen
// covers the 3 and the result is "12-45 ".
QString characterWithTemplate(const QString& text, const QString& templ, bool insertLiterals)
{
    QString out;
    qsizetype next = 0;
    for (QChar t : templ) {
        if (isCharSlot(t)) {
            const QChar c = next < text.size() ? text.at(next) : u' ';
            ++next;
            out += (t == u'!') ? c.toUpper() : c;
        } else {
            out += t;
            if (!insertLiterals)
                ++next; // a literal takes the place of the character under it
        }
    }
    return out;
}

QString dateText(const QVariant& value)
{
    QDate date;
    // Only date and date-time variants count as dates; a date held as text takes the blank form
    // below, which keeps the format's separators and width.
    if (value.metaType().id() == QMetaType::QDate)
        date = value.toDate();
    else if (value.metaType().id() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    const QString format = AppRuntime.dateFormat;
    if (date.isValid())
        return date.toString(format);
    QString blank = format;
    for (QChar& c : blank)
        if (c.isLetter())
            c = u' ';
    return blank;
}

} // namespace

ParsedPicture parsePicture(const QString& picture)
{
    ParsedPicture parsed;
    if (!picture.startsWith(u'@')) {
        parsed.templ = picture;
        return parsed;
    }
    qsizetype i = 1;
    // Function letters are taken greedily, so "@Z9999.99" splits without a blank, but a template
    // starting with X needs one: in "@!XXX" every X is taken as a function.
    while (i < picture.size() && kFunctionLetters.contains(picture.at(i).toUpper()))
        parsed.functions += picture.at(i++).toUpper();
    if (i < picture.size() && picture.at(i) == u' ')
        ++i;
    parsed.templ = picture.mid(i);
    return parsed;
}

QString transformValue(const QVariant& value, QChar type, int length, int decimals,
                       const QString& picture)
{
    const ParsedPicture pic = parsePicture(picture);
    const QChar kind = type.toUpper();
    QString out;
    if (kind == u'N') {
        const double number = value.toDouble();
        out = pic.templ.isEmpty() ? numberWithoutTemplate(number, length, decimals)
                                  : numberWithTemplate(number, pic.templ);
        // The unrounded number is tested, so 0.001 still shows as zeros. The blanks keep the
        // formatted width.
        if (pic.functions.contains(u'Z') && number == 0)
            return QString(out.size(), u' ');
    } else if (kind == u'D') {
        out = dateText(value);
    } else if (kind == u'L') {
        const bool yes = value.toBool();
        out = pic.templ.contains(u'Y', Qt::CaseInsensitive) ? (yes ? QStringLiteral("Y") : QStringLiteral("N"))
                                                           : (yes ? QStringLiteral("T") : QStringLiteral("F"));
    } else {
        const QString text = value.toString();
        out = pic.templ.isEmpty() ? text
                                  : characterWithTemplate(text, pic.templ, pic.functions.contains(u'R'));
        if (pic.functions.contains(u'!'))
            out = out.toUpper();
    }
    if (pic.functions.contains(u'B')) {
        // The width is kept, so "  12" becomes "12  ".
        const qsizetype width = out.size();
        out = out.trimmed().leftJustified(width, u' ');
    }
    return out;
}
