// The code-table print dialog: sort order (code or description) and print
// form (first description, foreign description, both, or a spreadsheet). The
// caller sets CRPCAPTION and CFILE (the table class), then runs it modally; it
// stays open for further prints until the user leaves it.
//   DDWSQLPRINTHELPFILES and DDWPRINTHELPFILES are the forms callers create
//   for SQL and DBF tables; what differs follows the storage mode.
#pragma once

#include "lookup/PrintHelpFilesCore.h"

class QRadioButton;

class VELTOPRINTHELPFILES : public VELTOPRINTHELPFILESCORE {
    Q_OBJECT
    Q_PROPERTY(QString SORTORDER READ SORTORDER WRITE setSORTORDER)
    Q_PROPERTY(QString PRINTLAYOUT READ PRINTLAYOUT WRITE setPRINTLAYOUT)
public:
    explicit VELTOPRINTHELPFILES(QWidget* owner = nullptr);

    // The value of the pressed radio button of each group ("RadioOrderCode", "RBExcelFile", ...).
    QString SORTORDER() const;
    void setSORTORDER(const QString& value);
    QString PRINTLAYOUT() const;
    void setPRINTLAYOUT(const QString& value);

    bool SETUP() override;
    void VELTOTRANSLATE();
    // Opens the table, then runs the dialog; 0 when the table cannot be opened.
    int SHOW();

public Q_SLOTS:
    void PRINTBUTTON();
    void CANCELBUTTON();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* radio(const char* name) const;
    bool m_setUp = false;
};

class DDWSQLPRINTHELPFILES : public VELTOPRINTHELPFILES {
    Q_OBJECT
public:
    using VELTOPRINTHELPFILES::VELTOPRINTHELPFILES;
};

class DDWPRINTHELPFILES : public VELTOPRINTHELPFILES {
    Q_OBJECT
public:
    using VELTOPRINTHELPFILES::VELTOPRINTHELPFILES;
};
