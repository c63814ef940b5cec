// The data-source dialog: sets up the program's data source as the embedded
// database on this computer (preselected for a new one) or as a PostgreSQL
// server shared by several workstations. A data source that exists is shown as
// it is (an embedded one with the file it names); server settings are tried
// before they are saved. A data source that exists is pointed at a new, empty
// database on this computer only when the user types that database's name
// (and, for a server's, confirms it): OK alone keeps the data source as it is
// and goes on only once its file can be worked in, so no click moves a user
// to an empty practice. It asks for no password: a server login uses the
// user's ~/.pgpass.
//
// The connection name is the data source written (the setting's name unless
// the user types another). Test tries the typed settings without writing or
// removing any data source; values holding ";", "=" or control characters are
// refused, as odbc.ini and the settings file could not hold them safely.
#pragma once

#include <QDialog>
#include <QString>

#include "sql/DataSourceSetup.h"

class QButtonGroup;
class QPushButton;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

class DDODBCCONNECT : public QDialog {
    Q_OBJECT
public:
    // Sets up the data source of that name; `reason` says why it is shown
    // (the data source that exists cannot be used).
    explicit DDODBCCONNECT(const QString& dataSource, const QString& reason = {},
                           QWidget* owner = nullptr);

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
    QLabel* reasonLabel() const { return m_reason; }
    QLineEdit* connectionNameEdit() const { return m_connectionName; }
    QLabel* embeddedPathLabel() const { return m_embeddedPath; }
    // The name typed to ask for a new, empty database (a data source that exists).
    QLineEdit* newDatabaseEdit() const { return m_newDatabase; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QLineEdit* osTypeEdit() const { return m_osType; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;
    // Tries the typed settings and says how it went; writes nothing.
    void TESTBUTTON();
    // Test and OK need a connection name and, for a server, its host and database.
    void ENABLEDISABLECONTROLS();

private:
    void updateEnabled();
    bool createDataSource(QString* error);
    // The settings file of a server's data source (VelOdbc.Ini); false when not written.
    bool writeSettings();
    bool serverConnectsOrUserInsists();
    bool localReplacesServerConfirmed();
    // OK on the embedded database: true when there is something to write (a
    // new data source, or a new database asked for by name); false with the
    // dialog's own answer in `done` when the data source stays as it is.
    bool embeddedToWrite(bool* done);
    QString newDatabaseName() const;
    bool valuesAccepted();
    DataSourceSetup::ServerSettings serverValues() const;
    QString dataSourceName() const;

    QString m_dataSource;
    QLineEdit* m_connectionName = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_osType = nullptr;
    QLabel* m_embeddedPath = nullptr;
    QString m_existingFile; // the file an embedded data source names, as it is
    QWidget* m_newDatabaseRow = nullptr;
    QLineEdit* m_newDatabase = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_ok = nullptr;
    QRadioButton* m_embedded = nullptr;
    QRadioButton* m_server = nullptr;
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QWidget* m_serverFields = nullptr;
    QLabel* m_reason = nullptr;
    bool m_existingServer = false;
    QString m_sslMode; // the data source's own wire settings (DataSourceSetup::ServerSettings)
    QString m_pqopt;
};
