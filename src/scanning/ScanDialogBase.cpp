/*
 * Drives a scan dialog from device choice to saved file, leaving file naming, settings and the OK
 * action to the derived window. SCAN has two paths chosen by LPREVIEW: with it set, a scan is
 * started and the pages arrive later through the scanner's signals; without it, the pages held are
 * written to CSCANNEDFILE. NSELECTEDIMAGE is the 1-based page on show, 0 when there is none, and
 * is copied to the scanner before a picture is fetched. A derived constructor must call
 * bindControls first, then fill the scan types, read its settings and call openScanner.
 */
#include "scanning/ScanDialogBase.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "gui/DialogResource.h"
#include "menus/controls/BlinkingText.h"
#include "scanning/SelectScanner.h"
#include "scanning/VeltoImaging.h"
#include "scanning/VeltoScanner.h"

QString fileNameWord(const QString& word) {
    QString kept;
    // The letter test is Unicode-aware, so Greek letters stay. "My Scan.1" becomes "MyScan1", and
    // a word made only of other characters comes back empty.
    for (const QChar c : word.trimmed())
        if (c.isLetterOrNumber() || c == u'_' || c == u'-')
            kept += c;
    return kept;
}

ScanDialogBase::ScanDialogBase(QWidget* owner) : VELTODIALOG(owner) {}

void ScanDialogBase::bindControls(const QString& resource) {
    // The control pointers are null until this has run, and nearly every other method uses them
    // without a check.
    DialogResource::build(this, resource);
    using DialogResource::control;
    m_image = control<VELTOIMAGING>(this, QStringLiteral("IMAGE"));
    m_scanner = control<VELTOSCANNER>(this, QStringLiteral("SCANNER"));
    m_info = control<QLabel>(this, QStringLiteral("IMAGEINFO"));
    m_previous = control<QPushButton>(this, QStringLiteral("PREVIOUSIMAGEBUTTON"));
    m_next = control<QPushButton>(this, QStringLiteral("NEXTIMAGEBUTTON"));
    m_reset = control<QPushButton>(this, QStringLiteral("DELETEIMAGEBUTTON"));
    m_scan = control<QPushButton>(this, QStringLiteral("SCANBUTTON"));
    m_device = control<QLineEdit>(this, QStringLiteral("SELECTEDSCANNER"));
    m_chooseDevice = control<QPushButton>(this, QStringLiteral("SELECTSCANNERBUTTON"));
    m_interface = control<QCheckBox>(this, QStringLiteral("CHECKINTERFACE"));
    m_type = control<QComboBox>(this, QStringLiteral("SCANTYPE"));
    m_folder = control<QLineEdit>(this, QStringLiteral("SCANFOLDER"));
    m_chooseFolder = control<QPushButton>(this, QStringLiteral("SELECTFOLDERBUTTON"));
    m_prefix = control<QLineEdit>(this, QStringLiteral("FILEPREFIX"));
    m_pdf = control<QRadioButton>(this, QStringLiteral("RADIOPDF"));
    m_bmp = control<QRadioButton>(this, QStringLiteral("RADIOBMP"));
    m_jpg = control<QRadioButton>(this, QStringLiteral("RADIOJPG"));
    m_tiff = control<QRadioButton>(this, QStringLiteral("RADIOTIFF"));
    m_scanning = control<BLINKINGFIXEDTEXT>(this, QStringLiteral("TXTSCANNING"));
    // Both fields only display a value: the device name comes from the scanner and the folder from
    // a folder dialog, so typing is blocked.
    m_device->setReadOnly(true);
    m_device->setFocusPolicy(Qt::NoFocus);
    m_folder->setReadOnly(true);
    m_folder->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_scan->font();
    bold.setBold(true);
    m_scan->setFont(bold);
    QFont italic = m_scanning->font();
    italic.setItalic(true);
    m_scanning->setFont(italic);

    // Some of these slots are virtual. Calling them through a member pointer still dispatches
    // virtually, so a derived SCANBUTTON or OKBUTTON is the one that runs.
    const std::pair<QPushButton*, void (ScanDialogBase::*)()> buttons[] = {
        {m_previous, &ScanDialogBase::PREVIOUSIMAGEBUTTON}, {m_next, &ScanDialogBase::NEXTIMAGEBUTTON},
        {m_reset, &ScanDialogBase::DELETEIMAGEBUTTON},       {m_scan, &ScanDialogBase::SCANBUTTON},
        {m_chooseDevice, &ScanDialogBase::SELECTSCANNERBUTTON}, {m_chooseFolder, &ScanDialogBase::SELECTFOLDERBUTTON},
        {control<QPushButton>(this, QStringLiteral("OKBUTTON")), &ScanDialogBase::OKBUTTON},
        {control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &ScanDialogBase::CANCELBUTTON}};
    for (const auto& [button, slot] : buttons)
        connect(button, &QPushButton::clicked, this, slot);
    // The activated signal comes from a user's choice, not from setCurrentIndex. Code that sets
    // the type itself must therefore call controlScanType on its own.
    connect(m_type, qOverload<int>(&QComboBox::activated), this, [this] { LISTBOXSELECT(); });
    connect(m_scanner, &VELTOSCANNER::SCANNERONACQUIRE, this, &ScanDialogBase::SCANNERONACQUIRE);
    connect(m_scanner, &VELTOSCANNER::SCANNERONCANCEL, this, &ScanDialogBase::SCANNERONCANCEL);
    connect(m_scanner, &VELTOSCANNER::SCANNERONFINISH, this, &ScanDialogBase::SCANNERONFINISH);
    connect(m_image, &VELTOIMAGING::doubleClicked, this, &ScanDialogBase::IMAGEDBLCLICK);
}

