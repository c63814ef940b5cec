/*
 * Lists the scanner devices in a grid and hands the chosen device number back to the window that
 * opened it. The constructor initialises the dialog's own scanner control, fills ODATA from it and
 * then connects the grid to that data, an order each step relies on. The caller runs the dialog
 * modally and reads NCURRENTDEVICE only if LOKPRESSED is true.
 */
#include "scanning/SelectScanner.h"

#include <QApplication>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "grid/VeltoBBrowser.h"
#include "gui/DialogResource.h"
#include "scanning/VeltoScanner.h"

TOLVARIN_REGISTER_CLASS(DDSELECTSCANNER, VELTODIALOG, QWidget)

DDSELECTSCANNER::DDSELECTSCANNER(QWidget* owner) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("DDSelectScanner"));
    using DialogResource::control;
    m_list = control<ESCVELTOBBROWSER>(this, QStringLiteral("LIST"));
    m_scanner = control<VELTOSCANNER>(this, QStringLiteral("SCANNER"));
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDSELECTSCANNER::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DDSELECTSCANNER::CANCELBUTTON);
    connect(m_list, &VELTOBBROWSER::cellDoubleClicked, this, [this] { OKBUTTON(); });
    setWindowTitle(QStringLiteral("Επιλογή Σαρωτή"));
    POSTINIT();
    SETCAPTIONS();
    // Initialising the scanner and querying its devices can take a while, so the wait cursor
    // covers both.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_scanner->VELTOSCANNERINIT();
    PREPAREARRAYSERVER();
    PREPAREDATABROWSER();
    NCURRENTDEVICE = 0;
    LOKPRESSED = false;
    QApplication::restoreOverrideCursor();
    if (ODATA->LastRec() > 0) {
        m_list->setCurrentRecord(0);
        m_list->setFocus();
    }
}

void DDSELECTSCANNER::SETCAPTIONS() {
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Scanner Selection"));
    DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}

void DDSELECTSCANNER::PREPAREARRAYSERVER() {
    ODATA = std::make_shared<VELTOARRAYSERVER>(QList<ArrayField>{{QStringLiteral("DevId"), QLatin1Char('N'), 6, 0},
                                                                 {QStringLiteral("DevName"), QLatin1Char('C'), 50, 0}});
    const int count = m_scanner->DeviceCount();
    // The upper bound is included, so device numbers counted from 0 or from 1 are both covered,
    // and numbers without a name are skipped. If 0 has no name but 1 and 2 do, rows 0 and 1 hold
    // the DevId values 1 and 2.
    for (int index = 0; index <= count; ++index) {
        const QString name = m_scanner->DeviceName(index);
        if (!name.isEmpty())
            ODATA->Append({index, name});
    }
}

void DDSELECTSCANNER::PREPAREDATABROWSER() {
    m_list->SETDATAPROFILE(ODATA, {{greekOrEnglish(QStringLiteral("Ονομασία Συσκευής"), QStringLiteral("Device Name")),
                                    QStringLiteral("DevName"), 30}});
    m_list->LEXTENDCOLUMS = true;
}

void DDSELECTSCANNER::OKBUTTON() {
    const int row = m_list->currentRecord();
    if (ODATA->LastRec() == 0 || row < 0) {
        // No scanner: nothing to choose (never "device 0").
        CANCELBUTTON();
        return;
    }
    // The number comes from the DevId column, as skipped devices make row and device number
    // differ.
    NCURRENTDEVICE = m_list->fieldValue(row, QStringLiteral("DevId")).toInt();
    LOKPRESSED = true;
    accept();
}

void DDSELECTSCANNER::CANCELBUTTON() {
    // 0 can also be a real device number, so only LOKPRESSED tells a cancel from a choice.
    NCURRENTDEVICE = 0;
    LOKPRESSED = false;
    reject();
}
