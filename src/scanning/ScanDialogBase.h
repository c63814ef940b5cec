// What the two scanning windows share (the document scan DDDOCUMENTSCAN and
// the manual scan DDMANUALSCANNING): the scanner, its choice and its
// settings, the scan types, the pages scanned so far with their page counter
// and navigation, Reset, and the lock that keeps a window open while the
// scanner works.
//
// A scan runs beside the window: Scan starts it and the window stays
// responsive; its pages arrive through the scanner's SCANNERONACQUIRE (a
// failure or cancel through SCANNERONCANCEL, with the scanner's reason shown).
// While the scanner is busy, a second scan, the scanner choice, OK, Exit and
// closing the window are refused with a message.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "framework/VeltoDialog.h"
#include "platform/scanner/PageFiles.h"

class BLINKINGFIXEDTEXT;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VELTOIMAGING;
class VELTOSCANNER;

class ScanDialogBase : public VELTODIALOG {
    Q_OBJECT
public:
    // Scan types, the values of SCANTYPE.
    static constexpr int kSinglePage = 0;
    static constexpr int kPageByPage = 1;
    static constexpr int kFeeder = 2;

    int NCURRENTDEVICE = 0;
    int NSELECTEDIMAGE = 0;
    bool LPREVIEW = false;
    QString CSCANNEDFILE;
    bool LOKPRESSED = false;
    QList<QPair<QString, int>> ASCANTYPES;

    // Values of the controls.
    int SCANTYPE() const;
    void setSCANTYPE(int type);
    QString SCANFOLDER() const;
    void setSCANFOLDER(const QString& folder);
    QString FILEPREFIX() const;
    void setFILEPREFIX(const QString& prefix);
    QString SELECTEDSCANNER() const;
    bool CHECKINTERFACE() const;
    // The format of the first pressed format button (PDF when none is).
    scanner::FileFormat SCANOPTIONSGROUP() const;
    void setSCANOPTIONSGROUP(scanner::FileFormat format);
    VELTOSCANNER* SCANNER() const { return m_scanner; }
    VELTOIMAGING* IMAGE() const { return m_image; }

    void PREPARESCANTYPES();
    void LOADSETTINGS();
    void LOADCOMOBJECTS();
    void SCANNERCONTROLS();
    // Starts a scan (LPREVIEW) or writes the pages held (not LPREVIEW).
    bool SCAN();
    // The overwrite question for a file the user named; true when it may be written.
    bool CANSAVEFILE();
    // The Save-as dialog over `pattern` in the scan folder, then CANSAVEFILE.
    bool GENERATEMANUALLY(bool unused, const QString& pattern);

public Q_SLOTS:
    virtual void SCANBUTTON();
    void PREVIOUSIMAGEBUTTON();
    void NEXTIMAGEBUTTON();
    void DELETEIMAGEBUTTON();
    void SELECTSCANNERBUTTON();
    virtual void SELECTFOLDERBUTTON() = 0;
    virtual void OKBUTTON() = 0;
    void CANCELBUTTON();
    void SCANNERONACQUIRE();
    void SCANNERONCANCEL();
    void SCANNERONFINISH() {}
    void IMAGEDBLCLICK() {}
    void reject() override;

protected:
    explicit ScanDialogBase(QWidget* owner);
    // Builds the layout and binds the controls both windows have.
    void bindControls(const QString& resource);
    // The opening steps both windows take after their settings are read.
    void openScanner();
    // Format buttons by scan type; `tiffForPages` keeps TIFF open to series.
    void controlScanType(bool tiffForPages);
    // Locks (or unlocks) the scanner, the scan type and the interface switch.
    void lockScannerChoice(bool locked);
    // Writes the pages held to CSCANNEDFILE in the pressed format; false
    // after the message when no complete file came of it.
    bool writePages();
    // True after the message while the scanner works.
    bool refusedWhileBusy(bool closing);
    void warn(const QString& greek, const QString& english);
    // The scan folder is given and exists; otherwise the message, and the
    // folder field empties.
    bool scanFolderReady();
    // Writes the pages held and ends the dialog with its result; with no page
    // it says so and stays.
    void saveAndEnd();
    // The English captions of the controls both windows have.
    void englishCaptions();
    // Settings of the concrete window.
    virtual void REGISTRYSAVE() = 0;
    // The name of the file the pages go to (CSCANNEDFILE); false when none was given.
    virtual bool NAMEFILE() = 0;
    virtual void LISTBOXSELECT() = 0;
    void closeEvent(QCloseEvent* event) override;

    VELTOIMAGING* m_image = nullptr;
    VELTOSCANNER* m_scanner = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_scan = nullptr;
    QLineEdit* m_device = nullptr;
    QPushButton* m_chooseDevice = nullptr;
    QCheckBox* m_interface = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_chooseFolder = nullptr;
    QLineEdit* m_prefix = nullptr;
    QRadioButton* m_pdf = nullptr;
    QRadioButton* m_bmp = nullptr;
    QRadioButton* m_jpg = nullptr;
    QRadioButton* m_tiff = nullptr;
    BLINKINGFIXEDTEXT* m_scanning = nullptr;
    // The reservation of CSCANNEDFILE made by this window (removed when
    // nothing was written into it).
    bool m_reserved = false;
};

// Letters, digits, "_" and "-" of a word that goes into a file name; the rest is dropped.
QString fileNameWord(const QString& word);