int ScanDialogBase::SCANTYPE() const {
    return m_type->currentData().toInt();
}

void ScanDialogBase::setSCANTYPE(int type) {
    // findData returns -1 for a value that is not in the list, such as an outdated setting of 7;
    // the first entry, the single page, is then taken. The list has to be filled by
    // PREPARESCANTYPES beforehand, or there is nothing to select.
    const int index = m_type->findData(type);
    m_type->setCurrentIndex(index >= 0 ? index : 0);
}

QString ScanDialogBase::SCANFOLDER() const {
    return m_folder->text();
}

void ScanDialogBase::setSCANFOLDER(const QString& folder) {
    m_folder->setText(folder);
}

QString ScanDialogBase::FILEPREFIX() const {
    return m_prefix->text();
}

void ScanDialogBase::setFILEPREFIX(const QString& prefix) {
    m_prefix->setText(prefix);
}

QString ScanDialogBase::SELECTEDSCANNER() const {
    return m_device->text();
}

bool ScanDialogBase::CHECKINTERFACE() const {
    return m_interface->isChecked();
}

scanner::FileFormat ScanDialogBase::SCANOPTIONSGROUP() const {
    if (m_bmp->isChecked())
        return scanner::FileFormat::Bmp;
    if (m_jpg->isChecked())
        return scanner::FileFormat::Jpg;
    if (m_tiff->isChecked())
        return scanner::FileFormat::Tiff;
    return scanner::FileFormat::Pdf;
}

void ScanDialogBase::setSCANOPTIONSGROUP(scanner::FileFormat format) {
    QRadioButton* pressed = format == scanner::FileFormat::Bmp    ? m_bmp
                            : format == scanner::FileFormat::Jpg  ? m_jpg
                            : format == scanner::FileFormat::Tiff ? m_tiff
                                                                  : m_pdf;
    pressed->setChecked(true);
}

void ScanDialogBase::PREPARESCANTYPES() {
    // The type number travels as item data, so SCANTYPE depends neither on the language of the
    // text nor on its position in the list.
    ASCANTYPES = {{greekOrEnglish(QStringLiteral("ΑΠΛΗ ΣΑΡΩΣΗ ΜΙΑΣ ΣΕΛΙΔΑΣ"), QStringLiteral("SINGLE PAGE SCAN")),
                   kSinglePage},
                  {greekOrEnglish(QStringLiteral("ΠΟΛΛΑΠΛΗ ΣΑΡΩΣΗ ΣΕΛΙΔΩΝ ΜΙΑ ΠΡΟΣ ΜΙΑ (ΜΟΝΟ PDF, TIFF)"),
                                  QStringLiteral("MULTIPLE PAGE SCAN (ONLY PDF, TIFF)")),
                   kPageByPage},
                  {QStringLiteral("AUTO FEEDER"), kFeeder}};
    // Clearing also drops the current choice, so setSCANTYPE has to come after this method.
    m_type->clear();
    for (const auto& [text, value] : ASCANTYPES)
        m_type->addItem(text, value);
}

