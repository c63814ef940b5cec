/*
 * Lists the ready SMS texts and edits one of them. The list window names the edit dialog by its
 * class name, and both sides ask the same setting whether texts are personal: the list to filter
 * its rows, the dialog to give a new text its owner. In the dialog the owner travels from DATALOAD
 * or POSTINIT through m_owner to DATASAVE, while the user box only displays it. The text itself is
 * typed in the comment box and copied to a hidden name edit before the inherited OK handling runs.
 */
#include "sms/SmsPresetTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/SystemFunctions.h"
#include "dialogs/ReadyComments.h"
#include "framework/CodeTables.h"
#include "framework/StandardMenu.h"
#include "gui/DialogResource.h"
#include "lookup/LookupArrays.h"
#include "sms/SmsRights.h"
#include "sms/SmsTables.h"
#include "sms/SmsText.h"
#include "sms/SmsUi.h"
#include "sql/SqlFlush.h"

TOLVARIN_REGISTER_CLASS(DWFINDSMSCOMMENTS, VELTOFINDHELPFILES, QWidget)
TOLVARIN_REGISTER_CLASS(DLGMAINSMSCOMMENTS, VELTOMAINHELPFILESCORE, QWidget)

namespace {

bool personalPresetTexts()
{
    return smsCommentsScope() == 1;
}

QString doctorName(qint64 id)
{
    return FINDHELPNAME(id, AppDoctorsArray()).trimmed();
}

} // namespace

// The owner is kept in a guarded pointer because PRINTBUTTON hands it on later, when the widget
// may already be gone. In the dialog below, m_owner is something else: a doctor's code.
DWFINDSMSCOMMENTS::DWFINDSMSCOMMENTS(QWidget* owner) : VELTOFINDHELPFILES(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("DWFINDSMSCOMMENTS"));
    QString caption = smsWord("Διαχείριση Σχολίων SMS", "SMS Comments Management");
    if (personalPresetTexts()) {
        caption += QStringLiteral(" ( ") + doctorName(smsCurrentUser()) + QStringLiteral(" )");
        // The program's own condition: the logged-in doctor's code, a number.
        CFILTER = QStringLiteral("BaUserID = ") + QString::number(smsCurrentUser());
    }
    setWindowTitle(caption);
    SDIALOG = QStringLiteral("DLGMAINSMSCOMMENTS");
    INIT(std::make_unique<SMSCOMSQL>(), &smsComTableDef());
    auto* menu = newStandardMenu(this);
    setMENU(menu);
    DISABLEEDITITEMONLY(menu);
}

void DWFINDSMSCOMMENTS::PRINTBUTTON()
{
    // The print dialog is created by its registered name, so this code needs no header for it. The
    // unique_ptr deletes it when the method ends, after the modal run; a null result or an object
    // that is no QDialog leads to the "not available" message.
    std::unique_ptr<QObject> made(ClassRegistry::create(QStringLiteral("DDWSQLPRINTHELPFILES"), m_owner.data()));
    auto* dialog = qobject_cast<QDialog*>(made.get());
    if (!dialog) {
        SERVICENOTAVAILIABLE();
        return;
    }
    dialog->setProperty("CRPCAPTION", smsWord("ΕΤΟΙΜΩΝ ΣΧΟΛΙΩΝ SMS", "PRESET SMS COMMENTS"));
    dialog->setProperty("CFILE", QStringLiteral("SMSComSQL"));
    dialog->setProperty("CINDEX", QString());
    runModal(*dialog);
}

DLGMAINSMSCOMMENTS::DLGMAINSMSCOMMENTS(QWidget* owner) : VELTOMAINHELPFILESCORE(owner)
{
    setObjectName(QStringLiteral("DLGMAINSMSCOMMENTS"));
    DialogResource::build(this, QStringLiteral("DLGMainSMSComments"));
    // Sent to the bottom of the stack, so the group box does not cover the controls that lie
    // beside it in the same parent.
    for (QWidget* frame : {smsControl<QWidget>(this, QStringLiteral("GROUPBOX1"))})
        if (frame)
            frame->lower();
    OSLECODE = smsControl<QLineEdit>(this, QStringLiteral("BA_CODE"));
    OSLENAME = smsControl<QLineEdit>(this, QStringLiteral("BA_NAME"));
    OSLEENGNAME = smsControl<QLineEdit>(this, QStringLiteral("BA_ENG_NAME"));
    OTXTCODE = smsControl<QLabel>(this, QStringLiteral("TXTCODE"));
    OTXTNAME = smsControl<QLabel>(this, QStringLiteral("TXTNAME"));
    OTXTENGNAME = smsControl<QLabel>(this, QStringLiteral("TXTENGNAME"));
    m_comment = smsControl<QPlainTextEdit>(this, QStringLiteral("BACOMMENT"));
    m_user = smsControl<QComboBox>(this, QStringLiteral("BAUSERID"));
    // The blank entry with value 0 stands for the shared list, so showOwner() finds an entry for
    // texts without a doctor.
    m_user->addItem(QString(), 0);
    for (const QVariant& entry : AppDoctorsArray()) {
        const QVariantList pair = entry.toList();
        // An entry is a name followed by a code; shorter ones are skipped, since at(1) would read
        // past their end.
        if (pair.size() >= 2)
            m_user->addItem(pair.at(0).toString().trimmed(), pair.at(1));
    }
    // The name edit is hidden but still in use: OKCLICKED() puts the text into it.
    for (QWidget* hidden : {static_cast<QWidget*>(OSLENAME.data()), static_cast<QWidget*>(OSLEENGNAME.data()),
                            static_cast<QWidget*>(OTXTENGNAME.data())})
        if (hidden)
            hidden->hide();
    if (OSLECODE) {
        OSLECODE->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = OSLECODE->font();
        bold.setBold(true);
        OSLECODE->setFont(bold);
    }
    // One SMS at most: the text stops at 160 positions.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        // The blocker keeps setPlainText() from entering this handler again. Replacing the text
        // also resets the cursor, so it is moved to the end, where typing goes on.
        const QString text = m_comment->toPlainText();
        if (smsGsmLength(text) > SMS_MAX_LENGTH) {
            const QSignalBlocker quiet(m_comment);
            m_comment->setPlainText(smsCutToGsmLength(text));
            m_comment->moveCursor(QTextCursor::End);
        }
    });
    connect(smsControl<QPushButton>(this, QStringLiteral("OKBUTTON")), &QPushButton::clicked, this,
            [this] { OKCLICKED(); });
    connect(smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON")), &QPushButton::clicked, this,
            [this] { CANCELBUTTON(); });
}

