/*
 * Lets support staff send a test SMS through a client's account, or one typed by hand, and write
 * the client accounts to a text file. OPENSMSVELTOCHECK and OPENSMSVELTOCLIENTS are the ways in,
 * and both ask for the support password first. The check window reads the installations once,
 * filters them into m_shown and hands the chosen account to CHECKEXECUTE, which puts it in force
 * for the send dialog. The rows of m_data and the entries of m_shown must stay in step, because
 * the row number in the list is the index into m_shown.
 */
#include "sms/SmsAccountTest.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RuntimeDefaults.h"
#include "core/TextFunctions.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "platform/settings/SecretStore.h"
#include "sms/SmsSendDialog.h"
#include "sms/SmsSettings.h"
#include "sms/SmsUi.h"
#include "support/SupportPassword.h"

namespace {

// The entry of the secret store that holds the list as JSON; reading and writing have to use the
// same name.
const QString kClientsSecret = QStringLiteral("SmsClientInstallations");

// The function may be empty; the number then stands in for the name, so 7 shows as "7".
QString applicationName(const SmsApplicationNames& names, int id)
{
    return names ? names(id) : QString::number(id);
}

// Reports a refused password itself, so the two commands only have to return.
bool supportConfirmed(QWidget* owner)
{
    if (supportpassword::confirm(owner))
        return true;
    MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Ο κωδικός υποστήριξης δεν είναι σωστός."), QStringLiteral("!"),
           QStringLiteral("O"), 1, true);
    return false;
}

} // namespace

QList<SmsClientInstallation> smsClientInstallations()
{
    QList<SmsClientInstallation> list;
    // Text that is empty or no JSON array gives an empty array here, so the caller gets an empty
    // list and no error.
    const QJsonArray array = QJsonDocument::fromJson(secretstore::read(kClientsSecret).toUtf8()).array();
    for (const QJsonValue& value : array) {
        const QJsonObject o = value.toObject();
        // The values fill the structure by position, so they must follow the order of its members,
        // and the keys must match those setSmsClientInstallations writes. The customer goes
        // through a variant because it is 64 bits wide: 3000000000 does not fit the int that toInt
        // returns. A missing key gives 0, an empty text or an invalid date, and the entry is still
        // listed.
        list.append({o.value(QLatin1String("app")).toInt(), o.value(QLatin1String("customer")).toVariant().toLongLong(),
                     o.value(QLatin1String("name")).toString(),
                     QDate::fromString(o.value(QLatin1String("activation")).toString(), Qt::ISODate),
                     o.value(QLatin1String("user")).toString(), o.value(QLatin1String("password")).toString()});
    }
    return list;
}

// Writes the list as a whole, so a caller that adds one installation has to pass the others too.
// An invalid activation date is written as an empty text and reads back as an invalid date.
bool setSmsClientInstallations(const QList<SmsClientInstallation>& list)
{
    QJsonArray array;
    for (const SmsClientInstallation& c : list)
        array.append(QJsonObject{{QStringLiteral("app"), c.applicationId},
                                 {QStringLiteral("customer"), c.customer},
                                 {QStringLiteral("name"), c.customerName},
                                 {QStringLiteral("activation"), c.activation.toString(Qt::ISODate)},
                                 {QStringLiteral("user"), c.user},
                                 {QStringLiteral("password"), c.password}});
    // An empty list is stored as an empty text instead of "[]"; smsClientInstallations turns
    // either into an empty list.
    return secretstore::write(kClientsSecret,
                              list.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(array).toJson()));
}

QString smsMaskedUser(const QString& user)
{
    const QString trimmed = user.trimmed();
    if (trimmed.isEmpty())
        return {};
    // At least three dots, so names of three, four and five characters look equally long: "admin"
    // gives "ad" and three dots, "username" gives "us" and six.
    return trimmed.left(2) + QString(qMax(3, int(trimmed.size()) - 2), QChar(0x2022));
}

// --- VELTOSMSDIALOGCHECK

