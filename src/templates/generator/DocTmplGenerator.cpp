/*
 * Takes one generation from template settings to a merged document. GENERATE drives it: settings
 * come from a table row or from SETUP, the template is checked, merge values are collected, a
 * target is named, and the copy is filled by the merge for the template's extension. The steps
 * share state through public members, mainly CTEMPLATEFILE, CTARGETFILE and AMERGEVALUES, so their
 * order matters. The private flag m_madeTarget records whether the target is this run's own file,
 * which decides both the overwrite question and the clean-up after a failure. SELECTGENERATE and
 * GENERATEDOC put a template picker in front of the same path.
 */
#include "templates/generator/DocTmplGenerator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include "controls/ProgressWindow.h"
#include "core/AppSettings.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "documents/DocumentPaths.h"
#include "office/OfficeAutomation.h"
#include "office/OutlookMail.h"
#include "office/UdpMergeSymbols.h"
#include "platform/files/RegularFile.h"
#include "platform/office/OfficeDocument.h"
#include "sql/SqlSelect.h"
#include "templates/data/TemplateTables.h"
#include "templates/generator/MergeValuesDialogs.h"
#include "templates/generator/TemplateSelectDialog.h"

namespace {

// Both literals go through fromUtf8, so this source has to stay UTF-8 for the Greek to come out
// right.
QString genText(const char* greek, const char* english) {
    return GLFORCEENGLISH ? QString::fromUtf8(english) : QString::fromUtf8(greek);
}

void genMessage(const QString& text, const QString& icon) {
    MSGBOX(genText("Προσοχή", "Caution"), text, icon, QStringLiteral("O"), 1, true);
}

// A workbook handle on the Office-file layer, as the word-processing one.
class WorkbookHandle : public OfficeFileHandle {
protected:
    QStringList formats() const override { return {QStringLiteral("xlsx")}; }
    QString kindText() const override { return QStringLiteral("βιβλίο εργασίας"); }
};

// The progress window of a merge: the opening text, then the merging text.
class MergeProgress {
public:
    // The main window is the preferred parent; the owner serves when there is none. The window is
    // shown here, before the caller opens its file, so the opening text covers that wait.
    explicit MergeProgress(QWidget* owner) : m_window(GOMAINWINDOW ? GOMAINWINDOW : owner) {
        m_window.SETTEXT(genText("Ανοιγμα αρχείων... Παρακαλώ, περιμένετε...", "Opening files... Please, wait..."));
        m_window.HIDEBAR();
        m_window.SHOW(3);
    }
    // Closing in the destructor lets the merges return early on any failure without leaving the
    // window on screen.
    ~MergeProgress() { m_window.ENDWINDOW(); }
    void merging() {
        m_window.SETTEXT(genText("Merging σε εξέλιξη... Παρακαλώ, περιμένετε...", "Merging in progress... Please, wait..."));
        m_window.FORCEREFRESH();
    }

private:
    VELTOPROGRESSWINDOW m_window;
};

// The symbol step every merge makes: the values of the symbol set, then the
// user-defined table's symbols for the owner.
template <class Handle>
void mergeSymbols(Handle& handle, int kind, const QList<QPair<QString, QString>>& pairs, int udpTableId,
                  qint64 ownerId, MergeProgress& progress) {
    // The text changes here because the caller has its document open by now. The fixed symbols are
    // replaced first, in list order, and the user-defined table's symbols follow on the same
    // handle.
    progress.merging();
    for (const auto& [symbol, value] : pairs)
        handle.SEARCHANDREPLACETEXT(symbol, value);
    VELTOMERGEUDPSYMBOLS(kind, officeMergeTarget(&handle), udpTableId, ownerId);
}

// The kinds of template a merge is made for, by extension.
enum class MergeKind { None, Word, Publisher, Excel, PowerPoint, Outlook };

// Only the last suffix counts, in any letter case: "offer.v2.DOCX" is Word. An extension not
// listed gives None, and MERGE then leaves the copy untouched.
MergeKind mergeKindOf(const QString& file) {
    const QString extension = QFileInfo(file).suffix().toLower();
    if (extension == QLatin1String("docx") || extension == QLatin1String("odt"))
        return MergeKind::Word;
    if (extension == QLatin1String("pub"))
        return MergeKind::Publisher;
    if (extension == QLatin1String("pptx"))
        return MergeKind::PowerPoint;
    if (extension == QLatin1String("xlsx"))
        return MergeKind::Excel;
    if (extension == QLatin1String("eml"))
        return MergeKind::Outlook;
    return MergeKind::None;
}

// The template's bytes into the target, written beside it and renamed over it.
bool copyTemplate(const QString& from, const QString& to) {
    QFile source(from);
    if (!regularfile::open(source))
        return false;
    // QSaveFile writes to a temporary file, and commit puts it in place of the target. Each early
    // return below skips commit, so a target that existed before keeps its old content.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        // Blocks of 1 << 20 bytes (1 MiB) keep a large template out of memory as a whole.
        const QByteArray block = source.read(1 << 20);
        // An empty block may mean a failed read rather than the end; without the error test a
        // truncated copy could be committed as complete.
        if (block.isEmpty() && source.error() != QFileDevice::NoError)
            return false;
        if (target.write(block) != block.size())
            return false;
    }
    return target.commit();
}

