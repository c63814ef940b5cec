/*
 * Shows the progress window of the online update and drives the update engine that it owns. One
 * class serves both runs: the attempt in the installed program, which ends by starting a copy, and
 * the detect run in that copy, chosen by LDETECT. POSTINIT creates the engine and hands control to
 * it; the engine calls SHOW, whose queued click on the hidden run button leads back into RUNBUTTON
 * and from there into the engine's steps. While these run, the engine reports each one through the
 * step methods, which update a row's icon and text. The flag m_running blocks a second run and
 * keeps the window open, and the global GLCONTINUE carries the user's break to the download.
 */
#include "update/OnlineUpdateDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "core/ApplicationControl.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "dialogs/ProgressBars.h"
#include "gui/CloseBox.h"
#include "gui/DialogResource.h"
#include "gui/ElidedText.h"
#include "gui/IconClasses.h"
#include "maintenance/StepStateIcon.h"
#include "menus/controls/HostedControls.h"

namespace {

// The entries are in the order of the row numbers and must stay so. Each is joined to ICON_ and
// TEXT_ to find the two labels of a row in the dialog resource.
const char* const kRowNames[DLGONLINEUPDATE::RowCount] = {
    "INTERNET_CHECK", "FTP_CONNECT_CHECK", "UPDATE_AVAILABLE", "COPY_FILES",  "DOWNLOAD_PROGRAM",
    "EXTRACT_PROGRAM", "DOWNLOAD_INSTALLER", "EXTRACT_INSTALLER", "BACKUP", "SCRIPTS"};

struct RowText {
    const char* greek;
    const char* english;
};

// Same order as the row names. Texts that end in a space are the ones that setStep may continue
// with a folder or file name.
const RowText kRowTexts[DLGONLINEUPDATE::RowCount] = {
    {"Ελεγχος σύνδεσης internet", "Checking internet connection"},
    {"Σύνδεση με τον FTP server της Velto", "Connecting with Velto FTP server"},
    {"Αναζήτηση διαθέσιμης αναβάθμισης", "Checking for available update"},
    {"Δημιουργία προσωρινού φακελου αναβάθμισης στο ", "Creating temporary update folder at "},
    {"Λήψη του αρχείου αναβάθμισης ", "Downloading update file "},
    {"Extract του αρχείου αναβάθμισης ", "Extracting update files from "},
    {"Λήψη του αρχείου installer ", "Downloading installer file "},
    {"Extract του αρχείου installer ", "Extracting installer files from "},
    {"Λήψη Backup SQL Δεδομένων", "Backup SQL Data"},
    {"Εκτέλεση SQL Scripts", "Execute SQL Scripts"},
};

QString rowText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

// Puts `replacement` where the resource's placeholder stands and drops the placeholder.
template <class T> T* replacePlaceholder(QWidget* dialog, QWidget* placeholder, T* replacement) {
    // Name, geometry and font are all read from the placeholder, so it can be deleted only after
    // these three lines.
    replacement->setObjectName(placeholder->objectName());
    replacement->setGeometry(placeholder->geometry());
    replacement->setFont(placeholder->font());
    delete placeholder;
    Q_UNUSED(dialog)
    return replacement;
}

} // namespace

// Builds the controls only; the engine does not exist until POSTINIT, so the methods that can run
// before it test OENGINE.
DLGONLINEUPDATE::DLGONLINEUPDATE(QWidget* owner, bool detect, UpdateProgram program)
    : QDialog(owner), LDETECT(detect), m_program(std::move(program)) {
    DialogResource::build(this, QStringLiteral("DLGOnlineUpdate"));
    using DialogResource::control;
    for (int row = 0; row < RowCount; ++row) {
        m_icons[row] = control<QLabel>(this, QStringLiteral("ICON_") + QLatin1String(kRowNames[row]));
        m_texts[row] = control<QLabel>(this, QStringLiteral("TEXT_") + QLatin1String(kRowNames[row]));
        m_states[row] = -1;
    }
    if (const auto icon = createIcon(QStringLiteral("ONLINE_UPDATE_ICON")))
        control<QLabel>(this, QStringLiteral("FIXEDICON1"))->setPixmap(icon->icon.pixmap(32, 32));
    ODCPROGRESSBARINFO = replacePlaceholder(this, control<QProgressBar>(this, QStringLiteral("PROGRESSBARINFO")),
                                            new VELTOPROGRESSBAR(this));
    ODCGIF = replacePlaceholder(this, control<QLabel>(this, QStringLiteral("GIF")), new VELTOANIMATEDGIF(this));
    m_run = control<QPushButton>(this, QStringLiteral("RUNBUTTON"));
    m_break = control<QPushButton>(this, QStringLiteral("BREAKBUTTON"));
    // The run button is never shown to the user; SHOW clicks it from code to start the run.
    m_run->hide();
    m_run->setAutoDefault(false);
    // Without auto default, pressing Enter in the dialog cannot trigger the break button by
    // accident.
    m_break->setAutoDefault(false);
    connect(m_run, &QPushButton::clicked, this, &DLGONLINEUPDATE::RUNBUTTON);
    connect(m_break, &QPushButton::clicked, this, &DLGONLINEUPDATE::BREAKBUTTON);
    m_baseCaption = QStringLiteral("Velto Online Update");
    setWindowTitle(m_baseCaption);
}

