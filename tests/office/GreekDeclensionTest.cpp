// Greek names in the cases of letters: masculine, feminine and company names,
// the salutation forms, and the input that comes back unchanged.
#include <gtest/gtest.h>

#include "office/GreekDeclension.h"

using namespace declension;

TEST(GreekDeclension, NamesInTheirCases) {
    // The codes are plain ints so that rows can also carry values outside the named ones, such as
    // sex 0 and case 4 at the end of the table.
    struct Case {
        const char16_t* name;
        int sex;
        int kind;
        int wanted;
        const char16_t* result;
    };
    // Ending, accent and kind together choose the form. A first name in -ος takes -ο in the
    // vocative (Γιώργος, Γιώργο) where a surname takes -ε (Παπαδόπουλος, Παπαδόπουλε). An accented
    // ending passes its accent on, as in Γιαννακός, Γιαννακού, and in these rows the accent stays
    // on the syllable it had.
    const Case cases[] = {
        // Masculine first names and surnames, by ending and accent.
        {u"Γιάννης", Masculine, FirstName, Genitive, u"Γιάννη"},
        {u"Γιάννης", Masculine, FirstName, Vocative, u"Γιάννη"},
        {u"Γιώργος", Masculine, FirstName, Genitive, u"Γιώργου"},
        {u"Γιώργος", Masculine, FirstName, Vocative, u"Γιώργο"},
        {u"Παπαδόπουλος", Masculine, Surname, Genitive, u"Παπαδόπουλου"},
        {u"Παπαδόπουλος", Masculine, Surname, Accusative, u"Παπαδόπουλο"},
        {u"Παπαδόπουλος", Masculine, Surname, Vocative, u"Παπαδόπουλε"},
        {u"Γιαννακός", Masculine, Surname, Genitive, u"Γιαννακού"},
        {u"Γιαννακός", Masculine, Surname, Accusative, u"Γιαννακό"},
        {u"Γιαννακός", Masculine, Surname, Vocative, u"Γιαννακέ"},
        {u"Μανωλάς", Masculine, Surname, Genitive, u"Μανωλά"},
        {u"Κώστας", Masculine, FirstName, Vocative, u"Κώστα"},
        {u"  Γιάννης  ", Masculine, FirstName, Accusative, u"Γιάννη"},
        // Feminine first names decline; women's surnames are genitive forms and stay.
        {u"Μαρία", Feminine, FirstName, Genitive, u"Μαρίας"},
        {u"Ελένη", Feminine, FirstName, Genitive, u"Ελένης"},
        {u"Ζωή", Feminine, FirstName, Genitive, u"Ζωής"},
        {u"Μαρία", Feminine, FirstName, Accusative, u"Μαρία"},
        {u"Μαρία", Feminine, FirstName, Vocative, u"Μαρία"},
        {u"Παπαδοπούλου", Feminine, Surname, Genitive, u"Παπαδοπούλου"},
        {u"Παπαδοπούλου", Feminine, FirstName, Genitive, u"Παπαδοπούλου"},
        {u"Γιαννακού", Feminine, Surname, Genitive, u"Γιαννακού"},
        {u"Παπά", Feminine, Surname, Genitive, u"Παπά"},
        {u"Κώστα", Feminine, Surname, Genitive, u"Κώστα"},
        {u"Φρόσω", Feminine, FirstName, Genitive, u"Φρόσω"},
        // A one-word company name declines by its gender.
        {u"Ιατρική", Feminine, CompanyName, Genitive, u"Ιατρικής"},
        {u"Όμιλος", Masculine, CompanyName, Genitive, u"Όμιλος"}, // accent on a capital
        // What no rule covers comes back trimmed; bad codes give nothing.
        {u"Βασίλειος", Masculine, FirstName, Genitive, u"Βασίλειος"},
        {u"Άγγελος", Masculine, FirstName, Vocative, u"Άγγελος"},
        {u"ΠΑΠΑΔΟΠΟΥΛΟΣ", Masculine, Surname, Genitive, u"ΠΑΠΑΔΟΠΟΥΛΟΣ"},
        {u"Papadopoulos", Masculine, Surname, Genitive, u"Papadopoulos"},
        {u"Γιάννης Παπαδόπουλος ", Masculine, Surname, Genitive, u"Γιάννης Παπαδόπουλος"},
        {u"Ζωή-Μαρία", Feminine, FirstName, Genitive, u"Ζωή-Μαρία"},
        {u"Παιδί", Neuter, Surname, Genitive, u"Παιδί"},
        {u"Γιάννης", 0, FirstName, Genitive, u""},
        {u"Μαρία", Feminine, FirstName, 4, u""},
        {u"", Masculine, FirstName, Genitive, u""},
    };
    // EXPECT lets the remaining rows run after a wrong one. The message gives name, sex and case
    // but not the kind, so rows that differ only in kind have to be told apart by their expected
    // result.
    for (const Case& c : cases)
        EXPECT_EQ(VELTONOUNSPTOSEIS(QString::fromUtf16(c.name), c.sex, c.kind, c.wanted),
                  QString::fromUtf16(c.result))
            << QString::fromUtf16(c.name).toStdString() << " sex " << c.sex << " case " << c.wanted;
}