bool DLGMAINSMSCOMMENTS::POSTINIT(const QVariantList& parameters)
{
    if (!VELTOMAINHELPFILESCORE::POSTINIT(parameters))
        return false;
    // Action 3 shows the record without letting it be changed: text, user and OK are locked, and
    // the method ends before the steps meant for editing.
    if (NUSERACTION == 3) {
        DISABLEALLCONTROLS();
        m_comment->setReadOnly(true);
        m_user->setEnabled(false);
        smsControl<QPushButton>(this, QStringLiteral("OKBUTTON"))->setEnabled(false);
        smsControl<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setFocus();
        return true;
    }
    if (NUSERACTION == 1) {
        // A new text belongs to the logged-in doctor when each doctor keeps his own.
        m_owner = personalPresetTexts() ? smsCurrentUser() : 0;
        showOwner();
    }
    // The owner is given by the mode, never chosen: an edited text stays in its list.
    m_user->setEnabled(false);
    smsControl<QLabel>(this, QStringLiteral("TXTUSER"))->setEnabled(false);
    // textCursor() returns a copy, so moving it has no effect until it is set back.
    QTextCursor start = m_comment->textCursor();
    start.movePosition(QTextCursor::Start);
    m_comment->setTextCursor(start);
    m_comment->setFocus();
    return true;
}

void DLGMAINSMSCOMMENTS::DATALOAD()
{
    // A null owner reads as 0, the shared list. Filling the comment box fires its textChanged
    // handler, so a stored text beyond the limit is already cut when it appears.
    m_owner = row().value(QStringLiteral("BaUserID")).toLongLong();
    showOwner();
    m_comment->setPlainText(row().value(QStringLiteral("BaName")).toString());
}

void DLGMAINSMSCOMMENTS::DATASAVE(QHash<QString, QVariant>& values)
{
    values.insert(QStringLiteral("BaUserID"), m_owner);
    values.insert(nameColumn(), VELTOSQLMEMOCLEARALL(m_comment->toPlainText()));
}

void DLGMAINSMSCOMMENTS::showOwner()
{
    // A doctor missing from the list, for instance one no longer in the array, gets an entry of
    // his own at the end: with four entries the new one has index 4. His text so keeps its owner.
    int at = m_user->findData(m_owner);
    if (at < 0) {
        m_user->addItem(FINDHELPNAME(m_owner, AppDoctorsArray()), m_owner);
        at = m_user->count() - 1;
    }
    m_user->setCurrentIndex(at);
}

bool DLGMAINSMSCOMMENTS::OKCLICKED()
{
    // The hidden name edit must hold the cleaned text before OKBUTTON() is called. If that fails
    // and the name is empty, the focus goes to the comment box, the visible place where the text
    // is typed.
    if (OSLENAME)
        OSLENAME->setText(VELTOSQLMEMOCLEARALL(m_comment->toPlainText()).trimmed());
    if (OKBUTTON())
        return true;
    if (OSLENAME && OSLENAME->text().isEmpty())
        m_comment->setFocus();
    return false;
}

void DLGMAINSMSCOMMENTS::VELTOTRANSLATE()
{
    VELTOMAINHELPFILESCORE::VELTOTRANSLATE();
    if (GLFORCEENGLISH)
        smsControl<QLabel>(this, QStringLiteral("TXTUSER"))->setText(QStringLiteral("User"));
}

void OPENSMSCOM(QWidget* owner)
{
    // An MDI area or subwindow is used as given; for another owner, such as a main window, its MDI
    // area is searched for. If none is found, the owner itself is passed on.
    QWidget* area = owner;
    if (owner && !qobject_cast<QMdiArea*>(owner) && !qobject_cast<QMdiSubWindow*>(owner))
        if (auto* mdi = owner->findChild<QMdiArea*>())
            area = mdi;
    auto* window = new DWFINDSMSCOMMENTS(owner);
    showDataWindow(window, area);
}
