/*
 * Edits the practice's base address and map point, held in one row of the settings table.
 * Construction builds the controls, connects them and runs POSTINIT, which names the table and
 * loads the row. From then on the controls hold the only copy of the values: the address search
 * writes into them, and the map link and the save read from them. The database is written only
 * from OK, and the dialog closes as accepted only when validation and the update both succeed.
 */
#include "maps/BaseAddressDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "controls/EscControls.h"
#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "gui/TextLimit.h"
#include "maps/GeocodingClient.h"
#include "maps/MapLinks.h"
#include "maps/MapSelector.h"
#include "menus/controls/HostedControls.h"
#include "sql/SqlExecute.h"
#include "sql/SqlSelect.h"

namespace {

// Keeps eight decimals, so 37.123456789 is stored as 37.12345679.
double roundedCoordinate(double value)
{
    return std::round(value * 1e8) / 1e8;
}

} // namespace

VELTOVADOZEZGENERALSETTINGS::VELTOVADOZEZGENERALSETTINGS(QWidget* owner) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOVADOZEZGENERALSETTINGS"));
    DialogResource::build(this, QStringLiteral("VeltoVadozezGeneralSettings"));
    // The link is made in code rather than looked up by name like the other controls, and it has
    // to exist before POSTINIT, which sets it up.
    m_mapLink = new VELTODBIHYPERLINK(this);
    m_mapLink->setObjectName(QStringLiteral("HYPER_MAPNAVIGATE"));
    m_mapLink->setGeometry(DialogResource::toPixels(QRect(341, 12, 27, 13), font()));
    m_mapLink->setFocusPolicy(Qt::StrongFocus);
    for (const char* name : {"LATITUDE", "LONGITUDE"}) {
        // Inside this loop the local edit hides the method edit().
        RIGHTSLE* edit = number(name);
        edit->setFieldSpec(mapPointSpec());
        edit->OverWrite = 2;
    }
    // Takes the button's resource name and a member function, so each button below needs one line.
    const auto bind = [this](const char* name, void (VELTOVADOZEZGENERALSETTINGS::*handler)()) {
        connect(DialogResource::control<QPushButton>(this, QString::fromLatin1(name)), &QPushButton::clicked, this,
                handler);
    };
    bind("OKBUTTON", &VELTOVADOZEZGENERALSETTINGS::OKBUTTON);
    bind("CANCELBUTTON", &VELTOVADOZEZGENERALSETTINGS::CANCELBUTTON);
    bind("SEARCHADDRESSBUTTON", &VELTOVADOZEZGENERALSETTINGS::SEARCHADDRESSBUTTON);
    bind("CLEARADDRESSBUTTON", &VELTOVADOZEZGENERALSETTINGS::CLEARADDRESSBUTTON);
    connect(m_mapLink, &VELTODBIHYPERLINK::clicked, this, &VELTOVADOZEZGENERALSETTINGS::HYPER_MAPNAVIGATECLICK);
    DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON"))->setDefault(true);
    for (const char* name : {"ADDRESS", "TOWN", "ZIPCODE", "COUNTRY"})
        limitTextLength(edit(name), 100);
    // The loop gives ZIPCODE 100 like the others; its tighter limit is set after that.
    limitTextLength(edit("ZIPCODE"), 15);
    // Runs inside the constructor, so an override of POSTINIT in a derived class would not be
    // reached from here.
    POSTINIT();
}

// Looks the control up by name on every call instead of keeping a pointer. The const_cast is there
// because the lookup is given a non-const dialog, while the const getters use this method too.
QLineEdit* VELTOVADOZEZGENERALSETTINGS::edit(const char* name) const
{
    return DialogResource::control<QLineEdit>(const_cast<VELTOVADOZEZGENERALSETTINGS*>(this),
                                              QString::fromLatin1(name));
}

RIGHTSLE* VELTOVADOZEZGENERALSETTINGS::number(const char* name) const
{
    return DialogResource::control<RIGHTSLE>(const_cast<VELTOVADOZEZGENERALSETTINGS*>(this),
                                             QString::fromLatin1(name));
}

