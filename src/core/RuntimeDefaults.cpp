/*
 * Fills AppRuntime with the date and number conventions, and by them turns dates into text and
 * back and numbers into text; each call reads the current settings, so a change shows at once.
 */
#include "core/RuntimeDefaults.h"

#include <QLocale>

void applyRuntimeSettings(const QDate& today)
{
    AppRuntime.ansiDbfTexts = true;
    AppRuntime.deletedHidden = true;
    AppRuntime.sharedTables = true;
    AppRuntime.dateFormat = QStringLiteral("dd-MM-yyyy");
    AppRuntime.defaultDataFolder.clear();
    AppRuntime.epoch = today.year() - 80;
    AppRuntime.integerDigits = 15;
}

QString formatAppDate(const QDate& date)
{
    return date.isValid() ? date.toString(AppRuntime.dateFormat) : QString();
}

QDate parseAppDate(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts.at(0).toInt(&okDay);
    const int month = parts.at(1).toInt(&okMonth);
    int year = parts.at(2).toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return {};
    if (parts.at(2).size() <= 2) {
        // The first year of the window whose last two digits match.
        const int century = AppRuntime.epoch / 100 * 100;
        // With an epoch of 1945 the century is 1900: "45" gives 1945 and stays, while "44" gives
        // 1944, lies before the epoch and becomes 2044.
        year += century;
        if (year < AppRuntime.epoch)
            year += 100;
    }
    return QDate(year, month, day);
}

QString formatAppDecimal(double value, int decimals)
{
    QString text = QLocale::c().toString(value, 'f', qMax(0, decimals));
    return text.replace(QLatin1Char('.'), AppRuntime.decimalSeparator);
}

QString formatAppNumber(double value, int decimals)
{
    QString text = QLocale::c().toString(value, 'f', decimals);
    // The sign is taken off before grouping; left in place it would count as a digit and turn -123
    // into "-,123".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Works from the right so that earlier positions stay valid: 1234567 gets separators at 4 and
    // then 1, giving 1,234,567.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, AppRuntime.thousandsSeparator);
    QString out = negative ? QStringLiteral("-") + whole : whole;
    if (!fraction.isEmpty())
        out += AppRuntime.decimalSeparator + fraction;
    return out;
}
