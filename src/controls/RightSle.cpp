/*
 * Shows a field's value as text and reads it back by parsing that text, so no separate value is
 * stored. A descriptor and its picture sort the edit into number, date, time or other, and that
 * kind steers formatting, keys and focus. Keys of numbers and times pass as a snapshot of text,
 * selection and two flags through NumericEntry, and the result is written back. Dates use an input
 * mask and are judged after the focus has left. QLineEdit::setText emits no textEdited and clears
 * the modified flag, so code that sets text must see to both itself. The inside button is mirrored
 * by hand.
 */
#include "controls/RightSle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/BitmapButtons.h"
#include "controls/ControlOwner.h"
#include "controls/DateEntryCheck.h"
#include "controls/OwnerAlignment.h"
#include "controls/RefusedEntry.h"
#include "core/ClassRegistry.h"
#include "core/MessageBox.h"
#include "core/ModalRunner.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "fields/Picture.h"
#include "gui/ControlBeep.h"
#include "gui/TextLimit.h"

namespace {

// Turns a picture template into a Qt input mask. Digit places become 9, and characters that Qt
// would read as mask codes are escaped, so a literal D becomes \D. The closing "; " makes the
// blank a space: 99-99-9999 gives "99-99-9999; ".
QString inputMaskOf(const QString& templ) {
    QString mask;
    for (QChar c : templ) {
        if (c == u'9' || c == u'#')
            mask += u'9';
        else if (QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}").contains(c))
            mask += u'\\' + QString(c);
        else
            mask += c;
    }
    return mask + QStringLiteral("; ");
}

// Zero means the key is not one of the editing keys, and numericKey() then looks at the typed text
// instead.
int keyCodeOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Backspace:
        return NumericEntry::KeyBack;
    case Qt::Key_Delete:
        return NumericEntry::KeyDelete;
    case Qt::Key_Home:
        return NumericEntry::KeyHome;
    case Qt::Key_End:
        return NumericEntry::KeyEnd;
    case Qt::Key_Left:
        return NumericEntry::KeyLeft;
    case Qt::Key_Right:
        return NumericEntry::KeyRight;
    default:
        return 0;
    }
}

} // namespace

RIGHTSLE::RIGHTSLE(QWidget* owner) : QLineEdit(owner) {
    // controlValue() drops these characters before it reads a number and RSLEPASTE() before it
    // types one. CURRENCYSYMBOL() adds the locale's symbol later.
    CSKIPCHARS = QString(AppRuntime.thousandsSeparator) + QStringLiteral("()$ ");
    // textEdited covers typing handled by QLineEdit itself; setTextValue() and applyEntry() emit
    // changed() on their own because setText() does not raise it.
    connect(this, &QLineEdit::textEdited, this, &RIGHTSLE::changed);
}

RIGHTSLE::~RIGHTSLE() {
    // The QPointer is null when the button was never made or has already been destroyed, and
    // deleting null does nothing.
    delete OPB.data();
}

// Worked out anew on each call from the descriptor and m_picture, so both must be set before it is
// asked. The order counts: a D field without a picture is no Date and ends as Other, an N field is
// Numeric whatever its picture, and without a descriptor the type counts as C.
RIGHTSLE::Kind RIGHTSLE::kind() const {
    const QChar type = m_fieldSpec ? m_fieldSpec->type().toUpper() : QChar(u'C');
    if (type == u'D' && !m_picture.isEmpty())
        return Kind::Date;
    if (type == u'N')
        return Kind::Numeric;
    if (m_picture.contains(QStringLiteral("99:99")))
        return Kind::Time;
    return Kind::Other;
}

void RIGHTSLE::setFieldSpec(std::shared_ptr<FIELDSPEC> spec) {
    m_fieldSpec = std::move(spec);
    // The old picture and mask go before the text is emptied, so nothing of the former field
    // shapes the new one. A null descriptor stops after this, leaving an empty edit of kind Other.
    m_picture.clear();
    setInputMask({});
    limitTextLength(this, 0);
    QLineEdit::setText({});
    if (!m_fieldSpec)
        return;
    // Must come before the start value: kind() depends on the picture, and the kind decides how
    // setControlValue() formats.
    setPicture(m_fieldSpec->picture());
    const QChar type = m_fieldSpec->type().toUpper();
    if (type == u'N')
        setControlValue(0.0);
    else if (type == u'L')
        setControlValue(false);
    else
        setControlValue(QVariant());
}

