// Opens the map dialogs, the base-address settings and the FTP settings
// dialog so a person can look at them on a screen: no window or menu of this
// edition opens them. They work on a practice of the tool's own
// (ToolPractice.h: a temporary one, or the one kept in the folder --practice
// names), whose base address and its point are set the first time. The
// user's own practice is neither read nor written. (The map area of a window
// is devices-window's "map".)
//
// Without the network: the address choice ("choice") shows the places of a
// sample answer of the geocoding service, read as a search reads them. With
// --fake-google a geocoding service of the tool's own on 127.0.0.1 answers
// every search of the dialogs with those places (and stands for the
// Internet check); otherwise a search asks the service of the settings,
// Google's own. With --fake-ftp an FTP server of the tool's own (the tests'
// server: Python's pyftpdlib, over TLS with the test certificate) serves a
// folder of the practice, and the practice's FTP settings name it, user
// "update", password "s3cret", so Test connects.
//
//   maps-window [--practice FOLDER] [--fake-google] [--fake-ftp]
//               [point [LONGITUDE LATITUDE]|address|choice|base|ftp]
//       point     the map coordinates dialog of a point (the base point unless given)
//       address   the same dialog for the base address
//       choice    the places of one search, to choose among
//       base      the practice's base address and its point
//       ftp       the FTP settings of the practice
//   The word opens that window at once; the menu "Παράθυρα" opens each of
//   them. What a dialog hands back is printed on the standard output.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "ToolApplication.h"
#include "ToolArguments.h"
#include "ToolDatabase.h"
#include "ToolFixtures.h"
#include "ToolShell.h"
#include "core/Globals.h"
#include "core/GreekQtTexts.h"
#include "core/InternetAccess.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/SystemFunctions.h"
#include "fixtures/FakeFtpServer.h"
#include "fixtures/FakeHttpServer.h"
#include "maps/BaseAddressDialog.h"
#include "maps/GeocodingClient.h"
#include "maps/MapLinks.h"
#include "maps/MapSelectDialog.h"
#include "platform/settings/SecretStore.h"
#include "update/FtpSettingsDialog.h"
#include "update/VeltoFtp.h"

