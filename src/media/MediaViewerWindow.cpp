/*
 * Shows the files of one master record as clips in a list and carries out the viewer's commands on
 * them: open, add, edit, delete and number. Rows come from a MediaStore chosen by the caller's
 * binding, and ADATAINDEX links clip positions to rows and record ids, since a row without a
 * usable file gets no clip. Menu items run methods by their object names. After a write the rows
 * are read again, then the clips are rebuilt or their captions updated. Successful changes set
 * LSOMETHINGCHANGED, which makes closing the window call the host back.
 */
#include "media/MediaViewerWindow.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include "controls/ProgressWindow.h"
#include "core/ApplicationControl.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "documents/DocumentDialogCore.h"
#include "documents/DocumentPaths.h"
#include "gui/DialogResource.h"
#include "media/MediaFileTypes.h"
#include "media/MediaMultiFilesDialog.h"
#include "media/MultimediaBrowser.h"
#include "media/PhotoMenu.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"

namespace {

// Rule L: English when English is forced or the interface is not Greek.
QString ruleL(const QString& greek, const QString& english) {
    // The || binds tighter than the ?:, so either condition alone is enough for English.
    return GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK ? english : greek;
}

QString caution() {
    return greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution"));
}

// A progress window of a loop over several rows.
class RowProgress {
public:
    // Shows itself on construction and closes on destruction, so the scope of the object is the
    // time the window is visible. Without a bar the total is passed as 0 and the caller sets the
    // wording through text().
    RowProgress(const QString& text, int total, bool bar = true) : m_text(text), m_total(total) {
        m_window = std::make_unique<VELTOPROGRESSWINDOW>(QApplication::activeWindow(),
                                                         QVariantList{text, bar ? total : 0, false});
        if (bar)
            m_window->SHOWBAR();
        m_window->SHOW();
    }
    ~RowProgress() { m_window->ENDWINDOW(); }
    // `done` is the 1-based count the store reports after a row: step(3) of 12 appends " 3 / 12"
    // to the text and moves the bar on by one.
    void step(int done) {
        m_window->SETTEXT(VELTOMEDIAVIEWERWINDOW::FORMATPROGRESSTEXT(m_text, done, m_total));
        m_window->ADVANCE();
    }
    void text(const QString& text) { m_window->SETTEXT(text); }

private:
    QString m_text;
    int m_total;
    std::unique_ptr<VELTOPROGRESSWINDOW> m_window;
};

// The five display themes; 3 is the system's look.
ClipTheme themeOf(int number) {
    // A number outside 1 to 5 falls through to the default and returns a ClipTheme as it is
    // constructed; APPLYVIEWTYPE checks the range before it calls.
    auto rgb = [](int r, int g, int b) { return QColor(r, g, b); };
    ClipTheme t;
    switch (number) {
    case 1:
        t = {rgb(128, 128, 128), rgb(0, 0, 255), rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 0, 0), rgb(0, 0, 0),
             155, 207, 10, 15, 129, QStringLiteral("Arial Greek"), 7, true, false};
        break;
    case 2:
        t = {rgb(255, 255, 255), rgb(0, 0, 255), rgb(128, 128, 128), rgb(0, 0, 255), rgb(255, 255, 128),
             rgb(255, 0, 0), 200, 267, 10, 15, 174, QStringLiteral("Courier New Greek"), 7, false, false};
        break;
    case 3:
        // A default-constructed QColor is invalid, so this theme names no colour of its own in its
        // first four places; just the last two are fixed.
        t = {QColor(), QColor(), QColor(), QColor(), rgb(192, 192, 192), rgb(0, 0, 0),
             130, 173, 10, 15, 107, QStringLiteral("Arial Greek"), 9, false, false};
        break;
    case 4:
        t = {rgb(128, 128, 128), rgb(128, 128, 128), rgb(128, 128, 128), rgb(128, 128, 128), rgb(255, 255, 128),
             rgb(255, 0, 0), 130, 173, 10, 15, 107, QStringLiteral("Arial Greek"), 7, true, false};
        break;
    case 5:
        t = {rgb(192, 192, 192), rgb(128, 128, 128), rgb(128, 128, 128), rgb(128, 128, 128), rgb(0, 0, 128),
             rgb(255, 255, 255), 150, 200, 10, 15, 125, QStringLiteral("Ms Sans Serif"), 7, false, false};
        break;
    default:
        break;
    }
    return t;
}

// The application control need not be a QObject. The cast gives null for one that is not, and also
// when there is no control, so callers test a single pointer.
QObject* applicationObject() {
    return dynamic_cast<QObject*>(applicationControl());
}

// Compares by name alone, whatever the arguments, and walks the inherited methods too because
// methodCount() includes them. It sees just what the meta-object knows: slots, signals and
// invokable methods.
bool applicationHas(const char* method) {
    QObject* app = applicationObject();
    if (!app)
        return false;
    const QMetaObject* meta = app->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == method)
            return true;
    return false;
}

// Asks an optional question of the host: a host without the method gives a null QVariant, which
// callers turn into an empty list. `withArgument` is separate because a null argument is itself a
// value that may be passed. The host's method has to return a QVariant, as invokeMethod matches
// the types.
QVariant askApplication(const char* method, const QVariant& argument = QVariant(), bool withArgument = false) {
    QVariant answer;
    if (!applicationHas(method))
        return answer;
    if (withArgument)
        QMetaObject::invokeMethod(applicationObject(), method, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer),
                                  Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(applicationObject(), method, Qt::DirectConnection,
                                  Q_RETURN_ARG(QVariant, answer));
    return answer;
}

} // namespace

// Refuses in doubt: without a logged-in doctor, a connection or a stored level the answer is
// false. The level is read from the table on each call, so nothing here remembers an earlier
// right.
bool mediaDoctorMayEdit() {
    const ApplicationControl* app = applicationControl();
    const qint64 doctor = app ? app->currentDoctorId() : 0;
    odbc::Connection* connection = appSqlConnection();
    if (doctor <= 0 || !connection)
        return false;
    const QVariant level =
        odbc::firstValue(*connection, QStringLiteral("SELECT S_Level FROM Doctor WHERE BaId = ?"), {doctor});
    connection->finishImplicit(true);
    return !level.isNull() && level.toInt() >= kMediaEditLevel;
}