void ScanDialogBase::LOADSETTINGS() {
    LOKPRESSED = false;
    LPREVIEW = false;
    CSCANNEDFILE.clear();
    m_pdf->setChecked(true);
}

void ScanDialogBase::LOADCOMOBJECTS() {
    m_scanner->VELTOSCANNERINIT();
    m_image->VELTOIMAGEINIT();
}

void ScanDialogBase::openScanner() {
    // The scanner is initialised before it is asked for a device name, and NCURRENTDEVICE must
    // already hold the stored choice. What follows brings the window to its state without pages.
    LOADCOMOBJECTS();
    m_scanner->CurrentDevice = NCURRENTDEVICE;
    m_device->setText(m_scanner->DeviceName(NCURRENTDEVICE));
    m_info->clear();
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    m_reset->setEnabled(false);
    NSELECTEDIMAGE = 0;
    m_scanning->BLINKING(false);
    m_scanning->hide();
}

// Called when the scan type is set or changed. A single page can go to every format and keeps the
// one pressed. A series falls back to PDF, and TIFF stays available only when tiffForPages is
// true.
void ScanDialogBase::controlScanType(bool tiffForPages) {
    if (SCANTYPE() == kSinglePage) {
        for (QRadioButton* radio : {m_bmp, m_jpg, m_tiff})
            radio->setEnabled(true);
        return;
    }
    // PDF is pressed before the others are disabled, so that a disabled format does not remain the
    // chosen one.
    m_pdf->setChecked(true);
    m_bmp->setEnabled(false);
    m_jpg->setEnabled(false);
    m_tiff->setEnabled(tiffForPages);
}

// SCAN locks the choice once a scan has started, because pages held and pages still to come depend
// on the same type and device. Reset releases it, and so does a cancelled scan that leaves no
// page.
void ScanDialogBase::lockScannerChoice(bool locked) {
    for (QWidget* control : {static_cast<QWidget*>(m_chooseDevice), static_cast<QWidget*>(m_type),
                             static_cast<QWidget*>(m_interface)})
        SETREADONLY(control, locked);
}

// Brings buttons and page counter in line with the scanner's image count; call it after each
// change of the pages or of NSELECTEDIMAGE. Page 2 of 3 shows as "2/3", and the minimum keeps the
// first number from exceeding the count.
void ScanDialogBase::SCANNERCONTROLS() {
    const int count = m_scanner->ImageCount();
    m_previous->setEnabled(count > 1);
    m_next->setEnabled(count > 1);
    if (SCANTYPE() == kSinglePage || count == 0) {
        m_scan->setText(QStringLiteral("Scan..."));
        m_info->clear();
        m_reset->setEnabled(false);
        return;
    }
    m_info->setText(QStringLiteral("Σελίδα ") + QString::number(std::min(NSELECTEDIMAGE, count)) +
                    QLatin1Char('/') + QString::number(count));
    m_reset->setEnabled(true);
    m_scan->setText(QStringLiteral("Scan Next..."));
}

bool ScanDialogBase::scanFolderReady() {
    const QString folder = SCANFOLDER().trimmed();
    if (!folder.isEmpty() && VELTODIREXISTS(folder))
        return true;
    if (folder.isEmpty())
        warn(QStringLiteral("Πρέπει πρώτα να επιλέξετε φάκελο, για την αποθήκευση της σάρωσης."),
             QStringLiteral("You must first choose a folder to save your scan."));
    else
        warn(QStringLiteral("Ο φάκελος που επιλέξατε για την αποθήκευση της σάρωσης δεν υπάρχει. Παρακαλώ "
                            "επιλέξτε έναν νέο φάκελο."),
             QStringLiteral("The chosen folder to save your scan does not exist. Please choose a new folder."));
    // With the field emptied, the next attempt reports that a folder must be chosen instead of
    // repeating that this one does not exist.
    setSCANFOLDER(QString());
    return false;
}

void ScanDialogBase::saveAndEnd() {
    // No page shown, nothing to save: nothing is written and nothing linked.
    if (!m_image->hasPicture() || m_scanner->ImageCount() == 0) {
        warn(QStringLiteral("Δεν έχετε κάνει scan."), QStringLiteral("You haven’t run a scan."));
        return;
    }
    // Selects the writing path of SCAN. If naming is cancelled or the write fails, SCAN returns
    // false and the dialog stays open with LOKPRESSED unset.
    LPREVIEW = false;
    if (SCAN()) {
        LOKPRESSED = true;
        accept();
    }
}

