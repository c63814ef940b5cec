/*
 * Lets the user point a data source at a database file on this computer or at a PostgreSQL server,
 * and writes that choice. The constructor fills the fields from the existing data source, if there
 * is one, and remembers what it led to; later steps compare against that memory before replacing
 * anything. OK runs a chain in accept(): check the values, settle the embedded or the server case,
 * create the data source, then store the settings file for a server. LCONFIRMED carries the
 * outcome to the caller and turns true just before the dialog closes with success. The free
 * functions at the end run the dialog for the data source named in AppSettings.
 */
#include "dialogs/DataSourceDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSysInfo>
#include <QVBoxLayout>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "platform/odbc/OdbcError.h"
#include "sql/DataSourceSetup.h"
#include "sql/DatabaseFileAccess.h"
#include "sql/OdbcChecks.h"
#include "sql/ServerWire.h"

namespace {
// The literals are UTF-8 because the Greek and Turkish letters do not fit in ASCII. Each call must
// keep the order Greek, English, Turkish, since GLT gets them by position.
QString tr3(const char* greek, const char* english, const char* turkish) {
    return GLT({QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromUtf8(turkish)});
}
} // namespace

// The order matters here: the widgets are made first, then filled from the data source, and the
// field signals are connected last, so that filling does not run the slots on a half-built dialog.
// The closing calls of showFile() and updateEnabled() bring the display in line with the loaded
// values.
DDODBCCONNECT::DDODBCCONNECT(const QString& dataSource, const QString& reason, QWidget* owner)
    : QDialog(owner), m_dataSource(dataSource) {
    setObjectName(QStringLiteral("DDODBCCONNECT"));
    setWindowTitle(GLFORCEENGLISH ? QStringLiteral("SQL Connection Settings")
                              : QStringLiteral("Ρυθμίσεις Σύνδεσης SQL"));

    // Holds the caller's reason at first; a failed test, a failed save or a refused database file
    // later replaces the text and makes the label visible.
    m_reason = new QLabel(reason, this);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setWordWrap(true);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty reason hides the label, so it takes no room in the layout until there is something
    // to say.
    m_reason->setVisible(!reason.isEmpty());

    auto* general = new QFormLayout;
    m_osType = new QLineEdit(this);
    m_osType->setObjectName(QStringLiteral("OSTYPE"));
    m_osType->setReadOnly(true);
    m_osType->setFocusPolicy(Qt::NoFocus);
    // Goes by the processor's name as Qt gives it: "x86_64" and "arm64" contain "64" and show "64
    // Bit", while "i386" shows "32 Bit".
    m_osType->setText(QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")) ? QStringLiteral("64 Bit")
                                                                                      : QStringLiteral("32 Bit"));
    m_connectionName = new QLineEdit(this);
    m_connectionName->setObjectName(QStringLiteral("CONNECTIONNAME"));
    m_connectionName->setText(dataSource.trimmed());
    general->addRow(tr3("Λειτουργικό Σύστημα:", "Operating System:", "İşletim Sistemi:"), m_osType);
    general->addRow(tr3("Ονομα Σύνδεσης:", "Connection Name:", "Bağlantı Adı:"), m_connectionName);

    // Both radio buttons are direct children of the dialog, which makes them exclude each other.
    // Moving one into another parent widget would let both be on at once.
    m_embedded =
        new QRadioButton(tr3("Βάση δεδομένων σε αυτόν τον υπολογιστή (ένας σταθμός εργασίας)",
                             "Database on this computer (one workstation)",
                             "Bu bilgisayarda veritabanı (tek iş istasyonu)"),
                         this);
    m_embedded->setObjectName(QStringLiteral("embedded"));
    m_embeddedPath = new QLabel(DataSourceSetup::embeddedDatabasePath(dataSource), this);
    m_embeddedPath->setObjectName(QStringLiteral("embeddedPath"));
    m_embeddedPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A data source that exists leads to a new, empty database only when the
    // user types its name here.
    m_newDatabaseRow = new QWidget(this);
    auto* newRow = new QFormLayout(m_newDatabaseRow);
    newRow->setContentsMargins(0, 0, 0, 0);
    m_newDatabase = new QLineEdit(m_newDatabaseRow);
    // What is typed here is only compared with newDatabaseName() in embeddedToWrite(); it never
    // becomes a name or path by itself.
    m_newDatabase->setObjectName(QStringLiteral("NEWDATABASE"));
    newRow->addRow(tr3("Νέα, κενή βάση (γράψτε το όνομά της):", "New, empty database (type its name):",
                       "Yeni, boş veritabanı (adını yazın):"),
                   m_newDatabase);
    m_server = new QRadioButton(tr3("Διακομιστής PostgreSQL (πολλοί σταθμοί εργασίας)",
                                    "PostgreSQL server (several workstations)",
                                    "PostgreSQL sunucusu (birden çok iş istasyonu)"),
                                this);
    m_server->setObjectName(QStringLiteral("server"));

    // One container for the server's fields, so that updateEnabled() can switch them all with a
    // single call.
    m_serverFields = new QWidget(this);
    auto* form = new QFormLayout(m_serverFields);
    m_host = new QLineEdit(m_serverFields);
    m_host->setObjectName(QStringLiteral("host"));
    m_port = new QSpinBox(m_serverFields);
    m_port->setObjectName(QStringLiteral("port"));
    // The range must come before the value: a spin box starts with a maximum of 99 and would cut a
    // port such as 5432 down to it.
    m_port->setRange(1, 65535);
    m_port->setValue(DataSourceSetup::kPostgresDefaultPort);
    m_database = new QLineEdit(m_serverFields);
    m_database->setObjectName(QStringLiteral("database"));
    m_user = new QLineEdit(m_serverFields);
    m_user->setObjectName(QStringLiteral("user"));
    m_user->setText(AppSettings.sqlLoginName);
    m_description = new QLineEdit(m_serverFields);
    m_description->setObjectName(QStringLiteral("CONNECTIONDESCRIPTION"));
    form->addRow(tr3("Ονομα Server:", "Server Name:", "Sunucu:"), m_host);
    form->addRow(tr3("Θύρα:", "Port:", "Port:"), m_port);
    form->addRow(tr3("Ονομα Βάσης:", "Database Name:", "Veritabanı:"), m_database);
    form->addRow(tr3("Χρήστης:", "User:", "Kullanıcı:"), m_user);
    form->addRow(tr3("Περιγραφή Σύνδεσης:", "Connection Description:", "Bağlantı Açıklaması:"), m_description);
    auto* note = new QLabel(tr3("Ο κωδικός του χρήστη διαβάζεται από το αρχείο ~/.pgpass.",
                                "The user's password is read from the file ~/.pgpass.",
                                "Kullanıcının parolası ~/.pgpass dosyasından okunur."),
                            m_serverFields);
    form->addRow(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr3("Εξοδος", "Exit", "Çıkış"));
    // The action role keeps this button from accepting or rejecting the dialog; a click just runs
    // TESTBUTTON().
    m_test = buttons->addButton(tr3("Δοκιμή", "Testing", "Deneme"), QDialogButtonBox::ActionRole);
    m_test->setObjectName(QStringLiteral("TESTBUTTON"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DDODBCCONNECT::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DDODBCCONNECT::reject);
    connect(m_test, &QPushButton::clicked, this, &DDODBCCONNECT::TESTBUTTON);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_reason);
    layout->addLayout(general);
    layout->addWidget(m_embedded);
    layout->addWidget(m_embeddedPath);
    layout->addWidget(m_newDatabaseRow);
    layout->addSpacing(8);
    layout->addWidget(m_server);
    layout->addWidget(m_serverFields);
    layout->addWidget(buttons);

    // The data source as it is; a new one gets the embedded database and, for
    // a server, a database named like the data source.
    const auto existing = DataSourceSetup::readDataSource(dataSource);
    // True only when the data source was found and leads to a server.
    // localReplacesServerConfirmed() asks its question on the strength of this.
    m_existingServer = existing && existing->server;
    if (m_existingServer) {
        m_server->setChecked(true);
        m_host->setText(existing->settings.host);
        m_port->setValue(existing->settings.port);
        m_database->setText(existing->settings.database);
        m_user->setText(existing->settings.user);
        m_description->setText(existing->settings.description);
        // Not in the dialog's fields, kept as the data source has them: a
        // certificate check it asks for stays.
        m_sslMode = existing->settings.sslMode;
        m_pqopt = existing->settings.pqopt;
    } else {
        // Covers both a data source that does not exist yet and one that leads to a file. The
        // database name is only a suggestion in case the user turns to a server: " Shop " gives
        // "shop".
        m_embedded->setChecked(true);
        m_database->setText(dataSource.trimmed().toLower());
    }
    // Stays empty for a server or a new data source; embeddedToWrite() and showFile rely on that
    // to tell the cases apart.
    if (existing && !existing->server)
        m_existingFile = existing->database;
    // The row's visibility doubles as the record that the data source existed at opening:
    // embeddedToWrite() reads it back.
    m_newDatabaseRow->setVisible(existing.has_value());
    m_newDatabase->setPlaceholderText(newDatabaseName());
    // The file the data source names while its name stands; a name typed
    // anew is a new data source, with its file in the data folder.
    const auto showFile = [this] {
        // Example: opened for "Shop" with a file of its own, the label shows that file; typing
        // "Shop2" shows the path a new data source of that name would get, and typing "Shop" again
        // brings the first file back.
        const bool same = dataSourceName() == m_dataSource.trimmed();
        m_embeddedPath->setText(same && !m_existingFile.isEmpty()
                                    ? m_existingFile
                                    : DataSourceSetup::embeddedDatabasePath(dataSourceName()));
        m_newDatabase->setPlaceholderText(newDatabaseName());
    };
    // Called once by hand, because the name was set before the signal below was connected.
    showFile();
    // Watching one radio button is enough: choosing the server switches this one off, which also
    // emits toggled.
    connect(m_embedded, &QRadioButton::toggled, this, &DDODBCCONNECT::updateEnabled);
    // These are the fields that decide whether Test and OK are enabled. User and description may
    // stay empty, so their changes are not followed.
    for (QLineEdit* edit : {m_connectionName, m_host, m_database})
        connect(edit, &QLineEdit::textChanged, this, &DDODBCCONNECT::updateEnabled);
    connect(m_connectionName, &QLineEdit::textChanged, this, showFile);
    updateEnabled();
}

