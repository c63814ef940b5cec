// The background of a toolbar band along the top of a main window, drawn as
// the Fusion style draws it (a light gradient, a light line at the top, a
// light and a dark line at the bottom) with its translucent lines filled as
// one-pixel bands. Fusion strokes those lines pixel by pixel, and the raster
// engine hands that many spans to worker threads: the first paint of the main
// window would wait for threads to start. Any other style, area or element is
// left to the application's style.
#pragma once

#include <QProxyStyle>

class ToolbarBandStyle : public QProxyStyle {
    Q_OBJECT
public:
    ToolbarBandStyle();
    static ToolbarBandStyle* shared();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