void ScanDialogBase::englishCaptions() {
    using DialogResource::control;
    setWindowTitle(QStringLiteral("Scan Document or File"));
    const char* const captions[][2] = {{"TEXTSELECTEDSCANNER", "Scanner"},
                                       {"TEXTSCANTYPE", "Scan Type"},
                                       {"TEXTSCANFOLDER", "Scan folder"},
                                       {"TEXTFILEPREFIX", "File prefix"},
                                       {"TEXTSCANSAVETYPE", "The document will be saves as"}};
    for (const auto& c : captions)
        control<QLabel>(this, QLatin1String(c[0]))->setText(QLatin1String(c[1]));
    control<QGroupBox>(this, QStringLiteral("SCANFILEOPTIONSGROUP"))->setTitle(QStringLiteral("Scan file options"));
    control<QGroupBox>(this, QStringLiteral("SCANOPTIONSGROUP"))->setTitle(QStringLiteral("Save Settings"));
    m_interface->setText(QStringLiteral("Bypass Scanner Interface"));
    control<QPushButton>(this, QStringLiteral("OKBUTTON"))->setText(QStringLiteral("OK - Save File"));
    control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}

void ScanDialogBase::warn(const QString& greek, const QString& english) {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!"), QStringLiteral("Caution!")), greekOrEnglish(greek, english),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// The flag only selects the wording of the message. A true result means the user has been told and
// the caller must stop.
bool ScanDialogBase::refusedWhileBusy(bool closing) {
    if (!m_scanner->Busy())
        return false;
    if (closing)
        warn(QStringLiteral("Υπάρχει διαδικασία σάρωσης σε εξέλιξη. Το παράθυρο δεν μπορεί να κλείσει."),
             QStringLiteral("There is a scan process in progress. The window cannot be shut down."));
    else
        warn(QStringLiteral("Υπάρχει ήδη διαδικασία σάρωσης σε εξέλιξη."),
             QStringLiteral("There is already a scan process in progress."));
    return true;
}

void ScanDialogBase::SCANBUTTON() {
    LPREVIEW = true;
    if (!m_scanner->Connected()) {
        warn(QStringLiteral("Δεν βρέθηκε συνδεδεμένη συσκευή σάρωσης."), QStringLiteral("The scanner is not connected."));
        return;
    }
    if (refusedWhileBusy(false))
        return;
    // The notice appears before SCAN because a started scan ends later: SCANNERONACQUIRE or
    // SCANNERONCANCEL hides it, or SCAN itself when the scan cannot start.
    m_scanning->show();
    m_scanning->BLINKING(true);
    SCAN();
}

bool ScanDialogBase::SCAN() {
    // The checkbox means bypassing the scanner's interface, hence the negation.
    m_scanner->UseInterface = !CHECKINTERFACE();
    m_scanner->ShowProgress = false;
    const bool single = SCANTYPE() == kSinglePage;
    // The three flags follow from one question. A series asks the scanner to keep its images and
    // not to clear them before the next scan, while a single page asks for the opposite, so a new
    // scan replaces the old one.
    m_scanner->KeepImages = !single;
    m_scanner->MultiImage = !single;
    m_scanner->ClearBeforeAcquire = single;
    m_scanner->Source = SCANTYPE() == kFeeder ? scanner::Source::Feeder : scanner::Source::Flatbed;
    // On this path true means only that the scan has started; no page need be there yet.
    if (LPREVIEW) {
        if (!m_scanner->Acquire()) {
            m_scanning->BLINKING(false);
            m_scanning->hide();
            warn(QStringLiteral("Δεν βρέθηκε συνδεδεμένη συσκευή σάρωσης."),
                 QStringLiteral("The scanner is not connected."));
            return false;
        }
        // The pages come with SCANNERONACQUIRE; the choice of scanner, type and
        // interface stays as it is from now on.
        lockScannerChoice(true);
        return true;
    }
    const scanner::FileFormat format = SCANOPTIONSGROUP();
    // PDF and JPG share the value 4 here. The exact format still reaches SaveToFile as its own
    // argument in writePages.
    m_scanner->FileFormat = format == scanner::FileFormat::Bmp ? 2 : format == scanner::FileFormat::Tiff ? 0 : 4;
    // NAMEFILE must come first because it fills CSCANNEDFILE. If it returns false, writePages is
    // skipped, yet the settings are stored and the controls refreshed all the same.
    const bool named = NAMEFILE();
    const bool written = named && writePages();
    REGISTRYSAVE();
    m_scanner->SelectedImage = NSELECTEDIMAGE;
    SCANNERCONTROLS();
    return written;
}

bool ScanDialogBase::writePages() {
    const scanner::FileFormat format = SCANOPTIONSGROUP();
    bool ok = false;
    // Only a series in PDF or TIFF goes through the multi-page writers; every other combination is
    // handed to SaveToFile.
    if (SCANTYPE() != kSinglePage && format == scanner::FileFormat::Pdf)
        ok = m_scanner->SaveMultiPagePDF(CSCANNEDFILE);
    else if (SCANTYPE() != kSinglePage && format == scanner::FileFormat::Tiff)
        ok = m_scanner->SaveMultiPageTIF(CSCANNEDFILE);
    else
        ok = m_scanner->SaveToFile(CSCANNEDFILE, format);
    if (!ok) {
        // Only a file this window reserved is removed. A file the user chose to overwrite is left
        // in place.
        if (m_reserved)
            QFile::remove(CSCANNEDFILE);
        warn(QStringLiteral("Η αποθήκευση της σάρωσης απέτυχε:") + CR + m_scanner->LastError,
             QStringLiteral("The scan could not be saved:") + CR + m_scanner->LastError);
    }
    // The reservation ends with success as well as failure, so a later failed write cannot delete
    // a file on the strength of an old flag.
    m_reserved = false;
    return ok;
}

void ScanDialogBase::SCANNERONACQUIRE() {
    m_scanning->BLINKING(false);
    m_scanning->hide();
    const int count = m_scanner->ImageCount();
    // The page after the one shown before the scan, never past the last page.
    NSELECTEDIMAGE = SCANTYPE() == kSinglePage ? 1 : std::min(NSELECTEDIMAGE + 1, count);
    // The selection has to be set first, because Picture() takes no page number.
    m_scanner->SelectedImage = NSELECTEDIMAGE;
    m_image->setPicture(m_scanner->Picture());
    SCANNERCONTROLS();
}

void ScanDialogBase::SCANNERONCANCEL() {
    m_scanning->BLINKING(false);
    m_scanning->hide();
    // An empty LastError stands for a plain cancel, which needs no message.
    if (!m_scanner->LastError.isEmpty())
        warn(QStringLiteral("Η σάρωση απέτυχε:") + CR + m_scanner->LastError,
             QStringLiteral("The scan failed:") + CR + m_scanner->LastError);
    // Pages from earlier scans keep the choice locked, as the series can still be continued or
    // saved.
    if (m_scanner->ImageCount() == 0)
        lockScannerChoice(false);
    SCANNERCONTROLS();
}

void ScanDialogBase::PREVIOUSIMAGEBUTTON() {
    const int count = m_scanner->ImageCount();
    if (count == 0)
        return;
    // Steps back and wraps around: with 3 pages, 2 leads to 1 and 1 leads to 3. A value of 0 also
    // goes to the last page.
    NSELECTEDIMAGE = NSELECTEDIMAGE <= 1 ? count : NSELECTEDIMAGE - 1;
    m_scanner->SelectedImage = NSELECTEDIMAGE;
    m_image->setPicture(m_scanner->Picture());
    SCANNERCONTROLS();
}

void ScanDialogBase::NEXTIMAGEBUTTON() {
    const int count = m_scanner->ImageCount();
    if (count == 0)
        return;
    // Wraps the other way: with 3 pages, 2 leads to 3 and 3 leads to 1.
    NSELECTEDIMAGE = NSELECTEDIMAGE >= count ? 1 : NSELECTEDIMAGE + 1;
    m_scanner->SelectedImage = NSELECTEDIMAGE;
    m_image->setPicture(m_scanner->Picture());
    SCANNERCONTROLS();
}

void ScanDialogBase::DELETEIMAGEBUTTON() {
    // Checked before the question, so pages are not cleared while a scan is still delivering them.
    if (refusedWhileBusy(false))
        return;
    const bool one = m_scanner->ImageCount() == 1;
    const QString text =
        one ? greekOrEnglish(QStringLiteral("Η σάρωση θα διαγραφεί. Θέλετε να συνεχίσετε;"),
                             QStringLiteral("The scan image will be deleted (erased). Do you want to continue?"))
            : greekOrEnglish(QStringLiteral("Ολες οι σαρώσεις θα διαγραφούν. Θέλετε να συνεχίσετε;"),
                             QStringLiteral("All the scanned images will be deleted. Do you want to continue?"));
    if (!MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!"), QStringLiteral("Caution!")), text, QStringLiteral("?"),
                QStringLiteral("YN"), 2, true)
             .toBool())
        return;
    m_scanner->Clear();
    // Back to 0, so that the next scan starts at page 1 in SCANNERONACQUIRE.
    NSELECTEDIMAGE = 0;
    m_scanner->SelectedImage = 0;
    m_image->setFileName(QString());
    // Runs after Clear so that it reads the new count, which turns off navigation and Reset.
    SCANNERCONTROLS();
    lockScannerChoice(false);
}