// The name is trimmed here for all uses, so blanks around it neither count as a rename nor reach
// the data source.
QString DDODBCCONNECT::dataSourceName() const {
    return m_connectionName->text().trimmed();
}

QString DDODBCCONNECT::newDatabaseName() const {
    // The database is named after its data source (DataSourceSetup).
    return dataSourceName().toLower();
}

// The new database field is usable only with the embedded choice, the server's fields only with
// the server choice. The texts in a disabled group are kept, so switching back and forth loses
// nothing.
void DDODBCCONNECT::updateEnabled() {
    m_serverFields->setEnabled(m_server->isChecked());
    m_newDatabase->setEnabled(m_embedded->isChecked());
    ENABLEDISABLECONTROLS();
}

void DDODBCCONNECT::ENABLEDISABLECONTROLS() {
    // A name is needed in both cases; a server also needs host and database, and blanks alone
    // count as empty. accept() repeats these conditions itself.
    const bool filled = !dataSourceName().isEmpty() &&
                        (m_embedded->isChecked() ||
                         (!m_host->text().trimmed().isEmpty() && !m_database->text().trimmed().isEmpty()));
    m_test->setEnabled(filled);
    m_ok->setEnabled(filled);
}

// Gathers the fields into the one form that the test, the creation and the settings file share, so
// what is tested is also what is stored.
DataSourceSetup::ServerSettings DDODBCCONNECT::serverValues() const {
    DataSourceSetup::ServerSettings server;
    server.host = m_host->text().trimmed();
    server.port = m_port->value();
    server.database = m_database->text().trimmed();
    server.user = m_user->text().trimmed();
    server.description = m_description->text().trimmed();
    // Tested after trimming, so a description of blanks gets the default text too.
    if (server.description.isEmpty())
        server.description = QStringLiteral("Tolvarin database");
    // These two have no field in the dialog. They must be copied along, or saving an existing
    // server data source would drop its certificate check and its further options.
    server.sslMode = m_sslMode;
    server.pqopt = m_pqopt;
    return server;
}

