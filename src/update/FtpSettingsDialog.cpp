/*
 * Edits the FTP connection settings of one site: loads them into a dialog, tries them against the
 * server on request and writes them back on OK. The plain values live in one row of a settings
 * table, in columns whose names carry the site number, while the password goes to the secret store
 * under a name built from the same table and column. Construction builds the controls, then works
 * out the column names and only then loads, since both the query and the secret's name depend on
 * them. The controls hold the working copy, so testing and saving read what is on screen.
 */
#include "update/FtpSettingsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "controls/EscControls.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "platform/settings/SecretStore.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"
#include "update/VeltoFtp.h"

namespace {

// The settings tables a set may live in, and the row that holds them.
const QStringList kFtpSettingsTables = {QStringLiteral("PracticeSettings")};
// Loading and saving both address this ID, so a set of settings is told apart by its columns and
// not by its row.
constexpr int kFtpSettingsRow = 1;

} // namespace

// Maps a short key to its column and adds the site number when it is above zero: "PORT" gives
// FTPPort for site 0 and FTPPort2 for site 2. Keys match by exact case, and an unknown key gives
// an empty string, which would leave a hole in the SQL built from it.
QString GETFTPSETTINGSFIELDNAMES(int siteId, const QString& key)
{
    static const QList<std::pair<QString, QString>> columns = {
        {QStringLiteral("ADDR"), QStringLiteral("FTPAddr")}, {QStringLiteral("USER"), QStringLiteral("FTPUser")},
        {QStringLiteral("PASS"), QStringLiteral("FTPPass")}, {QStringLiteral("PORT"), QStringLiteral("FTPPort")},
        {QStringLiteral("UDIR"), QStringLiteral("FTPUDir")}, {QStringLiteral("ACTIVE"), QStringLiteral("FTPActive")},
        {QStringLiteral("PLAIN"), QStringLiteral("FTPPlain")},
    };
    for (const auto& [name, column] : columns)
        if (name == key)
            return siteId > 0 ? column + QString::number(siteId) : column;
    return {};
}

// Joins table and password column, for example PracticeSettings.FTPPass2 for site 2. Loading and
// saving must both go through here, because a password stored under one name is not found under
// another.
QString ftpPasswordSecretName(const QString& table, int siteId)
{
    return table + QLatin1Char('.') + GETFTPSETTINGSFIELDNAMES(siteId, QStringLiteral("PASS"));
}

// Makes a trial connection with the given values and stores nothing. The caller may pass null for
// why; otherwise it gets the error text, or an empty string on success.
bool CHECKFTPCONNECTIONSETTINGS(QWidget* owner, const QString& address, const QString& user,
                                const QString& password, int port, bool activeMode, bool allowPlain,
                                QString* why)
{
    VELTOFTP ftp(owner, port, false);
    ftp.allowPlainFtp = allowPlain;
    const bool connected = ftp.ConnectRemote(address.trimmed(), user.trimmed(), password.trimmed(), activeMode);
    // The error text is fetched before the connection is closed, so that it still belongs to the
    // connect attempt.
    if (why)
        *why = connected ? QString() : ftp.GETERRORINFO().trimmed();
    ftp.CloseRemote();
    return connected;
}

// Expects extra to hold the table name, the site number and the site name, in that order.
DDFTPSETTINGS::DDFTPSETTINGS(QWidget* owner, const QVariantList& extra) : VELTODIALOG(owner), m_extra(extra)
{
    setObjectName(QStringLiteral("DDFTPSETTINGS"));
    DialogResource::build(this, QStringLiteral("DDFTPSettings"));
    auto spec = std::make_shared<FIELDSPEC>(HyperLabel{QStringLiteral("FTPPORT"), {}, {}, {}}, QLatin1Char('N'), 5, 0);
    spec->setPicture(QStringLiteral("99999"));
    port()->setFieldSpec(spec);
    const auto bind = [this](const char* name, void (DDFTPSETTINGS::*handler)()) {
        connect(DialogResource::control<QPushButton>(this, QString::fromLatin1(name)), &QPushButton::clicked, this,
                handler);
    };
    bind("OKBUTTON", &DDFTPSETTINGS::OKBUTTON);
    bind("CANCELBUTTON", &DDFTPSETTINGS::CANCELBUTTON);
    bind("TESTBUTTON", &DDFTPSETTINGS::TESTBUTTON);
    DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"))->setDefault(true);
    // The warning stands beside the switch while it is ticked.
    auto* warning = static_cast<QLabel*>(plainWarning());
    QPalette palette = warning->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    warning->setPalette(palette);
    // Connected before POSTINIT loads the settings, so a stored plain FTP switch shows the warning
    // at once. The signal comes only on a change, so an unticked box sends none and the label has
    // to be hidden by hand.
    connect(plain(), &QCheckBox::toggled, warning, &QWidget::setVisible);
    warning->setVisible(false);
    // Comes last because it fills controls that must already be built, formatted and connected.
    POSTINIT();
}

