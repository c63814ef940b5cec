#include "mail/SendEmailDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QString label(const char* greek, const char* english, const char* turkish) {
    return GLT({QString::fromUtf8(greek), QString::fromUtf8(english), QString::fromUtf8(turkish)});
}

} // namespace

VELTOSENDEMAILDIALOG::VELTOSENDEMAILDIALOG(QWidget* owner, bool useDefaultTexts)
    : QDialog(owner), m_useDefaultTexts(useDefaultTexts) {
    setWindowTitle(label("Αποστολή e-mail", "Send e-mail", "E-posta gönder"));
    m_to = lineEdit(this, "EMAIL_TO");
    m_cc = lineEdit(this, "EMAIL_CC");
    m_bcc = lineEdit(this, "EMAIL_BCC");
    m_subject = lineEdit(this, "EMAIL_SUBJECT");
    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("EMAIL_BODY"));
    m_attachments = new QLabel(this);
    m_attachments->setObjectName(QStringLiteral("ATTACHMENTS"));
    m_attachments->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(label("Προς:", "To:", "Kime:"), m_to);
    form->addRow(label("Κοιν.:", "Cc:", "Bilgi:"), m_cc);
    form->addRow(label("Κρυφή κοιν.:", "Bcc:", "Gizli bilgi:"), m_bcc);
    form->addRow(label("Θέμα:", "Subject:", "Konu:"), m_subject);
    form->addRow(label("Κείμενο:", "Body:", "Metin:"), m_body);
    form->addRow(label("Συνημμένα:", "Attachments:", "Ekler:"), m_attachments);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(label("Αποστολή", "Send", "Gönder"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBUTTON"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(label("Άκυρο", "Cancel", "İptal"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CANCELBUTTON"));
    QPushButton* save = buttons->addButton(
        label("Αποθήκευση θέματος και κειμένου", "Save subject and body", "Konu ve metni kaydet"),
        QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("SAVETOREGISTRYBUTTON"));
    connect(ok, &QPushButton::clicked, this, &VELTOSENDEMAILDIALOG::OKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &VELTOSENDEMAILDIALOG::SAVETOREGISTRYBUTTON);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(560, 420);
}

QString VELTOSENDEMAILDIALOG::EMAIL_TO() const {
    return m_to->text();
}
QString VELTOSENDEMAILDIALOG::EMAIL_CC() const {
    return m_cc->text();
}
QString VELTOSENDEMAILDIALOG::EMAIL_BCC() const {
    return m_bcc->text();
}
QString VELTOSENDEMAILDIALOG::EMAIL_SUBJECT() const {
    return m_subject->text();
}
QString VELTOSENDEMAILDIALOG::EMAIL_BODY() const {
    return m_body->toPlainText();
}
void VELTOSENDEMAILDIALOG::EMAIL_TO(const QString& value) {
    m_to->setText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_CC(const QString& value) {
    m_cc->setText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_BCC(const QString& value) {
    m_bcc->setText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_SUBJECT(const QString& value) {
    m_subject->setText(value);
}
void VELTOSENDEMAILDIALOG::EMAIL_BODY(const QString& value) {
    m_body->setPlainText(value);
}

void VELTOSENDEMAILDIALOG::setAttachmentCaption(const QString& caption) {
    m_attachments->setText(caption);
}

void VELTOSENDEMAILDIALOG::LOADFROMREGISTRY() {
    if (!m_useDefaultTexts)
        return;
    if (EMAIL_SUBJECT().isEmpty())
        EMAIL_SUBJECT(VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE)));
    if (EMAIL_BODY().isEmpty())
        EMAIL_BODY(VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE)));
}

void VELTOSENDEMAILDIALOG::SHOW() {
    m_ok = false;
    runModal(*this);
}

void VELTOSENDEMAILDIALOG::OKBUTTON() {
    m_ok = true;
    for (QLineEdit* edit : {m_to, m_cc, m_bcc, m_subject})
        edit->setText(edit->text().trimmed());
    m_body->setPlainText(m_body->toPlainText().trimmed());
    accept();
}

void VELTOSENDEMAILDIALOG::SAVETOREGISTRYBUTTON() {
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE), EMAIL_SUBJECT());
    VELTOSETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE), EMAIL_BODY());
}
