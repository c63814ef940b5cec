/*
 * Asks where a text printout goes and leaves the answer in public fields for the caller. Controls
 * come from a dialog resource and are looked up by name; SETOPTIONS may then narrow the choice
 * before the dialog is run. Pressing Print runs UPDATESETTINGS, which for a file may go on to
 * SELECTFILE, and the dialog closes only if that succeeds. The caller must look at LOKPRESSED
 * first, because the other fields can change even when the dialog is cancelled in the end.
 */
#include "printing/textmode/TxtPrintSettings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "platform/dbf/DbfTypes.h"

using DialogResource::control;

VELTOTXTPRINTSETTINGS::VELTOTXTPRINTSETTINGS(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("VeltoTXTPrintSettings"));
    m_printer = control<QRadioButton>(this, QStringLiteral("RADIOPRINTER"));
    m_screen = control<QRadioButton>(this, QStringLiteral("RADIOSCREEN"));
    m_file = control<QRadioButton>(this, QStringLiteral("RADIOFILE"));
    m_oem = control<QCheckBox>(this, QStringLiteral("CHECKOEM"));
    m_ansi = control<QCheckBox>(this, QStringLiteral("CHECKANSI"));
    m_print = control<QPushButton>(this, QStringLiteral("PRINTBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    // The check boxes stand on the group box's area but are not its buttons:
    // the radio buttons alone form the exclusive group.
    for (QRadioButton* radio : {m_printer, m_screen, m_file})
        connect(radio, &QRadioButton::toggled, this, [this] { PREVALIDATE(); });
    // The two boxes act as a pair with exactly one checked. setChecked does not emit clicked, so
    // the handlers do not set each other off.
    connect(m_ansi, &QCheckBox::clicked, this, [this] { m_oem->setChecked(!m_ansi->isChecked()); });
    connect(m_oem, &QCheckBox::clicked, this, [this] { m_ansi->setChecked(!m_oem->isChecked()); });
    connect(m_print, &QAbstractButton::clicked, this, [this] { PRINTBUTTON(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { CANCELBUTTON(); });
    VELTOTRANSLATE();
    SETUP();
    // Called directly as well, since setting a button that is already checked emits no toggled
    // signal.
    PREVALIDATE();
}

void VELTOTXTPRINTSETTINGS::SETUP()
{
    m_printer->setChecked(true);
    // The boxes start from the program's DBF code page setting, one the opposite of the other.
    m_ansi->setChecked(dbfsettings::ansi());
    m_oem->setChecked(!dbfsettings::ansi());
}

// The code page can be chosen for a file only. Disabled boxes keep their marks, so a choice
// survives a switch to another destination and back.
void VELTOTXTPRINTSETTINGS::PREVALIDATE()
{
    const bool file = m_file->isChecked();
    m_oem->setEnabled(file);
    m_ansi->setEnabled(file);
}

void VELTOTXTPRINTSETTINGS::SETOPTIONS(bool printer, bool screen, bool file)
{
    // Released all at once, then the first allowed one pressed.
    for (QRadioButton* radio : {m_printer, m_screen, m_file}) {
        // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so the
        // exclusiveness is lifted for the moment of release.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    m_file->setEnabled(file);
    m_screen->setEnabled(screen);
    m_printer->setEnabled(printer);
    if (!file)
        LSELECTFILE = false;
    // printer false, screen and file true presses the screen button. With none allowed, nothing is
    // pressed and the focus stays.
    QRadioButton* first = printer ? m_printer : screen ? m_screen : file ? m_file : nullptr;
    if (first) {
        first->setChecked(true);
        first->setFocus();
    }
    PREVALIDATE();
}

// True lets the dialog close. The code page follows the program setting for the printer, is never
// ANSI for the screen and comes from the check box for a file.
bool VELTOTXTPRINTSETTINGS::UPDATESETTINGS()
{
    if (m_printer->isChecked()) {
        NDESTINATION = 1;
        LANSI = dbfsettings::ansi();
        return true;
    }
    if (m_screen->isChecked()) {
        NDESTINATION = 2;
        LANSI = false;
        return true;
    }
    if (m_file->isChecked()) {
        NDESTINATION = 3;
        LANSI = m_ansi->isChecked();
        // With LSELECTFILE off no name is asked for and CEXPORTFILE stays as it is. A cancelled
        // file dialog returns false and leaves this dialog open.
        return LSELECTFILE ? SELECTFILE() : true;
    }
    return true;
}

// Asks until the user cancels, names a new file or agrees to replace an existing one. Refusing the
// replacement opens a fresh file dialog.
bool VELTOTXTPRINTSETTINGS::SELECTFILE()
{
    for (;;) {
        QFileDialog dialog(this, GLFORCEENGLISH ? QStringLiteral("Save as") : QStringLiteral("Αποθήκευση Αρχείου σαν"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, in the program's words
        dialog.setNameFilter(QStringLiteral("*.TXT"));
        dialog.selectFile(QStringLiteral("*.TXT"));
        // Without this, cancelling after a refused name would still return that name.
        CEXPORTFILE.clear();
        if (runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            CEXPORTFILE = dialog.selectedFiles().first();
        if (CEXPORTFILE.isEmpty())
            return false;
        if (!QFileInfo::exists(CEXPORTFILE))
            return true;
        const bool yes = MSGBOX(GLFORCEENGLISH ? QStringLiteral("File conflict") : QStringLiteral("Πρόβλημα Aρχείου"),
                                GLFORCEENGLISH ? QStringLiteral("A file with the same name already exists. Do you want "
                                                            "to delete this file ?")
                                           : QStringLiteral("Υπάρχει ήδη αρχείο με το όνομα που επιλέξατε. Θέλετε να "
                                                            "διαγραφεί ;"),
                                QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                             .toBool();
        // Yes only accepts the name; the existing file is not deleted here.
        if (yes)
            return true;
    }
}

void VELTOTXTPRINTSETTINGS::PRINTBUTTON()
{
    if (UPDATESETTINGS()) {
        // Set just on this path. After choosing File, cancelling the file dialog and then pressing
        // Cancel, NDESTINATION is 3 but LOKPRESSED has not been set.
        LOKPRESSED = true;
        accept();
    }
}

void VELTOTXTPRINTSETTINGS::CANCELBUTTON()
{
    reject();
}

void VELTOTXTPRINTSETTINGS::VELTOTRANSLATE()
{
    // Otherwise the texts of the dialog resource stay.
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Printout Destination"));
    if (auto* group = control<QGroupBox>(this, QStringLiteral("RADIOGROUPOPTIONS")))
        group->setTitle(QStringLiteral("Options"));
    m_printer->setText(QStringLiteral("Printer"));
    m_screen->setText(QStringLiteral("Screen"));
    m_file->setText(QStringLiteral("File"));
    m_print->setText(QStringLiteral("Print"));
    m_cancel->setText(QStringLiteral("Cancel"));
}