void RIGHTSLE::UPDATEFIELDSPEC(std::shared_ptr<FIELDSPEC> spec) {
    // setFieldSpec() replaces the text with the new field's start value, so the shown text is
    // saved first and put back as text, not converted through a value. The modified flag is set
    // last because setText() clears it.
    const QString shown = text();
    setFieldSpec(std::move(spec));
    QLineEdit::setText(shown);
    setModified(true);
}

std::unique_ptr<RIGHTSLEFORMATTEDSTRING> RIGHTSLE::CREATEFORMATTEDSTRING(const QString& picture) {
    const QChar type = m_fieldSpec ? m_fieldSpec->type().toUpper() : QChar(u'C');
    return std::make_unique<RIGHTSLEFORMATTEDSTRING>(
        picture, type, AppRuntime.decimalSeparator, AppRuntime.thousandsSeparator);
}

void RIGHTSLE::setPicture(const QString& picture) {
    // Stored before kind() is asked, since a Date or Time is recognised by its picture.
    m_picture = picture;
    if (picture.contains(u'$') && kind() == Kind::Numeric) {
        // A currency picture shows the locale's symbol where the locale puts it.
        const auto formatted = CREATEFORMATTEDSTRING(picture);
        formatted->EMPTYVALUE([this] {
            // Called ahead of CURRENCYPOSITION(), which merely returns the position this call has
            // just worked out.
            const QString symbol = CURRENCYSYMBOL();
            return RIGHTSLEFORMATTEDSTRING::Currency{symbol, CURRENCYPOSITION()};
        });
        m_picture = formatted->picture();
    }
    // The descriptor is shared, so its other holders see the new picture too. An empty picture
    // leaves the descriptor's own one alone.
    if (m_fieldSpec && !m_picture.isEmpty())
        m_fieldSpec->setPicture(m_picture);
    // A mask from an earlier date picture would otherwise stay in force for a number or a text.
    setInputMask({});
    const Kind k = kind();
    if (k == Kind::Date)
        setInputMask(inputMaskOf(parsePicture(picture).templ));
    else if (k == Kind::Other && m_fieldSpec && m_fieldSpec->length() > 0 &&
             m_fieldSpec->type().toUpper() == u'C')
        limitTextLength(this, m_fieldSpec->length()); // the column takes no more, and nothing is cut
    setAlignment(k == Kind::Numeric ? Qt::AlignRight | Qt::AlignVCenter
                                    : Qt::AlignLeft | Qt::AlignVCenter);
}

QVariant RIGHTSLE::controlValue() const {
    switch (kind()) {
    case Kind::Numeric: {
        // Grouping, currency signs and blanks are taken out before parsing: with a comma as
        // thousands separator, "1,234.50" is read from "1234.50".
        QString digits;
        for (QChar c : text())
            if (!CSKIPCHARS.contains(c))
                digits += c;
        double number = runtimeVal(digits);
        if (m_fieldSpec) {
            // Rounds to the field's decimals, so the value holds no more places than the field:
            // with 2 decimals, 1.239 becomes 123.9, then 124, then 1.24.
            const double scale = std::pow(10.0, m_fieldSpec->decimals());
            number = std::round(number * scale) / scale;
        }
        return number;
    }
    case Kind::Date: {
        // displayText() keeps the mask's blanks, while text() drops them and would move the digits
        // of a half-filled date together.
        const QDate date = parseAppDate(displayText().trimmed());
        return date.isValid() ? QVariant(date) : QVariant(QDate());
    }
    case Kind::Time:
        return text();
    case Kind::Other:
        if (m_fieldSpec && m_fieldSpec->type().toUpper() == u'L')
            return text().startsWith(u'T', Qt::CaseInsensitive) ||
                   text().startsWith(u'Y', Qt::CaseInsensitive);
        // Reached by a D field without a picture, which is of kind Other but still has to give a
        // date.
        if (m_fieldSpec && m_fieldSpec->type().toUpper() == u'D')
            return QVariant(parseAppDate(text().trimmed()));
        return text();
    }
    return {};
}

