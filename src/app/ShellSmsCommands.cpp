// The main window's SMS commands: the SMS sub-menu of the Files menu.
#include <QApplication>
#include <QUrl>

#include "app/ShellWindow.h"
#include "app/StartupScreens.h"
#include "core/FileFunctions.h"
#include "core/MessageBox.h"
#include "printing/udp/SelectUdpDialog.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/udp/UdpTranslator.h"
#include "sms/SmsAccountTest.h"
#include "sms/SmsLogReports.h"
#include "sms/SmsLogWindows.h"
#include "sms/SmsPresetTexts.h"
#include "sms/SmsSendDialog.h"
#include "sms/SmsSettings.h"
#include "sql/SqlSelect.h"

// The leading :: is needed here and in the other commands of this kind: inside the class the plain
// name finds this method itself, which takes no argument, and not the free function.
void STANDARDSHELLWINDOW::OPENSMSSEND()
{
    ::OPENSMSSEND(this);
}

void STANDARDSHELLWINDOW::OPENSMSLOG()
{
    ::OPENSMSLOG(this);
}

void STANDARDSHELLWINDOW::OPENSMSCOM()
{
    ::OPENSMSCOM(this);
}

void STANDARDSHELLWINDOW::OPENSMSHELP()
{
    SHOWVERSIONCONTROL(true, QStringLiteral("SMS.Rtf"), true);
}

void STANDARDSHELLWINDOW::OPENSMSLOGIN()
{
    // Trimmed first, so a page made only of spaces counts as not set and brings the warning.
    const QString page = smsPracticeSettings().userPage.trimmed();
    if (page.isEmpty()) {
        MSGBOX(QStringLiteral("Προσοχή"),
               QStringLiteral("Δεν έχει οριστεί η σελίδα λογαριασμού του παρόχου στις Παραμέτρους SMS."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return;
    }
    // Override cursors stack, so each set needs its restore; the early return above comes before
    // the set and leaves nothing to undo.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VELTOOPENWEB(page);
    QApplication::restoreOverrideCursor();
}

void STANDARDSHELLWINDOW::OPENSMSLOGREPORTS()
{
    ::OPENSMSLOGREPORTS(this);
}

void STANDARDSHELLWINDOW::RUNUDP_SMS_LOG()
{
    // The user-defined printouts of the SMS log over the whole log.
    const int udp = SELECTUDP(this, UDP_TABLE_SMSLOG);
    // Zero means no printout to run, and the log is then not queried.
    if (udp == 0)
        return;
    // SID settles the order of messages with the same date. The select is passed by address and
    // must stay alive until GENERATE returns.
    SQLSelect rows(QStringLiteral("SELECT * FROM SMSLogSQL ORDER BY SSendDate, SID"));
    if (rows.VELTOSQLEXECUTE())
        UDPTRANSLATOR(UDP_TABLE_SMSLOG).GENERATE(udp, &rows);
}

void STANDARDSHELLWINDOW::OPENSMSVELTOCHECK()
{
    ::OPENSMSVELTOCHECK(this, VELTOGETAPPLICATIONNAME);
}

void STANDARDSHELLWINDOW::OPENSMSVELTOCLIENTS()
{
    ::OPENSMSVELTOCLIENTS(this, VELTOGETAPPLICATIONNAME);
}