void VELTOVADOZEZGENERALSETTINGS::POSTINIT()
{
    VELTODIALOG::POSTINIT();
    VELTOTRANSLATE();
    m_mapLink->VELTODBIHYPERLINKINIT();
    m_mapLink->VELTODEFAULTSETTINGS(greekOrEnglish(QStringLiteral("Χάρτης"), QStringLiteral("Map")));
    // Must run before DATALOAD, which puts CTABLENAME into its query.
    SETUP();
    DATALOAD();
    edit("ADDRESS")->setFocus();
}

// A table name cannot be a bound parameter, so it is inserted into the SQL text. It comes from a
// constant and not from anything typed.
void VELTOVADOZEZGENERALSETTINGS::SETUP()
{
    CTABLENAME = QString::fromLatin1(PRACTICE_SETTINGS_TABLE);
}

void VELTOVADOZEZGENERALSETTINGS::VELTOTRANSLATE()
{
    setWindowTitle(greekOrEnglish(QStringLiteral("Γεωγραφικά Στοιχεία"), QStringLiteral("Geographic Information")));
    // Without forced English the two labels keep the text the resource gave them; only the title
    // is set in both cases.
    if (!GLFORCEENGLISH)
        return;
    DialogResource::control<QLabel>(this, QStringLiteral("TXTLONGITUDE"))->setText(QStringLiteral("Longitude"));
    DialogResource::control<QLabel>(this, QStringLiteral("TXTLATITUDE"))->setText(QStringLiteral("Latitude"));
}

void VELTOVADOZEZGENERALSETTINGS::DATALOAD()
{
    setCursor(Qt::WaitCursor);
    // These defaults are what the dialog shows without SQL storage, after a failed query or when
    // the row is absent: blank texts and 0 for both coordinates.
    QString address, town, zipCode, country;
    double longitude = 0;
    double latitude = 0;
    if (AppSettings.sqlStorage) {
        SQLSelect select(QStringLiteral("SELECT BaseAddress, BaseTown, BaseZipCode, BaseCountry, BaseLongitude, "
                                        "BaseLatitude FROM %1 WHERE ID = ?")
                             .arg(CTABLENAME),
                         nullptr, {PRACTICE_SETTINGS_ROW});
        if (select.VELTOSQLEXECUTE() && !select.Eof()) {
            address = select.GETSQLDATA(1, QString()).toString();
            town = select.GETSQLDATA(2, QString()).toString();
            zipCode = select.GETSQLDATA(3, QString()).toString();
            country = select.GETSQLDATA(4, QString()).toString();
            // Columns are numbered from 1 in the order of the SELECT, which has longitude before
            // latitude. Both are plain doubles, so a swap would go unnoticed by the compiler.
            longitude = select.GETSQLDATA(5, 0).toDouble();
            latitude = select.GETSQLDATA(6, 0).toDouble();
        }
    }
    setADDRESS(address);
    setTOWN(town);
    setZIPCODE(zipCode);
    setCOUNTRY(country);
    setLONGITUDE(longitude);
    setLATITUDE(latitude);
    unsetCursor();
}

