// What the application object does with the upload status of a property's
// photos when the media viewer hands it the property and the photos' files.
// A photo's row keeps whether it was marked as uploaded (when, by whom) or is
// to be uploaded, as every photo is until it is marked; the marks are the
// user's: this edition uploads nothing itself. Each question is asked before
// the write, and the outcome told after it.
#pragma once

#include <QStringList>
#include <QVariant>

class QWidget;
class VELTOMEDIAVIEWERWINDOW;

// The application object's operations the viewer calls by name, with the
// viewer, its property and one file or a list of files; a window that is no
// viewer of that property's photos gets nothing done.
namespace photouploads {
void RUN_SETUPLOADSTATUSONEPHOTO(QWidget* viewer, qint64 property, const QVariant& file);
void RUN_SETUPLOADSTATUSMANYPHOTOS(QWidget* viewer, qint64 property, const QVariant& files);
void RUN_SETUPLOADSTATUSALLPHOTOS(QWidget* viewer, qint64 property, const QVariant& files);
void RUN_UPLOADLOG_UPLOADNEXTTIME(QWidget* viewer, qint64 property, const QVariant& files);
} // namespace photouploads

// The status of one photo, and the offer to change it: a photo to be
// uploaded may be marked as uploaded now, an uploaded one as to be uploaded
// again (No, the default, changes nothing).
void showPhotoUploadStatus(VELTOMEDIAVIEWERWINDOW* viewer, const QString& file);
// The photos marked as uploaded now, after a question.
void markPhotosUploaded(VELTOMEDIAVIEWERWINDOW* viewer, const QStringList& files);
// Every photo given to be uploaded again, after a question.
void resetPhotoUploads(VELTOMEDIAVIEWERWINDOW* viewer, const QStringList& files);
// The photos given to be uploaded the next time (no question).
void uploadPhotosNextTime(VELTOMEDIAVIEWERWINDOW* viewer, const QStringList& files);
