/*
 * Signs a user in to Google, keeps the tokens, and sends one small local file to Drive, telling
 * the user in message boxes how it went. LOGIN must succeed before UPLOADFILE, which takes its
 * bearer token from CLOGIN_ACCESSTOKEN; the key kept beside it in CAUTHORIZATIONKEY goes only into
 * the text HEADERUPLOADPREPARE builds. The upload makes its own Drive client for each call and
 * does not go through OHTTP. The two operations on retired services only check for the internet
 * and report.
 */
#include "gsync/GoogleDriveApi.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gsync/GoogleAuthorization.h"
#include "gsync/GoogleLegacyFeed.h"
#include "gsync/GoogleSyncConfig.h"
#include "platform/files/RegularFile.h"
#include "platform/google/GoogleDriveClient.h"

namespace {

// Both literals are decoded as UTF-8 because the Greek ones hold bytes outside ASCII.
QString driveText(const char* greek, const char* english) {
    return greekOrEnglish(QString::fromUtf8(greek), QString::fromUtf8(english));
}

void tellDrive(const QString& text) {
    MSGBOX(driveText("Προσοχή", "Caution"), text, QStringLiteral("*"));
}

} // namespace

VELTOGOOGLEDRIVEAPI::VELTOGOOGLEDRIVEAPI(QWidget* owner, const QString& account, const QString& password) {
    INIT(owner, account, password);
}

void VELTOGOOGLEDRIVEAPI::INIT(QWidget* owner, const QString& account, const QString& password) {
    OOWNER = owner;
    CUSERACCOUNT = account;
    CUSERPASSWORD = password;
    CAUTHORIZATIONKEY.clear();
    CGOOGLESERVER = googlesync::endpoints().driveApi.host();
    CGOOGLEFOLDER = QStringLiteral("/calendar/feeds/") + account + QStringLiteral("/private/full");
    OHTTP = std::make_unique<CHTTP>(QStringLiteral("Velto Google Drive"));
}

bool VELTOGOOGLEDRIVEAPI::LOGIN_OLD() {
    if (!googlesync::legacyInternetFound())
        return false;
    return googlesync::legacyServiceGone(QStringLiteral("σύνδεση με τον λογαριασμό και τον κωδικό του"),
                                         QStringLiteral("log-in with the account and its password"));
}

bool VELTOGOOGLEDRIVEAPI::LOGIN() {
    if (!googlesync::legacyInternetFound())
        return false;
    QString access;
    QString refresh;
    const QString key = OPENGOOGLEAUTHORIZATIONDIALOG(GOMAINWINDOW, 2, true, QString(), QString(), access, refresh);
    // The key is stored before it is checked, so a sign-in that yields none also empties the
    // previous key, while the two tokens below keep their earlier values.
    CAUTHORIZATIONKEY = key;
    if (key.isEmpty())
        return false;
    CLOGIN_ACCESSTOKEN = access;
    CLOGIN_REFRESHTOKEN = refresh;
    return true;
}

QString VELTOGOOGLEDRIVEAPI::GETAUTORIZATIONKEY(const QString& reply) const {
    return googlesync::authorizationKeyOf(reply);
}

QString VELTOGOOGLEDRIVEAPI::HEADERUPLOADPREPARE() const {
    return QStringLiteral("Authorization: GoogleLogin auth=") + CAUTHORIZATIONKEY +
           QStringLiteral("\r\nContent-Type: application/atom+xml; charset=utf-8\r\nAccept: */*\r\n\r\n");
}

// Empty text stays empty instead of becoming an empty CDATA section.
QString VELTOGOOGLEDRIVEAPI::CONVERTTOCDATA(const QString& text) const {
    return text.isEmpty() ? QString() : QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
}

