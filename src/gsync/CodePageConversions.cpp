#include "gsync/CodePageConversions.h"

#include <QString>

#include "platform/dbf/DbfCodePage.h"

namespace {

QString VELTOCONVERTMULTIBYTE2UNICODE(quint16 kind, const QByteArray& text) {
    if (kind == 2)
        return QString::fromUtf8(text);
    return dbfcodepage::decode(text, kind == 1 ? DbfCodePage::Cp737 : DbfCodePage::Cp1253);
}

QByteArray VELTOCONVERTUNICODE2MULTIBYTE(quint16 kind, const QString& text) {
    if (kind == 2)
        return text.toUtf8();
    return dbfcodepage::encode(text, kind == 1 ? DbfCodePage::Cp737 : DbfCodePage::Cp1253);
}

} // namespace

QByteArray VELTOCONVERTMULTIBYTESTRINGS(quint16 fromKind, quint16 toKind, const QByteArray& text) {
    if (fromKind == toKind || text.isEmpty())
        return text;
    return VELTOCONVERTUNICODE2MULTIBYTE(toKind, VELTOCONVERTMULTIBYTE2UNICODE(fromKind, text));
}
