/*
 * Runs the modal dialog in which the user picks one way of getting a document, and returns the
 * resulting path. A click on a source button invokes the slot of the same name, which passes a
 * kind to EXECUTE; that checks the search folder, stores the file type and calls the source for
 * the kind. The sources hand their result to choose, which sets CSELECTEDFILE and LFILESELECTED,
 * and the set flag closes the dialog. The window works on its own copy of the search folders, read
 * from the shared ones while it is built.
 */
#include "documents/LinkChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "documents/DocumentPaths.h"
#include "documents/DocumentScanDialog.h"
#include "documents/LinkWays.h"
#include "documents/PathInput.h"
#include "documents/RecentFiles.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"

namespace {

// {button, its picture, the Greek caption of its text, the English one}
struct ChooserButton {
    // Serves both as the button's object name and as the name of the slot its click invokes, so a
    // rename has to cover the dialog resource, this table and the slot together.
    const char* button;
    const char* icon;
    const char* text;
    const char* greek;
    const char* english;
};
const ChooserButton kChooserButtons[] = {
    {"BUTTON_CONNECT_DISK", "ICON_DOC_CONNECT_DISK", "TEXT_CONNECT_DISK", "Υπόδειξη αρχείου", "Select file"},
    {"BUTTON_CONNECT_FOLDER", "ICON_DOC_CONNECT_FOLDER", "TEXT_CONNECT_FOLDER", "Υπόδειξη καταλόγου",
     "Select folder"},
    {"BUTTON_CONNECT_PASTE", "ICON_DOC_CONNECT_KEYBOARD", "TEXT_CONNECT_PASTE", "Πληκτρολόγηση", "Type in"},
    {"BUTTON_CONNECT_EMAIL_MSG", "ICON_DOC_CONNECT_EMAIL_MSG", "TEXT_CONNECT_EMAIL_MSG", "Outlook e-mail (.msg)",
     "Outlook e-mail (.msg)"},
    {"BUTTON_CONNECT_IMAGE", "ICON_DOC_CONNECT_IMAGE", "TEXT_CONNECT_IMAGE", "Εικόνα (.jpg)", "Picture (.jpg)"},
    {"BUTTON_CONNECT_PDF", "ICON_DOC_CONNECT_PDF", "TEXT_CONNECT_PDF", "Acrobat (.pdf)", "Acrobat (.pdf)"},
    {"BUTTON_CONNECT_EMAIL_EML", "ICON_DOC_CONNECT_EMAIL_EML", "TEXT_CONNECT_EMAIL_EML",
     "Outlook Express / Windows Mail (.eml)", "Outlook Express / Windows Mail (.eml)"},
    {"BUTTON_CONNECT_VIDEO", "ICON_DOC_CONNECT_VIDEO", "TEXT_CONNECT_VIDEO", "Video (.wmv, .avi)",
     "Video (.wmv, .avi)"},
    {"BUTTON_CONNECT_OTHER", "ICON_DOC_CONNECT_OTHER", "TEXT_CONNECT_OTHER", "Αλλο αρχείο τύπου",
     "Other file of type"},
    {"BUTTON_CONNECT_SCANNER", "SCANNER03_32X32", "TEXT_CONNECT_SCANNER",
     "Σάρωση, αποθήκευση και αυτόματη ονοματοδοσία εγγράφου (προυποθέτει την ύπαρξη σαρωτή)",
     "Document scaning, storing and auto naming \r(presupposes the existence of a scanner)"},
};

// The file types of the drop-down list, in their order.
const char* const kChooserTypes[] = {"*.*", "*.eml", "*.msg", "*.doc", "*.xls", "*.pdf", "*.pub", "*.tiff", "*.tif"};

} // namespace

