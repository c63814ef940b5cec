/*
 * Makes widgets from ControlSpec rows, shows a record in them and works out which columns were
 * changed. load writes the record into the widgets and keeps two baselines, the raw values in
 * m_loaded and the displayed texts in m_shown; changedColumns weighs value() against them, and
 * changedValues gathers what differs. takeShownAsLoaded makes the present contents the new
 * baseline. validate reads the same widgets and stops at the first refused entry. Records passed
 * to load need upper-case column keys, because lookups upper-case the column name.
 */
#include "framework/ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QHash>

#include "controls/DateEntryCheck.h"
#include "controls/MemoEdits.h"
#include "controls/RefusedEntry.h"
#include "controls/RightSle.h"
#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"
#include "core/RuntimeDefaults.h"
#include "core/SystemFunctions.h"
#include "fields/Picture.h"
#include "gui/TextLimit.h"
#include "sql/SqlLiterals.h"

namespace {

// Reads a number as typed, with spaces ignored. The caller must look at `ok`, since failed text
// also gives 0.
double parseTypedNumber(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    // A comma marks the decimals and makes the dots group separators: "1.234,5" becomes 1234.5.
    // Without a comma a dot is the decimal point, so "1.234" is read as 1.234.
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty entry is a valid 0, not an error.
    if (t.isEmpty()) {
        *ok = true;
        return 0;
    }
    return t.toDouble(ok);
}

// Stored values of a {text, code} combo: numbers compare as numbers, whatever
// type the driver read them as.
bool sameChoiceValue(const QVariant& a, const QVariant& b)
{
    // NULL equals just NULL. Without this test a typed null could convert to 0 and match the code
    // 0.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    // The text "01" and the number 1 are the same choice; codes that are not both numeric must
    // match exactly, including case.
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

// A stored NULL or '' holds no choice: the list's blank entry shows it.
bool isBlankValue(const QVariant& value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// The list's blank entry (its text blank, " " with the code 0 in the
// program's lists); -1 when the list has none.
int blankChoiceOf(const ControlSpec& spec)
{
    // Stops at the shorter of the two lists, as make does when it fills the combo, so the index
    // found here is also the combo's row.
    for (qsizetype i = 0; i < spec.choices.size() && i < spec.values.size(); ++i)
        if (spec.choices.at(i).trimmed().isEmpty())
            return int(i);
    return -1;
}

// Shows a stored value in a {text, code} combo; a value no row has gets a row
// of its own, so the combo gives back what it was given. A value that holds
// no choice shows as the list's blank entry: the list never has two.
void showChoiceValue(QComboBox* combo, const ControlSpec& spec, const QVariant& value)
{
    // Rows past the listed ones were added for an earlier value and are dropped first. With codes
    // 0, 1 and 2, a stored 9 is added as row 3 and goes again when the next value is shown. This
    // counts on choices and values having the same length.
    const int listed = int(spec.values.size());
    while (combo->count() > listed)
        combo->removeItem(combo->count() - 1);
    // An exact match is tried before the blank entry, so a list that has a row for the stored
    // value shows that row.
    for (int i = 0; i < listed; ++i)
        if (sameChoiceValue(combo->itemData(i), value)) {
            combo->setCurrentIndex(i);
            return;
        }
    if (const int blank = blankChoiceOf(spec); blank >= 0 && isBlankValue(value)) {
        combo->setCurrentIndex(blank);
        return;
    }
    // The stored value itself becomes the item's data, so value() returns it unchanged, with its
    // type.
    combo->addItem(value.isNull() ? QString() : value.toString(), value);
    combo->setCurrentIndex(listed);
}

// The program's field edit of a number or a text, with its own copy of the
// control's field descriptor.
QWidget* makeFieldEdit(const ControlSpec& spec, QWidget* parent)
{
    // An unknown class name, or a class that is not a RIGHTSLE, falls back to a plain RIGHTSLE.
    auto* edit = qobject_cast<RIGHTSLE*>(ClassRegistry::create(spec.editClass, parent));
    if (!edit)
        edit = new RIGHTSLE(parent);
    if (spec.spec)
        edit->setFieldSpec(std::make_shared<FIELDSPEC>(*spec.spec));
    if (spec.blankWhenZero)
        edit->setText(QString()); // no value until a row shows one
    return edit;
}

} // namespace

// Keeps just the digits, so the separators do not matter: "05-03-2024" and "05032024" both give 5
// March 2024. "5-3-2024" leaves six digits and is refused. Text without digits counts as empty:
// `ok` is true but the date is invalid, so callers have to look at both.
QDate ControlTable::parseDate(const QString& text, bool* ok)
{
    const QString digits = QString(text).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    *ok = true;
    if (digits.isEmpty())
        return {};
    if (digits.size() != 8) {
        *ok = false;
        return {};
    }
    const QDate date(digits.mid(4, 4).toInt(), digits.mid(2, 2).toInt(), digits.left(2).toInt());
    *ok = date.isValid();
    return date;
}

bool ControlTable::inDateRange(const QDate& date)
{
    return dateentry::storable(date);
}

void ControlTable::build(const QList<ControlSpec>& specs, QWidget* parent, QFormLayout* layout)
{
    for (const ControlSpec& spec : specs) {
        QWidget* w = add(spec, parent);
        // A check box carries its own caption, and a control without a column takes the full row,
        // so neither gets a label in front.
        const bool labelled = !spec.column.isEmpty() && spec.kind != ControlKind::Check;
        if (labelled)
            layout->addRow(GLT(spec.caption), w);
        else
            layout->addRow(w);
    }
}

// Takes over a widget the window made itself, or makes one. The specs stay in the order they were
// added, and validate and firstFocusable go through them in that order.
QWidget* ControlTable::add(const ControlSpec& spec, QWidget* parent, QWidget* widget)
{
    QWidget* w = widget ? widget : make(spec, parent);
    w->setObjectName(spec.name);
    m_widgets.insert(spec.name.toUpper(), w);
    m_specs.append(spec);
    return w;
}

QWidget* ControlTable::make(const ControlSpec& spec, QWidget* parent) const
{
    const QString caption = GLT(spec.caption);
    switch (spec.kind) {
    case ControlKind::Check:
        return new QCheckBox(caption, parent);
    case ControlKind::Combo: {
        auto* combo = new QComboBox(parent);
        // With codes, each row carries its code as item data, which value() later returns.
        if (!spec.values.isEmpty()) {
            for (qsizetype i = 0; i < spec.choices.size() && i < spec.values.size(); ++i)
                combo->addItem(spec.choices.at(i), spec.values.at(i));
            return combo;
        }
        // Without codes a blank row comes first; load selects it when the stored text is not in
        // the list.
        combo->addItem(QString());
        combo->addItems(spec.choices);
        return combo;
    }
    case ControlKind::Memo:
        // Tab leaves it for the next control, as it leaves every other one.
        return new VELTOMULTILINEEDIT(parent);
    case ControlKind::Button:
        return new QPushButton(caption, parent);
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::Date: {
        auto* edit = new QLineEdit(parent);
        edit->setPlaceholderText(QStringLiteral("dd-mm-yyyy"));
        edit->setMaxLength(10);
        return edit;
    }
    case ControlKind::Number:
    case ControlKind::Text: {
        // An edit class is honoured for numbers and texts alone; the other kinds have fixed
        // widgets.
        if (!spec.editClass.isEmpty())
            return makeFieldEdit(spec, parent);
        auto* edit = new QLineEdit(parent);
        // The length limit is set for text fields with a known length; numbers are checked by
        // parsing in validate.
        if (spec.spec && spec.kind == ControlKind::Text && spec.spec->length() > 0)
            limitTextLength(edit, spec.spec->length());
        if (spec.kind == ControlKind::Number)
            edit->setAlignment(Qt::AlignRight);
        return edit;
    }
    }
    return new QWidget(parent);
}

QStringList ControlTable::boundColumns() const
{
    QStringList columns;
    for (const ControlSpec& spec : m_specs)
        if (!spec.column.isEmpty())
            columns << spec.column;
    return columns;
}

QString ControlTable::displayText(const ControlSpec& spec, const QVariant& value) const
{
    if (spec.kind == ControlKind::Date) {
        const QDate date = SQL2DATE(value);
        return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    }
    if (spec.kind == ControlKind::Number) {
        // NULL shows empty, and so does 0 when the control asks for blank zeros; otherwise 0 is
        // written out as a number.
        if (value.isNull() || (spec.blankWhenZero && value.toDouble() == 0))
            return QString();
        if (spec.spec && spec.spec->hasPicture())
            return transformValue(value, QLatin1Char('N'), spec.spec->length(), spec.spec->decimals(),
                                  spec.spec->picture())
                .trimmed();
        return formatAppDecimal(value.toDouble(), spec.spec ? spec.spec->decimals() : 0);
    }
    return value.toString();
}

void ControlTable::load(const QHash<QString, QVariant>& row, const QWidget* within)
{
    // Without `within` a whole new record comes in and the old baseline is dropped. With it, just
    // the controls below that widget are reloaded, and the others keep their baseline and any
    // unsaved typing.
    if (!within) {
        m_loaded.clear();
        m_shown.clear();
    }
    for (const ControlSpec& spec : m_specs) {
        if (spec.column.isEmpty())
            continue;
        QWidget* w = widget(spec.name);
        if (within && (!w || !within->isAncestorOf(w)))
            continue;
        // A column missing from the record reads as NULL and is shown like one.
        const QVariant v = row.value(spec.column.toUpper());
        m_loaded.insert(spec.column.toUpper(), v);
        // A RIGHTSLE is also a QLineEdit, so this test has to come before the general one, or
        // numbers would bypass the field's picture.
        if (auto* field = qobject_cast<RIGHTSLE*>(w); field && spec.kind == ControlKind::Number) {
            // In the edit's picture; a number never measured shows empty.
            if (spec.blankWhenZero && v.toDouble() == 0)
                field->setText(QString());
            else
                field->setControlValue(v.toDouble());
            field->setModified(false);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // setText comes first and the flag is cleared after it, so that from here on
            // "modified" stands for a later change.
            edit->setText(displayText(spec, v));
            edit->setModified(false);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            memo->setPlainText(v.toString());
            memo->document()->setModified(false);
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->setChecked(v.toInt() != 0);
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !spec.values.isEmpty()) {
            showChoiceValue(combo, spec, v);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // A stored text that is not in the list shows as row 0, the blank row that make put
            // there.
            const int index = combo->findText(v.toString());
            combo->setCurrentIndex(index < 0 ? 0 : index);
        }
        // Noted after the widget is filled, so the baseline is the text as the widget itself
        // formatted it.
        noteShown(spec);
    }
}

QString ControlTable::shownText(const QWidget* w)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->toPlainText();
    return {};
}

void ControlTable::noteShown(const ControlSpec& spec)
{
    // Only line edits and memos are recorded; touched treats the other kinds as candidates for
    // comparison without a baseline text.
    if (QWidget* w = widget(spec.name); qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        m_shown.insert(spec.name.toUpper(), shownText(w));
}

// The control's present content as a value for its column. It reports no errors: an unreadable
// number comes back as 0, so validate has to run before the result is stored.
QVariant ControlTable::value(const ControlSpec& spec) const
{
    QWidget* w = widget(spec.name);
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? 1 : 0;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return spec.values.isEmpty() ? QVariant(combo->currentText()) : combo->currentData();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        return {};
    bool ok = true;
    switch (spec.kind) {
    case ControlKind::Date: {
        const QDate date = parseDate(edit->text(), &ok);
        // An unreadable date gives an invalid QVariant, while an empty one goes through DATE2SQL;
        // changedColumns relies on that difference.
        return ok ? QVariant(DATE2SQL(date)) : QVariant();
    }
    case ControlKind::Number: {
        // A field edit reads its own number (its separators, its decimals).
        auto* field = qobject_cast<RIGHTSLE*>(edit);
        // A numeric field edit knows its own format. Other edits, including a RIGHTSLE of another
        // kind, are parsed from their text.
        const double n = field && field->kind() == RIGHTSLE::Kind::Numeric ? field->controlValue().toDouble()
                                                                           : parseTypedNumber(edit->text(), &ok);
        // Without decimals the value becomes a whole number by cutting, not rounding: 2.9 gives 2.
        if (spec.spec && spec.spec->decimals() == 0)
            return qint64(n);
        return n;
    }
    default:
        return edit->text();
    }
}

void ControlTable::takeShownAsLoaded()
{
    for (const ControlSpec& spec : std::as_const(m_specs)) {
        if (spec.column.isEmpty())
            continue;
        // The baseline is read back from the widget, not taken from the record, so it has the same
        // form as the values changedColumns will compare with it.
        m_loaded.insert(spec.column.toUpper(), value(spec));
        QWidget* w = widget(spec.name);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setModified(false);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            memo->document()->setModified(false);
        noteShown(spec);
    }
}

bool ControlTable::touched(const ControlSpec& spec) const
{
    // Typed, or written by the window's code (a button, a picker, a setter):
    // an edit's own "modified" flag is cleared by every setText, so what the
    // edit shows is compared with what it showed once the row was loaded.
    QWidget* w = widget(spec.name);
    const auto shown = m_shown.constFind(spec.name.toUpper());
    // Before a first load there is no baseline text, and the widget's own modified flag decides
    // alone.
    const bool rewritten = shown != m_shown.cend() && shownText(w) != shown.value();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return rewritten || edit->isModified();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return rewritten || memo->document()->isModified();
    // Combos and check boxes have no such flag here, so their values are compared each time.
    return true;
}

QStringList ControlTable::changedColumns() const
{
    QStringList changed;
    for (const ControlSpec& spec : m_specs) {
        // Untouched edits are passed over before values are compared. A stored 1.239 shown with
        // two decimals would read back as a different number, and the column would be reported,
        // and its precision lost on saving, though nobody had edited it.
        if (spec.column.isEmpty() || !touched(spec))
            continue;
        const QVariant loaded = m_loaded.value(spec.column.toUpper());
        const QVariant now = value(spec);
        bool same = false;
        switch (spec.kind) {
        case ControlKind::Date:
            // Both sides go through SQL2DATE, so differing text forms of one date are equal. An
            // unreadable entry has an invalid `now` and counts as a change, even where the stored
            // date is empty.
            same = SQL2DATE(loaded) == SQL2DATE(now) && now.isValid();
            break;
        case ControlKind::Number:
            // A number never stored shows empty; left empty it changed nothing.
            same = loaded.isNull() ? shownText(widget(spec.name)).trimmed().isEmpty()
                                   : loaded.toDouble() == now.toDouble();
            break;
        case ControlKind::Check:
            // A box shows NULL unticked: left so, it changed nothing.
            same = loaded.isNull() ? !now.toBool() : loaded.toDouble() == now.toDouble();
            break;
        case ControlKind::Combo: {
            // The blank entry left as it shows a row's NULL changes nothing.
            const int blank = blankChoiceOf(spec);
            // A plain list compares texts. A coded list compares codes, and a stored NULL or ''
            // also equals the code of the blank entry: with " " coded 0, NULL against 0 is no
            // change.
            same = spec.values.isEmpty() ? loaded.toString() == now.toString()
                                         : sameChoiceValue(loaded, now) ||
                                               (blank >= 0 && isBlankValue(loaded) &&
                                                sameChoiceValue(spec.values.at(blank), now));
            break;
        }
        default:
            same = loaded.toString() == now.toString(); // exact, never by prefix
        }
        if (!same)
            changed << spec.column;
    }
    return changed;
}

// Keys are the column names as the specs spell them, unlike the upper-case keys of m_loaded.
QHash<QString, QVariant> ControlTable::changedValues() const
{
    QHash<QString, QVariant> changes;
    const QStringList changed = changedColumns();
    for (const ControlSpec& spec : m_specs)
        if (!spec.column.isEmpty() && changed.contains(spec.column))
            changes.insert(spec.column, value(spec));
    return changes;
}

bool ControlTable::validate() const
{
    for (const ControlSpec& spec : m_specs) {
        QWidget* w = widget(spec.name);
        // A date edit of the window's own (carried into the row by its code)
        // is checked like a bound one; a control kept hidden is the window's
        // carrier of such an edit, whose entry was checked there.
        const bool ownDate = spec.column.isEmpty() && spec.kind == ControlKind::Date;
        // isHidden() is about the control itself, so one on a tab page that is not in front is
        // still checked.
        if ((spec.column.isEmpty() && !ownDate) || (w && w->isHidden()))
            continue;
        QString message;
        // The checks run from form to content: first whether the entry can be read, then its
        // length, then the field's own rules. Each later check waits for an empty message, so the
        // first problem found is the one shown.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && spec.kind == ControlKind::Date) {
            bool ok = true;
            const QDate date = parseDate(edit->text(), &ok);
            message = dateentry::problem(edit->text(), date, ok);
        } else if (edit && spec.kind == ControlKind::Number) {
            bool ok = true;
            parseTypedNumber(edit->text(), &ok);
            if (!ok)
                message = GLT({QStringLiteral("Μη αποδεκτός αριθμός : ") + edit->text(),
                               QStringLiteral("Invalid number : ") + edit->text(),
                               QStringLiteral("Geçersiz sayı : ") + edit->text()});
        }
        // A text longer than its field (put there by code: typing and pasting
        // stop at the limit) is refused, never cut.
        if (auto* edit = qobject_cast<QLineEdit*>(w); message.isEmpty() && edit && !fitsTextLimit(edit))
            message = textTooLongText(GLT(spec.caption), textLimit(edit));
        // The field rules may write their own message; a rule that fails without one is reported
        // by the control's caption.
        if (message.isEmpty() && !ownDate && spec.spec && !spec.spec->PERFORMVALIDATIONS(value(spec), &message) &&
            message.isEmpty())
            message = GLT(spec.caption);
        // Stops here, so one refused entry is reported per call and the controls after it are not
        // looked at yet.
        if (!message.isEmpty()) {
            VELTOWARNINGBOX(message);
            takeBackRefusedEntry(w);
            return false;
        }
    }
    return true;
}

void ControlTable::disableAll(const QStringList& keep)
{
    setAllEditable(false, keep);
}

void ControlTable::setAllEditable(bool editable, const QStringList& keep)
{
    for (QWidget* w : switchableControls(keep))
        SETREADONLY(w, !editable);
}

QList<QWidget*> ControlTable::switchableControls(const QStringList& keep) const
{
    QList<QWidget*> controls;
    for (const ControlSpec& spec : m_specs) {
        QWidget* w = widget(spec.name);
        // Names in `keep` match without regard to case.
        if (!w || spec.kind == ControlKind::Label || keep.contains(spec.name, Qt::CaseInsensitive))
            continue;
        // Captions, read-only edits and lists look the same in every mode.
        const char* cls = w->metaObject()->className();
        // The casts also catch derived classes, while the class names must match exactly, so a
        // class derived from READONLYSLE is still switched.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractItemView*>(w) || qstrcmp(cls, "READONLYSLE") == 0 ||
            qstrcmp(cls, "READONLYMLE") == 0)
            continue;
        controls << w;
    }
    return controls;
}

