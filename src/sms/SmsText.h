// The rules of an SMS text: the provider's GSM 03.38 form of a text (every
// character a percent sign and its hexadecimal code, Greek letters as
// accent-free capitals, extension characters as their escape pair, anything
// else dropped), the number of GSM positions a text takes, the flattening of
// line breaks and the checks of comments that may hold the merge symbols
// "<Date>" and "<Time>".
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The longest SMS text, in GSM positions (an extension character takes two).
inline constexpr int SMS_MAX_LENGTH = 160;
// The merge symbols of the appointment notification comment and the widest
// texts they stand for.
inline const QString SMS_SYMBOL_DATE = QStringLiteral("<Date>");
inline const QString SMS_SYMBOL_TIME = QStringLiteral("<Time>");
inline constexpr int SMS_SYMBOL_DATE_WIDTH = 18;
inline constexpr int SMS_SYMBOL_TIME_WIDTH = 5;

// {character, GSM code as upper-case hex} in the order they are looked up.
QList<QPair<QChar, QString>> VELTOGSM7BITCHARS();
// The provider's form of a text (trimmed first); empty for an empty text.
QString VELTOSTR2GSM(const QString& text);
// True when a character of the text is one of the Greek letters (dialytika
// excepted).
bool VELTOHASGREEKCHARS(const QString& text);

// GSM positions the text takes as sent (flattened and trimmed; an extension
// character counts two, a character without a GSM form none).
int smsGsmLength(const QString& text);
// The longest start of the text that fits `positions` GSM positions.
QString smsCutToGsmLength(const QString& text, int positions = SMS_MAX_LENGTH);

// Trimmed, every CR and every LF a space, trimmed again.
QString VELTOSMSCLEARTEXTFROMENTER(const QString& text);
// False (after its message) when the text holds a single quote.
bool VELTOSMSVALIDATECOMMENTCHARACTERS(const QString& text);
// True when the text, each symbol counted at its widest, is longer than 160.
bool VELTOSMSCOMMENTWITHSYMBOLSISOVERMAXLENGTH(const QString& text);
// The checks of an appointment notification comment / a free text; each shows
// the message of the first failed check.
bool VELTOSMSVALIDATEAJENDACOMMENT(const QString& text, bool emptyAllowed);
bool VELTOSMSVALIDATECOMMENT(const QString& text, bool emptyAllowed);