VELTODOCSELECT::VELTODOCSELECT(QWidget* owner, const QVariantList& extra) : VELTODIALOG(owner) {
    DialogResource::build(this, QStringLiteral("VeltoDocSelect"));
    using DialogResource::control;
    m_type = control<QComboBox>(this, QStringLiteral("SEARCHFILETYPE"));
    for (const ChooserButton& b : kChooserButtons) {
        auto* button = control<QPushButton>(this, QLatin1String(b.button));
        // createIcon may give nothing; the button then stays without a picture and still works.
        if (auto icon = createIcon(QLatin1String(b.icon))) {
            button->setIcon(icon->icon);
            button->setIconSize(QSize(24, 24));
        }
        button->setToolTip(control<QLabel>(this, QLatin1String(b.text))->text());
        const QByteArray slot = QByteArray(b.button);
        // The slot is looked up by its name at the click, so the BUTTON_ methods must stay slots
        // or invokable. With the direct connection the slot, and any dialog it opens, finishes
        // before the click handler returns.
        connect(button, &QPushButton::clicked, this,
                [this, slot] { QMetaObject::invokeMethod(this, slot.constData(), Qt::DirectConnection); });
    }
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &VELTODOCSELECT::CANCELBUTTON);
    setWindowTitle(QStringLiteral("Σύνδεση εγγράφου"));
    POSTINIT();
    // QVariantList::value gives an invalid variant past the end, so a shorter list yields an empty
    // word and the identifier 0, which BUTTON_CONNECT_SCANNER refuses.
    CAUTOFILENAME = extra.value(0).toString();
    NMASTERID = extra.value(1).toLongLong();
    SETCAPTIONS();
    SETINITIALVALUES();
    control<QPushButton>(this, QStringLiteral("BUTTON_CONNECT_DISK"))->setFocus();
}

void VELTODOCSELECT::SETCAPTIONS() {
    using DialogResource::control;
    for (const ChooserButton& b : kChooserButtons) {
        auto* text = control<QLabel>(this, QLatin1String(b.text));
        text->setText(messageTextForScreen(greekOrEnglish(QString::fromUtf8(b.greek), QString::fromUtf8(b.english))));
        // The constructor took the tooltip from the label before this caption was set, so it is
        // copied again here.
        control<QPushButton>(this, QLatin1String(b.button))->setToolTip(text->text());
    }
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Link a document"));
    control<QGroupBox>(this, QStringLiteral("GB_DISK"))->setTitle(QStringLiteral("Select from disk"));
    control<QGroupBox>(this, QStringLiteral("GB_SAVED"))->setTitle(QStringLiteral("Select from recently saved files"));
    control<QGroupBox>(this, QStringLiteral("GB_SCANNER"))->setTitle(QStringLiteral("Auto import document from Scanner"));
    control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
}

void VELTODOCSELECT::SETINITIALVALUES() {
    // The list is filled before REGISTRYLOAD because setSEARCHFILETYPE looks the stored mask up
    // among these entries.
    for (const char* type : kChooserTypes)
        m_type->addItem(QLatin1String(type));
    REGISTRYLOAD();
}

QString VELTODOCSELECT::SEARCHFILETYPE() const {
    return m_type->currentText();
}

// findText compares the whole text with letter case: "*.pdf" selects index 5 of the list, while
// "*.PDF" or "*.txt" is not found and goes into the edit line, without becoming a new entry of the
// list.
void VELTODOCSELECT::setSEARCHFILETYPE(const QString& mask) {
    const int index = m_type->findText(mask);
    if (index >= 0)
        m_type->setCurrentIndex(index);
    else
        m_type->setEditText(mask);
}

void VELTODOCSELECT::REGISTRYLOAD() {
    setSEARCHFILETYPE(VELTOGETSTRREGISTRYVALUE(QStringLiteral("DefaultDocType"), QStringLiteral("*.*"), QStringLiteral("*.*")));
    const DocumentFolders& folders = AppDocumentFolders();
    // The three CSEARCH members are references into m_searchFolders, so these assignments fill the
    // structure that the folder checks and the recent-files search read.
    CSEARCHDOCUMENTSDIRECTORY = VELTOADDBACKSLASHTOPATHNAME(folders.documents);
    CSEARCHEMAILSDIRECTORY = folders.emails;
    CSEARCHSCANNEDDOCUMENTSDIRECTORY = folders.scanned;
}

void VELTODOCSELECT::REGISTRYSAVE() {
    VELTOSETSTRREGISTRYVALUE(QStringLiteral("DefaultDocType"), SEARCHFILETYPE().trimmed());
}

bool VELTODOCSELECT::DATAVALIDATION_SEARCHDIRECTORY(int kind) {
    return searchFolderGiven(kind, m_searchFolders);
}

bool VELTODOCSELECT::CONFIRM_VALIDFOLDER(int kind) {
    return confirmSearchFolder(this, kind, m_searchFolders);
}

void VELTODOCSELECT::UPDATEGENERALSETTINGS(int) {
    // confirmSearchFolder keeps the folder where the edition keeps it.
}

