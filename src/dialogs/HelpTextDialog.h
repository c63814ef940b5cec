// `DLGVELTOHELP`: a help text shown read-only in a rich-text box with an OK
// button; Escape closes it as OK does.
#pragma once

#include <QDialog>

class RICHEDIT;

class DLGVELTOHELP : public QDialog {
    Q_OBJECT
public:
    // The text may be RTF or plain text.
    DLGVELTOHELP(QWidget* owner, const QString& helpText);

    RICHEDIT* HELPTEXT() const { return m_text; }
    int SHOW();

public Q_SLOTS:
    void OKBUTTON();

private:
    RICHEDIT* m_text = nullptr;
};
