/*
 * Asks the user for what a bulk SMS run needs: the comment of appointment messages, a free text,
 * and a last confirmation with the totals. Nothing is sent here; on OK each dialog sets LOKPRESSED
 * and its result fields and then closes, so a caller reads them after the dialog has ended. The
 * two text dialogs share limitComment and checkComment. The verify dialog needs its NTOTAL counts
 * set before CONTROLOPTIONS is called, which its constructor does not do.
 */
#include "sms/SmsBulkDialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/AppSettings.h"
#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "dialogs/ReadyComments.h"
#include "gui/DialogResource.h"
#include "sms/SmsSettings.h"
#include "sms/SmsText.h"
#include "sms/SmsUi.h"

TOLVARIN_REGISTER_CLASS(VELTOSMSBULKTEXTDIALOG, VELTODIALOG, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOSMSBULKFREETEXTDIALOG, VELTODIALOG, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOSMSBULKVERIFYDIALOG, VELTODIALOG, QWidget)

namespace {

void smsBulkFrames(QWidget* dialog)
{
    // Only the dialog's own children are taken: these frames are siblings of the controls they
    // surround, and would cover them if they stood in front.
    for (QGroupBox* frame : dialog->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frame->lower();
}

// A comment edit's text limit: 200 characters.
void limitComment(QPlainTextEdit* edit)
{
    // The edit is sender and context at once, so the connection ends with it and the captured
    // pointer stays valid while the lambda can run.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        // Text within the limit is left alone, because setPlainText also drops the undo history
        // and moves the cursor. A paste that brings the text to 230 characters keeps the first
        // 200.
        if (text.size() > SMS_AJENDA_COMMENT_MAX) {
            // Without the blocker setPlainText would emit textChanged and enter this lambda again.
            const QSignalBlocker quiet(edit);
            edit->setPlainText(text.left(SMS_AJENDA_COMMENT_MAX));
            // setPlainText leaves the cursor at the start, where the next key typed would land.
            edit->moveCursor(QTextCursor::End);
        }
    });
}

// The text flattened and written back; its check decides.
bool checkComment(QPlainTextEdit* edit, bool symbols)
{
    // The flattened text goes back into the edit before the check, so the user sees what was
    // checked and OKBUTTON later reads that same text. Signals are held meanwhile, so the length
    // limit does not run on this write.
    const QString text = VELTOSMSCLEARTEXTFROMENTER(edit->toPlainText().trimmed());
    {
        const QSignalBlocker quiet(edit);
        edit->setPlainText(text);
    }
    // The appointment dialog passes true for symbols and the free text dialog false; each kind of
    // text has its own check.
    const bool valid = symbols ? VELTOSMSVALIDATEAJENDACOMMENT(text, false) : VELTOSMSVALIDATECOMMENT(text, false);
    if (!valid)
        edit->setFocus();
    return valid;
}

// Starts from the edit's own palette, so the colours not named here stay as they are.
void warningColours(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Base, Qt::red);
    edit->setPalette(palette);
}

} // namespace

// --- VELTOSMSBULKTEXTDIALOG

VELTOSMSBULKTEXTDIALOG::VELTOSMSBULKTEXTDIALOG(QWidget* owner) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSBULKTEXTDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoSMSBulkTextDialog"));
    smsBulkFrames(this);
    m_comment = smsControl<QPlainTextEdit>(this, QStringLiteral("COMMENT"));
    // Connected before the saved comment is loaded below, so that text is cut to the limit as
    // well.
    limitComment(m_comment);
    setWindowTitle(smsWord("Σχόλιο Ενημέρωσης Ραντεβού", "Appointment notification comment"));
    // The captions of the dialog resource stay unless English is forced; only then are they
    // replaced.
    if (GLFORCEENGLISH) {
        smsControl<QGroupBox>(this, QStringLiteral("GB_COMMENT"))->setTitle(QStringLiteral("Comment"));
        smsControl<QGroupBox>(this, QStringLiteral("GB_SYMBOLS"))->setTitle(QStringLiteral("Available Symbols"));
        smsControl<QCheckBox>(this, QStringLiteral("CHECKSAVETEXT"))->setText(QStringLiteral("Always suggest this comment"));
    }
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSBULKTEXTDIALOG::OKBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    SETSYMBOLSINFOTEXT();
    m_comment->setPlainText(VELTOSMSLOADGENERALAJENDACOMMENT());
    POSTINIT();
    m_comment->setFocus();
}

