/*
 * Puts the form of the document dialog around the core: the constructor builds the layout, hands
 * its controls to the pointers the core works through, and joins buttons and link labels to slots.
 * POSTINIT then lets the core open the record and, when that succeeds, writes the quick links,
 * which depend on the owner kind the core has found. The accessors at the end read and write the
 * same controls, so what they set is what the core later checks and saves. They use the control
 * pointers without a test, so the layout has to supply those controls.
 */
#include "documents/DocumentDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "documents/DocumentOwnerKinds.h"
#include "documents/DocumentPaths.h"
#include "fields/FieldCatalogue.h"
#include "gui/DialogResource.h"

TOLVARIN_REGISTER_CLASS(VELTODOCDIALOG, VELTODOCDIALOGCORE, QWidget)

namespace {

// {hyperlink, its slot, its text, the text when English is forced}
struct QuickLink {
    // Looked up as the control's name in the layout, by the constructor for the click and by
    // PREPAREHYPERLINKS for the text.
    const char* name;
    // Found by name when the link is clicked, so it must match a slot without arguments; a
    // misspelt name still compiles, and the link then does nothing.
    const char* slot;
    const char* greek;
    const char* english;
};
const QuickLink kQuickLinks[] = {
    {"HYPERLINKDISK", "HYPERLINKDISKCLICK", "Συγκεκριμένο Αρχείο", "File"},
    {"HYPERLINKFOLDER", "HYPERLINKFOLDERCLICK", "Συγκεκριμένο Folder", "Folder"},
    {"HYPERLINKEMAILMSG", "HYPERLINKEMAILMSGCLICK", "Outlook  e-mail (.msg)", "Outlook  e-mail (.msg)"},
    {"HYPERLINKEMAILEML", "HYPERLINKEMAILEMLCLICK", "Windows e-mail (.eml)", "Windows e-mail (.eml)"},
    {"HYPERLINKOPENEDDOCUMENTS", "HYPERLINKOPENEDDOCUMENTSCLICK", "Ανοικτό αρχείο Office", "Opened Office File"},
    {"HYPERLINKSCANNER", "HYPERLINKSCANNERCLICK", "Με σάρωση από Scanner", "Scanned Document"},
    {"HYPERLINKSYMBOLS", "HYPERLINKSYMBOLSCLICK", "Σύμβολα merge", "Merge symbols"},
};

// A link label's text, underlined, the blanks kept.
QString linkText(const QString& text) {
    // Escaping comes first: done after the blanks, it would turn the & of each &nbsp; into plain
    // text. So "A & B" becomes "A &amp; B" and then "A&nbsp;&amp;&nbsp;B".
    QString shown = text.toHtmlEscaped();
    shown.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    // QLabel emits linkActivated for an anchor, so plain text would not react to a click; the
    // address "#" is ignored by the constructor's handler.
    return QStringLiteral("<a href=\"#\">") + shown + QStringLiteral("</a>");
}

} // namespace

