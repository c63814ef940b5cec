#include "core/TextFunctions.h"

#include <QLocale>
#include <QStringList>
#include <QWidget>

#include "core/Globals.h"

namespace {

const QString kDigits = QStringLiteral("0123456789");
const QString kGreekCapitals = QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ");
const QString kLatinCapitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// ΐ and ΰ (dialytika with tonos) have no single capital: they fold as ϊ and
// ϋ do, to the plain capital.
const QString kAccented = QStringLiteral("ΆΈΊΉΌΎΏΫΪςΐΰ");
const QString kPlain = QStringLiteral("ΑΕΙΗΟΥΩΥΙΣΙΥ");
const QString kNotInEmail = QStringLiteral(" =?*><[]~");

bool isDigit(QChar c)
{
    return kDigits.contains(c);
}

// The leading digits of a text as a number, 0 when it does not start with one.
qint64 textLeadingNumber(const QString& text)
{
    qint64 value = 0;
    for (QChar c : text) {
        if (!isDigit(c))
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

bool isDescendingRange(const QString& range)
{
    const QStringList bounds = range.split(QLatin1Char('-'));
    for (qsizetype i = 1; i < bounds.size(); ++i)
        if (textLeadingNumber(bounds.at(i - 1)) > textLeadingNumber(bounds.at(i)))
            return true;
    return false;
}

} // namespace

bool isEmptyText(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
            c != QLatin1Char('\n'))
            return false;
    return true;
}

QString ASNUMSTRING(double number)
{
    // The C locale always writes a decimal point and no group separators,
    // whatever separators the program shows on screen.
    return QLocale::c().toString(number, 'f', QLocale::FloatingPointShortest).trimmed();
}

QString LEADZERO(qint64 number, int width)
{
    // A number wider than the field is returned as it is.
    const QString text = QString::number(number);
    return QString(qMax<qsizetype>(0, width - text.size()), QLatin1Char('0')) + text;
}

int VELTOGETBUILDNUMBER(const QString& version)
{
    if (isEmptyText(version))
        return 0;
    return static_cast<int>(textLeadingNumber(version.mid(5, 4)));
}

QString FULLGREEKUPPER(const QString& text)
{
    if (isEmptyText(text))
        return {};
    // Character by character (simple case mapping): full mappings such as
    // "ΐ" -> three characters would change the length of the text.
    QString out = text;
    for (QChar& c : out) {
        c = c.toUpper();
        const qsizetype at = kAccented.indexOf(c);
        if (at >= 0)
            c = kPlain.at(at);
    }
    return out;
}

int compareNames(const QString& a, const QString& b)
{
    if (const int forms = FULLGREEKUPPER(a).compare(FULLGREEKUPPER(b)); forms != 0)
        return forms;
    return a.compare(b);
}

QString VELTOPATTERNALIZE(const QString& text, bool keepLetters)
{
    QString out = text;
    for (QChar& c : out) {
        if (isDigit(c))
            c = QLatin1Char('9');
        else if (!keepLetters && (kGreekCapitals.contains(c) || kLatinCapitals.contains(c)))
            c = QLatin1Char('X');
    }
    return out;
}

QString VELTOPATTERNALIZENUMBERNOSPACES(const QString& text)
{
    QString out;
    for (QChar c : text.trimmed())
        if (isDigit(c))
            out += c;
    return out;
}

int CALCDIGITSINSTRING(const QString& text)
{
    return static_cast<int>(VELTOPATTERNALIZENUMBERNOSPACES(text).size());
}

bool VELTOISINTEGER(const QString& text)
{
    if (isEmptyText(text))
        return false;
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

bool VELTOVALIDATECHARACTERS(const QString& text, const QString& allowed)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!allowed.contains(c))
            return false;
    return true;
}

bool VERIFYEMAIL(const QString& address)
{
    for (QChar c : kNotInEmail)
        if (address.contains(c))
            return false;
    return address.count(QLatin1Char('@')) == 1 && address.contains(QLatin1Char('.'));
}

QString VELTOJUSTIFY(const QString& text, const QString& alignment, int width, QChar fill)
{
    const QString t = text.trimmed();
    if (alignment == QLatin1String("R"))
        return t.rightJustified(width, fill, true);
    if (alignment == QLatin1String("L"))
        return t.leftJustified(width, fill, true);
    if (alignment == QLatin1String("C")) {
        if (t.size() >= width)
            return t.left(width);
        const qsizetype left = (width - t.size()) / 2;
        return QString(left, fill) + t + QString(width - t.size() - left, fill);
    }
    return t;
}

QString SPLITNAME(const QString& fullName, int part)
{
    if (isEmptyText(fullName))
        return {};
    const QString name = fullName.trimmed();
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    const QString surname = blank < 0 ? name : name.left(blank);
    const QString firstName = blank < 0 ? QString() : name.mid(blank + 1);
    return part == 1 ? firstName : surname;
}

QString VELTOCOMMASTRINGFIXRANGE(const QString& list)
{
    if (isEmptyText(list))
        return {};
    QString work = list.trimmed() + QLatin1Char(',');
    work.remove(QLatin1Char(' '));

    // Keep digit runs; ".", "," and "-" end a token, "." counting as ",".
    QString kept;
    QString token;
    for (QChar c : work) {
        if (c != QLatin1Char(',') && c != QLatin1Char('.') && c != QLatin1Char('-')) {
            token += c;
            continue;
        }
        if (VELTOISINTEGER(token))
            kept += token + (c == QLatin1Char('-') ? QLatin1Char('-') : QLatin1Char(','));
        token.clear();
    }
    kept.chop(1);

    // A range whose bounds run downwards is dropped as a whole item; other items
    // that merely contain the same characters stay (e.g. "15-30,5-3" keeps 15-30).
    QStringList items = kept.split(QLatin1Char(','), Qt::SkipEmptyParts);
    items.removeIf([](const QString& item) {
        return item.contains(QLatin1Char('-')) && isDescendingRange(item);
    });
    return items.join(QLatin1Char(','));
}

void VELTOSETCODEFILTERTOOLIPTEXT(QWidget* control)
{
    if (!control)
        return;
    control->setToolTip(
        GLFORCEENGLISH ? QStringLiteral("You may enter specific codes (e.g. 1244,1256,1278) "
                                    "and / or a range of codes (e.g. 100-250) "
                                    "to retrieve the corresponding record entries.")
                   : QStringLiteral("Μπορείτε να πληκτρολογήσετε συγκεκριμένους κωδικούς "
                                    "(π.χ. 1244,1256,1278) ή / και διαστήματα κωδικών "
                                    "(π.χ. 100-250) "
                                    "για να εμφανιστούν οι αντίστοιχες εγγραφές"));
}

int VELTOGETCODELEVEL(const QString& code, const CodeLevelLayout& layout)
{
    if (isEmptyText(code))
        return 0;
    // A code kept without its blank padding (a text column of SQLite or
    // PostgreSQL) has its missing characters taken for blanks.
    int filled = 0;
    for (const auto& [start, length] : layout) {
        const QString segment = code.mid(start - 1, length).leftJustified(length, QLatin1Char(' '));
        if (segment != QString(length, QLatin1Char(' ')))
            ++filled;
    }
    return filled;
}
