// The older client class of Google's services (`VELTOGOOGLEDRIVEAPI`): the
// sign-in through the program's own authorization dialog (the Drive scope),
// the upload of one file to Drive, and the text helpers of its requests.
// Nothing in this edition creates it.
//
// The upload sends the OAuth access token of the sign-in as a bearer token,
// over https alone, in a multipart body whose parts and end are delimited
// whole, and reads a bounded answer. The account-and-password log-in and the
// calendar feed its event entry was posted to are services Google no longer
// runs: LOGIN_OLD and UPLOAD, once they found the internet, send nothing and
// say so.
#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/http/HttpSession.h"

class VELTOGOOGLEDRIVEAPI {
public:
    VELTOGOOGLEDRIVEAPI(QWidget* owner, const QString& account, const QString& password);

    // Stores the owner, the account and its password, empties the
    // authorization, sets the host and the feed's path and makes the HTTP
    // client. The password stays in memory: nothing sends it.
    void INIT(QWidget* owner, const QString& account, const QString& password);
    // The account-and-password log-in: a service that no longer exists
    // (without internet access the common message says that instead).
    bool LOGIN_OLD();
    // The sign-in through the authorization dialog, automatic, Drive scope.
    bool LOGIN();
    // What follows the first "AUTH=" (any letter case) of a reply; empty when none.
    QString GETAUTORIZATIONKEY(const QString& reply) const;
    // The header block of the old log-in's requests (no operation sends it).
    QString HEADERUPLOADPREPARE() const;
    QString CONVERTTOCDATA(const QString& text) const;
    QString CONVERTFROMCDATA(const QString& text) const;
    // Uploads one file to Drive under its own name; true when Drive created it.
    bool UPLOADFILE(const QString& path);
    // The event entry of the old calendar feed: a service that no longer
    // exists (without internet access the common message says that instead).
    bool UPLOAD(const QString& title, const QString& content, const QString& place, const QString& date,
                const QString& startTime, const QString& endTime, const QString& recordId, bool allDay,
                QString& eventId);

    QPointer<QWidget> OOWNER;
    // The client of the class's requests, named "Velto Google Drive".
    std::unique_ptr<CHTTP> OHTTP;
    QString CUSERACCOUNT;
    QString CUSERPASSWORD;
    QString CAUTHORIZATIONKEY;
    QString CGOOGLESERVER;
    QString CGOOGLEFOLDER;
    // Pairs {text, replacement} of CONVERTFROMCDATA, in order.
    QList<QPair<QString, QString>> AHTMLCHARS;
    QString CLOGIN_ACCESSTOKEN;
    QString CLOGIN_REFRESHTOKEN;
    // The id Drive gave the last file uploaded.
    QString uploadedFileId;
};
