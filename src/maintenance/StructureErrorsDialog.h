// DDSTRUCTUPDATEERRORS: the field conflicts the DBF structure comparison of an
// update found between the installed data files and the update's definitions,
// with the warning that the update did not complete. It only shows the list.
#pragma once

#include <QDialog>
#include <QList>
#include <QVariantList>

class QTreeWidget;

// The conflicts the structure comparison found, one per field: {data file in
// upper case, installed field, type, length, decimals, defined field, type,
// length, decimals}. Empty at start-up.
inline QList<QVariantList> AppStructureConflicts;

class DDSTRUCTUPDATEERRORS : public QDialog {
    Q_OBJECT
public:
    explicit DDSTRUCTUPDATEERRORS(QWidget* owner = nullptr);

    void FILLARRAYSERVER();
    void PREPAREDATABROWSER();
    void VELTOTRANSLATE();
    void OKBUTTON() { accept(); }

    QTreeWidget* browser() const { return m_browser; }

private:
    QTreeWidget* m_browser = nullptr;
};
