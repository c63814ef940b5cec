// The data-source dialog: sets up the program's data source as the embedded
// database on this computer (preselected) or as a PostgreSQL server shared by
// several workstations. It asks for no password: a server login uses the
// user's ~/.pgpass or peer authentication.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

class DDODBCCONNECT : public QDialog {
    Q_OBJECT
public:
    // Sets up the data source of that name.
    explicit DDODBCCONNECT(const QString& dataSource, QWidget* owner = nullptr);

    // Runs the dialog modally; afterwards LCONFIRMED tells whether the user
    // confirmed it and the data source was created.
    void Show();
    bool LCONFIRMED = false;

    QRadioButton* embeddedChoice() const { return m_embedded; }
    QRadioButton* serverChoice() const { return m_server; }
    QLineEdit* hostEdit() const { return m_host; }
    QSpinBox* portEdit() const { return m_port; }
    QLineEdit* databaseEdit() const { return m_database; }
    QLineEdit* userEdit() const { return m_user; }

    void accept() override;

private:
    void updateEnabled();
    bool createDataSource(QString* error);

    QString m_dataSource;
    QRadioButton* m_embedded = nullptr;
    QRadioButton* m_server = nullptr;
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QWidget* m_serverFields = nullptr;
};
