/*
 * Declines a Greek word by cutting off its ending and putting another in its place.
 * VELTONOUNSPTOSEIS checks the letters, takes the ending for the given sex, works out the accented
 * syllable and looks for a table row that fits both; without a row the word comes back trimmed.
 * The salutation forms take a separate path: they normalise the capitals first and then go by the
 * last two letters alone, with no regard to the accent.
 */
#include "office/GreekDeclension.h"

#include <QStringList>

#include "core/TextFunctions.h"

using namespace declension;

namespace {

const QString GreekLetters = QStringLiteral(
    "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΎΌΏαβγδεζηθικλμνξοπρστυφχψωςάέήίύόώ");

// The forms are indexed by case code minus one. Feminine rows fill only the first, the genitive,
// so the other two are null and must not be read.
struct Ending {
    const char16_t* ending;
    int accent; // 0: any of 2 and 3
    const char16_t* forms[3];
};

// Masculine endings by accent position: genitive, accusative, vocative.
const Ending MasculineEndings[] = {
    {u"ός", 1, {u"ού", u"ό", u"έ"}}, {u"ής", 1, {u"ή", u"ή", u"ή"}},
    {u"άς", 1, {u"ά", u"ά", u"ά"}},  {u"ος", 2, {u"ου", u"ο", u"ο"}},
    {u"ου", 2, {u"ου", u"ου", u"ου"}}, {u"ης", 2, {u"η", u"η", u"η"}},
    {u"ας", 2, {u"α", u"α", u"α"}},  {u"ος", 3, {u"ου", u"ο", u"ε"}},
    {u"ης", 3, {u"η", u"η", u"η"}},  {u"ας", 3, {u"α", u"α", u"α"}},
};

// Feminine genitives. Names in -ου/-ού are genitive forms already and keep them.
const Ending FeminineGenitives[] = {
    {u"ά", 1, {u"άς"}}, {u"ή", 1, {u"ής"}}, {u"α", 0, {u"ας"}}, {u"η", 0, {u"ης"}},
};

// The accent decides between rows with the same ending: -ος has the vocative -ο at position 2 but
// -ε at position 3. An accent of -1 matches no row, which leaves the name as it is.
const Ending* findEnding(const Ending* begin, const Ending* end, const QString& ending,
                         int accent) {
    for (const Ending* e = begin; e != end; ++e)
        if (QStringView(e->ending) == ending &&
            (e->accent == accent || (e->accent == 0 && (accent == 2 || accent == 3))))
            return e;
    return nullptr;
}

} // namespace

bool VELTOISFULLGREEK(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!GreekLetters.contains(c))
            return false;
    return true;
}

QString VELTONOUNSGETRELEASE(const QString& name, int sex) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (sex == Masculine)
        return trimmed.right(2);
    if (sex == Feminine) {
        // Both letters are taken so that a final "ού" can be recognised as stressed by
        // VELTONOUNSGETTONIZETAI.
        const QString lastTwo = trimmed.right(2);
        return lastTwo == QStringLiteral("ου") || lastTwo == QStringLiteral("ού") ? lastTwo
                                                                                 : trimmed.right(1);
    }
    return {};
}

int VELTONOUNSGETTONIZETAI(const QString& name, int sex) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    static const QStringList lastStressed{QStringLiteral("άς"), QStringLiteral("ής"),
                                          QStringLiteral("ός"), QStringLiteral("ά"),
                                          QStringLiteral("ή"),  QStringLiteral("ού")};
    // A stressed ending settles the answer at once; the vowel count below is only for accents
    // further forward.
    if (lastStressed.contains(VELTONOUNSGETRELEASE(trimmed, sex)))
        return 1;
    // The first accented vowel of the search order that the name holds, by
    // the order of the list rather than its place in the name.
    static const QStringList accented{QStringLiteral("ού"), QStringLiteral("ά"),
                                      QStringLiteral("έ"),  QStringLiteral("ή"),
                                      QStringLiteral("ί"),  QStringLiteral("ύ"),
                                      QStringLiteral("ό"),  QStringLiteral("ώ")};
    QString rest;
    for (const QString& vowel : accented) {
        const qsizetype at = trimmed.indexOf(vowel);
        if (at >= 0) {
            // For "ού" this skips just the ο. The ύ that remains is not in the plain list, so it
            // adds nothing to the count.
            rest = trimmed.mid(at + 1);
            break;
        }
    }
    // Vowels after the accent, each counted once; "ου" first, and what stood
    // before it is no longer looked at.
    static const QStringList plain{QStringLiteral("ου"), QStringLiteral("α"), QStringLiteral("ε"),
                                   QStringLiteral("η"),  QStringLiteral("ι"), QStringLiteral("υ"),
                                   QStringLiteral("ο"),  QStringLiteral("ω")};
    // "Παπαδόπουλος" leaves "πουλος" after the accent: "ου" counts one and cuts the rest to "λος",
    // whose ο counts two, so the result is 3.
    int count = 0;
    for (const QString& vowel : plain) {
        const qsizetype at = rest.indexOf(vowel);
        if (at < 0)
            continue;
        ++count;
        if (vowel.size() == 2)
            rest = rest.mid(at + 2);
    }
    // No vowel or more than two give -1. A name in unaccented capitals ends here too, as its rest
    // is empty.
    return count == 1 ? 2 : count == 2 ? 3 : -1;
}