// The pairs run one after another over the same string, so a later pair also sees what an earlier
// one produced and their order matters. With "&lt;" to "<" before "&amp;" to "&", the text
// "&amp;lt;" ends as "&lt;"; the other way round it ends as "<".
QString VELTOGOOGLEDRIVEAPI::CONVERTFROMCDATA(const QString& text) const {
    QString out = text;
    for (const auto& [from, to] : AHTMLCHARS)
        if (!from.isEmpty())
            out.replace(from, to);
    return out;
}

bool VELTOGOOGLEDRIVEAPI::UPLOADFILE(const QString& path) {
    // Cleared first, so that no early return leaves the id of a previous upload behind.
    uploadedFileId.clear();
    if (CLOGIN_ACCESSTOKEN.isEmpty()) {
        tellDrive(driveText("Δεν έχει γίνει σύνδεση με τη Google (LOGIN): το αρχείο δεν στάλθηκε.",
                            "There is no sign-in with Google (LOGIN): the file was not sent."));
        return false;
    }
    // Checked before the client below is given the access token; the reason comes back in why and
    // is shown as it is.
    if (QString why; !googlesync::endpointsSecure(&why)) {
        tellDrive(why);
        return false;
    }
    const QFileInfo info(path);
    // A folder fails isFile() just as a missing path does. A file of exactly the limit still
    // passes.
    if (!info.isFile() || info.size() > GoogleDriveClient::kMaxMultipartUpload) {
        tellDrive((info.isFile() ? driveText("Το αρχείο είναι μεγαλύτερο από 5 MB και δεν στέλνεται με αυτό τον τρόπο:",
                                             "The file is larger than 5 MB and is not sent this way:")
                                 : driveText("Το αρχείο δεν βρέθηκε:", "The file was not found:")) +
                  CR + path);
        return false;
    }
    QFile file(path);
    if (!regularfile::open(file)) {
        tellDrive(driveText("Το αρχείο δεν διαβάζεται:", "The file cannot be read:") + CR + path);
        return false;
    }
    // The file may have grown since its size was checked. Reading at most one byte past the limit
    // bounds the memory, yet leaves such content visibly too long instead of cut to an allowed
    // length.
    const QByteArray content = file.read(GoogleDriveClient::kMaxMultipartUpload + 1);
    const QString type = QMimeDatabase().mimeTypeForFile(info).name();
    HttpResponse raw;
    GoogleDriveClient drive(googlesync::endpoints(), CLOGIN_ACCESSTOKEN);
    const GoogleReply reply = drive.uploadFile(VELTOEXTRACTFILENAME(path), type, content, &uploadedFileId, &raw);
    // This covers an exchange that did not complete; a refusal by Drive is a completed answer,
    // shown below, and makes the result false through reply.ok.
    if (!raw.completed) {
        tellDrive(driveText("Το αρχείο δεν στάλθηκε:", "The file was not sent:") + CR + reply.error);
        return false;
    }
    // Drive's own answer, as it came (within its bound).
    MSGBOX(QStringLiteral("cResponse"), QString::fromUtf8(raw.body));
    MSGBOX(QStringLiteral("cResponseHeade"), QString::fromUtf8(raw.headerText));
    return reply.ok;
}

bool VELTOGOOGLEDRIVEAPI::UPLOAD(const QString& title, const QString& content, const QString& place,
                                 const QString& date, const QString& startTime, const QString& endTime,
                                 const QString& recordId, bool allDay, QString& eventId) {
    Q_UNUSED(title);
    Q_UNUSED(content);
    Q_UNUSED(place);
    Q_UNUSED(date);
    Q_UNUSED(startTime);
    Q_UNUSED(endTime);
    Q_UNUSED(recordId);
    Q_UNUSED(allDay);
    // Emptied before both returns, so the caller never keeps an old id as if an event had been
    // entered.
    eventId.clear();
    if (!googlesync::legacyInternetFound())
        return false;
    return googlesync::legacyServiceGone(QStringLiteral("καταχώριση συμβάντος στο παλιό ημερολόγιο"),
                                         QStringLiteral("event entry of the old calendar feed"));
}
