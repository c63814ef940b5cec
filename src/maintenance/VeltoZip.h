// The program's zip component (VELTOZIP) over our libzip archive class: the
// component's operations under their own names, the defaults it starts with,
// and the one-call archive of the data files (AUTODATAZIP). The archive's
// password is the workstation's secret "ArchivePassword" and the archive is
// AES-256 encrypted; with no password set, AUTODATAZIP refuses to write an
// unprotected archive.
#pragma once

#include <QObject>
#include <QString>

#include "platform/zip/ZipArchive.h"

class VELTOZIP : public QObject {
    Q_OBJECT
public:
    explicit VELTOZIP(QObject* owner = nullptr);

    // Always true: the archive class needs no outside component.
    bool VELTOZIPINIT();
    void VELTODEFAULTSETTINGS();
    bool AUTODATAZIP(bool selfExtracting);

    // The component's operations.
    int CREATEZIP(const QString& path, const QString& comment) { return m_archive.create(path, comment); }
    int OPENZIP(const QString& path) { return m_archive.open(path); }
    int ADDFILE(const QString& masks, const QString& comment) { return m_archive.addFiles(masks, comment); }
    int EXTRACTFILE(const QString& mask) { return m_archive.extract(mask); }
    // Self-extracting programs are a Windows facility: always fails here.
    int MAKESFX(const QString& program, const QString& archive, const QString& comment);
    int CLOSE() { return m_archive.close(); }
    int LASTERROR() const { return m_archive.lastError(); }
    QString lastErrorText() const { return m_archive.lastErrorText(); }
    int FILECOUNT() const { return m_archive.fileCount(); }
    // Sizes of the n-th file (from 1) of an archive opened for reading.
    qint64 FILESIZE(int n) const { return m_archive.entrySize(n - 1); }
    qint64 FILESIZEZ(int n) const { return m_archive.entryCompressedSize(n - 1); }
    bool isOpen() const { return m_archive.isOpen(); }

    QString PASSWORD() const { return m_archive.password; }
    void PASSWORD(const QString& value) { m_archive.password = value; }
    QString BASEPATH() const { return m_archive.basePath; }
    void BASEPATH(const QString& value) { m_archive.basePath = value; }
    bool PRESERVEPATHS() const { return m_archive.preservePaths; }
    void PRESERVEPATHS(bool value) { m_archive.preservePaths = value; }
    bool PROCESSSUBFOLDERS() const { return m_archive.processSubfolders; }
    void PROCESSSUBFOLDERS(bool value) { m_archive.processSubfolders = value; }

    QString CZIPFOLDER;
    QString CSOURCEFOLDER;
    QString CZIPFILE;
    QString CSFXFILE;
    QString CFILESTOZIP;
    QString CPASSWORD;

Q_SIGNALS:
    // The component's status event: file being packed, percentage, (unused).
    void ZIPSTATUS(const QString& file, int percent, int third);

private:
    ZipArchive m_archive;
};

// The workstation's archive password (the secret "ArchivePassword"; empty when
// none is set). Kept sealed, never in the settings file, never shown back.
QString archivePassword();
// Sets it (an empty text removes it); false when it could not be kept.
bool setArchivePassword(const QString& password);
// Where a user sets it, for the messages that find none set.
QString archivePasswordHint();
