// The start-up's check of the workstation's secret key. A key that is missing
// while values were sealed under it, that cannot be read whole, or that is
// not the key they were sealed under, is told to the user with the secrets it
// has cost (the passwords of this workstation and the doctors' calendar
// sign-ins) and how each is set again; the user then chooses between putting
// a copy of the key back (the program changes nothing and asks again at the
// next start) and starting afresh with a new key (the old key file and a copy
// of the old store kept aside, side by side).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What was lost, one line per secret: what it was and how it is set again.
QStringList lostSecretLines();
// Nothing when the key is whole or was never made; otherwise the message and
// the question. False when the key stays damaged (the user chose to keep it).
bool checkWorkstationKey(QWidget* owner);