// The order of the steps matters. The controls are looked up before anything uses them, SETUPDATA
// settles the rights and LDOMERIKO before the popup is built, and the popup exists before
// POPULATEBROWSER enables its items. `extra` holds the application id, the caller's class and the
// master id; a missing entry becomes 0 or an empty text.
VELTOMEDIAVIEWERWINDOW::VELTOMEDIAVIEWERWINDOW(QWidget* owner, const QVariantList& extra)
    : QWidget(owner, Qt::Window) {
    // Closing destroys the window, so a pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    NAPPLICATIONID = extra.value(0).toInt();
    SCALLERCLASS = extra.value(1).toString().trimmed().toUpper();
    NMASTERID = extra.value(2).toLongLong();
    DialogResource::build(this, QStringLiteral("VeltoMediaViewerWindow"));
    // The size as built is the reference for resizeEvent and placeOnScreen, so it is taken before
    // the limits below are changed.
    m_designSize = size();
    setMinimumSize(m_designSize / 2);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    using DialogResource::control;
    // These pointers are used without a null check from here on, so the dialog resource must keep
    // controls of these names and types.
    VIEWTYPE = control<QComboBox>(this, QStringLiteral("VIEWTYPE"));
    TOTALFILES = control<QLabel>(this, QStringLiteral("TOTALFILES"));
    LIST = control<VELTOMULTIMEDIABROWSER>(this, QStringLiteral("LIST"));
    INFOTEXT = control<QLabel>(this, QStringLiteral("INFOTEXT"));
    CANCELBUTTON = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    QFont hint = INFOTEXT->font();
    hint.setItalic(true);
    INFOTEXT->setFont(hint);
    TOTALFILES->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128)"));
    setWindowTitle(QStringLiteral("Media Viewer"));
    if (GLFORCEENGLISH || GNLANGUAGE != LANGUAGE_GREEK) {
        INFOTEXT->setText(QStringLiteral("There is capability of inserting new media files using drag and drop"));
        TOTALFILES->setText(QStringLiteral("Files"));
    }
    // The theme number travels as item data, so APPLYVIEWTYPE does not depend on the item's
    // position or on its translated text.
    for (int theme = 1; theme <= 5; ++theme)
        VIEWTYPE->addItem(GLT({QStringLiteral("Εμφάνιση-%1").arg(theme), QStringLiteral("Theme-%1").arg(theme),
                               QStringLiteral("Theme-%1").arg(theme)}),
                          theme);
    // activated fires for a choice made by the user and not for setCurrentIndex, which is why the
    // constructor calls APPLYVIEWTYPE itself.
    connect(VIEWTYPE, &QComboBox::activated, this, [this] { APPLYVIEWTYPE(); });
    connect(CANCELBUTTON, &QPushButton::clicked, this, &QWidget::close);
    connect(LIST, &VELTOMULTIMEDIABROWSER::clipDoubleClicked, this, [this](int) { OPENBUTTON(); });
    connect(LIST, &VELTOMULTIMEDIABROWSER::clipRightClicked, this, &VELTOMEDIAVIEWERWINDOW::LISTRIGHTCLICK);
    connect(LIST, &VELTOMULTIMEDIABROWSER::filesDropped, this, &VELTOMEDIAVIEWERWINDOW::LISTONDROPFILES);

    SETUPDATA();
    LIST->ENABLEDRAGFILE(false);
    // Dropping follows the right to add, which is known only after SETUPDATA. LISTONDROPFILES
    // checks the right once more.
    LIST->ENABLEDROPFILE(LALLOWNEW);
    buildPopup();
    POPULATEBROWSER();
    // Indexes count from 0 and themes from 1, so index 2 is theme 3.
    VIEWTYPE->setCurrentIndex(2);
    APPLYVIEWTYPE();
    SHOWTOTALFILES();
}

VELTOMEDIAVIEWERWINDOW::~VELTOMEDIAVIEWERWINDOW() = default;

// --- binding and rows -------------------------------------------------------

void VELTOMEDIAVIEWERWINDOW::SETUPDATA() {
    // Finds the binding and reads its rows. Without a usable binding ODATA stays null, and the
    // methods that need rows test for that and do nothing.
    binding = findMediaBinding(NAPPLICATIONID, SCALLERCLASS);
    // A binding of a DBF edition has no table here: the window stays empty.
    if (binding && !binding->sqlStore)
        binding.reset();
    if (!binding)
        return;
    LDOMERIKO = binding->photoNumbering;
    NNUMOFPHOTOS = binding->photosNeedingImages;
    // Has to come before the store is made, because it fills CFILTER, which the store receives in
    // its constructor.
    LOADHOSTDOCUMENTOPTIONS();
    // Appends to the title the constructor has set, giving for example "Media Viewer - caption
    // #123" for master 123.
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + binding->caption(GLFORCEENGLISH) + QStringLiteral(" #") +
                   QString::number(NMASTERID));
    ODATA = std::make_unique<MediaStore>(*binding, NMASTERID, CFILTER);
    ODATA->read();
    // m_row counts from 1, and 0 means that there is no current row.
    m_row = ODATA->rows().isEmpty() ? 0 : 1;
}

// Collects the rights, the user and the choice lists. The doctor's level gives the first answer
// for the three rights; the host can then take them away through LAPPNOEDDOCS but cannot grant
// them.
void VELTOMEDIAVIEWERWINDOW::LOADHOSTDOCUMENTOPTIONS() {
    LALLOWNEW = LALLOWEDIT = LALLOWDELETE = mediaDoctorMayEdit();
    const ApplicationControl* app = applicationControl();
    NUSERID = app ? app->currentDoctorId() : 0;
    const QVariantList options = askApplication("GETDOCUMENTOPTIONS", binding->module, true).toList();
    // The answer is read by position: own documents, no editing, conditions, user, users,
    // categories. A shorter list leaves the later values false, 0 or empty, so it also replaces
    // the doctor's id in NUSERID by 0.
    if (!options.isEmpty()) {
        LAPPSELFDOCS = options.value(0).toBool();
        LAPPNOEDDOCS = options.value(1).toBool();
        // The host's further conditions: {column, value} pairs on the binding's columns.
        for (const QVariant& pair : options.value(2).toList()) {
            const QVariantList condition = pair.toList();
            // An entry that is not exactly a column and a value is skipped, and the rows are then
            // not narrowed by it.
            if (condition.size() == 2)
                CFILTER << qMakePair(condition.value(0).toString(), condition.value(1));
        }
        NUSERID = options.value(3).toLongLong();
        AUSERS = options.value(4).toList();
        ADOCCATEGORIES = options.value(5).toList();
    } else if (binding->dialog == QLatin1String("VELTODOCDIALOG")) {
        // What the document dialog of this edition offers: its users and categories.
        const QVariantList user = askApplication("GETDOCDIALOGINFOUSER").toList();
        if (!user.isEmpty()) {
            NUSERID = documentListId(user.value(0));
            AUSERS = user.value(1).toList();
        }
        ADOCCATEGORIES = askApplication("GETDOCDIALOGINFOCATEG", 0, true).toList();
        const QVariantList rights = askApplication("GETDOCDIALOGINFOSECURITY").toList();
        // No answer about the rights counts as no editing, so a host without this method makes the
        // window read-only.
        LAPPNOEDDOCS = rights.isEmpty() || rights.value(1).toBool();
    }
    // Stands last so that it overrides the doctor's level whichever branch set the flag.
    if (LAPPNOEDDOCS)
        LALLOWNEW = LALLOWEDIT = LALLOWDELETE = false;
}

// Points into the store's own list, so the pointer must not be kept across a read. Callers that
// read again copy the id first, as numberDone and RUNDIALOG do.
const MediaRow* VELTOMEDIAVIEWERWINDOW::currentData() const {
    if (!ODATA || m_row < 1 || m_row > ODATA->rows().size())
        return nullptr;
    return &ODATA->rows().at(m_row - 1);
}

// Mode 1 adds a clip for the row; another mode rewrites the clip the record already has. A row
// whose file is blank, of another type or not on disk gives false and no clip. With three rows and
// the second file gone, clips 0 and 1 stand for rows 1 and 3, so clip and row numbers must be
// converted through ADATAINDEX.
bool VELTOMEDIAVIEWERWINDOW::UPDATECLIPDATA(int mode, int row) {
    if (!ODATA || row < 1 || row > ODATA->rows().size())
        return false;
    const MediaRow& data = ODATA->rows().at(row - 1);
    if (data.file.isEmpty() || !isMediaFile(data.file) || !QFileInfo(data.file).isFile())
        return false;
    QString caption = data.comment;
    // Number 7 with the comment "Kitchen" shows as "( 7 ) - Kitchen"; number 0 means unnumbered
    // and leaves the comment as it is.
    if (LDOMERIKO && data.photoNumber >= 1)
        caption = QStringLiteral("( %1 ) - ").arg(data.photoNumber) + caption;
    if (mode == 1) {
        // The entry is recorded before the clip is added, because the present count is the index
        // the new clip will get. Swapping the two lines would shift each entry by one.
        ADATAINDEX.append({LIST->CLIPCOUNT(), row, data.id});
        LIST->ADDCLIP(data.file, caption);
    } else {
        // Searched by record id, since the row number may have changed with the last read; a
        // record without a clip is left alone.
        const int clip = GETCLIPINDEXBYRECORDID(data.id);
        if (clip >= 0)
            LIST->SETCLIPINFO(clip, data.file, caption);
    }
    return true;
}

