/*
 * Drives a search over a code edit and a name edit and keeps the dialog in step with its result.
 * The Search button and leaving a changed edit both lead to SEARCHBUTTON, which chooses a key and
 * leaves the reading of rows to the subclass through SEARCHBYCODE and RUNSELECTDIALOG. The
 * subclass must set its captions and initial values before it calls POSTINIT. Writing an edit
 * through its setter also renews its edit mark, so a result put there does not count as typing.
 */
#include "dialogs/SearchDialogBase.h"

#include <QColor>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include "core/MessageBox.h"
#include "core/SystemFunctions.h"
#include "gui/DialogResource.h"

// Gives a double only when decimals follow, else a 64-bit integer: "12.50 x" gives 12.5, " -7a"
// gives -7, and "abc" or ".5" gives 0. Since isEmptySelectValue takes 0 as empty, a caller cannot
// tell a typed 0 from no number.
QVariant leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d+)(\\.\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return qint64(0);
    if (match.capturedLength(2) > 0)
        return match.captured(0).trimmed().toDouble();
    return match.captured(1).toLongLong();
}

SearchDialogBase::SearchDialogBase(QWidget* owner, const QString& resource) : QDialog(owner)
{
    DialogResource::build(this, resource);
    using DialogResource::control;
    m_codeLabel = control<QLabel>(this, QStringLiteral("CODELABEL"));
    m_nameLabel = control<QLabel>(this, QStringLiteral("NAMELABEL"));
    m_code = control<QLineEdit>(this, QStringLiteral("S_CODE"));
    m_name = control<QLineEdit>(this, QStringLiteral("S_NAME"));
    m_search = control<QPushButton>(this, QStringLiteral("SEARCHBUTTON"));
    m_ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    m_ok->setEnabled(false);
    connect(m_search, &QPushButton::clicked, this, &SearchDialogBase::SEARCHBUTTON);
    connect(m_ok, &QPushButton::clicked, this, &SearchDialogBase::OKBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &SearchDialogBase::CANCELBUTTON);
    m_code->installEventFilter(this);
    m_name->installEventFilter(this);
}

void SearchDialogBase::POSTINIT()
{
    if (englishTexts()) {
        m_search->setText(QStringLiteral("Search"));
        m_cancel->setText(QStringLiteral("Cancel"));
        setWindowTitle(QStringLiteral("Searching ") + CDIALOGCAPTION);
    } else {
        setWindowTitle(QStringLiteral("Αναζήτηση ") + CDIALOGCAPTION);
    }
    m_codeLabel->setText(ALABELS.value(0));
    m_nameLabel->setText(ALABELS.value(1));
    // The return values start as the initial values, so they hold two entries even before a
    // search.
    ARETURNVALUES = {XCODEINITVALUE, XNAMEINITVALUE};
    setS_CODE(XCODEINITVALUE);
    setS_NAME(XNAMEINITVALUE);
}

void SearchDialogBase::SETLISTDIALOGSIZE(int height, int width)
{
    NLISTHEIGHT = height;
    NLISTWIDTH = width;
}

QVariant SearchDialogBase::S_CODE() const { return editmark::value(m_code); }
void SearchDialogBase::setS_CODE(const QVariant& value) { editmark::set(m_code, value); }
QVariant SearchDialogBase::S_NAME() const { return editmark::value(m_name); }
void SearchDialogBase::setS_NAME(const QVariant& value) { editmark::set(m_name, value); }

void SearchDialogBase::SEARCHBUTTON()
{
    // Held to the end of the method, so focus lost to the pick-one list, the warning or the
    // setFocus calls below does not start a second search from eventFilter.
    const QScopedValueRollback<bool> guard(m_searching, true);
    const QVariant code = typedCode();
    const QString name = m_name->text().trimmed();
    enum class By { Nothing, Code, Name } by = By::Nothing;
    if (!isEmptySelectValue(code)) {
        by = By::Code;
        setS_NAME(nameResetValue()); // a code always wins over a name
    } else if (!name.isEmpty()) {
        by = By::Name;
        setS_CODE(codeResetValue());
    }
    enum class Outcome { NotFound, Cancelled, Found } outcome = Outcome::NotFound;
    if (by != By::Nothing) {
        QVariant key = code;
        // A code is its own key unless LSHOWLISTVIEW asks for the list; a name needs the list in
        // either case. The picked key then goes through SEARCHBYCODE, so both ways load the row
        // alike.
        if (by == By::Name || LSHOWLISTVIEW) {
            XSELECTEDKEY = RUNSELECTDIALOG(by == By::Code ? 1 : 2, by == By::Code ? code : QVariant(name));
            key = XSELECTEDKEY;
        }
        // Only the list can leave the key empty here, because an empty code never gets this far.
        // That is a cancel and ends without the warning, while a search with both edits empty
        // stays NotFound and does warn.
        if (isEmptySelectValue(key))
            outcome = Outcome::Cancelled;
        else
            outcome = SEARCHBYCODE(key) ? Outcome::Found : Outcome::NotFound;
    }
    if (outcome == Outcome::Found) {
        SETREADONLY(m_name, true);
        m_ok->setEnabled(true);
        m_ok->setFocus();
        return;
    }
    showNotFound();
    SETREADONLY(m_name, false);
    if (outcome == Outcome::NotFound)
        VELTOWARNINGBOX(englishTexts() ? QStringLiteral("No Matching Record Was Found")
                                       : QStringLiteral("Δεν Βρέθηκε Εγγραφή Με Τα Κριτήρια Αναζήτησης Που Δώσατε"));
    m_ok->setEnabled(false);
    m_code->setFocus();
}

void SearchDialogBase::showFound(const QVariant& key, const QVariant& code, const QVariant& name)
{
    XSELECTEDKEY = key;
    setS_CODE(code);
    setS_NAME(name);
    ARETURNVALUES = {code, name};
}

void SearchDialogBase::showNotFound()
{
    // The key has to go as well, since OKBUTTON derives LSELECTED from it.
    XSELECTEDKEY = QVariant();
    setS_CODE(codeResetValue());
    setS_NAME(nameResetValue());
    ARETURNVALUES = {codeResetValue(), nameResetValue()};
}

bool SearchDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_code || watched == m_name)) {
        // Leaving for another window (a message or the pick-one list) is not leaving the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!m_searching && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EDITFOCUSCHANGE(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

// An unchanged edit is left without a search, so tabbing through a found row does not read it
// again. A changed name searches even when emptied; an emptied code only unlocks and resets the
// name and moves there.
void SearchDialogBase::EDITFOCUSCHANGE(QLineEdit* edit)
{
    if (!editmark::changed(edit))
        return;
    if (edit == m_name) {
        SEARCHBUTTON();
    } else if (!isEmptySelectValue(typedCode())) {
        SEARCHBUTTON();
    } else {
        SETREADONLY(m_name, false);
        setS_NAME(nameResetValue());
        m_name->setFocus();
    }
}

void SearchDialogBase::OKBUTTON()
{
    LSELECTED = !isEmptySelectValue(XSELECTEDKEY);
    accept();
}

void SearchDialogBase::CANCELBUTTON()
{
    LSELECTED = false;
    reject();
}
