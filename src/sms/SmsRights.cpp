/*
 * Reads and saves a doctor's SMS rights in the Doctor table and decides whether the logged-in
 * doctor may send. VELTOCANSENDSMS reads the rights afresh at each call, then tests in a fixed
 * order: the right to send, messages to other users, sending as another user, the number itself,
 * the internet. The first refusal shows its own box and ends the check. Numbers are compared only
 * after both sides are normalised, and a failed read never widens what is allowed.
 */
#include "sms/SmsRights.h"

#include <QRegularExpression>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/InternetAccess.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "maintenance/AdministratorGate.h"
#include "sms/SmsDatabase.h"
#include "sms/SmsNumbers.h"

namespace {

void smsInformationBox(const QString& greek, const QString& english)
{
    MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
           greekOrEnglish(greek, english), QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

} // namespace

// An id of 0 or below is answered without asking the store. A failed query and a row count other
// than one both give nullopt, which VELTOCANSENDSMS treats as no right to send.
std::optional<SmsDoctorRights> readSmsDoctorRights(qint64 doctorId)
{
    if (doctorId <= 0)
        return std::nullopt;
    const auto found = smsdb::rows(QStringLiteral("SELECT SMSCanSend, SMSOnlyInternal, SMSOnlySpecific, SMSNumbers, "
                                                  "Mobile FROM Doctor WHERE BaId = ?"),
                                   {doctorId});
    if (!found || found->size() != 1)
        return std::nullopt;
    const QVariantList& row = found->first();
    SmsDoctorRights rights;
    // Only the value 1 switches a flag on. An empty column converts to 0, so a doctor whose rights
    // were never filled in cannot send.
    rights.canSend = row.value(0).toInt() == 1;
    rights.onlyInternal = row.value(1).toInt() == 1;
    rights.onlySpecific = row.value(2).toInt() == 1;
    rights.numbers = row.value(3).toString();
    rights.mobile = row.value(4).toString().trimmed();
    return rights;
}

// The number list is kept only while onlySpecific is on: saving with it off clears the column, and
// turning it on later starts from an empty list. An id that matches no row leaves `changed` at 0,
// so the result is false although the statement ran.
bool saveSmsDoctorRights(qint64 doctorId, const SmsDoctorRights& rights)
{
    qint64 changed = 0;
    return smsdb::run(QStringLiteral("UPDATE Doctor SET SMSCanSend = ?, SMSOnlyInternal = ?, SMSOnlySpecific = ?, "
                                     "SMSNumbers = ?, Mobile = ? WHERE BaId = ?"),
                      {rights.canSend ? 1 : 0, rights.onlyInternal ? 1 : 0, rights.onlySpecific ? 1 : 0,
                       rights.onlySpecific ? rights.numbers : QString(), rights.mobile.trimmed(), doctorId},
                      &changed) &&
           changed == 1;
}

qint64 smsCurrentUser()
{
    return GNCURRENTUSERID;
}

bool smsDoctorAdministers(qint64 doctorId)
{
    return doctorId > 0 &&
           smsdb::value(QStringLiteral("SELECT S_Level FROM Doctor WHERE BaId = ?"), {doctorId}).toInt() >=
               admingate::kAdministratorLevel;
}

QStringList smsNormalisedNumbers(const QString& list)
{
    QStringList numbers;
    // Commas, semicolons and line breaks separate entries; a space does not, so a number typed
    // with spaces inside it stays one entry.
    static const QRegularExpression separators(QStringLiteral("[,;\\r\\n]+"));
    for (const QString& entry : list.split(separators, Qt::SkipEmptyParts)) {
        const QString normalised = smsNormalisedNumber(entry);
        // Duplicates are found after normalising, so two spellings of the same number give one
        // entry. The order of the list is kept.
        if (!normalised.isEmpty() && !numbers.contains(normalised))
            numbers << normalised;
    }
    return numbers;
}

bool smsIsInternalNumber(const QString& normalised)
{
    if (normalised.isEmpty())
        return false;
    // The stored mobiles are normalised here one by one, because the column holds them as they
    // were typed; a comparison inside the SQL would miss them.
    const auto mobiles = smsdb::rows(QStringLiteral("SELECT Mobile FROM Doctor"));
    if (!mobiles)
        return false;
    for (const QVariantList& row : *mobiles)
        if (smsNormalisedNumber(row.value(0).toString()) == normalised)
            return true;
    return false;
}

void VELTOSHOWMESSAGEUSERCANNOTSENDSMS()
{
    MSGBOX(greekOrEnglish(QStringLiteral("Δεν σας έχουν ενεργοποιήσει το δικαίωμα αποστολής SMS"),
                          QStringLiteral("Your right to send SMS is inactive")),
           greekOrEnglish(QStringLiteral("Ο διαχειριστής δεν έχει ενεργοποιήσει το δικαίωμά σας να στέλνετε SMS από "
                                         "το λογισμικό. Από το μενού Αρχεία > Βοηθητικά Αρχεία > Ιατροί (Χρήστες), ο διαχειριστής "
                                         "σας πρέπει να τσεκάρει την επιλογή \"Μπορεί να στείλει SMS\" ώστε να έχετε "
                                         "δικαίωμα αποστολής SMS."),
                          QStringLiteral("The administrator has not avtivate your right to send SMS using the "
                                         "software. From the menu Files > Βοηθητικά Αρχεία > Ιατροί (Χρήστες), your "
                                         "administrator must check the option \"Can send SMS\" to give you the right "
                                         "to send SMS.")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

void VELTOSHOWMESSAGEUSERCANNOTSENDINTERNALSMS()
{
    smsInformationBox(QStringLiteral("Δεν έχετε δικαίωμα να αποστείλετε SMS σε άλλον χρήστη"),
                   QStringLiteral("You are not allowed to send SMS to another user"));
}

void VELTOSHOWMESSAGEUSERCANNOTSENDSMSASOTHERUSER()
{
    smsInformationBox(QStringLiteral("Δεν έχετε δικαίωμα να αποστείλετε SMS ως άλλος χρήστης"),
                   QStringLiteral("You are not allowed to send SMS as an other user"));
}

void VELTOSHOWMESSAGEUSERCANNOTSENDSPECIFICNUMBERSMS()
{
    smsInformationBox(
        QStringLiteral("Δεν έχετε δικαίωμα να αποστείλετε SMS σε αριθμούς πλέον των συγκεκριμένων επιτρεπώμενων"),
        QStringLiteral("You are not allowed to send SMS number other than the specific ones"));
}

void smsShowOnlyInternalUsersMessage()
{
    smsInformationBox(QStringLiteral("Έχετε δικαίωμα να αποστείλετε SMS μόνο στους χρήστες του προγράμματος"),
                   QStringLiteral("You are allowed to send SMS only to the users of the program"));
}

bool smsInternetAccess()
{
    if (VELTOGETSTRREGISTRYVALUE(QLatin1String(INTERNET_CHECK_ADDRESS_VALUE)).trimmed().isEmpty())
        return true;
    return VELTOISINTERNETACCESSEXIST();
}

bool VELTOCANSENDSMS(bool internal, const QString& phone, qint64 userId)
{
    const std::optional<SmsDoctorRights> rights = readSmsDoctorRights(smsCurrentUser());
    if (!rights || !rights->canSend) {
        VELTOSHOWMESSAGEUSERCANNOTSENDSMS();
        return false;
    }
    // A doctor limited to listed numbers alone may not write to other users, even before a number
    // is known. With onlyInternal also on, this passes and the number check below decides.
    if (internal && rights->onlySpecific && !rights->onlyInternal) {
        VELTOSHOWMESSAGEUSERCANNOTSENDINTERNALSMS();
        return false;
    }
    if (userId > 0 && userId != smsCurrentUser()) {
        VELTOSHOWMESSAGEUSERCANNOTSENDSMSASOTHERUSER();
        return false;
    }
    const QString number = smsNormalisedNumber(phone);
    // An empty phone skips this check, so the send dialog can open before a number is typed. A
    // phone that is filled in but cannot be normalised gives an empty `number`, which is neither a
    // user's nor listed.
    if (!phone.trimmed().isEmpty() && (rights->onlyInternal || rights->onlySpecific)) {
        const bool toUser = internal || smsIsInternalNumber(number);
        const bool listed = !number.isEmpty() && smsNormalisedNumbers(rights->numbers).contains(number);
        // With both limits on, meeting either one is enough: a listed number that belongs to no
        // user passes, and so does a user's number that is not listed.
        const bool allowed = (rights->onlyInternal && toUser) || (rights->onlySpecific && listed);
        if (!allowed) {
            if (rights->onlySpecific)
                VELTOSHOWMESSAGEUSERCANNOTSENDSPECIFICNUMBERSMS();
            else
                smsShowOnlyInternalUsersMessage();
            return false;
        }
    }
    if (!smsInternetAccess()) {
        VELTONOINTERNETACCESSMESSAGE();
        return false;
    }
    return true;
}