// The name lies directly in the folder (no part of it climbs out).
bool insideFolder(const QString& file, const QString& folder) {
    // canonicalFilePath is empty for a path that does not exist, so the emptiness test stops two
    // missing folders from comparing as equal. The file's parent is compared, not the file,
    // because the candidate has not been created yet.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath() == canonicalFolder;
}

} // namespace

// LPATIENTSYMBOLS has to be set before LOADMERGESETTINGS, which picks the symbol set by it. The
// owner may be null, hence the test before inherits.
DOCTMPLGENERATOR::DOCTMPLGENERATOR(QWidget* owner) : OOWNER(owner) {
    SETCOMMENTLENGTH();
    LPATIENTSYMBOLS = templatePatientSymbols();
    LCALLEDFROMSPLITWIN = owner && owner->inherits("DWFINDDOCTMPL");
    LOADMERGESETTINGS();
}

// For settings handed in: LLOADPARAMS is false, so GENERATE reads no row. The header and footer
// files, LSUGGESTDATA and NUDP_TABLEID are not touched; in a new object that means no joined files
// and no symbol merge unless the caller sets them.
void DOCTMPLGENERATOR::SETUP(const QString& file, const QString& folder, bool automatic, const QString& prefix,
                             const QString& mark, qint64 ownerId) {
    NDOCTMPLID = 0;
    CTEMPLATEFILE = file;
    CINITIALDIR = folder;
    LAUTONAME = automatic;
    CPREFIX = prefix;
    COWNERMARK = mark;
    NOWNERID = ownerId;
    LLOADPARAMS = false;
    SETINITIALVALUES();
}

// For a stored template: only the id and the owner's data are kept, and the fields the row
// supplies are cleared. LLOADPARAMS makes GENERATE fill them from the table.
void DOCTMPLGENERATOR::SETUPID(qint64 templateId, const QString& mark, qint64 ownerId, int udpTableId) {
    NDOCTMPLID = templateId;
    CTEMPLATEFILE.clear();
    CINITIALDIR.clear();
    CPREFIX.clear();
    LAUTONAME = false;
    COWNERMARK = mark;
    NOWNERID = ownerId;
    NUDP_TABLEID = udpTableId;
    LLOADPARAMS = true;
    SETINITIALVALUES();
}

// Both set-up methods end here, so a caller that wants other number widths or no notice has to
// change these fields after SETUP or SETUPID.
void DOCTMPLGENERATOR::SETINITIALVALUES() {
    NIDLENGTH = 6;
    NAALENGTH = 4;
    LSHOWAUTOINFOMSG = true;
}

void DOCTMPLGENERATOR::SETCOMMENTLENGTH() {
    NCOMMENTLENGTH = templateCommentLength();
}

void DOCTMPLGENERATOR::LOADMERGESETTINGS() {
    AMERGESIGNS.clear();
    if (LPATIENTSYMBOLS) {
        // Gives "@@01" to "@@14". The padding matters: an unpadded "@@1" would also match the
        // beginning of "@@10" to "@@14" and spoil them during replacement.
        for (int n = 1; n <= 14; ++n)
            AMERGESIGNS << QStringLiteral("@@%1").arg(n, 2, 10, QChar(u'0'));
    } else {
        // With six symbols a single digit is enough, since none of "@@1" to "@@6" is the beginning
        // of another.
        for (int n = 1; n <= 6; ++n)
            AMERGESIGNS << QStringLiteral("@@%1").arg(n);
    }
}