VELTODOCDIALOG::VELTODOCDIALOG(QWidget* owner) : VELTODOCDIALOGCORE(owner) {
    // Must precede the lookups below, which search for the controls it has made.
    DialogResource::build(this, QStringLiteral("VeltoDocDialog"));
    using DialogResource::control;
    OCONTROL_GROUPBOX1 = control<QGroupBox>(this, QStringLiteral("GROUPBOX1"));
    OCONTROL_CREATEFOLLOWUP = control<QCheckBox>(this, QStringLiteral("CREATEFOLLOWUP"));
    OCONTROL_GENERATEBUTTON = control<QPushButton>(this, QStringLiteral("GENERATEBUTTON"));
    OCONTROL_DOCDATE = control<RIGHTSLE>(this, QStringLiteral("DOCDATE"));
    OCONTROL_DOCUSERID = control<QComboBox>(this, QStringLiteral("DOCUSERID"));
    OCONTROL_DOCFILE = control<QLineEdit>(this, QStringLiteral("DOCFILE"));
    OCONTROL_DOCCATEGORYID = control<QComboBox>(this, QStringLiteral("DOCCATEGORYID"));
    OCONTROL_DOCCOMMENTS = control<QLineEdit>(this, QStringLiteral("DOCCOMMENTS"));
    OCONTROL_PERSONAL = control<QCheckBox>(this, QStringLiteral("PERSONAL"));
    OCONTROL_DOCMASTERID = control<RIGHTSLE>(this, QStringLiteral("DOCMASTERID"));
    OCONTROL_DOCMASTERNAME = control<QLineEdit>(this, QStringLiteral("DOCMASTERNAME"));
    OCONTROL_DOCMASTERBUTTON = control<QPushButton>(this, QStringLiteral("DOCMASTERBUTTON"));
    OCONTROL_DOCMASTERBOOKINGSBUTTON = control<QPushButton>(this, QStringLiteral("DOCMASTERBOOKINGSBUTTON"));
    OCONTROL_OKBUTTONSTANDARD = control<QPushButton>(this, QStringLiteral("OKBUTTONSTANDARD"));
    OCONTROL_CANCELBUTTON = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    OCONTROL_OKBUTTONTOOL = control<QPushButton>(this, QStringLiteral("OKBUTTONTOOL"));
    OCONTROL_LINKFILELASTBUTTON = control<QPushButton>(this, QStringLiteral("LINKFILELASTBUTTON"));
    OCONTROL_LINKFILEOPENEDBUTTON = control<QPushButton>(this, QStringLiteral("LINKFILEOPENEDBUTTON"));
    OCONTROL_LINKFILEBUTTON = control<QPushButton>(this, QStringLiteral("LINKFILEBUTTON"));
    OCONTROL_OPENRELATIVEFILEBUTTON = control<QPushButton>(this, QStringLiteral("OPENRELATIVEFILEBUTTON"));
    OCONTROL_TXTDATE = control<QLabel>(this, QStringLiteral("TXTDATE"));
    OCONTROL_TXTUSER = control<QLabel>(this, QStringLiteral("TXTUSER"));
    OCONTROL_TXTMASTER = control<QLabel>(this, QStringLiteral("TXTMASTER"));
    OCONTROL_TXTCATEGORY = control<QLabel>(this, QStringLiteral("TXTCATEGORY"));
    OCONTROL_TXTCOMMENTS = control<QLabel>(this, QStringLiteral("TXTCOMMENTS"));
    m_quickLinks = control<QGroupBox>(this, QStringLiteral("GROUPBOX2"));

    // The specs are in place before POSTINIT puts the first date and master id through
    // setControlValue.
    OCONTROL_DOCDATE->setFieldSpec(std::make_shared<VELTO_FS_DATE>());
    OCONTROL_DOCMASTERID->setFieldSpec(std::make_shared<VELTO_FS_SQL_ID>());
    OCONTROL_DOCMASTERID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The path is never typed: it comes from a way of linking.
    OCONTROL_DOCFILE->setReadOnly(true);
    // Read-only alone would still let Tab and clicks put the cursor in the field.
    OCONTROL_DOCFILE->setFocusPolicy(Qt::NoFocus);
    OCONTROL_OPENRELATIVEFILEBUTTON->setStyleSheet(QStringLiteral("text-align: left"));
    // Hidden, yet still wired below. The choice among open documents stays within reach through
    // the HYPERLINKOPENEDDOCUMENTS label, which calls the same slot.
    for (QWidget* hidden : {static_cast<QWidget*>(OCONTROL_LINKFILELASTBUTTON),
                            static_cast<QWidget*>(OCONTROL_LINKFILEOPENEDBUTTON), OCONTROL_GROUPBOX1})
        hidden->hide();

    // These slots are the core's, taken as member pointers, so a missing one fails to compile,
    // unlike the names in kQuickLinks.
    const std::pair<QPushButton*, void (VELTODOCDIALOGCORE::*)()> buttons[] = {
        {OCONTROL_LINKFILEBUTTON, &VELTODOCDIALOGCORE::LINKFILEBUTTON},
        {OCONTROL_LINKFILELASTBUTTON, &VELTODOCDIALOGCORE::LINKFILELASTBUTTON},
        {OCONTROL_LINKFILEOPENEDBUTTON, &VELTODOCDIALOGCORE::LINKFILEOPENEDBUTTON},
        {OCONTROL_OPENRELATIVEFILEBUTTON, &VELTODOCDIALOGCORE::OPENRELATIVEFILEBUTTON},
        {OCONTROL_GENERATEBUTTON, &VELTODOCDIALOGCORE::GENERATEBUTTON},
        {OCONTROL_OKBUTTONSTANDARD, &VELTODOCDIALOGCORE::OKBUTTONSTANDARD},
        {OCONTROL_OKBUTTONTOOL, &VELTODOCDIALOGCORE::OKBUTTONTOOL},
        {OCONTROL_CANCELBUTTON, &VELTODOCDIALOGCORE::CANCELBUTTON}};
    for (const auto& [button, slot] : buttons)
        connect(button, &QPushButton::clicked, this, slot);
    for (const QuickLink& link : kQuickLinks) {
        // Captured by value, since the lambda outlives this loop; the name is resolved at each
        // click.
        const QByteArray slot(link.slot);
        connect(control<QLabel>(this, QLatin1String(link.name)), &QLabel::linkActivated, this,
                [this, slot] { QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection); });
    }
    setWindowTitle(QStringLiteral("Από scanner με σάρωση"));
    ODOCUMENTSDIALOG = this;
}