// Rebuilds the clips and ADATAINDEX from the rows already in memory, without reading the database;
// rereadRows does both. It also runs without a store and then leaves an empty list.
void VELTOMEDIAVIEWERWINDOW::POPULATEBROWSER() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The number of clips is not known beforehand, so this window has no bar and shows the row
    // number in its text instead.
    std::unique_ptr<RowProgress> progress;
    const int rows = ODATA ? int(ODATA->rows().size()) : 0;
    const QString loading = ruleL(QStringLiteral("Φόρτωση αρχείων. Παρακαλώ, περιμένετε..."),
                                  QStringLiteral("Loading files. Please, wait..."));
    if (rows > 0)
        progress = std::make_unique<RowProgress>(loading, 0, false);
    // Index 0 is deleted until none is left, as the remaining clips move down after each deletion.
    while (LIST->CLIPCOUNT() > 0)
        LIST->DELETECLIPBYINDEX(0);
    // Cleared together with the clips: an old entry would link a new clip to the wrong record.
    ADATAINDEX.clear();
    for (int row = 1; row <= rows; ++row) {
        UPDATECLIPDATA(1, row);
        if (progress)
            progress->text(loading + QStringLiteral(" ( %1 )").arg(row));
    }
    m_row = rows > 0 ? 1 : 0;
    if (LIST->CLIPCOUNT() > 0)
        LIST->SELECTCLIP(0);
    // Clips from this index upwards are ones that a drop or a paste adds later and that have no
    // row yet. LISTONDROPFILES and DELETEDROPEDORPASTEDFILECLIPS count from here.
    NNUMOFCLIPS = LIST->CLIPCOUNT();
    ENABLEDISABLEITEMS();
    SHOWTOTALFILES();
    // Qt keeps override cursors on a stack, so this takes back just the one set above and a
    // caller's own wait cursor stays.
    QApplication::restoreOverrideCursor();
}

// Clip indexes and the current row start anew afterwards. A caller that wants to return to a
// record keeps its id and looks the clip up again, as RUNDIALOG does.
void VELTOMEDIAVIEWERWINDOW::rereadRows() {
    if (!ODATA)
        return;
    ODATA->read();
    POPULATEBROWSER();
}

// Makes the clip's row the current one for currentData. On false the current row stays what it
// was, so callers have to look at the answer before they use the row as the clip's.
bool VELTOMEDIAVIEWERWINDOW::SYNCDATATOCLIP(int clip) {
    const int row = GETRECNOBYCLIPINDEX(clip);
    if (row <= 0 || !ODATA || row > ODATA->rows().size())
        return false;
    m_row = row;
    return true;
}

// Rows count from 1, so 0 can say that the clip has no entry, as with a clip just dropped.
int VELTOMEDIAVIEWERWINDOW::GETRECNOBYCLIPINDEX(int clip) const {
    for (const ClipEntry& entry : ADATAINDEX)
        if (entry.clip == clip)
            return entry.row;
    return 0;
}

// 0 stands for no record; the loops that gather ids for a write leave such clips out.
qint64 VELTOMEDIAVIEWERWINDOW::GETRECORDIDBYCLIPINDEX(int clip) const {
    for (const ClipEntry& entry : ADATAINDEX)
        if (entry.clip == clip)
            return entry.id;
    return 0;
}

// Clip 0 is a real clip, so the lookups that return a clip say "none" with -1 and have to be
// tested with >= 0.
int VELTOMEDIAVIEWERWINDOW::GETCLIPINDEXBYRECNO(int row) const {
    for (const ClipEntry& entry : ADATAINDEX)
        if (entry.row == row)
            return entry.clip;
    return -1;
}

int VELTOMEDIAVIEWERWINDOW::GETCLIPINDEXBYRECORDID(qint64 id) const {
    for (const ClipEntry& entry : ADATAINDEX)
        if (entry.id == id)
            return entry.clip;
    return -1;
}

int VELTOMEDIAVIEWERWINDOW::SELECTEDCLIPSCOUNT() const {
    return int(GETSELECTEDCLIPS().size());
}

// Returns a copy in ascending clip order. DELETEBUTTON relies on the order, and selectedClipFiles
// on the copy, as it changes the selection while it loops.
QList<int> VELTOMEDIAVIEWERWINDOW::GETSELECTEDCLIPS() const {
    QList<int> clips;
    for (int clip = 0; clip < LIST->CLIPCOUNT(); ++clip)
        if (LIST->GETSELECT(clip))
            clips << clip;
    return clips;
}

void VELTOMEDIAVIEWERWINDOW::SHOWMULTISELECTMESSAGE() {
    MSGBOX(ruleL(QStringLiteral("Πληροφορία"), QStringLiteral("Information")),
           ruleL(QStringLiteral("Περισσότερες από μία εγγραφές είναι επιλεγμένες") + CR +
                     QStringLiteral("Η εργασία που ζητήσατε δεν μπορεί να γίνει"),
                 QStringLiteral("There are more than one records selected") + CR +
                     QStringLiteral("The requested action cannot be performed")),
           QStringLiteral("i"), QStringLiteral("O"), 1, true);
}

// Step 3 of 12 gives the text followed by " 3 / 12".
QString VELTOMEDIAVIEWERWINDOW::FORMATPROGRESSTEXT(const QString& text, int step, int total) {
    return text + QStringLiteral(" ") + QString::number(step) + QStringLiteral(" / ") + QString::number(total);
}

// Counts clips and not rows, so a row whose file cannot be shown is not in the total.
void VELTOMEDIAVIEWERWINDOW::SHOWTOTALFILES() {
    NTOTALFILES = LIST->CLIPCOUNT();
    TOTALFILES->setText(QStringLiteral("Σύνολο Αρχείων : ") + QString::number(NTOTALFILES));
}

// Gives each clip its own path and caption once more. The loop selects as it goes, so the last
// clip is the one selected at the end.
void VELTOMEDIAVIEWERWINDOW::REFRESHLIST() {
    for (int clip = 0; clip < LIST->CLIPCOUNT(); ++clip) {
        LIST->SELECTCLIP(clip);
        LIST->SETCLIPINFO(clip, LIST->GETCLIPFILEPATH(clip), LIST->GETCLIPCAPTION(clip));
    }
}

void VELTOMEDIAVIEWERWINDOW::APPLYVIEWTYPE() {
    // An item without data, or no item at all, gives 0 and leaves the theme as it is.
    const int theme = VIEWTYPE->currentData().toInt();
    if (theme >= 1 && theme <= 5)
        LIST->applyTheme(themeOf(theme));
}

// --- popup --------------------------------------------------------------------

QAction* VELTOMEDIAVIEWERWINDOW::addItem(QMenu* menu, const QString& english, const QString& greek,
                                         const QString& event, bool useRuleL) {
    // The event text becomes the object name, by which popupItem finds the action, and also the
    // name of the method that runEvent calls. Renaming one of these methods therefore means
    // changing the text here as well.
    QAction* action = menu->addAction(useRuleL ? ruleL(greek, english) : greekOrEnglish(greek, english));
    action->setObjectName(event);
    // `event` is captured by value because the reference ends with this call, long before the item
    // is chosen.
    connect(action, &QAction::triggered, this, [this, event] { runEvent(event); });
    return action;
}

