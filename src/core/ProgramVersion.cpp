/*
 * Holds the version text and derives the build number from its last part.
 */
#include "core/ProgramVersion.h"

QString programVersionText()
{
    return QStringLiteral("3.01.0115");
}

int programBuild()
{
    return buildOfVersionText(programVersionText());
}

int buildOfVersionText(const QString& version)
{
    const QString text = version.trimmed();
    const QStringView last = QStringView(text).mid(text.lastIndexOf(QLatin1Char('.')) + 1);
    qsizetype digits = 0;
    // Nine digits at most keep toInt within range; "0115" gives 115, "x1" gives 0.
    while (digits < last.size() && digits < 9 && last.at(digits) >= u'0' && last.at(digits) <= u'9')
        ++digits;
    return digits == 0 ? 0 : last.left(digits).toInt();
}