QLineEdit* DDFTPSETTINGS::edit(const char* name) const
{
    return DialogResource::control<QLineEdit>(const_cast<DDFTPSETTINGS*>(this), QString::fromLatin1(name));
}

RIGHTSLE* DDFTPSETTINGS::port() const
{
    return DialogResource::control<RIGHTSLE>(const_cast<DDFTPSETTINGS*>(this), QStringLiteral("PORT"));
}

QCheckBox* DDFTPSETTINGS::active() const
{
    return DialogResource::control<QCheckBox>(const_cast<DDFTPSETTINGS*>(this), QStringLiteral("CHECKACTIVE"));
}

QCheckBox* DDFTPSETTINGS::plain() const
{
    return DialogResource::control<QCheckBox>(const_cast<DDFTPSETTINGS*>(this), QStringLiteral("CHECKPLAIN"));
}

QWidget* DDFTPSETTINGS::plainWarning() const
{
    return DialogResource::control<QLabel>(const_cast<DDFTPSETTINGS*>(this), QStringLiteral("PLAINWARNING"));
}

// The order matters: translating replaces the whole window title, so it has to run before SETUP
// appends the site name, and LOADSETTINGS needs the column names that SETUP works out. Missing
// extras turn into empty text and site 0.
void DDFTPSETTINGS::POSTINIT()
{
    VELTODIALOG::POSTINIT();
    VELTOTRANSLATE();
    STABLE = m_extra.value(0).toString();
    NSITEID = m_extra.value(1).toInt();
    CSITENAME = m_extra.value(2).toString();
    // A table name cannot be bound as an SQL parameter and goes into the statement text, so only
    // listed names are let through, in either letter case. With another name the dialog opens with
    // defaults and saving is refused.
    m_knownTable = kFtpSettingsTables.contains(STABLE, Qt::CaseInsensitive);
    SETUP();
    LOADSETTINGS();
    edit("ADDRESS")->setFocus();
}

void DDFTPSETTINGS::SETUP()
{
    CFIELD_FTPADDR = GETFTPSETTINGSFIELDNAMES(NSITEID, QStringLiteral("ADDR"));
    CFIELD_FTPUSER = GETFTPSETTINGSFIELDNAMES(NSITEID, QStringLiteral("USER"));
    CFIELD_FTPPASS = GETFTPSETTINGSFIELDNAMES(NSITEID, QStringLiteral("PASS"));
    CFIELD_FTPPORT = GETFTPSETTINGSFIELDNAMES(NSITEID, QStringLiteral("PORT"));
    CFIELD_FTPUDIR = GETFTPSETTINGSFIELDNAMES(NSITEID, QStringLiteral("UDIR"));
    CFIELD_FTPACTIVE = GETFTPSETTINGSFIELDNAMES(NSITEID, QStringLiteral("ACTIVE"));
    CFIELD_FTPPLAIN = GETFTPSETTINGSFIELDNAMES(NSITEID, QStringLiteral("PLAIN"));
    // The same test as for the column suffix, so the title names a site exactly when site columns
    // are in use.
    if (NSITEID > 0)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + CSITENAME);
}