bool VELTODOCDIALOG::POSTINIT(const QVariant& extra) {
    // The core's SETCAPTIONS writes the text of the same button later in this method, so a change
    // of wording has to be made there as well.
    VELTOTRANSLATE();
    if (!VELTODOCDIALOGCORE::POSTINIT(extra))
        return false;
    // Waits for the core, which sets NMASTERLINK: run earlier, it could not tell which links the
    // owner kind takes away.
    PREPAREHYPERLINKS();
    REGISTRYLOAD();
    ODOCUMENTSDIALOG = this;
    m_quickLinks->setTitle(GLFORCEENGLISH ? QStringLiteral("Quick Link >>> ") : QStringLiteral("Συνδέστε γρήγορα >>>"));
    return true;
}

void VELTODOCDIALOG::VELTOTRANSLATE() {
    if (GLFORCEENGLISH)
        OCONTROL_GENERATEBUTTON->setText(QStringLiteral("Create new document from template >>>"));
}

void VELTODOCDIALOG::PREPAREHYPERLINKS() {
    for (const QuickLink& link : kQuickLinks)
        if (auto* label = DialogResource::control<QLabel>(this, QLatin1String(link.name)))
            label->setText(linkText(greekOrEnglish(QString::fromUtf8(link.greek), QString::fromUtf8(link.english))));
    // The core's CONTROLGENERATEBUTTON records its choice in a flag and leaves the button alone;
    // the hiding is done here, together with the merge symbols link and its help icon.
    if (NMASTERLINK == kPatientDocumentsKind || NMASTERLINK == 4) {
        OCONTROL_GENERATEBUTTON->hide();
        DialogResource::control<QLabel>(this, QStringLiteral("HYPERLINKSYMBOLS"))->hide();
        DialogResource::control<QLabel>(this, QStringLiteral("ICON_HELP"))->hide();
    }
}

void VELTODOCDIALOG::HYPERLINKSCANNERCLICK() {
    // With master id 0 no scan starts. The message gets CAUTOFILENAME, the word SETCAPTIONS took
    // from the owner kind's profile.
    if (NMASTERID == 0) {
        VELTOSHOWNODOCMASTERIDMESSAGE(CAUTOFILENAME);
        return;
    }
    EXECUTE(LINK_SCANNER);
}

QDate VELTODOCDIALOG::DOCDATE() const {
    // A value that is no date gives an invalid QDate, which DATAVALIDATION refuses at OK.
    return OCONTROL_DOCDATE->controlValue().toDate();
}

void VELTODOCDIALOG::setDOCDATE(const QDate& date) {
    OCONTROL_DOCDATE->setControlValue(date);
}

qint64 VELTODOCDIALOG::DOCUSERID() const {
    return comboId(OCONTROL_DOCUSERID);
}

void VELTODOCDIALOG::setDOCUSERID(qint64 id) {
    // Goes through selectComboId, so an id outside the list gets a row of its own instead of being
    // lost.
    selectComboId(OCONTROL_DOCUSERID, id);
}

qint64 VELTODOCDIALOG::DOCCATEGORYID() const {
    return comboId(OCONTROL_DOCCATEGORYID);
}

void VELTODOCDIALOG::setDOCCATEGORYID(qint64 id) {
    selectComboId(OCONTROL_DOCCATEGORYID, id);
}

QString VELTODOCDIALOG::DOCCOMMENTS() const {
    // Untrimmed here; insertRow and writeRow trim the comment when they save it.
    return OCONTROL_DOCCOMMENTS->text();
}

void VELTODOCDIALOG::setDOCCOMMENTS(const QString& text) {
    OCONTROL_DOCCOMMENTS->setText(text);
}

QString VELTODOCDIALOG::DOCMASTERNAME() const {
    return OCONTROL_DOCMASTERNAME->text();
}

qint64 VELTODOCDIALOG::DOCMASTERID() const {
    // A value that is no number gives 0, which the core takes as no master.
    return OCONTROL_DOCMASTERID->controlValue().toLongLong();
}
