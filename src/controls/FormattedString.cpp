/*
 * Keeps the text of a picture-formatted field lined up with its template and works out what a
 * deletion leaves. setPicture and setBuffer pad or cut the text to the template's length, so one
 * index means the same place in both. A deletion runs from DELETESELECTION through deleteRange to
 * deleteChar, which moves characters between edit positions and leaves literals where they stand.
 * For type N, integer digits close up to the right and decimals to the left.
 */
#include "controls/FormattedString.h"

#include "fields/Picture.h"

RIGHTSLEFORMATTEDSTRING::RIGHTSLEFORMATTEDSTRING(const QString& picture, QChar type,
                                                 QChar decimalSeparator, QChar thousandsSeparator,
                                                 int scrollMode)
    : m_creationPicture(picture), m_type(type.toUpper()), m_decimal(decimalSeparator),
      m_thousands(thousandsSeparator), m_scrollMode(scrollMode) {
    setPicture(picture);
}

bool RIGHTSLEFORMATTEDSTRING::ISEDITTEMPLCHAR(QChar c) {
    return QStringLiteral("ANX9!YL#").contains(c);
}

// Everything up to the last $ is dropped and @R takes its place: "@$ 999.99" with "€" at position
// 3 becomes "@R 999.99 €". An unlisted position puts the symbol in front, as 0 does.
QString RIGHTSLEFORMATTEDSTRING::currencyPicture(const QString& picture,
                                                 const Currency& currency) {
    const qsizetype dollar = picture.lastIndexOf(u'$');
    if (dollar < 0 || currency.symbol.isEmpty())
        return picture;
    // The "$" function is followed by the blank that ends the functions.
    qsizetype from = dollar + 1;
    if (from < picture.size() && picture.at(from) == u' ')
        ++from;
    const QString templ = picture.mid(from);
    const QString& symbol = currency.symbol;
    QString body;
    switch (currency.position) {
    case 1:
        body = templ + symbol;
        break;
    case 2:
        body = symbol + u' ' + templ;
        break;
    case 3:
        body = templ + u' ' + symbol;
        break;
    default:
        body = symbol + templ;
    }
    return QStringLiteral("@R ") + body;
}

void RIGHTSLEFORMATTEDSTRING::setPicture(const QString& picture) {
    m_picture = picture;
    m_templ = parsePicture(picture).templ;
    if (m_buffer.size() != m_templ.size())
        m_buffer = m_buffer.leftJustified(m_templ.size(), u' ', true);
}

void RIGHTSLEFORMATTEDSTRING::setBuffer(const QString& text) {
    m_buffer = text.leftJustified(m_templ.size(), u' ', true);
}

bool RIGHTSLEFORMATTEDSTRING::IsEditPos(int pos) const {
    return pos >= 0 && pos < m_templ.size() && ISEDITTEMPLCHAR(m_templ.at(pos));
}

// Looks strictly before pos: in "999.99" both 3 and 4 give 2. With no edit position on the left
// the result is 0, even if 0 is a literal.
int RIGHTSLEFORMATTEDSTRING::PrevEditPos(int pos) const {
    for (int p = qMin(pos, int(m_templ.size())) - 1; p >= 0; --p)
        if (IsEditPos(p))
            return p;
    return 0;
}

void RIGHTSLEFORMATTEDSTRING::deleteChar(int pos, bool fromLeft) {
    if (!IsEditPos(pos))
        return;
    // From the left, deleting position 2 of "123.45" in "999.99" gives " 12.45".
    const int step = fromLeft ? -1 : 1;
    int into = pos;
    for (int p = pos + step; p >= 0 && p < m_buffer.size(); p += step) {
        if (!IsEditPos(p))
            continue;
        m_buffer[into] = m_buffer.at(p);
        into = p;
    }
    m_buffer[into] = u' ';
}

void RIGHTSLEFORMATTEDSTRING::deleteRange(int start, int last) {
    const int length = int(m_buffer.size());
    const int decimalPos = m_type == u'N' ? int(m_buffer.indexOf(m_decimal)) : -1;
    if (decimalPos > start && decimalPos < last) {
        deleteRange(start, decimalPos - 1);
        deleteRange(decimalPos + 1, last);
        return;
    }
    if (decimalPos > last || (m_type == u'N' && decimalPos < 0)) {
        // The integer part: the digits on the left close the gap, so the
        // number stays at the right end; a minus sign goes with the digits.
        const qsizetype minus = m_buffer.indexOf(u'-');
        if (minus >= 0)
            m_buffer[minus] = u' ';
        // The anchor is the last edit position of the range, and each round pulls the digits on
        // its left one step into it. Deleting 2 to 3 from "1,234.56" in "9,999.99" gives " ,
        // 14.56"; the loop below then blanks the comma.
        const int anchor = PrevEditPos(last + 1);
        for (int p = qMin(last, length - 1); p >= start; --p)
            if (IsEditPos(p))
                deleteChar(anchor, true);
        // A thousands separator with nothing but blanks before it goes too.
        for (int p = 0; p < length && !m_buffer.at(p).isDigit(); ++p)
            if (m_buffer.at(p) == m_thousands && !IsEditPos(p))
                m_buffer[p] = u' ';
        return;
    }
    // Every edit position of the range goes once; the later ones close the gap.
    int first = -1, count = 0;
    for (int p = start; p <= last && p < length; ++p) {
        if (IsEditPos(p)) {
            first = first < 0 ? p : first;
            ++count;
        }
    }
    // Literals are jumped over: for a type other than N, deleting position 1 of "12-34" in "99-99"
    // leaves "13-4 ".
    while (count-- > 0)
        deleteChar(first, false);
}

int RIGHTSLEFORMATTEDSTRING::DELETESELECTION(int start, int end) {
    const int last = start < end ? end - 1 : start;
    const int decimalPos = m_type == u'N' ? int(m_buffer.indexOf(m_decimal)) : -1;
    const bool rightAligned =
        m_type == u'N' && !(decimalPos > start && decimalPos < last) &&
        (decimalPos > last || decimalPos < 0);
    deleteRange(start, last);
    // The caret goes right behind the last edit position of the range: start 2 and end 4 in
    // "1,234.56" return 4, between the remaining 1 and 4.
    if (rightAligned || m_scrollMode == 2)
        return PrevEditPos(last + 1) + 1;
    return -1;
}

QString RIGHTSLEFORMATTEDSTRING::EMPTYVALUE(
    const std::function<Currency()>& currency,
    const std::function<void(const QString&)>& pictureChanged) {
    // The creation picture still has its $, so each call can take up a changed currency.
    if (currency && m_creationPicture.contains(u'$')) {
        const QString rebuilt = currencyPicture(m_creationPicture, currency());
        if (rebuilt != m_creationPicture) {
            setPicture(rebuilt);
            if (pictureChanged)
                pictureChanged(rebuilt);
        }
    }
    QString empty;
    empty.reserve(m_templ.size());
    // Pictures write separators as , and . but the text holds the field's own, which deleteRange
    // searches for. With those two swapped, "9,999.99" gives " .   ,  ".
    for (QChar c : m_templ) {
        if (ISEDITTEMPLCHAR(c))
            empty += u' ';
        else if (m_type == u'N' && c == u'.')
            empty += m_decimal;
        else if (m_type == u'N' && c == u',')
            empty += m_thousands;
        else
            empty += c;
    }
    return empty;
}
