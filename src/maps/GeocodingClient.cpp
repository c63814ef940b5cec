/*
 * Runs one place search from request to chosen result. A search builds an address on top of the
 * configured prefix, downloads the reply, cuts the XML apart by plain tag searching, fills a table
 * with one row per place and lets the user pick a row in a modal dialog. The steps pass their data
 * through the object's fields: the raw reply, its decoded text, the status and the selected
 * values, so a reset has to come before each fetch and the fetch before the analysis. The free
 * functions at the end wrap a short-lived object for callers that only want the outcome.
 */
#include "maps/GeocodingClient.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/InternetAccess.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "core/TextFunctions.h"
#include "grid/ArrayServer.h"
#include "maps/AddressChoiceDialog.h"
#include "maps/MapLinks.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/AppPaths.h"

namespace {

// The columns of the result table, with their lengths.
const QList<ArrayField> kResultColumns = {
    {QStringLiteral("AA"), QLatin1Char('N'), 5, 0},
    {QStringLiteral("Address"), QLatin1Char('C'), 100, 0},
    {QStringLiteral("Town"), QLatin1Char('C'), 100, 0},
    {QStringLiteral("ZipCode"), QLatin1Char('C'), 15, 0},
    {QStringLiteral("Country"), QLatin1Char('C'), 100, 0},
    {QStringLiteral("Latitude"), QLatin1Char('C'), 15, 0},
    {QStringLiteral("Longitude"), QLatin1Char('C'), 15, 0},
};

// Keeps a value within its column of kResultColumns, so the lengths passed in XMLRESULTS_ANALYZE
// must match the ones listed there. With length 15 the latitude 37.98381000000001 (17 characters)
// becomes 37.983810000000; shorter values pass unchanged.
QString cut(const QString& value, int length)
{
    return value.left(length);
}

// Compares the whole host name, so a longer name that merely begins with "localhost" does not
// match. QUrl gives an IPv6 host without its square brackets, hence the bare "::1".
bool isLoopback(const QUrl& url)
{
    const QString host = url.host().toLower();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") ||
           host == QLatin1String("::1");
}

} // namespace

// The prefix is returned as it was set, apart from outer blanks, because the requests append their
// first parameter directly to it. An empty result is the signal on which fetch() refuses to send
// anything.
QString geocodingBaseRequest()
{
    const QString base = VELTOGETSTRREGISTRYVALUE(QString::fromLatin1(GEOCODING_ADDRESS_VALUE),
                                                  QString::fromLatin1(GEOCODING_ADDRESS_DEFAULT))
                             .trimmed();
    const QUrl url(base);
    const bool secure = url.scheme() == QLatin1String("https");
    const bool local = url.scheme() == QLatin1String("http") && isLoopback(url);
    if (url.host().isEmpty() || !(secure || local))
        return {};
    return base;
}