// Tells whether something is filled in, by what the controls show and not by the loaded record.
// Labels, buttons, lists and read-only line edits do not count.
bool ControlTable::anyValues(const QWidget* within) const
{
    for (const ControlSpec& spec : m_specs) {
        QWidget* w = widget(spec.name);
        if (w && within && !within->isAncestorOf(w))
            continue;
        if (!w || spec.kind == ControlKind::Label || spec.kind == ControlKind::Button || qobject_cast<QLabel*>(w) ||
            qobject_cast<QAbstractItemView*>(w) || qstrcmp(w->metaObject()->className(), "READONLYSLE") == 0)
            continue;
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            if (box->isChecked())
                return true;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Judged by the visible text: the blank entry counts as empty even though it may carry
            // a code such as 0.
            if (!combo->currentText().trimmed().isEmpty())
                return true;
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            if (!memo->toPlainText().trimmed().isEmpty())
                return true;
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            bool ok = true;
            if (spec.kind == ControlKind::Date) {
                // An entry that cannot be read counts as filled in, since the user did type
                // something.
                if (parseDate(edit->text(), &ok).isValid() || !ok)
                    return true;
            } else if (spec.kind == ControlKind::Number) {
                // A typed "0" or "0,00" counts as empty, while unreadable text counts as a value.
                if (parseTypedNumber(edit->text(), &ok) != 0 || !ok)
                    return true;
            } else if (!edit->text().trimmed().isEmpty()) {
                return true;
            }
        }
    }
    return false;
}