bool DOCTMPLGENERATOR::LOADPARAMS_SQL() {
    SQLSelect select(QStringLiteral("SELECT BaHeaderId, BaFile, BaFooterId, BaPath, BaAuto, BaPreFix, BaSuggest, "
                                    "BaName, BaCategID, BaComment FROM DocTmpl WHERE BaID = ?"),
                     nullptr, {NDOCTMPLID});
    if (!select.VELTOSQLEXECUTE() || select.Eof())
        return false;
    // Columns are numbered from 1 in the order of the SELECT list, so a column added in the middle
    // shifts every number after it. The values go into locals first, so that the query is closed
    // before the header and footer paths are looked up.
    const qint64 header = select.GETSQLDATA(1, 0).toLongLong();
    const QString file = select.GETSQLDATA(2, QString()).toString();
    const qint64 footer = select.GETSQLDATA(3, 0).toLongLong();
    const QString path = select.GETSQLDATA(4, QString()).toString();
    const bool automatic = select.GETSQLDATA(5, 0).toInt() != 0;
    const QString prefix = select.GETSQLDATA(6, QString()).toString();
    const bool suggest = select.GETSQLDATA(7, 0).toInt() != 0;
    const QString name = select.GETSQLDATA(8, QString()).toString();
    const qint64 category = select.GETSQLDATA(9, 0).toLongLong();
    const QString comment = select.GETSQLDATA(10, QString()).toString();
    select.Close();
    CHEADERFILE = FINDHEADERPATH(header);
    CTEMPLATEFILE = file.trimmed();
    CFOOTERFILE = FINDFOOTERPATH(footer);
    CINITIALDIR = path.trimmed();
    LAUTONAME = automatic;
    LSUGGESTDATA = suggest;
    CPREFIX = prefix.trimmed();
    CTEMPLATENAME = name;
    NCATEGID = category;
    CCOMMENT = comment;
    // A blank comment falls back on the template's name, cut to NCOMMENTLENGTH characters;
    // GENERATEDOC hands it on to the caller.
    if (CCOMMENT.trimmed().isEmpty())
        CCOMMENT = CTEMPLATENAME.trimmed().left(NCOMMENTLENGTH);
    return true;
}

// The table-file counterpart of LOADPARAMS_SQL, filling the same members. A new template setting
// has to be added to both, or it will work in one mode only.
bool DOCTMPLGENERATOR::LOADPARAMS_DBF() {
    DOCTMPLDBF table;
    if (!table.isOpen())
        return false;
    // The order is chosen before the seek because the seek looks the id up in the order in force.
    table.setOrder(1);
    const bool found = table.seek(double(NDOCTMPLID));
    if (found) {
        auto text = [&table](const char* field) { return table.fieldGet(QString::fromLatin1(field)).toString().trimmed(); };
        auto number = [&table](const char* field) {
            return qint64(table.fieldGet(QString::fromLatin1(field)).toDouble());
        };
        CHEADERFILE = FINDHEADERPATH(number("BAHEADERID"));
        CTEMPLATEFILE = text("BAFILE");
        CFOOTERFILE = FINDFOOTERPATH(number("BAFOOTERID"));
        CINITIALDIR = text("BAPATH");
        LAUTONAME = table.fieldGet(QStringLiteral("BAAUTO")).toBool();
        LSUGGESTDATA = table.fieldGet(QStringLiteral("BASUGGEST")).toBool();
        CPREFIX = text("BAPREFIX");
        CTEMPLATENAME = text("BANAME");
        NCATEGID = number("BACATEGID");
        CCOMMENT = text("BACOMMENT");
        if (CCOMMENT.isEmpty())
            CCOMMENT = CTEMPLATENAME.left(NCOMMENTLENGTH);
    }
    // Reached whether or not the row was found, so the table is closed on both outcomes.
    table.close();
    return found;
}

// A folder of that name fails the isFile test as well. The message is shown here, so GENERATE only
// has to stop.
bool DOCTMPLGENERATOR::VALIDATEPARAMETERS() {
    QString text;
    if (CTEMPLATEFILE.trimmed().isEmpty())
        text = genText("Δεν έχει επιλεχθεί πρότυπο έγγραφο", "There is no template document selected");
    else if (!QFileInfo(CTEMPLATEFILE).isFile())
        text = genText("Το πρότυπο έγγραφο ", "The template document ") + u'"' + CTEMPLATEFILE + u'"' + CR +
               genText("δεν βρέθηκε", "was not found");
    if (text.isEmpty())
        return true;
    genMessage(text, QStringLiteral("*"));
    return false;
}

// GENERATEAUTO joins folder and file name by plain concatenation, so the closing separator is
// required: without it the last folder name would run into the file name.
void DOCTMPLGENERATOR::SETINITIALDIR() {
    if (CINITIALDIR.trimmed().isEmpty())
        CINITIALDIR = AppDocumentFolders().documents.trimmed();
    // A folder always ends in its separator, typed without one or not.
    CINITIALDIR = VELTOADDBACKSLASHTOPATHNAME(CINITIALDIR.trimmed());
}

