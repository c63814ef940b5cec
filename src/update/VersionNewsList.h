// NEWSDIALOGWINDOW: the older list of what is new in the version: one row per
// element of the program-wide news array (date, title, version), newest
// first, and a button that closes it. Nothing fills the array in this edition.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QTreeWidget;

// The news rows, oldest first: {date, title, version} each.
inline QList<QStringList> AppVersionNews;

class NEWSDIALOGWINDOW : public QDialog {
    Q_OBJECT
public:
    explicit NEWSDIALOGWINDOW(QWidget* owner = nullptr);

    // Fills the list; the caller shows the dialog (runModal).
    void POSTINIT();
    void SETLISTIMAGEANDSTYLE();
    void SETLISTCOLUMNS();
    void SETLISTROWS();
    void CANCELBUTTON();

    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list = nullptr;
};
