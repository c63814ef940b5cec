/*
 * Collects several codes into one sorted list and turns that list into the dialog's result. Focus
 * leaving the code or text edit reaches eventFilter, which calls the subclass's codeLeft() or
 * textLeft(); the subclass can then add the row it found with COPYTOSELECTED. XSEARCHCODE carries
 * the code under test between these steps. OK and Cancel only set LACCEPTCHANGES, and done() reads
 * it to choose between the new list and the one passed in. A subclass fills its fields first and
 * then calls POSTINIT.
 */
#include "dialogs/MultiSelectDialogBase.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

#include "controls/RightSle.h"
#include "core/MessageBox.h"
#include "gui/DialogResource.h"
#include "core/TextFunctions.h"

MultiSelectDialogBase::MultiSelectDialogBase(QWidget* owner, const QString& resource) : QDialog(owner)
{
    DialogResource::build(this, resource);
    using DialogResource::control;
    m_code = control<RIGHTSLE>(this, QStringLiteral("SEARCHCODE"));
    m_text = control<QLineEdit>(this, QStringLiteral("SEARCHTEXT"));
    m_select = control<QPushButton>(this, QStringLiteral("SELECTBUTTON"));
    m_title = control<QLabel>(this, QStringLiteral("SELECTEDTITLE"));
    m_list = control<QListWidget>(this, QStringLiteral("ITEMLIST"));
    m_delete = control<QPushButton>(this, QStringLiteral("DELETEBUTTON"));
    m_clear = control<QPushButton>(this, QStringLiteral("CLEARBUTTON"));
    m_ok = control<QPushButton>(this, QStringLiteral("OKBUTTON"));
    m_cancel = control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    m_list->setSortingEnabled(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_delete, &QPushButton::clicked, this, &MultiSelectDialogBase::DELETEBUTTON);
    connect(m_clear, &QPushButton::clicked, this, &MultiSelectDialogBase::CLEARBUTTON);
    connect(m_ok, &QPushButton::clicked, this, &MultiSelectDialogBase::OKBUTTON);
    connect(m_cancel, &QPushButton::clicked, this, &MultiSelectDialogBase::CANCELBUTTON);
    m_code->installEventFilter(this);
    m_text->installEventFilter(this);
}

// Kept apart from the constructor because englishTexts() is pure virtual and cannot reach the
// subclass while the base is being constructed. CDIALOGCAPTION and AEXISTINGVALUES must be set
// before the call, since the title and the first lines come from them.
void MultiSelectDialogBase::POSTINIT()
{
    if (englishTexts()) {
        m_cancel->setText(QStringLiteral("Cancel"));
        m_delete->setText(QStringLiteral("De-Select"));
        m_clear->setText(QStringLiteral("Clear"));
        m_title->setText(QStringLiteral("Selected"));
        setWindowTitle(QStringLiteral("Select ") + CDIALOGCAPTION);
    } else {
        setWindowTitle(QStringLiteral("Επιλογή ") + CDIALOGCAPTION);
    }
    XSEARCHCODE = emptyCode();
    resetEdits(emptyCode(), QString());
    LOADDATAVALUES();
}

QVariant MultiSelectDialogBase::emptyCode() const
{
    return m_code->kind() == RIGHTSLE::Kind::Numeric ? QVariant(0.0) : QVariant(QString());
}

void MultiSelectDialogBase::resetEdits(const QVariant& code, const QString& text)
{
    editmark::set(m_code, code);
    editmark::set(m_text, text);
}

void MultiSelectDialogBase::SETLISTDIALOGSIZE(int height, int width)
{
    NLISTHEIGHT = height;
    NLISTWIDTH = width;
}

QVariant MultiSelectDialogBase::SEARCHCODE() const { return editmark::value(m_code); }
void MultiSelectDialogBase::setSEARCHCODE(const QVariant& value) { editmark::set(m_code, value); }
QString MultiSelectDialogBase::SEARCHTEXT() const { return m_text->text(); }
void MultiSelectDialogBase::setSEARCHTEXT(const QString& text) { editmark::set(m_text, text); }

