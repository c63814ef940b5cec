/*
 * Turns typed or pasted text into a path that a caller can pick up after the dialog closes. The
 * constructor builds the layout, binds the edit and the two buttons and starts with the OK flag
 * down; OK runs the validation, and only a pass raises the flag and accepts. The check trims its
 * own copy, so PASTEPATH still returns the text as typed, outer blanks included. The second class
 * only lays out its panel and puts pictures on two buttons.
 */
#include "documents/PathInput.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "documents/DocumentPaths.h"
#include "gui/DialogResource.h"
#include "gui/IconClasses.h"
#include "gui/TextLimit.h"

TOLVARIN_REGISTER_CLASS(DDPATHINPUT, VELTODIALOG, QWidget)
TOLVARIN_REGISTER_CLASS(VELTODOCSELECTDUMMY, QDialog, QWidget)

DDPATHINPUT::DDPATHINPUT(QWidget* owner) : VELTODIALOG(owner) {
    // Must come first: the lookups below find by name the controls that this call creates.
    DialogResource::build(this, QStringLiteral("DDPathInput"));
    using DialogResource::control;
    m_path = control<QLineEdit>(this, QStringLiteral("PASTEPATH"));
    // Blanks around a path are not part of it: the edit takes a pasted path
    // whole (within the longest path the system has) and the check at OK
    // counts the trimmed path against the column's width.
    limitTextLength(m_path, kMaxTypedPathLength);
    connect(control<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &DDPATHINPUT::OKBUTTON);
    connect(control<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &DDPATHINPUT::CANCELBUTTON);
    POSTINIT();
    LOKPRESSED = false;
    m_path->clear();
    SETCAPTIONS();
    m_path->setFocus();
}

void DDPATHINPUT::SETCAPTIONS() {
    // Outside forced English the captions that came with the layout stay as they are.
    if (!GLFORCEENGLISH)
        return;
    setWindowTitle(QStringLiteral("Select file"));
    DialogResource::control<QGroupBox>(this, QStringLiteral("GROUPBOX1"))
        ->setTitle(QStringLiteral("Type in or paste file path"));
}

QString DDPATHINPUT::PASTEPATH() const {
    return m_path->text();
}

void DDPATHINPUT::setPASTEPATH(const QString& path) {
    m_path->setText(path);
}

bool DDPATHINPUT::DATAVALIDATION() {
    const QString text = m_path->text().trimmed();
    // Doubles as the result: still empty after the tests means the path passed, otherwise it is
    // the message to show.
    QString failure;
    if (text.isEmpty()) {
        failure = greekOrEnglish(QStringLiteral("Πρέπει να συμπληρώσετε τη διαδρομή του αρχείου."),
                                 QStringLiteral("You have to set the file path."));
    } else if (documentPathLength(text) > kMaxDocumentPathLength) {
        // This case has its own message, so it returns here rather than falling through to the
        // common box. Length is tested before the disk is asked about the path.
        VELTOSHOWINVALIDDOCNAMELENGTHMESSAGE(text);
        m_path->setFocus();
        return false;
    } else if (VELTOGETFILEEXTENSION(VELTOEXTRACTFILENAME(text)).isEmpty()) {
        // No extension: a folder, with or without its closing separator.
        if (!QFileInfo(text).isDir())
            failure = greekOrEnglish(QStringLiteral("Ο φάκελος που έχετε ορίσει δεν υπάρχει."),
                                     QStringLiteral("The folder does not exist."));
    } else if (!QFileInfo(text).isFile()) {
        // isFile is false for a folder as well as for a missing name.
        failure = greekOrEnglish(QStringLiteral("Το αρχείο που έχετε ορίσει δεν υπάρχει."),
                                 QStringLiteral("The file does not exist."));
    }
    if (failure.isEmpty())
        return true;
    MSGBOX(greekOrEnglish(QStringLiteral("Προσοχή!"), QStringLiteral("Warning!")), failure, QStringLiteral("!"),
           QStringLiteral("O"), 1, true);
    m_path->setFocus();
    return false;
}

void DDPATHINPUT::OKBUTTON() {
    if (!DATAVALIDATION())
        return;
    // Raised before accept(), so whoever reacts to the dialog's closing already sees it.
    LOKPRESSED = true;
    accept();
}

void DDPATHINPUT::CANCELBUTTON() {
    LOKPRESSED = false;
    reject();
}

VELTODOCSELECTDUMMY::VELTODOCSELECTDUMMY(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("VeltoDocSelectDummy"));
    const std::pair<const char*, const char*> pictures[] = {{"BUTTON_CONNECT_WORD", "ICON_DOC_CONNECT_WORD"},
                                                            {"BUTTON_CONNECT_OFFICE", "ICON_DOC_CONNECT_OFFICE"}};
    // An icon that cannot be made, or a button the layout lacks, is passed over.
    for (const auto& [button, icon] : pictures)
        if (auto made = createIcon(QLatin1String(icon)))
            if (auto* push = DialogResource::control<QPushButton>(this, QLatin1String(button))) {
                push->setIcon(made->icon);
                push->setIconSize(QSize(24, 24));
            }
}