void noAddressToSearchMessage()
{
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
           greekOrEnglish(QStringLiteral("Δεν μπορεί να γίνει αναζήτηση χωρίς στοιχεία διεύθυνσης"),
                          QStringLiteral("Search cannot be done without any address information")),
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

VELTOGOOGLEMAPSAPI::VELTOGOOGLEMAPSAPI()
{
    INIT();
}

VELTOGOOGLEMAPSAPI::~VELTOGOOGLEMAPSAPI() = default;

void VELTOGOOGLEMAPSAPI::INIT()
{
    SETINITIALVALUES();
}

// The prefix is read when the object is built; a changed setting takes effect with the next
// object. With LANALYZEUSINGFORMATTEDADDRESS true, places are read from the one-line address
// instead of from the separate address components.
void VELTOGOOGLEMAPSAPI::SETINITIALVALUES()
{
    CBASEREQUEST = geocodingBaseRequest();
    LSAVERESULTXMLTOFILE = false;
    LANALYZEUSINGFORMATTEDADDRESS = true;
}

// LSELECTED_ADDRESS must go back to false here, since the analysis only ever sets it to true and
// both searches return it as their result.
void VELTOGOOGLEMAPSAPI::RESETSEARCHRESULTS()
{
    NSEARCHTYPE = 0;
    ARESULTBLOCKS.clear();
    CXMLRESPONSE.clear();
    CXMLTEXT.clear();
    CRESULTSTATUS.clear();
    NNUMOFRESULTBLOCKS = 0;
    LSELECTED_ADDRESS = false;
    m_httpStatus = 0;
}

QString VELTOGOOGLEMAPSAPI::addressRequest(const QString& address, const QString& zipCode,
                                           const QString& town, const QString& country) const
{
    // Empty parts after the street are skipped so that no doubled commas arise: "ODOS 10",
    // "12345", an empty town and "ELLADA" give "ODOS 10, 12345, ELLADA". The joined text is
    // encoded as a whole, so its commas and blanks, and an & inside a name, cannot be taken for
    // request syntax.
    QString query = address;
    for (const QString& part : {zipCode, town, country})
        if (!part.isEmpty())
            query += QStringLiteral(", ") + part;
    return CBASEREQUEST + QStringLiteral("address=") + percentEncoded(FULLGREEKUPPER(query).trimmed()) +
           QStringLiteral("&language=el&sensor=false");
}

// A false return means the user has already seen a message, so the callers skip the analysis. A
// connection that failed still returns true but leaves an empty reply; the missing status then
// leads XMLRESULTS_SHOWSTATUSMESSAGE to the no-internet message.
bool VELTOGOOGLEMAPSAPI::fetch(const QString& url)
{
    if (CBASEREQUEST.isEmpty()) {
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Η διεύθυνση της υπηρεσίας γεωγραφικών συντεταγμένων δεν είναι https"),
                              QStringLiteral("The address of the geocoding service is not https")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    HttpRequest request;
    // The text is already percent-encoded, so it is parsed as such; strict mode rejects a
    // malformed address instead of repairing it.
    request.url = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    request.userAgent = "Google Maps API";
    request.timeoutMs = 20000;
    request.connectTimeoutMs = 10000;
    request.maxBodyBytes = kGeocodingMaxReplyBytes;
    const HttpResponse response = HttpClient::performResponsive(request);
    // Tested before the HTTP status, so that an oversized reply gets its own message whatever else
    // the response says. The limit is shown in KB: 524288 / 1024 gives 512.
    if (response.tooLarge) {
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Η απάντηση της υπηρεσίας γεωγραφικών συντεταγμένων ξεπερνά τα %1 KB "
                                             "και δεν διαβάστηκε"),
                              QStringLiteral("The answer of the geocoding service is larger than %1 KB and was not "
                                             "read"))
                   .arg(kGeocodingMaxReplyBytes / 1024),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    // Only a completed exchange has a status worth showing; m_httpStatus stays 0 in every other
    // case.
    if (response.completed && !response.ok()) {
        m_httpStatus = int(response.status);
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Η υπηρεσία γεωγραφικών συντεταγμένων απάντησε με σφάλμα HTTP %1"),
                              QStringLiteral("The geocoding service answered with HTTP error %1"))
                   .arg(response.status),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return false;
    }
    CXMLRESPONSE = response.completed ? response.body : QByteArray();
    return true;
}

// Copies whatever the selection fields hold, even when no place was chosen. Callers must therefore
// go by the returned flag and not by the texts.
void VELTOGOOGLEMAPSAPI::copyChosen(QString& outAddress, QString& outZipCode, QString& outTown,
                                    QString& outCountry, QString& outLatitude, QString& outLongitude) const
{
    outAddress = CSELECTED_ADDRESS;
    outZipCode = CSELECTED_ZIPCODE;
    outTown = CSELECTED_TOWN;
    outCountry = CSELECTED_COUNTRY;
    outLatitude = CSELECTED_LATITUDE;
    outLongitude = CSELECTED_LONGITUDE;
}

// Blocks until the user has answered the choice dialog or a message. Without internet access it
// returns before touching the outputs; on the other paths they are written, also when the result
// is false.
bool VELTOGOOGLEMAPSAPI::GETCOORDSFROMADDRESS(QString address, QString zipCode, QString town,
                                              QString country, QString& outAddress, QString& outZipCode,
                                              QString& outTown, QString& outCountry, QString& outLatitude,
                                              QString& outLongitude)
{
    if (!VELTOISINTERNETACCESSEXIST()) {
        VELTONOINTERNETACCESSMESSAGE();
        return false;
    }
    RESETSEARCHRESULTS();
    address = address.trimmed();
    zipCode = zipCode.trimmed();
    town = town.trimmed();
    country = country.trimmed();
    if (fetch(addressRequest(address, zipCode, town, country))) {
        // The decoded text serves the tag searches, while the raw bytes stay in CXMLRESPONSE for
        // counting the result blocks.
        CXMLTEXT = QString::fromUtf8(CXMLRESPONSE);
        if (LSAVERESULTXMLTOFILE)
            SAVERESULTXMLTOFILE(QString::fromUtf8(CXMLRESPONSE));
        XMLRESULTS_SEARCH(1);
    }
    copyChosen(outAddress, outZipCode, outTown, outCountry, outLatitude, outLongitude);
    return LSELECTED_ADDRESS;
}