// odbc.ini and the settings file cannot hold a ";", an "=" or a control
// character in a value without it being read as something else.
bool DDODBCCONNECT::valuesAccepted() {
    // Stops at the first field with a refused character, tells the user and puts the cursor there.
    // The new database field is left out because its text is not written anywhere.
    for (QLineEdit* edit : {m_connectionName, m_host, m_database, m_user, m_description}) {
        const QString text = edit->text();
        // Looks at the text as typed, before trimming, so a tab at the end is refused as well. An
        // ordinary blank (0x20) passes, and so do Greek and Turkish letters; the comma is refused
        // along with ";" and "=".
        const bool refused = std::any_of(text.begin(), text.end(), [](QChar c) {
            return c == u';' || c == u'=' || c == u',' || c.unicode() < 0x20;
        });
        if (!refused)
            continue;
        MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
               tr3("Οι τιμές της σύνδεσης δεν μπορούν να περιέχουν τους χαρακτήρες ; = , ούτε χαρακτήρες ελέγχου.",
                   "The connection's values cannot hold the characters ; = , nor control characters.",
                   "Bağlantı değerleri ; = , karakterlerini ve denetim karakterlerini içeremez."),
               QStringLiteral("!"), QStringLiteral("O"));
        edit->setFocus();
        return false;
    }
    return true;
}