// The suffix is stored without its dot and in the template's own letter case: "Letter.DOCX" gives
// "DOCX", and the new document takes it over.
void DOCTMPLGENERATOR::SETFILEEXTENSION() {
    if (!CTEMPLATEFILE.isEmpty())
        CFILEEXTENSION = QFileInfo(CTEMPLATEFILE).suffix();
}

// The whole suffix is compared, so "docx" does not match "doc".
bool DOCTMPLGENERATOR::isBinaryOfficeFile(const QString& file) {
    static const QStringList binary{QStringLiteral("doc"), QStringLiteral("dot"), QStringLiteral("xls"),
                                    QStringLiteral("xlt"), QStringLiteral("ppt"), QStringLiteral("pot"),
                                    QStringLiteral("pps"), QStringLiteral("msg"), QStringLiteral("oft")};
    return binary.contains(QFileInfo(file).suffix().toLower());
}

// The result is false in every case, so that GENERATE can assign it straight to its running state.
bool DOCTMPLGENERATOR::refuseBinary() const {
    const QStringList texts{
        QStringLiteral("Το υπόδειγμα \"%1\" είναι αρχείο Office παλαιού τύπου (.doc, .xls, .ppt, .msg), "
                       "που δεν μπορεί να γραφτεί εδώ: δεν δημιουργήθηκε έγγραφο.")
            .arg(CTEMPLATEFILE) +
            CR + QStringLiteral("Αποθηκεύστε το υπόδειγμα ως .docx, .xlsx, .pptx ή .odt (ένα e-mail ως .eml)."),
        QStringLiteral("The template \"%1\" is an older Office file (.doc, .xls, .ppt, .msg), which cannot be "
                       "written here: no document was made.")
                .arg(CTEMPLATEFILE) +
            CR + QStringLiteral("Save the template as .docx, .xlsx, .pptx or .odt (an e-mail as .eml)."),
        QStringLiteral("\"%1\" şablonu eski tip bir Office dosyasıdır (.doc, .xls, .ppt, .msg) ve burada "
                       "yazılamaz: belge oluşturulmadı.")
                .arg(CTEMPLATEFILE) +
            CR + QStringLiteral("Şablonu .docx, .xlsx, .pptx veya .odt (bir e-postayı .eml) olarak kaydedin.")};
    MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}), GLT(texts),
           QStringLiteral("*"), QStringLiteral("O"), 1, true);
    return false;
}

bool DOCTMPLGENERATOR::templateOpens() const {
    const MergeKind kind = mergeKindOf(CTEMPLATEFILE);
    // Other kinds pass without a trial, as OfficeDocument is tried here only for the three formats
    // whose merges reopen the copy.
    if (kind != MergeKind::Word && kind != MergeKind::Excel && kind != MergeKind::PowerPoint)
        return true;
    office::OfficeDocument document;
    QString error;
    // An open that fails without a refusal reason also passes; COPY and the merge then meet the
    // failure themselves.
    if (document.open(CTEMPLATEFILE, &error) || document.refusal() == office::Refusal::None)
        return true;
    MSGBOX(GLT({QStringLiteral("Προσοχή"), QStringLiteral("Caution"), QStringLiteral("Dikkat")}),
           GLT(office::refusalTexts(document.refusal(), CTEMPLATEFILE)), QStringLiteral("*"), QStringLiteral("O"), 1,
           true);
    return false;
}