namespace {

// The places of one search, as the geocoding service writes them.
const char kPlaces[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <formatted_address>Λεωφόρος Κηφισίας 10, Μαρούσι 151 23, Ελλάδα</formatted_address>
  <geometry><location><lat>38.0483610</lat><lng>23.8066860</lng></location></geometry>
 </result>
 <result>
  <formatted_address>Ερμού 5, Αθήνα 105 63, Ελλάδα</formatted_address>
  <geometry><location><lat>37.9769000</lat><lng>23.7281000</lng></location></geometry>
 </result>
 <result>
  <formatted_address>Τσιμισκή 20, Θεσσαλονίκη 546 24, Ελλάδα</formatted_address>
  <geometry><location><lat>40.6316000</lat><lng>22.9410000</lng></location></geometry>
 </result>
</GeocodeResponse>
)";

struct BaseAddress {
    QString address, town, zipCode, country;
    double longitude = 0;
    double latitude = 0;
};

BaseAddress baseAddress() {
    odbc::Statement st(*appSqlConnection());
    BaseAddress base;
    if (st.execute(
            QStringLiteral("SELECT BaseAddress, BaseTown, BaseZipCode, BaseCountry, BaseLongitude, "
                           "BaseLatitude FROM PracticeSettings WHERE ID = 1")) &&
        st.next())
        base = {st.getString(0).trimmed(), st.getString(1).trimmed(), st.getString(2).trimmed(),
                st.getString(3).trimmed(), st.value(4).toDouble(),    st.value(5).toDouble()};
    st.closeCursor();
    appSqlConnection()->commit();
    return base;
}

// The base address of the practice, the first time.
bool makeSamples() {
    if (!baseAddress().address.isEmpty())
        return true;
    return ToolDatabase::run(
        QStringLiteral("UPDATE PracticeSettings SET BaseAddress = ?, BaseTown = ?, "
                       "BaseZipCode = ?, BaseCountry = ?, BaseLongitude = ?, BaseLatitude = ? "
                       "WHERE ID = 1"),
        {QStringLiteral("Λεωφόρος Κηφισίας 10"), QStringLiteral("Μαρούσι"),
         QStringLiteral("151 23"), QStringLiteral("Ελλάδα"), 23.806686, 38.048361});
}

// The services of the tool's own, named in the practice's settings while
// the tool runs; without them the settings name none.
class ToolServices {
public:
    bool start(bool geocoding, bool ftp, const QString& folder) {
        if (geocoding) {
            m_geocoding = std::make_unique<FakeHttpServer>(FakeHttpServer::answering(
                {"Content-Type: text/xml; charset=UTF-8"}, kPlaces, "200 OK", true));
            VELTOSETSTRREGISTRYVALUE(QLatin1String(INTERNET_CHECK_ADDRESS_VALUE),
                                     m_geocoding->url().toString());
            VELTOSETSTRREGISTRYVALUE(
                QLatin1String(GEOCODING_ADDRESS_VALUE),
                m_geocoding->url(QStringLiteral("/maps/api/geocode/xml?")).toString());
        } else {
            VELTOSETSTRREGISTRYVALUE(QLatin1String(INTERNET_CHECK_ADDRESS_VALUE), QString());
            VELTOSETSTRREGISTRYVALUE(QLatin1String(GEOCODING_ADDRESS_VALUE), QString());
        }
        if (!ftp) {
            VELTOSETSTRREGISTRYVALUE(QLatin1String(FTP_CA_FILE_VALUE), QString());
            return true;
        }
        m_ftp = std::make_unique<FakeFtpServer>(folder + QStringLiteral("/ftp"));
        if (!m_ftp->running()) {
            std::fprintf(
                stderr, "maps-window: the FTP server does not start (python3 with pyftpdlib): %s\n",
                qPrintable(m_ftp->errors()));
            return false;
        }
        VELTOSETSTRREGISTRYVALUE(QLatin1String(FTP_CA_FILE_VALUE),
                                 FakeFtpServer::certificateFile());
        return ToolDatabase::run(
                   QStringLiteral("UPDATE PracticeSettings SET FTPAddr = '127.0.0.1', FTPUser = ?, "
                                  "FTPPort = ?, FTPUDir = '/upload', FTPActive = 0, FTPPlain = 0 "
                                  "WHERE ID = 1"),
                   {m_ftp->options().user, m_ftp->port()}) &&
               secretstore::write(
                   ftpPasswordSecretName(QString::fromLatin1(PRACTICE_SETTINGS_TABLE), 0),
                   m_ftp->options().password);
    }
    QString text() const {
        QStringList lines;
        lines << (m_geocoding
                      ? QStringLiteral(
                            "Υπηρεσία γεωκωδικοποίησης του εργαλείου στο %1: κάθε αναζήτηση "
                            "βρίσκει τα ίδια τρία σημεία.")
                            .arg(m_geocoding->url().authority())
                      : QStringLiteral("Η αναζήτηση ρωτά την υπηρεσία των ρυθμίσεων "
                                       "(--fake-google για μια του εργαλείου)."));
        lines << (m_ftp ? QStringLiteral(
                              "FTP του εργαλείου στο 127.0.0.1:%1 (TLS), χρήστης %2, κωδικός %3.")
                              .arg(m_ftp->port())
                              .arg(m_ftp->options().user, m_ftp->options().password)
                        : QStringLiteral("Χωρίς FTP του εργαλείου (--fake-ftp)."));
        return lines.join(QLatin1Char('\n'));
    }

private:
    std::unique_ptr<FakeHttpServer> m_geocoding;
    std::unique_ptr<FakeFtpServer> m_ftp;
};

// The windows by the words that name them, in the menu's order.
const ToolWindowsShell::Windows kWindows{
    {QStringLiteral("point"), QStringLiteral("Συντεταγμένες Χάρτη: σημείο")},
    {QStringLiteral("address"), QStringLiteral("Συντεταγμένες Χάρτη: διεύθυνση")},
    {QStringLiteral("choice"), QStringLiteral("Επιλογή διεύθυνσης από αναζήτηση")},
    {QStringLiteral("base"), QStringLiteral("Διεύθυνση βάσης")},
    {QStringLiteral("ftp"), QStringLiteral("Ρυθμίσεις FTP")}};

class MapsToolShell : public ToolWindowsShell {
public:
    MapsToolShell(const QString& practice, const QString& services)
        : ToolWindowsShell(QStringLiteral("Tolvarin - Χάρτες και FTP"), QStringLiteral("&Παράθυρα"),
                           kWindows),
          m_practice(practice), m_services(services) {
        showState();
    }