VELTOSMSDIALOGCHECK::VELTOSMSDIALOGCHECK(QWidget* owner, SmsApplicationNames names)
    : VELTODIALOG(owner), m_names(std::move(names))
{
    setObjectName(QStringLiteral("VELTOSMSDIALOGCHECK"));
    // The controls come from this resource, so it has to be built before they are looked up by
    // name below.
    DialogResource::build(this, QStringLiteral("VeltoSMSDialogCheck"));
    setWindowTitle(QStringLiteral("Δοκιμή Σύνδεσης SMS Πελατών"));
    m_search = smsControl<QLineEdit>(this, QStringLiteral("SF_CUSTOMER"));
    m_list = smsControl<VELTOBBROWSER>(this, QStringLiteral("LIST"));
    auto* search = smsControl<QPushButton>(this, QStringLiteral("SEARCHBUTTON"));
    QFont bold = search->font();
    bold.setBold(true);
    search->setFont(bold);
    connect(search, &QPushButton::clicked, this, &VELTOSMSDIALOGCHECK::SEARCHBUTTON);
    connect(m_search, &QLineEdit::returnPressed, this, &VELTOSMSDIALOGCHECK::SEARCHBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CHECKSELECTEDBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSDIALOGCHECK::CHECKSELECTEDBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CHECKMANUALBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSDIALOGCHECK::CHECKMANUALBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    // The lambda drops whatever the signal carries; CHECKSELECTEDBUTTON asks the list for its
    // current record instead.
    connect(m_list, &VELTOBBROWSER::cellDoubleClicked, this, [this] { CHECKSELECTEDBUTTON(); });
    // Read once for the life of the window: the searches filter this copy, and a later change to
    // the stored list does not show.
    m_all = smsClientInstallations();
    // The order counts: the array server must exist before it is filled, and the browser is given
    // m_data last. LOADARRAYSERVER also reads m_search, which is why the controls are looked up
    // before.
    PREPAREARRAYSERVER();
    LOADARRAYSERVER();
    PREPAREDATABROWSER();
    m_search->clear();
    POSTINIT();
    m_search->setFocus();
}

void VELTOSMSDIALOGCHECK::PREPAREARRAYSERVER()
{
    // LOADARRAYSERVER appends its values in this field order and PREPAREDATABROWSER names the same
    // fields, so the three change together. The password has no field here and stays in m_shown.
    m_data = std::make_shared<VELTOARRAYSERVER>(QList<ArrayField>{{QStringLiteral("AppName"), QLatin1Char('C'), 20, 0},
                                                                  {QStringLiteral("CustName"), QLatin1Char('C'), 50, 0},
                                                                  {QStringLiteral("ActDate"), QLatin1Char('D'), 8, 0},
                                                                  {QStringLiteral("Username"), QLatin1Char('C'), 30, 0}});
}

// Rebuilds the rows from m_all, not from the last result, so a shorter search text brings
// customers back. An empty text lets everyone through.
void VELTOSMSDIALOGCHECK::LOADARRAYSERVER()
{
    const QString typed = m_search->text().trimmed().toUpper();
    m_shown.clear();
    m_data->Zap();
    for (const SmsClientInstallation& c : m_all) {
        // A plain substring, in capitals: nothing typed is read as a pattern.
        if (!typed.isEmpty() && !c.customerName.trimmed().toUpper().contains(typed))
            continue;
        // Both lists grow in the same pass and after the same test, which makes row n of the
        // browser entry n of m_shown. Skipping or sorting in only one of them would test another
        // customer's account.
        m_shown << c;
        m_data->Append({applicationName(m_names, c.applicationId), c.customerName.trimmed(), c.activation,
                        smsMaskedUser(c.user)});
    }
    m_data->GoTop();
}

void VELTOSMSDIALOGCHECK::PREPAREDATABROWSER()
{
    m_list->SETDATAPROFILE(m_data, {{QStringLiteral("Εφαρμογή"), QStringLiteral("AppName"), 15},
                                    {QStringLiteral("Πελάτης"), QStringLiteral("CustName"), 30},
                                    {QStringLiteral("Ενεργοποίηση"), QStringLiteral("ActDate"), 10},
                                    {QStringLiteral("Username"), QStringLiteral("Username"), 25}});
}

void VELTOSMSDIALOGCHECK::SEARCHBUTTON()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LOADARRAYSERVER();
    // The rows were replaced behind the browser, so it is refreshed, and the record goes back to
    // the first because the old position may now mean another customer.
    m_list->REFRESH();
    m_list->setCurrentRecord(0);
    QApplication::restoreOverrideCursor();
    m_search->setFocus();
}