void VELTOSMSBULKTEXTDIALOG::SETSYMBOLSINFOTEXT()
{
    // The symbol shown comes from the constant itself, so this help text follows when the symbol
    // changes.
    smsControl<QLabel>(this, QStringLiteral("TXTSYMBOLDATE"))
        ->setText(SMS_SYMBOL_DATE + smsWord(" : Εμφανίζει την ημέρα και την ημερομηνία", " : Shows the day and the date"));
    smsControl<QLabel>(this, QStringLiteral("TXTSYMBOLTIME"))
        ->setText(SMS_SYMBOL_TIME + smsWord(" : Εμφανίζει την ώρα", " : Shows the time"));
}

bool VELTOSMSBULKTEXTDIALOG::DATAVALIDATION()
{
    return checkComment(m_comment, true);
}

void VELTOSMSBULKTEXTDIALOG::OKBUTTON()
{
    // The check has to come before the text is read: it writes the flattened comment back into the
    // edit, and an earlier read would still hold the line breaks.
    if (!DATAVALIDATION())
        return;
    CCOMMENT = m_comment->toPlainText().trimmed();
    // Left unticked, the comment serves this run only and the saved suggestion is not written.
    if (smsControl<QCheckBox>(this, QStringLiteral("CHECKSAVETEXT"))->isChecked())
        VELTOSMSSAVEGENERALAJENDACOMMENT(CCOMMENT);
    LOKPRESSED = true;
    accept();
}

// --- VELTOSMSBULKFREETEXTDIALOG

VELTOSMSBULKFREETEXTDIALOG::VELTOSMSBULKFREETEXTDIALOG(QWidget* owner) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSBULKFREETEXTDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoSMSBulkFreeTextDialog"));
    smsBulkFrames(this);
    m_comment = smsControl<QPlainTextEdit>(this, QStringLiteral("COMMENT"));
    limitComment(m_comment);
    setWindowTitle(QStringLiteral("Σχόλιο Μαζικής Ενημέρωσης"));
    auto* link = smsControl<QLabel>(this, QStringLiteral("HYPERSXOLIA"));
    // QLabel emits linkActivated only for an anchor in its text. The target "#" leads nowhere; the
    // click just calls HYPERSXOLIACLICK.
    link->setText(QStringLiteral("<a href=\"#\">%1</a>")
                      .arg(smsWord("Εισαγωγή κειμένου από έτοιμα σχόλια", "Select from ready SMS comments")));
    connect(link, &QLabel::linkActivated, this, &VELTOSMSBULKFREETEXTDIALOG::HYPERSXOLIACLICK);
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSBULKFREETEXTDIALOG::OKBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    m_comment->clear();
    POSTINIT();
    m_comment->setFocus();
}

void VELTOSMSBULKFREETEXTDIALOG::HYPERSXOLIACLICK()
{
    VELTOGETREADYCOMMENTSFORSMS(m_comment);
    // The cut is made on the whole content of the edit after the ready comment has been fetched.
    // Trimming comes last because the cut can leave a blank at the end. Writing the text back also
    // runs limitComment, so both limits hold.
    m_comment->setPlainText(smsCutToGsmLength(m_comment->toPlainText()).trimmed());
}

bool VELTOSMSBULKFREETEXTDIALOG::DATAVALIDATION()
{
    return checkComment(m_comment, false);
}

void VELTOSMSBULKFREETEXTDIALOG::OKBUTTON()
{
    if (!DATAVALIDATION())
        return;
    CCOMMENT = m_comment->toPlainText().trimmed();
    LOKPRESSED = true;
    accept();
}

// --- VELTOSMSBULKVERIFYDIALOG