// Each step runs only while ok holds, so the first failure skips the rest and falls through to the
// clean-up near the end. The target fields are reset first, so that a name from an earlier run is
// not taken for this one's.
bool DOCTMPLGENERATOR::GENERATE(bool open) {
    CTARGETFILE.clear();
    m_madeTarget = false;
    bool ok = true;
    if (LLOADPARAMS)
        ok = GLSQLMODE ? LOADPARAMS_SQL() : LOADPARAMS_DBF();
    ok = ok && VALIDATEPARAMETERS();
    // Binary Office files are refused before anything is asked or written;
    // a publication is the Publisher merge's to refuse, as it cannot be written here.
    if (ok && (isBinaryOfficeFile(CTEMPLATEFILE) || office::isMacroEnabledName(CTEMPLATEFILE)))
        ok = refuseBinary();
    if (ok && mergeKindOf(CTEMPLATEFILE) == MergeKind::Publisher)
        ok = MERGEPUBLISHER();
    // The trial open comes before the values dialog, so nobody fills in values for a template that
    // will be refused.
    ok = ok && templateOpens();
    // Values are collected before any name is reserved, so cancelling the dialog leaves no file to
    // remove.
    if (ok && LSUGGESTDATA)
        ok = COLLECTMERGEVALUES();
    if (ok) {
        // Both calls have to precede the naming: CANAUTOGENERATE tests the folder, and both ways
        // of naming use the extension.
        SETFILEEXTENSION();
        SETINITIALDIR();
        if (CANAUTOGENERATE()) {
            ok = GENERATEAUTO();
        } else {
            // The notice is for templates set to automatic naming that lack a mark or an owner id;
            // a template meant for manual naming goes straight to the save dialog.
            if (LAUTONAME && LSHOWAUTOINFOMSG)
                MSGBOX(genText("Προσοχή", "Caution"),
                       genText("Λείπουν δεδομένα για να γίνει αυτόματη παραγωγή κειμένου",
                               "There are information missing for auto document generation") +
                           CR +
                           genText("Πρέπει να ορίσετε την ονομασία του παραγώμενου κειμένου",
                                   "You must define the generated document's name"),
                       QStringLiteral("i"), QStringLiteral("O"), 1, true);
            ok = GENERATEMANUALLY();
        }
    }
    // A mail template is not copied: its merge writes the new file itself,
    // and opens what it made.
    const bool mail = mergeKindOf(CTEMPLATEFILE) == MergeKind::Outlook;
    if (ok) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = (mail || COPY()) && MERGE();
        QApplication::restoreOverrideCursor();
    }
    if (!ok) {
        // Nothing half made stays behind, and nobody is handed its name.
        dropMadeFile();
        // Cleared only after dropMadeFile, which needs the name to remove the file.
        CTARGETFILE.clear();
        return false;
    }
    if (open && !mail && !CTARGETFILE.isEmpty())
        VELTOOPENFILE(CTARGETFILE);
    return true;
}

// Only a file this generation created is removed. An older file the user agreed to overwrite has
// m_madeTarget false and stays on disk, even if the merge fails later.
void DOCTMPLGENERATOR::dropMadeFile() {
    if (m_madeTarget && !CTARGETFILE.isEmpty())
        QFile::remove(CTARGETFILE);
    m_madeTarget = false;
}

// The outcome is not returned; callers read CTARGETFILE. When the picker is cancelled or nothing
// is selected, id stays 0 and no member changes.
void DOCTMPLGENERATOR::SELECTGENERATE(bool open, const QString& mark, qint64 ownerId, int udpTableId) {
    DLGSELECTDOCTMPL dialog(OOWNER, {1, QVariantList{}, udpTableId});
    dialog.SHOW();
    qint64 id = 0;
    if (dialog.LOKPRESSED && !dialog.selectedRecords().isEmpty())
        id = dialog.selectedRecords().first().id;
    if (id > 0) {
        SETUPID(id, mark, ownerId, udpTableId);
        GENERATE(open);
    }
}

bool DOCTMPLGENERATOR::CANAUTOGENERATE() const {
    return LAUTONAME && !COWNERMARK.isEmpty() && NOWNERID != 0 && !CINITIALDIR.isEmpty();
}

// Letters of any script are kept, so Greek prefixes survive, while dots, blanks and separators
// drop out: "../A b.1" becomes "Ab1".
QString DOCTMPLGENERATOR::namePart(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (c.isLetterOrNumber() || c == u'_' || c == u'-')
            kept += c;
    return kept;
}

// The two signs are let through first because namePart would strip them and leave the mark empty.
QString DOCTMPLGENERATOR::markPart(const QString& mark) {
    if (mark == QLatin1String("@") || mark == QLatin1String("#"))
        return mark;
    return namePart(mark);
}

