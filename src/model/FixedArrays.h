// The fixed choice lists of the patient record: yes/no answers, sex,
// education and family status, each a list of {text, code} in the order shown.
// FIXEDARRAYS builds them once at start-up; the texts are Greek in every language.
#pragma once

#include <QList>
#include <QString>

struct ChoiceEntry {
    QString text;
    int code = 0;
    bool operator==(const ChoiceEntry&) const = default;
};
using ChoiceList = QList<ChoiceEntry>;

inline ChoiceList YESNOARRAY;
inline ChoiceList FYLOARRAY;
inline ChoiceList SCHOOLARRAY;
inline ChoiceList OIKKATASTARRAY;

// Builds the four lists anew.
void FIXEDARRAYS();
// The text of a stored code, looked up by code; empty when no entry has it.
QString choiceText(const ChoiceList& list, int code);