// Formats the value for the current kind and leaves the writing to setTextValue(). A null value
// becomes zero in a number, an empty text in a date and F in a logical field.
void RIGHTSLE::setControlValue(const QVariant& value) {
    QString shown;
    switch (kind()) {
    case Kind::Numeric:
        shown = entrySettings().transform(value.toDouble());
        break;
    case Kind::Date: {
        const QDate date = value.toDate();
        shown = date.isValid() ? formatAppDate(date) : QString();
        break;
    }
    default:
        if (m_fieldSpec && m_fieldSpec->type().toUpper() == u'L')
            shown = value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        else if (value.metaType().id() == QMetaType::QDate)
            shown = formatAppDate(value.toDate());
        else
            shown = value.toString();
    }
    setTextValue(shown);
}

void RIGHTSLE::setTextValue(const QString& shown) {
    // An unchanged text returns early, so setting the same value again raises no changed() and
    // leaves the modified flag as it was.
    if (shown == text())
        return;
    // setText() resets the modified flag, so callers that count the change as the user's own call
    // setModified(true) after this method, not before.
    QLineEdit::setText(shown);
    Q_EMIT changed();
}

// The type of the value picks the conversion: a numeric zero gives an empty string, while the text
// "0" of a character field stays "0".
QString RIGHTSLE::TRIMVALUE() const {
    const QVariant value = controlValue();
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().trimmed();
    if (value.metaType().id() == QMetaType::QDate)
        return formatAppDate(value.toDate());
    if (value.metaType().id() == QMetaType::Double)
        return value.toDouble() == 0 ? QString() : QString::number(value.toDouble());
    return value.toString();
}

// Rounds to a whole number and pads it to the length of the text now shown, separators included:
// 12 shown as "12.00" gives "00012". A number longer than that is not cut.
QString RIGHTSLE::ZEROPAD() const {
    const qint64 number = qint64(std::llround(runtimeVal(
        controlValue().toString().isEmpty() ? QStringLiteral("0") : controlValue().toString())));
    return QString::number(number).rightJustified(text().size(), u'0');
}

// Built afresh for each use, so changes to OverWrite, CSKIPCHARS or the picture count from the
// next key on. The transform captures copies rather than the edit and can outlive it. Decimals of
// -1 mark an entry that is not a numeric field.
NumericEntry::Settings RIGHTSLE::entrySettings() const {
    NumericEntry::Settings settings;
    const QString picture = m_picture;
    const int length = m_fieldSpec ? m_fieldSpec->length() : 0;
    const int decimals = m_fieldSpec ? m_fieldSpec->decimals() : 0;
    settings.transform = [picture, length, decimals](double number) {
        return transformValue(number, u'N', length, decimals, picture);
    };
    settings.picture = parsePicture(picture).templ;
    settings.decimals = m_fieldSpec && kind() == Kind::Numeric ? m_fieldSpec->decimals() : -1;
    settings.timeType = kind() == Kind::Time;
    settings.overWrite = OverWrite;
    settings.currencySymbol = CCURRENCYSYMBOL;
    settings.skipChars = CSKIPCHARS;
    return settings;
}

QString RIGHTSLE::SETFIELD(const QString& textToNormalise, double factor) {
    return NumericEntry::setField(textToNormalise, factor, entrySettings(), LMINUSPENDING);
}

QString RIGHTSLE::CURRENCYSYMBOL() {
    const QLocale locale;
    const QString symbol = locale.currencySymbol();
    // A locale without a symbol leaves the earlier CCURRENCYSYMBOL in place.
    if (!symbol.isEmpty()) {
        CCURRENCYSYMBOL = symbol;
        if (!CSKIPCHARS.contains(symbol))
            CSKIPCHARS += symbol;
    }
    // Position as the system numbers it: 0 before, 1 after, 2 before with a blank, 3 after with
    // one.
    const QString sample = locale.toCurrencyString(1.0);
    const bool before = sample.startsWith(symbol);
    const bool blank = sample.contains(QLatin1Char(' ')) || sample.contains(QChar(0xA0));
    // A sample like "$1.00" gives 0, and "1,00 €" gives 1 for the symbol behind plus 2 for the
    // blank, so 3.
    NCURRENCYPOSITION = (before ? 0 : 1) + (blank ? 2 : 0);
    return CCURRENCYSYMBOL;
}

