/*
 * Converts SMS texts to GSM codes, measures and cuts them in GSM positions, and checks comments.
 * Conversion, measuring and cutting all pass through smsGreekCapitals and then smsGsmCode, so a
 * Greek letter weighs the same in each. The two comment checks share validateSmsComment and differ
 * only in the wording of the over-length message. Their length test counts the characters of the
 * string, not GSM positions.
 */
#include "sms/SmsText.h"

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"

namespace {

// Letters with dialytika, such as ϊ, are not listed: smsGreekCapitals leaves them as they are, the
// GSM table has no entry for them, and they take no position.
const QString kGreekLetters =
    QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΎΌΏαβγδεζηθικλμνξοπρστυφχψωςάέήίύόώ");

QList<QPair<QChar, QString>> buildSmsGsmTable()
{
    QList<QPair<QChar, QString>> table;
    // Characters and codes are paired by index, so the code list needs an entry for each character
    // of the string.
    const auto add = [&table](const QString& characters, const QStringList& codes) {
        for (qsizetype i = 0; i < characters.size(); ++i)
            table.append({characters.at(i), codes.at(i)});
    };
    add(QStringLiteral("@£$¥_"), {"00", "01", "02", "03", "11"});
    // These codes hold two bytes, the escape 1B and the character's own code. Their four
    // hexadecimal digits are what makes them count as two positions later.
    add(QStringLiteral("{}\\[~]|€"), {"1B28", "1B29", "1B2F", "1B3C", "1B3D", "1B3E", "1B40", "1B65"});
    add(QStringLiteral("!\"#¤%&'()*+,-./"),
        {"21", "22", "23", "24", "25", "26", "27", "28", "29", "2A", "2B", "2C", "2D", "2E", "2F"});
    add(QStringLiteral(":;<=>?"), {"3A", "3B", "3C", "3D", "3E", "3F"});
    add(QStringLiteral("§"), {"5F"});
    // Digits and Latin letters keep their ASCII value: 7 is 0x30 + 7, stored as 37.
    for (int d = 0; d < 10; ++d)
        table.append({QChar(u'0' + d), QString::number(0x30 + d, 16).toUpper()});
    // Capitals shaped like a Latin letter share its code (Α 41, Ρ 50, Χ 58); the others have their
    // own, such as Δ 10.
    add(QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"),
        {"41", "42", "13", "10", "45", "5A", "48", "19", "49", "4B", "14", "4D",
         "4E", "1A", "4F", "16", "50", "18", "54", "59", "12", "58", "17", "15"});
    for (int c = 0; c < 26; ++c)
        table.append({QChar(u'A' + c), QString::number(0x41 + c, 16).toUpper()});
    for (int c = 0; c < 26; ++c)
        table.append({QChar(u'a' + c), QString::number(0x61 + c, 16).toUpper()});
    return table;
}

const QList<QPair<QChar, QString>>& smsGsmTable()
{
    static const QList<QPair<QChar, QString>> table = buildSmsGsmTable();
    return table;
}

// Greek letters become accent-free capitals; everything else stays.
QString smsGreekCapitals(const QString& text)
{
    QString out = text;
    // Replaces one character by one character, so the result has the length of the input.
    // smsCutToGsmLength relies on this when it uses an index from the capitals on the original
    // text.
    for (QChar& c : out)
        if (kGreekLetters.contains(c))
            c = FULLGREEKUPPER(QString(c)).at(0);
    return out;
}

// The code of one character as sent; empty when it has no GSM form.
QString smsGsmCode(QChar c)
{
    // The table holds no space; without this case the words of a message would run together.
    if (c == QLatin1Char(' '))
        return QStringLiteral("20");
    // Answered ahead of the table, so @ is sent as 40 although the table lists it as 00.
    if (c == QLatin1Char('@'))
        return QStringLiteral("40");
    for (const auto& [character, code] : smsGsmTable())
        if (character == c)
            return code;
    return {};
}

void smsTextCaution(const QString& greek, const QString& english)
{
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")), greekOrEnglish(greek, english),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

bool validateSmsComment(const QString& text, bool emptyAllowed, bool withSymbolsText)
{
    // A text of white space alone counts as empty; where that is allowed, the quote and length
    // checks are skipped.
    if (text.trimmed().isEmpty()) {
        if (emptyAllowed)
            return true;
        smsTextCaution(QStringLiteral("Πρέπει να ορίσετε το σχόλιο"), QStringLiteral("You must set the comment"));
        return false;
    }
    if (!VELTOSMSVALIDATECOMMENTCHARACTERS(text))
        return false;
    if (VELTOSMSCOMMENTWITHSYMBOLSISOVERMAXLENGTH(text)) {
        const QString limit = QString::number(SMS_MAX_LENGTH);
        if (withSymbolsText)
            smsTextCaution(QStringLiteral("Το πλήθος των χαρακτήρων, συμπεριλαμβανομένων και των μέγιστων τιμών των "
                                      "συμβόλων υπερβαίνει το μέγιστο όριο των ") +
                           limit + QStringLiteral(" χαρακτήρων."),
                       QStringLiteral("The number of characters, including the maximum length of the symbols "
                                      "exceeds the maximum limit of ") +
                           limit + QStringLiteral(" characters."));
        else
            smsTextCaution(QStringLiteral("Το πλήθος των χαρακτήρων υπερβαίνει το μέγιστο όριο των ") + limit +
                           QStringLiteral(" χαρακτήρων."),
                       QStringLiteral("The number of characters exceeds the maximum limit of ") + limit +
                           QStringLiteral(" characters."));
        return false;
    }
    return true;
}

} // namespace

QList<QPair<QChar, QString>> VELTOGSM7BITCHARS()
{
    return smsGsmTable();
}

QString VELTOSTR2GSM(const QString& text)
{
    QString out;
    for (const QChar c : smsGreekCapitals(text.trimmed())) {
        // An extension character gets one percent sign for its whole pair: "a{" becomes %61%1B28.
        // A line break inside the text has no code and vanishes here, so a text that needs a space
        // there must be flattened first.
        const QString code = smsGsmCode(c);
        if (!code.isEmpty())
            out += QLatin1Char('%') + code;
    }
    return out;
}

bool VELTOHASGREEKCHARS(const QString& text)
{
    for (const QChar c : text)
        if (kGreekLetters.contains(c))
            return true;
    return false;
}

int smsGsmLength(const QString& text)
{
    int positions = 0;
    // Two hexadecimal digits make one position: "a€" has the codes 61 and 1B65, which gives 1 + 2
    // = 3.
    for (const QChar c : smsGreekCapitals(VELTOSMSCLEARTEXTFROMENTER(text)))
        positions += int(smsGsmCode(c).size()) / 2;
    return positions;
}

QString smsCutToGsmLength(const QString& text, int positions)
{
    // Counted on the text as it stands: the cut keeps what the user typed.
    int used = 0;
    qsizetype keep = 0;
    const QString capitals = smsGreekCapitals(text);
    for (; keep < capitals.size(); ++keep) {
        const QChar c = capitals.at(keep);
        // A line break has no code of its own but takes one position, as smsGsmLength counts it
        // after turning it into a space.
        const int width = (c == QLatin1Char('\r') || c == QLatin1Char('\n')) ? 1 : int(smsGsmCode(c).size()) / 2;
        // Stops at the first character that does not fit. With 159 of 160 positions used, a €
        // needs two and ends the text, even if a plain letter follows it.
        if (used + width > positions)
            break;
        used += width;
    }
    return text.left(keep);
}

QString VELTOSMSCLEARTEXTFROMENTER(const QString& text)
{
    QString out = text.trimmed();
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out.trimmed();
}

bool VELTOSMSVALIDATECOMMENTCHARACTERS(const QString& text)
{
    if (!text.contains(QLatin1Char('\'')))
        return true;
    smsTextCaution(QStringLiteral("Το μονό quote (') δεν επιτρέπεται στο κείμενο του SMS"),
               QStringLiteral("Sigle quote (') is not allower in the SMS text"));
    return false;
}

bool VELTOSMSCOMMENTWITHSYMBOLSISOVERMAXLENGTH(const QString& text)
{
    QString widest = text;
    // Each "<Date>" grows from 6 to 18 characters and each "<Time>" shrinks from 6 to 5. A text of
    // 149 characters with one "<Date>" counts as 161 and is too long; one of 148 counts as 160 and
    // fits.
    widest.replace(SMS_SYMBOL_DATE, QString(SMS_SYMBOL_DATE_WIDTH, QLatin1Char('X')));
    widest.replace(SMS_SYMBOL_TIME, QString(SMS_SYMBOL_TIME_WIDTH, QLatin1Char('X')));
    return widest.size() > SMS_MAX_LENGTH;
}

bool VELTOSMSVALIDATEAJENDACOMMENT(const QString& text, bool emptyAllowed)
{
    return validateSmsComment(text, emptyAllowed, true);
}

bool VELTOSMSVALIDATECOMMENT(const QString& text, bool emptyAllowed)
{
    return validateSmsComment(text, emptyAllowed, false);
}
