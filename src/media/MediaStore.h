// The rows of a media viewer's binding: the documents of one master record,
// read in the binding's order, and every write the viewer makes on them.
// Table and column names come only from the binding; every value is bound.
// A write of several rows is one transaction: it is stored whole or not at all.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "media/MediaBinding.h"

struct MediaRow {
    qint64 id = 0;        // the key column's value (0 without one)
    QString file;         // trimmed
    QString comment;      // trimmed
    QDate date;
    int photoNumber = 0;  // property photos only
};

// The values a multi-file update writes: a value left out keeps each row's own.
struct MediaDocumentValues {
    std::optional<QDate> date; // a null date writes NULL
    std::optional<qint64> category;
    std::optional<qint64> user;
    std::optional<QString> comment;
    bool isEmpty() const { return !date && !category && !user && !comment; }
};

// Called after each row written with its number (1-based).
using MediaProgress = std::function<void(int)>;

class MediaStore {
public:
    // `filter`: further conditions of the host, each a column of the binding
    // and the value it must equal.
    MediaStore(MediaBinding binding, qint64 master, QList<QPair<QString, QVariant>> filter = {});

    const MediaBinding& binding() const { return m_binding; }
    qint64 master() const { return m_master; }

    // Reads the master's rows again; a failure is reported and leaves no rows.
    bool read();
    const QList<MediaRow>& rows() const { return m_rows; }
    // The row of a record id, null when it is not among the rows read.
    const MediaRow* row(qint64 id) const;

    // One row per path with the master, the values given and photo number 0.
    bool insertDocuments(const QStringList& paths, const QDate& date, qint64 category, qint64 user,
                         const QString& comment, const MediaProgress& progress = {});
    bool updateDocuments(const QList<qint64>& ids, const MediaDocumentValues& values,
                         const MediaProgress& progress = {});
    // Deletes the rows one by one inside one transaction; `failed` is asked
    // about a row that could not be deleted (its file) and answers whether to
    // go on. The rows deleted are kept unless the answer was to stop.
    bool deleteDocuments(const QList<qint64>& ids, const std::function<bool(const QString&)>& failed,
                         const MediaProgress& progress = {}, int* deleted = nullptr);

    // --- photo numbers (bindings with photo numbering)
    enum class NumberResult { Written, Taken, Failed };
    // Gives the row the number; another photo of the master carrying it
    // already gives Taken and writes nothing.
    NumberResult setPhotoNumber(qint64 id, int number);
    bool clearPhotoNumbers(const QList<qint64>& ids, const MediaProgress& progress = {});
    // What the automatic numbering would do: the unnumbered photos, newest
    // first, and the highest number a photo of the master carries.
    struct AutoNumbering {
        QList<qint64> unnumbered;
        int highest = 0;
    };
    std::optional<AutoNumbering> autoNumberingPlan() const;
    // Numbers the plan's photos from highest + 1 upwards, all or none.
    bool applyAutoNumbering(const AutoNumbering& plan, const MediaProgress& progress = {});

    // --- upload status (bindings with photo numbering)
    struct UploadStatus {
        bool found = false;  // the master has a row of the file
        QDateTime uploaded;  // when it was marked as uploaded; null: to be uploaded
        qint64 user = 0;     // who marked it
    };
    // The status of the master's photo of a file; nothing when it cannot be read (reported).
    std::optional<UploadStatus> uploadStatus(const QString& file) const;
    // Marks the master's photos of the files as uploaded now by `user`, or as
    // to be uploaded (`uploaded` false), all or none; the rows changed, or
    // nothing when the write failed (reported).
    std::optional<int> setUploadStatus(const QStringList& files, bool uploaded, qint64 user);

private:
    QString selectText() const;

    MediaBinding m_binding;
    qint64 m_master = 0;
    QList<QPair<QString, QVariant>> m_filter;
    QList<MediaRow> m_rows;
};

// The highest photo number of a property.
inline constexpr int kHighestPhotoNumber = 50;

// Stamps the last update of a property's photos (today, "HH:MM", the user)
// when the path passes the image test; true when the stamp was written.
bool VELTOUPDATEDOMERIKOPHOTOLUI(qint64 property, qint64 user, const QString& path);
