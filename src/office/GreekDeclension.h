// Greek names in the cases letters need: the genitive, accusative and
// vocative of a first name, surname or one-word company name, made by
// replacing the name's ending (the accent is never moved), and the short
// salutation forms of a name. Input no rule covers comes back unchanged
// (trimmed): other letters, blanks, capitals, endings outside the tables.
//
// Codes: sex or gender 1 masculine, 2 feminine, 3 neuter; case 1 genitive,
// 2 accusative, 3 vocative; name kind 1 surname, 2 first name, 3 company
// name; accent position 1 last syllable, 2 second-to-last, 3 third-to-last,
// -1 not determined, 0 empty name.
//
// Women's surnames are genitive forms of the family name ("Παπαδοπούλου",
// "Γιαννακού", "Παπά") and do not decline: they stay as they are in every
// case, and so do feminine names ending in -ου/-ού. Feminine first names and
// company names decline by their endings ("Μαρίας", "Ιατρικής").
#pragma once

#include <QString>

namespace declension {
enum Sex { Masculine = 1, Feminine = 2, Neuter = 3 };
enum Case { Genitive = 1, Accusative = 2, Vocative = 3 };
enum NameKind { Surname = 1, FirstName = 2, CompanyName = 3 };
} // namespace declension

// True for a non-empty text of Greek letters only (no blanks, hyphens,
// digits, Latin letters or letters with a dialytika).
bool VELTOISFULLGREEK(const QString& text);
// The ending that is replaced: masculine the last two letters, feminine
// "ου"/"ού" or the last letter, otherwise none.
QString VELTONOUNSGETRELEASE(const QString& name, int sex);
// Which syllable carries the accent (see the codes above).
int VELTONOUNSGETTONIZETAI(const QString& name, int sex);
// The name in the wanted case; an empty text for an empty name, an unknown
// sex, or (feminine) an unknown case.
QString VELTONOUNSPTOSEIS(const QString& name, int sex, int nameKind, int wantedCase);

// Every word capitalised (its first letter in capitals without accent), the
// rest small, a capital Σ that ends a word written as ς.
QString VELTOFIRSTLETTERUPPER(const QString& text);
// The salutation form of a surname or an initial: kind 1 the genitive ("κου
// Παπαδόπουλου"), 2 the vocative ("Αγαπητέ κύριε Παπαδόπουλε"), after its
// capitals are normalised. For a woman (sex 2) the normalised name itself:
// "κας Παπαδοπούλου", "Αγαπητή κυρία Παπαδοπούλου".
QString VELTOPROSFONISI(const QString& name, int kind, int sex = declension::Masculine);