bool DOCTMPLGENERATOR::GENERATEAUTO() {
    const QString prefix = namePart(CPREFIX);
    // With prefix "INV", mark "@" and id 123 the stem is "INV_@000123_". rightJustified pads but
    // does not cut, so a seven-digit id is written in full.
    const QString stemName = (prefix.isEmpty() ? QString() : prefix + u'_') + markPart(COWNERMARK) +
                             QString::number(NOWNERID).rightJustified(NIDLENGTH, u'0') + u'_';
    const QString folder = CINITIALDIR;
    const QString extension = namePart(CFILEEXTENSION);
    if (!QFileInfo(folder).isDir()) {
        genMessage(genText("Ο φάκελος των παραγόμενων εγγράφων ", "The folder of the generated documents ") + u'"' +
                       folder + u'"' + CR + genText("δεν βρέθηκε", "was not found"),
                   QStringLiteral("*"));
        return false;
    }
    // Ten multiplied up by the width, less one: width 4 gives 10000 - 1 = 9999. The width has to
    // stay at 9 or below for the result to fit an int.
    const int highest = [] (int width) { int h = 1; for (int i = 0; i < width; ++i) h *= 10; return h - 1; }(NAALENGTH);
    // The scan in CALCNEXTAA gives only a starting point; the exclusive create below decides who
    // gets a number. If the scan returns 10000, the loop does not run and the message after it is
    // shown.
    for (int n = CALCNEXTAA(folder + stemName); n <= highest; ++n) {
        const QString candidate = folder + stemName + QString::number(n).rightJustified(NAALENGTH, u'0') +
                                  (extension.isEmpty() ? QString() : u'.' + extension);
        if (!insideFolder(candidate, folder))
            return false;
        QFile file(candidate);
        // Exclusive: a number another generation took meanwhile gives the next one.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The empty file stays as a reservation of the name until COPY or the mail merge
            // writes the real content. m_madeTarget spares the user an overwrite question about it
            // and lets a later failure remove it.
            file.close();
            CTARGETFILE = candidate;
            m_madeTarget = true;
            return true;
        }
        // Separates the two reasons for a failed create: a name already taken moves on to the next
        // number, while anything else, such as missing write permission, would fail again and is
        // reported.
        if (QFileInfo::exists(candidate))
            continue;
        genMessage(genText("Δεν ήταν δυνατή η δημιουργία του αρχείου ", "The file could not be created ") + u'"' +
                       candidate + u'"' + CR + file.errorString(),
                   QStringLiteral("*"));
        return false;
    }
    genMessage(genText("Δεν υπάρχουν άλλοι διαθέσιμοι αριθμοί για τα έγγραφα ",
                       "There are no other available numbers for the documents ") +
                   u'"' + folder + stemName + u'"',
               QStringLiteral("*"));
    return false;
}

// Gaps are not refilled: with 0001, 0002 and 0005 present the answer is 6, and with no matching
// file it is 1.
int DOCTMPLGENERATOR::CALCNEXTAA(const QString& stem) const {
    const QFileInfo info(stem);
    const QString stemName = info.fileName();
    const QString suffix = u'.' + CFILEEXTENSION;
    int highest = 0;
    // Hidden files are listed too, since they occupy their numbers just the same.
    const QStringList names = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.startsWith(stemName) || !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        highest = qMax(highest, EXTRACTAA(name, NAALENGTH));
    }
    return highest + 1;
}