void DDFTPSETTINGS::VELTOTRANSLATE()
{
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("FTP Settings"));
    DialogResource::control<QGroupBox>(this, QStringLiteral("CONNECTIONPARAMETERSGROUP"))
        ->setTitle(QStringLiteral("Connection Settings"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTADDRESS"))->setText(QStringLiteral("Address"));
    DialogResource::control<QLabel>(this, QStringLiteral("FIXEDTEXT5"))->setText(QStringLiteral("Empty for Passive Mode"));
    plain()->setText(QStringLiteral("Plain FTP without encryption (for a server without TLS)"));
    static_cast<QLabel*>(plainWarning())
        ->setText(QStringLiteral("Caution: with plain FTP the password and the files cross the network without "
                                 "encryption, and anyone on the way can read them."));
    DialogResource::control<QPushButton>(this, QStringLiteral("TESTBUTTON"))->setText(QStringLiteral("Test"));
    DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}

// Starts from defaults and overwrites them only when a row is read. Without SQL storage, a known
// table or a row, the dialog shows blank fields, port 21 and both switches off.
void DDFTPSETTINGS::LOADSETTINGS()
{
    QString address, user, folder;
    int portNumber = 0;
    bool activeMode = false;
    bool plainFtp = false;
    if (m_knownTable && AppSettings.sqlStorage) {
        SQLSelect select(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE ID = ?")
                             .arg(CFIELD_FTPADDR, CFIELD_FTPUSER, CFIELD_FTPPORT, CFIELD_FTPUDIR, CFIELD_FTPACTIVE,
                                  CFIELD_FTPPLAIN, STABLE),
                         nullptr, {kFtpSettingsRow});
        if (select.VELTOSQLEXECUTE() && !select.Eof()) {
            // Positions count from 1 and follow the column order of the SELECT, so the two must
            // change together.
            address = select.GETSQLDATA(1, QString()).toString();
            user = select.GETSQLDATA(2, QString()).toString();
            portNumber = select.GETSQLDATA(3, 0).toInt();
            folder = select.GETSQLDATA(4, QString()).toString();
            activeMode = select.GETSQLDATA(5, 0).toInt() != 0;
            plainFtp = select.GETSQLDATA(6, 0).toInt() != 0;
        }
    }
    edit("ADDRESS")->setText(address.trimmed());
    edit("USERNAME")->setText(user.trimmed());
    // Read apart from the row: it needs a known table but not SQL storage.
    edit("PASSWORD")->setText(m_knownTable ? secretstore::read(ftpPasswordSecretName(STABLE, NSITEID)).trimmed()
                                           : QString());
    // A stored 0 counts as not set and shows as 21, the standard FTP port; the next save then
    // writes 21.
    port()->setControlValue(portNumber == 0 ? 21 : portNumber);
    edit("UPLOADDIR")->setText(folder.trimmed());
    active()->setChecked(activeMode);
    plain()->setChecked(plainFtp);
}

// Returns true only when both the row and the password are written. Every failure, including an
// unknown table or other storage, ends in the one message below.
bool DDFTPSETTINGS::SAVESETTINGS()
{
    bool saved = false;
    if (m_knownTable && AppSettings.sqlStorage) {
        // The values follow the order of the placeholders, %2 to %7, with the row's ID last.
        SQLStatement update(
            QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ?, %7 = ? WHERE ID = ?")
                .arg(STABLE, CFIELD_FTPADDR, CFIELD_FTPUSER, CFIELD_FTPPORT, CFIELD_FTPUDIR, CFIELD_FTPACTIVE,
                     CFIELD_FTPPLAIN),
            nullptr,
            {edit("ADDRESS")->text(), edit("USERNAME")->text(), port()->controlValue().toInt(),
             edit("UPLOADDIR")->text(), active()->isChecked() ? 1 : 0, plain()->isChecked() ? 1 : 0,
             kFtpSettingsRow});
        // An UPDATE that matches no row still runs without error, so the row count is checked too;
        // otherwise a missing settings row would pass as saved.
        saved = update.VELTOSQLEXECUTE() && update.NumSuccessfulRows() > 0;
        // The password is written only after the row has been updated, so a failed update leaves
        // the stored password as it was.
        if (saved && !secretstore::write(ftpPasswordSecretName(STABLE, NSITEID), edit("PASSWORD")->text()))
            saved = false;
    }
    if (!saved)
        MSGBOX(cautionHeading(),
               greekOrEnglish(QStringLiteral("Οι ρυθμίσεις FTP δεν αποθηκεύτηκαν"),
                              QStringLiteral("The FTP settings were not saved")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return saved;
}

void DDFTPSETTINGS::OKBUTTON()
{
    // A blank upload folder becomes the root. It is put in the control itself because SAVESETTINGS
    // reads from there.
    if (edit("UPLOADDIR")->text().trimmed().isEmpty())
        edit("UPLOADDIR")->setText(QStringLiteral("/"));
    // On failure the dialog stays open with the user's entries, and LOKPRESSED is not set.
    if (!SAVESETTINGS())
        return;
    LOKPRESSED = true;
    accept();
}

void DDFTPSETTINGS::CANCELBUTTON()
{
    LOKPRESSED = false;
    reject();
}

// Tries the values on screen, saved or not, so settings can be checked before OK.
void DDFTPSETTINGS::TESTBUTTON()
{
    setCursor(Qt::WaitCursor);
    QString why;
    const bool connected = CHECKFTPCONNECTIONSETTINGS(
        this, edit("ADDRESS")->text().trimmed(), edit("USERNAME")->text().trimmed(),
        edit("PASSWORD")->text().trimmed(), port()->controlValue().toInt(), active()->isChecked(),
        plain()->isChecked(), &why);
    // The normal cursor returns before either message box opens.
    unsetCursor();
    if (connected)
        MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QStringLiteral("Εγινε σύνδεση με τον FTP Server"),
                              QStringLiteral("The connection with the FTP Server was established")),
               QStringLiteral("i"));
    else
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Δεν έγινε σύνδεση με τον FTP Server"),
                              QStringLiteral("The connection with the FTP Server was not established")) +
                   (why.isEmpty() ? QString() : CR + CR + why),
               QStringLiteral("*"));
}