// Runs one key or character through NumericEntry: the text, the selection and both flags go into a
// State, process() changes it, and the outcome is put back into the edit. With no selection, start
// and end are both the caret.
void RIGHTSLE::applyEntry(NumericEntry::Message message, int key, bool shift) {
    NumericEntry::State state;
    state.text = text();
    if (hasSelectedText()) {
        state.selStart = selectionStart();
        state.selEnd = selectionStart() + int(selectedText().size());
    } else {
        state.selStart = state.selEnd = cursorPosition();
    }
    const bool shownEmpty = state.text.isEmpty();
    if (shownEmpty && kind() == Kind::Numeric) {
        // A number shown as no text (a value never measured) is typed as
        // its zero, the caret where a zero's first digit goes: the entry
        // works on a normalised number, as it always holds one.
        state.text = SETFIELD(QStringLiteral("0"), 1);
        // With "0.00" the point is at index 1, so the caret stands between the first zero and the
        // point. Without a point it goes to the end.
        const qsizetype point = state.text.lastIndexOf(AppRuntime.decimalSeparator);
        state.selStart = state.selEnd = int(point >= 0 ? point : state.text.size());
        LREPLACEALL = false;
    }
    state.replaceAll = LREPLACEALL;
    state.minusPending = LMINUSPENDING;
    // Taken after the empty text was replaced by its zero, so a key such as Home, which changes
    // nothing, does not write that zero into the edit or mark it modified.
    const QString before = state.text;
    const bool refused = NumericEntry::process(state, entrySettings(), message, key, shift);
    if (refused)
        controlBeep();
    // Both flags last from one key to the next, so they are stored back even when the key was
    // refused.
    LREPLACEALL = state.replaceAll;
    LMINUSPENDING = state.minusPending;
    // A character taken into an edit that showed nothing is shown even when
    // it leaves the number as the zero it was typed over (a typed 0).
    const bool typedIntoEmpty = shownEmpty && message == NumericEntry::Message::Char && !refused;
    if (state.text != before || typedIntoEmpty) {
        QLineEdit::setText(state.text);
        setModified(true);
        Q_EMIT changed();
    }
    // Comes after setText(), which moves the caret to the end and drops the selection.
    if (state.selStart == state.selEnd)
        setCursorPosition(state.selStart);
    else
        setSelection(state.selStart, state.selEnd - state.selStart);
}

// Backspace, Delete and printable characters are dealt with here in full. For caret keys the entry
// is told, but false is returned so that QLineEdit does the moving.
bool RIGHTSLE::numericKey(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int code = keyCodeOf(event->key());
    if (code == NumericEntry::KeyBack || code == NumericEntry::KeyDelete) {
        applyEntry(NumericEntry::Message::KeyDown, code, shift);
        return true;
    }
    if (code != 0) {
        // Shift with Left or Right bypasses applyEntry(), which would set the selection anew with
        // the caret at its right end and so spoil one being extended to the left.
        if (!(shift && (code == NumericEntry::KeyLeft || code == NumericEntry::KeyRight)))
            applyEntry(NumericEntry::Message::KeyDown, code, shift);
        return false; // the edit moves the caret or extends the selection
    }
    const QString typed = event->text();
    // Keys without printable text, such as Tab or Escape, go on to QLineEdit.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    // A printable character typed with Ctrl is consumed, so it reaches neither the number nor
    // QLineEdit.
    if (event->modifiers() & Qt::ControlModifier)
        return true;
    // One key event can carry several characters; they are entered one by one, each seeing the
    // text the one before it left.
    for (QChar c : typed)
        applyEntry(NumericEntry::Message::Char, c.unicode(), shift);
    return true;
}

