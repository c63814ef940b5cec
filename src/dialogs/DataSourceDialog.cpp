#include "dialogs/DataSourceDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/AppSettings.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "sql/DataSourceSetup.h"
#include "sql/OdbcChecks.h"

namespace {
QString tr3(const char* greek, const char* english, const char* turkish) {
    return GLT({QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromUtf8(turkish)});
}
} // namespace

DDODBCCONNECT::DDODBCCONNECT(const QString& dataSource, QWidget* owner)
    : QDialog(owner), m_dataSource(dataSource) {
    setObjectName(QStringLiteral("DDODBCCONNECT"));
    setWindowTitle(
        tr3("Σύνδεση με τη βάση δεδομένων", "Database connection", "Veritabanı bağlantısı") +
        QStringLiteral(" (") + dataSource + QLatin1Char(')'));

    m_embedded =
        new QRadioButton(tr3("Βάση δεδομένων σε αυτόν τον υπολογιστή (ένας σταθμός εργασίας)",
                             "Database on this computer (one workstation)",
                             "Bu bilgisayarda veritabanı (tek iş istasyonu)"),
                         this);
    m_embedded->setObjectName(QStringLiteral("embedded"));
    auto* path = new QLabel(DataSourceSetup::embeddedDatabasePath(), this);
    path->setObjectName(QStringLiteral("embeddedPath"));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_server = new QRadioButton(tr3("Διακομιστής PostgreSQL (πολλοί σταθμοί εργασίας)",
                                    "PostgreSQL server (several workstations)",
                                    "PostgreSQL sunucusu (birden çok iş istasyonu)"),
                                this);
    m_server->setObjectName(QStringLiteral("server"));

    m_serverFields = new QWidget(this);
    auto* form = new QFormLayout(m_serverFields);
    m_host = new QLineEdit(m_serverFields);
    m_host->setObjectName(QStringLiteral("host"));
    m_port = new QSpinBox(m_serverFields);
    m_port->setObjectName(QStringLiteral("port"));
    m_port->setRange(1, 65535);
    m_port->setValue(DataSourceSetup::kPostgresDefaultPort);
    m_database = new QLineEdit(m_serverFields);
    m_database->setObjectName(QStringLiteral("database"));
    m_user = new QLineEdit(m_serverFields);
    m_user->setObjectName(QStringLiteral("user"));
    m_user->setText(AppSettings.sqlLoginName);
    form->addRow(tr3("Διακομιστής:", "Server:", "Sunucu:"), m_host);
    form->addRow(tr3("Θύρα:", "Port:", "Port:"), m_port);
    form->addRow(tr3("Βάση δεδομένων:", "Database:", "Veritabanı:"), m_database);
    form->addRow(tr3("Χρήστης:", "User:", "Kullanıcı:"), m_user);
    auto* note = new QLabel(tr3("Ο κωδικός του χρήστη διαβάζεται από το αρχείο ~/.pgpass.",
                                "The user's password is read from the file ~/.pgpass.",
                                "Kullanıcının parolası ~/.pgpass dosyasından okunur."),
                            m_serverFields);
    form->addRow(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DDODBCCONNECT::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DDODBCCONNECT::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_embedded);
    layout->addWidget(path);
    layout->addSpacing(8);
    layout->addWidget(m_server);
    layout->addWidget(m_serverFields);
    layout->addWidget(buttons);

    m_embedded->setChecked(true);
    connect(m_embedded, &QRadioButton::toggled, this, &DDODBCCONNECT::updateEnabled);
    updateEnabled();
}

void DDODBCCONNECT::updateEnabled() {
    m_serverFields->setEnabled(m_server->isChecked());
}

bool DDODBCCONNECT::createDataSource(QString* error) {
    if (m_embedded->isChecked())
        return DataSourceSetup::createEmbedded(m_dataSource, error);

    DataSourceSetup::ServerSettings server;
    server.host = m_host->text().trimmed();
    server.port = m_port->value();
    server.database = m_database->text().trimmed();
    server.user = m_user->text().trimmed();
    server.description = QStringLiteral("Tolvarin database");
    if (!DataSourceSetup::createServer(m_dataSource, server, error))
        return false;
    // Kept so this workstation can set the data source up again by itself.
    DataSourceSetup::writeSettingsFile(
        DataSourceSetup::settingsFilePath(),
        {m_dataSource, server.database,
         server.host + QLatin1Char(':') + QString::number(server.port), server.description});
    return true;
}

void DDODBCCONNECT::accept() {
    if (m_server->isChecked() &&
        (m_host->text().trimmed().isEmpty() || m_database->text().trimmed().isEmpty())) {
        MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
               tr3("Συμπληρώστε τον διακομιστή και τη βάση δεδομένων.",
                   "Please fill in the server and the database.",
                   "Lütfen sunucuyu ve veritabanını girin."),
               QStringLiteral("!"), QStringLiteral("O"));
        (m_host->text().trimmed().isEmpty() ? m_host : m_database)->setFocus();
        return;
    }
    QString error;
    if (!createDataSource(&error)) {
        MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
               tr3("Η δημιουργία της σύνδεσης ODBC απέτυχε.",
                   "The ODBC data source could not be created.",
                   "ODBC veri kaynağı oluşturulamadı.") +
                   QStringLiteral("\r") + error,
               QStringLiteral("*"), QStringLiteral("O"));
        return;
    }
    LCONFIRMED = true;
    QDialog::accept();
}

void DDODBCCONNECT::Show() {
    LCONFIRMED = false;
    runModal(*this);
}

bool VELTOCREATEODBCFROMWINDOW() {
    DDODBCCONNECT dialog(AppSettings.dataSourceName);
    dialog.Show();
    return dialog.LCONFIRMED;
}

bool OPENODBCADMINISTRATOR() {
    VELTOCREATEODBCFROMWINDOW();
    return true;
}
