// VELTOSCANNER: the scanner control the scanning windows hold (a hidden
// control). It offers the scanners SANE finds by index, keeps the scanned
// pages, runs an acquisition beside the windows (Busy while it runs; the
// signals come on the GUI thread) and writes the pages into one file.
//
// Pages of one acquisition are added to those held (MultiImage, KeepImages)
// or replace them (ClearBeforeAcquire). Source Feeder takes every page of the
// document feeder; otherwise one page from the flatbed. SANE shows no dialog
// of the scanner's own, so UseInterface and ShowProgress change nothing.
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/scanner/PageFiles.h"
#include "platform/scanner/SaneScanner.h"

class VELTOSCANNER : public QWidget {
    Q_OBJECT
public:
    explicit VELTOSCANNER(QWidget* parent = nullptr);
    ~VELTOSCANNER() override;

    // Starts SANE and reads the device list (beside the windows, which stay
    // painted); false after the message when SANE does not start.
    bool VELTOSCANNERINIT();

    int DeviceCount() const { return int(m_devices.size()); }
    // The name shown for a device index (0-based); empty when there is none.
    QString DeviceName(int index) const;
    int CurrentDevice = 0;
    // A scanner stands at the current index.
    bool Connected() const;
    bool Busy() const;

    bool UseInterface = true;
    bool ShowProgress = false;
    bool MultiImage = false;
    bool KeepImages = false;
    bool ClearBeforeAcquire = true;
    scanner::Source Source = scanner::Source::Flatbed;
    int FileFormat = 0;

    // Starts one acquisition; false when it cannot start (busy, no scanner).
    bool Acquire();
    // Asks a running acquisition to stop.
    void Cancel();
    int ImageCount() const { return int(m_pages.size()); }
    int SelectedImage = 0; // 1-based
    QImage Picture() const;
    const QList<QImage>& pages() const { return m_pages; }
    void Clear();

    // Write the held pages: the selected one, all as one PDF, all as one TIFF.
    // False with LastError set when no complete file was written.
    bool SaveToFile(const QString& path, scanner::FileFormat format);
    bool SaveMultiPagePDF(const QString& path);
    bool SaveMultiPageTIF(const QString& path);
    QString LastError;

Q_SIGNALS:
    // The acquisition brought pages.
    void SCANNERONACQUIRE();
    // It was cancelled, or failed (LastError says why).
    void SCANNERONCANCEL();
    // Sent after either of the two.
    void SCANNERONFINISH();

private:
    void acquired(const scanner::Acquisition& result);

    std::unique_ptr<scanner::Session> m_session;
    std::unique_ptr<scanner::Acquirer> m_acquirer;
    QList<scanner::Device> m_devices;
    QList<QImage> m_pages;
};
