/*
 * Shows the progress of a job that runs on the GUI thread, and carries a cancel request back to
 * it. The constructor builds the window and enters it in a list of open jobs, whose last entry is
 * the newest and the one that drives GLCONTINUE. The job then calls ADVANCE per item, which
 * handles waiting events and moves the bar. A cancel only hides the window and clears flags; the
 * job must notice it and call ENDWINDOW, or destroy the window, to give up its place in the list.
 */
#include "controls/ProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/Globals.h"
#include "gui/DialogResource.h"

namespace {

// The jobs whose windows are open (or were cancelled and not yet ended by the job).
QList<VELTOPROGRESSWINDOW*>& jobs()
{
    // Holds plain pointers in opening order and owns none of them; the destructor takes each
    // window out before its pointer goes stale.
    static QList<VELTOPROGRESSWINDOW*> list;
    return list;
}

void processWaitingEvents()
{
    // User input is included, so a click can run its handlers in the middle of the job's loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

QString progressWindowCaption()
{
    // As the window's own text: English only when English is forced.
    return GLFORCEENGLISH ? QStringLiteral("Procedure in progress...") : QStringLiteral("Διαδικασία σε εξέλιξη...");
}

int openProgressJobs()
{
    return int(jobs().size());
}

VELTOPROGRESSWINDOW::VELTOPROGRESSWINDOW(QWidget* owner, const QVariantList& info) : QDialog(owner)
{
    LCANCLOSEWINDOW = false;
    DialogResource::build(this, QStringLiteral("VeltoProgressWindow"));
    ODCINFOBAR = DialogResource::control<QProgressBar>(this, QStringLiteral("INFOBAR"));
    ODCINFOTEXT = DialogResource::control<QLabel>(this, QStringLiteral("INFOTEXT"));
    OCCCANCELBUTTON = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    ODCPERCENTTEXT = DialogResource::control<QLabel>(this, QStringLiteral("PERCENTTEXT"));
    setWindowTitle(progressWindowCaption());
    setObjectName(QStringLiteral("VELTOPROGRESSWINDOW"));
    connect(OCCCANCELBUTTON, &QPushButton::clicked, this, &VELTOPROGRESSWINDOW::CANCELBUTTON);

    ODCINFOTEXT->setText(GLFORCEENGLISH ? QStringLiteral("Procedure in progress...")
                                    : QStringLiteral("Διαδικασία σε εξέλιξη..."));
    if (!info.isEmpty() && !info.at(0).isNull())
        ODCINFOTEXT->setText(info.at(0).toString());
    // Without a total NTOTAL stays 0, and ADVANCE then only processes events.
    if (info.size() < 2 || info.at(1).toInt() == 0) {
        ODCINFOBAR->hide();
        ODCPERCENTTEXT->hide();
    } else {
        NTOTAL = info.at(1).toInt();
    }
    const bool button = info.size() >= 3 && info.at(2).toBool();
    OCCCANCELBUTTON->setVisible(button);
    // Must come before RESET, which sets GLCONTINUE only for the last window in the list. SETUP
    // must also precede RESET, which takes the bar's range from NBARRANGE.
    jobs().append(this);
    m_inJobs = true;
    SETUP();
    SETWINDOWLAYOUT();
    RESET();
    LWITHOUTBUTTON = !button;
    // Called directly because SHOWBUTTON and HIDEBUTTON do nothing when the state is unchanged,
    // and the first sizing has to happen either way.
    CHANGESIZE(LWITHOUTBUTTON);
    if (GNLANGUAGE != LANGUAGE_GREEK)
        OCCCANCELBUTTON->setText(QStringLiteral("Cancel"));
}

VELTOPROGRESSWINDOW::~VELTOPROGRESSWINDOW()
{
    leaveJobs();
}

void VELTOPROGRESSWINDOW::SETUP()
{
    NBARUNITSIZE = 1;
    NBARRANGE = 100;
}

void VELTOPROGRESSWINDOW::SETWINDOWLAYOUT()
{
    // The customized hints leave a title bar without a close button. Changing flags hides a
    // visible window, so this belongs before SHOW.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
}

void VELTOPROGRESSWINDOW::RESET()
{
    ODCINFOBAR->setRange(0, NBARRANGE);
    ODCINFOBAR->setValue(0);
    NCOUNTER = 0;
    NINTCOUNTER = 0;
    m_continue = true;
    // Only the newest job's reset reaches the program-wide flag.
    if (!jobs().isEmpty() && jobs().last() == this)
        GLCONTINUE = true;
    ODCPERCENTTEXT->clear();
}

void VELTOPROGRESSWINDOW::SHOW(int)
{
    show();
    // Paints at once, as the job may keep the thread busy before the event loop gets a turn.
    FORCEREFRESH();
    processWaitingEvents();
}

void VELTOPROGRESSWINDOW::SETTEXT(const QString& text)
{
    ODCINFOTEXT->setText(text);
}

void VELTOPROGRESSWINDOW::SHOWBAR()
{
    ODCINFOBAR->show();
    ODCPERCENTTEXT->show();
}

void VELTOPROGRESSWINDOW::HIDEBAR()
{
    ODCINFOBAR->hide();
    ODCPERCENTTEXT->hide();
}

void VELTOPROGRESSWINDOW::SHOWBUTTON()
{
    // CHANGESIZE is relative, so a repeated call without this check would make the window grow
    // again.
    if (!LWITHOUTBUTTON)
        return;
    LWITHOUTBUTTON = false;
    OCCCANCELBUTTON->show();
    CHANGESIZE(false);
}

void VELTOPROGRESSWINDOW::HIDEBUTTON()
{
    if (LWITHOUTBUTTON)
        return;
    LWITHOUTBUTTON = true;
    OCCCANCELBUTTON->hide();
    CHANGESIZE(true);
}

void VELTOPROGRESSWINDOW::CHANGESIZE(bool withoutButton)
{
    // With a button 25 high the strip is 27: a window of 150 shrinks to 123 and returns to 150.
    const int strip = OCCCANCELBUTTON->height() + 2;
    setFixedSize(width(), height() + (withoutButton ? -strip : strip));
}

void VELTOPROGRESSWINDOW::ADVANCE()
{
    processWaitingEvents();
    if (NTOTAL <= 0)
        return;
    // Fewer items than units: the bar gets one unit per item, so 4 items fill a range of 4.
    if (NTOTAL < NBARRANGE)
        ODCINFOBAR->setRange(0, NTOTAL);
    ++NCOUNTER;
    // The 64-bit product keeps large counts from overflowing, and the division drops the fraction.
    // Of 250 items, the first two give 0 and the third gives 1.
    NPERCENT = double(qint64(NCOUNTER) * 100 / NTOTAL);
    ODCPERCENTTEXT->setText(QStringLiteral("%1 %").arg(qint64(NPERCENT), 3));
    // The bar moves at most one step per call, and only when the percentage is ahead of the steps
    // taken. qMin holds it at the end if the job advances past its total.
    if (NINTCOUNTER < NPERCENT) {
        ODCINFOBAR->setValue(qMin(ODCINFOBAR->maximum(), ODCINFOBAR->value() + NBARUNITSIZE));
        ++NINTCOUNTER;
    }
}

void VELTOPROGRESSWINDOW::FORCEREFRESH()
{
    ODCINFOTEXT->repaint();
    OCCCANCELBUTTON->repaint();
    ODCINFOBAR->repaint();
}

void VELTOPROGRESSWINDOW::CANCELBUTTON()
{
    m_continue = false;
    // A cancelled window under a newer one changes only its own flag; GLCONTINUE learns of it when
    // the newer job ends.
    if (!jobs().isEmpty() && jobs().last() == this)
        GLCONTINUE = false;
    // The job still runs: its claim on the flag stays until the job ends it.
    LCANCLOSEWINDOW = true;
    hide();
}

void VELTOPROGRESSWINDOW::ENDWINDOW()
{
    LCANCLOSEWINDOW = true;
    leaveJobs();
    // After a cancel the window is already hidden, so the dialog is not finished again.
    if (isVisible())
        QDialog::done(QDialog::Accepted);
}

void VELTOPROGRESSWINDOW::leaveJobs()
{
    // ENDWINDOW and the destructor both come here; the second call finds nothing to do.
    if (!m_inJobs)
        return;
    m_inJobs = false;
    QList<VELTOPROGRESSWINDOW*>& list = jobs();
    // Read before the removal, which changes the last entry. An older job that ends first leaves
    // GLCONTINUE to the newer one.
    const bool newest = !list.isEmpty() && list.last() == this;
    list.removeOne(this);
    if (newest && !list.isEmpty()) {
        // The job below gets its flag back; a cancel of this one reaches it too.
        GLCONTINUE = list.last()->m_continue && m_continue;
    } else if (newest) {
        // With no job left, the flag keeps this job's outcome, so code after the job can still
        // read whether it was cancelled.
        GLCONTINUE = m_continue;
    }
}

void VELTOPROGRESSWINDOW::reject()
{
    if (LCANCLOSEWINDOW)
        QDialog::reject();
}

void VELTOPROGRESSWINDOW::closeEvent(QCloseEvent* event)
{
    if (!LCANCLOSEWINDOW) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
