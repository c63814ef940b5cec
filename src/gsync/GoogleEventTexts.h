// An appointment keeps one comment where a Google event has a title and a
// description: the two directions of that split, the patient's name and
// phones that title an event, and the text helpers of the older XML feed.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace googlesync {

// Between an event's title and description inside a comment.
inline const QString CGOOGLETITLEDECRSEPCHAR = QStringLiteral("\r\n");

// The comment of a title and a description (both trimmed): the one that is
// not empty, or the title, the separator and the description.
QString GETVELTOCOMMENTFROMGOOGLETITLEANDDESCR(const QString& title, const QString& description);
// The title before the first separator and the description after it (the
// whole comment is the title when there is none); a blank comment leaves the
// caller's title and description as they were. Nothing is trimmed.
void GETGOOGLETITLEANDDESCRFROMVELTOCOMMENT(const QString& comment, QString& title, QString& description);

// The patient's name ("" for a code of 0 or less, or none found) and phones
// (the non-blank ones joined by ", ").
QString GOOGLESYNCGETASTHENNAME(qint64 code);
QString GOOGLESYNCGETASTHENPHONES(qint64 code);

// An event's title from the linked record's name and phone: "name - (phone)",
// "name" or "(phone)".
QString eventTitle(const QString& name, const QString& phone);

// What an event's texts become on the way to Google: each CR LF pair, and
// then every tab, line feed and carriage return, becomes one blank.
QString REPLACECHARACTERSWITHISSUES(const QString& text);

// The five XML character entities and their characters, in the order the
// older feed's texts are cleaned of them: &quot; &apos; &amp; &lt; &gt;.
QList<QPair<QString, QString>> htmlCharacters();

// The older feed's cleaning: an address without ' % < > and with & as "ΚΑΙ";
// a CDATA section of a text; the entities of `characters` back to their
// characters, each in turn.
QString CONVERTTOVALIDADDRESS(const QString& text);
QString CONVERTTOCDATA(const QString& text);
QString CONVERTFROMCDATA(const QString& text,
                         const QList<QPair<QString, QString>>& characters = htmlCharacters());

} // namespace googlesync
