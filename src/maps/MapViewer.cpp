/*
 * Shows a map page inside a window, or a text label in its place when there is no page to show. A
 * SETUP method stores the point or address, builds the default and the specific address, and calls
 * VIEW, which navigates to CURL or, when that is empty, to CURL_DAFAULT. VIEW and CLEAR decide
 * between browser and label, and m_shown records where the browser was last sent.
 */
#include "maps/MapViewer.h"

#include <QLabel>
#include <QUrl>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/InternetAccess.h"
#include "maps/MapLinks.h"

VELTOMAPVIEWER::VELTOMAPVIEWER(QWidget* owner) : MICROSOFTWEBBROWSER(owner)
{
    setObjectName(QStringLiteral("BROWSER"));
    setFrameShape(QFrame::StyledPanel);
    // The host name is taken from the same setting the map addresses are built on, so pages on the
    // configured host match the list.
    const QString host = QUrl(mapWebHost()).host().toLower();
    setAllowedHosts(host.isEmpty() ? QStringList() : QStringList{host});
    VELTOINIT();
    hide();
}

bool VELTOMAPVIEWER::browserShown() const
{
    // Asks about visibility relative to the parent, so the answer can be true before the window
    // itself is on screen. After CLEAR it is false on both counts.
    return isVisibleTo(parentWidget() ? parentWidget() : const_cast<VELTOMAPVIEWER*>(this)) && isEnabled();
}

void VELTOMAPVIEWER::CREATEURL_DEFAULT()
{
    CURL_DAFAULT = mapWebHost() + QStringLiteral("/maps?f=q&iwd=0&output=embed&iwloc=near&geocode=&q=") +
                   percentEncoded(QStringLiteral("ΕΛΛΑΔΑ"));
}

void VELTOMAPVIEWER::CREATEURL_LON_LAT()
{
    CURL.clear();
    // The latitude goes first in the address: longitude 23.806686 and latitude 38.048361 give
    // "q=loc:38.04836100,23.80668600". With either at 0, CURL stays empty and VIEW shows the
    // default map.
    if (NLONGITUDE != 0 && NLATITUDE != 0)
        CURL = mapWebHost() + QStringLiteral("/maps?q=loc:") + VELTOREAL8TOSTRINGCOORDINATES(NLATITUDE) +
               QLatin1Char(',') + VELTOREAL8TOSTRINGCOORDINATES(NLONGITUDE) +
               QStringLiteral("&output=embed&iwloc=near");
}

void VELTOMAPVIEWER::CREATEURL_ADDRESS()
{
    CURL.clear();
    if (CADDRESS.isEmpty() && CTOWN.isEmpty() && CZIPCODE.isEmpty() && CCOUNTRY.isEmpty())
        return;
    // Empty parts keep their separators: a town "Athens" alone gives ", Athens, , " before
    // encoding. Unlike the full-screen map, the country takes part here.
    CURL = mapWebHost() + QStringLiteral("/maps?f=q&iwd=0&output=embed&iwloc=near&geocode=&q=") +
           percentEncoded(CADDRESS + QStringLiteral(", ") + CTOWN + QStringLiteral(", ") + CZIPCODE +
                          QStringLiteral(", ") + CCOUNTRY);
}

void VELTOMAPVIEWER::SETUP_LON_LAT(double longitude, double latitude)
{
    NMODE = MAP_MODE_POINT;
    NLONGITUDE = longitude;
    NLATITUDE = latitude;
    CREATEURL_DEFAULT();
    CREATEURL_LON_LAT();
    removeLabel();
    VIEW();
}

void VELTOMAPVIEWER::SETUP_ADDRESS(const QString& address, const QString& zipCode, const QString& town,
                                   const QString& country)
{
    NMODE = MAP_MODE_ADDRESS;
    CADDRESS = address;
    CZIPCODE = zipCode;
    CTOWN = town;
    CCOUNTRY = country;
    CREATEURL_DEFAULT();
    CREATEURL_ADDRESS();
    removeLabel();
    VIEW();
}

void VELTOMAPVIEWER::VIEW()
{
    removeLabel();
    if (VELTOISINTERNETACCESSEXIST()) {
        // Undoes the disabling done by CLEAR.
        setEnabled(true);
        navigate(CURL.isEmpty() ? CURL_DAFAULT : CURL);
        show();
    } else {
        hide();
        SHOWTEXTNOURL(false);
    }
}

void VELTOMAPVIEWER::CLEAR()
{
    removeLabel();
    NLONGITUDE = 0;
    NLATITUDE = 0;
    // Must be emptied before SHOWTEXTNOURL, which would otherwise show the old address as its
    // text. NMODE stays, and picks the message.
    CURL.clear();
    setEnabled(false);
    Navigate(QString());
    m_shown.clear();
    hide();
    SHOWTEXTNOURL(true);
}

void VELTOMAPVIEWER::SHOWTEXTNOURL(bool internetPresent)
{
    QString text;
    if (!internetPresent)
        text = greekOrEnglish(QStringLiteral("< Δεν υπάρχει πρόσβαση στο Internet >"),
                              QStringLiteral("< There is no Internet access >"));
    else if (!CURL.isEmpty())
        text = CURL;
    else if (NMODE == MAP_MODE_POINT)
        text = greekOrEnglish(QStringLiteral("< Δεν έχουν οριστεί Συντεταγμένες >"),
                              QStringLiteral("< No Coordinates are defined >"));
    else if (NMODE == MAP_MODE_ADDRESS)
        text = greekOrEnglish(QStringLiteral("< Δεν έχει οριστεί Διεύθυνση >"),
                              QStringLiteral("< No Address is defined >"));
    removeLabel();
    // The label belongs to the parent because a child of the hidden browser would be hidden with
    // it. Hence the area is geometry(), in the parent's coordinates, and rect() only when there is
    // no parent.
    m_label = new QLabel(text, parentWidget() ? parentWidget() : this);
    m_label->setObjectName(QStringLiteral("NoMapCaption"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    const QRect area = parentWidget() ? geometry() : rect();
    m_label->setGeometry(area.adjusted(3, 3, -3, -3));
    m_label->show();
    m_label->raise();
}

void VELTOMAPVIEWER::removeLabel()
{
    // The guarded pointer becomes null after the delete, and also when the parent destroys the
    // label first, so repeated calls are harmless.
    delete m_label;
}

void VELTOMAPVIEWER::navigate(const QString& url)
{
    m_shown = url;
    Navigate(url);
}

TOLVARIN_REGISTER_CLASS(VELTOMAPVIEWER, MICROSOFTWEBBROWSER, QWidget)
