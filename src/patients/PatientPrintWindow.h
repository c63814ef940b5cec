// DWPRINTASTHEN: lists of patients. One range (code 1, code 2 or surname)
// with its bounds, five filters (sex, family status, education, children,
// birth date) and one of two forms (the list or the patient picture) become
// a WHERE text, a sort column and two titles for the report over Asthen.
// Opened once by the main window's command (it raises an open one).
#pragma once

#include "model/FixedArrays.h"
#include "patients/PrintWindowBase.h"

class DWPRINTASTHEN : public PrintWindowBase {
    Q_OBJECT
public:
    explicit DWPRINTASTHEN(QWidget* owner = nullptr);

    void POSTINIT();
    void PREVALIDATE() override;
    void PRINTBUTTON() override;

    PrintWhereTexts whereTexts() const override;

private:
    void addRange(PrintWhereTexts& texts) const;
    void addFilters(PrintWhereTexts& texts) const;
    void fillCombo(const char* name, const ChoiceList& choices);
};
