/*
 * Names and reserves the file that a finished scan is written to. The constructor loads the stored
 * choices first and then lays the caller's record and optional fixed folder over them. When a name
 * is needed, NAMEFILE clears m_reserved and takes either the automatic route, which builds a
 * numbered name and claims it by creating the file, or the manual one, which asks the user. Both
 * leave the path in CSCANNEDFILE, which scanDocumentFor hands back once the modal run has ended
 * with OK.
 */
#include "documents/DocumentScanDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "documents/DocumentPaths.h"
#include "gui/DialogResource.h"
#include "scanning/VeltoScanner.h"

namespace {

// How many numbers a scan tries when other workstations take them first.
constexpr int kSerialTries = 1000;

// Pads with zeros but never cuts: 42 gives "000042", while 1234567 keeps its seven digits.
QString sixDigits(qint64 number) {
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// Creates the file only when it does not exist yet (never through a link).
bool reserve(const QString& path) {
    QFile file(path);
    // NewOnly makes the existence test and the creation one step, so of two workstations asking
    // for the same name only one gets true. The file closes on return and stays behind empty,
    // which is what holds the name.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

} // namespace

DDDOCUMENTSCAN::DDDOCUMENTSCAN(QWidget* owner, const QVariantList& extra) : ScanDialogBase(owner) {
    bindControls(QStringLiteral("DDDocumentScan"));
    using DialogResource::control;
    m_autoName = control<QCheckBox>(this, QStringLiteral("CHECKAUTONAME"));
    m_saveDialog = control<QCheckBox>(this, QStringLiteral("CHECKSHOWSAVEDIALOG"));
    connect(m_autoName, &QCheckBox::clicked, this, [this] { BUTTONCLICK(m_autoName); });
    // Only what a file name may hold.
    m_prefix->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\p{L}\\p{N}_-]*")), m_prefix));
    setWindowTitle(QStringLiteral("Σάρωση εγγράφου ή αρχείου"));
    POSTINIT();
    SETCAPTIONS();
    PREPARESCANTYPES();
    REGISTRYLOAD();
    // The section becomes part of the file name, so it goes through fileNameWord just as the
    // prefix does.
    CSECTIONNAME = fileNameWord(extra.value(0).toString());
    NMASTERID = extra.value(1).toLongLong();
    // A folder counts only when exactly three values came in; a blank one leaves the folder free
    // to choose.
    if (extra.size() == 3) {
        CSAVEFOLDER = extra.value(2).toString();
        LFIXEDSAVEFOLDER = !CSAVEFOLDER.trimmed().isEmpty();
    }
    // This has to follow REGISTRYLOAD, which sets the documents folder and would otherwise replace
    // the fixed one.
    if (LFIXEDSAVEFOLDER) {
        setSCANFOLDER(CSAVEFOLDER);
        m_chooseFolder->setEnabled(false);
    }
    LOADSETTINGS();
    openScanner();
    CONTROLSCANTYPE();
    if (VELTOAPPHASDOCSETTINGSANDTOOLS())
        m_chooseFolder->hide();
    m_scan->setFocus();
}

void DDDOCUMENTSCAN::SETCAPTIONS() {
    if (!GLFORCEENGLISH)
        return;
    englishCaptions();
    m_autoName->setText(QStringLiteral("Auto suggest file name"));
    m_saveDialog->setText(QStringLiteral("Display saveas dialog"));
}

bool DDDOCUMENTSCAN::CHECKAUTONAME() const {
    return m_autoName->isChecked();
}

bool DDDOCUMENTSCAN::CHECKSHOWSAVEDIALOG() const {
    return m_saveDialog->isChecked();
}

void DDDOCUMENTSCAN::REGISTRYLOAD() {
    m_interface->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerNoUseInterface"), 0) != 0);
    // A stored 0 stays 0: the user switched automatic names off.
    m_autoName->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerAutoFileName"), 1) != 0);
    m_saveDialog->setChecked(VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerShowSaveDialog"), 0) != 0);
    // setChecked does not emit clicked, so the rule that ties the two boxes together is applied by
    // hand. It runs after both boxes are loaded, because it overrides the stored Save-as choice.
    if (!m_autoName->isChecked())
        BUTTONCLICK(m_autoName);
    setSCANFOLDER(AppDocumentFolders().documents);
    // A validator limits only what is typed, so the stored prefix is passed through fileNameWord
    // here.
    setFILEPREFIX(fileNameWord(
        VELTOGETSTRREGISTRYVALUE(QStringLiteral("ScannerFilePrefix"), QStringLiteral("Scan"), QStringLiteral("Scan"))));
    setSCANTYPE(VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerScanType"), 0));
    NCURRENTDEVICE = VELTOGETINTREGISTRYVALUE(QStringLiteral("ScannerCurrentDevice"), 0);
}

void DDDOCUMENTSCAN::REGISTRYSAVE() {
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerNoUseInterface"), CHECKINTERFACE() ? 1 : 0);
    // Values forced by SETFIXED_AUTONAME are the caller's, not the user's, and must not replace
    // the stored preferences. The scan type below follows the same rule.
    if (!LFIXEDAUTONAME) {
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerAutoFileName"), CHECKAUTONAME() ? 1 : 0);
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerShowSaveDialog"), CHECKSHOWSAVEDIALOG() ? 1 : 0);
    }
    if (AppSettings.applicationId == 5)
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("DefaultDocDir"), SCANFOLDER());
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerFilePrefix"), FILEPREFIX());
    VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerCurrentDevice"), NCURRENTDEVICE);
    if (!LFIXEDSCANTYPE)
        VELTOSETINTREGISTRYVALUE(QStringLiteral("ScannerScanType"), SCANTYPE());
}

// Forces automatic names without the Save-as dialog. Both boxes are set directly, since setChecked
// does not reach BUTTONCLICK, and the flag keeps REGISTRYSAVE from storing them.
void DDDOCUMENTSCAN::SETFIXED_AUTONAME() {
    LFIXEDAUTONAME = true;
    m_autoName->setChecked(true);
    SETREADONLY(m_autoName, true);
    m_saveDialog->setChecked(false);
    SETREADONLY(m_saveDialog, true);
}

// Ties the dialog to one page in JPG. JPG is checked before the other formats are disabled, so the
// selection never rests on a disabled button.
void DDDOCUMENTSCAN::SETFIXED_SIMPLESCAN_ONLY_JPG() {
    LFIXEDSCANTYPE = true;
    setSCANTYPE(kSinglePage);
    SETREADONLY(m_type, true);
    CONTROLSCANTYPE();
    m_jpg->setChecked(true);
    for (QRadioButton* radio : {m_pdf, m_bmp, m_tiff})
        radio->setEnabled(false);
    m_jpg->setEnabled(true);
}

void DDDOCUMENTSCAN::CONTROLSCANTYPE() {
    controlScanType(false);
}

void DDDOCUMENTSCAN::BUTTONCLICK(QObject* control) {
    if (control != m_autoName)
        return;
    // Switching automatic names back on only unlocks the Save-as box; it stays ticked until the
    // user clears it.
    if (m_autoName->isChecked()) {
        SETREADONLY(m_saveDialog, false);
    } else {
        // Without an automatic name the Save-as dialog is the only source of one.
        m_saveDialog->setChecked(true);
        SETREADONLY(m_saveDialog, true);
    }
}

// The serial of a name: the six characters before its last dot, read by
// their leading digits (none: 0).
qint64 DDDOCUMENTSCAN::EXTRACTAA(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype end = dot < 0 ? fileName.size() : dot;
    qint64 value = 0;
    for (const QChar c : QStringView(fileName).mid(std::max<qsizetype>(0, end - 6), std::min<qsizetype>(6, end))) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// The serial after the last of the names that start alike (letter case
// aside), in name order: with six-digit serials that is the highest one.
qint64 DDDOCUMENTSCAN::CALCNEXTAA(const QString& base, const QString& extension) const {
    // The base is a path with an unfinished file name: its folder part is searched and its last
    // part, such as "Scan_INV_000042_", is what names must start with. Only the given extension is
    // listed, so each format has its own numbering.
    const QFileInfo where(base);
    const QString start = where.fileName();
    QStringList names;
    for (const QString& name : QDir(where.absolutePath()).entryList({QStringLiteral("*.") + extension},
                                                                   QDir::Files | QDir::Hidden))
        if (name.startsWith(start, Qt::CaseInsensitive))
            names << name;
    if (names.isEmpty())
        return 1;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // With serials 000003 and 000010 present the result is 11; gaps are not filled.
    return EXTRACTAA(names.last()) + 1;
}

bool DDDOCUMENTSCAN::GENERATEAUTO() {
    const QString extension = scanner::extensionOf(SCANOPTIONSGROUP());
    const QString prefix = fileNameWord(FILEPREFIX());
    const QString folder = VELTOADDBACKSLASHTOPATHNAME(SCANFOLDER().trimmed());
    // Prefix "Scan", section "INV" and record 42 give "Scan_INV_000042_" after the folder. An
    // empty prefix drops its underscore too.
    const QString base = folder + (prefix.isEmpty() ? QString() : prefix + QLatin1Char('_')) + CSECTIONNAME +
                         QLatin1Char('_') + sixDigits(NMASTERID) + QLatin1Char('_');
    qint64 serial = CALCNEXTAA(base, extension);
    CSCANNEDFILE = base + sixDigits(serial) + QLatin1Char('.') + extension;
    // The words of the name hold no separator: the file stays in its folder.
    if (QFileInfo(CSCANNEDFILE).absolutePath() != QDir(folder).absolutePath())
        return false;
    if (CHECKSHOWSAVEDIALOG()) {
        if (!GENERATEMANUALLY(true, CSCANNEDFILE))
            return false;
        // m_reserved is set only for a file created here; one that existed before leaves it false.
        // If creation fails, the missing file makes the result false.
        m_reserved = !QFileInfo::exists(CSCANNEDFILE) && reserve(CSCANNEDFILE);
        return QFileInfo::exists(CSCANNEDFILE);
    }
    // A proposed name that is there already (the last name's serial was not
    // a number) is written over only when the user says so.
    if (QFileInfo::exists(CSCANNEDFILE))
        return CANSAVEFILE();
    // The number is taken by creating the file: a number another
    // workstation took a moment ago goes on to the next one.
    for (int tries = 0; tries < kSerialTries; ++tries, ++serial) {
        // If serial 8 is taken between the count and this point, reserve fails, the file exists,
        // and the loop goes on to 9. The name is rebuilt each time, so CSCANNEDFILE always matches
        // the file just tried.
        CSCANNEDFILE = base + sixDigits(serial) + QLatin1Char('.') + extension;
        if (reserve(CSCANNEDFILE)) {
            m_reserved = true;
            return true;
        }
        if (!QFileInfo::exists(CSCANNEDFILE))
            break; // the folder refuses new files
    }
    warn(QStringLiteral("Το αρχείο της σάρωσης δεν μπορεί να δημιουργηθεί:") + CR + CSCANNEDFILE,
         QStringLiteral("The scan file cannot be created:") + CR + CSCANNEDFILE);
    return false;
}

bool DDDOCUMENTSCAN::NAMEFILE() {
    // Cleared on every call, so a reservation from an earlier attempt is not taken for this one.
    m_reserved = false;
    if (CHECKAUTONAME())
        return GENERATEAUTO();
    if (!GENERATEMANUALLY(true, QString()))
        return false;
    m_reserved = !QFileInfo::exists(CSCANNEDFILE) && reserve(CSCANNEDFILE);
    return QFileInfo::exists(CSCANNEDFILE);
}

void DDDOCUMENTSCAN::OKBUTTON() {
    if (refusedWhileBusy(false))
        return;
    // Either check ends the click before saveAndEnd, so no saving starts from it.
    if (!scanFolderReady())
        return;
    saveAndEnd();
}

void DDDOCUMENTSCAN::SELECTFOLDERBUTTON() {
    const QString chosen = VELTOSELECTDIR(this, QString(), SCANFOLDER().trimmed());
    if (chosen.isEmpty())
        return;
    setSCANFOLDER(chosen);
    // Without document settings the choice becomes the documents folder of the run, which
    // REGISTRYLOAD reads, so the next scan dialog starts there.
    if (VELTOAPPHASDOCSETTINGSANDTOOLS()) {
        AppDocumentFolders().scanned = chosen;
    } else {
        AppDocumentFolders().documents = chosen;
        VELTOSETSTRREGISTRYVALUE(QStringLiteral("ScannerScanFolder"), chosen);
    }
}

QString scanDocumentFor(QWidget* owner, const QString& section, qint64 masterId, const QString& folder) {
    QVariantList extra{section, masterId};
    // The folder is added only when given, because the constructor recognises a fixed folder by
    // the third value.
    if (!folder.isEmpty())
        extra << folder;
    DDDOCUMENTSCAN scan(owner, extra);
    runModal(scan);
    // The dialog is a local object, so its result is copied out before it is destroyed on return.
    return scan.LOKPRESSED ? scan.CSCANNEDFILE : QString();
}
