/*
 * Reads and writes the single SMSSettings row and hands out the provider account, the call's
 * time-out and the menus' short view of the settings. Two static slots hold state for the run: an
 * account override that goes before the stored account, and a menu cache filled on first request,
 * replaced by a successful save and emptied by resetSmsMenuSettings. The password takes another
 * path than the row: it goes to the secret store and is joined with the user name in
 * smsProviderAccount.
 */
#include "sms/SmsSettings.h"

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/Glt.h"
#include "core/RegistrySettings.h"
#include "platform/settings/SecretStore.h"
#include "platform/odbc/OdbcStatement.h"
#include "sms/SmsDatabase.h"
#include "sms/SmsPresetTextsDbf.h"
#include "sql/SqlConnection.h"
#include "support/SupportPassword.h"

namespace {

std::optional<SmsAccount>& smsAccountOverrideSlot()
{
    static std::optional<SmsAccount> account;
    return account;
}

// readSmsPracticeSettings picks the values by position, 0 to 6, so a column added or moved here
// must be moved there too.
const QString kSmsSettingsSelect = QStringLiteral(
    "SELECT SMSOrigin, SMSUserCom, SMSAjCom, SMSApiHost, SMSSiteName, SMSUserPage, SMSApiUser FROM SMSSettings");

std::optional<SmsMenuSettings>& menuSettingsCache()
{
    static std::optional<SmsMenuSettings> cache;
    return cache;
}

} // namespace

std::optional<SmsPracticeSettings> readSmsPracticeSettings()
{
    // Two different outcomes: a failed query gives nullopt, an empty table gives default settings.
    const auto found = smsdb::rows(kSmsSettingsSelect);
    if (!found)
        return std::nullopt;
    SmsPracticeSettings settings;
    if (found->isEmpty())
        return settings;
    const QVariantList& row = found->first();
    settings.originator = row.value(0).toString().trimmed();
    // Any value but 1 counts as 0, so a NULL or a stray 2 does not switch personal texts on.
    settings.userComments = row.value(1).toInt() == 1 ? 1 : 0;
    settings.ajendaComment = row.value(2).toString().trimmed();
    settings.apiHost = row.value(3).toString().trimmed();
    settings.siteName = row.value(4).toString().trimmed();
    settings.userPage = row.value(5).toString().trimmed();
    settings.apiUser = row.value(6).toString().trimmed();
    return settings;
}

SmsPracticeSettings smsPracticeSettings()
{
    return readSmsPracticeSettings().value_or(SmsPracticeSettings());
}

bool saveSmsPracticeSettings(const SmsPracticeSettings& s, bool emptyPresetTexts)
{
    bool noRow = false;
    const bool saved = smsdb::transaction([&] {
        qint64 changed = 0;
        if (!smsdb::run(QStringLiteral("UPDATE SMSSettings SET SMSOrigin = ?, SMSUserCom = ?, SMSAjCom = ?, "
                                       "SMSApiHost = ?, SMSSiteName = ?, SMSUserPage = ?, SMSApiUser = ?"),
                        {s.originator.trimmed(), s.userComments == 1 ? 1 : 0, s.ajendaComment.trimmed(),
                         s.apiHost.trimmed(), s.siteName.trimmed(), s.userPage.trimmed(), s.apiUser.trimmed()},
                        &changed))
            return false;
        // The UPDATE has no WHERE, so the count tells how many rows the table holds; 0 or 2 ends
        // the transaction with false.
        if (changed != 1) {
            noRow = true;
            return false;
        }
        if (!emptyPresetTexts)
            return true;
        // Comes last, so a failed row update never costs the preset texts; its own failure makes
        // the whole save fail.
        return GLSQLMODE ? smsdb::run(QStringLiteral("DELETE FROM SMSComSQL"))
                             : smsZapPresetTextsDbf(QStringLiteral("SMSCOMDBF.DBF"));
    });
    // The menus get the new values without another query; after a failed save they keep the old
    // ones.
    if (saved)
        menuSettingsCache() = SmsMenuSettings{s.userPage.trimmed(), !s.apiHost.trimmed().isEmpty()};
    // The flag carries the reason out of the lambda, so the box opens only once the transaction
    // has ended.
    if (noRow)
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Οι ρυθμίσεις SMS δεν αποθηκεύτηκαν: ο πίνακας των ρυθμίσεων δεν "
                                             "έχει τη μία γραμμή του."),
                              QStringLiteral("The SMS settings were not saved: the settings table does not hold "
                                             "its one row.")),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return saved;
}

QString VELTOSMSLOADGENERALAJENDACOMMENT()
{
    return smsPracticeSettings().ajendaComment.trimmed();
}

bool VELTOSMSSAVEGENERALAJENDACOMMENT(const QString& text)
{
    qint64 changed = 0;
    return smsdb::run(QStringLiteral("UPDATE SMSSettings SET SMSAjCom = ?"), {text.trimmed()}, &changed) &&
           changed == 1;
}

SmsAccount smsProviderAccount()
{
    // The override replaces user and password together; the two sources are never mixed.
    if (smsAccountOverrideSlot())
        return *smsAccountOverrideSlot();
    return {smsPracticeSettings().apiUser, secretstore::read(SMS_PASSWORD_SECRET)};
}

void setSmsAccountOverride(const std::optional<SmsAccount>& account)
{
    smsAccountOverrideSlot() = account;
}

std::optional<SmsAccount> smsAccountOverride()
{
    return smsAccountOverrideSlot();
}

bool storeSmsAccountPassword(const QString& password)
{
    return secretstore::write(SMS_PASSWORD_SECRET, password);
}

bool smsAccountPasswordKept()
{
    return secretstore::has(SMS_PASSWORD_SECRET);
}

QString smsProviderCaFile()
{
    return VELTOGETSTRREGISTRYVALUE(QStringLiteral("SmsProviderCaFile")).trimmed();
}

int smsProviderTimeoutMs()
{
    // Seconds in the settings; 20 when none is set, never more than two minutes.
    const int seconds = VELTOGETINTREGISTRYVALUE(QStringLiteral("SmsProviderTimeout"), 20, 20);
    // The lower bound matters too: a stored 0 or 1 becomes 2000 ms, while 300 becomes 120000 ms.
    return qBound(2, seconds, 120) * 1000;
}

bool smsInternalTools()
{
    return supportpassword::isSet();
}

SmsMenuSettings smsMenuSettings()
{
    if (!menuSettingsCache()) {
        SmsMenuSettings settings;
        if (odbc::Connection* connection = appSqlConnection()) {
            odbc::Statement statement(*connection);
            if (statement.execute(QStringLiteral("SELECT SMSUserPage, SMSApiHost FROM SMSSettings")) &&
                statement.next()) {
                settings.userPage = statement.getString(0).trimmed();
                settings.providerSet = !statement.getString(1).trimmed().isEmpty();
            }
            statement.closeCursor();
            connection->finishImplicit(true);
        }
        // Stored even when there was no connection or no row, so the menus do not query again
        // until a save or a reset.
        menuSettingsCache() = settings;
    }
    return *menuSettingsCache();
}

void resetSmsMenuSettings()
{
    menuSettingsCache().reset();
}