void ScanDialogBase::SELECTSCANNERBUTTON() {
    if (refusedWhileBusy(false))
        return;
    DDSELECTSCANNER choice(this);
    runModal(choice);
    // The selection dialog sets its own device number to 0 on Cancel, so its number may be taken
    // over only after OK; otherwise cancelling would change the scanner in use.
    if (!choice.LOKPRESSED)
        return;
    NCURRENTDEVICE = choice.NCURRENTDEVICE;
    m_scanner->CurrentDevice = NCURRENTDEVICE;
    m_device->setText(m_scanner->DeviceName(NCURRENTDEVICE));
}

// Asks only when the file already exists; a new name passes without a question. Nothing is written
// here, so a No leaves the existing file untouched.
bool ScanDialogBase::CANSAVEFILE() {
    if (!QFileInfo::exists(CSCANNEDFILE))
        return true;
    const QString quoted = QStringLiteral("\"") + CSCANNEDFILE + QStringLiteral("\"");
    return MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
                  greekOrEnglish(QStringLiteral("Το νέο έγγραφο ") + quoted + CR + QStringLiteral("υπάρχει ήδη") + CR +
                                     CR + QStringLiteral("Θέλετε να το επαναγράψετε ;"),
                                 QStringLiteral("The new document ") + quoted + CR + QStringLiteral("allready exists") +
                                     CR + CR + QStringLiteral("Do you wish to overwrite it ?")),
                  QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}