VELTOSMSBULKVERIFYDIALOG::VELTOSMSBULKVERIFYDIALOG(QWidget* owner) : VELTODIALOG(owner)
{
    setObjectName(QStringLiteral("VELTOSMSBULKVERIFYDIALOG"));
    DialogResource::build(this, QStringLiteral("VeltoSMSBulkVerifyDialog"));
    smsBulkFrames(this);
    setWindowTitle(smsWord("Μαζική Αποστολή SMS", "Bulk SMS Send"));
    if (GLFORCEENGLISH) {
        // Pairs of control name and English caption; the names must match those in the dialog
        // resource.
        const std::pair<const char*, const char*> texts[] = {{"TXTTOTALRECORDS", "Total records"},
                                                             {"TXTTOTALFAILED", "Total records with errors"},
                                                             {"TXTTOTALPASSED", "Number of SMS to send"}};
        for (const auto& [name, text] : texts)
            smsControl<QLabel>(this, QLatin1String(name))->setText(QLatin1String(text));
        smsControl<QGroupBox>(this, QStringLiteral("GB_STATUS"))->setTitle(QStringLiteral("Status"));
        smsControl<QGroupBox>(this, QStringLiteral("GB_OPTIONS"))->setTitle(QStringLiteral("Options"));
        smsControl<QCheckBox>(this, QStringLiteral("CHECKUPDATELOG"))->setText(QStringLiteral("Update SMS Log"));
        smsControl<QCheckBox>(this, QStringLiteral("CREATEFOLLOWUP"))->setText(QStringLiteral("History Log"));
        smsControl<QPushButton>(this, QStringLiteral("REPORTBUTTON"))->setText(QStringLiteral("Report"));
        smsControl<QPushButton>(this, QStringLiteral("OKBUTTON"))->setText(QStringLiteral("Send"));
    }
    for (const char* name : {"TOTALRECORDS", "TOTALFAILED", "TOTALPASSED"})
        smsControl<QLineEdit>(this, QLatin1String(name))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = smsControl<QLineEdit>(this, QStringLiteral("TOTALPASSED"))->font();
    bold.setBold(true);
    smsControl<QLineEdit>(this, QStringLiteral("TOTALPASSED"))->setFont(bold);
    connect(smsControl<QPushButton>(this, QStringLiteral("REPORTBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSBULKVERIFYDIALOG::REPORTBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            &VELTOSMSBULKVERIFYDIALOG::OKBUTTON);
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            &QDialog::reject);
    smsControl<QCheckBox>(this, QStringLiteral("CHECKUPDATELOG"))->setChecked(false);
    CONTROLCREATEFOLLOWUPOPTION();
    // Has to follow the English captions above: for application 2 it replaces the caption of the
    // failed records that was set there.
    CONTROLFAILEDTEXT();
    POSTINIT();
}

// CONTROLOPTIONS sets the path but REPORTBUTTON writes the report, so there may be no file to
// delete; QFile::remove then merely returns false.
VELTOSMSBULKVERIFYDIALOG::~VELTOSMSBULKVERIFYDIALOG()
{
    // The report of the failed records is not kept once the dialog goes.
    if (!CERRORFILE.isEmpty())
        QFile::remove(CERRORFILE);
}

void VELTOSMSBULKVERIFYDIALOG::CONTROLCREATEFOLLOWUPOPTION()
{
    const int id = AppSettings.applicationId;
    // The history entry is offered in these three applications only; in others the box is greyed
    // out.
    smsControl<QCheckBox>(this, QStringLiteral("CREATEFOLLOWUP"))->setEnabled(id == 2 || id == 3 || id == 13);
}

void VELTOSMSBULKVERIFYDIALOG::CONTROLFAILEDTEXT()
{
    if (AppSettings.applicationId == 2)
        smsControl<QLabel>(this, QStringLiteral("TXTTOTALFAILED"))
            ->setText(smsWord("Σύνολο εγγραφών χωρίς κινητό", "Total records with no mobile"));
}

// Shows the totals and shuts off what they make pointless. It only turns warnings on and controls
// off, without setting them back, so it is meant to run once per dialog, after the counts are
// final.
void VELTOSMSBULKVERIFYDIALOG::CONTROLOPTIONS()
{
    // The path is fixed here for REPORTBUTTON and the destructor; both do nothing when it is
    // empty.
    CERRORFILE = smsTempFile(QStringLiteral("SMSErrors.txt"));
    // Plain digits, used by VERIFY inside its question; the edits below get the formatted numbers.
    CTOTALPASSED = QString::number(NTOTALPASSED);
    CTOTALFAILED = QString::number(NTOTALFAILED);
    auto* records = smsControl<QLineEdit>(this, QStringLiteral("TOTALRECORDS"));
    auto* failed = smsControl<QLineEdit>(this, QStringLiteral("TOTALFAILED"));
    auto* passed = smsControl<QLineEdit>(this, QStringLiteral("TOTALPASSED"));
    records->setText(formatAppNumber(double(NTOTALRECORDS), 0));
    failed->setText(formatAppNumber(double(NTOTALFAILED), 0));
    passed->setText(formatAppNumber(double(NTOTALPASSED), 0));
    // Zero is the warning for the records and for the messages to send, but for the failed ones it
    // is anything above zero: 10 records with 3 failed and 7 passed turn only the failed field
    // red.
    if (NTOTALRECORDS == 0)
        warningColours(records);
    if (NTOTALPASSED == 0)
        warningColours(passed);
    if (NTOTALFAILED > 0)
        warningColours(failed);
    auto* send = smsControl<QPushButton>(this, QStringLiteral("OKBUTTON"));
    auto* updateLog = smsControl<QCheckBox>(this, QStringLiteral("CHECKUPDATELOG"));
    auto* report = smsControl<QPushButton>(this, QStringLiteral("REPORTBUTTON"));
    // This test comes first because with no records the failed count is 0 too and would match
    // either of the later branches. Of 10 records, 0 failed only hides the report, 10 failed
    // blocks sending but keeps the report, and 3 failed matches no branch, so the controls stay as
    // they were.
    if (NTOTALRECORDS == 0) {
        send->setEnabled(false);
        updateLog->setEnabled(false);
        report->hide();
    } else if (NTOTALFAILED == 0) {
        report->hide();
    } else if (NTOTALRECORDS == NTOTALFAILED) {
        send->setEnabled(false);
        updateLog->setEnabled(false);
        smsControl<QCheckBox>(this, QStringLiteral("CREATEFOLLOWUP"))->setEnabled(false);
    }
}

void VELTOSMSBULKVERIFYDIALOG::REPORTBUTTON()
{
    // The report is written when it is asked for, from CERRORTEXT as it stands at that moment, and
    // opened only if the writing succeeded.
    if (!CERRORFILE.isEmpty() && OFC(CERRORFILE, CERRORTEXT))
        VELTOOPENFILE(CERRORFILE);
}

bool VELTOSMSBULKVERIFYDIALOG::VERIFY()
{
    // A single message has a sentence of its own. For other counts the number is joined into the
    // sentence, so CONTROLOPTIONS must have filled CTOTALPASSED before.
    QString text = NTOTALPASSED == 1
                       ? smsWord("Θα γίνει αποστολή 1 ενημερωτικού SMS.", "1 SMS will be send.")
                       : greekOrEnglish(QStringLiteral("Θα γίνει μαζική αποστολή ") + CTOTALPASSED +
                                            QStringLiteral(" ενημερωτικών SMS."),
                                        QStringLiteral("You are about to bulk send  ") + CTOTALPASSED +
                                            QStringLiteral(" SMS messages."));
    text += CR;
    // The box is read at the moment of the question, so the text matches what OKBUTTON stores
    // right after a yes.
    if (smsControl<QCheckBox>(this, QStringLiteral("CHECKUPDATELOG"))->isChecked())
        text += smsWord("Ολα τα μηνύματα που θα αποσταλούν, θα καταγραφούν στο SMS Log.",
                        "All sent messages, will be recorded in the SMS Log.") +
                CR;
    text += CR + smsWord("Θέλετε να συνεχίσετε ;", "Do you wish to continue ?");
    return MSGBOX(smsWord("Επιβεβαίωση", "Confirmation"), text, QStringLiteral("?"), QStringLiteral("YN"), 2, true)
        .toBool();
}

void VELTOSMSBULKVERIFYDIALOG::OKBUTTON()
{
    // A refusal returns to the open dialog with its options untouched and LOKPRESSED still false.
    if (!VERIFY())
        return;
    LOKPRESSED = true;
    // The choices are copied into fields before the dialog closes, so the caller does not have to
    // reach into its controls.
    LUPDATELOG = smsControl<QCheckBox>(this, QStringLiteral("CHECKUPDATELOG"))->isChecked();
    LCREATEFOLLOWUP = smsControl<QCheckBox>(this, QStringLiteral("CREATEFOLLOWUP"))->isChecked();
    accept();
}
