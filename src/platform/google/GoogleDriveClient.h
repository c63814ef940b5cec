// The Drive REST service (v3) as the program uses it: the list of the files
// and folders the program may see (with the drive.file scope, those it made),
// every page of it, each with its id and title.
#pragma once

#include <QList>
#include <QString>

#include "platform/google/GoogleApi.h"

struct DriveResource {
    QString id;
    QString title;
};

class GoogleDriveClient {
public:
    GoogleDriveClient(GoogleEndpoints endpoints, QString accessToken);

    // files.list of everything not in the trash, in the service's order.
    GoogleReply listResources(QList<DriveResource>* resources);

private:
    GoogleEndpoints m_endpoints;
    QString m_token;
};
