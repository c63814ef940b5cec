// The map side as a user meets it, against a fake geocoding server on
// 127.0.0.1: the search with its choice dialog, the coordinate dialog, the
// base-address settings on both servers, the map point selector and the map
// area, and the web maps handed to the desktop's browser.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "common/SqlDataSources.h"
#include "common/TestApplication.h"
#include "common/TestEnv.h"
#include "common/Typing.h"
#include "controls/EscControls.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/InternetAccess.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "fixtures/FakeHttpServer.h"
#include "fixtures/FakeWebSite.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "gui/WebPageView.h"
#include "maps/AddressButtons.h"
#include "maps/AddressChoiceDialog.h"
#include "maps/BaseAddressDialog.h"
#include "maps/GeocodingClient.h"
#include "maps/MapLinks.h"
#include "maps/MapSelectDialog.h"
#include "maps/MapSelector.h"
#include "maps/MapViewer.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/process/DesktopOpen.h"
#include "sql/SqlAutoUpdate.h"
#include "sql/SqlConnection.h"

using testenv::expectModal;

namespace {

// Three places for one search, as the geocoding service writes them.
const QByteArray kThreePlaces = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <type>street_address</type>
  <formatted_address>Λεωφόρος Κηφισίας 10, Μαρούσι 151 23, Ελλάδα</formatted_address>
  <geometry><location><lat>38.0483610</lat><lng>23.8066860</lng></location></geometry>
 </result>
 <result>
  <formatted_address>Ερμού & Αιόλου 5, Αθήνα 105 63, Ελλάδα</formatted_address>
  <geometry><location><lat>-33.8688197</lat><lng>151.2092955</lng></location></geometry>
 </result>
 <result>
  <formatted_address>Πλατεία, Ελλάδα</formatted_address>
  <geometry><location><lat>37.9838096</lat><lng>23.7275388</lng></location></geometry>
 </result>
</GeocodeResponse>
)";

// The desktop's browser: every address handed to it.
struct Browser {
    // Kept in the order the addresses were handed over, so a test can check by position and by
    // count.
    QList<QUrl> opened;
    // Takes the place of the real desktop for as long as the object lives. The first function
    // names a browser so that one appears to be installed; the second records the address and
    // reports success. It captures this, so the object must stay where it was built.
    Browser() {
        desktopopen::setBackend({[](const QString&) { return QStringLiteral("browser.desktop"); },
                                 [this](const QUrl& url) {
                                     opened << url;
                                     return true;
                                 }});
    }
    // Without this the backend would keep a pointer to an object that is gone.
    ~Browser() { desktopopen::setBackend({}); }
};

// Builds an answer for expectModal(): it checks that the box contains the given text, then presses
// OK. The text is captured by value because the answer runs long after this call has returned. The
// cast relies on the dialog being a message box, so it must not be queued for any other kind.
std::function<int(QDialog&)> boxSaying(const QString& part) {
    return [part](QDialog& dialog) {
        const QString text = static_cast<QMessageBox&>(dialog).text();
        EXPECT_TRUE(text.contains(messageTextForScreen(part))) << text.toStdString();
        return testenv::clickButton(QMessageBox::Ok)(dialog);
    };
}

// Picks a row of the choice dialog (0-based) with the keyboard and presses OK.
std::function<int(QDialog&)> chooseRow(int row, int* offered = nullptr) {
    // offered is written when the dialog opens, so the caller's variable has to live until then.
    return [row, offered](QDialog& dialog) {
        auto& choice = static_cast<DLGGOOGLEMAPSAPISELECTADDRESS&>(dialog);
        // The dialog must be on screen before the grid can take the focus and the keys.
        dialog.show();
        ESCVELTOBBROWSER* grid = choice.grid();
        if (offered)
            *offered = grid->knownRows(true);
        grid->setFocus();
        // The grid starts on its first place, so chooseRow(1) presses Down once and ends on the
        // second.
        for (int i = 0; i < row; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        // OK is clicked like a user would, and the code it leaves in the dialog is passed on as
        // the answer's result.
        QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    };
}

class MapsTest : public testing::Test {
protected:
    // A derived fixture may give another answer; without one, each search finds the three places
    // above.
    explicit MapsTest(const QByteArray& body = kThreePlaces, const QByteArray& status = "200 OK")
        : m_service(FakeHttpServer::answering({"Content-Type: text/xml; charset=UTF-8"}, body, status, true)) {
        useService(m_service);
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(MAP_WEB_HOST_VALUE), QStringLiteral("https://maps.example"));
        // The expected texts are Greek, so the forced English of an earlier test must not remain.
        // The destructor resets it for the next one too.
        GLFORCEENGLISH = false;
    }
    ~MapsTest() override { GLFORCEENGLISH = false; }

    // Sends the Internet check and the geocoding to the same server. The check has to succeed
    // first, or a search would end before its request is made.
    static void useService(const FakeHttpServer& service) {
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), service.url().toString());
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(GEOCODING_ADDRESS_VALUE),
                                 service.url(QStringLiteral("/maps/api/geocode/xml?")).toString());
    }
    // The request line of the geocoding request.
    QByteArray geocodingRequest() const {
        // The server also records the Internet check, so the request is found by its path. An
        // empty result means that no geocoding was asked for.
        for (const QByteArray& request : m_service.requests())
            if (request.contains("/maps/api/geocode/xml?"))
                return request.left(request.indexOf("\r\n"));
        return {};
    }

    // Declared first, so it is built before the server and the browser and destroyed after them.
    testenv::TestApplication m_app;
    FakeHttpServer m_service;
    Browser m_browser;
};