int DOCTMPLGENERATOR::EXTRACTAA(const QString& fileName, int width) {
    const int dot = fileName.lastIndexOf(u'.');
    const int end = dot < 0 ? int(fileName.size()) : dot;
    // qMax keeps the start at 0 when the name is shorter than the width: for "7.docx" end is 1, so
    // one character is taken instead of a negative start.
    const QString digits = fileName.mid(qMax(0, end - width), end - qMax(0, end - width));
    int value = 0;
    for (const QChar c : digits) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

bool DOCTMPLGENERATOR::GENERATEMANUALLY() {
    CTARGETFILE.clear();
    QFileDialog dialog(OOWNER, genText("Αποθήκευση Αρχείου σαν", "Save as"), CINITIALDIR);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The overwrite question is the generation's own (COPY).
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!CFILEEXTENSION.isEmpty()) {
        // The filter and default suffix steer the user to the template's own format, because the
        // merge is chosen by the template's extension and not by the name typed here.
        dialog.setNameFilter(QStringLiteral("*.") + CFILEEXTENSION);
        dialog.setDefaultSuffix(CFILEEXTENSION);
    }
    if (runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        CTARGETFILE = dialog.selectedFiles().first();
    // A cancelled dialog leaves the name empty, which ends the generation without a file.
    return !CTARGETFILE.isEmpty();
}

bool DOCTMPLGENERATOR::targetMayBeWritten() {
    // A name reserved by GENERATEAUTO exists already, but it is this run's own empty file, so the
    // question is skipped for it.
    if (!m_madeTarget && QFileInfo::exists(CTARGETFILE)) {
        const QVariant answer =
            MSGBOX(genText("Προσοχή", "Caution"),
                   genText("Το νέο έγγραφο ", "The new document ") + u'"' + CTARGETFILE + u'"' + CR +
                       genText("υπάρχει ήδη", "allready exists") + CR + CR +
                       genText("Θέλετε να το επαναγράψετε ;", "Do you wish to overwrite it ?"),
                   QStringLiteral("?"), QStringLiteral("YN"), 2, true);
        if (!answer.toBool())
            return false;
    }
    // Canonical paths see through links and relative parts, so the template is recognised under
    // another spelling. A target that does not exist yet has an empty canonical path and cannot
    // equal that of the existing template.
    if (QFileInfo(CTARGETFILE).isDir() ||
        QFileInfo(CTARGETFILE).canonicalFilePath() == QFileInfo(CTEMPLATEFILE).canonicalFilePath()) {
        genMessage(genText("Το νέο έγγραφο δεν μπορεί να είναι το ίδιο το υπόδειγμα ή φάκελος",
                           "The new document cannot be the template itself or a folder"),
                   QStringLiteral("*"));
        return false;
    }
    return true;
}

bool DOCTMPLGENERATOR::COPY() {
    if (!targetMayBeWritten())
        return false;
    // Has to be read before the copy, after which the target exists in any case.
    const bool existed = QFileInfo::exists(CTARGETFILE);
    if (!copyTemplate(CTEMPLATEFILE, CTARGETFILE)) {
        genMessage(genText("Η αντιγραφή του υποδείγματος στο ", "The template could not be copied to ") + u'"' +
                       CTARGETFILE + u'"' + genText(" απέτυχε", ""),
                   QStringLiteral("*"));
        return false;
    }
    // Marks only a file that was not there before. A reserved automatic name existed already, but
    // its flag was set when it was created and stays set.
    if (!existed)
        m_madeTarget = true;
    return true;
}

// AMERGEVALUES has to end up in the order of AMERGESIGNS, because mergePairs joins the two lists
// by position.
bool DOCTMPLGENERATOR::COLLECTMERGEVALUES() {
    AMERGEVALUES.clear();
    if (LPATIENTSYMBOLS) {
        DLGSUGGESTDATAPATIENT dialog(GOMAINWINDOW ? GOMAINWINDOW : OOWNER.data(),
                                     {COWNERMARK, NOWNERID, LCALLEDFROMSPLITWIN});
        dialog.SHOW();
        if (!dialog.LOKPRESSED)
            return false;
        AMERGEVALUES = dialog.AMERGEVALUES;
        return true;
    }
    DDSUGGESTDATA dialog(GOMAINWINDOW ? GOMAINWINDOW : OOWNER.data(), {COWNERMARK, NOWNERID});
    dialog.SHOW();
    if (!dialog.LOKPRESSED)
        return false;
    // Values 1 to 6 line up with "@@1" to "@@6".
    for (int n = 1; n <= 6; ++n)
        AMERGEVALUES << dialog.VALUE(n);
    return true;
}

QList<QPair<QString, QString>> DOCTMPLGENERATOR::mergePairs() const {
    QList<QPair<QString, QString>> pairs;
    // value(i) yields an empty string past the end of a shorter list, so a symbol without a value
    // is replaced by nothing instead of staying visible in the document.
    for (int i = 0; i < AMERGESIGNS.size(); ++i)
        pairs.append({AMERGESIGNS.at(i), AMERGEVALUES.value(i).trimmed()});
    return pairs;
}

bool DOCTMPLGENERATOR::MERGE() {
    // The template's name decides, as the user may have given the target another extension in the
    // save dialog.
    switch (mergeKindOf(CTEMPLATEFILE)) {
    case MergeKind::Word:
        return mergeWord();
    case MergeKind::Publisher:
        return MERGEPUBLISHER();
    case MergeKind::PowerPoint:
        return mergePowerPoint();
    case MergeKind::Excel:
        return mergeExcel();
    case MergeKind::Outlook:
        return MERGEOUTLOOK();
    case MergeKind::None:
        break;
    }
    // A file no merge knows is left as copied.
    return true;
}

bool DOCTMPLGENERATOR::MERGEPUBLISHER() {
    // The handle says that publications cannot be written here; nothing is made.
    VELTOPUBLISHER publisher;
    publisher.CLOSE();
    return publisher.LPUBLISHEROPENED;
}

bool DOCTMPLGENERATOR::MERGEOUTLOOK() {
    VELTOOUTLOOK outlook;
    if (!outlook.LOUTLOOKOPENED)
        return false;
    const bool toDisk = MSGBOX(QStringLiteral("Προσοχή!"), QStringLiteral("Θέλετε να αποθηκεύσετε το email στο δίσκο;"),
                               QStringLiteral("?"), QStringLiteral("YN"), 1, true)
                            .toBool();
    // The overwrite question is asked here because mail skips COPY. On No there is no file to
    // write, so there is nothing to ask.
    if (toDisk && !targetMayBeWritten())
        return false;
    {
        // The surrounding block ends the progress window before the mail program is opened further
        // down.
        MergeProgress progress(OOWNER);
        // The template itself is read, never changed.
        if (!outlook.CREATEMERGEMAILITEMFROMFILE(CTEMPLATEFILE))
            return false;
        if (LSUGGESTDATA)
            mergeSymbols(outlook, OFFICE_OUTLOOK, mergePairs(), NUDP_TABLEID, NOWNERID, progress);
        // Kept among the drafts either way; on Yes also as the new file.
        if (!outlook.SAVE() || (toDisk && !outlook.SAVEAS(CTARGETFILE)))
            return false;
    }
    // With automatic naming a reserved empty file may already exist at this point.
    if (!toDisk) {
        // No file of this generation: nothing is linked, the name it held goes.
        dropMadeFile();
        // GENERATE still returns true in this case, so an empty CTARGETFILE, not the return value,
        // tells a caller that there is no file to link.
        CTARGETFILE.clear();
    }
    // Only a message kept on disk goes to the desktop's mail program (a
    // failure to open is told by the opener; the e-mail is made). On No it
    // stays among the drafts, as a mail program keeps an unsent message.
    if (toDisk)
        VELTOOPENFILE(CTARGETFILE);
    return true;
}

bool DOCTMPLGENERATOR::mergeWord() {
    MergeProgress progress(OOWNER);
    VELTOWORD word;
    if (!word.OPEN(CTARGETFILE))
        return false;
    // Header and footer documents go into Word documents only.
    if (VELTOISWORDDOCUMENT(CTARGETFILE)) {
        const std::tuple<QString, const char*, const char*, bool> parts[] = {
            {CHEADERFILE, "Το αρχείο Header ", "The Header file ", true},
            {CFOOTERFILE, "Το αρχείο Footer ", "The Footer file ", false}};
        for (const auto& [file, greek, english, atStart] : parts) {
            // An empty path means that the template has no such part.
            if (file.isEmpty())
                continue;
            // A missing header or footer file is reported and skipped, and the document is still
            // made; a failed insertion below ends the merge instead.
            if (!QFileInfo(file).isFile()) {
                genMessage(genText(greek, english) + file + genText(" δεν βρέθηκε", " was not found"),
                           QStringLiteral("*"));
                continue;
            }
            if (!(atStart ? word.INSERTFILETOSTART(file) : word.INSERTFILETOEND(file)))
                return false;
        }
    }
    // Symbols are replaced after the header and footer have been joined, so that symbols inside
    // those files are part of the text being searched.
    if (LSUGGESTDATA)
        mergeSymbols(word, OFFICE_WORD, mergePairs(), NUDP_TABLEID, NOWNERID, progress);
    // The result is kept so that the document is closed whether or not saving worked.
    const bool saved = word.SAVE();
    word.CLOSE();
    return saved;
}

// Follows the same open, merge, save and close order as mergeWord, without joined files. When
// LSUGGESTDATA is false the copy is opened and saved with its symbols left in place.
bool DOCTMPLGENERATOR::mergeExcel() {
    MergeProgress progress(OOWNER);
    WorkbookHandle book;
    if (!book.OPEN(CTARGETFILE))
        return false;
    if (LSUGGESTDATA)
        mergeSymbols(book, OFFICE_EXCEL, mergePairs(), NUDP_TABLEID, NOWNERID, progress);
    const bool saved = book.SAVE();
    book.CLOSE();
    return saved;
}

// A false from here makes GENERATE remove the new file, as with the other merges.
bool DOCTMPLGENERATOR::mergePowerPoint() {
    MergeProgress progress(OOWNER);
    VELTOPOWERPOINT presentation;
    if (!presentation.OPEN(CTARGETFILE))
        return false;
    if (LSUGGESTDATA)
        mergeSymbols(presentation, OFFICE_POWERPOINT, mergePairs(), NUDP_TABLEID, NOWNERID, progress);
    const bool saved = presentation.SAVE();
    presentation.CLOSE();
    return saved;
}

// The category and comment are handed back even when no file was made: 0 and an empty text if
// nothing was picked, the template's own values if a later step failed. Callers should test the
// file name before using them.
QString GENERATEDOC(QWidget* owner, const QString& mark, qint64 ownerId, int udpTableId, QString& file,
                    qint64& category, QString& comment) {
    DOCTMPLGENERATOR generator(owner);
    generator.SELECTGENERATE(true, mark, ownerId, udpTableId);
    file = generator.CTARGETFILE;
    category = generator.NCATEGID;
    comment = generator.CCOMMENT;
    return file;
}
