// Not a test: opens one of the map or FTP settings windows for real (its own
// modal loop) against a fake geocoding server and an FTP server on 127.0.0.1,
// so a person, or xdotool, can use it on a real display:
//   TOLVARIN_TRY=map|base|ftp build/test_maps -platform xcb
//       --gtest_also_run_disabled_tests --gtest_filter='*TryAWindow*'
// The web maps go to the desktop's opener (xdg-open on PATH).
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "common/TestEnv.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/InternetAccess.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeFtpServer.h"
#include "fixtures/FakeHttpServer.h"
#include "maps/BaseAddressDialog.h"
#include "maps/GeocodingClient.h"
#include "maps/MapLinks.h"
#include "maps/MapSelectDialog.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"
#include "update/FtpSettingsDialog.h"
#include "update/VeltoFtp.h"

namespace {

const QByteArray kTryPlaces = R"(<GeocodeResponse><status>OK</status>
<result><formatted_address>Λεωφόρος Κηφισίας 10, Μαρούσι 151 23, Ελλάδα</formatted_address>
<geometry><location><lat>38.0483610</lat><lng>23.8066860</lng></location></geometry></result>
<result><formatted_address>Ερμού & Αιόλου 5, Αθήνα 105 63, Ελλάδα</formatted_address>
<geometry><location><lat>37.9769</lat><lng>23.7281</lng></location></geometry></result>
</GeocodeResponse>)";

TEST(MapsTry, DISABLED_TryAWindow) {
    FakeHttpServer service = FakeHttpServer::answering({"Content-Type: text/xml; charset=UTF-8"}, kTryPlaces, "200 OK", true);
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), service.url().toString());
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(GEOCODING_ADDRESS_VALUE),
                             service.url(QStringLiteral("/maps/api/geocode/xml?")).toString());
    FakeFtpServer ftp(testenv::root() + QStringLiteral("/ftp"));
    FakeFtpServer::Options withoutTls;
    withoutTls.tls = false;
    FakeFtpServer plainFtp(testenv::root() + QStringLiteral("/plain-ftp"), withoutTls);
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(FTP_CA_FILE_VALUE), FakeFtpServer::certificateFile());
    ScopedAppSqlConnection db(QStringLiteral("TOLVARIN"));
    ASSERT_TRUE(db.isOpen() && VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
    AppSettings.sqlStorage = true;
    setModalAnswerer({});
    const QString which = qEnvironmentVariable("TOLVARIN_TRY");
    if (which == QLatin1String("base")) {
        VELTOVADOZEZGENERALSETTINGS dialog;
        runModal(dialog);
    } else if (which == QLatin1String("ftp")) {
        qInfo("FTP server over TLS on 127.0.0.1:%d, one without TLS on 127.0.0.1:%d; user update, password s3cret",
              ftp.port(), plainFtp.port());
        DDFTPSETTINGS dialog(nullptr, {QStringLiteral("PracticeSettings"), 0, QString()});
        runModal(dialog);
    } else {
        openMapSelectDialog(MAP_MODE_POINT, 23.806686, 38.048361, QString(), QString(), QString(), QString());
    }
}

} // namespace