void VELTOSMSDIALOGCHECK::CHECKSELECTEDBUTTON()
{
    const int row = m_list->currentRecord();
    // The row may lie outside the filtered list, for instance 0 when the search found nothing; the
    // click then does nothing.
    if (row < 0 || row >= m_shown.size())
        return;
    const SmsClientInstallation& c = m_shown.at(row);
    // An installation may be stored without an account; with either half blank there is nothing to
    // test.
    if (c.user.trimmed().isEmpty() || c.password.trimmed().isEmpty())
        return;
    CHECKEXECUTE(c.user, c.password, c.customerName);
}

void VELTOSMSDIALOGCHECK::CHECKMANUALBUTTON()
{
    VELTOSMSDIALOGUSERPASS account(this);
    runModal(account);
    // Only OKBUTTON sets this flag, after its check, so both Cancel and closing the window end
    // here.
    if (!account.LOKPRESSED)
        return;
    const QString user = account.USERNAME().trimmed();
    const QString password = account.PASSWORD().trimmed();
    if (!user.isEmpty() && !password.isEmpty())
        CHECKEXECUTE(user, password, QStringLiteral("VELTO MANUAL TEST"));
}

void VELTOSMSDIALOGCHECK::CHECKEXECUTE(const QString& user, const QString& password, const QString& label)
{
    // The account replaces the practice's only while the send dialog runs.
    const std::optional<SmsAccount> kept = smsAccountOverride();
    setSmsAccountOverride(SmsAccount{user.trimmed(), password.trimmed()});
    VELTOCALLSMSWINDOW(0, 0, label.trimmed(), QString(), true, QStringLiteral("ΔΟΚΙΜΗ ΑΠΟ VELTO"), this);
    // Puts back what was in force before: another override, or none when the optional is empty.
    // This relies on VELTOCALLSMSWINDOW returning only after the send dialog has closed.
    setSmsAccountOverride(kept);
}

// --- VELTOSMSDIALOGUSERPASS

VELTOSMSDIALOGUSERPASS::VELTOSMSDIALOGUSERPASS(QWidget* owner) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSDIALOGUSERPASS"));
    DialogResource::build(this, QStringLiteral("VeltoSMSDialogUserPass"));
    // The group box goes behind its sibling controls, so that it neither covers them nor takes
    // their clicks.
    if (auto* frame = smsControl<QWidget>(this, QStringLiteral("GROUPBOX1")))
        frame->lower();
    setWindowTitle(QStringLiteral("SMS Username and Password"));
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSDIALOGUSERPASS::OKBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    POSTINIT();
    smsControl<QLineEdit>(this, QStringLiteral("USERNAME"))->setFocus();
}

QString VELTOSMSDIALOGUSERPASS::USERNAME() const
{
    // The cast is there because this method is const and the lookup is given a non-const dialog;
    // the edit is only read.
    return smsControl<QLineEdit>(const_cast<VELTOSMSDIALOGUSERPASS*>(this), QStringLiteral("USERNAME"))->text();
}

QString VELTOSMSDIALOGUSERPASS::PASSWORD() const
{
    return smsControl<QLineEdit>(const_cast<VELTOSMSDIALOGUSERPASS*>(this), QStringLiteral("PASSWORD"))->text();
}