QString VELTONOUNSPTOSEIS(const QString& name, int sex, int nameKind, int wantedCase) {
    if (name.isEmpty())
        return {};
    const QString trimmed = name.trimmed();
    // Tested before the sex, so a name with other characters comes back trimmed even for an
    // unknown sex.
    if (!VELTOISFULLGREEK(trimmed))
        return trimmed;
    const QString ending = VELTONOUNSGETRELEASE(trimmed, sex);
    const QString stem = trimmed.left(trimmed.size() - ending.size());
    switch (sex) {
    case Masculine: {
        // Guards the index into the three forms below.
        if (wantedCase < Genitive || wantedCase > Vocative)
            return trimmed;
        const Ending* row = findEnding(std::begin(MasculineEndings), std::end(MasculineEndings),
                                       ending, VELTONOUNSGETTONIZETAI(trimmed, sex));
        // The genitive of "Παπαδόπουλος" is the stem "Παπαδόπουλ" plus "ου"; the accent stays
        // where it was.
        return row ? stem + QString::fromUtf16(row->forms[wantedCase - 1]) : trimmed;
    }
    case Feminine: {
        if (wantedCase == Accusative || wantedCase == Vocative)
            return trimmed;
        if (wantedCase != Genitive)
            return {};
        // Must come before the lookup: the woman's surname "Παπά" would otherwise match the
        // stressed ά row and become "Παπάς".
        if (nameKind == Surname)
            return trimmed;
        const Ending* row = findEnding(std::begin(FeminineGenitives), std::end(FeminineGenitives),
                                       ending, VELTONOUNSGETTONIZETAI(trimmed, sex));
        return row ? stem + QString::fromUtf16(row->forms[0]) : trimmed;
    }
    case Neuter:
        return trimmed;
    default:
        return {};
    }
}

QString VELTOFIRSTLETTERUPPER(const QString& text) {
    const QString trimmed = text.trimmed();
    QString result;
    bool wordStart = true;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == QLatin1Char(' ')) {
            result += c;
            wordStart = true;
            continue;
        }
        if (wordStart) {
            // The first letter is handled before the final sigma test, so a word consisting of a
            // lone Σ keeps its capital.
            result += FULLGREEKUPPER(QString(c));
            wordStart = false;
            continue;
        }
        // Lower-casing Σ gives σ, so the end of a word has to be seen one character ahead. Only a
        // blank or the end of the text counts as one; a hyphen does not.
        const bool endsWord = i + 1 == trimmed.size() || trimmed[i + 1] == QLatin1Char(' ');
        result += endsWord && c == QChar(u'Σ') ? QChar(u'ς') : c.toLower();
    }
    return result.trimmed();
}

QString VELTOPROSFONISI(const QString& name, int kind, int sex) {
    const QString normalised = VELTOFIRSTLETTERUPPER(name.trimmed());
    if (sex == Feminine)
        return normalised;
    struct Form {
        const char16_t* ending;
        const char16_t* genitive;
        const char16_t* vocative;
    };
    // These forms differ from the declension tables: "Γιώργος" becomes "Γιώργε" here for kind 2,
    // but "Γιώργο" in VELTONOUNSPTOSEIS.
    static const Form forms[] = {
        {u"ός", u"ού", u"έ"}, {u"ος", u"ου", u"ε"}, {u"ής", u"ή", u"ή"}, {u"ης", u"η", u"η"},
        {u"άς", u"ά", u"ά"},  {u"ας", u"α", u"α"},  {u"ου", u"ου", u"ου"}, {u"ού", u"ού", u"ού"},
        {u"ές", u"έ", u"έ"},  {u"ες", u"ε", u"ε"},
    };
    const QString lastTwo = normalised.right(2);
    for (const Form& form : forms)
        if (QStringView(form.ending) == lastTwo)
            return normalised.chopped(2) +
                   QString::fromUtf16(kind == 1 ? form.genitive : form.vocative);
    return normalised;
}
