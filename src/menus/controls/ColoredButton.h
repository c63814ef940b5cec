// A standard push button whose picture is scaled to the button: the size is
// taken when the picture is given (8 pixels narrower, 9 lower than the
// button); a later resize does not rescale it. The two cross-check buttons are
// the search and red-light faces of it.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QSize>

class VELTOCOLOREDBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit VELTOCOLOREDBUTTON(const QString& caption = {}, QWidget* parent = nullptr);

    // A null icon changes nothing.
    void IMAGE(const QIcon& icon);

    int NBUTTON_WIDTH = 0;
    int NBUTTON_HEIGHT = 0;
    QSize OBUTTON_SIZE;
    int NBUTTONICON_WIDTH = 0;
    int NBUTTONICON_HEIGHT = 0;
    QSize OBUTTONICON_DIMENSION;
    QIcon OBUTTONICON;
};

// A plain push button showing the wide "search now" face.
class VELTODOMERIKOCROSSCHECKBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit VELTODOMERIKOCROSSCHECKBUTTON(const QString& caption = {}, QWidget* parent = nullptr);
};

// A coloured button showing the red light, scaled to the button.
class VELTOCOLOREDBUTTONDOMERIKOCROSSCHECK : public VELTOCOLOREDBUTTON {
    Q_OBJECT
public:
    explicit VELTOCOLOREDBUTTONDOMERIKOCROSSCHECK(const QString& caption = {},
                                                  QWidget* parent = nullptr);
};
