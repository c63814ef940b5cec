/*
 * Turns typed text into a chosen code and moves the focus by the outcome. Tab runs SEARCH before
 * the focus leaves; other ways out reach CONTROLFOCUS by the focus-out event, which searches only
 * if the user typed. SEARCH returns 0 for nothing to do, 1 for no choice and 2 for a choice; the
 * Tab path hands this to CONTROLFOCUS in NSEARCHRESULT. XCHOSENVALUE holds the code and
 * m_shownValue its text, and they must be set together, because SEARCH compares the edit with
 * m_shownValue to detect a change. The owner window's field and methods are reached by name
 * through Qt's meta-object system.
 */
#include "controls/SearchSle.h"

#include <QDate>
#include <QKeyEvent>
#include <QTimer>

#include "controls/ControlOwner.h"
#include "core/ClassRegistry.h"
#include "core/MessageBox.h"

VELTOSEARCHSLEBUTTON::VELTOSEARCHSLEBUTTON(QWidget* owner, VELTOSEARCHSLE* edit)
    : QPushButton(owner), OSEARCHSLE(edit) {
    setFocusPolicy(Qt::ClickFocus);
    setText(QStringLiteral("..."));
}

VELTOSEARCHSLE::VELTOSEARCHSLE(QWidget* owner) : QLineEdit(owner) {
    XCHOSENVALUE = BLANKVALUE();
    // textEdited fires for the user's typing but not for setText, so values set by code never
    // count as a change.
    connect(this, &QLineEdit::textEdited, this, [this] { m_valueChanged = true; });
    CREATEDOTBUTTON();
}

VELTOSEARCHSLE::~VELTOSEARCHSLE() {
    // With a parent, the button is the edit's sibling and would outlive it; without one it is the
    // edit's child and QObject deletes it.
    if (ODOTBUTTON && ODOTBUTTON->parent() != this)
        delete ODOTBUTTON;
}

void VELTOSEARCHSLE::CREATEDOTBUTTON() {
    // The button lies beyond the edit's right edge, where a child of the edit would be clipped, so
    // it is made a child of the edit's parent when there is one.
    ODOTBUTTON = new VELTOSEARCHSLEBUTTON(parentWidget() ? parentWidget() : this, this);
    ODOTBUTTON->setGeometry(x() + width() - height(), y(), height() - 1, height() - 1);
}

void VELTOSEARCHSLE::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    if (ODOTBUTTON)
        ODOTBUTTON->move(x() + width(), y());
}

void VELTOSEARCHSLE::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The resize below comes back into this handler; m_shrinking stops it from taking off the
    // height again.
    if (!ODOTBUTTON || m_shrinking)
        return;
    // The button takes the right end of the place the window gave the edit.
    m_shrinking = true;
    const int h = height();
    // A place of 200 by 20 leaves the edit 180 wide, with a 19 by 19 button starting at x + 180.
    // The width never drops below 1.
    resize(qMax(1, width() - h), h);
    m_shrinking = false;
    ODOTBUTTON->setGeometry(x() + width(), y(), h - 1, h - 1);
}

void VELTOSEARCHSLE::showEvent(QShowEvent* event) {
    if (ODOTBUTTON)
        ODOTBUTTON->show();
    QLineEdit::showEvent(event);
}

void VELTOSEARCHSLE::hideEvent(QHideEvent* event) {
    // Minimising the window also sends a hide event, but isVisible() stays true then, so the
    // button is hidden only on a real hide.
    if (ODOTBUTTON && !isVisible())
        ODOTBUTTON->hide();
    QLineEdit::hideEvent(event);
}

// The blank has the type of the bound field: 0 for "N", an empty string for "C", an invalid
// QVariant for other types.
QVariant VELTOSEARCHSLE::BLANKVALUE() const {
    if (CVALUEDATATYPE == u"N")
        return 0;
    if (CVALUEDATATYPE == u"C")
        return QString();
    return {};
}

// The object name carries the binding: "SearchCity" gives "CITY". A name without the prefix gives
// an empty string, and the edit is then bound to no field.
QString VELTOSEARCHSLE::EXTRACTFIELDNAME() const {
    const QString name = objectName().toUpper();
    return name.startsWith(QStringLiteral("SEARCH")) ? name.mid(6) : QString();
}

