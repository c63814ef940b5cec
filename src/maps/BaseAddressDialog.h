// VELTOVADOZEZGENERALSETTINGS: the practice's own address and the coordinates
// of its map point, kept in the one row of the practice settings table. The
// address can be typed, filled by a geocoding search or cleared, and shown in
// the map coordinates dialog. SQL storage only.
#pragma once

#include "framework/VeltoDialog.h"

class QLineEdit;
class RIGHTSLE;
class VELTODBIHYPERLINK;

// The practice settings table and its one row.
inline const char* const PRACTICE_SETTINGS_TABLE = "PracticeSettings";
inline constexpr int PRACTICE_SETTINGS_ROW = 1;

class VELTOVADOZEZGENERALSETTINGS : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOVADOZEZGENERALSETTINGS(QWidget* owner = nullptr);

    void POSTINIT();
    void SETUP();
    void VELTOTRANSLATE();
    void DATALOAD();
    bool DATAVALIDATION() { return true; }
    // Writes the fields into the settings row; false (reported) when the row
    // is missing, the statement fails or the storage is not SQL.
    bool DATASAVE();
    void OKBUTTON();
    void CANCELBUTTON();
    void SEARCHADDRESSBUTTON();
    void CLEARADDRESSBUTTON();
    void HYPER_MAPNAVIGATECLICK();

    QString ADDRESS() const;
    void setADDRESS(const QString& value);
    QString TOWN() const;
    void setTOWN(const QString& value);
    QString ZIPCODE() const;
    void setZIPCODE(const QString& value);
    QString COUNTRY() const;
    void setCOUNTRY(const QString& value);
    double LATITUDE() const;
    void setLATITUDE(double value);
    double LONGITUDE() const;
    void setLONGITUDE(double value);
    VELTODBIHYPERLINK* HYPER_MAPNAVIGATE() const { return m_mapLink; }

    bool LOKPRESSED = false;
    QString CTABLENAME;

private:
    QLineEdit* edit(const char* name) const;
    RIGHTSLE* number(const char* name) const;
    VELTODBIHYPERLINK* m_mapLink = nullptr;
};
