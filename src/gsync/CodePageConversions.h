// Texts between the single-byte Greek code pages the practice's older files
// use and UTF-8, the form Google's services exchange: kind 0 the Windows
// Greek page (1253), 1 the DOS Greek page (737), 2 UTF-8; any other kind is
// read as 0. Bytes invalid in UTF-8 become replacement characters; a
// character the target page lacks becomes "?".
#pragma once

#include <QByteArray>

// The converted text; the text itself when the kinds are equal.
QByteArray VELTOCONVERTMULTIBYTESTRINGS(quint16 fromKind, quint16 toKind, const QByteArray& text);
