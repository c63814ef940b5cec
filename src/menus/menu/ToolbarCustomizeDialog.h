// The toolbar's customise dialog: the buttons the band may show on the left,
// the arrangement it shows on the right; add, remove, move up and down, reset
// to the default arrangement. The result is the new definition (button
// numbers in order, 0 a separator).
#pragma once

#include <QDialog>
#include <QVector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class VELTOTOOLBARCONFIG;

class ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    ToolbarCustomizeDialog(QWidget* parent, const VELTOTOOLBARCONFIG& config);

    // The arrangement as the dialog holds it now.
    QVector<int> definition() const;

    QListWidget* availableList() const { return m_available; }
    QListWidget* currentList() const { return m_current; }

private:
    QListWidgetItem* makeItem(int number) const;
    void fill(const QVector<int>& definition);
    void addSelected();
    void removeSelected();
    void move(int step);
    void updateButtons();

    const VELTOTOOLBARCONFIG& m_config;
    QListWidget* m_available;
    QListWidget* m_current;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_up;
    QPushButton* m_down;
};