bool VELTOSEARCHSLE::event(QEvent* event) {
    // Tab is looked at before the focus moves on; Escape may end the window.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
            key->key() == Qt::Key_Escape) {
            // Shift+Tab and Escape only reset the state, so leaving with Shift+Tab after typing is
            // handled in CONTROLFOCUS like leaving with the mouse.
            NSEARCHRESULT = 0;
            LTABPRESSED = false;
            if (key->key() == Qt::Key_Tab) {
                LTABPRESSED = true;
                // The base handler moves the focus, so the result must be stored before it runs.
                NSEARCHRESULT = SEARCH(false);
            } else if (key->key() == Qt::Key_Escape && LALLOWESCAPEKEY) {
                // The close is queued so that this key event finishes first.
                if (QWidget* owner = ownerWindowOf(this))
                    QTimer::singleShot(0, owner, [owner] { owner->close(); });
            }
        }
    }
    return QLineEdit::event(event);
}

int VELTOSEARCHSLE::SEARCH(bool force) {
    const QString oldText = m_shownValue.trimmed();
    const QString typed = text().trimmed();
    // Without force, text equal to the last shown name starts no search, so tabbing through an
    // unchanged edit keeps its code.
    if (!force && oldText == typed)
        return 0;
    m_shownValue.clear();
    m_valueChanged = false;
    XCHOSENVALUE = BLANKVALUE();
    // The field is blanked before the list opens, so the old code does not stay there while the
    // user chooses, and emptying the edit clears the field too.
    UPDATEDATASERVER(XCHOSENVALUE);
    if (typed.isEmpty()) {
        setText(QString());
        Q_EMIT changed();
        return 0;
    }
    XCHOSENVALUE = SHOWLIST(ownerWindowOf(this), typed);
    m_shownValue = SHOWNAME(XCHOSENVALUE);
    setText(m_shownValue);
    m_valueChanged = false;
    UPDATEDATASERVER(XCHOSENVALUE);
    Q_EMIT changed();
    EXECUTEPOSTSELECTMETHOD();
    EXECUTELOSTFOCUSMETHOD();
    // A numeric 0 means nothing was chosen, while the string "0" is a valid code.
    const bool empty =
        XCHOSENVALUE.isNull() || XCHOSENVALUE.toString().isEmpty() ||
        (XCHOSENVALUE.metaType().id() != QMetaType::QString && XCHOSENVALUE.toDouble() == 0);
    return empty ? 1 : 2;
}

// In the two find windows a successful search returns the focus to the edit instead of letting it
// go on.
bool VELTOSEARCHSLE::ALLOWLOSEFOCUS() const {
    const QWidget* owner = ownerWindowOf(this);
    return !(owner &&
             (owner->inherits("VELTOFINDWINDOW") || owner->inherits("VELTOSQLFINDWINDOW")));
}

void VELTOSEARCHSLE::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A popup menu or a switch to another window is not leaving the edit and must not start a
    // search.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        CONTROLFOCUS();
}

void VELTOSEARCHSLE::CONTROLFOCUS() {
    // LTABPRESSED matters when Tab's search returned 0: a letter typed and removed leaves
    // m_valueChanged set, and a forced search would follow without this test.
    if (NSEARCHRESULT == 0 && !LTABPRESSED && m_valueChanged) {
        SEARCH(true);
        // After a search started here the focus returns to the edit even if a choice was made; the
        // next exit finds no change and goes through.
        NSEARCHRESULT = -1;
        m_valueChanged = false;
    }
    const bool allowed = ALLOWLOSEFOCUS();
    EXECUTELOSTFOCUSMETHOD();
    // The result is copied and the state reset, so the next visit starts clean.
    const int result = NSEARCHRESULT;
    NSEARCHRESULT = 0;
    LTABPRESSED = false;
    QPointer<VELTOSEARCHSLE> self = this;
    auto takeBack = [self] {
        // Queued, because the focus change is still under way; the guarded pointer covers an edit
        // deleted in the meantime.
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->setFocus();
        });
    };
    if (result == -1 || result == 1 || (result == 2 && !allowed))
        takeBack();
    else if (result == 2 && ONEXTCONTROL)
        QTimer::singleShot(0, ONEXTCONTROL, [next = ONEXTCONTROL] {
            if (next)
                next->setFocus();
        });
}

