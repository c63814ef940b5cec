/*
 * Moves RTF between text controls and strings, and runs the dialog that edits such a string.
 * VELTOOPENTEXTEDITOR reads a control with GETRTFVALUE, hands the text to DDTEXTEDITOR and writes
 * the result back with SETRTFVALUE only after OK. Inside the dialog, toolbar clicks carry a table
 * index to VELTOTOOLBAROCXITEMCLICK, which calls the matching command on the shared m_edit. Saving
 * goes through saveWithMessage, so a failed write is reported in one place. The constructor
 * depends on its order: widgets, layout, initialisation, defaults, and the text last.
 */
#include "office/TextEditorDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/TemporaryOutputs.h"
#include "framework/ControlAdditions.h"
#include "gui/DialogResource.h"
#include "gui/RichEdit.h"
#include "gui/ThemeIcon.h"
#include "menus/controls/HostedControls.h"
#include "office/TextControls.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

namespace {

// True when the document holds something beyond blanks: text, a picture, a
// list or a table (a list or a table without text is still content).
bool hasContent(const QTextDocument& document) {
    // A single non-blank character settles it, so the walks over blocks and frames are needed only
    // for a document that reads as blank.
    const QString text = document.toPlainText();
    for (const QChar c : text)
        if (!c.isSpace())
            return true; // the picture's object character included
    // An empty bullet or number has no character in the plain text, so lists are found through
    // their blocks.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.textList())
            return true;
    // Tables are frames in Qt's document model, and one with empty cells shows up only here. The
    // search covers the direct children of the root frame.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (qobject_cast<QTextTable*>(frame))
            return true;
    return false;
}

// The user's documents folder, or the home folder where there is none.
QString documentsFolder() {
    // The location can be empty or name a folder that does not exist; isDir is false for both, and
    // the home folder is used instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void messageOf(const QString& text) {
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")), text,
           QStringLiteral("!"), QStringLiteral("O"), 1, true);
}

} // namespace

QString GETRTFVALUE(QTextEdit* control) {
    if (!control)
        return {};
    // Asked before the document is looked at, so a held value is returned as it stands, whatever
    // the document shows at the moment.
    if (const std::optional<QString> held = heldRichValue(*control))
        return *held;
    if (!hasContent(*control->document()))
        return {};
    // This control writes its own RTF, so it has to be tried before the general writer, which
    // would accept it as a plain QTextEdit.
    if (auto* tx = qobject_cast<VELTOTXTEXTEDIT*>(control))
        return tx->SaveToMemoryBuffer();
    return rtf::writeString(*control->document());
}

// False means only that there was no control; what happens while loading the text is not reported
// through the result.
bool SETRTFVALUE(QTextEdit* control, const QString& text) {
    if (!control)
        return false;
    if (text.trimmed().isEmpty()) {
        showRichValue(*control, QString(), true);
        control->clear();
        return true;
    }
    // The first character alone decides and the text is not trimmed for it, so RTF with a leading
    // space is loaded as plain text.
    const bool isRtf = text.startsWith(u'{');
    if (auto* tx = qobject_cast<VELTOTXTEXTEDIT*>(control)) {
        tx->LoadFromMemory(text, isRtf ? TXF_RTF : TXF_TEXT);
        return true;
    }
    // The last argument means plain text, the reverse of isRtf.
    showRichValue(*control, text, !isRtf);
    return true;
}

// The result is true after OK, after Cancel and for a null control, so it does not tell a caller
// whether the text changed.
bool VELTOOPENTEXTEDITOR(QTextEdit* control) {
    if (!control)
        return true;
    // The dialog works on a string taken from the control, so the control keeps its text until the
    // write-back after OK.
    DDTEXTEDITOR dialog(control->window(), GETRTFVALUE(control));
    dialog.SHOW();
    if (dialog.LOKPRESSED)
        SETRTFVALUE(control, dialog.CVORTFVALUE);
    return true;
}

