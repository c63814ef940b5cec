/*
 * Starts one scan at a time and collects the pages it brings. VELTOSCANNERINIT has to succeed
 * first: without it there is no acquirer, Acquire returns false and Cancel does nothing. Acquire
 * only starts the work; the outcome arrives later in acquired, which updates the pages or
 * LastError before it emits the signals.
 */
#include "scanning/VeltoScanner.h"

#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "core/ResponsiveWork.h"

TOLVARIN_REGISTER_CLASS(VELTOSCANNER, QWidget, QWidget)

VELTOSCANNER::VELTOSCANNER(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SCANNER"));
    hide();
}

VELTOSCANNER::~VELTOSCANNER() = default;

bool VELTOSCANNER::VELTOSCANNERINIT() {
    m_session = std::make_unique<scanner::Session>();
    if (!m_session->ok()) {
        MSGBOX(QStringLiteral("Προσοχή"), QStringLiteral("Πρόβλημα με την δημιουργία του Twain") + CR + m_session->error(),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return false;
    }
    // A network scan of the devices may take seconds: off the GUI thread.
    QList<scanner::Device> found;
    scanner::Session* session = m_session.get();
    // The list is filled through a reference to a local and read on the next line, so the work
    // must have ended when runResponsive returns.
    runResponsive([&found, session] { found = session->devices(); });
    m_devices = found;
    m_acquirer = std::make_unique<scanner::Acquirer>();
    connect(m_acquirer.get(), &scanner::Acquirer::finished, this, &VELTOSCANNER::acquired);
    return true;
}

QString VELTOSCANNER::DeviceName(int index) const {
    return index >= 0 && index < m_devices.size() ? m_devices.at(index).label() : QString();
}

bool VELTOSCANNER::Connected() const {
    return CurrentDevice >= 0 && CurrentDevice < m_devices.size();
}

bool VELTOSCANNER::Busy() const {
    return m_acquirer && m_acquirer->busy();
}

bool VELTOSCANNER::Acquire() {
    LastError.clear();
    if (!m_acquirer || !Connected() || Busy())
        return false;
    // The pages held are replaced only when the new ones have come (a failed
    // scan keeps them).
    return m_acquirer->start(m_devices.at(CurrentDevice).name, Source);
}

void VELTOSCANNER::Cancel() {
    if (m_acquirer)
        m_acquirer->cancel();
}

void VELTOSCANNER::acquired(const scanner::Acquisition& result) {
    if (result.outcome == scanner::Outcome::Scanned) {
        // With 2 pages held and 3 new ones, either flag gives 5 pages; with both false only the 3
        // new ones remain.
        if (!(MultiImage || KeepImages))
            m_pages.clear();
        m_pages << result.pages;
        Q_EMIT SCANNERONACQUIRE();
    } else {
        LastError = result.error;
        Q_EMIT SCANNERONCANCEL();
    }
    Q_EMIT SCANNERONFINISH();
}

QImage VELTOSCANNER::Picture() const {
    // SelectedImage counts from 1, the list from 0: 1 gives the first page, while 0, the state
    // after Clear, gives a null image.
    return SelectedImage >= 1 && SelectedImage <= m_pages.size() ? m_pages.at(SelectedImage - 1) : QImage();
}

void VELTOSCANNER::Clear() {
    m_pages.clear();
    SelectedImage = 0;
}

// With nothing selected, max turns 0 into 1 and the index becomes 0, the first page; SelectedImage
// 3 gives index 2.
bool VELTOSCANNER::SaveToFile(const QString& path, scanner::FileFormat format) {
    LastError.clear();
    // A single-page file takes the page shown.
    return scanner::writePages(m_pages, path, format, std::max(SelectedImage, 1) - 1, &LastError);
}

bool VELTOSCANNER::SaveMultiPagePDF(const QString& path) {
    LastError.clear();
    return scanner::writePages(m_pages, path, scanner::FileFormat::Pdf, 0, &LastError);
}

bool VELTOSCANNER::SaveMultiPageTIF(const QString& path) {
    LastError.clear();
    return scanner::writePages(m_pages, path, scanner::FileFormat::Tiff, 0, &LastError);
}
