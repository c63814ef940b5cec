/*
 * Offers the Office documents the user worked with lately, taken from the desktop's list of
 * recently used files; no running program is asked what it has open. The list is read within
 * limits, reduced to the wanted programs and to files that still exist, and sorted newest first,
 * an order the later steps rely on. One function returns the newest word-processing document
 * without asking, while the dialog shows the documents of three programs in a grid and hands back
 * the chosen path. The dialog's result is a pair: a flag for confirmed or cancelled, and a path
 * that may be empty even when confirmed.
 */
#include "office/OpenDocumentsPicker.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gui/ThemeIcon.h"
#include "grid/ArrayServer.h"
#include "grid/VeltoBBrowser.h"
#include "platform/files/RegularFile.h"
#include "platform/office/XmlEdit.h"

namespace {

// The desktop's list of recently used files, newest use of each file; its
// structure is looked at before Qt's reader sees it.
QList<RecentDocument> readRecentlyUsed(QString* refused) {
    // Stays empty until the bookmarks are read, so each early return through refuse hands back an
    // empty list. A caller tells "nothing there" from "not readable" by the text in refused, which
    // may be null if that does not matter.
    QList<RecentDocument> out;
    const QString path =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/recently-used.xbel");
    QFile file(path);
    regularfile::Refusal refusal = regularfile::Refusal::None;
    const bool opened = regularfile::open(file, &refusal);
    const auto refuse = [&](const QString& greek, const QString& english) {
        if (refused)
            *refused = greekOrEnglish(QStringLiteral("Η λίστα των πρόσφατων αρχείων της επιφάνειας εργασίας δεν "
                                                     "διαβάζεται: ") +
                                          greek + QLatin1Char('\r') + path,
                                      QStringLiteral("The desktop's list of recently used files is not read: ") +
                                          english + QLatin1Char('\r') + path);
        return out;
    };
    // A list that is not there is no list; a FIFO or a device in its place is never waited for.
    if (!opened)
        return refusal == regularfile::Refusal::NotRegular
                   ? refuse(QStringLiteral("δεν είναι κανονικό αρχείο."), QStringLiteral("it is not a regular file."))
                   : out;
    // Shifting right by 20 bits divides by 1048576, turning the byte limit into the MB figure of
    // the message.
    if (file.size() > kMaxRecentList)
        return refuse(QStringLiteral("είναι μεγαλύτερη από %1 MB.").arg(kMaxRecentList >> 20),
                      QStringLiteral("it is larger than %1 MB.").arg(kMaxRecentList >> 20));
    // The read is capped as well, so a file that grows after the size check still cannot bring in
    // more than the limit.
    const QByteArray bytes = file.read(kMaxRecentList);
    QString why;
    bool pastBounds = false;
    if (!office::xml::plainStructure(bytes, &why, &pastBounds))
        return pastBounds
                   ? refuse(QStringLiteral("έχει στοιχείο με περισσότερα από %1 χαρακτηριστικά ή περισσότερα από %2 "
                                           "στοιχεία.")
                                .arg(office::xml::MaxAttributes)
                                .arg(office::xml::MaxElements),
                            QStringLiteral("it %1.").arg(why))
                   : refuse(QStringLiteral("είναι κατεστραμμένη."), QStringLiteral("it %1.").arg(why));
    QXmlStreamReader xml(bytes);
    // readNextStartElement() answers false at each closing tag, not just at the end of the
    // document. The atEnd() test keeps the loop going past those tags, so bookmarks are found at
    // whatever depth they stand.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        // Entries read before the error are kept and returned.
        if (xml.hasError())
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() != QLatin1String("bookmark"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QUrl url(a.value(QLatin1String("href")).toString());
        // Remote addresses are passed over, since the callers need a path they can test on disk.
        if (!url.isLocalFile())
            continue;
        RecentDocument doc;
        doc.path = url.toLocalFile();
        // The latest of its times: visited, modified, added.
        for (const char* name : {"visited", "modified", "added"}) {
            // A missing or malformed time gives an invalid date and is skipped. With visited
            // 10:00, modified 12:00 and added 09:00 on one day, used ends as 12:00; with no valid
            // time it stays invalid.
            const QDateTime at = QDateTime::fromString(a.value(QLatin1String(name)).toString(), Qt::ISODateWithMs);
            if (at.isValid() && (!doc.used.isValid() || at > doc.used))
                doc.used = at;
        }
        out.append(doc);
    }
    return out;
}

// The numbers are those officeProgramOf hands out. Any other number, or a Publisher icon that
// cannot be created, gives an empty icon.
QIcon programIcon(int programId) {
    switch (programId) {
    case 1: return themeIcon(QStringLiteral("x-office-document"));
    case 2: return themeIcon(QStringLiteral("x-office-spreadsheet"));
    case 3: return themeIcon(QStringLiteral("x-office-presentation"));
    case 4:
        if (const auto icon = createIcon(QStringLiteral("ICON_PUBLISHER")))
            return icon->icon;
        return {};
    default: return {};
    }
}

void showRefusedList(const QString& text) {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")), text, QStringLiteral("!"),
           QStringLiteral("O"));
}

