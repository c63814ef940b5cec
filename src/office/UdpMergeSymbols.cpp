/*
 * Fills the merge symbols of Office documents and plain texts with the values of one owner record.
 * Both merge functions get their symbol/value pairs from mergeValues, which runs the table's
 * translator; the document version passes them to the target's callbacks and may add photos, while
 * the text version returns a new string. The edition in AppSettings decides about photos and about
 * which tables are listed as mergeable. The merge functions do not consult that list themselves,
 * so the question to VELTOCANUDPTABLEMERGE is left to the caller.
 */
#include "office/UdpMergeSymbols.h"

#include <QFileInfo>
#include <QGuiApplication>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/TextFunctions.h"
#include "office/MergeSymbolsDialog.h"
#include "platform/office/MergeText.h"
#include "printing/udp/UdpDefinitions.h"
#include "printing/udp/UdpTranslator.h"
#include "sql/SqlSelect.h"

namespace {

bool photosWanted(int tableId) {
    const int edition = AppSettings.applicationId;
    return (edition == 1 || edition == 2) && tableId == 5;
}

// The merge values of the owner record; empty when there are none.
QList<office::Replacement> mergeValues(int tableId, qint64 ownerId, odbc::ResultSet* ownerRecord) {
    QList<office::Replacement> values;
    // Ids count from 1 here: a table or owner id of 0 or below yields no values, and no translator
    // is built for it.
    if (tableId < 1 || ownerId < 1)
        return values;
    UDPTRANSLATOR translator(tableId);
    if (!translator.CREATEMERGEDATA(tableId, ownerRecord, ownerId))
        return values;
    for (const auto& [symbol, value] : std::as_const(translator.AMERGESYMBOLVALUES))
        values << office::Replacement{symbol, value};
    return values;
}

} // namespace

void VELTOMERGEUDPSYMBOLS(int kind, const OfficeMergeTarget& target, int tableId, qint64 ownerId,
                          odbc::ResultSet* ownerRecord) {
    // A target made from a null handle has no callbacks, and calling an empty std::function throws
    // std::bad_function_call.
    if (!target.replaceText)
        return;
    const QList<office::Replacement> values = mergeValues(tableId, ownerId, ownerRecord);
    // Leaving here skips the photos too: they are merged only for an owner that has field values.
    if (values.isEmpty())
        return;
    for (const office::Replacement& r : values)
        target.replaceText(r.symbol, r.value);
    // Mail items take no pictures.
    if (photosWanted(tableId) && kind != OFFICE_OUTLOOK)
        mergeUdpPhotos(target, ownerId);
}

// The kind plays no part for a text, and photos are not merged into it.
QString VELTOMERGEUDPSYMBOLS(int, const QString& text, int tableId, qint64 ownerId,
                             odbc::ResultSet* ownerRecord) {
    if (text.isEmpty())
        return text;
    const QList<office::Replacement> values = mergeValues(tableId, ownerId, ownerRecord);
    // One pass: a value holding a later field's symbol keeps it as text.
    return values.isEmpty() ? text : office::SymbolMerger(values).apply(text);
}

QString udpPhotoSymbol(int number) {
    return QStringLiteral("P#") + LEADZERO(number, 3);
}

QList<UdpPhoto> VELTOMERGEUDP_GET_PROSFORA_PHOTOS(qint64 ownerId) {
    QList<UdpPhoto> photos;
    if (ownerId == 0)
        return photos;
    // COALESCE turns a NULL file into an empty text, which the loop drops. The results are read by
    // position below, so the order of the selected columns matters.
    SQLSelect query(QStringLiteral("SELECT DPhotoNum, COALESCE(DDocFile, '') AS DDocFile\r\n"
                                   "FROM DmPDocs\r\n"
                                   "WHERE PID = ? AND DPhotoNum > 0 \r\n"
                                   "ORDER BY DPhotoNum"),
                    nullptr, {ownerId});
    if (!query.VELTOSQLEXECUTE())
        return photos;
    for (; !query.Eof(); query.Skip()) {
        const int number = query.GETSQLDATA(1, 0).toInt();
        // A missing file or a folder fails isFile(); a relative path is resolved against the
        // current working directory.
        const QString file = query.GETSQLDATA(2, QString()).toString().trimmed();
        // Photo symbols have three digits: numbers beyond 999 have none.
        if (number >= 1 && number <= 999 && !file.isEmpty() && QFileInfo(file).isFile())
            photos << UdpPhoto{number, file};
    }
    return photos;
}

void mergeUdpPhotos(const OfficeMergeTarget& target, qint64 ownerId) {
    // Tested before the query, so a target that takes no pictures costs no database access.
    if (!target.replaceImage)
        return;
    for (const UdpPhoto& photo : VELTOMERGEUDP_GET_PROSFORA_PHOTOS(ownerId))
        target.replaceImage(udpPhotoSymbol(photo.number), photo.file);
}

QList<int> mergeableUdpTables() {
    switch (AppSettings.applicationId) {
    case 1:
    case 2:
        return {1, 5, 9, 19, 14, 15, 20, 601, 501, 701};
    case 4:
        return {1, 3};
    case 3:
    case 10:
    case 7:
        return {1};
    default:
        return {};
    }
}

bool VELTOCANUDPTABLEMERGE(int tableId) {
    return mergeableUdpTables().contains(tableId);
}

void VELTOUDPTABLECANNOTMERGEMESSAGE(int tableId) {
    // The caption brings its quotes and a trailing blank along, so the sentences below read
    // correctly with it and without it.
    QString caption = tableId > 0 ? GETUDPCAPTION(tableId) : QString();
    if (!caption.isEmpty())
        caption = QLatin1Char('"') + caption + QStringLiteral("\" ");
    MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
           greekOrEnglish(QStringLiteral("Τα δεδομένα της ενότητας ") + caption +
                              QStringLiteral("δεν εμπλέκονται στις διαδικασίες merge"),
                          QStringLiteral("The data information of the entity ") + caption +
                              QStringLiteral("are not involved in the merge procedures")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

void VELTOOPENOFFICEMERGESYMBOLSDIALOG(QWidget* caller, int tableId) {
    if (caller)
        caller->setCursor(Qt::WaitCursor);
    // The wait cursor covers only the building of the dialog and is gone before it is shown.
    DLGOFFICEMERGESYMBOLS dialog(GOMAINWINDOW, tableId, caller);
    if (caller)
        caller->unsetCursor();
    dialog.SHOW();
}