// Follows one search from the typed parts to the returned ones, then shows that leaving the choice
// or giving no address yields nothing.
TEST_F(MapsTest, TheSearchSendsEveryPartEncodedOffersEveryPlaceAndGivesTheChosenOne) {
    int offered = 0;
    expectModal(chooseRow(1, &offered));
    QString address, zipCode, town, country;
    double latitude = 0, longitude = 0;
    // The address has blanks at its ends and the country is empty: the request must carry the
    // trimmed address and only the three parts that are filled.
    ASSERT_TRUE(VELTOGOOGLEMAPS_SEARCH_BY_ADDRESS(nullptr, QStringLiteral(" Ερμού & Αιόλου 5 "), QStringLiteral("105 63"),
                                                  QStringLiteral("Αθήνα"), QString(), address, zipCode, town,
                                                  country, latitude, longitude));
    EXPECT_EQ(offered, 3);
    // Upper case without accents, blanks as %20, "&" as %26, Greek as its UTF-8 bytes.
    const QByteArray request = geocodingRequest();
    // The parts appear as address, zip code, town, joined by "%2C%20". The blank inside "105 63"
    // is still sent here, although the zip code comes back without it.
    EXPECT_TRUE(request.contains("address=%CE%95%CE%A1%CE%9C%CE%9F%CE%A5%20%26%20%CE%91%CE%99%CE%9F%CE%9B%CE%9F%CE%A5%205"
                                 "%2C%20105%2063%2C%20%CE%91%CE%98%CE%97%CE%9D%CE%91&language=el&sensor=false"))
        << request.toStdString();
    // The results come from the place chosen, not from what was typed. The service's "Αθήνα 105
    // 63" is split into ΑΘΗΝΑ and 10563, in capitals and without accents.
    EXPECT_EQ(address, QStringLiteral("ΕΡΜΟΥ & ΑΙΟΛΟΥ 5"));
    EXPECT_EQ(town, QStringLiteral("ΑΘΗΝΑ"));
    EXPECT_EQ(zipCode, QStringLiteral("10563"));
    EXPECT_EQ(country, QStringLiteral("ΕΛΛΑΔΑ"));
    // The second place has a negative latitude, so a lost sign or swapped coordinates would show.
    EXPECT_DOUBLE_EQ(latitude, -33.8688197);
    EXPECT_DOUBLE_EQ(longitude, 151.2092955);

    // Leaving the choice without OK chooses nothing; four empty parts are refused.
    expectModal(testenv::closeBox());
    EXPECT_FALSE(VELTOGOOGLEMAPS_SEARCH_BY_ADDRESS(nullptr, QStringLiteral("Ερμού 5"), {}, {}, {}, address, zipCode,
                                                   town, country, latitude, longitude));
    // The variables still held the first search's values, so empty text and 0 prove that a search
    // without a choice resets them.
    EXPECT_TRUE(address.isEmpty());
    EXPECT_EQ(latitude, 0);
    expectModal(boxSaying(QStringLiteral("Δεν μπορεί να γίνει αναζήτηση χωρίς στοιχεία διεύθυνσης")));
    // An address of one blank counts as empty, so the refusal covers it as well.
    EXPECT_FALSE(VELTOGOOGLEMAPS_SEARCH_BY_ADDRESS(nullptr, QStringLiteral(" "), {}, {}, {}, address, zipCode, town,
                                                   country, latitude, longitude));
}

