/*
 * Adds one reaction to the base grid's key handling: a message after a typed digit.
 */
#include "printing/udp/UdpPrintBrowser.h"

#include <QKeyEvent>

#include "core/ClassRegistry.h"
#include "core/MessageBox.h"

TOLVARIN_REGISTER_CLASS(UDPPRINTBROWSER, ESCVELTOBBROWSER, QWidget)

void UDPPRINTBROWSER::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    ESCVELTOBBROWSER::keyPressEvent(event);
    // Counts a single ASCII digit; other Unicode digits pass.
    if (typed.size() == 1 && typed.at(0) >= QLatin1Char('0') && typed.at(0) <= QLatin1Char('9'))
        MSGBOX(QStringLiteral("number"));
}