// The active mark of a row: a blank and a check mark, as the grid shows it.
const QString kActiveMark = QStringLiteral(" ") + QChar(0x2713);

} // namespace

// Judged by the extension alone, in any letter case: "Budget.XLSX" gives 2 and "notes.txt" gives
// 0, the answer for a file of no listed program. The table is built once, on the first call.
int officeProgramOf(const QString& path) {
    static const QHash<QString, int> kinds = {
        {"doc", 1}, {"docx", 1}, {"dot", 1}, {"dotx", 1}, {"odt", 1}, {"ott", 1}, {"rtf", 1},
        {"xls", 2}, {"xlsx", 2}, {"xlt", 2}, {"xltx", 2}, {"ods", 2}, {"ots", 2}, {"csv", 2},
        {"ppt", 3}, {"pptx", 3}, {"pps", 3}, {"ppsx", 3}, {"pot", 3}, {"potx", 3}, {"odp", 3}, {"otp", 3},
        {"pub", 4},
    };
    return kinds.value(QFileInfo(path).suffix().toLower(), 0);
}

QList<RecentDocument> recentOfficeDocuments(const QList<int>& programIds, QString* refused) {
    QList<RecentDocument> out;
    for (RecentDocument doc : readRecentlyUsed(refused)) {
        // The reader leaves the program unset, so it has to be worked out before the filter below
        // can compare it.
        doc.programId = officeProgramOf(doc.path);
        if (!programIds.contains(doc.programId) || !QFileInfo(doc.path).isFile())
            continue;
        out.append(doc);
    }
    // Newest first; the stable sort keeps entries with equal times in the order of the desktop's
    // list.
    std::stable_sort(out.begin(), out.end(),
                     [](const RecentDocument& a, const RecentDocument& b) { return a.used > b.used; });
    return out;
}

QString VELTOGETOPENDOCUMENTS(bool showMessage) {
    // Nothing is started here, so there is no program that could fail to
    // start; no document is no document, unless the list could not be read.
    QString refused;
    const QList<RecentDocument> words = recentOfficeDocuments({1}, &refused);
    if (showMessage && !refused.isEmpty())
        showRefusedList(refused);
    // The list is sorted, so its first entry is the newest. An empty answer covers both no
    // document and an unreadable list; only the message tells them apart.
    return words.isEmpty() ? QString() : words.first().path;
}

DDGETOPENEDDOCUMENTS::DDGETOPENEDDOCUMENTS(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("DDGETOPENEDDOCUMENTS"));
    // Index holds the row's position in m_documents counted from 1, which is how a chosen row
    // leads back to its full path.
    const QList<ArrayField> structure = {{QStringLiteral("ProgramId"), QLatin1Char('N'), 1, 0},
                                         {QStringLiteral("Active"), QLatin1Char('C'), 2, 0},
                                         {QStringLiteral("PathName"), QLatin1Char('C'), 60, 0},
                                         {QStringLiteral("Index"), QLatin1Char('N'), 2, 0}};
    ASERVER = std::make_shared<VELTOARRAYSERVER>(structure);
    // Starts as false, so closing the window without pressing a button counts as cancelling.
    LFROMOKBUTTON = false;
    CDOCUMENTPATH.clear();
    DialogResource::build(this, QStringLiteral("DDGetOpenedDocuments"));
    setWindowTitle(greekOrEnglish(QStringLiteral("Επιλογή ανοικτού αρχείου"), QStringLiteral("Open Documents selection")));
    m_browser = DialogResource::control<ESCVELTOBBROWSER>(this, QStringLiteral("BROWSER"));
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDGETOPENEDDOCUMENTS::OKBUTTON);
    connect(DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked,
            this, &DDGETOPENEDDOCUMENTS::CANCELBUTTON);
    if (m_browser)
        connect(m_browser, &VELTOBBROWSER::cellDoubleClicked, this, [this] { CELLDOUBLECLICK(); });
    // The rows must be in ASERVER before the grid is prepared, because PREPAREDATABROWSER selects
    // the first record only if there is one.
    APPENDDOCUMENTS();
    PREPAREDATABROWSER();
}

