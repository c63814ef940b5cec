// Plays a short sound file without waiting for it. Tests replace the player to
// observe which sounds a function starts.
#pragma once

#include <QString>
#include <functional>

using SoundPlayerFunction = std::function<void(const QString& fileName)>;

void playSoundAsync(const QString& fileName);
void setSoundPlayer(SoundPlayerFunction player); // empty: the default player