bool VELTOVADOZEZGENERALSETTINGS::DATASAVE()
{
    // Without SQL storage nothing can be stored; false keeps the dialog open.
    if (!AppSettings.sqlStorage)
        return false;
    setCursor(Qt::WaitCursor);
    // The values are bound by position and must stay in the order of the question marks, with the
    // row's ID last. Texts are trimmed and coordinates rounded here, so the controls themselves
    // keep what was typed.
    SQLStatement update(QStringLiteral("UPDATE %1 SET BaseAddress = ?, BaseTown = ?, BaseZipCode = ?, "
                                       "BaseCountry = ?, BaseLongitude = ?, BaseLatitude = ? WHERE ID = ?")
                            .arg(CTABLENAME),
                        nullptr,
                        {ADDRESS().trimmed(), TOWN().trimmed(), ZIPCODE().trimmed(), COUNTRY().trimmed(),
                         roundedCoordinate(LONGITUDE()), roundedCoordinate(LATITUDE()), PRACTICE_SETTINGS_ROW});
    bool saved = update.VELTOSQLEXECUTE();
    unsetCursor();
    // An UPDATE that matches no row still executes without error. The row count reveals this, and
    // the user is told instead of the dialog closing as if the data had been stored.
    if (saved && update.NumSuccessfulRows() == 0) {
        saved = false;
        MSGBOX(cautionHeading(),
               greekOrEnglish(QStringLiteral("Δεν υπάρχει η εγγραφή των ρυθμίσεων του ιατρείου ( %1 )"),
                              QStringLiteral("The practice settings record does not exist ( %1 )"))
                   .arg(CTABLENAME),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    }
    return saved;
}

void VELTOVADOZEZGENERALSETTINGS::OKBUTTON()
{
    // DATASAVE is not reached when validation fails. After either failure the dialog stays open
    // with the entries intact, and LOKPRESSED stays false.
    if (DATAVALIDATION() && DATASAVE()) {
        LOKPRESSED = true;
        accept();
    }
}

void VELTOVADOZEZGENERALSETTINGS::CANCELBUTTON()
{
    // Nothing has been written before OK, so there is nothing to undo here.
    reject();
}

void VELTOVADOZEZGENERALSETTINGS::SEARCHADDRESSBUTTON()
{
    // The search fills separate variables, so a false result leaves the fields as they were. A
    // true result replaces all six, but only on screen until OK saves them.
    QString address, zipCode, town, country;
    double latitude = 0;
    double longitude = 0;
    if (!VELTOGOOGLEMAPS_SEARCH_BY_ADDRESS(this, ADDRESS().trimmed(), ZIPCODE().trimmed(), TOWN().trimmed(),
                                           COUNTRY().trimmed(), address, zipCode, town, country, latitude,
                                           longitude))
        return;
    setADDRESS(address);
    setTOWN(town);
    setCOUNTRY(country);
    setZIPCODE(zipCode);
    setLONGITUDE(longitude);
    setLATITUDE(latitude);
}

void VELTOVADOZEZGENERALSETTINGS::CLEARADDRESSBUTTON()
{
    setADDRESS({});
    setTOWN({});
    setCOUNTRY({});
    setZIPCODE({});
}

void VELTOVADOZEZGENERALSETTINGS::HYPER_MAPNAVIGATECLICK()
{
    // Sends what is on screen, including edits not yet saved. Longitude goes first here, while the
    // address search above takes latitude first.
    VELTOGOOGLEMAPS_SHOWADDRESS_DIALOG(LONGITUDE(), LATITUDE(), ADDRESS(), ZIPCODE(), TOWN(), COUNTRY());
}

// These accessors go straight to the controls; no member holds a second copy that would have to be
// kept in step.
QString VELTOVADOZEZGENERALSETTINGS::ADDRESS() const { return edit("ADDRESS")->text(); }
void VELTOVADOZEZGENERALSETTINGS::setADDRESS(const QString& value) { edit("ADDRESS")->setText(value); }
QString VELTOVADOZEZGENERALSETTINGS::TOWN() const { return edit("TOWN")->text(); }
void VELTOVADOZEZGENERALSETTINGS::setTOWN(const QString& value) { edit("TOWN")->setText(value); }
QString VELTOVADOZEZGENERALSETTINGS::ZIPCODE() const { return edit("ZIPCODE")->text(); }
void VELTOVADOZEZGENERALSETTINGS::setZIPCODE(const QString& value) { edit("ZIPCODE")->setText(value); }
QString VELTOVADOZEZGENERALSETTINGS::COUNTRY() const { return edit("COUNTRY")->text(); }
void VELTOVADOZEZGENERALSETTINGS::setCOUNTRY(const QString& value) { edit("COUNTRY")->setText(value); }
double VELTOVADOZEZGENERALSETTINGS::LATITUDE() const { return number("LATITUDE")->controlValue().toDouble(); }
void VELTOVADOZEZGENERALSETTINGS::setLATITUDE(double value) { number("LATITUDE")->setControlValue(value); }
double VELTOVADOZEZGENERALSETTINGS::LONGITUDE() const { return number("LONGITUDE")->controlValue().toDouble(); }
void VELTOVADOZEZGENERALSETTINGS::setLONGITUDE(double value) { number("LONGITUDE")->setControlValue(value); }
