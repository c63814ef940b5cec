// The popup of every text control (the "RTF Editor" item, ready comments,
// undo, cut, copy, paste, font, alignment and bullets) and the actions its
// commands end in. A command's name is the control's name followed by
// "_TextEditor_<action>"; the data window holding the control routes it to
// its TEXTEDITOR_<action> operation with the control, which runs the action
// here.
#pragma once

#include <QPointer>
#include <QTextEdit>

#include "menus/menu/VeltoMenu.h"

class VELTOTEXTEDITORPOPUP : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOTEXTEDITORPOPUP(QTextEdit* control);
    // The menu shown (the items under the hidden "Dummy" entry).
    VELTOMENU* shown() const { return m_inner; }

private:
    VELTOMENU* m_inner = nullptr;
};

class VELTOTEXTEDITORPOPUP_STOIXISI : public VELTOMENU {
    Q_OBJECT
public:
    VELTOTEXTEDITORPOPUP_STOIXISI(QTextEdit* control, const QString& controlName);
};

class VELTOTEXTEDITORPOPUP_KOUKIDES : public VELTOMENU {
    Q_OBJECT
public:
    VELTOTEXTEDITORPOPUP_KOUKIDES(QTextEdit* control, const QString& controlName);
};

// The command name of an action suffix for a control ("NOTES" +
// "_TextEditor_Cut" -> "NOTES_TEXTEDITOR_CUT").
QString textEditorCommand(const QString& controlName, const char* suffix);

// The actions on one text control, each made for one command.
class VELTOTEXTEDITORACTIONS {
public:
    explicit VELTOTEXTEDITORACTIONS(QTextEdit* control) : OCONTROL(control) {}

    QPointer<QTextEdit> OCONTROL;

    // The control's text in the rich-text editor dialog; OK writes it back.
    void OPENEDITOR();
    // The ready comments, put in at the caret.
    void SUGGEST();
    void UNDO();
    void CUT();
    void COPY();
    void PASTE();
    // The font dialog for the selection; Cancel changes nothing.
    void FONT();
    void ALIGNCENTER();
    void ALIGNLEFT();
    void ALIGNRIGHT();
    void BULLET_WITH();
    void BULLET_WITHOUT();
};