// Follows the same path as the search by address, with the coordinates sent as the given texts and
// not checked as numbers.
bool VELTOGOOGLEMAPSAPI::GETADDRESSFROMCOORDS(QString latitude, QString longitude, QString& outAddress,
                                              QString& outZipCode, QString& outTown, QString& outCountry,
                                              QString& outLatitude, QString& outLongitude)
{
    if (!VELTOISINTERNETACCESSEXIST()) {
        VELTONOINTERNETACCESSMESSAGE();
        return false;
    }
    RESETSEARCHRESULTS();
    latitude = latitude.trimmed();
    longitude = longitude.trimmed();
    // Latitude comes first. The comma between the two values is a separator and stays unencoded,
    // while each value is encoded on its own.
    const QString url = CBASEREQUEST + QStringLiteral("latlng=") + percentEncoded(latitude) +
                        QLatin1Char(',') + percentEncoded(longitude) +
                        QStringLiteral("&language=el&sensor=false");
    if (fetch(url)) {
        CXMLTEXT = QString::fromUtf8(CXMLRESPONSE);
        if (LSAVERESULTXMLTOFILE)
            SAVERESULTXMLTOFILE(QString::fromUtf8(CXMLRESPONSE));
        XMLRESULTS_SEARCH(2);
    }
    copyChosen(outAddress, outZipCode, outTown, outCountry, outLatitude, outLongitude);
    return LSELECTED_ADDRESS;
}

// The status has to be read first: XMLRESULTS_STATUSISOK stores it in CRESULTSTATUS, from which
// the message of the other branch is chosen.
void VELTOGOOGLEMAPSAPI::XMLRESULTS_SEARCH(int kind)
{
    NSEARCHTYPE = kind;
    if (XMLRESULTS_STATUSISOK()) {
        XMLRESULTS_UPDATENUMBEROFRESULTBLOCKS();
        XMLRESULTS_ANALYZE();
    } else {
        XMLRESULTS_SHOWSTATUSMESSAGE();
    }
}

bool VELTOGOOGLEMAPSAPI::XMLRESULTS_STATUSISOK()
{
    CRESULTSTATUS = XMLRESULTS_GETVALUE(CXMLTEXT, QStringLiteral("status"));
    return CRESULTSTATUS == QLatin1String("OK");
}

void VELTOGOOGLEMAPSAPI::XMLRESULTS_UPDATENUMBEROFRESULTBLOCKS()
{
    // Counts exact lower-case tags in the raw bytes. The analysis loop goes by the length of
    // ARESULTBLOCKS, not by this number.
    NNUMOFRESULTBLOCKS = int(CXMLRESPONSE.count("<result>"));
}

// Looks for the bare tag, so an element with attributes is not found. In "<lat>37.9</lat>" the
// opening tag is at 0 and 5 long, the closing one at 9, which gives the 4 characters from position
// 5. A closing tag standing before the first opening one yields an empty text.
QString VELTOGOOGLEMAPSAPI::XMLRESULTS_GETVALUE(const QString& text, const QString& tag)
{
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype p = text.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype q = text.indexOf(close, 0, Qt::CaseInsensitive);
    if (p < 0 || q < 0 || q <= p)
        return {};
    const qsizetype from = p + open.size();
    return q >= from ? text.mid(from, q - from) : QString();
}

// Takes the text by value because each round cuts off what it has read. For tag "r",
// "<r>a</r><r>b</r>" first gives "a" and leaves "<r>b</r>", then gives "b". An empty element adds
// an empty entry, so the entries keep matching the elements. The loop ends at the first missing or
// misplaced tag, and the text shrinks every round, so it cannot run forever.
QStringList VELTOGOOGLEMAPSAPI::XMLRESULTS_GETVALUESTOARRAY(QString text, const QString& tag, bool elementForm)
{
    const QString open = elementForm ? QLatin1Char('<') + tag + QLatin1Char('>')
                                     : QLatin1Char('<') + tag + QStringLiteral("=\"");
    const QString close = elementForm ? QStringLiteral("</") + tag + QLatin1Char('>') : QStringLiteral("\" />");
    QStringList values;
    for (;;) {
        const qsizetype p = text.indexOf(open, 0, Qt::CaseInsensitive);
        const qsizetype q = text.indexOf(close, 0, Qt::CaseInsensitive);
        if (p < 0 || q < 0 || p >= q || q < p + open.size())
            break;
        values << text.mid(p + open.size(), q - p - open.size());
        text = text.mid(q + close.size());
    }
    return values;
}

