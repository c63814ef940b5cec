/*
 * Maintains the header and footer documents that templates can name: a list window for each kind
 * and one record dialog for both. A flag given by the two small subclasses selects the table,
 * captions and reference column, and the storage mode is looked up separately at each step. The
 * list opens its record dialog by class name, and the dialog adds the document path to the code
 * and name handled by its base class. Closing a list refreshes the choices offered elsewhere.
 */
#include "templates/windows/HeaderFooterWindows.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "documents/DocumentButtons.h"
#include "framework/StandardMenu.h"
#include "gui/DialogResource.h"
#include "menus/translator/VeltoTranslator.h"
#include "templates/data/TemplateTables.h"
#include "templates/windows/TemplateCatalogue.h"

// DWFINDHEADFOOT itself is not registered, because its constructor needs the header flag; the two
// subclasses supply it and can be created from an owner alone.
TOLVARIN_REGISTER_CLASS(HFTEMPLATESHEADERS, VELTOFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(HFTEMPLATESFOOTERS, VELTOFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(DDMAINHEADFOOT, VELTOMAINHELPFILESCORE, QWidget)

namespace {

QString headFootText(const char* greek, const char* english) {
    return GNLANGUAGE == LANGUAGE_GREEK && !GLFORCEENGLISH ? QString::fromUtf8(greek) : QString::fromUtf8(english);
}

} // namespace

DWFINDHEADFOOT::DWFINDHEADFOOT(QWidget* owner, bool header) : VELTOFINDHELPFILES(owner), m_header(header), m_owner(owner) {
    // Must equal the name under which the record dialog is registered above, since it is found by
    // this text. Both kinds share the one dialog.
    SDIALOG = QStringLiteral("DDMAINHEADFOOT");
    if (GLSQLMODE) {
        if (header)
            INIT(std::unique_ptr<VELTOSQLTABLE>(new STPLHEAD));
        else
            INIT(std::unique_ptr<VELTOSQLTABLE>(new STPLFOOT));
    } else {
        // The casts give both branches of the conditional the same pointer type; two different
        // classes would not compile there.
        INIT(header ? static_cast<VELTODBSERVER*>(new DTPLHEAD) : static_cast<VELTODBSERVER*>(new DTPLFOOT));
    }
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    setWindowTitle(header ? headFootText("Headers Προτύπων Εγγράφων", "Documents Templates Headers")
                          : headFootText("Footers Προτύπων Εγγράφων", "Documents Templates Footers"));
}

void DWFINDHEADFOOT::PREPAREDETAILINFOARRAY() {
    // A header or footer a template still names stays.
    const QString column = m_header ? QStringLiteral("BaHeaderID") : QStringLiteral("BaFooterID");
    // The same reference is described twice, once for SQL and once for DBF, and the two must
    // agree. For a footer this gives column BaFooterID in SQL, and key BAFOOTERID with order 5 in
    // DBF.
    ADETAILINFORMATION = {{QStringLiteral("DocTmpl"), column, QString()}};
    DbfDetailDefinition templates;
    templates.tableClass = QStringLiteral("DOCTMPLDBF");
    templates.keyField = column.toUpper();
    templates.order = m_header ? 4 : 5;
    ADBFDETAILINFORMATION = {templates};
}

void DWFINDHEADFOOT::PRINTBUTTON() {
    const bool sql = GLSQLMODE;
    // The print dialog is created by name, and its class depends on the storage mode. The pointer
    // owns it, so it is deleted on return instead of staying with its parent until that closes.
    std::unique_ptr<QObject> made(ClassRegistry::create(
        sql ? QStringLiteral("DDWSQLPRINTHELPFILES") : QStringLiteral("DDWPRINTHELPFILES"), m_owner.data()));
    auto* dialog = qobject_cast<QDialog*>(made.get());
    if (!dialog)
        return;
    // The properties have to be set before the dialog runs, because runModal returns only when it
    // is over. For headers in DBF storage they name file DTplHead and index DTplHead1; SQL has no
    // index name.
    dialog->setProperty("CRPCAPTION", m_header ? headFootText("HEADERS ΠΡΟΤΥΠΩΝ ΕΓΓΡΑΦΩΝ", "DOCUMENTS TEMPLATES HEADERS")
                                               : headFootText("FOOTERS ΠΡΟΤΥΠΩΝ ΕΓΓΡΑΦΩΝ", "DOCUMENTS TEMPLATES FOOTERS"));
    dialog->setProperty("CFILE", sql ? (m_header ? QStringLiteral("STplHead") : QStringLiteral("STplFoot"))
                                     : (m_header ? QStringLiteral("DTplHead") : QStringLiteral("DTplFoot")));
    dialog->setProperty("CINDEX", sql ? QString() : (m_header ? QStringLiteral("DTplHead1") : QStringLiteral("DTplFoot1")));
    runModal(*dialog);
}

void DWFINDHEADFOOT::CLOSE() {
    // The base closes first, so the reload comes after its work is finished. As m_header is read
    // afterwards, the base must not delete the window on the spot.
    VELTOFINDHELPFILES::CLOSE();
    if (m_header)
        loadTemplateHeaderChoices();
    else
        loadTemplateFooterChoices();
}

DDMAINHEADFOOT::DDMAINHEADFOOT(QWidget* owner) : VELTOMAINHELPFILESCORE(owner) {
    setObjectName(QStringLiteral("DDMAINHEADFOOT"));
    DialogResource::build(this, QStringLiteral("DDMainHeadFoot"));
    // Stored in members inherited from the base class, which handles code and name; only the path
    // is this class's own.
    OSLECODE = DialogResource::control<QLineEdit>(this, QStringLiteral("BA_CODE"));
    OSLENAME = DialogResource::control<QLineEdit>(this, QStringLiteral("BA_NAME"));
    OTXTCODE = DialogResource::control<QLabel>(this, QStringLiteral("TXTCODE"));
    OTXTNAME = DialogResource::control<QLabel>(this, QStringLiteral("TXTNAME"));
    m_path = DialogResource::control<QLineEdit>(this, QStringLiteral("BA_PATH"));
    if (OSLECODE) {
        QFont bold = OSLECODE->font();
        bold.setBold(true);
        OSLECODE->setFont(bold);
        OSLECODE->setReadOnly(true);
    }
    // The user cannot type a path; it arrives through the link buttons, which are given this edit
    // as their file control. The edit must therefore be looked up before the buttons are made.
    m_path->setReadOnly(true);
    m_buttons = new VELTODOCBUTTONS(this, 107);
    m_buttons->OFILECONTROL = m_path;
    m_buttons->show();
    if (auto* open = DialogResource::control<QPushButton>(this, QStringLiteral("OPENBUTTON"))) {
        if (GLFORCEENGLISH || GNLANGUAGE == LANGUAGE_ENGLISH)
            open->setText(QStringLiteral("Path"));
        connect(open, &QPushButton::clicked, this, &DDMAINHEADFOOT::OPENBUTTON);
    }
    if (auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")))
        connect(ok, &QPushButton::clicked, this, [this] { OKBUTTON(); });
    if (auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")))
        connect(cancel, &QPushButton::clicked, this, [this] { CANCELBUTTON(); });
}

bool DDMAINHEADFOOT::POSTINIT(const QVariantList& parameters) {
    // If the base refuses to start, nothing more is set up and the refusal is passed on.
    if (!VELTOMAINHELPFILESCORE::POSTINIT(parameters))
        return false;
    // For action 3 nothing may be saved: OK and the link buttons are disabled besides the ordinary
    // controls, and the focus moves to Cancel.
    if (NUSERACTION == 3) {
        DISABLEALLCONTROLS();
        m_buttons->setEnabled(false);
        if (auto* ok = DialogResource::control<QPushButton>(this, QStringLiteral("OKBUTTON")))
            ok->setEnabled(false);
        if (auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON")))
            cancel->setFocus();
    }
    m_buttons->OFILECONTROL = m_path;
    return true;
}

QString DDMAINHEADFOOT::pathColumn() const {
    // Loading and saving both ask here, so they cannot use different columns in the same storage
    // mode.
    return GLSQLMODE ? QStringLiteral("BaPath") : QStringLiteral("F_PATH");
}

void DDMAINHEADFOOT::DATALOAD() {
    // DBF text fields are padded with blanks to their full width, hence the trimming. Without an
    // open DBF table the edit is left as it is.
    if (GLSQLMODE)
        m_path->setText(row().value(pathColumn()).toString().trimmed());
    else if (ODBFTABLE)
        m_path->setText(ODBFTABLE->fieldGet(pathColumn()).toString().trimmed());
}

void DDMAINHEADFOOT::DATASAVE(QHash<QString, QVariant>& values) {
    // Only adds the path to the values to be stored; the writing itself is not done here. An
    // emptied path is stored as "", which removes the link.
    values.insert(pathColumn(), m_path->text().trimmed());
}

void DDMAINHEADFOOT::OPENBUTTON() {
    // A record without a document, or with blanks alone in the path, makes the button do nothing.
    if (!m_path->text().trimmed().isEmpty())
        openTemplateDocument(m_path->text());
}