void VELTOMEDIAVIEWERWINDOW::buildPopup() {
    m_popup = new QMenu(this);
    addItem(m_popup, QStringLiteral("New Document"), QStringLiteral("Νέο Εγγραφο"), QStringLiteral("NEWBUTTON"), true);
    m_popup->addSeparator();
    addItem(m_popup, QStringLiteral("Edit Document"), QStringLiteral("Μεταβολή Εγγράφου"),
            QStringLiteral("EDITBUTTON"), true);
    addItem(m_popup, QStringLiteral("Delete Document"), QStringLiteral("Διαγραφή Εγγράφου"),
            QStringLiteral("DELETEBUTTON"), true);
    m_popup->addSeparator();
    addItem(m_popup, QStringLiteral("Open file with appropriate program"),
            QStringLiteral("Ανοιγμα αρχείου με την αντίστοιχη εφαρμογή"), QStringLiteral("OPENBUTTON"), true);
    m_popup->addSeparator();
    addItem(m_popup, QStringLiteral("Paste"), QStringLiteral("Επικόλληση"), QStringLiteral("PASTEBUTTON"), true);
    // Depends on LDOMERIKO, so the popup has to be built after SETUPDATA.
    if (LDOMERIKO) {
        m_popup->addSeparator();
        DOMERIKO_MENU_PHOTOS_MAIN(m_popup, this, true);
    }
}

QString VELTOMEDIAVIEWERWINDOW::ruleLText(const QString& greek, const QString& english) {
    return ruleL(greek, english);
}

// findChild searches all levels, so actions inside submenus are found as long as they descend from
// m_popup.
QAction* VELTOMEDIAVIEWERWINDOW::popupItem(const QString& event) const {
    return m_popup ? m_popup->findChild<QAction*>(event) : nullptr;
}

void VELTOMEDIAVIEWERWINDOW::runEvent(const QString& event) {
    // The numbered items share one method. The prefix is 14 characters long, so "SETPHOTONUMBER12"
    // leaves "12"; a rest that is not a number becomes 0, which SETPHOTONUMBER refuses.
    // "RESETPHOTONUMBER" does not start with the prefix and goes on to the call by name.
    if (event.startsWith(QLatin1String("SETPHOTONUMBER"))) {
        SETPHOTONUMBER(event.mid(14).toInt());
        return;
    }
    // Calls the method whose name is the event, without arguments. It must be known to the
    // meta-object, otherwise Qt just warns and nothing happens.
    QMetaObject::invokeMethod(this, event.toLatin1().constData(), Qt::DirectConnection);
}

// Has to run again whenever the number of clips may have changed. It governs just the menu; the
// writing commands check their rights themselves as well.
void VELTOMEDIAVIEWERWINDOW::ENABLEDISABLEITEMS() {
    const bool clips = LIST->CLIPCOUNT() > 0;
    auto enable = [this](const QString& event, bool on) {
        // An item that this popup does not have is passed over, so the names can be listed without
        // regard to the binding.
        if (QAction* item = popupItem(event))
            item->setEnabled(on);
    };
    enable(QStringLiteral("NEWBUTTON"), LALLOWNEW);
    enable(QStringLiteral("PASTEBUTTON"), LALLOWNEW);
    enable(QStringLiteral("EDITBUTTON"), LALLOWEDIT && clips);
    enable(QStringLiteral("DELETEBUTTON"), LALLOWDELETE && clips);
    enable(QStringLiteral("OPENBUTTON"), clips);
    if (!LDOMERIKO)
        return;
    // Numbering writes rows: it needs the right to edit as well as clips.
    const bool photos = clips && LALLOWEDIT;
    for (int n = 1; n <= kHighestPhotoNumber; ++n)
        enable(QStringLiteral("SETPHOTONUMBER%1").arg(n), photos);
    for (const char* event : {"RESETPHOTONUMBER", "RESETPHOTONUMBERALL", "AUTONUMBERPHOTOSREST"})
        enable(QLatin1String(event), photos);
    // These two need clips but not the right to edit, unlike the numbering items above.
    for (const char* event : {"UPLOADSTATUSINFO", "RESETUPLOADSTATUSALL"})
        enable(QLatin1String(event), clips);
}

// A selection of several clips is kept so that the command applies to them all; otherwise the
// clicked clip becomes the selected one. The current row follows the clicked clip in both cases,
// since the commands for a single photo work on currentData.
void VELTOMEDIAVIEWERWINDOW::LISTRIGHTCLICK(int clip) {
    if (clip < 0)
        return;
    if (SELECTEDCLIPSCOUNT() <= 1)
        LIST->SELECTCLIP(clip);
    // A clip without a row gets no menu, because the commands would act on the row that was
    // current before.
    if (!SYNCDATATOCLIP(clip))
        return;
    // Emitted before the menu opens, so that a listener can still change its items.
    Q_EMIT popupAboutToShow(m_popup);
    const QRect place = LIST->visualRect(LIST->model()->index(clip, 0));
    const bool underMouse = place.contains(LIST->viewport()->mapFromGlobal(QCursor::pos()));
    // When the pointer is not over the clip the menu opens at the clip's centre instead of
    // somewhere unrelated.
    m_popup->popup(underMouse ? QCursor::pos() : LIST->viewport()->mapToGlobal(place.center()));
}

// --- commands ------------------------------------------------------------------

void VELTOMEDIAVIEWERWINDOW::OPENBUTTON() {
    // Opens one file at a time; with several clips selected it says so and stops. An empty path,
    // as when there is no current clip, does nothing.
    if (SELECTEDCLIPSCOUNT() > 1) {
        SHOWMULTISELECTMESSAGE();
        return;
    }
    const QString path = LIST->GETCLIPFILEPATH(LIST->GETCURSEL());
    if (!path.isEmpty())
        VELTOOPENFILE(path);
}

void VELTOMEDIAVIEWERWINDOW::NEWBUTTON() {
    if (LALLOWNEW)
        RUNDIALOG(1);
}

void VELTOMEDIAVIEWERWINDOW::EDITBUTTON() {
    if (!LALLOWEDIT)
        return;
    // One clip opens the record's own dialog, several open the common one, and none does nothing.
    const int selected = SELECTEDCLIPSCOUNT();
    if (selected == 1) {
        // The selection may have moved since the row was last set, so the row is taken from the
        // clip before RUNDIALOG reads currentData.
        SYNCDATATOCLIP(LIST->GETCURSEL());
        RUNDIALOG(2);
    } else if (selected > 1) {
        RUNDIALOGMULTI();
    }
}