bool VELTOSMSDIALOGUSERPASS::DATAVALIDATION()
{
    // The user name is tested first, so with both fields blank the message and the focus go there.
    // The text found is also the name of the control, which lets the same value choose the message
    // and the edit to focus.
    const char* missing = USERNAME().trimmed().isEmpty()   ? "USERNAME"
                          : PASSWORD().trimmed().isEmpty() ? "PASSWORD"
                                                           : nullptr;
    if (!missing)
        return true;
    MSGBOX(QStringLiteral("Προσοχή"),
           qstrcmp(missing, "USERNAME") == 0 ? QStringLiteral("Πρέπει να ορίσετε το Username")
                                             : QStringLiteral("Πρέπει να ορίσετε το Password"),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
    smsControl<QLineEdit>(this, QLatin1String(missing))->setFocus();
    return false;
}

void VELTOSMSDIALOGUSERPASS::OKBUTTON()
{
    // A failed check leaves the dialog open with LOKPRESSED still false.
    if (!DATAVALIDATION())
        return;
    LOKPRESSED = true;
    accept();
}

QString CREATESMSVELTOUSERSTEXT(const SmsApplicationNames& names)
{
    const QList<SmsClientInstallation> list = smsClientInstallations();
    if (list.isEmpty())
        return {};
    const QString sep = QStringLiteral("|");
    const auto line = [&](const QString& app, const QString& customer, const QString& date, const QString& user) {
        // The widths asked for add up to 112 (20, 50, 12 and 30), and three separators make a line
        // of 115 characters. The heading and the rows share this lambda, so their columns stay
        // aligned.
        return VELTOJUSTIFY(app, QStringLiteral("L"), 20) + sep + VELTOJUSTIFY(customer, QStringLiteral("L"), 50) +
               sep + VELTOJUSTIFY(date, QStringLiteral("C"), 12) + sep + VELTOJUSTIFY(user, QStringLiteral("L"), 30);
    };
    const QString heading = line(QStringLiteral("ΕΦΑΡΜΟΓΗ"), QStringLiteral("ΠΕΛΑΤΗΣ"), QStringLiteral("ΕΝΕΡΓΟΠΟΙΗΣΗ"),
                                 QStringLiteral("USERNAME"));
    // Measured from the finished heading, so the rule follows when a column width changes.
    const QString rule(heading.size(), QLatin1Char('-'));
    const QString end = QStringLiteral("\r\n");
    QString text = rule + end + heading + end + rule + end;
    for (const SmsClientInstallation& c : list)
        text += line(applicationName(names, c.applicationId),
                     c.customerName.trimmed() + QStringLiteral(" (") + QString::number(c.customer) + QStringLiteral(" )"),
                     formatAppDate(c.activation), smsMaskedUser(c.user)) +
                end;
    text += rule + end + QStringLiteral("ΣΥΝΟΛΟ ΠΕΛΑΤΩΝ : ") + formatAppNumber(list.size(), 0).trimmed() + end + rule +
            end;
    const QString file = smsTempFile(QStringLiteral("VeltoSMSClients.TXT"));
    // Without a path or after a failed write nothing is opened, and the caller gets the same empty
    // result as for an empty list.
    if (file.isEmpty() || !OFC(file, text))
        return {};
    VELTOOPENFILE(file);
    return file;
}

void OPENSMSVELTOCHECK(QWidget* owner, const SmsApplicationNames& names)
{
    if (!supportConfirmed(owner))
        return;
    VELTOSMSDIALOGCHECK window(owner, names);
    runModal(window);
}

void OPENSMSVELTOCLIENTS(QWidget* owner, const SmsApplicationNames& names)
{
    if (!supportConfirmed(owner))
        return;
    // The wait cursor starts only after the password prompt, which waits for the user. The path
    // returned is not needed, as the file has already been opened.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CREATESMSVELTOUSERSTEXT(names);
    QApplication::restoreOverrideCursor();
}
