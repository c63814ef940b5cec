/*
 * Fills the shared choice lists and turns stored codes back into texts. Until FIXEDARRAYS() has
 * run the lists are empty and choiceText() finds nothing in them.
 */
#include "model/FixedArrays.h"

void FIXEDARRAYS()
{
    const QString blank = QStringLiteral(" ");
    YESNOARRAY = {{QStringLiteral("ΑΓΝΩΣΤΟ"), 0}, {QStringLiteral("ΝΑΙ"), 1}, {QStringLiteral("ΟΧΙ"), 2}};
    FYLOARRAY = {{blank, 0}, {QStringLiteral("ΑΡΡΕΝ"), 1}, {QStringLiteral("ΘΗΛΥ"), 2}};
    SCHOOLARRAY = {{blank, 0},
                   {QStringLiteral("Γ'ΒΑΘΜΙΑ"), 1},
                   {QStringLiteral("Β'ΒΑΘΜΙΑ"), 2},
                   {QStringLiteral("A'ΒΑΘΜΙΑ"), 3}, // a Latin A, as the lists have always had it
                   {QStringLiteral("ΑΝΑΛΦΑΒΗΤΟΣ"), 4}};
    OIKKATASTARRAY = {{blank, 0}, {QStringLiteral("ΑΓΑΜΟΣ"), 1}, {QStringLiteral("ΕΓΓΑΜΟΣ"), 2}};
}

QString choiceText(const ChoiceList& list, int code)
{
    for (const ChoiceEntry& entry : list)
        if (entry.code == code)
            return entry.text;
    // An unknown code differs from code 0 here: FYLOARRAY gives one space for 0 and an empty text
    // for 7.
    return {};
}