TEST(GreekDeclension, LettersEndingsAndAccents) {
    // An empty string counts as not Greek, although it holds no foreign letter.
    EXPECT_FALSE(VELTOISFULLGREEK(QString()));
    EXPECT_TRUE(VELTOISFULLGREEK(QStringLiteral("Ευφροσύνη")));
    // The ϊ with its dialytika is outside the accepted letters, so one such letter makes the whole
    // name fail.
    EXPECT_FALSE(VELTOISFULLGREEK(QStringLiteral("Αϊδίνης")));
    // The ending depends on the sex as well as on the letters: ου is taken as one ending of two
    // letters, and the α found for a feminine Μαρία is not found for a neuter one.
    EXPECT_EQ(VELTONOUNSGETRELEASE(QStringLiteral("Παπαδοπούλου"), Feminine), QStringLiteral("ου"));
    EXPECT_EQ(VELTONOUNSGETRELEASE(QStringLiteral("Μαρία"), Feminine), QStringLiteral("α"));
    EXPECT_EQ(VELTONOUNSGETRELEASE(QStringLiteral("Μαρία"), Neuter), QString());
    struct Accent {
        const char16_t* name;
        int position;
    };
    // The position counts syllables from the end: Πα-πα-δό-που-λος gives 3 and Γιαν-να-κός gives
    // 1. An empty name gives 0. Βασίλειος gives -1, and it is also a name that the case table
    // above expects back unchanged.
    for (const Accent& a : {Accent{u"Γιάννης", 2}, Accent{u"Παπαδόπουλος", 3},
                            Accent{u"Γιαννακός", 1}, Accent{u"Βασίλειος", -1}, Accent{u"", 0}})
        EXPECT_EQ(VELTONOUNSGETTONIZETAI(QString::fromUtf16(a.name), Masculine), a.position)
            << QString::fromUtf16(a.name).toStdString();
}

TEST(GreekDeclension, SalutationForms) {
    // The kind stands before the sex here, following the argument order of VELTOPROSFONISI; the
    // case table above has them the other way round.
    struct Case {
        const char16_t* name;
        int kind;
        int sex;
        const char16_t* result;
    };
    // Kind 2 gives the form for addressing someone and kind 1 the genitive. Letter case is put
    // right as well, so ΠΑΠΑΔΟΠΟΥΛΟΣ becomes Παπαδοπουλου, without an accent because the capitals
    // carried none, whereas VELTONOUNSPTOSEIS returns the same capitals untouched. A single letter
    // has no ending to change.
    const Case cases[] = {
        {u"παπαδόπουλος", 2, Masculine, u"Παπαδόπουλε"},
        {u"ΠΑΠΑΔΟΠΟΥΛΟΣ", 1, Masculine, u"Παπαδοπουλου"},
        {u"ΓΙΑΝΝΗΣ", 1, Masculine, u"Γιαννη"},
        {u"Περικλές", 2, Masculine, u"Περικλέ"},
        {u"Γ", 1, Masculine, u"Γ"},
        {u"Παπαδοπούλου", 2, Feminine, u"Παπαδοπούλου"},
        {u"ΠΑΠΑΔΟΠΟΥΛΟΥ", 1, Feminine, u"Παπαδοπουλου"},
        {u"παπά", 2, Feminine, u"Παπά"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VELTOPROSFONISI(QString::fromUtf16(c.name), c.kind, c.sex),
                  QString::fromUtf16(c.result))
            << QString::fromUtf16(c.name).toStdString();
    // The titles of a letter, as the merge values put them together.
    EXPECT_EQ(QStringLiteral("Αγαπητή κυρία ") +
                  VELTOPROSFONISI(QStringLiteral("Παπαδοπούλου"), 2, Feminine),
              QStringLiteral("Αγαπητή κυρία Παπαδοπούλου"));
    EXPECT_EQ(QStringLiteral("Αγαπητέ κύριε ") +
                  VELTOPROSFONISI(QStringLiteral("Παπαδόπουλος"), 2, Masculine),
              QStringLiteral("Αγαπητέ κύριε Παπαδόπουλε"));
    // Each word gets its own capital, and a Σ that closes a word becomes ς, not σ.
    EXPECT_EQ(VELTOFIRSTLETTERUPPER(QStringLiteral("ΑΝΝΑ ΜΑΡΙΑ ΣΤΑΘΗΣ")),
              QStringLiteral("Αννα Μαρια Σταθης"));
    // The accent is dropped when the first letter becomes a capital.
    EXPECT_EQ(VELTOFIRSTLETTERUPPER(QStringLiteral("άννα")), QStringLiteral("Αννα"));
    // The blanks around it go, and a lone Σ counts as a first letter and not as a closing one, so
    // it stays a capital.
    EXPECT_EQ(VELTOFIRSTLETTERUPPER(QStringLiteral(" Σ ")), QStringLiteral("Σ"));
}
