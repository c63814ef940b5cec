// _DWFINDHELPFILES: the maintenance window of a DBF code table (F_CODE, F1_NAME
// and, where the file has it, FENG_NAME), for instance HELP. The list
// (DWHELPFILESBROWSE) and the edits under it share one table and one current
// record, so a row is edited in place. It searches by code or by name through
// the table's orders (each window keeps its own search mode), adds a record
// with the next free code, deletes after a warning and prints through the
// code-table print dialog.
//
// OK and the close box save the record being edited; Cancel gives up what was
// typed and a new record that was not saved yet.
#pragma once

#include "framework/DbfFindWindow.h"
#include "grid/VeltoBBrowser.h"

class QLineEdit;

// The list of a DBF code table: code (8 characters) and name (44), read-only.
class DWHELPFILESBROWSE : public VELTOBBROWSER {
    Q_OBJECT
public:
    explicit DWHELPFILESBROWSE(QWidget* owner = nullptr);
    void SETSERVER(VELTODBSERVER* table);
};

class _DWFINDHELPFILES : public VELTOFINDWINDOW {
    Q_OBJECT
public:
    explicit _DWFINDHELPFILES(QWidget* owner = nullptr);

    // Takes the open table object over and runs the opening.
    void OPEN(VELTODBSERVER* table) override;

    // The search mode of this window (CHANGEINDEX switches it): 1 by code, 2 by name.
    int NWHICHINDEX() const { return NLOOPINDEX; }
    DWHELPFILESBROWSE* OSFDWHELPFILESBROWSE = nullptr;

    bool NEWLISTBUTTON();
    bool NEWBUTTON();
    bool DELETEBUTTON();
    void OKBUTTON();
    void CANCELBUTTON();
    void PRINTBUTTON();
    void ENADISBUTTON(bool disable);

    void POSTRECORDMOVE() override;
    bool QUERYCLOSE() override;
    void CLOSE() override;

private:
    QLineEdit* edit(const char* name) const;
    bool hasEnglishName() const;
    // Saves what was typed into the current record (or the new record).
    bool saveCurrent();
    void tableNotice(int code);

    QWidget* m_panel = nullptr;
    int m_codeOrder = 0;
    int m_nameOrder = 0;
    qint64 m_newRecno = 0; // the record New appended and nobody saved yet
    bool m_cancelled = false;
    bool m_loading = false;
};
