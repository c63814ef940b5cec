// Text for the query part of a web request address: capitals without accents,
// then every byte of its UTF-8 form that is not a plain letter, digit or one of
// "-._~" percent-encoded (upper-case hex). Blanks become "%20", Greek capitals
// "%CE%91".."%CE%A9", and "&", "#", "%" are escaped so typed text cannot
// change the request.
#pragma once

#include <QString>

QString VELTOCONVERTSTRINGTOUTF8(const QString& text);
