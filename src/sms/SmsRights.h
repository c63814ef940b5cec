// Who may send an SMS and to whom. Each doctor's rights live in the doctor
// store (the Doctor table) and are granted by an administrator: may send at
// all, only to the program's own users (the doctors' mobile numbers), only to
// a list of numbers. Nothing is allowed by default. The list is free text;
// every number in it is normalised (country code and number) and compared
// exactly with the number being sent to, so a number is never taken for
// another that merely contains it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct SmsDoctorRights {
    bool canSend = false;
    bool onlyInternal = false;
    bool onlySpecific = false;
    QString numbers; // free text, one number a line
    QString mobile;  // the doctor's own mobile number (national part)
};

// The rights of a doctor; nothing after a reported failure or for no doctor.
std::optional<SmsDoctorRights> readSmsDoctorRights(qint64 doctorId);
bool saveSmsDoctorRights(qint64 doctorId, const SmsDoctorRights& rights);
// The logged-in doctor (CURRENTUSERCODE); 0 before a log-in.
qint64 smsCurrentUser();
// Whether the doctor holds the administrator level.
bool smsDoctorAdministers(qint64 doctorId);
// The normalised numbers of a free-text list (entries that are no mobile
// number are left out).
QStringList smsNormalisedNumbers(const QString& list);
// Whether the normalised number is one of the doctors' own mobile numbers.
bool smsIsInternalNumber(const QString& normalised);

// The rights check of the logged-in doctor: `phone` is the number to send
// to (country code and number; empty at the opening of the send dialog),
// `userId` the user to send as (0: oneself). Shows the first refusal.
bool VELTOCANSENDSMS(bool internal = false, const QString& phone = QString(), qint64 userId = 0);
void VELTOSHOWMESSAGEUSERCANNOTSENDSMS();
void VELTOSHOWMESSAGEUSERCANNOTSENDINTERNALSMS();
void VELTOSHOWMESSAGEUSERCANNOTSENDSMSASOTHERUSER();
void VELTOSHOWMESSAGEUSERCANNOTSENDSPECIFICNUMBERSMS();
void smsShowOnlyInternalUsersMessage();
// The internet can be reached (always true when no test address is set: the
// provider's own answer tells).
bool smsInternetAccess();