// Each case gives the service one kind of bad answer and names a part of the message the user must
// see. All of them end in false.
TEST(GeocodingAnswers, EachFailureIsToldForWhatItIs) {
    testenv::TestApplication app;
    Browser browser;
    struct Case {
        QByteArray status;
        QByteArray body;
        QString message;
    };
    // An answer without any status, such as a plain web page, is told as missing Internet access.
    // The last body has 600 KB of blanks, above the 512 KB bound, although its status alone would
    // read as no results.
    const Case cases[] = {
        {"200 OK", "<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>",
         QStringLiteral("Η αναζήτηση δεν βρήκε δεδομένα")},
        {"200 OK", "<GeocodeResponse><status>REQUEST_DENIED</status></GeocodeResponse>",
         QStringLiteral("Status : REQUEST_DENIED")},
        {"200 OK", "<html>no status here</html>", QStringLiteral("Δεν υπάρχει πρόσβαση στο Internet")},
        {"503 Service Unavailable", "busy", QStringLiteral("σφάλμα HTTP 503")},
        // An answer past its bound is refused as it arrives, never read whole.
        {"200 OK", "<GeocodeResponse><status>ZERO_RESULTS</status>" + QByteArray(600 * 1024, ' ') + "</GeocodeResponse>",
         QStringLiteral("ξεπερνά τα 512 KB")},
    };
    for (const Case& c : cases) {
        FakeHttpServer service = FakeHttpServer::answering({}, c.body, c.status, true);
        // The Internet check gets a server of its own, so that a failing service is not mistaken
        // for a missing connection. Both are new in each case, hence the settings are written
        // again.
        FakeHttpServer internet = FakeHttpServer::answering({}, "ok", "200 OK", true);
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), internet.url().toString());
        VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(GEOCODING_ADDRESS_VALUE),
                                 service.url(QStringLiteral("/maps/api/geocode/xml?")).toString());
        expectModal(boxSaying(c.message));
        QString a, z, t, n, lat, lng;
        // This call gives the coordinates as text, unlike the search function, which fills two
        // doubles.
        EXPECT_FALSE(VELTOGOOGLEMAPS_GETCOORDSFROMADDRESS(QStringLiteral("Ερμού 5"), {}, {}, {}, a, z, t, n, lat, lng))
            << c.message.toStdString();
        // An answer left in the queue would mean the box never opened, and it would then be used
        // up by the next case.
        EXPECT_EQ(testenv::pendingModals(), 0) << c.message.toStdString();
    }

    // A service address that is neither https nor on this computer is not asked.
    FakeHttpServer internet = FakeHttpServer::answering({}, "ok", "200 OK", true);
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), internet.url().toString());
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(GEOCODING_ADDRESS_VALUE),
                             QStringLiteral("http://geocoding.example/maps/api/geocode/xml?"));
    // The Internet check points at a working server, so the refusal can only come from the service
    // address itself.
    expectModal(boxSaying(QStringLiteral("δεν είναι https")));
    QString a, z, t, n, lat, lng;
    EXPECT_FALSE(VELTOGOOGLEMAPS_GETCOORDSFROMADDRESS(QStringLiteral("Ερμού 5"), {}, {}, {}, a, z, t, n, lat, lng));
}

// A status of OK with no places still opens the choice dialog, so the dialog has to deal with an
// empty grid.
TEST(GeocodingAnswers, AnEmptyResultListOffersNothingToChoose) {
    testenv::TestApplication app;
    FakeHttpServer service =
        FakeHttpServer::answering({}, "<GeocodeResponse><status>OK</status></GeocodeResponse>", "200 OK", true);
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), service.url().toString());
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(GEOCODING_ADDRESS_VALUE),
                             service.url(QStringLiteral("/maps/api/geocode/xml?")).toString());
    expectModal([](QDialog& dialog) {
        auto* ok = DialogResource::control<QPushButton>(&dialog, QStringLiteral("OKBUTTON"));
        EXPECT_FALSE(ok->isEnabled());
        // A disabled button takes no clicks, so the method is called directly: it must refuse by
        // itself when no row is there to choose.
        static_cast<DLGGOOGLEMAPSAPISELECTADDRESS&>(dialog).OKBUTTON();
        EXPECT_FALSE(static_cast<DLGGOOGLEMAPSAPISELECTADDRESS&>(dialog).LOKPRESSED);
        return testenv::closeBox()(dialog);
    });
    QString a, z, t, n, lat, lng;
    EXPECT_FALSE(VELTOGOOGLEMAPS_GETCOORDSFROMADDRESS(QStringLiteral("Ερμού 5"), {}, {}, {}, a, z, t, n, lat, lng));
}