void VELTOSEARCHSLE::SETVALUE(const QVariant& value) {
    // Null, blank text, numeric zero and false all count as no value, so a blank text given to an
    // "N" edit is stored as 0. Unlike SEARCH, this runs no post-select method.
    const bool empty = value.isNull() || value.toString().trimmed().isEmpty() ||
                       (value.metaType().id() != QMetaType::QString && value.toDouble() == 0) ||
                       (value.metaType().id() == QMetaType::QDate && !value.toDate().isValid()) ||
                       (value.metaType().id() == QMetaType::Bool && !value.toBool());
    if (empty) {
        XCHOSENVALUE = BLANKVALUE();
        m_shownValue.clear();
    } else {
        XCHOSENVALUE = value;
        m_shownValue = SHOWNAME(value);
    }
    setText(m_shownValue);
    m_valueChanged = false;
    UPDATEDATASERVER(XCHOSENVALUE);
    Q_EMIT changed();
}

void VELTOSEARCHSLE::UPDATEDATASERVER(const QVariant& value) {
    const QString field = EXTRACTFIELDNAME();
    QWidget* owner = ownerWindowOf(this);
    // An owner window that does not offer PUTSERVERFIELD to the meta-object system is passed over
    // silently.
    if (field.isEmpty() || !owner ||
        owner->metaObject()->indexOfMethod("PUTSERVERFIELD(QString,QVariant)") < 0)
        return;
    QMetaObject::invokeMethod(owner, "PUTSERVERFIELD", Qt::DirectConnection, Q_ARG(QString, field),
                              Q_ARG(QVariant, value));
}

// The opposite direction to UPDATEDATASERVER: reads the field and shows its name, without writing
// back or emitting changed().
void VELTOSEARCHSLE::SAYNAME() {
    const QString field = EXTRACTFIELDNAME();
    QWidget* owner = ownerWindowOf(this);
    QVariant stored = BLANKVALUE();
    if (!field.isEmpty() && owner &&
        owner->metaObject()->indexOfMethod("SERVERFIELD(QString)") >= 0)
        QMetaObject::invokeMethod(owner, "SERVERFIELD", Qt::DirectConnection,
                                  Q_RETURN_ARG(QVariant, stored), Q_ARG(QString, field));
    XCHOSENVALUE = stored;
    m_shownValue = SHOWNAME(stored);
    setText(m_shownValue);
}

// The base picks nothing, so a search for typed text ends with 1 until a subclass overrides this.
QVariant VELTOSEARCHSLE::SHOWLIST(QWidget*, const QString&) {
    return {};
}

QString VELTOSEARCHSLE::SHOWNAME(const QVariant&) {
    return {};
}

// The named method must be invokable and take one QObject*, which receives this edit. An empty
// name means none is wanted; a name that cannot be found, or a missing owner window, brings up the
// message.
void VELTOSEARCHSLE::callOwner(const QString& method, const QString& missingText) {
    if (method.isEmpty())
        return;
    QWidget* owner = ownerWindowOf(this);
    const QByteArray name = method.toLatin1();
    if (owner && owner->metaObject()->indexOfMethod(name + "(QObject*)") >= 0) {
        QMetaObject::invokeMethod(owner, name.constData(), Qt::DirectConnection,
                                  Q_ARG(QObject*, this));
        return;
    }
    MSGBOX(QStringLiteral("ΠΡΟΣΟΧΗ"), missingText, QStringLiteral("!"), QStringLiteral("O"), 1,
           true);
}

void VELTOSEARCHSLE::EXECUTEPOSTSELECTMETHOD() {
    callOwner(SPOSTSELECTMETHOD, QStringLiteral("ΔΕΝ ΕΧΕΙ ΔΗΛΩΘΕΙ ΣΩΣΤΗ POST SELECT METHOD"));
}

void VELTOSEARCHSLE::EXECUTELOSTFOCUSMETHOD() {
    callOwner(SLOSTFOCUSMETHOD, QStringLiteral("ΔΕΝ ΕΧΕΙ ΔΗΛΩΘΕΙ ΣΩΣΤΗ LOST FOCUS METHOD"));
}

TOLVARIN_REGISTER_CLASS(VELTOSEARCHSLE, QLineEdit, QWidget)
