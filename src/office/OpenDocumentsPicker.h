// The picker of the documents the user has open in the office programs. No
// interface of the Linux desktop tells which documents another program has
// open; what it does keep is the list of recently used documents
// ($XDG_DATA_HOME/recently-used.xbel), which every office suite writes as it
// opens a file. The picker lists the word-processing documents, spreadsheets
// and presentations of that list that still exist, newest first, marks the
// newest of each kind, and hands back the full path of the row chosen.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <memory>

class ESCVELTOBBROWSER;
class VELTOARRAYSERVER;

struct RecentDocument {
    QString path;
    QDateTime used;
    int programId = 0; // 1 word processor, 2 spreadsheet, 3 presentation, 4 publication
};

// The program kind of a document by its extension; 0 for other files.
int officeProgramOf(const QString& path);
// The desktop's recently used files that exist, of the given kinds, newest
// first. A list larger than kMaxRecentList, or past the XML bounds of the
// office layer (attributes per element, elements, depth, no document type),
// is not read: nothing is listed, and `refused` gets the user's message
// naming the file.
inline constexpr qint64 kMaxRecentList = qint64(16) << 20;
QList<RecentDocument> recentOfficeDocuments(const QList<int>& programIds = {1, 2, 3}, QString* refused = nullptr);

// The newest word-processing document, or the empty text.
QString VELTOGETOPENDOCUMENTS(bool showMessage);

class DDGETOPENEDDOCUMENTS : public QDialog {
    Q_OBJECT
public:
    explicit DDGETOPENEDDOCUMENTS(QWidget* owner);
    ~DDGETOPENEDDOCUMENTS() override;

    bool LFROMOKBUTTON = false;
    QString CDOCUMENTPATH;
    std::shared_ptr<VELTOARRAYSERVER> ASERVER;

    int SHOW();
    ESCVELTOBBROWSER* browser() const { return m_browser; }

public Q_SLOTS:
    void OKBUTTON();
    void CELLDOUBLECLICK();
    void CANCELBUTTON();

private:
    void APPENDDOCUMENTS();
    void PREPAREDATABROWSER();

    ESCVELTOBBROWSER* m_browser = nullptr;
    QList<RecentDocument> m_documents;
};

// What the document dialogs call: the picker behind a wait pointer; the
// chosen path, empty when nothing was chosen.
QString VELTOSELECTFILEFROMOPENED(QWidget* owner);