// A source that was cancelled leaves LFILESELECTED false, so the chooser stays open for another
// way. The slots in the header pass plain numbers, for example 7 for PDF, so the LINK constants
// must keep matching them.
void VELTODOCSELECT::EXECUTE(int kind) {
    // Kinds that search no folder skip the check. Editions with document settings and an
    // application identifier up to 2 may ask for a missing folder and go on; the others are told
    // to set it first. A refusal ends here, before anything is stored.
    if (linkKindNeedsFolder(kind) &&
        !(VELTOAPPHASDOCSETTINGSANDTOOLS() && AppSettings.applicationId <= 2 ? CONFIRM_VALIDFOLDER(kind)
                                                                             : DATAVALIDATION_SEARCHDIRECTORY(kind)))
        return;
    // Saved before the source runs, so the file type is remembered even when the user then cancels
    // the picker.
    REGISTRYSAVE();
    switch (kind) {
    case LINK_ACTIVE_WORD:
        SELECTFILELASTOPENED();
        break;
    case LINK_OPEN_OFFICE:
        SELECTFILEFROMOPENED();
        break;
    case LINK_EMAIL_MSG:
    case LINK_EMAIL_EML:
    case LINK_IMAGE:
    case LINK_VIDEO:
    case LINK_PDF:
    case LINK_OTHER:
        SELECTFILELASTSAVED(kind);
        break;
    case LINK_DISK_FILE:
        SELECTFILEDIRECT();
        break;
    case LINK_DISK_FOLDER:
        SELECTFOLDER();
        break;
    case LINK_SCANNER:
        SCANDOCUMENT();
        break;
    case LINK_TYPED:
        PASTEPATH();
        break;
    default:
        break;
    }
    if (LFILESELECTED)
        accept();
}

// An empty stored form means that no path was obtained; the method then returns without touching
// the flag, which keeps EXECUTE from closing the dialog.
void VELTODOCSELECT::choose(const QString& path) {
    const QString stored = canonicalDocumentPath(path);
    if (stored.isEmpty())
        return;
    CSELECTEDFILE = stored;
    LFILESELECTED = true;
}

void VELTODOCSELECT::SELECTFILELASTSAVED(int kind) {
    QString type;
    const RecentFilesSearch search = recentFilesOfKind(kind, m_searchFolders, SEARCHFILETYPE(), &type);
    // The text "10" is handed on beside the search, whose own limit recentFilesOfKind sets as the
    // number 10; change both together.
    choose(selectRecentFile(this, search, type, QStringLiteral("10")));
}

void VELTODOCSELECT::SELECTFILELASTOPENED() {
    choose(VELTOSELECTFILELASTOPENED(this));
}

void VELTODOCSELECT::SELECTFILEFROMOPENED() {
    choose(VELTOSELECTFILEFROMOPENED(this));
}

void VELTODOCSELECT::SELECTFILEDIRECT() {
    choose(pickDocumentFile(this, CSEARCHDOCUMENTSDIRECTORY));
}

void VELTODOCSELECT::SELECTFOLDER() {
    choose(pickDocumentFolder(this, CSEARCHDOCUMENTSDIRECTORY));
}

void VELTODOCSELECT::SCANDOCUMENT() {
    choose(scanDocumentFor(this, CAUTOFILENAME, NMASTERID));
}

void VELTODOCSELECT::PASTEPATH() {
    DDPATHINPUT input(this);
    runModal(input);
    // This PASTEPATH belongs to the input dialog and gives its path; it is not a call of this
    // method.
    if (input.LOKPRESSED)
        choose(input.PASTEPATH());
}

// A scan needs a master record, so the identifier 0 brings a message instead of a scan and the
// chooser stays open.
void VELTODOCSELECT::BUTTON_CONNECT_SCANNER() {
    if (NMASTERID == 0) {
        VELTOSHOWNODOCMASTERIDMESSAGE(CAUTOFILENAME);
        return;
    }
    EXECUTE(LINK_SCANNER);
}

void VELTODOCSELECT::CANCELBUTTON() {
    reject();
}

QString VELTOSELECTFILEMORE(QWidget* owner, const QString& entity, qint64 masterId) {
    if (owner)
        owner->setCursor(Qt::WaitCursor);
    // The wait cursor covers just the building of the dialog; it is taken back before the modal
    // loop, where the user has to work. The chooser lives on the stack, so its result is copied
    // out before it is destroyed.
    VELTODOCSELECT chooser(owner, {entity, masterId});
    if (owner)
        owner->unsetCursor();
    runModal(chooser);
    return chooser.LFILESELECTED ? chooser.CSELECTEDFILE : QString();
}