// Mode 1 enters a new document and mode 2 edits the current row; the id passed is 0 for a new one.
// The dialog class is named by the binding and made at run time.
void VELTOMEDIAVIEWERWINDOW::RUNDIALOG(int mode) {
    if (!binding)
        return;
    const MediaRow* row = currentData();
    const qint64 id = mode == 2 && row ? row->id : 0;
    QObject* made = ClassRegistry::create(binding->dialog, this);
    std::unique_ptr<QDialog> dialog(qobject_cast<QDialog*>(made));
    if (!dialog) {
        // An object that is not a QDialog is not held by the unique_ptr and has to be deleted
        // here; deleting null is harmless.
        delete made;
        SERVICENOTAVAILIABLE();
        return;
    }
    bool opened = false;
    // A dialog of another base class is never initialised, so `opened` stays false and it is not
    // shown.
    if (auto* documents = dynamic_cast<VELTODOCDIALOGCORE*>(dialog.get()))
        opened = documents->INIT(QVariantList{mode, NMASTERID, id, binding->keyColumn, binding->dialogOwner});
    if (!opened)
        return;
    runModal(*dialog);
    // The results are dynamic properties or members of the dialog, so they are read before reset()
    // destroys it.
    const bool saved = dialog->property("LOKPRESSED").toBool();
    const qint64 savedId = dialog->property("NDETAILID").toLongLong();
    dialog.reset();
    if (!saved)
        return;
    LSOMETHINGCHANGED = true;
    rereadRows();
    // The reread has replaced the clips, so the record is found again by id: the saved one for a
    // new document, the edited one otherwise. If its file has no clip, the first one stays
    // selected.
    const int clip = GETCLIPINDEXBYRECORDID(mode == 1 ? savedId : id);
    if (clip >= 0) {
        LIST->SELECTCLIP(clip);
        SYNCDATATOCLIP(clip);
    }
    ENABLEDISABLEITEMS();
}

// Asks once for the whole selection, then lets the store delete row by row. False covers a missing
// right, an empty selection and a "no" as well as a failed deletion.
bool VELTOMEDIAVIEWERWINDOW::DELETEBUTTON() {
    if (!LALLOWDELETE || !ODATA)
        return false;
    const QList<int> clips = GETSELECTEDCLIPS();
    if (clips.isEmpty())
        return false;
    const bool several = clips.size() > 1;
    const QString question =
        ruleL((several ? QStringLiteral("Οι επιλεγμένες εγγραφές θα διαγραφούν")
                       : QStringLiteral("Οι επιλεγμένη εγγραφή θα διαγραφεί")) +
                  CR + QStringLiteral("Θέλετε να συνεχίσετε ;"),
              (several ? QStringLiteral("The selected records, will be deleted")
                       : QStringLiteral("The selected record, will be deleted")) +
                  CR + QStringLiteral("Do you wish to continue ?"));
    if (!MSGBOX(ruleL(QStringLiteral("Παρακαλώ, επιβεβαιώστε"), QStringLiteral("Please, confirm")), question,
                QStringLiteral("?"), QStringLiteral("YN"), 2, true)
             .toBool())
        return false;
    // From the highest clip down, as the rows are listed.
    QList<qint64> ids;
    // Selected clips 1, 4 and 6 give the ids of 6, 4 and 1. A clip without a record is left out.
    for (auto clip = clips.crbegin(); clip != clips.crend(); ++clip)
        if (const qint64 id = GETRECORDIDBYCLIPINDEX(*clip); id > 0)
            ids << id;
    std::unique_ptr<RowProgress> progress;
    if (several)
        progress = std::make_unique<RowProgress>(ruleL(QStringLiteral("Διαγραφή αρχείων. Παρακαλώ, περιμένετε..."),
                                                       QStringLiteral("Deleting files. Please, wait...")),
                                                 int(clips.size()));
    // The store calls this for a row that could not be deleted, and true means go on. With a
    // single row there is nothing to go on with, so it tells the user and answers false.
    auto failed = [several](const QString& file) {
        QString text = greekOrEnglish(QStringLiteral("Η εγγραφή που είναι συνδεδεμένη με το αρχείο ") + file +
                                          QStringLiteral(" απέτυχε να διαγραφεί. "),
                                      QStringLiteral("The record linked to the file ") + file +
                                          QStringLiteral(" failed to delete. "));
        if (!several) {
            MSGBOX(caution(), text, QStringLiteral("*"), QStringLiteral("O"), 1, true);
            return false;
        }
        text += QStringLiteral("\r\n\r\n") +
                greekOrEnglish(QStringLiteral("Θέλετε να συνεχίσετε ;"), QStringLiteral("Do you wish to continue ?"));
        return MSGBOX(caution(), text, QStringLiteral("*"), QStringLiteral("YN"), 2, true).toBool();
    };
    int deleted = 0;
    const bool outcome = ODATA->deleteDocuments(
        ids, failed, [&progress](int done) { if (progress) progress->step(done); }, &deleted);
    if (deleted > 0)
        LSOMETHINGCHANGED = true;
    // The stamp is written only when the path passes the image test. Several files may be
    // concerned, so a fixed .jpg name is passed instead of one of theirs.
    if (outcome && LDOMERIKO)
        VELTOUPDATEDOMERIKOPHOTOLUI(NMASTERID, NUSERID, QStringLiteral("dummy.jpg"));
    // Closed before the reread, which opens a progress window of its own.
    progress.reset();
    // Runs after a failure too, so the clips show what the table holds in either case.
    rereadRows();
    return outcome;
}

void VELTOMEDIAVIEWERWINDOW::RUNDIALOGMULTI() {
    if (!LALLOWEDIT || !ODATA)
        return;
    DLGMEDIAMULTIFILES dialog(this);
    dialog.fill(ADOCCATEGORIES, AUSERS, NUSERID);
    dialog.SHOW();
    if (!dialog.LOKPRESSED)
        return;
    // Holds only the values the user chose to change; the ones left out keep what each row has.
    const MediaDocumentValues values = dialog.values();
    QList<qint64> ids;
    for (int clip : GETSELECTEDCLIPS())
        if (const qint64 id = GETRECORDIDBYCLIPINDEX(clip); id > 0)
            ids << id;
    LSOMETHINGCHANGED = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    {
        RowProgress progress(ruleL(QStringLiteral("Ενημέρωση αρχείων. Παρακαλώ, περιμένετε..."),
                                   QStringLiteral("Updating files. Please, wait...")),
                             int(ids.size()));
        ok = ODATA->updateDocuments(ids, values, [&progress](int done) { progress.step(done); });
    }
    if (ok && LDOMERIKO)
        VELTOUPDATEDOMERIKOPHOTOLUI(NMASTERID, NUSERID, QStringLiteral("dummy.jpg"));
    if (ok)
        rereadRows();
    QApplication::restoreOverrideCursor();
}

// --- adding files ----------------------------------------------------------------

void VELTOMEDIAVIEWERWINDOW::LISTONDROPFILES(int count) {
    // The list has already added the dropped files as its last `count` clips. They are checked
    // here and either become rows or are taken away again.
    if (count < 1)
        return;
    if (!LALLOWNEW) {
        // The control takes no drop then; clips that came anyway go again.
        DELETEDROPEDORPASTEDFILECLIPS(count);
        return;
    }
    QStringList accepted;
    int rejected = 0;
    // With 8 clips before and 3 files dropped, the new ones are clips 8, 9 and 10.
    for (int clip = NNUMOFCLIPS; clip < NNUMOFCLIPS + count; ++clip) {
        const QString path = LIST->GETCLIPFILEPATH(clip).trimmed();
        if (ISEXTENSIONVALID(VELTOGETFILEEXTENSION(path)))
            accepted << path;
        else
            ++rejected;
    }
    // When some files are accepted, the clips of the rejected ones need no deletion here: the
    // reread after the insert rebuilds the list from the rows.
    if (accepted.isEmpty()) {
        DELETEDROPEDORPASTEDFILECLIPS(count);
    } else if (VALIDATEDOCUMENTPATHS(accepted)) {
        if (!INSERTNEWFILES(accepted))
            rereadRows(); // no clip without its row stays behind
    } else {
        DELETEDROPEDORPASTEDFILECLIPS(count);
        VELTOSHOWINVALIDDOCUMENTPATHMESSAGE(false, true);
    }
    if (rejected > 0)
        SHOWREJECTEDDUETOIMAGETYPEMESSAGE(rejected);
}