// Goes by the order of the specs, not by the tab order. Only writable line edits and combo boxes
// qualify; memos, check boxes and buttons are passed over, and null means that none was found.
QWidget* ControlTable::firstFocusable() const
{
    for (const ControlSpec& spec : m_specs) {
        QWidget* w = widget(spec.name);
        if (!w || w->isHidden() || !w->isEnabled())
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->isReadOnly())
            return w;
        if (qobject_cast<QComboBox*>(w))
            return w;
    }
    return nullptr;
}

// The pointer leads into m_specs, so it should not be kept across a later add, which may move the
// list.
const ControlSpec* ControlTable::specOf(const QWidget* control) const
{
    for (const ControlSpec& spec : m_specs)
        if (control && widget(spec.name) == control)
            return &spec;
    return nullptr;
}

// True lets the focus move on, which is also the answer for controls that are not plain date
// edits.
bool ControlTable::checkDateRange(QWidget* control) const
{
    const ControlSpec* spec = specOf(control);
    auto* edit = qobject_cast<QLineEdit*>(control);
    // A field edit of a date judges itself when it is left.
    if (!spec || spec->kind != ControlKind::Date || !edit || qobject_cast<RIGHTSLE*>(control))
        return true;
    bool ok = true;
    const QDate date = parseDate(edit->text(), &ok);
    std::function<void()> empty;
    // The action that empties the edit is handed over just for a date that cannot be stored;
    // otherwise `empty` stays unset.
    if (dateentry::unstorable(date, ok))
        empty = [edit] {
            edit->clear();
            // Marked as modified so that touched() counts the emptied date as the user's change.
            edit->setModified(true);
        };
    return !dateentry::refuseOnLeaving(edit, dateentry::problem(edit->text(), date, ok), empty);
}