// Covers the two text readers under the search: the one that cuts an address at its commas and the
// one that picks elements out of the answer.
TEST(GeocodingAnswers, AFormattedAddressSplitsIntoItsParts) {
    struct Case {
        const char* formatted;
        const char* address;
        const char* town;
        const char* zipCode;
        const char* country;
    };
    // The first part is the address and the second the town; whatever follows goes to the country,
    // so four parts give "Αττική, Ελλάδα". A single part is only a country, and two parts have no
    // town. Taking 151 23 out of "Μαρούσι 151 23" leaves the blank after the town in place.
    const Case cases[] = {
        {"Κηφισίας 10, Μαρούσι 151 23, Ελλάδα", "Κηφισίας 10", "Μαρούσι ", "15123", "Ελλάδα"},
        {"Ελλάδα", "", "", "", "Ελλάδα"},
        {"Κηφισίας 10, Ελλάδα", "Κηφισίας 10", "", "", "Ελλάδα"},
        {"Κηφισίας 10, Μαρούσι, Αττική, Ελλάδα", "Κηφισίας 10", "Μαρούσι", "", "Αττική, Ελλάδα"},
    };
    for (const Case& c : cases) {
        QString address, zipCode, town, country;
        VELTOGOOGLEMAPSAPI::FORMATEDADDRESSANALYZE(QString::fromUtf8(c.formatted), address, zipCode, town, country);
        EXPECT_EQ(address, QString::fromUtf8(c.address)) << c.formatted;
        EXPECT_EQ(town, QString::fromUtf8(c.town)) << c.formatted;
        EXPECT_EQ(zipCode, QString::fromUtf8(c.zipCode)) << c.formatted;
        EXPECT_EQ(country, QString::fromUtf8(c.country)) << c.formatted;
    }
    // Elements are found by their names without case; one with attributes is not.
    const QString xml = QStringLiteral("<A><Lat>1.5</Lat><lat>2</lat><b x=\"1\">no</b></A>");
    // Of the two elements that match without case, the single-value call gives the first; the
    // array call below gives both, in order.
    EXPECT_EQ(VELTOGOOGLEMAPSAPI::XMLRESULTS_GETVALUE(xml, QStringLiteral("LAT")), QStringLiteral("1.5"));
    EXPECT_EQ(VELTOGOOGLEMAPSAPI::XMLRESULTS_GETVALUE(xml, QStringLiteral("b")), QString());
    EXPECT_EQ(VELTOGOOGLEMAPSAPI::XMLRESULTS_GETVALUESTOARRAY(xml, QStringLiteral("lat"), true),
              QStringList({QStringLiteral("1.5"), QStringLiteral("2")}));
    // With false as the last argument it reads the other form, where the value stands in quotes
    // after the name.
    EXPECT_EQ(VELTOGOOGLEMAPSAPI::XMLRESULTS_GETVALUESTOARRAY(QStringLiteral("<t=\"a\" /><t=\"b\" />"),
                                                           QStringLiteral("t"), false),
              QStringList({QStringLiteral("a"), QStringLiteral("b")}));
}

// Calls the link functions six times and expects three addresses, so it also shows which input
// opens nothing.
TEST(MapLinks, PointsAndAddressesOpenAsHttpsInTheBrowser) {
    testenv::TestApplication app;
    Browser browser;
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(MAP_WEB_HOST_VALUE), QStringLiteral("https://maps.example"));
    // Always eight decimals, with zeros added at the end: 37.9838096 becomes 37.98380960.
    EXPECT_EQ(VELTOREAL8TOSTRINGCOORDINATES(37.9838096), QStringLiteral("37.98380960"));
    // The function takes the longitude first, while the address in the browser has the latitude
    // first.
    VELTOGOOGLEMAPS_OPENMAP_POINT(151.2093, -33.8688);
    // A coordinate of 0 counts as not set, so neither this call nor the next opens a map, though
    // each has one real value.
    VELTOGOOGLEMAPS_OPENMAP_POINT(23.8, 0);
    VELTOGOOGLEMAPS_OPENMAP_POINT(0, 38.0);
    VELTOGOOGLEMAPS_OPENMAP_ADDRESS(QStringLiteral("Ερμού & Αιόλου"), QStringLiteral("10563"), QStringLiteral("Αθήνα"));
    // One part is enough to open the map. The empty ones keep their commas, hence ", Αθήνα, "
    // below; with all three empty nothing opens.
    VELTOGOOGLEMAPS_OPENMAP_ADDRESS({}, {}, QStringLiteral("Αθήνα"));
    VELTOGOOGLEMAPS_OPENMAP_ADDRESS({}, {}, {});
    ASSERT_EQ(browser.opened.size(), 3);
    EXPECT_EQ(browser.opened.at(0).toString(QUrl::FullyEncoded),
              QStringLiteral("https://maps.example/maps?q=-33.86880000,151.20930000"));
    // The arguments come as address, zip code, town but are written as address, town, zip code.
    // The "&" in the street must be encoded, or it would end the q parameter.
    EXPECT_EQ(browser.opened.at(1).toString(QUrl::FullyEncoded),
              QStringLiteral("https://maps.example/maps?f=q&iwd=1&geocode=&q=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Ερμού & Αιόλου, Αθήνα, 10563"))));
    EXPECT_EQ(QUrlQuery(browser.opened.at(2)).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral(", Αθήνα, "));

    // Only https web maps: another scheme in the setting gives the default host.
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(MAP_WEB_HOST_VALUE), QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(mapPointUrl(1, 2).scheme(), QStringLiteral("https"));
}