void VELTOGOOGLEMAPSAPI::ARRAYSERVERPREPARE()
{
    // A fresh table for each analysis, so rows of an earlier one cannot appear in the dialog.
    ODATASET = std::make_shared<VELTOARRAYSERVER>(kResultColumns);
}

// Parts that the text lacks are mostly left untouched, so the caller should pass empty strings.
// Without a comma the whole text counts as the country; with one comma, the two sides are address
// and country.
bool VELTOGOOGLEMAPSAPI::FORMATEDADDRESSANALYZE(const QString& formatted, QString& address, QString& zipCode,
                                                QString& town, QString& country)
{
    const qsizetype c1 = formatted.indexOf(QLatin1Char(','));
    if (c1 < 0) {
        country = formatted.trimmed();
        return true;
    }
    address = formatted.left(c1);
    const QString rest = formatted.mid(c1 + 1).trimmed();
    const qsizetype c2 = rest.indexOf(QLatin1Char(','));
    if (c2 < 0) {
        country = rest.trimmed();
        return true;
    }
    // For "Odos 10, Poli 123 45, Ellada" the middle is "Poli 123 45".
    const QString middle = rest.left(c2);
    // The pattern is searched for five digits grouped as 3 and 2, and the position found is used
    // to cut the original text, so both must line up character by character. In the example z is
    // 5: the town becomes "Poli " and the code "12345". The blank left after the town is trimmed
    // when the chosen row is read.
    const qsizetype z = VELTOPATTERNALIZE(middle, true).indexOf(QStringLiteral("999 99"));
    if (z >= 0) {
        town = middle.left(z);
        zipCode = middle.mid(z).remove(QLatin1Char(' '));
    } else {
        town = middle;
        zipCode.clear();
    }
    // Everything after the second comma goes to the country, further commas included.
    country = rest.mid(c2 + 1).trimmed();
    return true;
}

// Expects CXMLTEXT to hold a reply whose status is OK. The dialog opens even for a single place,
// so nothing is selected without the user's confirmation.
void VELTOGOOGLEMAPSAPI::XMLRESULTS_ANALYZE()
{
    ARRAYSERVERPREPARE();
    ARESULTBLOCKS = XMLRESULTS_GETVALUESTOARRAY(CXMLTEXT, QStringLiteral("result"), true);
    int number = 0;
    for (const QString& block : std::as_const(ARESULTBLOCKS)) {
        QString address, zipCode, town, country, route, streetNumber;
        if (LANALYZEUSINGFORMATTEDADDRESS) {
            FORMATEDADDRESSANALYZE(XMLRESULTS_GETVALUE(block, QStringLiteral("formatted_address")), address,
                                   zipCode, town, country);
        } else {
            const QStringList components =
                XMLRESULTS_GETVALUESTOARRAY(block, QStringLiteral("address_component"), true);
            for (const QString& component : components) {
                // A component can carry several type elements; only its first one decides where
                // the value goes.
                const QString type = XMLRESULTS_GETVALUE(component, QStringLiteral("type"));
                const QString value = XMLRESULTS_GETVALUE(component, QStringLiteral("long_name"));
                if (type == QLatin1String("route"))
                    route = value;
                else if (type == QLatin1String("locality") || type == QLatin1String("political"))
                    town = value;
                else if (type == QLatin1String("street_number"))
                    streetNumber = value;
                else if (type == QLatin1String("country"))
                    country = value;
                else if (type == QLatin1String("postal_code"))
                    zipCode = QString(value).remove(QLatin1Char(' '));
                address = route + QLatin1Char(' ') + streetNumber;
            }
        }
        // Narrowed in two steps, because the geometry can hold further lat and lng pairs, such as
        // the corners of a viewport, and a search over the whole block could pick one of those.
        const QString location = XMLRESULTS_GETVALUE(XMLRESULTS_GETVALUE(block, QStringLiteral("geometry")),
                                                      QStringLiteral("location"));
        ++number;
        // The values must stand in the order of kResultColumns; the row number starts at 1.
        ODATASET->Append({number, cut(address, 100), cut(town, 100), cut(zipCode, 15), cut(country, 100),
                          cut(XMLRESULTS_GETVALUE(location, QStringLiteral("lat")), 15),
                          cut(XMLRESULTS_GETVALUE(location, QStringLiteral("lng")), 15)});
    }
    ODATASET->GoTop();

    DLGGOOGLEMAPSAPISELECTADDRESS dialog(messageBoxOwner(), ODATASET);
    runModal(dialog);
    // The dialog's choice counts from 0 and the table's records from 1, so choice 0 is record 1.
    // If the table cannot move to that record, nothing counts as chosen.
    if (dialog.LOKPRESSED && ODATASET->GoTo(dialog.chosenRecord() + 1)) {
        LSELECTED_ADDRESS = true;
        const auto field = [this](const char* name) {
            return ODATASET->FieldGet(QString::fromLatin1(name)).toString().trimmed();
        };
        CSELECTED_ADDRESS = field("Address");
        CSELECTED_TOWN = field("Town");
        CSELECTED_ZIPCODE = field("ZipCode");
        CSELECTED_COUNTRY = field("Country");
        CSELECTED_LATITUDE = field("Latitude");
        CSELECTED_LONGITUDE = field("Longitude");
    }
    if (LSELECTED_ADDRESS) {
        // The postal code and the coordinates are left as they were read.
        CSELECTED_ADDRESS = FULLGREEKUPPER(CSELECTED_ADDRESS);
        CSELECTED_TOWN = FULLGREEKUPPER(CSELECTED_TOWN);
        CSELECTED_COUNTRY = FULLGREEKUPPER(CSELECTED_COUNTRY);
    }
}

