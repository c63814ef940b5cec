/*
 * Gives each field its own way to be filled: today's date, a file or folder dialog, a search by
 * the owner window, or a running timer. The user's key, double-click or menu choice starts the
 * action, and the result goes into the field through setControlValue. Date and dialog choices also
 * set the modified flag, so they count as the user's own edits. The timer field adds up finished
 * runs in NELAPSEDSECONDS and measures the current one from FSTARTSECONDS.
 */
#include "controls/PurposeEdits.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QTime>
#include <QTimerEvent>
#include <cmath>

#include "controls/ControlOwner.h"
#include "core/ClassRegistry.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "fields/FieldCatalogue.h"

// Dividing by 1000.0 keeps the milliseconds as a fraction, which the two-decimal style of the
// timer uses.
std::function<double()> TIMERSLE::now = [] {
    return practiceNow().time().msecsSinceStartOfDay() / 1000.0;
};

DATESLE::DATESLE(QWidget* owner) : RIGHTSLE(owner) {
    setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("&Today"), this, &DATESLE::today)
        ->setStatusTip(QStringLiteral("Today's Date"));
    m_menu->addAction(QStringLiteral("&Calendar..."), this, &DATESLE::calendarCommand)
        ->setStatusTip(QStringLiteral("Open the calendar"));
    setControlValue(QDate());
    // The numbering starts at Sunday with 1. A locale whose week starts on another day leaves the
    // inherited value in place.
    const Qt::DayOfWeek first = QLocale().firstDayOfWeek();
    if (first == Qt::Monday)
        FIRSTDAYOFTHEWEEK = 2;
    else if (first == Qt::Sunday)
        FIRSTDAYOFTHEWEEK = 1;
}

void DATESLE::today() {
    setControlValue(practiceNow().date());
    // Set after the value, so nothing the value change does to the flag can undo it.
    setModified(true);
    Q_EMIT datePicked();
}

void DATESLE::calendarCommand() {
    openCalendar();
}

void DATESLE::keyReleaseEvent(QKeyEvent* event) {
    // A held key sends repeated releases; skipping these sets the date once, at the real release.
    // A read-only field passes the key on to the base class.
    if (!isReadOnly() && event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        today();
        return;
    }
    RIGHTSLE::keyReleaseEvent(event); // F4: the calendar
}

void DATESLE::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
}

FILESLE::FILESLE(QWidget* owner) : RIGHTSLE(owner) {}

void FILESLE::SHOWFILEDIALOG() {
    QFileDialog dialog(window(), STITLE);
    dialog.setAcceptMode(NDIALOGTYPE == 1 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening accepts only a file that exists; saving may name a new one.
    if (NDIALOGTYPE == 1)
        dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    if (XFILTER.isEmpty()) {
        filters << QStringLiteral("All Files (*.*)");
    } else {
        // The pattern *.txt with the description Text becomes "Text (*.txt)". A pattern without a
        // description serves as its own: "*.txt (*.txt)".
        for (int i = 0; i < XFILTER.size(); ++i)
            filters << QStringLiteral("%1 (%2)").arg(XFILTERDESC.value(i, XFILTER.at(i)),
                                                     XFILTER.at(i));
    }
    dialog.setNameFilters(filters);
    // A file already in the field decides where the dialog starts; SINITDIR counts only for an
    // empty field.
    const QString current = text().trimmed();
    if (!current.isEmpty())
        dialog.selectFile(current);
    else if (!SINITDIR.isEmpty())
        dialog.setDirectory(SINITDIR);
    if (runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty() &&
        !dialog.selectedFiles().first().isEmpty()) {
        setControlValue(dialog.selectedFiles().first());
        setModified(true);
    }
    // The focus returns to the field after a cancel too.
    setFocus();
}

void FILESLE::mouseDoubleClickEvent(QMouseEvent*) {
    SHOWFILEDIALOG();
}

PBFILESLE::PBFILESLE(QWidget* owner) : FILESLE(owner) {
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}

FOLDERSLE::FOLDERSLE(QWidget* owner) : RIGHTSLE(owner) {}

void FOLDERSLE::SHOWFOLDERDIALOG() {
    QString start = text();
    // Only trailing spaces are dropped; leading ones stay part of the path.
    while (start.endsWith(u' '))
        start.chop(1);
    // XSTARTFOLDER is updated even if the dialog is then cancelled. An empty field starts at the
    // root.
    XSTARTFOLDER = start.isEmpty() ? QStringLiteral("/") : start;
    QFileDialog dialog(window(), XTITLE, XSTARTFOLDER);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty() &&
        !dialog.selectedFiles().first().isEmpty()) {
        XSTARTFOLDER = dialog.selectedFiles().first();
        setControlValue(XSTARTFOLDER);
        setModified(true);
    }
    setFocus();
}

