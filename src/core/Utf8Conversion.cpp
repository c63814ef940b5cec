/*
 * Trims the capitals and percent-encodes them, leaving only ASCII for fromLatin1 to widen.
 */
#include "core/Utf8Conversion.h"

#include <QUrl>

#include "core/TextFunctions.h"

QString VELTOCONVERTSTRINGTOUTF8(const QString& text) {
    const QString capitals = FULLGREEKUPPER(text).trimmed();
    return QString::fromLatin1(QUrl::toPercentEncoding(capitals));
}
