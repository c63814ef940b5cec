// The captions of the SMS delivery states, built once at start-up in the
// language of that moment: {caption, code} pairs.
#pragma once

#include <QPair>
#include <QString>
#include <QVector>

using SmsStatusList = QVector<QPair<QString, int>>;

// States as the provider reports them.
inline SmsStatusList AppSmsProviderStatusList;
// States of the program's own log.
inline SmsStatusList AppSmsProgramStatusList;
// Texts the send dialog shows after a delivery check, by program state.
inline SmsStatusList AppSmsDeliveryMessageList;

void LOADMSSTATUSARRAY();

// The caption of a code in a list: empty for a blank caption and for an unset
// code (0) that no pair holds, the deleted-entry text for any other code no
// pair holds.
QString smsStatusCaption(const SmsStatusList& list, int code);
