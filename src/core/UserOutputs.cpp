/*
 * Takes a user's output file from the choice of a folder to its display on the desktop. The
 * remembered folder seeds the save dialog, the chosen name is then created as an empty file, and
 * its folder becomes the next proposal. The caller fills the returned path, which can differ from
 * the name picked in the dialog, and may then have it shown.
 */
#include "core/UserOutputs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "platform/process/DesktopOpen.h"

namespace useroutputs {

namespace {

// The workstation's setting of the folder chosen last.
const QString kFolderSetting = QStringLiteral("OutputFolder");

} // namespace

QString folder()
{
    // A remembered folder that no longer exists is passed over, but the setting itself is left
    // unchanged.
    const QString chosen = VELTOGETSTRREGISTRYVALUE(kFolderSetting).trimmed();
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

QString askNewFile(QWidget* owner, const QString& baseName, const QString& extension, const QString& filterName)
{
    const QString start = folder();
    // The proposal: the first name that is free now.
    QString proposed = baseName + QLatin1Char('.') + extension;
    // With report.pdf and report1.pdf present, the proposal becomes report2.pdf.
    for (int number = 1; QFileInfo::exists(QDir(start).filePath(proposed)); ++number)
        proposed = baseName + QString::number(number) + QLatin1Char('.') + extension;
    QFileDialog dialog(owner ? owner : QApplication::activeWindow(),
                       greekOrEnglish(QStringLiteral("Αποθήκευση Αρχείου σαν"), QStringLiteral("Save as")));
    dialog.setObjectName(QStringLiteral("SAVEOUTPUT"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name that is taken is not replaced: the file gets the next number.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(start);
    dialog.setNameFilter(filterName + QStringLiteral(" (*.") + extension + QLatin1Char(')'));
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(proposed);
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // For "sales.v2.pdf" the base name is "sales.v2" and the suffix "pdf"; a name without a suffix
    // takes the requested extension.
    const QString suffix = chosen.suffix().isEmpty() ? extension : chosen.suffix();
    // The proposal was free when the dialog opened, but may be taken by now or the user may have
    // picked an existing file. The exclusive creation therefore decides the final name.
    const QString made = newExclusiveFile(chosen.absolutePath(), chosen.completeBaseName(), suffix);
    if (made.isEmpty()) {
        VELTOWARNINGBOX(greekOrEnglish(QStringLiteral("Δεν ήταν δυνατή η δημιουργία του αρχείου:"),
                                       QStringLiteral("The file could not be created:")) +
                        CR + chosen.absoluteFilePath());
        return {};
    }
    // Stored after the file exists, so a cancelled dialog or a failed creation does not change the
    // remembered folder.
    VELTOSETSTRREGISTRYVALUE(kFolderSetting, chosen.absolutePath());
    return made;
}

bool show(const QString& file)
{
    // Every result other than kOpened leads to the message with the file's path, so the user can
    // still find it.
    if (desktopopen::open(file) == desktopopen::kOpened)
        return true;
    MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
           greekOrEnglish(QStringLiteral("Το αρχείο αποθηκεύτηκε:"), QStringLiteral("The file was saved as:")) + CR +
               QDir::toNativeSeparators(file),
           QStringLiteral("i"), QStringLiteral("O"), 1, false);
    return false;
}

} // namespace useroutputs