DLGONLINEUPDATE::~DLGONLINEUPDATE() = default;

// The engine must be set up and linked to this window before the captions and steps, because both
// read their texts from it. DETECT and ATTEMPT come last: in an update run DETECT shows the window
// modally and returns only after the run is over.
void DLGONLINEUPDATE::POSTINIT(const QStringList& arguments) {
    ODCGIF->VELTOANIMATEDGIFINIT();
    OENGINE = std::make_unique<VELTOONLINEUPDATE>(m_program);
    OENGINE->SETUP(AppSettings.applicationId, false, false);
    OENGINE->ODIALOG = this;
    OENGINE->LDETECT = LDETECT;
    if (!AppSettings.sqlStorage)
        HIDESQLBACKUPANDSCRIPTS();
    SETCAPTIONS();
    SHOWHIDEPROGRESS(false);
    if (LDETECT) {
        SHOW_DETECT_STEPS();
        OENGINE->PARAMS_GET(arguments);
        OENGINE->DETECT();
    } else {
        SHOW_ATTEMPT_STEPS();
        OENGINE->ATTEMPT();
    }
}

// Called again from SHOW, because the versions may be known only after the engine has read its
// parameters. With 5.1 and 5.2 the title becomes "Velto Online Update from Ver 5.1 to Ver 5.2".
void DLGONLINEUPDATE::SETCAPTIONS() {
    m_break->setText(rowText("Διακοπή", "Break"));
    QString caption = m_baseCaption;
    if (OENGINE && !OENGINE->CVERSION_UPDATE.isEmpty())
        caption += QStringLiteral(" from Ver ") + OENGINE->CVERSION_CURRENT + QStringLiteral(" to Ver ") +
                   OENGINE->CVERSION_UPDATE;
    setWindowTitle(caption);
}

// States outside -1 to 2 give an empty class name, and setStep then clears the icon.
QString DLGONLINEUPDATE::UPDATE_STEP_GET_ICON(int state) {
    return state >= -1 && state <= 2 ? stepStateIconClass(state) : QString();
}

// Central update of one row; the step methods only choose row and state. The fixed words and the
// path are kept apart so that only the path is shortened on the screen. The flag upToDate matters
// for the two installer rows alone, where it overrides the given state with done.
void DLGONLINEUPDATE::setStep(int row, int state, bool upToDate) {
    if (row == DownloadInstaller || row == ExtractInstaller) {
        if (upToDate)
            state = 1;
    }
    m_states[row] = state;
    const QString iconClass = UPDATE_STEP_GET_ICON(state);
    const auto icon = iconClass.isEmpty() ? std::nullopt : createIcon(iconClass);
    m_icons[row]->setPixmap(icon ? icon->icon.pixmap(16, 16) : QPixmap());
    QString text = rowText(kRowTexts[row].greek, kRowTexts[row].english);
    QString path; // a folder or file named after the words
    const VELTOONLINEUPDATE* engine = OENGINE.get();
    switch (row) {
    case CopyFiles:
        path = engine ? engine->CVELTOFOLDERPATH : QString();
        break;
    case DownloadProgram:
    case ExtractProgram:
        // Before the step starts the row shows only its words; the file name joins them from state
        // 0 on.
        if (state != -1 && engine)
            path = engine->CDOWNLOADPROGRAMFILE;
        break;
    case DownloadInstaller:
    case ExtractInstaller:
        if (upToDate)
            text = (row == DownloadInstaller
                        ? rowText("Λήψη του αρχείου installer - Είναι ενημερωμένος στην έκδοση ",
                                  "Downloading installer file - Ιs updated in version ")
                        : rowText("Extract του αρχείου installer - Είναι ενημερωμένος στην έκδοση ",
                                  "Extracting installer files - Is updated in version ")) +
                   (engine ? engine->CINSTALLERVEROLD : QString());
        else if (row == ExtractInstaller && state == 1)
            text = rowText("Ο Installer ενημερώθηκε στην έκδοση ", "Installer updated in version ") +
                   (engine ? engine->CINSTALLERVERNEW : QString());
        else
            path = engine ? engine->CDOWNLOADINSTALLERFILE : QString();
        break;
    case Backup:
        // The backup file is named only once the step has ended and the engine holds a path, so a
        // failed backup without one keeps the plain text.
        if (state > 0 && engine && !engine->CSQLBACKUPFILE.isEmpty()) {
            text += rowText(" στο αρχείο ", " to the file ");
            path = engine->CSQLBACKUPFILE;
        }
        break;
    default:
        break;
    }
    // A long temporary path would run past the row: it loses its middle on
    // the screen and shows whole as the row's tool tip.
    QLabel* label = m_texts[row];
    m_full[row] = text + path;
    label->setText(elidedPathText(label->fontMetrics(), label->contentsRect().width(), text, path));
    label->setToolTip(m_full[row]);
    VELTOEXECWHILEEVENT();
}

