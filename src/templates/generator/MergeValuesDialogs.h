// The dialogs in which the user confirms the values merged into a new
// document, and the two that explain the merge symbols.
//
// DDSUGGESTDATA: the six general values of "@@1" .. "@@6" (date, author,
// company, attention, fax, salutation); the check box switches the titles of
// the attention line and the salutation between their male and female forms.
// DLGSUGGESTDATAPATIENT: the fourteen values of "@@01" .. "@@14" of the
// editions that merge patient data (application identifiers 5 and 7).
// Both end with LOKPRESSED true only through OK; Exit, Escape and the close
// box leave it false, and the generation then stops.
#pragma once

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include "framework/VeltoDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// "5 Μαρτίου 2024": the day without a leading zero, the month's name in the
// genitive, the year.
QString templateMergeDate(const QDate& date);
// The twelve month names in the genitive, January first.
const QStringList& greekGenitiveMonths();

class DDSUGGESTDATA : public VELTODIALOG {
    Q_OBJECT
public:
    // extra: {owner mark, owner id}.
    DDSUGGESTDATA(QWidget* owner, const QVariantList& extra);

    QString COWNERMARK;
    qint64 NOWNERID = 0;
    QString CYPOPSINTITLE;
    QString CPROSFONTITLE;
    bool LOKPRESSED = false;

    // The text of edit n (1 to 6), as it stands.
    QString VALUE(int n) const;
    void setVALUE(int n, const QString& value);
    QLineEdit* edit(int n) const;
    QCheckBox* CHECKPROSFONISI() const { return m_female; }

    void GETDEFAULTVALUES();
    // The name part of the attention line (mode 4, genitive with the initial)
    // or of the salutation (mode 6, vocative); "" for another mode.
    static QString MAKEPROSFONISEIS(const QString& name, int mode);
    void CHANGEPROSFONISIGENDER(bool opening);

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();

private:
    void VELTOTRANSLATE();
    QList<QLineEdit*> m_values;
    QCheckBox* m_female = nullptr;
};

class DLGSUGGESTDATAPATIENT : public VELTODIALOG {
    Q_OBJECT
public:
    // extra: {owner mark, owner id, started from the catalogue}.
    DLGSUGGESTDATAPATIENT(QWidget* owner, const QVariantList& extra);

    QString COWNERMARK;
    qint64 NOWNERID = 0;
    bool LCALLEDFROMSPLITWIN = false;
    bool LOKPRESSED = false;
    QStringList AMERGEVALUES;

    QLineEdit* edit(int n) const; // 1 and 3 .. 14
    QComboBox* doctors() const { return m_doctor; }

    void SETINITIALVALUES();
    void GETASTHENDATA();
    void CREATEMERGEVALUESARRAY();

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();

private:
    QList<QLineEdit*> m_edits; // index n - 1; null at 2
    QComboBox* m_doctor = nullptr;
};

// The explanation of the six general symbols, and of the fourteen patient ones.
class DLGDOCTMPLSYMBOLS : public VELTODIALOG {
    Q_OBJECT
public:
    explicit DLGDOCTMPLSYMBOLS(QWidget* owner);
};

class DLGDOCTMPLSYMBOLSPATIENT : public VELTODIALOG {
    Q_OBJECT
public:
    explicit DLGDOCTMPLSYMBOLSPATIENT(QWidget* owner);
};

// Whether the edition merges the fourteen patient values (identifiers 5 and 7).
bool templatePatientSymbols();
// Shows the explanation dialog of the symbol set in force, modally.
void showTemplateSymbols(QWidget* owner);
