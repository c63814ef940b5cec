// VELTOGOOGLEMAPSAPI: turns a postal address (or a coordinate pair) into
// places through the geocoding web service in its XML form, offers every place
// found in the address choice dialog, and hands back the chosen one's address
// parts and coordinates. One object serves one search.
//
// The service's address is a setting ("GeocodingAddress", ending in
// "/maps/api/geocode/xml?"); it must be https (plain http is taken only for a
// server on this computer). Every value of the request is percent-encoded as
// UTF-8; the request has time-outs and TLS checks; an HTTP error is reported
// as such.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class VELTOARRAYSERVER;

inline const char* const GEOCODING_ADDRESS_VALUE = "GeocodingAddress";
inline const char* const GEOCODING_ADDRESS_DEFAULT = "https://maps.googleapis.com/maps/api/geocode/xml?";

// The most a geocoding answer may hold; a longer one is refused as it arrives.
inline constexpr qint64 kGeocodingMaxReplyBytes = 512 * 1024;

class VELTOGOOGLEMAPSAPI {
public:
    VELTOGOOGLEMAPSAPI();
    ~VELTOGOOGLEMAPSAPI();

    void INIT();
    void SETINITIALVALUES();
    void RESETSEARCHRESULTS();

    // Search by address; the six outputs receive the chosen address, postal
    // code, town, country, latitude and longitude. True when one was chosen.
    bool GETCOORDSFROMADDRESS(QString address, QString zipCode, QString town, QString country,
                              QString& outAddress, QString& outZipCode, QString& outTown,
                              QString& outCountry, QString& outLatitude, QString& outLongitude);
    // Reverse search (nothing in the program calls it).
    bool GETADDRESSFROMCOORDS(QString latitude, QString longitude, QString& outAddress,
                              QString& outZipCode, QString& outTown, QString& outCountry,
                              QString& outLatitude, QString& outLongitude);

    void XMLRESULTS_SEARCH(int kind);
    bool XMLRESULTS_STATUSISOK();
    void XMLRESULTS_UPDATENUMBEROFRESULTBLOCKS();
    // The content of the first element of that tag (its name compared without
    // case); empty when there is none.
    static QString XMLRESULTS_GETVALUE(const QString& text, const QString& tag);
    // Every element's content in document order; with `elementForm` false the
    // values of one-attribute empty elements <tag="value" />.
    static QStringList XMLRESULTS_GETVALUESTOARRAY(QString text, const QString& tag, bool elementForm);
    void ARRAYSERVERPREPARE();
    void XMLRESULTS_ANALYZE();
    // Splits "street 10, town 123 45, country" into its parts; always true.
    static bool FORMATEDADDRESSANALYZE(const QString& formatted, QString& address, QString& zipCode,
                                       QString& town, QString& country);
    void XMLRESULTS_SHOWSTATUSMESSAGE();
    void SAVERESULTXMLTOFILE(const QString& text);

    // The request address of a search by address (already percent-encoded).
    QString addressRequest(const QString& address, const QString& zipCode, const QString& town,
                           const QString& country) const;

    QString CBASEREQUEST;
    bool LSAVERESULTXMLTOFILE = false;
    bool LANALYZEUSINGFORMATTEDADDRESS = true;
    int NSEARCHTYPE = 0;
    QByteArray CXMLRESPONSE;
    QString CXMLTEXT;
    QStringList ARESULTBLOCKS;
    int NNUMOFRESULTBLOCKS = 0;
    QString CRESULTSTATUS;
    std::shared_ptr<VELTOARRAYSERVER> ODATASET;
    bool LSELECTED_ADDRESS = false;
    QString CSELECTED_ADDRESS;
    QString CSELECTED_TOWN;
    QString CSELECTED_ZIPCODE;
    QString CSELECTED_COUNTRY;
    QString CSELECTED_LATITUDE;
    QString CSELECTED_LONGITUDE;

private:
    // Fetches the address; false (reported) when the service could not answer.
    bool fetch(const QString& url);
    void copyChosen(QString& outAddress, QString& outZipCode, QString& outTown, QString& outCountry,
                    QString& outLatitude, QString& outLongitude) const;
    int m_httpStatus = 0;
};

// The service's request prefix from the settings; empty when it is neither
// https nor http on this computer.
QString geocodingBaseRequest();

bool VELTOGOOGLEMAPS_GETCOORDSFROMADDRESS(const QString& address, const QString& zipCode,
                                          const QString& town, const QString& country,
                                          QString& outAddress, QString& outZipCode, QString& outTown,
                                          QString& outCountry, QString& outLatitude,
                                          QString& outLongitude);
// The search of the settings dialogs: refuses four empty parts, shows the
// wait pointer on the owner, and gives the texts in upper case without accents
// and the coordinates as numbers.
bool VELTOGOOGLEMAPS_SEARCH_BY_ADDRESS(QWidget* owner, const QString& address, const QString& zipCode,
                                       const QString& town, const QString& country,
                                       QString& outAddress, QString& outZipCode, QString& outTown,
                                       QString& outCountry, double& latitude, double& longitude);
// The message of a search without any address information.
void noAddressToSearchMessage();
