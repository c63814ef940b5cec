// VELTOMAPVIEWER: the map area of a window, a web area that shows the map
// service's page (https, on the map service's host only); with no Internet
// access, or once cleared, the area hides and a centred label lies over its
// place instead. It keeps the point or address it shows and builds the three
// map addresses: the whole country by default, a point, or an address search.
#pragma once

#include <QPointer>
#include <QString>

#include "devices/WebBrowser.h"

#include <QLabel>

class VELTOMAPVIEWER : public MICROSOFTWEBBROWSER {
    Q_OBJECT
public:
    explicit VELTOMAPVIEWER(QWidget* owner = nullptr);

    void CREATEURL_DEFAULT();
    void CREATEURL_LON_LAT();
    void CREATEURL_ADDRESS();
    void SETUP_LON_LAT(double longitude, double latitude);
    void SETUP_ADDRESS(const QString& address, const QString& zipCode, const QString& town,
                       const QString& country);
    void VIEW();
    void CLEAR();
    void SHOWTEXTNOURL(bool internetPresent);

    // The address the browser was last sent to; empty after CLEAR.
    QString shownUrl() const { return m_shown; }
    // The text label laid over the area, when there is one.
    QLabel* OFIXEDTEXT() const { return m_label; }
    bool browserShown() const;

    double NLONGITUDE = 0;
    double NLATITUDE = 0;
    QString CADDRESS;
    QString CZIPCODE;
    QString CTOWN;
    QString CCOUNTRY;
    QString CURL;
    int NMODE = 0;
    QString CURL_DAFAULT;

private:
    void removeLabel();
    void navigate(const QString& url);
    QPointer<QLabel> m_label;
    QString m_shown;
};
