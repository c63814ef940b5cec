// VELTOCATEGORIESDIALOG: the record dialog of one row (code and name) of a
// level-1 (two-digit codes) or level-2 (parent's two digits and two more)
// category table. A new row is stored at opening with the first free code of
// the level and an empty name, and removed again unless the user keeps it
// with OK. The code of an existing row cannot be changed.
//
// The level table needs a unique index on its code: a code another
// workstation stored first is never stored twice (the proposal moves on; a
// typed code is refused with the already-exists warning).
#pragma once

#include <QPointer>
#include <QString>

#include "framework/VeltoDialog.h"

class CategoryBrowser;
class QLineEdit;

class VELTOCATEGORIESDIALOG : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOCATEGORIESDIALOG(QWidget* owner = nullptr);

    // The opening list {mode 1 new / 2 edit, browser of the level (or none),
    // parent code ("" for level 1), level table, code column}; in mode 2 the
    // row is the browser's current row, or `code` when given. False (after the
    // message) when no row can be worked on: no free code left, a failed
    // store, a row that is gone.
    bool OPEN(int mode, CategoryBrowser* browser, const QString& parentCode, const QString& table,
              const QString& codeField, const QString& code = QString());

    QString GETFIRSTAVAILIABLECODE();
    bool CHECKALREADYEXISTS(const QString& code);
    bool ISCODEVALID();
    bool DATAVALIDATE();
    void OKBUTTON();
    void CANCELBUTTON();

    int NUSERACTION = 0;
    QPointer<CategoryBrowser> OBROWSER;
    bool LACCEPTCHANGES = false;
    QLineEdit* OCODECONTROL = nullptr;
    QLineEdit* ODSCRCONTROL = nullptr;
    QString CWINDOWCAPTION;
    QString CPARENTCODE;
    QString SDATASERVER;
    QString CCODEFIELD;
    QString CNEWCODEATINIT;
    bool LNOEDIT = false;
    int NLEVEL = 0;
    QString CLASTCODE;

    void done(int result) override;

private:
    // Stores the new row with a free code; the proposal moves on when another
    // workstation took it a moment before.
    bool storeNewRow();
    // Writes the user's values (code and name) over the row as read.
    bool writeRow();
    void codeWarning(const QString& greek, const QString& english);

    QString m_rowCode;  // the stored row's code
    QString m_readName; // the name as read (edit mode)
};
