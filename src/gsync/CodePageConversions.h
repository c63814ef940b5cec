// Texts between the single-byte Greek code pages the practice's older files
// use and UTF-8, the form Google's services exchange, by way of UTF-16:
// kind 0 the Windows Greek page (1253), 1 the DOS Greek page (737), 2 UTF-8;
// any other kind is read as 0. Bytes invalid in UTF-8 become replacement
// characters; a character the target page lacks becomes "?". Texts are byte
// strings of their own length (a NUL byte is a character like any other).
#pragma once

#include <QByteArray>

// The converted text; the text itself when the kinds are equal or the
// conversion failed.
QByteArray VELTOCONVERTMULTIBYTESTRINGS(quint16 fromKind, quint16 toKind, const QByteArray& text);
// The text of `fromKind` as text of `toKind`, and its length in bytes. True
// when it was converted or needed none (the kinds are the same number); false
// with the text unchanged when a step failed.
bool VELTOCONVERTMULTIBYTE2MULTIBYTE(const QByteArray& text, quint16 fromKind, QByteArray& converted,
                                     qsizetype& length, quint16 toKind);
// The text of a kind as UTF-16: two bytes a unit, little-endian, no
// terminator; `bytes` their number. An empty text gives an empty result.
bool VELTOCONVERTMULTIBYTE2UNICODE(const QByteArray& text, quint16 kind, QByteArray& utf16, qsizetype& bytes);
// The first `bytes` of UTF-16 (an odd last byte is dropped; 0 reads up to the
// first NUL unit) as text of a kind, and its length. No characters give an
// empty text, and true.
bool VELTOCONVERTUNICODE2MULTIBYTE(const QByteArray& utf16, qsizetype bytes, quint16 kind, QByteArray& text,
                                   qsizetype& length);
