/*
 * Implements two progress windows: one with a bar that runs without a position and a status text,
 * and one that shows a position within a range. The first is shown without waiting, so the
 * caller's work goes on while it is open. It refuses to close by Escape or by the window system
 * until ENDWINDOW sets LCANCLOSEWINDOW.
 */
#include "dialogs/MarqueeProgressWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "controls/ProgressWindow.h"
#include "core/Globals.h"
#include "gui/DialogResource.h"

VELTOMARQUEEPROGRESSWINDOW::VELTOMARQUEEPROGRESSWINDOW(QWidget* owner) : QDialog(owner)
{
    LCANCLOSEWINDOW = false;
    DialogResource::build(this, QStringLiteral("VeltoMarqueeProgressWindow"));
    bar = DialogResource::control<QProgressBar>(this, QStringLiteral("INFOBAR"));
    setWindowTitle(progressWindowCaption());
    setObjectName(QStringLiteral("VELTOMARQUEEPROGRESSWINDOW"));
    // The status bar with its one item lies below the layout.
    m_status = new QStatusBar(this);
    m_infoText = new QLabel(m_status);
    m_infoText->setObjectName(QStringLiteral("INFOTEXT"));
    m_infoText->setMinimumWidth(230);
    m_status->addWidget(m_infoText);
    // The size is taken before the status bar is added, and the window then grows by the bar's
    // height. A layout of 300 by 80 with a bar 22 high becomes 300 by 102, with the bar starting
    // at 80.
    const QSize client = size();
    m_status->setGeometry(0, client.height(), client.width(), m_status->sizeHint().height());
    setFixedSize(client.width(), client.height() + m_status->sizeHint().height());
    SETUP();
    SETWINDOWLAYOUT();
    QCoreApplication::processEvents();
    SHOWBAR();
}

void VELTOMARQUEEPROGRESSWINDOW::SETWINDOWLAYOUT()
{
    // Customised hints with only the title leave out the close button. Changing window flags hides
    // a visible window, so this belongs before SHOW.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
}

void VELTOMARQUEEPROGRESSWINDOW::SHOWBAR()
{
    bar->show();
    bar->setRange(0, 0); // a block that runs without a position
}

void VELTOMARQUEEPROGRESSWINDOW::SETTEXT(const QString& text)
{
    m_infoText->setText(text);
}

QString VELTOMARQUEEPROGRESSWINDOW::statusText() const
{
    return m_infoText->text();
}

// show() returns at once; handling the pending events lets the window appear before the caller's
// work occupies the thread. The argument is ignored.
void VELTOMARQUEEPROGRESSWINDOW::SHOW(int)
{
    show();
    QCoreApplication::processEvents();
}

// Differs from ENDWINDOW in clearing the global GLCONTINUE, which tells the rest of the program
// that the user cancelled.
void VELTOMARQUEEPROGRESSWINDOW::CANCELBUTTON()
{
    GLCONTINUE = false;
    ENDWINDOW();
}

void VELTOMARQUEEPROGRESSWINDOW::ENDWINDOW()
{
    // The flag is set even if the window is not visible, so that a later close is not refused.
    LCANCLOSEWINDOW = true;
    if (isVisible())
        done(QDialog::Accepted);
}

// Escape ends up here, so without this check it would close the window while the work is running.
void VELTOMARQUEEPROGRESSWINDOW::reject()
{
    if (LCANCLOSEWINDOW)
        QDialog::reject();
}

void VELTOMARQUEEPROGRESSWINDOW::closeEvent(QCloseEvent* event)
{
    if (!LCANCLOSEWINDOW) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// The settings are read by position: unit size, position, end of range, caption, text. A shorter
// list leaves the defaults for the rest, and a null caption keeps the standard title.
PROGRESSWINDOW::PROGRESSWINDOW(QWidget* owner, const QVariantList& settings) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("ProgressWindow"));
    ODCPROGRESSBAR = DialogResource::control<QProgressBar>(this, QStringLiteral("PROGRESSBAR"));
    ODCGROUPBOX1 = DialogResource::control<QGroupBox>(this, QStringLiteral("GROUPBOX1"));
    ODCPROGRESSTEXT = DialogResource::control<QLabel>(this, QStringLiteral("PROGRESSTEXT"));
    setWindowTitle(QStringLiteral("Διαδικασία Σε Εξέλιξη"));
    setObjectName(QStringLiteral("PROGRESSWINDOW"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Places the window 50 pixels right of and 10 below the owner's top left corner, converted to
    // screen coordinates.
    if (owner)
        move(owner->mapToGlobal(QPoint(50, 10)));
    // Opened without its first three settings it starts at 1, 0 and 100.
    NDUNITSIZE = settings.size() > 0 ? settings.at(0).toInt() : 1;
    NDPOSITION = settings.size() > 1 ? settings.at(1).toInt() : 0;
    NDRANGE = settings.size() > 2 ? settings.at(2).toInt() : 100;
    // Called without values it uses the three fields just set, so it has to follow them.
    RESETPROGRESS();
    if (settings.size() > 3 && !settings.at(3).isNull())
        setWindowTitle(settings.at(3).toString());
    ODCPROGRESSTEXT->setText(settings.size() > 4 ? settings.at(4).toString() : QString());
    ODCPROGRESSBAR->show();
}

// A list that is given replaces all three numbers, and entries missing from it count as 0. An
// empty list goes back to the opening settings.
void PROGRESSWINDOW::RESETPROGRESS(const QVariantList& values)
{
    const bool given = !values.isEmpty();
    unitSize = given ? values.value(0).toInt() : NDUNITSIZE;
    const int position = given ? values.value(1).toInt() : NDPOSITION;
    const int end = given ? values.value(2).toInt() : NDRANGE;
    // The range starts at 1, so an end of 0 or less is raised to 1 to keep it valid.
    ODCPROGRESSBAR->setRange(1, qMax(1, end));
    // QProgressBar ignores a value outside its range, so the position is brought inside: the
    // default 0 in a range up to 100 is shown as 1.
    ODCPROGRESSBAR->setValue(qBound(1, position, qMax(1, end)));
}