// Tries the present choice without writing anything, so it can be repeated while the fields are
// being corrected.
void DDODBCCONNECT::TESTBUTTON() {
    if (!valuesAccepted())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool connected = false;
    QString why;
    if (m_embedded->isChecked()) {
        // For the embedded choice the question is whether the SQLite driver is installed; when it
        // is not, the driver's name serves as the explanation.
        connected = DataSourceSetup::driverInstalled(QString::fromLatin1(DataSourceSetup::kSqliteDriver));
        if (!connected)
            why = QString::fromLatin1(DataSourceSetup::kSqliteDriver);
    } else {
        odbc::Error error;
        connected = DataSourceSetup::tryServer(serverValues(), &error);
        // Filled in after a success too, but used only on the failure path below.
        why = ServerWire::failureText(error.state(), error.message());
    }
    // Override cursors form a stack, so each one set needs one restore. It comes before the
    // message box, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (connected) {
        MSGBOX(tr3("Πληροφορία", "Information", "Bilgi"),
               tr3("Εγινε επιτυχής σύνδεση με τη βάση", "The connection with the database was established",
                   "Veritabanı bağlantısı kuruldu"),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return;
    }
    // The explanation also stays in the dialog, where it can be read and copied after the message
    // box is closed.
    m_reason->setText(why);
    m_reason->setVisible(true);
    MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
           tr3("Η σύνδεση με τη βάση απέτυχε", "The connection with the database failed",
               "Veritabanı bağlantısı başarısız oldu") +
               QStringLiteral("\r\r") + why,
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
}

// Writes the data source for the chosen kind. On failure it answers false, and accept() shows the
// text left in error.
bool DDODBCCONNECT::createDataSource(QString* error) {
    if (m_embedded->isChecked())
        return DataSourceSetup::createEmbedded(dataSourceName(), error);

    return DataSourceSetup::createServer(dataSourceName(), serverValues(), error);
}

// The list is read by position: name, database, host and port joined as in "dbhost:5432",
// description. The user name is not among the stored values.
bool DDODBCCONNECT::writeSettings() {
    // Kept so this workstation can set the data source up again by itself.
    const DataSourceSetup::ServerSettings server = serverValues();
    return DataSourceSetup::writeSettingsFile(
        DataSourceSetup::settingsFilePath(),
        {dataSourceName(), server.database, server.host + QLatin1Char(':') + QString::number(server.port),
         server.description});
}

