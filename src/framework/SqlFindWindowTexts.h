// The language rule of the find window's own messages: English when the
// language is English (or forced), then Greek, then Turkish.
#pragma once

#include <QString>

QString findWindowText(const QString& english, const QString& greek, const QString& turkish = {});