void RIGHTSLE::keyPressEvent(QKeyEvent* event) {
    const auto mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const int key = event->key();
    const Kind k = kind();
    // A read-only edit skips this branch and leaves these shortcuts to QLineEdit, which can still
    // copy.
    if (ctrl && !alt && !isReadOnly() &&
        (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_Z)) {
        if (key == Qt::Key_X) {
            if (k == Kind::Numeric) {
                if (hasSelectedText()) {
                    // The copy must come first, as the delete removes the selection. The delete
                    // goes through the numeric entry instead of cut(), so the text left over is
                    // handled by the same rules as typing.
                    QApplication::clipboard()->setText(selectedText());
                    applyEntry(NumericEntry::Message::KeyDown, NumericEntry::KeyDelete, false);
                }
            } else {
                cut();
            }
        } else if (key == Qt::Key_C) {
            copy();
        } else if (key == Qt::Key_V) {
            if (k == Kind::Numeric)
                RSLEPASTE();
            else
                paste();
        } else {
            undo();
        }
        return;
    }
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Ctrl+Insert and Shift+Insert are let through, since QLineEdit uses them for copy and paste.
    if (key == Qt::Key_Insert && !(mods & (Qt::ShiftModifier | Qt::ControlModifier))) {
        NumericOverwriteToggle = !NumericOverwriteToggle;
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (ctrl &&
            metaObject()->indexOfMethod((SYMMETHOD + QStringLiteral("()")).toLatin1()) >= 0) {
            // The double click is posted, so it is handled after this key event has finished. It
            // has the effect of a real one: a date runs SYMMETHOD, a number or time is selected
            // for replacing.
            QCoreApplication::postEvent(this,
                                        new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(),
                                                        mapToGlobal(QPointF()), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
            return;
        }
        // Enter goes on to QLineEdit when it is to be ignored here, which is the default, or when
        // PROCESSENTER() returns 0.
        if (!LIGNOREENTERKEY && PROCESSENTER())
            return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !LIGNOREARROWKEYS) {
        PROCESSARROW(key);
        return;
    }
    if (k == Kind::Date && key == Qt::Key_F4 && !(mods & ~Qt::KeypadModifier)) {
        m_plainF4Pressed = true; // the calendar opens when the key is let go
        return;
    }
    if (k == Kind::Date) {
        // The keypad signs move a complete date by one day; with no valid date there is nothing to
        // count from, hence the beep.
        if ((mods & Qt::KeypadModifier) && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
            if (parseAppDate(displayText().trimmed()).isValid())
                CALKEYDOWN(key == Qt::Key_Plus ? 1 : -1);
            else
                controlBeep();
            return;
        }
        if (event->text() == u"+" || event->text() == u"-") {
            if (!parseAppDate(displayText().trimmed()).isValid())
                controlBeep();
            return; // a sign is never typed into a date
        }
    } else if (k == Kind::Numeric || k == Kind::Time) {
        // A false result falls through to QLineEdit below, which moves the caret or handles the
        // keys the numeric entry does not know.
        if (numericKey(event))
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void RIGHTSLE::mouseDoubleClickEvent(QMouseEvent* event) {
    if (isReadOnly()) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    const Kind k = kind();
    // If SYMMETHOD names no callable method, the date edit gets the ordinary double click of
    // QLineEdit.
    if (k == Kind::Date && invokeNamed(SYMMETHOD))
        return;
    if (k == Kind::Numeric || k == Kind::Time) {
        setFocus();
        selectAll();
        // The selection alone is not enough: this flag is what tells the numeric entry that the
        // next character replaces the whole text.
        LREPLACEALL = true;
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

// Releases from auto-repeat are ruled out before the flag is taken, so a held F4 opens the
// calendar once, when it is really let go. Taking the flag clears it even if the edit has become
// read-only meanwhile.
void RIGHTSLE::keyReleaseEvent(QKeyEvent* event) {
    // F4 pressed plain in this edit only: the F4 of Ctrl+F4 (the window
    // closed) is often let go after Ctrl, and arrives here plain.
    if (event->key() == Qt::Key_F4 && !event->isAutoRepeat() && std::exchange(m_plainF4Pressed, false) &&
        !isReadOnly() && kind() == Kind::Date) {
        openCalendar();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void RIGHTSLE::openCalendar() {
    // A double click may stand for "today"; F4 and the menu always mean the calendar.
    const bool asToday = LDOUBLEASTODAY;
    // The call below is direct and returns after the calendar has closed, so the flag stays down
    // for the whole of it and is then restored.
    LDOUBLEASTODAY = false;
    invokeNamed(SYMMETHOD);
    LDOUBLEASTODAY = asToday;
}

// Finds methods without parameters that Qt's meta-object knows, those of subclasses included. The
// name is checked first, and false tells the caller to do something else.
bool RIGHTSLE::invokeNamed(const QString& method) {
    if (method.isEmpty() ||
        metaObject()->indexOfMethod((method + QStringLiteral("()")).toLatin1()) < 0)
        return false;
    return QMetaObject::invokeMethod(this, method.toLatin1().constData(), Qt::DirectConnection);
}

void RIGHTSLE::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A grid's cell editor is left out here, so its date is not judged by this route.
    if (kind() != Kind::Date || isReadOnly() || gridOfCellEditor())
        return;
    // Judged once the focus has settled where the user took it.
    QMetaObject::invokeMethod(this, [this] { judgeLeftDate(); }, Qt::QueuedConnection);
}

void RIGHTSLE::judgeLeftDate() {
    // The focus may have come back before the queued call ran; the user is then still editing and
    // nothing is judged.
    if (hasFocus())
        return;
    const QDate date = parseAppDate(displayText().trimmed());
    // Stays a null function unless the date is one that cannot be stored; in that case it empties
    // the edit.
    std::function<void()> empty;
    if (dateentry::unstorable(date, date.isValid()))
        empty = [this] {
            setControlValue(QDate());
            setModified(true); // the window writes the emptied date
        };
    dateentry::refuseOnLeaving(this, typedDateProblem(), empty);
}

bool RIGHTSLE::refuseTypedDate() {
    const QString problem = typedDateProblem();
    if (problem.isEmpty())
        return false;
    VELTOWARNINGBOX(problem);
    takeBackRefusedEntry(this);
    return true;
}

void RIGHTSLE::selectForReplacing() {
    selectAll();
    LREPLACEALL = true;
}

QString RIGHTSLE::typedDateProblem() const {
    const QString shown = displayText().trimmed();
    // An untouched mask still shows its separators, so "no date" is recognised by the lack of
    // digits, not by an empty text.
    if (kind() != Kind::Date || std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isDigit(); }))
        return {}; // no date
    const QDate date = parseAppDate(shown);
    return dateentry::problem(shown, date, date.isValid());
}

void RIGHTSLE::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Set at once as well as in the posted selection below, so a digit arriving before that
    // selection already replaces the number.
    if (FocusSelect == 0)
        LREPLACEALL = true;
    const QVariant value = controlValue();
    const bool empty = value.isNull() || value.toString().trimmed().isEmpty() ||
                       (value.metaType().id() == QMetaType::Double && value.toDouble() == 0);
    // LOBEYFOCUS is true by default, so an empty or zero value skips the selection just in edits
    // where it was turned off.
    if (empty && !LOBEYFOCUS)
        return;
    // After the edit's own focus handling, as a posted selection.
    QTimer::singleShot(0, this, [this] {
        switch (FocusSelect) {
        case 0:
            selectAll();
            LREPLACEALL = true;
            break;
        case 1: {
            // Trailing blanks are left out of the selection: "ABC  " selects three characters.
            QString shown = text();
            while (shown.endsWith(u' '))
                shown.chop(1);
            setSelection(0, int(shown.size()));
            break;
        }
        case 2:
            setCursorPosition(0);
            break;
        default: {
            QString shown = text();
            while (shown.endsWith(u' '))
                shown.chop(1);
            setCursorPosition(int(shown.size()));
        }
        }
    });
}

int RIGHTSLE::PROCESSENTER() {
    if (NDIRECTION == 1)
        focusNextChild();
    else if (NDIRECTION == 2)
        focusPreviousChild();
    else
        return 0;
    return 1;
}

int RIGHTSLE::PROCESSARROW(int key) {
    if (key == Qt::Key_Down)
        focusNextChild();
    else if (key == Qt::Key_Up)
        focusPreviousChild();
    else
        return 0;
    return 1;
}

// Pastes by typing: the selection is deleted, then each character not in CSKIPCHARS goes through
// the entry as if typed. With a comma as thousands separator, "$1,234.50" arrives as 1234.50. A
// refused character beeps and the rest still follow; false means an empty clipboard.
bool RIGHTSLE::RSLEPASTE() {
    const QString clip = QApplication::clipboard()->text();
    if (clip.isEmpty())
        return false;
    if (hasSelectedText())
        applyEntry(NumericEntry::Message::KeyDown, NumericEntry::KeyDelete, false);
    for (QChar c : clip)
        if (!CSKIPCHARS.contains(c))
            applyEntry(NumericEntry::Message::Char, c.unicode(), false);
    return true;
}

void RIGHTSLE::CALKEYDOWN(int step) {
    const QDate date = parseAppDate(displayText().trimmed());
    if (!date.isValid())
        return;
    // addDays() carries over month and year ends: the last day of January plus 1 is the first of
    // February.
    setTextValue(formatAppDate(date.addDays(step)));
    setModified(true);
    Q_EMIT datePicked();
}

void RIGHTSLE::setREADONLY(bool on) {
    setReadOnly(on);
    // The button is usable only while the edit is both enabled and writable; the show and enable
    // handlers keep the same rule.
    if (OPB)
        OPB->setEnabled(!on && isEnabled());
}

void RIGHTSLE::ENABLE() {
    setREADONLY(false);
    setEnabled(true);
    // Needed after setREADONLY(), which ran while the edit could still be disabled and then left
    // the button off.
    if (OPB)
        OPB->setEnabled(true);
}

void RIGHTSLE::DISABLE() {
    // DISABLE() also makes the edit read-only, so setEnabled(true) alone does not undo it;
    // ENABLE() does.
    setREADONLY(true);
    if (OPB)
        OPB->setEnabled(false);
    setEnabled(false);
}

SLEBUTTON* RIGHTSLE::PB() const {
    return OPB.data();
}

void RIGHTSLE::ASSIGNIMAGE(const QString& bitmapName) {
    if (!parentWidget())
        return;
    if (!OPB) {
        OPB = new SLEBUTTON(parentWidget(), this);
        OPB->setObjectName(objectName() + QStringLiteral("_PB"));
    }
    OPB->setUSERESOURCE(true);
    OPB->ASSIGNBITMAP(bitmapName);
    if (OPB->icon().isNull())
        OPB->setText(QStringLiteral("..."));
    // The button takes its width from the edit's, so together they fill the old space: at height
    // 24 it is 20 + 8 = 28 wide, and a 200-wide edit shrinks to 172.
    const int buttonWidth = qMax(16, height() - 4) + 8;
    // Keeps resizeEvent() from moving the button before it has its own size; placeButton() below
    // then does it once.
    m_placingButton = true;
    resize(qMax(1, width() - buttonWidth), height());
    m_placingButton = false;
    OPB->resize(buttonWidth, height() + 1);
    placeButton();
    if (NOWNERALIGNMENT != 0)
        setOWNERALIGNMENT(NOWNERALIGNMENT); // the narrower edit is the one to align
    // In a window not yet shown isVisible() is false, but an edit not explicitly hidden still gets
    // a button that will appear with it.
    OPB->setVisible(isVisible() || !isHidden());
    OPB->setEnabled(!isReadOnly() && isEnabled());
}

void RIGHTSLE::setOWNERALIGNMENT(int value) {
    QWidget* holder = parentWidget();
    // Without a parent or an owner window there is nothing to align to, and the stored value falls
    // back to 0.
    if (!holder || !ownerWindowOf(this)) {
        NOWNERALIGNMENT = 0;
        return;
    }
    OwnerAlignment::__AddAlign(holder, this, value);
    NOWNERALIGNMENT = value;
}

void RIGHTSLE::setORIGIN(const QPoint& origin) {
    // Read first, because setOWNERALIGNMENT(0) overwrites the member. Clearing and then setting it
    // registers the edit at its new position.
    const int value = NOWNERALIGNMENT;
    move(origin);
    setOWNERALIGNMENT(0);
    setOWNERALIGNMENT(value);
}

void RIGHTSLE::placeButton() {
    if (!OPB || m_placingButton)
        return;
    // One pixel higher than the edit and, from ASSIGNIMAGE(), one pixel taller, so the lower edges
    // line up.
    OPB->move(x() + width(), y() - 1);
}

void RIGHTSLE::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    if (OPB) {
        // The button is not a child of the edit, so Qt does not show or hide it along with the
        // edit.
        OPB->show();
        OPB->setEnabled(!isReadOnly() && isEnabled());
    }
}

void RIGHTSLE::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    // Minimising the window also sends a hide event but leaves isVisible() true; the button is
    // then left alone.
    if (OPB && !isVisible())
        OPB->hide();
}

void RIGHTSLE::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && OPB)
        OPB->setEnabled(!isReadOnly() && isEnabled());
}

