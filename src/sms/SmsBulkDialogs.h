// The dialogs of a bulk notification run (a caller supplies their inputs and
// reads their results; no window of this edition starts such a run):
//   - VELTOSMSBULKTEXTDIALOG: the appointment notification text with the
//     symbols "<Date>" and "<Time>", offered from the practice's stored one
//     and able to store the text typed as the new one;
//   - VELTOSMSBULKFREETEXTDIALOG: a free text, preset texts inserted at will;
//   - VELTOSMSBULKVERIFYDIALOG: the totals, the report of the records that
//     cannot receive a message (a file of the private temporary folder,
//     removed when the dialog goes), the options and the confirmation.
#pragma once

#include "framework/VeltoDialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class VELTOSMSBULKTEXTDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOSMSBULKTEXTDIALOG(QWidget* owner = nullptr);
    bool LOKPRESSED = false;
    QString CCOMMENT;
    void SETSYMBOLSINFOTEXT();
    bool DATAVALIDATION();
    void OKBUTTON();

private:
    QPlainTextEdit* m_comment = nullptr;
};

class VELTOSMSBULKFREETEXTDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOSMSBULKFREETEXTDIALOG(QWidget* owner = nullptr);
    bool LOKPRESSED = false;
    QString CCOMMENT;
    void HYPERSXOLIACLICK();
    bool DATAVALIDATION();
    void OKBUTTON();

private:
    QPlainTextEdit* m_comment = nullptr;
};

class VELTOSMSBULKVERIFYDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOSMSBULKVERIFYDIALOG(QWidget* owner = nullptr);
    ~VELTOSMSBULKVERIFYDIALOG() override;

    bool LOKPRESSED = false;
    bool LUPDATELOG = false;
    bool LCREATEFOLLOWUP = false;
    qint64 NTOTALRECORDS = 0;
    qint64 NTOTALPASSED = 0;
    qint64 NTOTALFAILED = 0;
    QString CERRORTEXT;
    QString CERRORFILE;
    QString CTOTALPASSED;
    QString CTOTALFAILED;

    void CONTROLCREATEFOLLOWUPOPTION();
    void CONTROLFAILEDTEXT();
    void CONTROLOPTIONS();
    void REPORTBUTTON();
    bool VERIFY();
    void OKBUTTON();
};
