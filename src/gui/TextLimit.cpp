#include "gui/TextLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QToolTip>
#include <QValidator>
#include <utility>

#include "core/Glt.h"
#include "core/MessageBox.h"
#include "gui/ControlBeep.h"

namespace {

class TextLimitGuard;

// Refuses a change that would make the text longer than the limit, whole;
// below it, the edit's own validator (a pattern of digits, say) judges.
class LengthValidator : public QValidator {
public:
    LengthValidator(TextLimitGuard* guard, const QValidator* inner);
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }
    QPointer<const QValidator> m_inner;

private:
    TextLimitGuard* m_guard;
};

// The limit of one edit: its key filter refuses a character or a paste by
// keys that does not fit; its validator catches the other ways in (the
// popup's Paste, a drop, the middle button), told once the edit is at rest.
class TextLimitGuard : public QObject {
public:
    TextLimitGuard(QLineEdit* edit, int limit) : QObject(edit), m_edit(edit), limit(limit)
    {
        setObjectName(QStringLiteral("textLimitGuard"));
        validator = new LengthValidator(this, edit->validator());
        edit->setValidator(validator);
        edit->installEventFilter(this);
        // A text the edit took although it does not fit came from code.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (textLength(text) > this->limit)
                m_setByCode = true;
        });
    }
    static TextLimitGuard* of(const QWidget* edit)
    {
        return edit ? edit->findChild<TextLimitGuard*>(QStringLiteral("textLimitGuard"), Qt::FindDirectChildrenOnly)
                    : nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int kept = textLength(m_edit->text()) - textLength(m_edit->selectedText());
        if (key->matches(QKeySequence::Paste)) {
            if (kept + textLength(QApplication::clipboard()->text()) <= limit)
                return false;
            ::tellPasteRefused(limit);
            return true;
        }
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) || kept + textLength(typed) <= limit)
            return false;
        refuseKeystrokeAtLimit(m_edit, limit);
        return true;
    }

    // The validator refused a change: the user's (a paste, a drop) is undone
    // by the edit and told once the edit is at rest. A text set from code is
    // not undone: the edit shows it whole and the checks before a save
    // refuse it there.
    void changeRefused()
    {
        if (m_tellPending)
            return;
        m_tellPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_tellPending = false;
                const bool byCode = std::exchange(m_setByCode, false);
                if (m_edit && !byCode && textLength(m_edit->text()) <= limit)
                    ::tellPasteRefused(limit);
            },
            Qt::QueuedConnection);
    }

    QPointer<QLineEdit> m_edit;
    int limit;
    LengthValidator* validator = nullptr;

private:
    bool m_tellPending = false;
    bool m_setByCode = false;
};

LengthValidator::LengthValidator(TextLimitGuard* guard, const QValidator* inner)
    : QValidator(guard), m_inner(inner), m_guard(guard)
{
}

QValidator::State LengthValidator::validate(QString& input, int& pos) const
{
    if (textLength(input) > m_guard->limit) {
        m_guard->changeRefused();
        return Invalid;
    }
    return m_inner ? m_inner->validate(input, pos) : Acceptable;
}

} // namespace

void limitTextLength(QLineEdit* edit, int length)
{
    if (!edit)
        return;
    // Qt's own limit would cut what does not fit.
    edit->setMaxLength(32767);
    TextLimitGuard* guard = TextLimitGuard::of(edit);
    if (length <= 0) {
        // The edit's own validator judges alone again.
        if (guard && edit->validator() == guard->validator)
            edit->setValidator(guard->validator->m_inner);
        delete guard;
        return;
    }
    if (guard)
        guard->limit = length;
    else
        new TextLimitGuard(edit, length);
}

int textLimit(const QWidget* edit)
{
    const TextLimitGuard* guard = TextLimitGuard::of(edit);
    return guard ? guard->limit : 0;
}

int textLength(const QString& text)
{
    return int(text.toUcs4().size());
}

QString textLimitNote(int length)
{
    const QString n = QString::number(length);
    return GLT({QStringLiteral("Το πεδίο δέχεται έως %1 χαρακτήρες").arg(n),
                QStringLiteral("The field takes up to %1 characters").arg(n),
                QStringLiteral("Alan en fazla %1 karakter alır").arg(n)});
}

void refuseKeystrokeAtLimit(QWidget* control, int length)
{
    controlBeep();
    if (control)
        QToolTip::showText(control->mapToGlobal(QPoint(0, control->height())), textLimitNote(length), control);
}

void tellPasteRefused(int length)
{
    const QString n = QString::number(length);
    VELTOWARNINGBOX(GLT({QStringLiteral("Η επικόλληση δεν έγινε: το κείμενο δεν χωράει στο πεδίο, που δέχεται "
                                        "έως %1 χαρακτήρες.")
                             .arg(n),
                         QStringLiteral("Nothing was pasted: the text does not fit the field, which takes up "
                                        "to %1 characters.")
                             .arg(n),
                         QStringLiteral("Yapıştırılmadı: metin alana sığmıyor; alan en fazla %1 karakter alır.")
                             .arg(n)}));
}

QString textTooLongText(const QString& field, int length)
{
    const QString n = QString::number(length);
    if (field.isEmpty())
        return GLT({QStringLiteral("Το κείμενο είναι μεγαλύτερο από %1 χαρακτήρες.").arg(n),
                    QStringLiteral("The text is longer than %1 characters.").arg(n),
                    QStringLiteral("Metin %1 karakterden uzun.").arg(n)});
    return GLT({QStringLiteral("Το κείμενο του πεδίου «%1» είναι μεγαλύτερο από %2 χαρακτήρες.").arg(field, n),
                QStringLiteral("The text of the field «%1» is longer than %2 characters.").arg(field, n),
                QStringLiteral("«%1» alanının metni %2 karakterden uzun.").arg(field, n)});
}

bool fitsTextLimit(const QLineEdit* edit)
{
    const int limit = textLimit(edit);
    return limit <= 0 || textLength(edit->text()) <= limit;
}

bool putLimitedText(QLineEdit* edit, const QString& text, const QString& field)
{
    if (!edit)
        return false;
    const int limit = textLimit(edit);
    if (limit > 0 && textLength(text) > limit) {
        VELTOWARNINGBOX(textTooLongText(field, limit) + CR + text);
        return false;
    }
    edit->setText(text);
    return true;
}