    void open(const QString& word) override { open(word, {}); }
    // `point`: the longitude and latitude the point dialog opens on, when given.
    void open(const QString& word, const QList<double>& point) {
        const BaseAddress base = baseAddress();
        if (word == QLatin1String("point") || word == QLatin1String("address")) {
            const bool byPoint = word == QLatin1String("point");
            const MapDialogResult result = openMapSelectDialog(
                byPoint ? MAP_MODE_POINT : MAP_MODE_ADDRESS, point.value(0, base.longitude),
                point.value(1, base.latitude), base.address, base.zipCode, base.town, base.country);
            if (result.ok)
                std::printf("OK %s %s\n",
                            qPrintable(VELTOREAL8TOSTRINGCOORDINATES(result.longitude)),
                            qPrintable(VELTOREAL8TOSTRINGCOORDINATES(result.latitude)));
            else
                std::printf("Cancel\n");
        } else if (word == QLatin1String("choice")) {
            VELTOGOOGLEMAPSAPI search;
            search.CXMLTEXT = QString::fromUtf8(kPlaces);
            search.XMLRESULTS_SEARCH(1);
            if (search.LSELECTED_ADDRESS)
                std::printf("OK %s, %s %s, %s (%s, %s)\n", qPrintable(search.CSELECTED_ADDRESS),
                            qPrintable(search.CSELECTED_ZIPCODE), qPrintable(search.CSELECTED_TOWN),
                            qPrintable(search.CSELECTED_COUNTRY),
                            qPrintable(search.CSELECTED_LONGITUDE),
                            qPrintable(search.CSELECTED_LATITUDE));
            else
                std::printf("Cancel\n");
        } else if (word == QLatin1String("base")) {
            VELTOVADOZEZGENERALSETTINGS dialog(this);
            runModal(dialog);
        } else if (word == QLatin1String("ftp")) {
            DDFTPSETTINGS dialog(this,
                                 {QString::fromLatin1(PRACTICE_SETTINGS_TABLE), 0, QString()});
            runModal(dialog);
        }
        std::fflush(stdout);
        showState();
    }

private:
    // The practice's base address as its settings row holds it now.
    void showState() {
        const BaseAddress base = baseAddress();
        setAbout(QStringLiteral(
                     "Πρακτική του εργαλείου: %1\n\nΔιεύθυνση βάσης: %2, %3 %4, %5 (%6, %7)\n\n%8")
                     .arg(m_practice, base.address, base.zipCode, base.town, base.country,
                          VELTOREAL8TOSTRINGCOORDINATES(base.longitude),
                          VELTOREAL8TOSTRINGCOORDINATES(base.latitude), m_services));
    }

    QString m_practice;
    QString m_services;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installGreekQtTexts();
    SETGREEKFORMAT();
    static const char usage[] = "maps-window [--practice FOLDER] [--fake-google] [--fake-ftp]\n"
                                "       [point [LONGITUDE LATITUDE]|address|choice|base|ftp]";
    const ToolArguments arguments(app.arguments().mid(1), {QStringLiteral("--practice")},
                                  {QStringLiteral("--fake-google"), QStringLiteral("--fake-ftp")});
    if (const auto code = arguments.refused(usage))
        return *code;
    const QString window = arguments.words.value(0);
    QList<double> point;
    for (const QString& coordinate : arguments.words.mid(1)) {
        bool number = false;
        point << coordinate.toDouble(&number);
        if (!number)
            return toolUsage(usage);
    }
    const bool fits = window.isEmpty() ||
                      (ToolWindowsShell::names(kWindows, window) && point.isEmpty()) ||
                      (window == QLatin1String("point") && point.size() == 2);
    if (!fits)
        return toolUsage(usage);

    ToolDatabase database;
    if (!database.open(arguments.value(QStringLiteral("--practice")), "maps-window") ||
        !makeSamples())
        return 1;
    ToolApplication application;
    ToolServices services;
    if (!services.start(arguments.has(QStringLiteral("--fake-google")),
                        arguments.has(QStringLiteral("--fake-ftp")), database.practice.folder()))
        return 1;

    MapsToolShell shell(database.practice.folder(), services.text());
    shell.resize(900, 420);
    shell.show();
    GOMAINWINDOW = &shell;
    if (!window.isEmpty())
        QTimer::singleShot(0, &shell, [&shell, window, point] { shell.open(window, point); });
    return app.exec();
}
