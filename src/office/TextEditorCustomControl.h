// `TEXTEDITORCUSTOMCONTROL`: a rich-text editor as one control a window
// places like any other: zoom, print and font buttons, the formatting bar
// beside them and the text control below, which fills the rest of the
// control. Its value is the text as RTF (GETVALUE / SETVALUE), the empty text
// meaning an empty document as everywhere else. Zoom opens the text in the
// editor dialog, Print prints it, Font opens the font dialog.
#pragma once

#include <QPushButton>
#include <QWidget>

class VELTOTXBUTTONBAR;
class VELTOTXTEXTEDIT;

// A push button that tells its owner when the user clicks it, by its name.
class VELTOPUSHBUTTONTRAPLEFTUP : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class TEXTEDITORCUSTOMCONTROL : public QWidget {
    Q_OBJECT
public:
    explicit TEXTEDITORCUSTOMCONTROL(QWidget* owner = nullptr);

    QString GETVALUE() const;
    void SETVALUE(const QString& rtfText);
    void SETFOCUSCLICK();

    VELTOTXTEXTEDIT* RICHEDITOCX() const { return m_edit; }
    VELTOTXBUTTONBAR* BUTTONBAROCX() const { return m_bar; }
    VELTOPUSHBUTTONTRAPLEFTUP* button(const QString& name) const;

public Q_SLOTS:
    void ONBUTTONCLICK(const QString& buttonName);
    void OPENFONTDIALOG();
    // The context menu's commands.
    void UNDO();
    void CUT();
    void COPY();
    void PASTE();
    void FONTDIALOG();
    void COLORDIALOGFOREGROUND();
    void COLORDIALOGBACKGROUND();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CREATEPUSHBUTTONS();
    void CREATETEXTCONTROLS();

    VELTOTXBUTTONBAR* m_bar = nullptr;
    VELTOTXTEXTEDIT* m_edit = nullptr;
};
