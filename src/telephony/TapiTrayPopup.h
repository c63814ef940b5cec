// TAPITRAYPOPUP: the tray's test popup, a sub-menu "dummy" with a test
// balloon and a test message whose commands go to the telephony handler.
// Nothing opens it: a right-button click on a tray icon writes the trace.
#pragma once

#include <QWidget>

#include "menus/menu/VeltoMenu.h"

class TAPITRAYPOPUP : public VELTOMENU {
    Q_OBJECT
public:
    explicit TAPITRAYPOPUP(QObject* owner = nullptr);
};