bool ScanDialogBase::GENERATEMANUALLY(bool, const QString& pattern) {
    const QString extension = scanner::extensionOf(SCANOPTIONSGROUP());
    // Without a pattern the dialog opens with "*." and the extension of the pressed format as its
    // name.
    const QString name = pattern.isEmpty() ? QStringLiteral("*.") + extension : pattern;
    QFileDialog saveAs(this, greekOrEnglish(QStringLiteral("Αποθήκευση Αρχείου σαν"), QStringLiteral("Save as")),
                       SCANFOLDER().trimmed());
    saveAs.setOption(QFileDialog::DontUseNativeDialog);
    // The overwrite question is the program's own (CANSAVEFILE).
    saveAs.setOption(QFileDialog::DontConfirmOverwrite);
    saveAs.setAcceptMode(QFileDialog::AcceptSave);
    saveAs.selectFile(name);
    // Cleared first, so that a cancelled dialog cannot leave the name of an earlier save behind.
    CSCANNEDFILE.clear();
    if (runModal(saveAs) == QDialog::Accepted && !saveAs.selectedFiles().isEmpty())
        CSCANNEDFILE = saveAs.selectedFiles().first();
    // An asterisk means the preset pattern was accepted without typing a real name, which counts
    // as no name given.
    if (CSCANNEDFILE.isEmpty() || CSCANNEDFILE.contains(QLatin1Char('*')))
        return false;
    return CANSAVEFILE();
}

void ScanDialogBase::CANCELBUTTON() {
    if (refusedWhileBusy(true))
        return;
    LOKPRESSED = false;
    // The base version is called explicitly: this class's own reject() leads back here and would
    // recurse without end.
    VELTODIALOG::reject();
}

// Sends every reject, such as the one Qt makes for the Escape key, through the busy check of
// CANCELBUTTON.
void ScanDialogBase::reject() {
    CANCELBUTTON();
}

void ScanDialogBase::closeEvent(QCloseEvent* event) {
    // The pointer is null until bindControls has run, and refusedWhileBusy does not check it, so
    // the test comes first. Ignoring the event keeps the window open.
    if (m_scanner && m_scanner->Busy()) {
        refusedWhileBusy(true);
        event->ignore();
        return;
    }
    VELTODIALOG::closeEvent(event);
}