void VELTOMEDIAVIEWERWINDOW::LISTONPASTEFILES() {
    // Unlike a drop, the list has added nothing yet, so this loop adds the clips itself and does
    // so for accepted files alone.
    if (!LALLOWNEW)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return;
    QStringList accepted;
    int rejected = 0;
    for (const QUrl& url : data->urls()) {
        // An address that is not a local file is passed over and does not count as rejected.
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile().trimmed();
        if (ISEXTENSIONVALID(VELTOGETFILEEXTENSION(path))) {
            accepted << path;
            LIST->ADDCLIP(path, QString());
        } else {
            ++rejected;
        }
    }
    if (!accepted.isEmpty()) {
        if (VALIDATEDOCUMENTPATHS(accepted)) {
            if (!INSERTNEWFILES(accepted))
                rereadRows();
        } else {
            // Takes back as many clips as were accepted, since the rejected files never got one.
            DELETEDROPEDORPASTEDFILECLIPS(int(accepted.size()));
            VELTOSHOWINVALIDDOCUMENTPATHMESSAGE(false, true);
        }
    }
    if (rejected > 0)
        SHOWREJECTEDDUETOIMAGETYPEMESSAGE(rejected);
}

// All or none: the first path that fails ends the check, and the callers then insert none of the
// files.
bool VELTOMEDIAVIEWERWINDOW::VALIDATEDOCUMENTPATHS(const QStringList& paths) {
    RowProgress progress(ruleL(QStringLiteral("Ελεγχος αρχείων. Παρακαλώ, περιμένετε..."),
                               QStringLiteral("Validation files. Please, wait...")),
                         int(paths.size()));
    for (const QString& path : paths)
        if (!VELTOVALIDATEDOCUMENTPATH(path, false, true))
            return false;
    return true;
}

// Removes the last `count` clips, those without a row, from the end downwards. With 8 known clips
// and 3 added it deletes 12 minus 2, that is 10, then 9 and 8; going upwards would shift the ones
// still to be deleted.
void VELTOMEDIAVIEWERWINDOW::DELETEDROPEDORPASTEDFILECLIPS(int count) {
    for (int clip = NNUMOFCLIPS + count - 1; clip >= NNUMOFCLIPS; --clip)
        LIST->DELETECLIPBYINDEX(clip);
    NNUMOFCLIPS = LIST->CLIPCOUNT();
}

