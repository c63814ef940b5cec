// DDDOCUMENTSCAN: turns paper into one file for a master record and hands its
// path back. The user chooses the scanner, the scan type (one page, page by
// page, the document feeder), the folder, a file-name prefix and the format
// (PDF, BMP, JPG, TIFF), scans and browses the pages, and saves them with OK.
//
// File names: folder, prefix "_", section "_", the record's identifier in six
// digits "_", the next serial of that record's scans in six digits (more when
// they run out), "." and the format. The serial file is created exclusively,
// taking the next number when another workstation got there first, so two
// scans never end in one file. The Save-as dialog, when asked for, lets the
// user change the name; a name that exists is then overwritten only after Yes.
// OK needs at least one page and ends only when the file was written whole.
//
//   extra {section word, master identifier[, fixed folder]}
#pragma once

#include "scanning/ScanDialogBase.h"

class QCheckBox;

class DDDOCUMENTSCAN : public ScanDialogBase {
    Q_OBJECT
    Q_PROPERTY(bool LOKPRESSED MEMBER LOKPRESSED)
    Q_PROPERTY(QString CSCANNEDFILE MEMBER CSCANNEDFILE)
public:
    DDDOCUMENTSCAN(QWidget* owner, const QVariantList& extra);

    QString CSECTIONNAME;
    qint64 NMASTERID = 0;
    QString CSAVEFOLDER;
    bool LFIXEDSAVEFOLDER = false;
    bool LFIXEDAUTONAME = false;
    bool LFIXEDSCANTYPE = false;

    bool CHECKAUTONAME() const;
    bool CHECKSHOWSAVEDIALOG() const;

    void SETCAPTIONS();
    void REGISTRYLOAD();
    void REGISTRYSAVE() override;
    void SETFIXED_AUTONAME();
    void SETFIXED_SIMPLESCAN_ONLY_JPG();
    void CONTROLSCANTYPE();
    // The automatic name, reserved in the folder; false when none could be made.
    bool GENERATEAUTO();
    // The next serial of files named `base` + serial + "." + extension.
    qint64 CALCNEXTAA(const QString& base, const QString& extension) const;
    // The serial written in a file name: the leading digits of the six
    // characters before its last dot (0 when none).
    static qint64 EXTRACTAA(const QString& fileName);

public Q_SLOTS:
    void OKBUTTON() override;
    void SELECTFOLDERBUTTON() override;
    void BUTTONCLICK(QObject* control);

protected:
    bool NAMEFILE() override;
    void LISTBOXSELECT() override { CONTROLSCANTYPE(); }

private:
    QCheckBox* m_autoName = nullptr;
    QCheckBox* m_saveDialog = nullptr;
};

// Opens the scanning dialog for a record and gives back the path of the file
// it saved; empty when nothing was saved (Exit, nothing scanned).
QString scanDocumentFor(QWidget* owner, const QString& section, qint64 masterId, const QString& folder = QString());
