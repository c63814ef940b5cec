// Language texts: a user-visible text is an array {Greek, English, Turkish}.
#pragma once

#include <QString>
#include <QStringList>

// The element of the given language; the empty text when the array is too short.
QString GETLANGTEXTEX(int language, const QStringList& texts);
// The element of the interface language (English when GLFORCEENGLISH is set).
QString GETLANGTEXT(const QStringList& texts);
// What all code calls.
QString GLT(const QStringList& texts);
// Texts that exist in Greek and English only follow GLFORCEENGLISH alone.
QString greekOrEnglish(const QString& greek, const QString& english);