void VELTOMEDIAVIEWERWINDOW::SHOWREJECTEDDUETOIMAGETYPEMESSAGE(int count) {
    const QString english = (count == 1 ? QStringLiteral("One file was rejected ")
                                        : QString::number(count) + QStringLiteral(" files were rejected ")) +
                            QStringLiteral("due to invalid file type. ") + QStringLiteral("\r\n") +
                            QStringLiteral("Valid file types are : ") + mediaFileTypesText();
    const QString greek = (count == 1 ? QStringLiteral("Ενα αρχείο απορρίφθηκε ")
                                      : QString::number(count) + QStringLiteral(" αρχεία απορρίφθηκαν ")) +
                          QStringLiteral("λόγω μη επιτρεπτού τύπου. ") + QStringLiteral("\r\n") +
                          QStringLiteral("Οι επιτρεπτοί τύποι αρχείων ειναι : ") + mediaFileTypesText();
    MSGBOX(caution(), greekOrEnglish(greek, english), QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

// Stores one row per path with the practice's date, category 0, the current user and an empty
// comment. On success the list is rebuilt here; on false the added clips are still in the list,
// and the caller has to remove them by rereading.
bool VELTOMEDIAVIEWERWINDOW::INSERTNEWFILES(const QStringList& paths) {
    if (!ODATA)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    {
        RowProgress progress(ruleL(QStringLiteral("Καταχώρηση αρχείων. Παρακαλώ, περιμένετε..."),
                                   QStringLiteral("Inserting files. Please, wait...")),
                             int(paths.size()));
        ok = ODATA->insertDocuments(paths, practiceNow().date(), 0, NUSERID, QString(),
                                    [&progress](int done) { progress.step(done); });
    }
    if (ok) {
        if (LDOMERIKO)
            VELTOUPDATEDOMERIKOPHOTOLUI(NMASTERID, NUSERID, QStringLiteral("dummy.jpg"));
        LSOMETHINGCHANGED = true;
        rereadRows();
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

// --- photo numbers ---------------------------------------------------------------

bool VELTOMEDIAVIEWERWINDOW::VALIDATEDOCUMENT(int number) {
    // Checks the current row before it gets a number. Only the numbers 1 to NNUMOFPHOTOS demand an
    // image file: if that were 20, a PDF would be refused for 20 but accepted for 21.
    const MediaRow* row = currentData();
    const QString path = row ? row->file.trimmed() : QString();
    if (path.isEmpty()) {
        MSGBOX(caution(),
               greekOrEnglish(QStringLiteral("Δεν έχετε επιλέξει έγγραφο.") + CR +
                                  QStringLiteral("Δεν μπορεί να γίνει επιλογή..."),
                              QStringLiteral("Please select document")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return false;
    }
    if (!isPhotoFile(path) && number >= 1 && number <= NNUMOFPHOTOS) {
        MSGBOX(caution(),
               greekOrEnglish(QStringLiteral("Το έγγραφο που επιλέξατε") + CR + QStringLiteral("(") + path +
                                  QStringLiteral(")") + CR +
                                  QStringLiteral("δεν αναγνωρίζεται ως έγγραφο που περιέχει εικόνα...") + CR +
                                  QStringLiteral("Δεν μπορεί να γίνει επιλογή..."),
                              QStringLiteral("The choosen file") + CR + QStringLiteral("(") + path +
                                  QStringLiteral(")") + CR + QStringLiteral(" is not a recognised photo file...") +
                                  CR + QStringLiteral("Please select other...")),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return false;
    }
    return true;
}

bool VELTOMEDIAVIEWERWINDOW::SETPHOTONUMBER(int number) {
    // Also stops the 0 that runEvent passes when the menu event ends in no number.
    if (!LDOMERIKO || !LALLOWEDIT || !ODATA || number < 1 || number > kHighestPhotoNumber)
        return false;
    // A refused file keeps the number it has.
    if (!VALIDATEDOCUMENT(number))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // currentData cannot be null here, because VALIDATEDOCUMENT has refused an absent row as one
    // with an empty path.
    const qint64 id = currentData()->id;
    const MediaStore::NumberResult result = ODATA->setPhotoNumber(id, number);
    // Restored before the result is examined, so that the message below does not appear under a
    // wait cursor.
    QApplication::restoreOverrideCursor();
    if (result == MediaStore::NumberResult::Taken) {
        MSGBOX(caution(),
               greekOrEnglish(QStringLiteral("Η φωτογραφία No %1 εχει ήδη επιλεχθεί...").arg(number),
                              QStringLiteral("Photograph No %1 has already been assigned...").arg(number)),
               QStringLiteral("i"), QStringLiteral("O"), 1, true);
        return false;
    }
    if (result != MediaStore::NumberResult::Written)
        return false;
    LSOMETHINGCHANGED = true;
    numberDone(true);
    return true;
}

// The captions show the numbers as stored; the row set and the clips follow.
void VELTOMEDIAVIEWERWINDOW::numberDone(bool written) {
    // Updates the captions in place instead of rebuilding the list, so the clips and their indexes
    // stay. Does nothing when the write did not succeed.
    if (!written || !ODATA)
        return;
    // Copied before the read, which replaces the rows that currentData points into.
    const qint64 current = currentData() ? currentData()->id : 0;
    ODATA->read();
    for (ClipEntry& entry : ADATAINDEX) {
        for (int row = 1; row <= ODATA->rows().size(); ++row)
            if (ODATA->rows().at(row - 1).id == entry.id) {
                // The read may return the rows in another order, so the row number is set anew by
                // id. It counts from 1 while the list counts from 0.
                entry.row = row;
                UPDATECLIPDATA(2, row);
            }
    }
    // Points m_row at the same record as before, wherever it now stands.
    for (int row = 1; row <= ODATA->rows().size(); ++row)
        if (ODATA->rows().at(row - 1).id == current)
            m_row = row;
}

void VELTOMEDIAVIEWERWINDOW::RESETPHOTONUMBER() {
    if (!LDOMERIKO || !LALLOWEDIT || !ODATA)
        return;
    QList<qint64> ids;
    // Clearing several numbers asks first; clearing the number of the one current row does not.
    if (SELECTEDCLIPSCOUNT() > 1) {
        if (!MSGBOX(caution(),
                    greekOrEnglish(QStringLiteral("Ο αριθμός φωτογραφίας για τις επιλεγμένες φωτογραφίες θα "
                                                  "καθαριστεί") +
                                       CR + QStringLiteral("Θέλετε να συνεχισετε ;"),
                                   QStringLiteral("The photo number for the selected photographs will be cleared") +
                                       CR + QStringLiteral("Do you wish to continue ?")),
                    QStringLiteral("?"), QStringLiteral("YN"), 2, true)
                 .toBool())
            return;
        for (int clip : GETSELECTEDCLIPS())
            if (const qint64 id = GETRECORDIDBYCLIPINDEX(clip); id > 0)
                ids << id;
    } else if (const MediaRow* row = currentData()) {
        ids << row->id;
    }
    if (ids.isEmpty())
        return;
    bool ok = false;
    {
        RowProgress progress(ruleL(QStringLiteral("Ενημέρωση εγγραφών. Παρακαλώ, περιμένετε..."),
                                   QStringLiteral("Updating records. Please, wait...")),
                             int(ids.size()));
        ok = ODATA->clearPhotoNumbers(ids, [&progress](int done) { progress.step(done); });
    }
    if (ok)
        LSOMETHINGCHANGED = true;
    numberDone(ok);
}

void VELTOMEDIAVIEWERWINDOW::RESETPHOTONUMBERALL() {
    if (!LDOMERIKO || !LALLOWEDIT || !ODATA)
        return;
    if (!MSGBOX(caution(),
                greekOrEnglish(QStringLiteral("Η αρίθμηση ΟΛΩΝ των φωτογραφιών θα αναιρεθεί") +
                                   QStringLiteral("\r\n\r\n") + QStringLiteral("Θέλετε να συνεχισετε ;"),
                               QStringLiteral("The numbering of ALL photographs will be invalidated") +
                                   QStringLiteral("\r\n\r\n") + QStringLiteral("Do you wish to continue ?")),
                QStringLiteral("!"), QStringLiteral("YN"), 2, true)
             .toBool())
        return;
    // Taken from ADATAINDEX and not from the selection, so it does not matter which clips are
    // selected.
    QList<qint64> ids;
    for (const ClipEntry& entry : ADATAINDEX)
        ids << entry.id;
    bool ok = false;
    {
        RowProgress progress(ruleL(QStringLiteral("Ενημέρωση εγγραφών. Παρακαλώ, περιμένετε..."),
                                   QStringLiteral("Updating records. Please, wait...")),
                             int(ids.size()));
        ok = ODATA->clearPhotoNumbers(ids, [&progress](int done) { progress.step(done); });
    }
    if (ok)
        LSOMETHINGCHANGED = true;
    numberDone(ok);
}

// Numbers the photos that have no number yet, following on from the highest one used. A gap below
// it is not filled: with 12 the highest and 5 unused, the next photo gets 13. The plan is made
// first so that the user can be told the numbers before anything is written.
void VELTOMEDIAVIEWERWINDOW::AUTONUMBERPHOTOSREST() {
    if (!LDOMERIKO || !LALLOWEDIT || !ODATA || NMASTERID < 1)
        return;
    const auto plan = ODATA->autoNumberingPlan();
    if (!plan)
        return;
    const int n = int(plan->unnumbered.size());
    const int m = plan->highest;
    const QString title = caution();
    if (n == 0) {
        MSGBOX(title,
               greekOrEnglish(QStringLiteral("Δεν βρέθηκαν μη αριθμημένες φωτογραφίες για το ακίνητο"),
                              QStringLiteral("No unnumbered photos found for the property")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        return;
    }
    if (m >= kHighestPhotoNumber) {
        MSGBOX(title,
               greekOrEnglish(QStringLiteral("Η τελευταία δυνατή αρίθμηση ( #%1 ) είναι ήδη χρησιμοποιμένη").arg(m),
                              QStringLiteral("The last possible numbering ( #%1 ) is already used").arg(m)),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return;
    }
    // With 46 the highest there are 4 numbers left, so 3 photos get 47 to 49. With 48 the highest
    // just 2 are left and the same 3 photos are refused altogether, not numbered in part.
    const int free = kHighestPhotoNumber - m;
    if (n > free) {
        const QString a = greekOrEnglish(
            free == 1 ? QStringLiteral("Υπάρχει μόνον 1 διαθέσιμος αριθμός ")
                      : QStringLiteral("Υπάρχουν μόνον %1 διαθέσιμοι αριθμοί ").arg(free),
            free == 1 ? QStringLiteral("There is only 1 available number ")
                      : QStringLiteral("There are only %1 available numbers ").arg(free));
        const QString b = greekOrEnglish(n == 1 ? QStringLiteral("για 1 μη αριθμημένη φωτογραφία")
                                                : QStringLiteral("για %1 μη αριθμημένες φωτογραφίες").arg(n),
                                         n == 1 ? QStringLiteral("for 1 unnumbered photo")
                                                : QStringLiteral("for %1 unnumbered photos").arg(n));
        MSGBOX(title, a + b, QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return;
    }
    const QString c = greekOrEnglish(n == 1 ? QStringLiteral("Βρέθηκε 1 μη αριθμημένη φωτογραφία ")
                                            : QStringLiteral("Βρέθηκαν %1 μη αριθμημένες φωτογραφίες ").arg(n),
                                     n == 1 ? QStringLiteral("1 unnumbered photo found ")
                                            : QStringLiteral("%1 unnumbered photos found ").arg(n));
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    const QString question =
        c + greekOrEnglish(QStringLiteral("για το ακίνητο. ") + crlf2 +
                               QStringLiteral("Η αρίθμηση θα ξεκινήσει από τον αριθμό #%1.").arg(m + 1) + crlf2 +
                               QStringLiteral("Θέλετε να γίνει αυτόματη αρίθμηση ;"),
                           QStringLiteral("for the property. ") + crlf2 +
                               QStringLiteral("The numbering will start from the number #%1.").arg(m + 1) + crlf2 +
                               QStringLiteral("Do you wish to proceed the auto numbering ;"));
    if (!MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή - Επιβεβαίωση"), QStringLiteral("Caution - Confirmation")),
                question, QStringLiteral("!"), QStringLiteral("YN"), 2, true)
             .toBool())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    {
        RowProgress progress(greekOrEnglish(QStringLiteral("Γίνεται ενημέρωση... Παρακαλώ, περιμένετε..."),
                                            QStringLiteral("Updating... Please, wait...")),
                             n);
        // Writes the very plan the user has confirmed; it is not worked out again after the
        // question.
        ok = ODATA->applyAutoNumbering(*plan, [&progress](int done) { progress.step(done); });
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        MSGBOX(title,
               greekOrEnglish(QStringLiteral("Παρουσιάστηκε πρόβλημα. Η διαδικασία αυτόματης αρίθμησης των "
                                             "υπολοίπων φωτογραφιών δεν ολοκληρώθηκε."),
                              QStringLiteral("An error occured. The process of auto numbering of the remaining "
                                             "photos was not completed.")),
               QStringLiteral("*"), QStringLiteral("O"), 1, true);
        return;
    }
    // Reached only after a complete write. A failed one stores nothing, so it returns above
    // without marking a change.
    LSOMETHINGCHANGED = true;
    rereadRows();
}

// The host's method must take exactly a QWidget*, a qint64 and a QVariant, since invokeMethod
// matches by type. Only the first element of `args` is passed on, so several files have to travel
// as one list inside it.
void VELTOMEDIAVIEWERWINDOW::callApplication(const QString& method, const QVariantList& args) {
    QObject* app = applicationObject();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, method.toLatin1().constData(), Qt::DirectConnection,
                              Q_ARG(QWidget*, this), Q_ARG(qint64, NMASTERID), Q_ARG(QVariant, args.value(0)));
}

void VELTOMEDIAVIEWERWINDOW::UPLOADSTATUSINFO() {
    if (SELECTEDCLIPSCOUNT() > 1) {
        SHOWMULTISELECTMESSAGE();
        return;
    }
    // The current row is the one that the right click has set.
    if (const MediaRow* row = currentData())
        callApplication(QStringLiteral("RUN_SETUPLOADSTATUSONEPHOTO"), {row->file});
}

void VELTOMEDIAVIEWERWINDOW::RESETUPLOADSTATUSALL() {
    QStringList paths;
    // Walks through the clips by making each the current one, so the last clip is selected
    // afterwards and its row is the current row.
    for (int clip = 0; clip < LIST->CLIPCOUNT(); ++clip) {
        LIST->SELECTCLIP(clip);
        // A successful sync guarantees a row in range, so currentData can be used without a check.
        if (SYNCDATATOCLIP(clip))
            paths << currentData()->file;
    }
    callApplication(QStringLiteral("RUN_SETUPLOADSTATUSALLPHOTOS"), {paths});
}

// Returns the files of the selected clips in clip order. The loop runs over a list taken
// beforehand, because SELECTCLIP changes the selection on the way; the current row ends at the
// last of them.
QStringList VELTOMEDIAVIEWERWINDOW::selectedClipFiles() {
    QStringList paths;
    for (int clip : GETSELECTEDCLIPS()) {
        LIST->SELECTCLIP(clip);
        if (SYNCDATATOCLIP(clip))
            paths << currentData()->file;
    }
    return paths;
}

void VELTOMEDIAVIEWERWINDOW::___SETUPLOADSTATUS_OLD() {
    if (SELECTEDCLIPSCOUNT() > 1)
        callApplication(QStringLiteral("RUN_SETUPLOADSTATUSMANYPHOTOS"), {selectedClipFiles()});
    else if (const MediaRow* row = currentData())
        callApplication(QStringLiteral("RUN_SETUPLOADSTATUSONEPHOTO"), {row->file});
}

void VELTOMEDIAVIEWERWINDOW::___UPLOADNEXTTIME() {
    // The same host method receives a list of files for several clips and a single text for one.
    if (SELECTEDCLIPSCOUNT() > 1)
        callApplication(QStringLiteral("RUN_UPLOADLOG_UPLOADNEXTTIME"), {selectedClipFiles()});
    else if (const MediaRow* row = currentData())
        callApplication(QStringLiteral("RUN_UPLOADLOG_UPLOADNEXTTIME"), {row->file});
}

// --- window ------------------------------------------------------------------------

void VELTOMEDIAVIEWERWINDOW::resizeEvent(QResizeEvent* event) {
    // Places the controls from their designed positions in dialog units at each resize, not from
    // where they stand now, so rounding errors cannot add up.
    QWidget::resizeEvent(event);
    // Until the constructor has recorded the design size there is nothing to measure growth
    // against, and the controls may not have been looked up yet.
    if (m_designSize.isEmpty())
        return;
    const QFont font = this->font();
    const int dx = width() - m_designSize.width();
    const int dy = height() - m_designSize.height();
    auto place = [&font](QWidget* w, QRect units, int moveX, int moveY, int growX, int growY) {
        QRect r = DialogResource::toPixels(units, font);
        if (qobject_cast<QComboBox*>(w))
            r.setHeight(w->height());
        // The right and bottom edges take the move plus the growth. With a window 100 wider and 50
        // higher than designed, the list keeps its corner and grows by both, while the button
        // keeps its size and moves by both.
        w->setGeometry(r.adjusted(moveX, moveY, moveX + growX, moveY + growY));
    };
    place(TOTALFILES, QRect(298, 7, 160, 12), dx, 0, 0, 0);
    place(LIST, QRect(5, 24, 453, 212), 0, 0, dx, dy);
    place(INFOTEXT, QRect(5, 243, 357, 13), 0, dy, 0, 0);
    place(CANCELBUTTON, QRect(405, 241, 53, 14), dx, dy, 0, 0);
}

void VELTOMEDIAVIEWERWINDOW::showEvent(QShowEvent* event) {
    // Placed at the first show only, so hiding and showing the window again keeps the position the
    // user gave it.
    if (!m_placed) {
        m_placed = true;
        placeOnScreen();
    }
    QWidget::showEvent(event);
}

// Over the middle of its owner (or of the screen), frame and all on the
// screen: the window is made smaller where the screen has less room than it
// was designed for. Before the window manager frames it, a title bar and a
// border are allowed for.
void VELTOMEDIAVIEWERWINDOW::placeOnScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    const QRect room = shown->availableGeometry();
    // The width of the frame on each side. It is zero on all sides as long as the window has not
    // been framed, which the estimate below is for.
    QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    if (frame.isNull()) {
        const int border = 4;
        frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border, border,
                         border);
    }
    // With 1366 x 728 available and a frame of 4, 34, 4 and 4 the window gets at most 1358 x 690.
    // The minimum size is applied last and wins on a very small screen.
    resize(size().boundedTo(room.size().shrunkBy(frame)).expandedTo(minimumSize()));
    QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // An owner that is hidden has no place the user can see, so the screen's middle is taken
    // instead.
    outer.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : room.center());
    // QRect::right() is left + width - 1, hence the + 1: on a screen from 0 to 1919 a frame 800
    // wide may start at 1120 at most. The max keeps the upper limit from falling below the lower
    // one, which std::clamp does not allow; a frame wider than the screen then starts at the left
    // edge.
    outer.moveLeft(std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())));
    outer.moveTop(std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    move(outer.topLeft()); // a window's position is its frame's
}

void VELTOMEDIAVIEWERWINDOW::closeEvent(QCloseEvent* event) {
    // A window can be closed more than once before it is destroyed; the flag makes the host's
    // method run a single time.
    if (!m_closed) {
        m_closed = true;
        // Released before the host is called. From here on currentData gives null and the commands
        // that need the store return at once.
        ODATA.reset();
        // The host hears of the closing only when something was changed and it has named both an
        // object and a method. The call is direct, so it is finished before the window goes away.
        if (LSOMETHINGCHANGED && OONCLOSE_METHODOWNER && !SONCLOSE_METHODNAME.isEmpty())
            QMetaObject::invokeMethod(OONCLOSE_METHODOWNER, SONCLOSE_METHODNAME.toLatin1().constData(),
                                      Qt::DirectConnection);
    }
    event->accept();
}
