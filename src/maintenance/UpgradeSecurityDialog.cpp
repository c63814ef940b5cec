#include "maintenance/UpgradeSecurityDialog.h"

#include <QDynamicPropertyChangeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "platform/odbc/OdbcConnection.h"
#include "sql/SqlStartup.h"

namespace {

// Compares without stopping at the first difference, so the time taken does
// not tell how much of a typed secret was right.
bool sameSecretText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    unsigned char diff = x.size() == y.size() ? 0 : 1;
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char cx = i < x.size() ? uchar(x[i]) : 0;
        const unsigned char cy = i < y.size() ? uchar(y[i]) : 0;
        diff |= cx ^ cy;
    }
    return diff == 0;
}

} // namespace

DDUPDATESECURITY::DDUPDATESECURITY(QWidget* owner, int programBuild, int databaseBuild)
    : QDialog(owner), NPROGRAMVERSION(programBuild), NDATABASEVERSION(databaseBuild) {
    DialogResource::build(this, QStringLiteral("DDUpdateSecurity"));
    m_message = DialogResource::control<QLabel>(this, QStringLiteral("MESSAGE"));
    m_user = DialogResource::control<QLineEdit>(this, QStringLiteral("USER"));
    m_password = DialogResource::control<QLineEdit>(this, QStringLiteral("PASSWORD"));
    m_message->setWordWrap(true);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")),
            &QPushButton::clicked, this, &DDUPDATESECURITY::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")),
            &QPushButton::clicked, this, &DDUPDATESECURITY::CANCELBUTTON);
    VELTOTRANSLATE();
    POSTINIT();
}

QString DDUPDATESECURITY::USER() const {
    return m_user->text();
}
void DDUPDATESECURITY::USER(const QString& value) {
    m_user->setText(value);
}
QString DDUPDATESECURITY::PASSWORD() const {
    return m_password->text();
}
void DDUPDATESECURITY::PASSWORD(const QString& value) {
    m_password->setText(value);
}

void DDUPDATESECURITY::VELTOTRANSLATE() {
    if (AppEnglish)
        setWindowTitle(QStringLiteral("Attention! The database must be updated."));
}

bool DDUPDATESECURITY::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "extra") {
        const QVariantList extra = property("extra").toList();
        if (extra.size() >= 2) {
            NPROGRAMVERSION = extra.at(0).toInt();
            NDATABASEVERSION = extra.at(1).toInt();
            POSTINIT();
        }
    }
    return QDialog::event(event);
}

void DDUPDATESECURITY::POSTINIT() {
    LOKPRESSED = false;
    m_failedTries = 0;
    m_user->clear();
    m_password->clear();
    if (NPROGRAMVERSION == -1000) {
        setWindowTitle(AppEnglish ? QStringLiteral("Caution, authorized user confirmation")
                                  : QStringLiteral("Προσοχή, επιβεβαίωση εξουσιοδοτημένου χρήστη"));
        m_message->setText(
            AppEnglish
                ? QStringLiteral(
                      "The database maintenance tools are to be accessed only by authorized ") +
                      CR +
                      QStringLiteral(
                          "users with adequate technical knowledge. Please insert The Username ") +
                      CR +
                      QStringLiteral(
                          "and Password defined in your SQL database Server for your installation.")
                : QStringLiteral("Τα εργαλεία συντήρησης της βάσης πρέπει να εκτελεσθούν από "
                                 "εξουσιοδοτημένο ") +
                      CR + QStringLiteral("πρόσωπο με τις αντίστοιχες γνώσεις. ") + CR + CR +
                      QStringLiteral(
                          "Παρακάτω θα εισάγετε το Username και Password που έχει οριστεί στον ") +
                      CR + QStringLiteral("SQL Database Server για την εγκατάσταση σας."));
    } else {
        m_message->setText(
            QStringLiteral("Για να λειτουργήσει το πρόγραμμα πρέπει να αναβαθμιστεί η βάση "
                           "δεδομένων από την ") +
            CR +
            QStringLiteral("έκδοση %1 στην έκδοση %2. Η εργασία αυτή ")
                .arg(NDATABASEVERSION)
                .arg(NPROGRAMVERSION) +
            CR +
            QStringLiteral(
                "πρέπει να εκτελεστεί από εξουσιοδοτημένο πρόσωπο με τις αντίστοιχες γνώσεις.") +
            CR + kUpgradeSupportLine + CR + CR +
            QStringLiteral("Μην προχωρήσετε αν δεν κρατήσατε backup του φακέλου του προγράμματος") +
            CR +
            QStringLiteral("και της βάσης δεδομένων με τη μορφή που είχαν πριν ξεκινήσετε τη") +
            CR + QStringLiteral("διαδικασία αναβάθμισης."));
    }
    m_message->setText(m_message->text().replace(CR, QStringLiteral("\n")));
    m_user->setFocus();
}

bool DDUPDATESECURITY::loginOpensDataSource(const QString& user, const QString& password) const {
    odbc::Connection trial;
    const bool opened = trial.open(AppSettings.dataSourceName, sqlLoginAttributes(user, password));
    trial.close();
    return opened;
}

void DDUPDATESECURITY::OKBUTTON() {
    const QString user = m_user->text().trimmed();
    const QString password = m_password->text().trimmed();
    const bool userMatches = sameSecretText(user, AppSettings.sqlLoginName.trimmed());
    const bool passwordMatches = sameSecretText(password, AppSettings.sqlLoginPassword.trimmed());
    // The typed login must be the program's and the server must accept it.
    if (userMatches && passwordMatches && !user.isEmpty() && loginOpensDataSource(user, password)) {
        LOKPRESSED = true;
        accept();
        return;
    }
    QString text;
    QLineEdit* focus = m_user;
    if (user.isEmpty())
        text = QStringLiteral("Πρέπει να συμπληρώσετε το username");
    else if (!userMatches)
        text = QStringLiteral(
            "Εχετε δώσει λάθος username. Συμπληρώστε το σωστό και προσπαθήστε πάλι.");
    else if (!passwordMatches) {
        text = QStringLiteral(
            "Εχετε δώσει λάθος password. Συμπληρώστε το σωστό και προσπαθήστε πάλι.");
        focus = m_password;
    } else
        text =
            QStringLiteral("Ο SQL Server δεν δέχτηκε τη σύνδεση με αυτό το username και password.");
    m_user->clear();
    m_password->clear();
    ++m_failedTries;
    if (m_failedTries >= kUpdateSecurityMaxTries) {
        MSGBOX(QStringLiteral("Προσοχή!"),
               text + CR + CR +
                   QStringLiteral("Εγιναν %1 αποτυχημένες προσπάθειες. Η πρόσβαση δεν επιτρέπεται.")
                       .arg(m_failedTries),
               QStringLiteral("!"), QStringLiteral("O"), 1);
        LOKPRESSED = false;
        reject();
        return;
    }
    MSGBOX(QStringLiteral("Προσοχή!"), text, QStringLiteral("!"), QStringLiteral("O"), 1);
    focus->setFocus();
}

void DDUPDATESECURITY::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}

TOLVARIN_REGISTER_CLASS(DDUPDATESECURITY, QDialog, QWidget)
