// The program's rich-text edit (VELTORICHEDIT: a 500,000-character limit and
// the common edit popup unless its window gives it a context menu of its
// own), the one whose Escape closes its window (ESCVELTORICHEDIT), and the
// format actions of the data windows' format commands (VELTORTFACTIONS).
#pragma once

#include <QPointer>
#include <QVariant>

#include "gui/RichEdit.h"

class QMenu;

class VELTORICHEDIT : public RICHEDIT {
    Q_OBJECT
public:
    static constexpr int TextLimit = 500000;

    explicit VELTORICHEDIT(QWidget* owner = nullptr);

    // The context menu a right click shows; giving one replaces the common popup.
    QMenu* contextMenu() const { return m_menu; }
    void setContextMenu(QMenu* menu);
    // Selects the whole text.
    void VELSELALL();

protected:
    // Typing stops at the text limit with a beep and a note; a paste or a
    // drop that does not fit is refused whole, with a message.
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters that may still go in, the selection (which they replace) counted as room.
    int room() const;

    QPointer<QMenu> m_menu;
};

class ESCVELTORICHEDIT : public VELTORICHEDIT {
    Q_OBJECT
public:
    explicit ESCVELTORICHEDIT(QWidget* owner = nullptr);
};

// One formatting action on a rich-text edit; made for one action and dropped.
// A control that is not a rich-text edit takes no action.
class VELTORTFACTIONS {
public:
    explicit VELTORTFACTIONS(QWidget* control);

    // Paragraph alignment of every paragraph the selection touches.
    void ALIGNLEFT();
    void ALIGNRIGHT();
    void ALIGNCENTER();
    // Bullets on / bullets and numbering off for the paragraphs of the selection.
    void SETBULLET();
    void SETNUMBER();
    void SETFONT();
    void SETBOLD(const QVariant& on);
    void SETBOLDON() { SETBOLD(true); }
    void SETBOLDOFF() { SETBOLD(false); }

    RICHEDIT* OCONTROL = nullptr;

private:
    void align(Qt::Alignment alignment);
};

// The data windows' format commands (NUMBERBUTTON, FONTBUTTON, BULLETBUTTON,
// ALIGNRIGHT, ALIGNLEFT, ALIGNCENTER) on the control with the keyboard focus;
// false for another command name.
bool runRtfFormatCommand(const QString& command, QWidget* focused);
