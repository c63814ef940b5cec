// UDPPRINTBROWSER: the grid of the printout picker's group; after the grid's
// own key handling a typed digit says "number".
#pragma once

#include "grid/VeltoBBrowser.h"

class UDPPRINTBROWSER : public ESCVELTOBBROWSER {
    Q_OBJECT
public:
    using ESCVELTOBBROWSER::ESCVELTOBBROWSER;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