void VELTOGOOGLEMAPSAPI::XMLRESULTS_SHOWSTATUSMESSAGE()
{
    // Empty both when the connection failed and when the reply has no status element, for example
    // because it is not the expected XML.
    if (CRESULTSTATUS.isEmpty()) {
        VELTONOINTERNETACCESSMESSAGE();
    } else if (CRESULTSTATUS == QLatin1String("ZERO_RESULTS")) {
        MSGBOX(greekOrEnglish(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
               greekOrEnglish(QStringLiteral("Η αναζήτηση δεν βρήκε δεδομένα"), QStringLiteral("No data found")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
    } else {
        // Other states of the service, such as OVER_QUERY_LIMIT, are shown untranslated.
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               QStringLiteral("Status : ") + CRESULTSTATUS, QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
}

void VELTOGOOGLEMAPSAPI::SAVERESULTXMLTOFILE(const QString& text)
{
    VELTOWRITETOTEXTFILE(AppPaths::tempDir() + QStringLiteral("/GoogleXMLResult.XML"), text);
}

bool VELTOGOOGLEMAPS_GETCOORDSFROMADDRESS(const QString& address, const QString& zipCode, const QString& town,
                                          const QString& country, QString& outAddress, QString& outZipCode,
                                          QString& outTown, QString& outCountry, QString& outLatitude,
                                          QString& outLongitude)
{
    // A new object per call reads the prefix setting afresh and carries nothing over from an
    // earlier search.
    VELTOGOOGLEMAPSAPI client;
    return client.GETCOORDSFROMADDRESS(address, zipCode, town, country, outAddress, outZipCode, outTown,
                                       outCountry, outLatitude, outLongitude);
}

bool VELTOGOOGLEMAPS_SEARCH_BY_ADDRESS(QWidget* owner, const QString& address, const QString& zipCode,
                                       const QString& town, const QString& country, QString& outAddress,
                                       QString& outZipCode, QString& outTown, QString& outCountry,
                                       double& latitude, double& longitude)
{
    // Cleared first, so every failure leaves empty texts and zero coordinates. The inputs are
    // references read only afterwards; a caller must not pass the same variable as input and
    // output, or its search text would be lost.
    outAddress.clear();
    outZipCode.clear();
    outTown.clear();
    outCountry.clear();
    latitude = 0;
    longitude = 0;
    if (address.trimmed().isEmpty() && zipCode.trimmed().isEmpty() && town.trimmed().isEmpty() &&
        country.trimmed().isEmpty()) {
        noAddressToSearchMessage();
        return false;
    }
    // Set only after the check for empty parts, so the early return has no pointer to restore.
    if (owner)
        owner->setCursor(Qt::WaitCursor);
    QString foundAddress, foundZipCode, foundTown, foundCountry, foundLatitude, foundLongitude;
    const bool found =
        VELTOGOOGLEMAPS_GETCOORDSFROMADDRESS(address, zipCode, town, country, foundAddress, foundZipCode,
                                             foundTown, foundCountry, foundLatitude, foundLongitude);
    if (found) {
        outAddress = FULLGREEKUPPER(foundAddress);
        outZipCode = FULLGREEKUPPER(foundZipCode);
        outTown = FULLGREEKUPPER(foundTown);
        outCountry = FULLGREEKUPPER(foundCountry);
        latitude = foundLatitude.toDouble();
        longitude = foundLongitude.toDouble();
    }
    // Reached with and without a result, so the wait pointer does not stay on the owner.
    if (owner)
        owner->unsetCursor();
    return found;
}
