/*
 * Puts together the scan window whose output file the user names, adding stored settings, a folder
 * choice and file naming to the scan logic of ScanDialogBase. Construction binds the controls,
 * restores the settings and only then opens the scanner, which needs the stored device number.
 * Scanning just collects pages. OK checks that the scanner is idle and the folder exists, then the
 * base saves and calls back into NAMEFILE for the name and REGISTRYSAVE for the settings.
 */
#include "scanning/ManualScanning.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/RegistrySettings.h"
#include "gui/DialogResource.h"
#include "scanning/VeltoImaging.h"
#include "scanning/VeltoScanner.h"

TOLVARIN_REGISTER_CLASS(DDMANUALSCANNING, VELTODIALOG, QWidget)

DDMANUALSCANNING::DDMANUALSCANNING(QWidget* owner) : ScanDialogBase(owner) {
    bindControls(QStringLiteral("DDManualScanning"));
    setWindowTitle(QStringLiteral("Σάρωση εγγράφου ή αρχείου"));
    POSTINIT();
    SETCAPTIONS();
    // The type list must be filled before REGISTRYLOAD, because setSCANTYPE looks the stored value
    // up in it.
    PREPARESCANTYPES();
    REGISTRYLOAD();
    LOADSETTINGS();
    openScanner();
    LSCANNERINIT = true;
    LIMAGEINIT = true;
    // Setting the type from code does not emit the combo box's activated signal, so the format
    // buttons are adjusted here.
    if (SCANTYPE() != kSinglePage)
        controlScanType(true);
    m_scan->setFocus();
}

void DDMANUALSCANNING::SETCAPTIONS() {
    if (!GLFORCEENGLISH)
        return;
    englishCaptions();
}

void DDMANUALSCANNING::REGISTRYLOAD() {
    m_interface->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerNoUseInterface"), 0) != 0);
    setSCANTYPE(VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerScanType"), 0));
    const QString temporary = VELTOADDBACKSLASHTOPATHNAME(QDir::tempPath());
    setSCANFOLDER(VELTOGETSTRREGISTRYVALUE(QStringLiteral("ScannerScanFolder"), temporary, temporary));
    setFILEPREFIX(fileNameWord(
        VELTOGETSTRREGISTRYVALUE(QStringLiteral("ScannerFilePrefix"), QStringLiteral("Scan"), QStringLiteral("Scan"))));
    NCURRENTDEVICE = VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerCurrentDevice"), 0);
}

void DDMANUALSCANNING::REGISTRYSAVE() {
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerNoUseInterface"), CHECKINTERFACE() ? 1 : 0);
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerScanType"), SCANTYPE());
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerScanFolder"), SCANFOLDER());
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerFilePrefix"), FILEPREFIX());
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerCurrentDevice"), NCURRENTDEVICE);
}

void DDMANUALSCANNING::SCANBUTTON() {
    // No scanner chosen yet: the choice first, then the scan.
    if (SELECTEDSCANNER().isEmpty() && !refusedWhileBusy(false))
        SELECTSCANNERBUTTON();
    ScanDialogBase::SCANBUTTON();
}

bool DDMANUALSCANNING::NAMEFILE() {
    // The user may name a file that already exists, so writePages must not remove it as a
    // reservation when the write fails.
    m_reserved = false;
    return GENERATEMANUALLY(true, QString());
}

void DDMANUALSCANNING::OKBUTTON() {
    if (refusedWhileBusy(false))
        return;
    if (!scanFolderReady())
        return;
    saveAndEnd();
}

void DDMANUALSCANNING::SELECTFOLDERBUTTON() {
    const QString chosen = VELTOSELECTDIR(this, QString(), SCANFOLDER().trimmed());
    if (chosen.isEmpty())
        return;
    setSCANFOLDER(chosen);
    // Stored at once, so the choice survives Cancel; SCAN calls REGISTRYSAVE only on its saving
    // path.
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerScanFolder"), chosen);
}
