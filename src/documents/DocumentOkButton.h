// ESCDOCUMENTOKBUTTON: the OK button of the document record dialog opened as
// a tool. A click is OK; its drop-down offers "OK" and "OK-Same to..." (save
// and keep the dialog open for the next master record), both run by the
// dialog holding the button. Escape on it closes that dialog unsaved.
#pragma once

#include "menus/controls/VeltoButton.h"
#include "menus/menu/VeltoMenu.h"

class DOCUMENTOKBUTTONPOPUP : public VELTOMENU {
    Q_OBJECT
public:
    explicit DOCUMENTOKBUTTONPOPUP(QObject* owner = nullptr);
};

class ESCDOCUMENTOKBUTTON : public ESCVELTOBUTTON {
    Q_OBJECT
public:
    explicit ESCDOCUMENTOKBUTTON(const QString& caption = {}, QWidget* parent = nullptr);

    // Remove the popup item of that event (the follow-up item does not exist).
    void HIDEFOLLOWOPTION();
    void HIDESAMEOPTION();
};