DDGETOPENEDDOCUMENTS::~DDGETOPENEDDOCUMENTS() = default;

void DDGETOPENEDDOCUMENTS::APPENDDOCUMENTS() {
    QString refused;
    m_documents = recentOfficeDocuments({1, 2, 3}, &refused);
    if (!refused.isEmpty())
        showRefusedList(refused);
    // Works only because the list is newest first. Programs 1, 2, 1 in that order give marks on
    // the first two rows and none on the third, as program 1 is already in the set.
    QSet<int> marked;
    for (int i = 0; i < m_documents.size(); ++i) {
        const RecentDocument& doc = m_documents.at(i);
        // The newest document of each program stands for its active one.
        const bool active = !marked.contains(doc.programId);
        marked.insert(doc.programId);
        // The values follow the order of the structure given in the constructor: program, mark,
        // path, index.
        ASERVER->Append({doc.programId, active ? kActiveMark : QStringLiteral("  "), doc.path, i + 1});
    }
    if (ASERVER->LastRec() > 0)
        ASERVER->GoTop();
}

void DDGETOPENEDDOCUMENTS::PREPAREDATABROWSER() {
    if (!m_browser)
        return;
    const GridProfile columns = {
        GridColumnProfile(greekOrEnglish(QStringLiteral("Π"), QStringLiteral("P")),
                          [](const GridRecord& row, const QVariant&) {
                              // The cell shows an icon computed from the program number, so the
                              // column names no field of its own.
                              return QVariant(programIcon(row.value(QStringLiteral("ProgramId")).toInt()));
                          },
                          3),
        // The mark without its leading blank: in a column two characters wide
        // the blank and the mark together do not fit, and the mark was cut.
        GridColumnProfile(greekOrEnglish(QStringLiteral("E"), QStringLiteral("A")),
                          [](const GridRecord& row, const QVariant&) {
                              return QVariant(row.value(QStringLiteral("Active")).toString().trimmed());
                          },
                          2),
        GridColumnProfile(greekOrEnglish(QStringLiteral("Αρχείο"), QStringLiteral("File")), QStringLiteral("PathName"),
                          60),
    };
    m_browser->SETDATAPROFILE(ASERVER, columns);
    m_browser->SETGRIDLAYOUT(QStringLiteral("NONE"));
    // The newest document is preselected, so OK pressed straight away picks it.
    if (ASERVER->LastRec() > 0)
        m_browser->setCurrentRecord(0);
}

int DDGETOPENEDDOCUMENTS::SHOW() {
    return runModal(*this);
}

// Serves both the double click and the OK button. The dialog closes as confirmed even when no row
// is selected or the file has gone; the path is then empty.
void DDGETOPENEDDOCUMENTS::CELLDOUBLECLICK() {
    CDOCUMENTPATH.clear();
    const int row = m_browser ? m_browser->currentRecord() : -1;
    if (row >= 0 && row < ASERVER->LastRec()) {
        // The whole path, however long the shown one; a file gone since is no choice.
        const int index = ASERVER->FieldGet(row, QStringLiteral("Index")).toInt();
        // Index counts from 1 and the list from 0, so Index 2 reads element 1. value() returns a
        // default entry for a position outside the list.
        const QString path = m_documents.value(index - 1).path;
        if (QFileInfo(path).isFile())
            CDOCUMENTPATH = path;
    }
    LFROMOKBUTTON = true;
    accept();
}

void DDGETOPENEDDOCUMENTS::OKBUTTON() {
    CELLDOUBLECLICK();
}

void DDGETOPENEDDOCUMENTS::CANCELBUTTON() {
    LFROMOKBUTTON = false;
    reject();
}

// The wait cursor covers the constructor, where the list is read and each file looked up, and is
// taken off before the dialog waits for the user.
QString VELTOSELECTFILEFROMOPENED(QWidget* owner) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DDGETOPENEDDOCUMENTS dialog(owner);
    QApplication::restoreOverrideCursor();
    dialog.SHOW();
    // An empty string means cancelled or confirmed without a usable file; callers cannot tell
    // which.
    return dialog.LFROMOKBUTTON ? dialog.CDOCUMENTPATH : QString();
}
