#include "platform/sqlite/SqliteReadOnly.h"

#include <QFile>
#include <QFileInfo>

QString sqliteReadOnlyUri(const QString& file) {
    // Every byte of the path but the unreserved ones is escaped: '?', '#' and
    // '%' would end or change the path, ';' would end the ODBC attribute.
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    QByteArray uri("file:");
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
            c == '~')
            uri += c;
        else
            uri += '%' + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
    }
    return QString::fromLatin1(uri + "?mode=ro&immutable=1");
}
