/*
 * Builds one mail message from address strings, texts and attachment paths and hands it to the
 * mail layer. VELTOSENDEMAIL gathers the input from its arguments, the saved texts or the compose
 * dialog, cleans the three address lists and goes on through VELTOSENDOUTLOOKEMAIL.
 * VELTOSENDMAPIEMAIL is a second entrance that wraps its send in a log-on and a log-off. Both meet
 * in deliver(), which shows its own failure messages, so its callers only pass the outcome on. The
 * numbers of the open sessions sit in one static set that the session functions share.
 */
#include "mail/SendEmail.h"

#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include "core/Globals.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"
#include "mail/EmailFinalizer.h"
#include "mail/SendEmailDialog.h"
#include "platform/mail/DesktopMailClient.h"
#include "platform/mail/MailSender.h"

namespace {

constexpr int kMaxDirectRecipients = 100;
constexpr int kMaxDirectAttachments = 100;

void showSendFailure(const QString& reason) {
    MSGBOX(
        GLT({QStringLiteral("Αποστολή e-mail"), QStringLiteral("Sending e-mail"),
             QStringLiteral("E-posta gönderimi")}),
        GLT({QStringLiteral("Το e-mail δεν στάλθηκε."), QStringLiteral("The e-mail was not sent."),
             QStringLiteral("E-posta gönderilemedi.")}) +
            QLatin1Char('\r') + reason,
        QStringLiteral("!"));
}

// Sends through the configured route; missing attachment files are left out.
bool deliver(const QString& subject, const QString& body, const QStringList& to,
             const QStringList& cc, const QStringList& bcc, const QStringList& attachments) {
    MailMessage message;
    message.subject = subject;
    message.body = body;
    message.to = to;
    message.cc = cc;
    message.bcc = bcc;
    // isFile() is false for a directory as well as for a missing path; the message goes on without
    // that entry.
    for (const QString& path : attachments)
        if (QFileInfo(path).isFile())
            message.attachments << path;
    const SmtpSettings smtp = smtpSettingsFromRegistry();
    if (smtp.configured()) {
        message.from = VELTOGETSTRREGISTRYVALUE(QLatin1String(SMTP_FROM_VALUE)).trimmed();
        if (message.from.isEmpty() && smtp.user.contains(QLatin1Char('@')))
            message.from = smtp.user.trimmed();
        if (message.from.isEmpty()) {
            showSendFailure(GLT({QStringLiteral("Δεν έχει οριστεί διεύθυνση αποστολέα."),
                                 QStringLiteral("No sender address is set."),
                                 QStringLiteral("Gönderen adresi tanımlı değil.")}));
            return false;
        }
        // Asked on the SMTP route only: in a mail client the user can still type a recipient. One
        // address in any of the three lists is enough, so a message with Bcc alone passes.
        if (to.isEmpty() && cc.isEmpty() && bcc.isEmpty()) {
            showSendFailure(
                GLT({QStringLiteral("Δεν υπάρχει παραλήπτης."),
                     QStringLiteral("There is no recipient."), QStringLiteral("Alıcı yok.")}));
            return false;
        }
    }
    const MailResult result = sendMail(message, smtp);
    if (!result.ok)
        showSendFailure(result.error);
    return result.ok;
}

} // namespace

// Fills the server and the user only; deliver() reads the sender separately. Trimming turns a
// stored value of blanks into an empty one.
SmtpSettings smtpSettingsFromRegistry() {
    SmtpSettings settings;
    settings.server = VELTOGETSTRREGISTRYVALUE(QLatin1String(SMTP_SERVER_VALUE)).trimmed();
    settings.user = VELTOGETSTRREGISTRYVALUE(QLatin1String(SMTP_USER_VALUE)).trimmed();
    return settings;
}

// Repeats are dropped, but the unsubscribe table is not asked, so an unsubscribed address stays in
// the list.
QString FINALIZEEMAILSTRING(const QString& addressList) {
    return VELTOEMAILFINALIZER().FINALIZE(addressList, false, nullptr, true);
}

QStringList FINALIZEEMAILSTRING2ARRAY(const QString& addressList) {
    QStringList addresses;
    for (const QString& address : FINALIZEEMAILSTRING(addressList).split(QLatin1Char(',')))
        if (!address.trimmed().isEmpty())
            addresses << address.trimmed();
    return addresses;
}

bool VELTOSENDOUTLOOKEMAIL(const QString& subject, const QString& body, const QStringList& to,
                           const QStringList& cc, const QStringList& bcc,
                           const QStringList& attachments) {
    return deliver(subject, body, to, cc, bcc, attachments);
}

namespace {

// Created at first use and kept until the program ends. Nothing locks this set or the counter in
// MAPILOGON, so the session functions belong on one thread.
QSet<quint64>& mapiSessions() {
    static QSet<quint64> sessions;
    return sessions;
}

// Whether the mail layer has a route: an SMTP server, else a mail client.
bool mailRouteExists() {
    if (smtpSettingsFromRegistry().configured())
        return true;
    // A bare program name is searched for in PATH; the second test accepts a path to the program
    // file itself.
    const QString client = DesktopMailClient::program();
    return !QStandardPaths::findExecutable(client).isEmpty() || QFileInfo(client).isExecutable();
}

} // namespace

