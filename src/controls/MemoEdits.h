// The memo edits: VELTOMULTILINEEDIT (plain text) and VELTOMULTILINEEDITRTF
// (rich text). Both offer a context popup (ready-made comments when the
// window has them, Undo, Cut, Copy, Paste; the rich-text one also its editor,
// the font, alignment and bullets), carry a tooltip about the right-click and
// remember where the caret was, so that a comment picker can insert there.
#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

#include "controls/FieldControl.h"

class QMenu;

// What both memo edits share: the owner-window events of the popup and the
// recorded caret position.
struct MemoSettings {
    QString SBUTTONMETHOD;
    QString SVOICEMETHOD;
    QString SEDITORMETHOD;
    int NLASTSTARTPOS = 0;
    int NLASTFINISHPOS = 0;
    bool voiceItem = false; // the popup carries the voice item
};

class VELTOMULTILINEEDIT : public QPlainTextEdit, public FieldControl, public MemoSettings {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ controlValue WRITE setControlValue NOTIFY changed USER true)
public:
    explicit VELTOMULTILINEEDIT(QWidget* owner = nullptr);

    QVariant controlValue() const override { return toPlainText(); }
    void setControlValue(const QVariant& value) override { setPlainText(value.toString()); }
    void GETCURRENTPOSITION();
    void SELECTIONMANAGER(bool gotFocus);
    void SETBUTTONMETHOD(const QString& method);
    void SETVOICEMETHOD(const QString& method);
    // The popup the right button shows (built anew by the setters above).
    QMenu* popup() const { return m_popup; }
    void rebuildPopup(bool withVoice = false);

Q_SIGNALS:
    void changed();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QMenu* m_popup = nullptr;
};

class VELTOMULTILINEEDITRTF : public QTextEdit, public FieldControl, public MemoSettings {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ controlValue WRITE setControlValue NOTIFY changed USER true)
public:
    explicit VELTOMULTILINEEDITRTF(QWidget* owner = nullptr);

    QVariant controlValue() const override { return toHtml(); }
    void setControlValue(const QVariant& value) override;
    void GETCURRENTPOSITION();
    void SETCURRENTPOSITION();
    void SELECTIONMANAGER(bool gotFocus);
    void SETBUTTONMETHOD(const QString& method);
    void SETVOICEMETHOD(const QString& method);
    // Replaces every occurrence; true when at least one was replaced.
    bool REPLACESTRING(const QString& search, const QString& replacement);
    QMenu* popup() const { return m_popup; }
    void rebuildPopup();

Q_SIGNALS:
    void changed();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QMenu* m_popup = nullptr;
};

// Read-only marker: enabling or disabling a window's controls passes over it.
class VELTOMULTILINEEDITREADONLY : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit VELTOMULTILINEEDITREADONLY(QWidget* owner = nullptr) : QPlainTextEdit(owner) {}
};

// The ready-comments event when none is set: by the edition of the program.
QString defaultReadyCommentsMethod();