namespace {

// A line of the chosen list, which keeps its lines in the program's order of names.
class ChosenNameItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // QListWidget sorts through this operator, so the order holds only for lines created as
    // ChosenNameItem.
    bool operator<(const QListWidgetItem& other) const override { return compareNames(text(), other.text()) < 0; }
};

} // namespace

void MultiSelectDialogBase::LOADDATAVALUES()
{
    // Lines are appended without clearing the list or checking for duplicates, so a second call
    // would add the same entries again.
    for (const QVariantList& entry : AEXISTINGVALUES) {
        auto* item = new ChosenNameItem(entry.value(0).toString());
        item->setData(Qt::UserRole, entry.value(1));
        m_list->addItem(item);
    }
}

bool MultiSelectDialogBase::ISALREADYSELECTED()
{
    for (int i = 0; i < m_list->count(); ++i) {
        // The test uses XSEARCHCODE, not the value given to COPYTOSELECTED, so the caller must set
        // XSEARCHCODE to the same code first. The text edit only supplies the name for the
        // warning.
        if (!sameSelectValue(m_list->item(i)->data(Qt::UserRole), XSEARCHCODE))
            continue;
        const QString middle = QStringLiteral("\" ") + m_text->text().trimmed() + QStringLiteral(" \" ");
        VELTOWARNINGBOX(englishTexts() ? QStringLiteral("The selection ") + middle + QStringLiteral("is already selected")
                                       : QStringLiteral("Η επιλογή ") + middle + QStringLiteral("εχει ήδη επιλεχθεί"));
        return true;
    }
    return false;
}

void MultiSelectDialogBase::COPYTOSELECTED(const QString& text, const QVariant& value)
{
    if (ISALREADYSELECTED())
        return;
    auto* item = new ChosenNameItem(text);
    item->setData(Qt::UserRole, value);
    m_list->addItem(item);
}

void MultiSelectDialogBase::CREATERETURNARRAY()
{
    ARETURNARRAY.clear();
    // Positions count from 1: two lines give entries ending in 1 and 2, in the order shown.
    for (int i = 0; i < m_list->count(); ++i)
        ARETURNARRAY.append({m_list->item(i)->text(), m_list->item(i)->data(Qt::UserRole), i + 1});
}

void MultiSelectDialogBase::DELETEBUTTON()
{
    // An item can be current without being selected, so both are checked. takeItem() gives up the
    // list's ownership, hence the delete.
    if (QListWidgetItem* item = m_list->currentItem(); item && item->isSelected())
        delete m_list->takeItem(m_list->row(item));
    focusAfterListChange()->setFocus();
}

void MultiSelectDialogBase::CLEARBUTTON()
{
    m_list->clear();
    focusAfterListChange()->setFocus();
}

void MultiSelectDialogBase::OKBUTTON()
{
    // Must be set before accept(), which runs done(), where the flag decides the result.
    LACCEPTCHANGES = true;
    accept();
}

void MultiSelectDialogBase::CANCELBUTTON()
{
    LACCEPTCHANGES = false;
    reject();
}

void MultiSelectDialogBase::done(int result)
{
    // finished() is emitted inside this call, so ARETURNARRAY is to be read after the dialog has
    // ended, not in a handler of that signal.
    QDialog::done(result);
    if (LACCEPTCHANGES)
        CREATERETURNARRAY();
    else
        ARETURNARRAY = AEXISTINGVALUES;
}

bool MultiSelectDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_code || watched == m_text) && !m_searching) {
        // Leaving for another window (a message or a list dialog) is not leaving the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // While the subclass handles one leave, its own focus changes and dialogs can cause
            // another FocusOut; the flag stops that from starting a nested search. The guard
            // restores it on every way out of the block.
            const QScopedValueRollback<bool> guard(m_searching, true);
            if (watched == m_code)
                codeLeft();
            else
                textLeft();
        }
    }
    return QDialog::eventFilter(watched, event);
}
