// The OK button with a drop-down arrow of the code-table record dialog: a
// click is OK; its popup offers "OK" (OKBUTTON) and "OK, then a new code at
// the same tree level" (OKSAMETREEBUTTON), both run by the dialog holding it.
#pragma once

#include "menus/controls/VeltoButton.h"
#include "menus/menu/VeltoMenu.h"

class HFMAINOKBUTTONPOPUP : public VELTOMENU {
    Q_OBJECT
public:
    explicit HFMAINOKBUTTONPOPUP(QObject* owner = nullptr);
};

class HFMAINOKBUTTON : public VELTOBUTTON {
    Q_OBJECT
public:
    explicit HFMAINOKBUTTON(const QString& caption = {}, QWidget* parent = nullptr);
};