// Tries the server once more on saving, whether or not Test was used, since the fields may have
// changed in between. True means go on: either it connected, or the user chose to store the
// settings anyway, for instance while the server is down.
bool DDODBCCONNECT::serverConnectsOrUserInsists() {
    const DataSourceSetup::ServerSettings server = serverValues();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    odbc::Error error;
    const bool connected = DataSourceSetup::tryServer(server, &error);
    QApplication::restoreOverrideCursor();
    if (connected)
        return true;
    m_reason->setText(ServerWire::failureText(error.state(), error.message()));
    m_reason->setVisible(true);
    const QString text = tr3("Η σύνδεση με τη βάση απέτυχε", "The connection with the database failed",
                             "Veritabanı bağlantısı başarısız oldu") +
                         QStringLiteral("\r\r") + m_reason->text() + QStringLiteral("\r\r") +
                         tr3("Να αποθηκευτούν οι ρυθμίσεις παρ' όλα αυτά;",
                             "Store these settings all the same?",
                             "Bu ayarlar yine de kaydedilsin mi?");
    // Yes becomes true and lets accept() carry on; No leaves the dialog open with the failure
    // shown in it.
    return MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"), text, QStringLiteral("*"),
                  QStringLiteral("YN"), 2, true)
        .toBool();
}

// Asks only when a data source that leads to a server would be overwritten under its own name.
// With "Shop" on a server, keeping "Shop" brings the question, while typing "Shop2" leaves the
// server's data source alone and passes without one.
bool DDODBCCONNECT::localReplacesServerConfirmed() {
    if (!m_existingServer || dataSourceName() != m_dataSource.trimmed())
        return true;
    const QString text =
        tr3("Η σύνδεση ", "The data source ", "Veri kaynağı ") + dataSourceName() +
        tr3(" οδηγεί σε διακομιστή PostgreSQL. Να αντικατασταθεί από νέα, κενή βάση σε αυτόν τον "
            "υπολογιστή; Τα δεδομένα του διακομιστή μένουν εκεί, αλλά αυτός ο σταθμός δεν θα τα "
            "βλέπει.",
            " leads to a PostgreSQL server. Replace it with a new, empty database on this computer? "
            "The server's data stay there, but this workstation will no longer see them.",
            " bir PostgreSQL sunucusuna bağlanıyor. Bu bilgisayarda yeni, boş bir veritabanıyla "
            "değiştirilsin mi? Sunucudaki veriler orada kalır, ancak bu iş istasyonu onları artık "
            "görmez.");
    return MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"), text, QStringLiteral("?"),
                  QStringLiteral("YN"), 2, true)
        .toBool();
}

// Decides what OK means for the embedded choice, with three outcomes. True: create the data
// source. False with *done set: the existing one works, so end with success and write nothing.
// False with *done clear: the user has been told why, and the dialog stays open.
bool DDODBCCONNECT::embeddedToWrite(bool* done) {
    *done = false;
    // Asks whether the row would show within this dialog, so the answer does not depend on the
    // dialog itself being on screen.
    const bool existing = m_newDatabaseRow->isVisibleTo(this);
    const bool renamed = dataSourceName() != m_dataSource.trimmed();
    const QString typed = m_newDatabase->text().trimmed();
    if (!existing || renamed)
        return true; // a data source of its own name, made new
    if (!typed.isEmpty()) {
        // Letter case is ignored because the suggested name is in lower case: for the data source
        // "Shop" the hint reads "shop", and "SHOP" is accepted too. Any other text is treated as a
        // slip and creates nothing.
        if (typed.compare(newDatabaseName(), Qt::CaseInsensitive) == 0)
            return true;
        MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
               tr3("Για νέα, κενή βάση γράψτε το όνομά της: ", "For a new, empty database type its name: ",
                   "Yeni, boş bir veritabanı için adını yazın: ") +
                   newDatabaseName(),
               QStringLiteral("!"), QStringLiteral("O"));
        m_newDatabase->setFocus();
        return false;
    }
    // From here on the user left the field empty, meaning to keep the data source as it is. That
    // is possible only if it leads to a file that can be used.
    QString refused;
    if (m_existingFile.isEmpty())
        refused = tr3("Η σύνδεση οδηγεί σε διακομιστή PostgreSQL.", "The data source leads to a PostgreSQL server.",
                      "Veri kaynağı bir PostgreSQL sunucusuna bağlanıyor.");
    else
        refused = databaseFileRefusal(m_existingFile);
    // An empty text means that no objection to the file was found.
    if (refused.isEmpty()) {
        // The data source as it is works now: nothing to write.
        *done = true;
        return false;
    }
    // Nothing has been written at this point. The message names the one way on, typing the
    // database's name, and warns that the new database will not hold the present data.
    m_reason->setText(refused);
    m_reason->setVisible(true);
    MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
           refused + QStringLiteral("\r\r") +
               tr3("Η σύνδεση μένει όπως είναι. Για νέα, κενή βάση σε αυτόν τον υπολογιστή γράψτε το όνομά της (",
                   "The data source stays as it is. For a new, empty database on this computer type its name (",
                   "Veri kaynağı olduğu gibi kalır. Bu bilgisayarda yeni, boş bir veritabanı için adını yazın (") +
               newDatabaseName() + QStringLiteral(").\r") +
               tr3("Εκεί δεν θα βλέπετε τα δεδομένα της τωρινής βάσης.",
                   "There you will not see the data of the present database.",
                   "Orada şimdiki veritabanının verilerini görmezsiniz."),
           QStringLiteral("!"), QStringLiteral("O"));
    m_newDatabase->setFocus();
    return false;
}