// Opens no connection: it only checks that a route exists and hands out a number. Numbers count up
// from 1 and a closed one is not handed out again, so 0 is no valid session. On failure *session
// keeps its old value.
int MAPILOGON(quint64* session) {
    static quint64 next = 0;
    if (!session || !mailRouteExists())
        return MAPI_E_LOGIN_FAILURE;
    *session = ++next;
    mapiSessions().insert(*session);
    return MAPI_SUCCESS;
}

int MAPISENDMAIL(quint64 session, const QString& subject, const QString& body, const QStringList& to,
                 const QStringList& attachments) {
    // The session is checked before the limits, and nothing is sent when a check fails. Exactly
    // 100 recipients pass; 101 return MAPI_E_TOO_MANY_RECIPIENTS.
    if (!mapiSessions().contains(session))
        return MAPI_E_INVALID_SESSION;
    if (to.size() > kMaxDirectRecipients)
        return MAPI_E_TOO_MANY_RECIPIENTS;
    if (attachments.size() > kMaxDirectAttachments)
        return MAPI_E_TOO_MANY_FILES;
    return deliver(subject, body, to, {}, {}, attachments) ? MAPI_SUCCESS : MAPI_E_FAILURE;
}

int MAPILOGOFF(quint64 session) {
    // remove() tells whether the number was in the set, so a second log-off of the same session
    // returns MAPI_E_INVALID_SESSION.
    return mapiSessions().remove(session) ? MAPI_SUCCESS : MAPI_E_INVALID_SESSION;
}

int openMapiSessions() {
    return int(mapiSessions().size());
}

bool VELTOSENDMAPIEMAIL(const QString& subject, const QString& body, const QStringList& to,
                        const QStringList& attachments) {
    // Checked here ahead of the log-on so that the user reads the limits; MAPISENDMAIL would
    // answer with a code and no message.
    if (to.size() > kMaxDirectRecipients || attachments.size() > kMaxDirectAttachments) {
        showSendFailure(GLT({QStringLiteral("Το πολύ 100 παραλήπτες και 100 συνημμένα."),
                             QStringLiteral("At most 100 recipients and 100 attachments."),
                             QStringLiteral("En çok 100 alıcı ve 100 ek.")}));
        return false;
    }
    quint64 session = 0;
    if (MAPILOGON(&session) != MAPI_SUCCESS) {
        showSendFailure(GLT({QStringLiteral("Δεν έχει οριστεί διακομιστής SMTP και δεν βρέθηκε πρόγραμμα e-mail."),
                             QStringLiteral("No SMTP server is set and no mail program was found."),
                             QStringLiteral("SMTP sunucusu tanımlı değil ve e-posta programı bulunamadı.")}));
        return false;
    }
    const int sent = MAPISENDMAIL(session, subject, body, to, attachments);
    // Logging off before the result is looked at closes the session after a failed send too. Such
    // a failure needs no message here, since deliver() has shown it.
    MAPILOGOFF(session);
    return sent == MAPI_SUCCESS;
}

bool VELTOSENDEMAIL(bool showDialog, bool useDefaultTexts, QString subject, QString body,
                    QString to, QString cc, QString bcc, const QStringList& attachments) {
    QStringList names;
    // The caption lists bare file names; the full paths travel separately and reach the message
    // unchanged.
    for (const QString& path : attachments)
        names << QFileInfo(path).fileName().trimmed();
    const QString attachmentCaption = names.join(QStringLiteral("; "));

    bool passedOn = true;
    if (showDialog) {
        VELTOSENDEMAILDIALOG dialog(GOMAINWINDOW, useDefaultTexts);
        dialog.EMAIL_TO(to);
        dialog.EMAIL_CC(cc);
        dialog.EMAIL_BCC(bcc);
        dialog.EMAIL_SUBJECT(subject);
        dialog.EMAIL_TEXT(body);
        dialog.setAttachmentCaption(attachmentCaption);
        // Must follow the setters: it fills only a subject or body that is still empty, so running
        // it first would let the passed texts overwrite the saved ones.
        dialog.LOADFROMREGISTRY();
        dialog.SHOW();
        // The fields are read back after a cancel as well, but the test of passedOn below returns
        // before they are used.
        passedOn = dialog.LOKPRESSED;
        to = dialog.EMAIL_TO();
        cc = dialog.EMAIL_CC();
        bcc = dialog.EMAIL_BCC();
        subject = dialog.EMAIL_SUBJECT();
        body = dialog.EMAIL_TEXT();
    } else if (useDefaultTexts) {
        // Without the dialog the saved texts replace what was passed.
        subject = VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_SUBJECT_VALUE));
        body = VELTOGETSTRREGISTRYVALUE(QLatin1String(EMAIL_BODY_VALUE));
    }
    if (!passedOn)
        return false;

    // An empty Cc or Bcc is normal and must not bring up the cleaner's message. The cleaner clears
    // the flag after an empty list, so it is set again before each of the three calls.
    EmailFinalizerSilent = true;
    const QStringList toList = FINALIZEEMAILSTRING2ARRAY(to);
    EmailFinalizerSilent = true;
    const QStringList ccList = FINALIZEEMAILSTRING2ARRAY(cc);
    EmailFinalizerSilent = true;
    const QStringList bccList = FINALIZEEMAILSTRING2ARRAY(bcc);
    // A non-empty list leaves the flag set; it must not silence the next caller.
    EmailFinalizerSilent = false;
    // Both routes of this platform carry Cc and Bcc.
    return VELTOSENDOUTLOOKEMAIL(subject, body, toList, ccList, bccList, attachments);
}