void ControlTable::setChoices(const QString& name, const QStringList& choices, const QVariantList& values)
{
    auto* combo = qobject_cast<QComboBox*>(widget(name));
    for (ControlSpec& spec : m_specs) {
        if (spec.name.compare(name, Qt::CaseInsensitive) != 0 || !combo)
            continue;
        // Read before clear(), which would lose it.
        const QVariant shown = combo->currentData();
        // The spec changes along with the combo, because showChoiceValue, value and changedColumns
        // read the lists from it.
        spec.choices = choices;
        spec.values = values;
        // Keeps the combo's signals quiet while it is emptied and refilled, so handlers do not
        // react to a passing selection.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (qsizetype i = 0; i < choices.size() && i < values.size(); ++i)
            combo->addItem(choices.at(i), values.at(i));
        // A code missing from the new list gets a row of its own, so swapping lists does not
        // change the value held.
        showChoiceValue(combo, spec, shown);
        return;
    }
}

// Writes a value as though the user had entered it, so that touched() sees the change. False means
// that nothing was written: an unlisted code, a text too long, or a widget of another kind.
bool ControlTable::putAsUser(QWidget* w, const QVariant& value, const QString& field)
{
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Unlike showChoiceValue, this adds no row for an unknown code; the selection stays as it
        // was.
        for (int i = 0; i < combo->count(); ++i)
            if (sameChoiceValue(combo->itemData(i), value)) {
                combo->setCurrentIndex(i);
                return true;
            }
        return false;
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        box->setChecked(value.toBool());
        return true;
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->setPlainText(value.toString());
        // Set after the text, because setPlainText leaves the document unmodified.
        memo->document()->setModified(true);
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit)
        return false;
    // A text that does not fit the field is refused, never cut.
    const int limit = textLimit(edit);
    // Length is checked for string values only, and a limit of 0 or less means there is none.
    if (limit > 0 && value.typeId() == QMetaType::QString && textLength(value.toString()) > limit) {
        VELTOWARNINGBOX(textTooLongText(field, limit) + CR + value.toString());
        return false;
    }
    if (w->inherits("RIGHTSLE"))
        w->setProperty("value", value); // the edit's own reading of a date or a text
    else
        edit->setText(value.toString());
    // Has to follow the write, because setText clears the flag.
    edit->setModified(true);
    return true;
}

