// The telephone-number conversion tools: four small dialogs, one rewrite rule
// each (PhoneRules.h), that rewrite every stored phone value of the practice's
// tables. The tables are the SQL phone-table list when it has entries, else
// the DBF tables of the data dictionary whose fields are marked as phones.
//
// A run rewrites only values that change (surrounding blanks aside). A value
// whose new form is longer than its field or column is left as it was and
// reported; tables that cannot be opened are named. The SQL run is one
// transaction, read in key ranges of 500, with values bound as parameters and
// NULL left NULL; cancelling it undoes all of it. A DBF run works table by
// table, each opened exclusively; cancelling stops after the current table.
// No menu of this edition opens the dialogs.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The SQL phone tables: {table, key column (whole numbers), phone column, ...}.
// Nothing fills it in this edition.
inline QList<QStringList> AppSqlPhoneTables;

// Dictionary positions (from 1) of the tables with at least one phone field.
QList<int> GETTABLESFORCHANGE();
// The phone fields of a table, trimmed and in upper case.
QStringList GETFIELDSFORCHANGE(int position);

// What a run did.
struct PhoneRunResult {
    qint64 changed = 0;   // values rewritten
    QStringList notOpened; // tables that could not be opened or read
    QStringList tooLong;   // values left as they were: their new form does not fit
    bool cancelled = false;
    QString failure;       // a statement that failed (the SQL run was undone)
};

class PHONECONVERTDIALOG : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog from its resource (the class's own name).
    PHONECONVERTDIALOG(const QString& resource, QWidget* owner);

    // The rule of this dialog.
    virtual QString rewrite(const QString& value) const = 0;

    void UPDATEBUTTON();
    void CANCELBUTTON();
    // Converts one DBF table (dictionary position) / one SQL table (its entry).
    void EDITFIELDS(int position, const QStringList& fields);
    bool EDITFIELDSSQL(const QStringList& entry);

    const PhoneRunResult& lastRun() const { return m_run; }
    QProgressBar* progressTotal() const { return m_total; }
    QProgressBar* progressSingle() const { return m_single; }
    QLabel* progressNo() const { return m_progressNo; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void POSTINIT();
    void reject() override;

private:
    void report();
    void keepUp();

    PhoneRunResult m_run;
    bool m_running = false;
    bool m_cancelRequested = false;
    QProgressBar* m_total = nullptr;
    QProgressBar* m_single = nullptr;
    QLabel* m_progressNo = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Step 1: the new area codes with the chosen separator.
class DDPHONESCONVERT : public PHONECONVERTDIALOG {
    Q_OBJECT
public:
    explicit DDPHONESCONVERT(QWidget* owner = nullptr);
    QString rewrite(const QString& value) const override;

    QString VALIDSYMBOLS() const;
    void VALIDSYMBOLS(int choice); // 1 to 7
    QString FIVEDIGITS() const;
    QString SIXDIGITS() const;
    QComboBox* symbols() const { return m_symbols; }

private:
    QComboBox* m_symbols = nullptr;
    QLineEdit* m_five = nullptr;
    QLineEdit* m_six = nullptr;
};

// Step 2: a leading 0 becomes 2 (with the 080x and 09x exceptions).
class DDPHONESCONVERT2 : public PHONECONVERTDIALOG {
    Q_OBJECT
public:
    explicit DDPHONESCONVERT2(QWidget* owner = nullptr);
    QString rewrite(const QString& value) const override;
};

// Step 3: mobile prefixes 09x become 69x.
class DDPHONESCONVERT3 : public PHONECONVERTDIALOG {
    Q_OBJECT
public:
    explicit DDPHONESCONVERT3(QWidget* owner = nullptr);
    QString rewrite(const QString& value) const override;
};

// The "00" repair of international numbers that step 2 changed.
class DDZEROEDIT : public PHONECONVERTDIALOG {
    Q_OBJECT
public:
    explicit DDZEROEDIT(QWidget* owner = nullptr);
    QString rewrite(const QString& value) const override;
};
