/*
 * Lets the user edit the search folders for documents and e-mails and stores them together. The
 * constructor fills two alike rows from the shared folders, each with an edit line and a button
 * that opens the folder dialog. OKBUTTON checks both lines before it saves either, and closes the
 * dialog after saving; leaving by Exit stores nothing. The path change tool runs as a modal dialog
 * of its own on top of this one.
 */
#include "documents/LocalSettingsDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "documents/DocumentPaths.h"
#include "documents/PathChangeTool.h"
#include "gui/TextLimit.h"

TOLVARIN_REGISTER_CLASS(DLGLOCALSETTINGS, QDialog, QWidget)

DLGLOCALSETTINGS::DLGLOCALSETTINGS(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("DLGLOCALSETTINGS"));
    setWindowTitle(greekOrEnglish(QStringLiteral("Τοπικές Ρυθμίσεις"), QStringLiteral("Local Settings")));
    auto* form = new QFormLayout;
    // Builds one row and returns its edit line. The button's object name is derived from the
    // line's: "DOCSEARCHFOLDER" gives "DOCSEARCHFOLDERBUTTON".
    const auto folderRow = [this, form](const char* name, const QString& caption, const QString& value) {
        auto* edit = new QLineEdit(value, this);
        edit->setObjectName(QLatin1String(name));
        limitTextLength(edit, kMaxDocumentPathLength);
        edit->setMinimumWidth(360);
        auto* choose = new QPushButton(QStringLiteral("..."), this);
        choose->setObjectName(QLatin1String(name) + QStringLiteral("BUTTON"));
        choose->setFixedWidth(28);
        // The folder dialog starts from what the line holds now, even if it was just typed. The
        // captured pointer stays valid because the line and the button are both children of this
        // dialog.
        connect(choose, &QPushButton::clicked, this, [this, edit] {
            const QString chosen = VELTOSELECTDIR(this, QString(), edit->text().trimmed());
            // An empty result means no choice was made, and the typed text is kept.
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(choose);
        form->addRow(caption, row);
        return edit;
    };
    const DocumentFolders& folders = AppDocumentFolders();
    m_documents = folderRow("DOCSEARCHFOLDER",
                            greekOrEnglish(QStringLiteral("Κατάλογος Αναζήτησης Εγγράφων"),
                                           QStringLiteral("Documents Search Folder")),
                            folders.documents);
    m_emails = folderRow("EMAILSEARCHFOLDER",
                         greekOrEnglish(QStringLiteral("Κατάλογος Αναζήτησης E-mail"),
                                        QStringLiteral("E-mail Search Folder")),
                         folders.emails);
    auto* tool = new QPushButton(greekOrEnglish(QStringLiteral("Εργαλείο Αλλαγής Path Εγγράφων..."),
                                                QStringLiteral("Documents Path Change Tool...")),
                                 this);
    tool->setObjectName(QStringLiteral("PATHCHANGETOOLBUTTON"));
    connect(tool, &QPushButton::clicked, this, &DLGLOCALSETTINGS::PATHCHANGETOOLBUTTON);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBUTTON"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(greekOrEnglish(QStringLiteral("Εξοδος"), QStringLiteral("Exit")),
                                      QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CANCELBUTTON"));
    // The button's own click is connected, and the accepted signal of the box is left alone, so
    // that OKBUTTON decides whether the dialog closes.
    connect(ok, &QPushButton::clicked, this, &DLGLOCALSETTINGS::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    // The form was created without a parent; adding it here hands it over to the dialog's layout.
    layout->addLayout(form);
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(tool);
    toolRow->addStretch();
    layout->addLayout(toolRow);
    layout->addWidget(buttons);
}

void DLGLOCALSETTINGS::OKBUTTON() {
    // The first wrong line stops the loop, gets the focus and leaves the dialog open. Since
    // nothing is saved until both have passed, a wrong e-mail folder also holds back a changed
    // documents folder.
    for (QLineEdit* edit : {m_documents, m_emails}) {
        const QString folder = edit->text().trimmed();
        // Empty has to be let through explicitly, because isDir is false for an empty path; it
        // means that no folder is set.
        if (folder.isEmpty() || QFileInfo(folder).isDir())
            continue;
        MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή"), QStringLiteral("Caution")),
               greekOrEnglish(QStringLiteral("Ο φάκελος που έχετε ορίσει δεν υπάρχει."),
                              QStringLiteral("The folder does not exist.")),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
        edit->setFocus();
        return;
    }
    // An empty folder is kept empty and does not go through canonicalDocumentPath; another one is
    // stored in the same form as document paths.
    const auto stored = [](QLineEdit* edit) {
        const QString folder = edit->text().trimmed();
        return folder.isEmpty() ? folder : canonicalDocumentPath(folder);
    };
    saveDocumentFolders(stored(m_documents), stored(m_emails));
    accept();
}

// The tool lives on the stack and is gone when runModal returns. What it changes are stored
// document paths, not the two folders edited here.
void DLGLOCALSETTINGS::PATHCHANGETOOLBUTTON() {
    DLGDOCPATHCHANGETOOL tool(this);
    runModal(tool);
}
