/*
 * Runs the compose window on controls that a dialog resource creates and that are looked up by
 * name at each use. The five texts live in the text fields alone; the getter and setter pairs that
 * share a name go through edit(), and the other methods build on those pairs. LREGISTRY, fixed by
 * the constructor, decides whether saved texts are loaded and whether the save button works.
 * OKBUTTON sets LOKPRESSED and leaves trimmed copies in the CEMAIL_ members, while the fields keep
 * their text as typed.
 */
#include "mail/SendEmailDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "gui/DialogResource.h"
#include "gui/ThemeIcon.h"
#include "menus/translator/VeltoTranslator.h"

VELTOSENDEMAILDIALOG::VELTOSENDEMAILDIALOG(QWidget* owner, bool useDefaultTexts)
    : QDialog(owner), LREGISTRY(useDefaultTexts) {
    setObjectName(QStringLiteral("VELTOSENDEMAILDIALOG"));
    // Creates the controls, so it has to come before the lookups below; the text fields and
    // buttons are used without a null test and must exist in the resource.
    DialogResource::build(this, QStringLiteral("VeltoSendEmailDialog"));
    setWindowTitle(greekOrEnglish(QStringLiteral("Αποστολή e-mail"), QStringLiteral("Send e-mail")));
    for (const char* name : {"EMAIL_TO", "EMAIL_CC", "EMAIL_BCC", "EMAIL_SUBJECT", "EMAIL_TEXT"}) {
        QPlainTextEdit* field = edit(name);
        // Enter starts a new line; Tab goes on to the next control.
        field->setTabChangesFocus(true);
        // With the bar always there, the width of the text does not jump when it outgrows the
        // field.
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Changing a copy of the field's own font keeps its family and size and adds only the weight.
    QFont bold = edit("EMAIL_SUBJECT")->font();
    bold.setBold(true);
    edit("EMAIL_SUBJECT")->setFont(bold);
    for (const char* name :
         {"FIXEDTEXT1", "FIXEDTEXT4", "FIXEDTEXT3", "FIXEDTEXT2", "FIXEDTEXT5", "FIXEDTEXT7"}) {
        // Unlike the text fields, a caption missing from the resource is simply passed over.
        if (auto* label = DialogResource::control<QLabel>(this, QLatin1String(name))) {
            QFont underlined = label->font();
            underlined.setUnderline(true);
            label->setFont(underlined);
        }
    }
    m_attachments = DialogResource::control<QLabel>(this, QStringLiteral("ATTACHEDFILES"));
    // A label does not normally paint its own background, so the Highlight colour needs this.
    // Palette roles instead of fixed colours keep the caption in step with the desktop theme.
    m_attachments->setAutoFillBackground(true);
    m_attachments->setForegroundRole(QPalette::HighlightedText);
    m_attachments->setBackgroundRole(QPalette::Highlight);
    m_attachments->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const auto button = [this](const char* name) {
        return DialogResource::control<QPushButton>(this, QLatin1String(name));
    };
    button("CLEARBUTTON")->setIcon(themeIcon(QStringLiteral("edit-clear")));
    button("CLEARBUTTON")->setToolTip(greekOrEnglish(QStringLiteral("Καθαρισμός θέματος και κειμένου"),
                                                     QStringLiteral("Clear subject and body")));
    QFont boldButton = button("OKBUTTON")->font();
    boldButton.setBold(true);
    button("OKBUTTON")->setFont(boldButton);
    connect(button("OKBUTTON"), &QPushButton::clicked, this, &VELTOSENDEMAILDIALOG::OKBUTTON);
    connect(button("CANCELBUTTON"), &QPushButton::clicked, this,
            &VELTOSENDEMAILDIALOG::CANCELBUTTON);
    connect(button("CLEARBUTTON"), &QPushButton::clicked, this, &VELTOSENDEMAILDIALOG::CLEARBUTTON);
    connect(button("SAVETOREGISTRYBUTTON"), &QPushButton::clicked, this,
            &VELTOSENDEMAILDIALOG::SAVETOREGISTRYBUTTON);
    if (translatorWanted())
        VELTOTRANSLATOR(this).REPLACECAPTIONS();
    // Comes last because it needs the built controls. It runs before the caller can set a field,
    // so clearing Cc and Bcc there loses nothing.
    POSTINIT();
}

void VELTOSENDEMAILDIALOG::POSTINIT() {
    EMAIL_CC(QString());
    EMAIL_BCC(QString());
    LOKPRESSED = false;
    // Without the registry switch the button stays disabled, so the saved texts cannot be changed
    // from this dialog.
    DialogResource::control<QPushButton>(this, QStringLiteral("SAVETOREGISTRYBUTTON"))
        ->setEnabled(LREGISTRY);
    edit("EMAIL_SUBJECT")->setFocus();
    edit("EMAIL_SUBJECT")->moveCursor(QTextCursor::Start);
}

// The getters are const but the lookup wants a non-const parent, hence the cast. The name must be
// that of a QPlainTextEdit in the resource.
QPlainTextEdit* VELTOSENDEMAILDIALOG::edit(const char* name) const {
    return DialogResource::control<QPlainTextEdit>(const_cast<VELTOSENDEMAILDIALOG*>(this),
                                                   QLatin1String(name));
}

// Like the other four getters, returns the text as displayed: untrimmed and possibly with line
// breaks, which the address cleaner takes as separators.
QString VELTOSENDEMAILDIALOG::EMAIL_TO() const {
    return edit("EMAIL_TO")->toPlainText();
}
QString VELTOSENDEMAILDIALOG::EMAIL_CC() const {
    return edit("EMAIL_CC")->toPlainText();
}
QString VELTOSENDEMAILDIALOG::EMAIL_BCC() const {
    return edit("EMAIL_BCC")->toPlainText();
}
QString VELTOSENDEMAILDIALOG::EMAIL_SUBJECT() const {
    return edit("EMAIL_SUBJECT")->toPlainText();
}
QString VELTOSENDEMAILDIALOG::EMAIL_TEXT() const {
    return edit("EMAIL_TEXT")->toPlainText();
}
// As in the other setters, setPlainText() replaces the whole text and drops the undo history, so
// the user cannot undo back to the earlier content.
void VELTOSENDEMAILDIALOG::EMAIL_TO(const QString& value) {
    edit("EMAIL_TO")->setPlainText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_CC(const QString& value) {
    edit("EMAIL_CC")->setPlainText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_BCC(const QString& value) {
    edit("EMAIL_BCC")->setPlainText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_SUBJECT(const QString& value) {
    edit("EMAIL_SUBJECT")->setPlainText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_TEXT(const QString& value) {
    edit("EMAIL_TEXT")->setPlainText(value);
}

void VELTOSENDEMAILDIALOG::SETEMAILDATA(const QString& to, const QString& cc, const QString& bcc,
                                        const QString& subject, const QString& body) {
    EMAIL_TO(to);
    EMAIL_CC(cc);
    EMAIL_BCC(bcc);
    EMAIL_SUBJECT(subject);
    EMAIL_TEXT(body);
}

// Display only: the dialog never holds the attachment paths, which stay with the caller.
void VELTOSENDEMAILDIALOG::setAttachmentCaption(const QString& caption) {
    m_attachments->setText(caption);
}

void VELTOSENDEMAILDIALOG::LOADFROMREGISTRY() {
    if (!LREGISTRY)
        return;
    // The saved texts stand in only for what the caller left empty.
    const QString subject = VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE));
    const QString body = VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE));
    // Each field is judged alone: with subject "Results" and an empty body, the subject stays and
    // the body takes its saved text. A single blank already counts as filled.
    if (EMAIL_SUBJECT().isEmpty())
        EMAIL_SUBJECT(subject);
    if (EMAIL_TEXT().isEmpty())
        EMAIL_TEXT(body);
}

void VELTOSENDEMAILDIALOG::SHOW() {
    // Returns once the dialog is closed; its result is not used, so the caller learns the outcome
    // from LOKPRESSED.
    runModal(*this);
}

void VELTOSENDEMAILDIALOG::OKBUTTON() {
    // Set before accept() ends the modal run, because the caller reads it right afterwards.
    LOKPRESSED = true;
    CEMAIL_TO = EMAIL_TO().trimmed();
    CEMAIL_CC = EMAIL_CC().trimmed();
    CEMAIL_BCC = EMAIL_BCC().trimmed();
    CEMAIL_SUBJECT = EMAIL_SUBJECT().trimmed();
    CEMAIL_TEXT = EMAIL_TEXT().trimmed();
    accept();
}

void VELTOSENDEMAILDIALOG::CANCELBUTTON() {
    // LOKPRESSED keeps the false that POSTINIT gave it, which is how the caller recognizes a
    // cancel.
    reject();
}

void VELTOSENDEMAILDIALOG::CLEARBUTTON() {
    // The addresses and the saved default texts are left alone; only the two displayed texts go.
    EMAIL_SUBJECT(QString());
    EMAIL_TEXT(QString());
    edit("EMAIL_SUBJECT")->setFocus();
}

void VELTOSENDEMAILDIALOG::SAVETOREGISTRYBUTTON() {
    // Saving neither sends nor closes. An empty field overwrites its saved text with an empty one,
    // and VELTOSENDEMAIL reads these same two values when it runs without the dialog.
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE), EMAIL_SUBJECT().trimmed());
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE), EMAIL_TEXT().trimmed());
}
