// DDMANUALSCANNING: scans one page or a series of pages, shows them one at a
// time and saves them as one file named in the Save-as dialog: a single page
// as PDF, BMP, JPG or TIFF, a series as one PDF or TIFF. It shares its
// settings with the document scan ("ScannerScanFolder" is its own). OK ends
// the dialog only when the file was written whole; LOKPRESSED and
// CSCANNEDFILE tell the host what was saved.
#pragma once

#include "scanning/ScanDialogBase.h"

class DDMANUALSCANNING : public ScanDialogBase {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
    Q_PROPERTY(QString CSCANNEDFILE MEMBER CSCANNEDFILE)
public:
    explicit DDMANUALSCANNING(QWidget* owner = nullptr);

    bool LSCANNERINIT = false;
    bool LIMAGEINIT = false;

    void SETCAPTIONS();
    void REGISTRYLOAD();
    void REGISTRYSAVE() override;

public Q_SLOTS:
    void SCANBUTTON() override;
    void OKBUTTON() override;
    void SELECTFOLDERBUTTON() override;

protected:
    bool NAMEFILE() override;
    void LISTBOXSELECT() override { controlScanType(true); }
};
