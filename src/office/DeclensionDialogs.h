// The declension dialogs: a person's sex with the accusative and vocative of
// first name and surname (`DLGNOUNSPERSON`), a company's gender with the
// genitive and accusative of its name (`DLGNOUNSCOMPANY`), beside the
// nominatives. The suggestion button fills the empty case boxes from the
// Greek declension; OK writes the sex or gender and the cases (never the
// nominatives) into the owner's record, which the owner then stores.
#pragma once

#include <QDialog>

#include "office/RecordAccess.h"

class QComboBox;
class QLineEdit;

// The choices of the sex and gender boxes: {text, code}.
QList<QPair<QString, int>> declensionSexChoices();
QList<QPair<QString, int>> declensionGenderChoices();

// What both dialogs share: OK saves after the validation, the suggestion
// runs after it, Exit closes without saving.
class DeclensionDialog : public QDialog {
    Q_OBJECT
public:
    bool LOKPRESSED = false;

    virtual void SETFIELDPROPERTIES() = 0;
    virtual void DATALOAD() = 0;
    virtual void DATASAVE() = 0;
    virtual bool DATAVALIDATION() = 0;
    virtual void SUGGESTPTOSEIS() = 0;
    int SHOW();

public Q_SLOTS:
    void OKBUTTON();
    void SUGGESTBUTTON();
    void CANCELBUTTON();

protected:
    DeclensionDialog(QWidget* owner, RecordAccess record, const char* resource, const QString& caption);
    QLineEdit* edit(const char* name) const;
    RecordAccess m_record;
};

class DLGNOUNSPERSON : public DeclensionDialog {
    Q_OBJECT
public:
    DLGNOUNSPERSON(QWidget* owner, RecordAccess record);

    // Column names of the owner's record.
    QString SFLD_FNAME_ONOMASTIKI;
    QString SFLD_FNAME_AITIATIKI;
    QString SFLD_FNAME_KLITIKI;
    QString SFLD_LNAME_ONOMASTIKI;
    QString SFLD_LNAME_AITIATIKI;
    QString SFLD_LNAME_KLITIKI;
    QString SFLD_SEXID;

    // Sets the column names (the nominatives' only in edition 3; an opener
    // of another edition sets them itself) and loads the record again.
    void SETFIELDPROPERTIES() override;
    void DATALOAD() override;
    void DATASAVE() override;
    bool DATAVALIDATION() override;
    void SUGGESTPTOSEIS() override;

private:
    QComboBox* m_sex = nullptr;
};

class DLGNOUNSCOMPANY : public DeclensionDialog {
    Q_OBJECT
public:
    DLGNOUNSCOMPANY(QWidget* owner, RecordAccess record);

    QString SFLD_ONOMASTIKI;
    QString SFLD_GENIKI;
    QString SFLD_AITIATIKI;
    QString SFLD_GENDERID;

    void SETFIELDPROPERTIES() override;
    void DATALOAD() override;
    void DATASAVE() override;
    bool DATAVALIDATION() override;
    void SUGGESTPTOSEIS() override;

private:
    QComboBox* m_gender = nullptr;
};
