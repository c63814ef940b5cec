// A doctor's Google settings in the users table (Doctor): the right to
// synchronise, the account, the kinds of entries, the deletion switch and the
// OAuth tokens; the rights check that runs before a doctor's synchronisation
// opens, and the four messages that say why a doctor may not synchronise.
//
// Tokens: the access token is kept in memory only, for this run of the
// program. The refresh token is kept in the doctor's row sealed by the
// workstation that obtained it (AES-256-GCM under the workstation's key,
// bound to the doctor): one sealed entry per workstation, so a token never
// lies in clear in the database and a copy of the database gives none away.
#pragma once

#include <QString>

// The program runs on SQL and its users table carries the Google columns.
bool VELTOGOOGLESYNC_SUPPORTED();
// Copies of the backups to Google Drive: SQL storage in editions 2, 3 and 7,
// whose Google support takes in Drive. This edition synchronises calendars
// and makes its backups without a Drive copy.
namespace googlesync {
bool driveBackupSupported();
}
// The users table that holds the Google columns: "Doctor".
QString VELTOGOOGLESYNC_GETUSERSTABLENAME();

// The doctor's right, account and kinds of entries; false (and false, empty,
// 0) when the row could not be read. No password is kept: `password` is empty.
bool VELTOGOOGLESYNC_GETUSERSETTINGS(qint64 userId, bool& maySync, QString& account,
                                     QString& password, qint64& mode);
QString VELTOGOOGLESYNC_GETUSERACCOUNT(qint64 userId);
// The access token this run holds for the doctor, and the refresh token this
// workstation sealed for the doctor's current account; empty when none.
bool VELTOGOOGLESYNC_GETUSERTOKENS(qint64 userId, QString& accessToken, QString& refreshToken);
// Keeps the access token in memory and seals the refresh token into this
// workstation's entry of the doctor's row (an empty one removes that entry).
bool VELTOGOOGLESYNC_UPDATEUSERTOKENS(qint64 userId, const QString& accessToken,
                                      const QString& refreshToken);
// Forgets every token of the doctor: the column and the memory.
bool clearGoogleTokens(qint64 userId);

// userId > 0 that doctor, 0 the doctor logged in, -1 all doctors (the right
// to synchronise every doctor, of the doctor logged in). Shows why not.
bool VELTOGOOGLESYNC_ALLOWED(qint64 userId = 0);

void VELTOSHOWMESSAGEGOOGLESYNCNOSELECTEDDOCTOR();
void VELTOSHOWMESSAGEUSERCANNOTGOOGLESYNCALLUSERS();
void VELTOSHOWMESSAGENOGOOGLESYNCACCOUNT();
void VELTOSHOWMESSAGEUSERCANNOTGOOGLESYNC();
// The synchronisation instructions ("Google_Sync.Rtf").
void showGoogleSyncBriefing();

namespace googlesync {

// The logged-in doctor's code (0 before a log-in).
qint64 loggedInDoctor();

// What the column of sealed refresh tokens holds: "name:sealed;name:sealed",
// each entry the workstation key's name and the token sealed for the doctor.
QString sealRefreshToken(const QString& column, qint64 userId, const QString& token);
QString openRefreshToken(const QString& column, qint64 userId);

} // namespace googlesync
