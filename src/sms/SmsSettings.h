// The SMS settings and where each lives:
//   - the practice's (database table SMSSettings, one row): the originator
//     shown to recipients, the preset-texts mode (1: every doctor keeps
//     personal texts), the appointment notification comment, the provider's
//     https address, web site name and account page, the account's user name;
//   - the workstation's: the account's password, sealed in the secret store
//     (never in the database, the settings file or a log, never shown back),
//     and in its settings the provider call's time-out and, for a provider with
//     a certificate of its own, the certificates to trust ("SmsProviderCaFile");
//   - the send dialog's own choices (registry values "SMSCountryPrefix",
//     "SMSOriginator", "SMSCreateFollowUp").
#pragma once

#include <QString>
#include <optional>

struct SmsPracticeSettings {
    QString originator;
    int userComments = 0; // 1: personal preset texts
    QString ajendaComment;
    QString apiHost;
    QString siteName;
    QString userPage;
    QString apiUser;
};

// The longest originator and the width of its edit.
inline constexpr int SMS_ORIGINATOR_MAX = 11;
inline constexpr int SMS_ORIGINATOR_EDIT_WIDTH = 15;
inline constexpr int SMS_AJENDA_COMMENT_MAX = 200;

// The settings row; nothing after a reported failure.
std::optional<SmsPracticeSettings> readSmsPracticeSettings();
// The same, with empty settings after a failure.
SmsPracticeSettings smsPracticeSettings();
// Writes the row in one transaction, and empties the preset texts in the same
// transaction when `emptyPresetTexts`. False (nothing changed) after a
// reported failure, or when no settings row was there to update.
bool saveSmsPracticeSettings(const SmsPracticeSettings& settings, bool emptyPresetTexts);

// What the menus show of the settings, read once a run without any message
// (nothing when the table cannot be read) and renewed by every save: the
// provider's account page and whether a provider is set up.
struct SmsMenuSettings {
    QString userPage;
    bool providerSet = false;
};
SmsMenuSettings smsMenuSettings();
// Forgets them (another database).
void resetSmsMenuSettings();

// The appointment notification comment, trimmed / stored trimmed.
QString VELTOSMSLOADGENERALAJENDACOMMENT();
bool VELTOSMSSAVEGENERALAJENDACOMMENT(const QString& text);

// The provider account the SMS windows use.
struct SmsAccount {
    QString user;
    QString password;
};
SmsAccount smsProviderAccount();
// The account test tool puts another account in place for one send dialog;
// an empty optional gives the practice's back.
void setSmsAccountOverride(const std::optional<SmsAccount>& account);
std::optional<SmsAccount> smsAccountOverride();
// The workstation's sealed password of the account: kept (an empty text
// removes it); whether one is kept.
bool storeSmsAccountPassword(const QString& password);
bool smsAccountPasswordKept();
// The name of the secret, for the checks that it never lies in the clear.
inline const QString SMS_PASSWORD_SECRET = QStringLiteral("SmsProviderPassword");

// Workstation settings of the provider call.
QString smsProviderCaFile();
int smsProviderTimeoutMs();

// The support staff's tools (the account test tool, the provider's report of
// a log row): offered on a workstation that has a support password set up,
// and opened only with it.
bool smsInternalTools();