void RIGHTSLE::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeButton();
}

void RIGHTSLE::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

void RIGHTSLE::SETORIGIN(QWidget* popup) const {
    const QRect edit(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desk = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
    const int H = popup->height();
    const int Wd = popup->width();
    // Below the edit if it fits, otherwise above. With the edit from 680 to 700, a popup 300 high
    // and the desk ending at 767, 702 + 300 is too low, so it goes to 680 - 2 - 300 = 378.
    int y = edit.bottom() + 2;
    if (y + H > desk.bottom())
        y = edit.top() - 2 - H;
    // With room neither above nor below, the popup is set against the bottom of the desk and may
    // cover the edit.
    if (edit.top() - 2 - H < desk.top() && edit.bottom() + 2 + H > desk.bottom())
        y = desk.bottom() - 2 - H;
    int x = edit.left() + 2;
    if (edit.right() - 2 + Wd > desk.right())
        x = edit.right() - 2 - Wd;
    popup->move(x, y);
}

void RIGHTSLE::SHOWCALENDAR() {
    if (OPB && LDOUBLEASTODAY && !LSENDFROMBUTTON) {
        setTextValue(formatAppDate(practiceNow().date()));
        setModified(true);
        Q_EMIT datePicked();
        return;
    }
    // Counts for one call: a later double click must be able to mean "today" again.
    LSENDFROMBUTTON = false;
    // 99 stands for "not yet looked up". A week starting on a day other than Monday or Sunday
    // leaves it at 99, to be asked again next time.
    if (FIRSTDAYOFTHEWEEK == 99) {
        const Qt::DayOfWeek first = QLocale().firstDayOfWeek();
        if (first == Qt::Monday)
            FIRSTDAYOFTHEWEEK = 2;
        else if (first == Qt::Sunday)
            FIRSTDAYOFTHEWEEK = 1;
    }
    // Without a valid date the edit is filled with today before the dialog opens; the old text is
    // kept so that closing without a choice can bring it back.
    const QString before = text();
    bool filled = false;
    if (!parseAppDate(displayText().trimmed()).isValid()) {
        setTextValue(formatAppDate(practiceNow().date()));
        filled = true;
    }
    // The unique_ptr destroys the dialog on every way out, so DSELECTED has to be read before this
    // method returns.
    std::unique_ptr<QObject> created(ClassRegistry::create(SYMCALANDARCLASS, window()));
    auto* dialog = qobject_cast<QDialog*>(created.get());
    if (!dialog) {
        if (filled)
            setTextValue(before);
        return;
    }
    QMetaObject::invokeMethod(dialog, "openFor", Qt::DirectConnection, Q_ARG(QObject*, this));
    runModal(*dialog);
    const QDate chosen = dialog->property("DSELECTED").toDate();
    // No valid date means nothing was chosen; a date that stood there before stays untouched and
    // datePicked() is not emitted.
    if (!chosen.isValid()) {
        if (filled)
            setTextValue(before);
    } else {
        setTextValue(formatAppDate(chosen));
        setModified(true);
        Q_EMIT datePicked();
        if (QAbstractItemView* grid = gridOfCellEditor()) {
            // The edit is the grid's cell editor: the grid takes the date and closes it.
            QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(grid->currentIndex());
            // The commit has to precede the close, since closing the editor gives up its content.
            // The return skips setFocus(), as the editor is on its way out.
            Q_EMIT delegate->commitData(this);
            Q_EMIT delegate->closeEditor(this, QAbstractItemDelegate::NoHint);
            return;
        }
    }
    if (!gridOfCellEditor())
        setFocus();
}

QAbstractItemView* RIGHTSLE::gridOfCellEditor() const {
    QWidget* viewport = parentWidget();
    auto* grid = viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
    // An item view puts its editors on its viewport, so the parent must be exactly that viewport
    // and not some other child of a grid.
    return grid && grid->viewport() == viewport ? grid : nullptr;
}

void RIGHTSLE::SHOWCALC() {
    if (!m_fieldSpec)
        return; // without a field there is no number to start from
    // Fixed notation avoids an exponent, and the point is then changed to the program's decimal
    // separator.
    QString start = QString::number(controlValue().toDouble(), 'f', m_fieldSpec->decimals());
    start.replace(u'.', AppRuntime.decimalSeparator);
    std::unique_ptr<QObject> created(ClassRegistry::create(SYMCALCCLASS, window()));
    auto* dialog = qobject_cast<QDialog*>(created.get());
    if (!dialog)
        return;
    QMetaObject::invokeMethod(dialog, "openWith", Qt::DirectConnection, Q_ARG(QString, start));
    // Placed before runModal(), which does not return until the dialog has closed.
    SETORIGIN(dialog);
    runModal(*dialog);
    const QString exported = dialog->property("SEXPORT").toString();
    // Only a number comes back into the field: "Error" is never stored as 0.
    if (!exported.isEmpty() &&
        std::any_of(exported.begin(), exported.end(), [](QChar c) { return c.isDigit(); })) {
        // SETFIELD() brings the result into the edit's own number format first, so it is shown
        // like a typed number.
        setTextValue(SETFIELD(exported, 1));
        setModified(true);
    }
    setFocus();
}

TOLVARIN_REGISTER_CLASS(RIGHTSLE, QLineEdit, QWidget)
