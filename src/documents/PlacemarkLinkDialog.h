// VELTOGOOGLEEARTHSELECT: the choice of a placemark file (.kmz) to link, from
// those saved in the last minutes in a search folder or from disk. Nothing in
// this edition opens it; its caller reads LFILESELECTED and CSELECTEDFILE.
#pragma once

#include "framework/VeltoDialog.h"

class QComboBox;
class QLineEdit;

class VELTOGOOGLEEARTHSELECT : public VELTODIALOG {
    Q_OBJECT
public:
    explicit VELTOGOOGLEEARTHSELECT(QWidget* owner = nullptr);

    QString CSELECTEDFILE;
    bool LFILESELECTED = false;

    QString SEARCHDIRECTORY() const;
    void setSEARCHDIRECTORY(const QString& folder);
    int MINUTES() const;

    void SETCAPTIONS();
    void SETINITIALVALUES();
    void REGISTRYLOAD();
    void REGISTRYSAVE() {}
    void EXECUTE(int kind);
    bool DATAVALIDATION_SEARCHDIRECTORY();
    void SELECTFILELASTSAVED();
    void SELECTFILEDIRECT();

public Q_SLOTS:
    void BUTTON_CONNECT_GOOGLE_EARTH();
    void BUTTON_CONNECT_DISK();
    void SELECTDIRBUTTON();
    void CANCELBUTTON();

private:
    QLineEdit* m_folder = nullptr;
    QComboBox* m_minutes = nullptr;
};
