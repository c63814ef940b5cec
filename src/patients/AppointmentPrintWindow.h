// DWPRINTAJENDA: lists of appointments. A date range and two optional
// AND/OR/NOT selections (doctors, note texts) become a WHERE text, a sort
// column and two titles for the report over Ajenda. The selections are kept
// from one use of their dialog to the next; the two texts that show them are
// read-only, so the printed titles say what the WHERE selects.
#pragma once

#include "patients/PrintWindowBase.h"

class DWPRINTAJENDA : public PrintWindowBase {
    Q_OBJECT
public:
    explicit DWPRINTAJENDA(QWidget* owner = nullptr);

    QVariant AFLTDOCTOR; // {AND, OR, NOT} entries {name, id}, or empty
    QString CFLTDOCTOR;  // the condition on Ajenda.DoctorID
    QVariant AFLTNOTES;  // {AND, OR, NOT} texts, or empty
    QString CFLTNOTES;   // the condition on Ajenda.Notes, its patterns as literals

    void POSTINIT();
    void PREVALIDATE() override;
    void PRINTBUTTON() override;
    Q_INVOKABLE void SELECTDOCTOR();
    Q_INVOKABLE void SELECTNOTES();

    PrintWhereTexts whereTexts() const override;
};

// A condition whose "?" markers (outside quoted texts) are replaced, in
// order, by the SQL literals of `params`.
QString conditionWithLiterals(const QString& condition, const QVariantList& params);
