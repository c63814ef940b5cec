// Opens the telephony settings over a line of our own that talks to no device,
// so a person can try the telephony on a screen: no menu of this edition opens
// it. While the settings are open, lines on standard input play the line's side:
//
//   lines Modem A|Line B|Line C      the line devices' names
//   ring HANDLE REF NUMBER [NAME]    an incoming call (offering, ring, caller id)
//   state STATE HANDLE               a call's state (1 connected, 12 dial tone ...)
//   called HANDLE NUMBER             the called number of an outgoing call
//   end HANDLE                       the line ends the call
//   balloon HANDLE | icon HANDLE     the user clicks a call's balloon or tray icon
//   manual                           the user clicks the centre tray icon
//
// What the line is asked (dial, answer, hold ...) and every balloon shown are
// printed on standard output.
#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

#include "core/Globals.h"
#include "core/GreekQtTexts.h"
#include "core/ModalRunner.h"
#include "platform/telephony/FakeTelephonyLine.h"
#include "platform/tray/TrayIcons.h"
#include "telephony/TapiEventHandler.h"
#include "telephony/TapiFunctions.h"
#include "telephony/TapiSettings.h"
#include "ToolArguments.h"

namespace {

void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void play(const QString& command) {
    FakeTelephonyLine* line = lastFakeLine();
    VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER;
    if (!line || !handler)
        return say(QStringLiteral("no telephony"));
    const QStringList words = command.split(u' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    const int handle = words.value(1).toInt();
    if (verb == QLatin1String("lines"))
        line->names = command.mid(6).split(u'|');
    else if (verb == QLatin1String("ring"))
        line->ring(handle, words.value(2).toInt(), words.value(3), words.mid(4).join(u' '));
    else if (verb == QLatin1String("state"))
        line->sendState(words.value(1).toInt(), words.value(2).toInt());
    else if (verb == QLatin1String("called"))
        line->sendCalledId(handle, words.value(2));
    else if (verb == QLatin1String("end"))
        line->endCall(handle);
    else if (verb == QLatin1String("balloon"))
        handler->trayIcons()->reportBalloonClick(handle);
    else if (verb == QLatin1String("icon"))
        handler->trayIcons()->reportClick(handle, false, false);
    else if (verb == QLatin1String("manual"))
        handler->trayIcons()->reportClick(handler->NTRAYICONID, false, false);
    else
        say(QStringLiteral("unknown: ") + command);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    static const char usage[] = "telephony-window   (the line's side on standard input)";
    const ToolArguments arguments(app.arguments().mid(1), {});
    if (const auto code = arguments.refused(usage))
        return *code;
    if (!arguments.words.isEmpty())
        return toolUsage(usage);
    installGreekQtTexts();
    useFakeTelephony();

    QMainWindow shell;
    shell.setWindowTitle(QStringLiteral("Tolvarin"));
    shell.resize(900, 600);
    shell.show();
    GOMAINWINDOW = &shell;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        play(QString::fromStdString(line).trimmed());
    });

    VELTOTAPISETTINGS settings(&shell);
    if (FakeTelephonyLine* line = lastFakeLine()) {
        line->names = {QStringLiteral("Modem A"), QString(), QStringLiteral("Line C")};
        settings.GETDEVICENAME();
        int told = 0;
        QTimer* watch = new QTimer(&app);
        QObject::connect(watch, &QTimer::timeout, &app, [line, &told] {
            while (told < line->log.size())
                say(QStringLiteral("line: ") + line->log.at(told++));
        });
        watch->start(200);
    }
    if (VELTOTAPIEVENTHANDLER* handler = GTAPIHANDLER)
        QObject::connect(handler->trayIcons(), &TrayIcons::balloonShown, &app, [handler](int id) {
            const TrayIcons::Balloon balloon = handler->trayIcons()->balloon(id);
            say(QStringLiteral("balloon %1: %2 | %3").arg(id).arg(balloon.title, balloon.text));
        });
    runModal(settings);
    say(QStringLiteral("settings closed"));
    return 0;
}