QString DLGONLINEUPDATE::stepText(int row) const {
    return m_full[row];
}

void DLGONLINEUPDATE::SHOW_ATTEMPT_STEPS() {
    for (int row = 0; row < RowCount; ++row)
        setStep(row, row <= UpdateAvailable ? 1 : -1);
    VELTOEXECWHILEEVENT();
}

// One row more than in the attempt is already done: this run takes place in the copy, so the
// copying of files lies behind it.
void DLGONLINEUPDATE::SHOW_DETECT_STEPS() {
    for (int row = 0; row < RowCount; ++row)
        setStep(row, row <= CopyFiles ? 1 : -1);
    VELTOEXECWHILEEVENT();
}

// Only the widgets are hidden; setStep still keeps the state and text of these rows.
void DLGONLINEUPDATE::HIDESQLBACKUPANDSCRIPTS() {
    for (int row : {int(Backup), int(Scripts)}) {
        m_icons[row]->hide();
        m_texts[row]->hide();
    }
}

// The break button is visible together with the progress bar, so the user can interrupt only while
// a download is going on.
void DLGONLINEUPDATE::SHOWHIDEPROGRESS(bool show) {
    ODCPROGRESSBARINFO->setVisible(show);
    m_break->setVisible(show);
    if (show)
        m_break->setFocus();
    VELTOEXECWHILEEVENT();
}

void DLGONLINEUPDATE::GIF_START() {
    ODCGIF->VELTOSTART();
    VELTOEXECWHILEEVENT();
}

void DLGONLINEUPDATE::GIF_STOP() {
    ODCGIF->VELTOSTOP();
    VELTOEXECWHILEEVENT();
}

void DLGONLINEUPDATE::SHOW(int) {
    SETCAPTIONS();
    m_shown = true;
    // The run starts as soon as the shown dialog handles its events.
    QTimer::singleShot(0, m_run, [this] { m_run->click(); });
    // Blocks until the window is ended, which is why the click had to be queued before this call.
    // The timer is tied to m_run, so it does not fire if the button is gone.
    runModal(*this);
    VELTOEXECWHILEEVENT();
}

// The flag is cleared first so that the guard in closeEvent no longer refuses. Calling this again
// on a hidden window does nothing more, which matters because several paths end the window.
void DLGONLINEUPDATE::ENDWINDOW() {
    m_running = false;
    if (isVisible())
        done(QDialog::Rejected);
}

void DLGONLINEUPDATE::RUNBUTTON() {
    // Stops a second click from starting a nested run, and a click that comes before POSTINIT has
    // made the engine.
    if (m_running || !OENGINE)
        return;
    m_running = true;
    GIF_START();
    ENABLECLOSEBOX(this, false);
    VELTOEXECWHILEEVENT();
    if (LDETECT) {
        SHOW_DETECT_STEPS();
        // This call ends the window and asks the application to quit by itself, so the close box
        // and the animation are not restored here.
        OENGINE->DETECT_RUN_FROM_DIALOG();
        m_running = false;
        return;
    }
    SHOW_ATTEMPT_STEPS();
    if (OENGINE->ATTEMPT_RUN_FROM_DIALOG()) {
        // The copy takes over; this program ends (only when the copy started).
        const bool started = OENGINE->RUNEXEWITHPARAMETERS();
        m_running = false;
        ENDWINDOW();
        if (started)
            VELTOAPPLQUIT();
        return;
    }
    // A failed attempt leaves the window open, so the close box is enabled again for the user to
    // leave.
    m_running = false;
    ODCGIF->VELTOSTOP();
    ENABLECLOSEBOX(this, true);
    VELTOEXECWHILEEVENT();
}

// Only raises the signal: download() reads GLCONTINUE after the transfer, reports the break and
// sets the flag again. m_running stays set, so the window still refuses to close until the run
// itself has ended.
void DLGONLINEUPDATE::BREAKBUTTON() {
    GLCONTINUE = false;
    ENABLECLOSEBOX(this, true);
    ODCGIF->VELTOSTOP();
    VELTOEXECWHILEEVENT();
}

void DLGONLINEUPDATE::CANCELBUTTON() {
    ENDWINDOW();
}

void DLGONLINEUPDATE::closeEvent(QCloseEvent* event) {
    // Nothing closes the window while a step runs.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void DLGONLINEUPDATE::keyPressEvent(QKeyEvent* event) {
    // QDialog answers Escape by rejecting the dialog, so the key needs its own guard beside the
    // one in closeEvent.
    if (event->key() == Qt::Key_Escape && m_running) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
