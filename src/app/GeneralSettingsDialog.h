// General settings: the doorway to the database maintenance tools, opened
// after the database login has been confirmed.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class DLGGENERALSETTINGS : public QDialog {
    Q_OBJECT
public:
    explicit DLGGENERALSETTINGS(QWidget* owner);
    void Show();
    void POSTINIT();
    void REINDEXCLICK();
    // The confirmation of the database login; false when refused or cancelled.
    bool CHECKSECURITY();
    void CANCELBUTTON();

    // The link shows as visited once the maintenance window has been open.
    bool linkVisited() const { return m_visited; }
    QLabel* REINDEX = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    bool m_visited = false;
};