// Reads points as text copied from a map site: latitude, comma, longitude, with brackets and a
// blank allowed.
TEST(MapPointText, TheClipboardPointKeepsItsSigns) {
    struct Case {
        const char* text;
        bool found;
        double latitude;
        double longitude;
    };
    // The refused texts are those that can't be read in one way only: decimal commas, no comma
    // between the numbers, nothing at all, or a minus inside a number.
    const Case cases[] = {
        {"38.048361,23.806686", true, 38.048361, 23.806686},
        {"38.048361, 23.806686", true, 38.048361, 23.806686},
        {"(38.048361, 23.806686)", true, 38.048361, 23.806686},
        {"-33.8688, 151.2093", true, -33.8688, 151.2093},
        {"38,048361, 23,806686", false, 0, 0},
        {"38.048361 23.806686", false, 0, 0},
        {"", false, 0, 0},
        {"3-8.04, 23.80", false, 0, 0},
    };
    for (const Case& c : cases) {
        double longitude = 0, latitude = 0;
        // The longitude is the first output, although it is the second number in the text. Both
        // start from 0 and must still be 0 when no point is found.
        EXPECT_EQ(VELTOMAPSELECTDIALOG::PROCESSMAPPOINTTEXT(QString::fromUtf8(c.text), longitude, latitude), c.found)
            << c.text;
        EXPECT_DOUBLE_EQ(latitude, c.latitude) << c.text;
        EXPECT_DOUBLE_EQ(longitude, c.longitude) << c.text;
    }
}

