// The merge symbols of user-defined tables: "##" and the field's number in
// three digits for the values of the owner record, "P#" and the photo number
// in three digits for the owner's numbered photos (table 5 of editions 1 and
// 2). Which tables take part in a merge depends on the edition; in this one
// (14) none does.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;
namespace odbc {
class ResultSet;
}

// Office application kinds.
enum OfficeApplicationKind {
    OFFICE_WORD = 1,
    OFFICE_EXCEL = 2,
    OFFICE_POWERPOINT = 3,
    OFFICE_PUBLISHER = 4,
    OFFICE_OUTLOOK = 5,
};

// What a merge does to an open document: replace a text, put in a picture.
struct OfficeMergeTarget {
    std::function<void(const QString& symbol, const QString& value)> replaceText;
    std::function<bool(const QString& symbol, const QString& pictureFile)> replaceImage;
};

// The merge target of a document handle (VELTOWORD, VELTOEXCEL, VELTOOUTLOOK ...).
template <class Handle> OfficeMergeTarget officeMergeTarget(Handle* handle) {
    OfficeMergeTarget target;
    if (!handle)
        return target;
    target.replaceText = [handle](const QString& s, const QString& v) {
        handle->SEARCHANDREPLACETEXT(s, v);
    };
    if constexpr (requires { handle->SEARCHANDREPLACEIMAGE(QString(), QString()); })
        target.replaceImage = [handle](const QString& s, const QString& f) {
            return handle->SEARCHANDREPLACEIMAGE(s, f);
        };
    return target;
}

struct UdpPhoto {
    int number = 0;
    QString file;
};

// Replaces the field symbols of table `tableId` in the document by the
// values of owner record `ownerId` (found by the table's translator, or the
// record `ownerRecord` stands on), then the photo symbols by the owner's photos.
void VELTOMERGEUDPSYMBOLS(int kind, const OfficeMergeTarget& target, int tableId, qint64 ownerId,
                          odbc::ResultSet* ownerRecord = nullptr);
// The same on a text, every symbol in one pass; the text unchanged when
// nothing can be merged.
QString VELTOMERGEUDPSYMBOLS(int kind, const QString& text, int tableId, qint64 ownerId,
                             odbc::ResultSet* ownerRecord = nullptr);
// The photo symbol of photo `number` ("P#012").
QString udpPhotoSymbol(int number);
// The numbered photos of an owner whose files exist, by photo number.
QList<UdpPhoto> VELTOMERGEUDP_GET_PROSFORA_PHOTOS(qint64 ownerId);
// Puts the owner's photos into the document's photo placeholders.
void mergeUdpPhotos(const OfficeMergeTarget& target, qint64 ownerId);

// The tables whose symbols can be merged under the current edition.
QList<int> mergeableUdpTables();
bool VELTOCANUDPTABLEMERGE(int tableId);
void VELTOUDPTABLECANNOTMERGEMESSAGE(int tableId);
// Shows the list of the merge symbols of a table for the calling window.
void VELTOOPENOFFICEMERGESYMBOLSDIALOG(QWidget* caller, int tableId);