// The patterns and descriptions are parallel lists, and filter numbers count from 1 both going in
// and coming out. A cancelled dialog still reports its filter, so callers must test fileName to
// know whether a file was chosen.
SaveFileChoice VELTOSAVEFILE(QWidget* owner, const QString& caption, const QString& folder,
                             int filterIndex, const QStringList& patterns,
                             const QStringList& descriptions) {
    QStringList filters;
    for (int i = 0; i < patterns.size(); ++i) {
        QString pattern = patterns.at(i);
        // Qt separates the patterns inside one filter by spaces: "*.htm;*.html" described as "Web
        // page" becomes "Web page (*.htm *.html)".
        pattern.replace(u';', u' ');
        filters << descriptions.value(i) + QStringLiteral(" (") + pattern + u')';
    }
    QFileDialog dialog(owner, caption, folder);
    dialog.setObjectName(QStringLiteral("VELTOSAVEFILE"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // Filter 3 is entry 2 of the list; a number out of range leaves the dialog on its own initial
    // filter.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    SaveFileChoice choice;
    const bool accepted = runModal(dialog) == QDialog::Accepted;
    // The whole filter string is compared, so two filters with the same pattern stay apart by
    // description: "Ansi Text (*.txt)" gives 1 and "Unicode Text (*.txt)" gives 2. A filter that
    // is not found gives -1 + 1 = 0.
    choice.filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (accepted && !dialog.selectedFiles().isEmpty())
        choice.fileName = dialog.selectedFiles().first();
    return choice;
}

// ---------------------------------------------------------------- the dialog

namespace {

// One toolbar entry. The image counts from 1 into kToolbarImages, and separators carry 0 because
// they have no picture.
struct EditorToolbarItem {
    int index;
    bool separator;
    const char* caption;
    int image;
    const char* tip;
};

// The index must equal the entry's position counted from 1, separators included: toolbarItem looks
// entries up by position, while the click handler switches on the index. Inserting an entry means
// renumbering those after it and the cases in VELTOTOOLBAROCXITEMCLICK.
const EditorToolbarItem kToolbarItems[] = {
    {1, false, "Save As", 5, "Αποθήκευση του κειμένου σε αρχείο"},
    {2, true, "", 0, ""},
    {3, false, "", 1, "Εκτύπωση του κειμένου"},
    {4, true, "", 0, ""},
    {5, false, "", 4, "Εξαγωγή σε PDF"},
    {6, true, "", 0, ""},
    {7, false, "Font", 3, "Επιλογή χαρακτηριστικών γραμματοσειράς"},
    {8, false, "Text Color", 9, "Επιλογή χρώματος κειμένου"},
    {9, false, "Back Color", 10, "Επιλογή χρώματος παρασκηνίου"},
    {10, true, "", 0, ""},
    {11, false, "", 6, "Εισαγωγή εικόνας"},
    {12, true, "", 0, ""},
    {13, false, "", 7, "Ευρεση κειμένου"},
    {14, false, "", 8, "Ευρεση και αντικατάσταση κειμένου"},
    {15, true, "", 0, ""},
    {16, false, "View Mode", 2, "Επιλογή εμφάνισης"},
    {17, true, "", 0, ""},
    {18, false, "", 11, "Αναίρεση τελευταίων αλλαγών"},
    {19, true, "", 0, ""},
};

// The toolbar's pictures, numbered from 1 in this order, by desktop icon name.
const char* const kToolbarImages[] = {
    "document-print",   "view-fullscreen", "preferences-desktop-font", "gnome-mime-application-pdf",
    "document-save-as", "image-x-generic", "edit-find",                "edit-find-replace",
    "color-select",     "preferences-color", "edit-undo",
};

} // namespace

// Leaves the dialog ready to show, with the text loaded and the caret in the text control. A null
// owner is passed on to the base class, and the child widgets belong to the dialog, so nothing
// here deletes them.
DDTEXTEDITOR::DDTEXTEDITOR(QWidget* owner, const QString& rtfText) : VELTODIALOG(owner) {
    setObjectName(QStringLiteral("DDTEXTEDITOR"));
    setWindowTitle(QStringLiteral("Velto RTF Editor"));
    LSAVEPOSITIONANDDIMENSION = true;
    setSizeGripEnabled(true);

    m_toolbar = new VELTODBITOOLBAR(this);
    m_toolbar->setObjectName(QStringLiteral("VeltoToolbarOCX"));
    m_buttonBar = new VELTOTXBUTTONBAR(this);
    m_ruler = new VELTOTXRULERBAR(this);
    m_rulerV = new VELTOTXRULERBAR(this);
    m_rulerV->setObjectName(QStringLiteral("RullerOCXV"));
    m_edit = new VELTOTXTEXTEDIT(this);
    m_statusBar = new VELTOTXSTATUSBAR(this);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->addWidget(m_toolbar, 0, 0, 1, 2);
    grid->addWidget(m_buttonBar, 1, 0, 1, 2);
    // The horizontal ruler starts in column 1, above the text and not above the vertical ruler in
    // column 0.
    grid->addWidget(m_ruler, 2, 1);
    grid->addWidget(m_rulerV, 3, 0);
    grid->addWidget(m_edit, 3, 1);
    grid->addWidget(m_statusBar, 4, 0, 1, 2);
    // Only the cell at row 3, column 1 stretches, so extra room goes to the text control while the
    // bars keep their thickness.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    addBodyLayout(grid, 1);
    addButton(QStringLiteral("OKBUTTON"), {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")},
              [this] { OKBUTTON(); });
    addButton(QStringLiteral("CANCELBUTTON"),
              {QStringLiteral("Εξοδος"), QStringLiteral("Exit"), QStringLiteral("Exit")},
              [this] { CANCELBUTTON(); });
    m_layout->setContentsMargins(4, 4, 4, 4);
    resize(DialogResource::toPixels(QSize(595, 370), font()));

    // Post-initialisation.
    VELTODIALOG::POSTINIT();
    setWindowIcon(themeIcon(QStringLiteral("accessories-text-editor")));
    // Starts false so that closing the dialog in some way other than OK reads as a cancel in
    // VELTOOPENTEXTEDITOR.
    LOKPRESSED = false;
    CVORTFVALUE = rtfText;
    // The controls are initialised before the defaults below set their properties and link them to
    // each other.
    INITALLCOMOBJECTS();
    VELTOTOOLBARDEFAULTS();
    VELTORICHEDITDEFAULTS();
    VELTOBUTTONBARDEFAULTS();
    VELTORULLERDEFAULTS();
    // The editor's own context menu in place of the text control's popup.
    m_edit->setCONTEXTMENU(new VELTOTEXTEDITORCONTEXTMENU(m_edit));
    SETFOCUSCLICK(m_edit);
    m_edit->setFocus();
    // A new document needs a starting font; an existing text is loaded without one being set over
    // it.
    if (CVORTFVALUE.isEmpty()) {
        m_edit->setFontName(QStringLiteral("Microsoft Sans Serif"));
        m_edit->setFontSize(8);
    } else {
        SETRTFVALUE(m_edit, CVORTFVALUE);
    }
    // Loading the text or setting the font may count as a change, so the flag is cleared last and
    // afterwards reflects only later edits.
    m_edit->document()->setModified(false);
}

void DDTEXTEDITOR::INITALLCOMOBJECTS() {
    m_buttonBar->TXBUTTONBARINIT();
    m_ruler->TXRULERBARINIT();
    m_rulerV->TXRULERBARINIT();
    m_edit->TXTEXTEDITINIT();
    m_statusBar->TXSTATUSBARINIT();
}

void DDTEXTEDITOR::VELTOTOOLBARDEFAULTS() {
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setStyleSheet(QStringLiteral(
        "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(249,249,249), "
        "stop:1 rgb(228,228,228)); border-bottom: 1px solid rgb(200,200,200); }"));
    // The pictures must be in place before CREATETOOLBARBUTTONS runs, because it takes them from
    // this list.
    m_images.clear();
    for (const char* name : kToolbarImages)
        m_images.append(themeIcon(QLatin1String(name)));
    CREATETOOLBARBUTTONS();
}

void DDTEXTEDITOR::CREATETOOLBARBUTTONS() {
    m_items.clear();
    // Separators are appended to m_items as well, which keeps an item's position in step with its
    // index.
    for (const EditorToolbarItem& item : kToolbarItems) {
        QAction* action = nullptr;
        if (item.separator) {
            action = m_toolbar->addSeparator();
        } else {
            // Image numbers count from 1: Save As has 5, so it takes entry 4, "document-save-as".
            // QVector::value gives an empty icon for a number out of range instead of failing.
            action = m_toolbar->addAction(m_images.value(item.image - 1), QString::fromLatin1(item.caption));
            action->setToolTip(QString::fromUtf8(item.tip));
            const int index = item.index;
            connect(action, &QAction::triggered, this, [this, index] { VELTOTOOLBAROCXITEMCLICK(index); });
        }
        action->setObjectName(QStringLiteral("ITEM%1").arg(item.index));
        m_items.append(action);
    }
    // Captions beside their pictures, where there is a caption.
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QAction* DDTEXTEDITOR::toolbarItem(int index) const {
    // Index 1 is the first entry and 19 the last; 0 and 20 both give null.
    return index >= 1 && index <= m_items.size() ? m_items.at(index - 1) : nullptr;
}

// The case numbers are the index values of kToolbarItems, so the table and this switch must change
// together.
void DDTEXTEDITOR::VELTOTOOLBAROCXITEMCLICK(int index) {
    switch (index) {
    case 1: SAVEASDIALOG(); break;
    case 3: PRINTDOCUMENT(); break;
    case 5: EXPORTTOPDF(); break;
    case 7: FONTDIALOG(); break;
    case 8: COLORDIALOGFOREGROUND(); break;
    case 9: COLORDIALOGBACKGROUND(); break;
    case 11: INSERTPICTURE(); break;
    case 13: FINDREPLACEDIALOG(1); break;
    case 14: FINDREPLACEDIALOG(2); break;
    case 16: VIEWMODE(); break;
    case 18: UNDO(); break;
    default: break; // separators
    }
}

void DDTEXTEDITOR::VELTORICHEDITDEFAULTS() {
    // Links the text control to the bars and rulers made for this dialog; they must already exist,
    // since their pointers are handed over here.
    m_edit->setButtonBarHandle(m_buttonBar);
    m_edit->setRulerHandle(m_ruler);
    m_edit->setVerticalRulerHandle(m_rulerV);
    m_edit->setStatusBarHandle(m_statusBar);
    m_edit->setPageSize(16837.79527559, 11905.511811024);
    m_edit->setViewMode(0);
}

void DDTEXTEDITOR::VELTOBUTTONBARDEFAULTS() {
    const QList<QPair<const char*, int>> positions = {
        {"PosFontName", 1},         {"PosFontSize", 2},        {"PosFontBold", 1003},
        {"PosFontItalic", 4},       {"PosFontUnderline", 5},   {"PosListBulleted", 1006},
        {"PosListNumbered", 7},     {"PosListStructured", 8},  {"PosParaLeft", 1009},
        {"PosParaRight", 10},       {"PosParaJustified", 11},  {"PosParaCentered", 12},
        {"PosZoom", 1013},
    };
    for (const auto& [name, pos] : positions)
        m_buttonBar->setPosition(QLatin1String(name), pos);
}

void DDTEXTEDITOR::VELTORULLERDEFAULTS() {
    m_ruler->setDirection(0);
    m_rulerV->setDirection(1);
}

// Entry order is shared with saveAsDescriptions and the table in saveAsFormat. A format added to
// one must be added to the others at the same place.
QStringList DDTEXTEDITOR::saveAsPatterns() {
    return {QStringLiteral("*.txt"), QStringLiteral("*.txt"), QStringLiteral("*.rtf"),
            QStringLiteral("*.doc"), QStringLiteral("*.odt"), QStringLiteral("*.pdf"),
            QStringLiteral("*.html")};
}

QStringList DDTEXTEDITOR::saveAsDescriptions() {
    return {QStringLiteral("Ansi Text"),
            QStringLiteral("Unicode Text"),
            QStringLiteral("RTF format (Rich Text Format)"),
            QStringLiteral("Microsoft Word 97-2003 format (*.doc)"),
            QStringLiteral("OpenDocument Text format (*.odt)"),
            QStringLiteral("Adobe Portable Document Format"),
            QStringLiteral("HTML format (Hypertext Markup Language)")};
}

int DDTEXTEDITOR::saveAsFormat(int filterIndex) {
    static const int formats[] = {TXF_TEXT, TXF_UNICODE, TXF_RTF, TXF_DOC, TXF_ODT, TXF_PDF, TXF_HTML};
    // Filter 3 gives formats[2], TXF_RTF. The upper bound 7 is the length of the table and has to
    // grow with it; other numbers give 0.
    return filterIndex >= 1 && filterIndex <= 7 ? formats[filterIndex - 1] : 0;
}

// Returns whether the file was written; on failure the user has already been told, so callers only
// need to stop.
bool DDTEXTEDITOR::saveWithMessage(const QString& fileName, int format) {
    QString error;
    if (m_edit->Save(fileName, format, &error))
        return true;
    // For TXF_DOC the control's own message is shown alone; for the other formats it is put into a
    // sentence with the file name. Passing both texts to one arg call keeps a "%2" inside a file
    // name from being replaced.
    messageOf(format == TXF_DOC ? error
                                : greekOrEnglish(QStringLiteral("Το αρχείο %1 δεν γράφτηκε: %2"),
                                                 QStringLiteral("The file %1 was not written: %2"))
                                      .arg(fileName, error));
    return false;
}

void DDTEXTEDITOR::SAVEASDIALOG() {
    // Filter 3 preselects RTF. The filter the user leaves selected decides the format, not the
    // extension typed in the name.
    const SaveFileChoice choice =
        VELTOSAVEFILE(this, QStringLiteral("Αποθήκευση κειμένου"), documentsFolder(), 3,
                      saveAsPatterns(), saveAsDescriptions());
    if (choice.fileName.isEmpty())
        return;
    saveWithMessage(choice.fileName, saveAsFormat(choice.filterIndex));
}

void DDTEXTEDITOR::PRINTDOCUMENT() {
    // The printer is declared before the dialog that points to it, so it outlives the dialog and
    // still holds the chosen settings for PrintDoc.
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PRINTDOCUMENT"));
    if (runModal(dialog) != QDialog::Accepted)
        return;
    m_edit->PrintDoc(&printer);
}

void DDTEXTEDITOR::EXPORTTOPDF() {
    // A file of its own each time: an earlier export may still be open in its viewer.
    const QString file = newTemporaryOutput(QStringLiteral("VeltoPDF"), QStringLiteral("pdf"));
    if (file.isEmpty())
        return;
    if (!saveWithMessage(file, TXF_PDF))
        return;
    // Recorded only after a successful write, so a failed export leaves the path of the previous
    // one.
    m_lastPdf = file;
    VELTOOPENFILE(file);
}

void DDTEXTEDITOR::FONTDIALOG() {
    m_edit->FontDialog();
}

void DDTEXTEDITOR::COLORDIALOGFOREGROUND() {
    COLORDIALOG(2);
}

void DDTEXTEDITOR::COLORDIALOGBACKGROUND() {
    COLORDIALOG(1);
}

// Kind 2 is the text colour and 1 the background, as the two slots above pass them.
void DDTEXTEDITOR::COLORDIALOG(int kind) {
    m_edit->ColorDialog(kind);
}

void DDTEXTEDITOR::INSERTPICTURE() {
    // Each entry gets its lower-case form added below, so "*.JPG;*.JPEG" becomes
    // "*.JPG;*.JPEG;*.jpg;*.jpeg".
    QStringList patterns = {QStringLiteral("*.BMP"), QStringLiteral("*.JPG;*.JPEG"), QStringLiteral("*.GIF"),
                            QStringLiteral("*.TIF"), QStringLiteral("*.PNG"), QStringLiteral("*.WMF")};
    QStringList names = {QStringLiteral("Bitmap File"), QStringLiteral("JPEG File"), QStringLiteral("GIF File"),
                         QStringLiteral("TIF File"),    QStringLiteral("PNG File"),  QStringLiteral("WMF File")};
    // The desktop's file names are of any case.
    for (QString& p : patterns)
        p += u';' + p.toLower();
    const QString file = VELTOSELECTFILE(this, QStringLiteral("Εισαγωγή εικόνας"), documentsFolder(), 2,
                                         patterns, names);
    if (file.isEmpty())
        return;
    if (!m_edit->ImageInsert(file, 50, 50))
        messageOf(greekOrEnglish(QStringLiteral("Το αρχείο %1 δεν περιέχει εικόνα που μπορεί να εμφανιστεί."),
                                 QStringLiteral("The file %1 holds no picture that can be shown."))
                      .arg(file));
}

// The toolbar passes 1 for find and 2 for find and replace.
void DDTEXTEDITOR::FINDREPLACEDIALOG(int mode) {
    m_edit->FindReplace(mode);
}

void DDTEXTEDITOR::VIEWMODE() {
    // Switches between modes 0 and 2, starting from the 0 set in VELTORICHEDITDEFAULTS; a mode
    // other than 0 goes back to 0.
    m_edit->setViewMode(m_edit->ViewMode() == 0 ? 2 : 0);
}

void DDTEXTEDITOR::UNDO() {
    m_edit->undo();
}

void DDTEXTEDITOR::CUT() {
    m_edit->CLIPBOARDACTIONS(1);
}

void DDTEXTEDITOR::COPY() {
    m_edit->CLIPBOARDACTIONS(2);
}

void DDTEXTEDITOR::PASTE() {
    m_edit->CLIPBOARDACTIONS(3);
}

// Kind 1 saves RTF and other kinds save PDF. The result is the path written, or empty when the
// user cancelled or the write failed.
QString DDTEXTEDITOR::GENERALSAVE(int kind) {
    const bool asRtf = kind == 1;
    QFileDialog dialog(this, greekOrEnglish(QStringLiteral("Αποθήκευση Αρχείου σαν"), QStringLiteral("Save as")),
                       documentsFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(asRtf ? QStringLiteral("RTF (*.rtf *.RTF)") : QStringLiteral("PDF (*.pdf *.PDF)"));
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString name = dialog.selectedFiles().first();
    if (!saveWithMessage(name, asRtf ? TXF_RTF : TXF_PDF))
        return {};
    return name;
}

void DDTEXTEDITOR::OKBUTTON() {
    LOKPRESSED = true;
    // The text is read before accept ends the dialog, because VELTOOPENTEXTEDITOR takes it from
    // CVORTFVALUE afterwards.
    CVORTFVALUE = GETRTFVALUE(m_edit);
    accept();
}

void DDTEXTEDITOR::CANCELBUTTON() {
    // CVORTFVALUE is left alone here, so after a cancel it still holds the text the dialog was
    // opened with.
    LOKPRESSED = false;
    reject();
}