void FOLDERSLE::mouseDoubleClickEvent(QMouseEvent*) {
    SHOWFOLDERDIALOG();
}

PBFOLDERSLE::PBFOLDERSLE(QWidget* owner) : FOLDERSLE(owner) {
    ASSIGNIMAGE(QStringLiteral("rsle_FOLDUP"));
}

SEARCHSLE::SEARCHSLE(QWidget* owner) : RIGHTSLE(owner) {
    SYMMETHOD = QStringLiteral("sleSearch");
    ASSIGNIMAGE(QStringLiteral("rsle_MAGNIFUP"));
}

void SEARCHSLE::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget* owner = ownerWindowOf(this);
    const QByteArray method = SYMMETHOD.toLatin1();
    // The lookup needs the exact signature, such as sleSearch(QObject*,QString), and finds only
    // methods known to Qt's meta-object. A read-only field, or a window without the method, gets
    // the normal double-click.
    if (!isReadOnly() && owner &&
        owner->metaObject()->indexOfMethod(method + "(QObject*,QString)") >= 0) {
        // Must be set before the call: the direct connection runs the search before invokeMethod
        // returns.
        LSENDFROMBUTTON = false;
        QMetaObject::invokeMethod(owner, method.constData(), Qt::DirectConnection,
                                  Q_ARG(QObject*, this), Q_ARG(QString, text()));
        return;
    }
    RIGHTSLE::mouseDoubleClickEvent(event);
}

TIMERSLE::TIMERSLE(QWidget* owner) : RIGHTSLE(owner) {}

TIMERSLE::~TIMERSLE() {
    if (NTIMERID)
        killTimer(NTIMERID);
}

void TIMERSLE::START() {
    // A second start is ignored, so the run keeps its first starting point.
    if (NTIMERID)
        return;
    NTIMERID = startTimer(NINTERVAL);
    FSTARTSECONDS = now();
}

void TIMERSLE::STOP() {
    if (!NTIMERID)
        return;
    killTimer(NTIMERID);
    NTIMERID = 0;
    // Each run adds whole seconds only: runs of 12.7 and 5.6 seconds add up to 17.
    NELAPSEDSECONDS += int(std::trunc(now() - FSTARTSECONDS));
}

void TIMERSLE::RESET() {
    // Stopping adds the current run to the total, so it has to come before the total is cleared.
    STOP();
    FSTARTSECONDS = 0;
    NELAPSEDSECONDS = 0;
    setControlValue(0);
}

void TIMERSLE::SLETIMER() {
    // A stopped timer has no current run and shows just the total. With 30 seconds stored and a
    // run of 65.4, style 1 shows 95, style 2 shows 1 and style 3 shows 1.59.
    const double run = NTIMERID ? now() - FSTARTSECONDS : 0;
    const int seconds = int(std::trunc(run)) + NELAPSEDSECONDS;
    switch (NSTYLE) {
    case 0:
        setControlValue(practiceNow().toString(QStringLiteral("HH:mm:ss")));
        break;
    case 1:
        setControlValue(seconds);
        break;
    case 2:
        setControlValue(seconds / 60);
        break;
    case 3:
        setControlValue(QString::number((NELAPSEDSECONDS + run) / 60.0, 'f', 2));
        break;
    default:
        break;
    }
}

void TIMERSLE::timerEvent(QTimerEvent* event) {
    if (event->timerId() == NTIMERID)
        SLETIMER();
    RIGHTSLE::timerEvent(event);
}

TOLVARIN_REGISTER_CLASS(DATESLE, RIGHTSLE, QWidget)
TOLVARIN_REGISTER_CLASS(FILESLE, RIGHTSLE, QWidget)
TOLVARIN_REGISTER_CLASS(PBFILESLE, FILESLE, QWidget)
TOLVARIN_REGISTER_CLASS(FOLDERSLE, RIGHTSLE, QWidget)
TOLVARIN_REGISTER_CLASS(PBFOLDERSLE, FOLDERSLE, QWidget)
TOLVARIN_REGISTER_CLASS(SEARCHSLE, RIGHTSLE, QWidget)
TOLVARIN_REGISTER_CLASS(TIMERSLE, RIGHTSLE, QWidget)
