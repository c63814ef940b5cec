// Single-byte Greek code pages of DBF tables: Windows 1253 ("ANSI") and DOS 737 ("OEM").
#pragma once

#include <QByteArray>
#include <QString>

enum class DbfCodePage { Cp1253, Cp737 };

namespace dbfcodepage {

// Text to bytes; a character the code page lacks becomes '?'.
QByteArray encode(const QString& text, DbfCodePage codePage);
QString decode(const QByteArray& bytes, DbfCodePage codePage);

// The language-driver byte (header offset 29) written for a code page, and the
// code page a byte names; an unknown or zero byte gives `fallback`.
quint8 languageDriver(DbfCodePage codePage);
DbfCodePage fromLanguageDriver(quint8 driver, DbfCodePage fallback);

} // namespace dbfcodepage