// Goes through one dialog's life: opening, searching, pasting, clearing and confirming, with the
// point checked after each step that might touch it.
TEST_F(MapsTest, TheCoordinateDialogFindsTakesAndGivesBackAPoint) {
    // Opening by point shows the point's map; by address, the address given.
    auto dialog = std::make_unique<VELTOMAPSELECTDIALOG>(
        nullptr, QVariantList{MAP_MODE_POINT, 23.806686, 38.048361, QString(), QString(), QString(), QString()});
    // The map opens from the constructor, before the dialog is shown. The list gives the longitude
    // before the latitude, and the link turns them round.
    ASSERT_EQ(m_browser.opened.size(), 1);
    EXPECT_EQ(m_browser.opened.at(0).toString(), QStringLiteral("https://maps.example/maps?q=38.04836100,23.80668600"));
    dialog.reset();
    VELTOMAPSELECTDIALOG byAddress(nullptr, QVariantList{MAP_MODE_ADDRESS, 0.0, 0.0, QString(), QString(), QString(),
                                                         QStringLiteral("Ελλάδα")});
    EXPECT_EQ(m_browser.opened.size(), 1) << "only a country: no map";

    // Both coordinates are 0, so this dialog starts without a point, and what it holds later comes
    // from the search or the clipboard.
    VELTOMAPSELECTDIALOG edit(nullptr, QVariantList{MAP_MODE_POINT, 0.0, 0.0, QString(), QString(), QString(), QString()});
    edit.show();
    auto* address = DialogResource::control<QLineEdit>(&edit, QStringLiteral("ADDRESS"));
    testenv::typeText(address, QStringLiteral("Κηφισίας 10"));
    expectModal(chooseRow(0));
    QTest::mouseClick(DialogResource::control<QPushButton>(&edit, QStringLiteral("SEARCHBUTTON")), Qt::LeftButton);
    // The typed "Κηφισίας 10" is replaced by the chosen place's full street, in capitals.
    EXPECT_EQ(edit.ADDRESS(), QStringLiteral("ΛΕΩΦΟΡΟΣ ΚΗΦΙΣΙΑΣ 10"));
    EXPECT_EQ(edit.TOWN(), QStringLiteral("ΜΑΡΟΥΣΙ"));
    EXPECT_EQ(edit.ZIPCODE(), QStringLiteral("15123"));
    EXPECT_DOUBLE_EQ(edit.LATITUDE(), 38.048361);
    EXPECT_DOUBLE_EQ(edit.LONGITUDE(), 23.806686);

    // A point copied from the map site; a text without one changes nothing.
    QApplication::clipboard()->setText(QStringLiteral("-33.8688, 151.2093"));
    QTest::mouseClick(DialogResource::control<QPushButton>(&edit, QStringLiteral("CLIPBOARDBUTTON")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(edit.LATITUDE(), -33.8688);
    EXPECT_DOUBLE_EQ(edit.LONGITUDE(), 151.2093);
    // "1.5,2.5" alone would be a point; behind 50 blanks the text as a whole is refused, and the
    // earlier point has to survive.
    QApplication::clipboard()->setText(QString(50, QLatin1Char(' ')) + QStringLiteral("1.5,2.5"));
    expectModal(boxSaying(QStringLiteral("δεν περιέχει πληροφορία στίγματος χάρτη")));
    QTest::mouseClick(DialogResource::control<QPushButton>(&edit, QStringLiteral("CLIPBOARDBUTTON")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(edit.LATITUDE(), -33.8688);

    // The clear button clears the address and keeps the point.
    QTest::mouseClick(DialogResource::control<QPushButton>(&edit, QStringLiteral("CLEARADDRESSBUTTON")), Qt::LeftButton);
    EXPECT_TRUE(edit.ADDRESS().isEmpty() && edit.TOWN().isEmpty() && edit.ZIPCODE().isEmpty() && edit.COUNTRY().isEmpty());
    // The address is empty by now, so the map that opens shows that the point alone is used.
    QTest::mouseClick(DialogResource::control<QPushButton>(&edit, QStringLiteral("VIEWMAPBUTTON")), Qt::LeftButton);
    EXPECT_EQ(m_browser.opened.last().toString(), QStringLiteral("https://maps.example/maps?q=-33.86880000,151.20930000"));
    QTest::mouseClick(DialogResource::control<QPushButton>(&edit, QStringLiteral("OKBUTTON")), Qt::LeftButton);
    // These fields are what a caller reads after the dialog has closed: LOKPRESSED says whether to
    // take the point, the other two carry it.
    EXPECT_TRUE(edit.LOKPRESSED);
    EXPECT_DOUBLE_EQ(edit.NLATITUDE, -33.8688);
    EXPECT_DOUBLE_EQ(edit.NLONGITUDE, 151.2093);
}

// Starts with half a point, then edits it twice with the same latitude: first left by closing,
// then confirmed with OK.
TEST_F(MapsTest, TheSelectorTakesAConfirmedPointOnlyAndShowsWhetherItHasOne) {
    QWidget window;
    VELTOFIXEDICONMAP icon(&window);
    VELTOMAPSELECTOR selector;
    // A longitude of 23.8 with a latitude of 0 is not a point, so the icon begins grey.
    selector.SETUP(&window, &icon, 23.8, 0);
    EXPECT_FALSE(selector.LHASPOINT);
    EXPECT_EQ(icon.iconClass(), QStringLiteral("ICON_MAP_32_256_GRAY"));

    expectModal([](QDialog& dialog) {
        auto& map = static_cast<VELTOMAPSELECTDIALOG&>(dialog);
        // SHOWADDRESS opens the dialog in address mode and hands over the address without its
        // outer blanks.
        EXPECT_EQ(map.NMODE, MAP_MODE_ADDRESS);
        EXPECT_EQ(map.ADDRESS(), QStringLiteral("Κηφισίας 10"));
        // Changes the point before leaving, so the check after the call proves that the change was
        // thrown away.
        map.setLATITUDE(38.5);
        return testenv::closeBox()(dialog);
    });
    EXPECT_FALSE(selector.SHOWADDRESS(QStringLiteral(" Κηφισίας 10 "), {}, {}, {}));
    EXPECT_EQ(selector.NLATITUDE, 0) << "Exit keeps the point";

    expectModal([](QDialog& dialog) {
        auto& map = static_cast<VELTOMAPSELECTDIALOG&>(dialog);
        map.setLATITUDE(38.5);
        QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QStringLiteral("OKBUTTON")), Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_TRUE(selector.EDIT(MAP_MODE_POINT));
    EXPECT_DOUBLE_EQ(selector.NLATITUDE, 38.5);
    // The longitude 23.8 from SETUP is still there, so the confirmed latitude completes the point
    // and the icon takes its colour.
    EXPECT_TRUE(selector.LHASPOINT);
    EXPECT_EQ(icon.iconClass(), QStringLiteral("ICON_MAP_32_256"));
}

// The map area shows the map service's page (a site on 127.0.0.1 here) for a
// point, the whole country or an address, inside the window; without
// Internet, or cleared, a label says why instead.
TEST_F(MapsTest, TheMapAreaShowsTheMapOrSaysWhyNot) {
    // A site of its own replaces the host set by the fixture, since the embedded page is really
    // loaded here.
    FakeWebSite site;
    VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(MAP_WEB_HOST_VALUE), site.origin());
    QWidget window;
    window.resize(400, 300);
    // The window owns the viewer as its parent, so it is not deleted by hand.
    auto* viewer = new VELTOMAPVIEWER(&window);
    viewer->setGeometry(10, 10, 300, 200);
    window.show();
    // Waits for the page title, which on the fake site is the address that was asked for, so a
    // match proves which page arrived. view() may still be null, and loading can take long, hence
    // the check and the limit of 60 seconds.
    const auto shows = [viewer](const QString& page) {
        return QTest::qWaitFor([&] { return viewer->view() && viewer->view()->title() == page; }, 60000);
    };
    viewer->SETUP_LON_LAT(23.806686, 38.048361);
    // shownUrl() is known as soon as the call returns; the page itself comes later and is waited
    // for below.
    EXPECT_EQ(viewer->shownUrl(),
              site.origin() + QStringLiteral("/maps?q=loc:38.04836100,23.80668600&output=embed&iwloc=near"));
    EXPECT_TRUE(shows(QStringLiteral("/maps?q=loc:38.04836100,23.80668600&output=embed&iwloc=near")));
    EXPECT_TRUE(viewer->browserShown());
    // A longitude of 0 means no point here as well, even with a real latitude.
    viewer->SETUP_LON_LAT(0, 38.0);
    EXPECT_EQ(viewer->shownUrl(), viewer->CURL_DAFAULT) << "no point: the whole country";
    EXPECT_TRUE(shows(QStringLiteral("/maps?f=q&iwd=0&output=embed&iwloc=near&geocode=&q=ΕΛΛΑΔΑ")));
    viewer->SETUP_ADDRESS(QStringLiteral("Ερμού 5"), {}, {}, QStringLiteral("Ελλάδα"));
    // The four parts keep their places, so the two empty ones leave ", , " in the middle.
    EXPECT_TRUE(viewer->shownUrl().endsWith(percentEncoded(QStringLiteral("Ερμού 5, , , Ελλάδα"))));
    EXPECT_TRUE(shows(QStringLiteral("/maps?f=q&iwd=0&output=embed&iwloc=near&geocode=&q=Ερμού 5, , , Ελλάδα")));

    // The steps build on each other and must run in this order. The label of CLEAR() depends on
    // what was shown last: the address from above in the first step, the coordinates set just
    // before it in the second. The third makes the Internet check fail and asks for the map again.
    const struct {
        std::function<void()> step;
        QString label;
    } steps[] = {
        {[&] { viewer->CLEAR(); }, QStringLiteral("< Δεν έχει οριστεί Διεύθυνση >")},
        {[&] { viewer->SETUP_LON_LAT(1, 2); viewer->CLEAR(); }, QStringLiteral("< Δεν έχουν οριστεί Συντεταγμένες >")},
        {[&] {
             VELTOSETSTRREGISTRYVALUE(QString::fromLatin1(INTERNET_CHECK_ADDRESS_VALUE), QStringLiteral("http://127.0.0.1:1/"));
             viewer->VIEW();
         },
         QStringLiteral("< Δεν υπάρχει πρόσβαση στο Internet >")},
    };
    for (const auto& s : steps) {
        s.step();
        // Ends the test if there is no label, as the next line reads its text.
        ASSERT_TRUE(viewer->OFIXEDTEXT()) << s.label.toStdString();
        EXPECT_EQ(viewer->OFIXEDTEXT()->text(), s.label);
        EXPECT_FALSE(viewer->browserShown());
    }
    // Brings back an Internet check that succeeds. The same VIEW() that gave the label now removes
    // it and shows the page again.
    useService(m_service);
    viewer->VIEW();
    EXPECT_FALSE(viewer->OFIXEDTEXT());
    EXPECT_TRUE(viewer->browserShown());

    // The area opens the map service's host only: another host, or the
    // same one over plain http, is never asked.
    const int asked = int(site.requested.size());
    for (const QString& other : {site.otherOrigin() + QStringLiteral("/maps?q=x"),
                                 QStringLiteral("http://127.0.0.1:%1/maps?q=x").arg(site.port())}) {
        // Navigate() must refuse before anything is sent, which is why the site's list of requests
        // is counted before and after.
        EXPECT_FALSE(viewer->Navigate(other));
        EXPECT_TRUE(viewer->refused());
    }
    EXPECT_EQ(site.requested.size(), asked);
}

// Adds a database to the map fixture. MapsTest is already a test class, so the server name comes
// in through WithParamInterface; TestWithParam would bring in a second testing::Test.
class BaseAddressTest : public MapsTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        TOLVARIN_REQUIRE_DATA_SOURCE(GetParam());
        m_db = std::make_unique<ScopedAppSqlConnection>(QString::fromStdString(GetParam()));
        ASSERT_TRUE(m_db->isOpen()) << m_db->error().message().toStdString();
        // The settings table has to be there, with its columns, before a dialog reads it.
        ASSERT_TRUE(VELTOSQLAUTOUPDATE(*appSqlConnection()).upgradeSchema().ok);
        // These settings are global, so TearDown() puts AppSettings back to its defaults for the
        // tests that follow.
        AppSettings.sqlStorage = true;
        GLCONTINUE = true;
    }
    void TearDown() override {
        m_db.reset();
        AppSettings = ApplicationSettings{};
    }
    void run(const QString& sql) {
        odbc::Statement st(*appSqlConnection());
        // The commit is tried only if the statement succeeded, and a failure of either stops the
        // helper.
        ASSERT_TRUE(st.execute(sql) && appSqlConnection()->commit()) << st.lastError().message().toStdString();
    }
    // Reads the saved row straight from the table, past the dialog. The order is address, town,
    // zip code, country, longitude, latitude, so indexes 4 and 5 are the point.
    QVariantList row() {
        odbc::Statement st(*appSqlConnection());
        EXPECT_TRUE(st.execute(QStringLiteral("SELECT BaseAddress, BaseTown, BaseZipCode, BaseCountry, "
                                              "BaseLongitude, BaseLatitude FROM PracticeSettings WHERE ID = 1")) &&
                    st.next());
        QVariantList values;
        for (int column = 0; column < 6; ++column)
            values << st.value(column);
        return values;
    }
    std::unique_ptr<ScopedAppSqlConnection> m_db;
};

// Fills the dialog by search and by hand, saves it, and checks both the table and a second dialog
// that loads from it.
TEST_P(BaseAddressTest, TheBaseAddressIsFoundTypedAndSavedInTheSettingsRow) {
    VELTOVADOZEZGENERALSETTINGS dialog;
    dialog.show();
    EXPECT_TRUE(dialog.ADDRESS().isEmpty());
    EXPECT_EQ(dialog.LONGITUDE(), 0) << "NULL columns read as empty and 0";

    testenv::typeText(DialogResource::control<QLineEdit>(&dialog, QStringLiteral("ADDRESS")), QStringLiteral("Κηφισίας 10"));
    expectModal(chooseRow(0));
    QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QStringLiteral("SEARCHADDRESSBUTTON")), Qt::LeftButton);
    EXPECT_EQ(dialog.ADDRESS(), QStringLiteral("ΛΕΩΦΟΡΟΣ ΚΗΦΙΣΙΑΣ 10"));
    EXPECT_EQ(dialog.ZIPCODE(), QStringLiteral("15123"));
    EXPECT_DOUBLE_EQ(dialog.LATITUDE(), 38.048361);

    // The map link shows the typed address with its point; nothing comes back.
    expectModal([](QDialog& map) {
        EXPECT_EQ(static_cast<VELTOMAPSELECTDIALOG&>(map).ADDRESS(), QStringLiteral("ΛΕΩΦΟΡΟΣ ΚΗΦΙΣΙΑΣ 10"));
        return testenv::closeBox()(map);
    });
    // The handler above closes the map without OK, so this call must leave the dialog's values as
    // they are.
    dialog.HYPER_MAPNAVIGATECLICK();

    auto* town = DialogResource::control<QLineEdit>(&dialog, QStringLiteral("TOWN"));
    // Selects the town found by the search, so that typing replaces it instead of adding to it.
    town->selectAll();
    // The apostrophe would end a quoted SQL text, so it shows that the value reaches the table
    // whole.
    testenv::typeText(town, QStringLiteral("Μαρούσι O'Hara"));
    // Only the longitude is changed; the latitude saved below must still be the one from the
    // search.
    dialog.setLONGITUDE(23.7356);
    QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QStringLiteral("OKBUTTON")), Qt::LeftButton);
    EXPECT_TRUE(dialog.LOKPRESSED);
    const QVariantList saved = row();
    EXPECT_EQ(saved.at(0).toString(), QStringLiteral("ΛΕΩΦΟΡΟΣ ΚΗΦΙΣΙΑΣ 10"));
    EXPECT_EQ(saved.at(1).toString(), QStringLiteral("Μαρούσι O'Hara"));
    EXPECT_EQ(saved.at(2).toString(), QStringLiteral("15123"));
    EXPECT_DOUBLE_EQ(saved.at(4).toDouble(), 23.7356);
    EXPECT_DOUBLE_EQ(saved.at(5).toDouble(), 38.048361);

    VELTOVADOZEZGENERALSETTINGS again;
    EXPECT_EQ(again.TOWN(), QStringLiteral("Μαρούσι O'Hara"));
    // Clearing the address keeps the point.
    QTest::mouseClick(DialogResource::control<QPushButton>(&again, QStringLiteral("CLEARADDRESSBUTTON")), Qt::LeftButton);
    EXPECT_TRUE(again.ADDRESS().isEmpty() && again.TOWN().isEmpty());
    EXPECT_DOUBLE_EQ(again.LONGITUDE(), 23.7356);
}

// With no row to update, the save can't succeed, and the user's typing must not be lost because of
// it.
TEST_P(BaseAddressTest, AMissingSettingsRowIsReportedAndTheDialogStays) {
    run(QStringLiteral("DELETE FROM PracticeSettings"));
    VELTOVADOZEZGENERALSETTINGS dialog;
    dialog.show();
    dialog.setADDRESS(QStringLiteral("Ερμού 5"));
    expectModal(boxSaying(QStringLiteral("Δεν υπάρχει η εγγραφή των ρυθμίσεων του ιατρείου")));
    QTest::mouseClick(DialogResource::control<QPushButton>(&dialog, QStringLiteral("OKBUTTON")), Qt::LeftButton);
    // LOKPRESSED stays false so that a caller doesn't take the settings as saved.
    EXPECT_FALSE(dialog.LOKPRESSED);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ADDRESS(), QStringLiteral("Ερμού 5"));
}

INSTANTIATE_TEST_SUITE_P(Servers, BaseAddressTest, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
