/*
 * Shows and changes the upload marks of photos through the viewer's ODATA. A RUN_ function
 * receives a plain widget, and uploadViewer admits it only if it is the viewer of the given
 * property; the call then goes on to one of the four public functions. Those put their question
 * with askUpload, except uploadPhotosNextTime, and hand the files to writeUploadMarks, where the
 * write is made and its outcome told.
 */
#include "media/PhotoUploads.h"

#include <QFileInfo>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "media/MediaViewerWindow.h"

namespace {

QString uploadTitle()
{
    return QStringLiteral("Upload Status Info");
}

// True only for Yes. The last argument makes the second button of "YN", No, the default, so a
// hasty Enter writes nothing.
bool askUpload(const QString& greek, const QString& english)
{
    return MSGBOX(uploadTitle(), greekOrEnglish(greek, english), QStringLiteral("?"), QStringLiteral("YN"), 2)
        .toBool();
}

void tellUpload(const QString& greek, const QString& english)
{
    MSGBOX(uploadTitle(), greekOrEnglish(greek, english), QStringLiteral("i"), QStringLiteral("O"), 1);
}

// Writes the marks and tells how many photos they reached.
void writeUploadMarks(VELTOMEDIAVIEWERWINDOW* viewer, const QStringList& files, bool uploaded)
{
    // Without ODATA there is nowhere to write, and an empty list would only produce a pointless
    // message.
    if (!viewer->ODATA || files.isEmpty())
        return;
    const std::optional<int> changed = viewer->ODATA->setUploadStatus(files, uploaded, viewer->NUSERID);
    if (!changed)
        return; // reported; nothing was written
    // The number told is the one setUploadStatus returned, not the length of the list. A result of
    // 0 is told too, since only an empty optional counts as failure.
    const QString n = QString::number(*changed);
    if (uploaded)
        tellUpload(QStringLiteral("Φωτογραφίες που σημειώθηκαν ως ανεβασμένες: ") + n + QLatin1Char('.'),
                   QStringLiteral("Photos marked as uploaded: ") + n + QLatin1Char('.'));
    else
        tellUpload(QStringLiteral("Φωτογραφίες που θα ανέβουν την επόμενη φορά: ") + n + QLatin1Char('.'),
                   QStringLiteral("Photos to upload the next time: ") + n + QLatin1Char('.'));
}

} // namespace

void showPhotoUploadStatus(VELTOMEDIAVIEWERWINDOW* viewer, const QString& file)
{
    if (!viewer->ODATA)
        return;
    const auto status = viewer->ODATA->uploadStatus(file);
    // Both a failed query and a photo without a row end here, before any question is put.
    if (!status || !status->found)
        return;
    const QString name = QFileInfo(file).fileName();
    // A valid date and time is the mark itself; an invalid one means the photo is still to be
    // uploaded. The two cases offer opposite changes.
    if (status->uploaded.isValid()) {
        const QString when =
            formatAppDate(status->uploaded.date()) + QLatin1Char(' ') + status->uploaded.toString(QStringLiteral("hh:mm"));
        if (askUpload(QStringLiteral("Η φωτογραφία ") + name + QStringLiteral(" σημειώθηκε ως ανεβασμένη στις ") +
                          when + QLatin1Char('.') + CR + CR + QStringLiteral("Να ανέβει ξανά την επόμενη φορά ;"),
                      QStringLiteral("The photo ") + name + QStringLiteral(" was marked as uploaded on ") + when +
                          QLatin1Char('.') + CR + CR + QStringLiteral("Upload it again the next time ?")))
            writeUploadMarks(viewer, {file}, false);
        // Returns whatever the answer was, so the question for unmarked photos cannot follow.
        return;
    }
    if (askUpload(QStringLiteral("Η φωτογραφία ") + name + QStringLiteral(" δεν έχει ανέβει.") + CR + CR +
                      QStringLiteral("Να σημειωθεί ως ανεβασμένη ;"),
                  QStringLiteral("The photo ") + name + QStringLiteral(" has not been uploaded.") + CR + CR +
                      QStringLiteral("Mark it as uploaded ?")))
        writeUploadMarks(viewer, {file}, true);
}

void markPhotosUploaded(VELTOMEDIAVIEWERWINDOW* viewer, const QStringList& files)
{
    const QString n = QString::number(files.size());
    if (askUpload(QStringLiteral("Να σημειωθούν ως ανεβασμένες οι ") + n + QStringLiteral(" επιλεγμένες φωτογραφίες ;"),
                  QStringLiteral("Mark the ") + n + QStringLiteral(" selected photos as uploaded ?")))
        writeUploadMarks(viewer, files, true);
}

void resetPhotoUploads(VELTOMEDIAVIEWERWINDOW* viewer, const QStringList& files)
{
    // Tested before asking, so the user is not made to confirm a change to no photos.
    if (files.isEmpty())
        return;
    if (askUpload(QStringLiteral("Ολες οι φωτογραφίες θα ανέβουν ξανά την επόμενη φορά.") + CR +
                      QStringLiteral("Θέλετε να συνεχίσετε ;"),
                  QStringLiteral("All photos will be uploaded again the next time.") + CR +
                      QStringLiteral("Do you wish to continue ?")))
        writeUploadMarks(viewer, files, false);
}

void uploadPhotosNextTime(VELTOMEDIAVIEWERWINDOW* viewer, const QStringList& files)
{
    writeUploadMarks(viewer, files, false);
}

namespace photouploads {

namespace {

VELTOMEDIAVIEWERWINDOW* uploadViewer(QWidget* viewer, qint64 property)
{
    // The cast gives null for a null pointer or for a widget of another class, and the test below
    // then fails at once.
    auto* window = qobject_cast<VELTOMEDIAVIEWERWINDOW*>(viewer);
    // The property must match as well: a viewer open on property 12 yields null when called for
    // 15, so marks are not written through the wrong window.
    return window && window->LDOMERIKO && window->NMASTERID == property ? window : nullptr;
}

} // namespace

void RUN_SETUPLOADSTATUSONEPHOTO(QWidget* viewer, qint64 property, const QVariant& file)
{
    // A null window skips the call silently; the other RUN_ functions do the same.
    if (VELTOMEDIAVIEWERWINDOW* window = uploadViewer(viewer, property))
        showPhotoUploadStatus(window, file.toString());
}

void RUN_SETUPLOADSTATUSMANYPHOTOS(QWidget* viewer, qint64 property, const QVariant& files)
{
    // The list is passed on as given; the question shows its length.
    if (VELTOMEDIAVIEWERWINDOW* window = uploadViewer(viewer, property))
        markPhotosUploaded(window, files.toStringList());
}

void RUN_SETUPLOADSTATUSALLPHOTOS(QWidget* viewer, qint64 property, const QVariant& files)
{
    if (VELTOMEDIAVIEWERWINDOW* window = uploadViewer(viewer, property))
        resetPhotoUploads(window, files.toStringList());
}

void RUN_UPLOADLOG_UPLOADNEXTTIME(QWidget* viewer, qint64 property, const QVariant& files)
{
    // One file comes as a text, several as a list: toStringList takes both.
    if (VELTOMEDIAVIEWERWINDOW* window = uploadViewer(viewer, property))
        uploadPhotosNextTime(window, files.toStringList());
}

} // namespace photouploads