// Runs the checks from cheapest to most costly and writes only after all of them pass. Each early
// return leaves the dialog open with the user's entries in place, except where the existing data
// source is confirmed as it is.
void DDODBCCONNECT::accept() {
    if (dataSourceName().isEmpty() || !valuesAccepted())
        return;
    // Repeats the condition of the OK button, so a server without host or database cannot get
    // through by another way of accepting. The focus goes to the host first if both are empty.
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
    // Nothing is saved that does not connect, unless the user says so; a
    // data source is not given up for a new local database by one click.
    bool done = false;
    // Only done tells the two false answers apart: the data source is fine as it stands, or the
    // user still has something to correct.
    if (m_embedded->isChecked() && !embeddedToWrite(&done)) {
        if (done) {
            LCONFIRMED = true;
            QDialog::accept();
        }
        return;
    }
    // Each kind has its own last question: a server must connect or be insisted on, and a local
    // database must not silently take the place of a server.
    if (m_server->isChecked() ? !serverConnectsOrUserInsists() : !localReplacesServerConfirmed())
        return;
    QString error;
    // Must succeed before the settings file is written, so that the file does not describe a data
    // source that could not be created.
    if (!createDataSource(&error)) {
        MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
               tr3("Η δημιουργία της σύνδεσης απέτυχε", "The creation of the connection failed",
                   "Bağlantı oluşturulamadı") +
                   QStringLiteral("\r") + error,
               QStringLiteral("*"), QStringLiteral("O"));
        return;
    }
    // The data source stays; the dialog stays open for another try.
    if (m_server->isChecked() && !writeSettings()) {
        MSGBOX(tr3("Προσοχή", "Caution", "Dikkat"),
               tr3("Οι ρυθμίσεις δεν αποθηκεύτηκαν", "The settings are not stored", "Ayarlar kaydedilmedi") +
                   QStringLiteral("\r") +
                   tr3("Προσπαθείστε πάλι...", "Try Again...", "Tekrar deneyin..."),
               QStringLiteral("*"), QStringLiteral("O"));
        return;
    }
    // Set before closing, because the caller goes by this flag and not by the dialog's result
    // code.
    LCONFIRMED = true;
    QDialog::accept();
}

// Clears the flag first, so that a dialog shown again and then cancelled does not report the
// earlier success.
void DDODBCCONNECT::Show() {
    LCONFIRMED = false;
    runModal(*this);
}

// Without a reason the label at the top of the dialog stays hidden.
bool VELTOCREATEODBCFROMWINDOW() {
    return VELTOCREATEODBCFROMWINDOW(QString());
}

// True when the user ended with a data source that was created or found to work; false when the
// dialog was left through Exit. The reason is shown at the top of the dialog.
bool VELTOCREATEODBCFROMWINDOW(const QString& reason) {
    DDODBCCONNECT dialog(AppSettings.dataSourceName, reason);
    dialog.Show();
    return dialog.LCONFIRMED;
}

// Opens the same dialog and answers true even when the user leaves it without confirming, so the
// result says nothing about the data source.
bool OPENODBCADMINISTRATOR() {
    VELTOCREATEODBCFROMWINDOW();
    return true;
}
