// DWASTHEN: the record window of one patient (table Asthen). A header with the
// code, second code, name and father's name, twelve tab pages (identity pages,
// appointments, documents and the follow-up pages, each made by its class
// name), a print button, OK and Exit.
//
// A new patient is not inserted when the window opens: the window takes the
// next patient code from the server (so the caption can name it and no other
// insert gets it) and inserts the row with that code at OK, or earlier when a
// page whose rows refer to the patient (appointments, documents, follow-up)
// is selected. Exit, or a window that goes without OK, leaves no row behind:
// nothing was written, or what was written is deleted with its detail rows.
#pragma once

#include <QDate>

#include "framework/SqlRecordWindow.h"

class DWASTHEN : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWASTHEN(QWidget* owner = nullptr);
    ~DWASTHEN() override;

    bool OPEN(const RecordOpening& opening) override;
    // The row, the marks, the menu and its toolbar and view mode's read-only
    // controls are in place when the window is first laid out and shown.
    bool opensBeforeShown() const override { return true; }

    // Header fields of the row, through the window's controls.
    QVariant ACODE() const;
    QVariant ACODE2() const;
    void ACODE2(const QVariant& value);
    QVariant AONEPON() const;
    void AONEPON(const QVariant& value);
    QVariant AFATHER() const;
    void AFATHER(const QVariant& value);

    // The page set (PatientWindowTabs.cpp).
    void TABSETINFO() override;
    Q_INVOKABLE bool TABSETPAGEIMAGE(const QString& page) override;
    // Every mark from one statement.
    void TABSETALLPAGEIMAGES() override;
    bool TABSELECTIONCHANGING(const QString& page) override;
    bool QUERYCLOSE() override;
    void CLOSE() override;
    void PRECOMMIT() override;
    // A date edit of the identity pages that the user changed, or that
    // emptied an out-of-range date on leaving, from what the row holds.
    bool ownEntriesChanged() const override;

    // The table whose rows give a page's tab mark, "" for pages without one.
    static QString markTable(const QString& page);

public Q_SLOTS:
    // Prints the open patient's analytic record (PatientWindowPrint.cpp).
    void PRINTBUTTON();

private:
    // For each table, whether the patient has rows in it (none for a new
    // patient not yet written, or when the statement fails: reported).
    QList<bool> tablesWithRows(const QStringList& tables);
    // The identity pages' date edits from the row (those inside `within`, a
    // page made late, or all).
    void fillDates(const QWidget* within = nullptr);
    // What a new patient's controls show before anything is typed.
    QHash<QString, QVariant> newRowValues() const;
    // An identity page made when its tab was first shown: the new patient's
    // values and the dates put into it.
    void identityPageMade(QWidget* page);
    QDate dateOf(const char* editName) const;
    void setDateOf(const char* editName, const QDate& date);
    // The page object of a row, made by its class name (an empty page with
    // the caption when the class is not there).
    QWidget* makePage(const QString& pageClass, const QStringList& caption, bool needsRow, QWidget* parent);
    // Inserts the new patient's row with its taken code (the next free one,
    // told to the user, when another row took it meanwhile); false keeps the
    // window. The row as stored is read back for the window to go on with,
    // unless the window closes on the insert (`closing`).
    bool insertNewRow(bool closing = false);
    // The new patient's code becomes `code`: the window's key, its entry in
    // the open windows and what the caption and the code show.
    void takeNewCode(qint64 code);
    // Deletes what an unsaved new patient left (row and detail rows).
    void removeUnsavedRow();

    qint64 m_newCode = 0;      // the code taken for a new patient
    bool m_rowInserted = false; // the new patient's row is in the table
    bool m_closed = false;
    bool m_registeredNew = false; // registered by the window itself (mode new)
};

// Two helpers of the patient window's module that nothing calls.
namespace patientwindow {
// The window's controls: the child widgets of its surface (an MDI window's
// widget, else the window itself), in creation order.
QList<QWidget*> GETALLCONTROLS(const QWidget* window);
// Gives every such control the window background and disables it (true) or
// enables it (false).
void SETCONTROLSDISABLE(const QWidget* window, bool disable);
} // namespace patientwindow
