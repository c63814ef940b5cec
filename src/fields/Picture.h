// The picture engine: how a value looks through a display picture.
// A picture is optional functions ("@" and letters: B left-justify, Z blank
// when zero, R insert literals, ! upper case) then, after one optional blank,
// a template ("999,999.99", "99-99-9999", "!XXX"). In numbers "," marks the
// thousands and "." the decimal point of the template; the output uses the
// program's separators (decimal comma and thousands point in Greek format).
#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

struct ParsedPicture {
    QString functions; // upper-case function letters, without "@"
    QString templ;
};

ParsedPicture parsePicture(const QString& picture);

// `type` is the field's type letter (C N D L M X); length and decimals are the
// field's own, used when the picture has no template.
QString transformValue(const QVariant& value, QChar type, int length, int decimals,
                       const QString& picture);
