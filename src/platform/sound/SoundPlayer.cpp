#include "platform/sound/SoundPlayer.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
SoundPlayerFunction& playerSlot()
{
    static SoundPlayerFunction player;
    return player;
}

void defaultPlayer(const QString& fileName)
{
    // A wave file found beside the program is played by the desktop's player;
    // otherwise the system's default sound stands in, as the platform does.
    const QString path = QFileInfo(QCoreApplication::applicationDirPath() + '/' + fileName)
                             .absoluteFilePath();
    // Looked up once: every warning box plays a sound.
    static const QString player = [] {
        const QString pulse = QStandardPaths::findExecutable(QStringLiteral("paplay"));
        return pulse.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("aplay")) : pulse;
    }();
    if (QFileInfo::exists(path) && !player.isEmpty()) {
        QProcess::startDetached(player, {path});
        return;
    }
    QApplication::beep();
}
} // namespace

void playSoundAsync(const QString& fileName)
{
    if (playerSlot())
        playerSlot()(fileName);
    else
        defaultPlayer(fileName);
}

void setSoundPlayer(SoundPlayerFunction player)
{
    playerSlot() = std::move(player);
}
