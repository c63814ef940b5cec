// ICONPUSHBUTTON: a push button that draws its own frame, an icon and its
// caption beside the icon, with looks for released, pressed, focused and
// disabled. VELTOMLEPUSHBUTTON is one with the paper-clip icon.
#pragma once

#include <QIcon>
#include <QPushButton>

class ICONPUSHBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit ICONPUSHBUTTON(QWidget* owner = nullptr, const QString& caption = QString());

    void setICONUP(const QIcon& icon);
    void setICONDOWN(const QIcon& icon);
    void setICONDISABLED(const QIcon& icon);
    void setLEFTICONBORDER(int left) { _NLEFT = left; }
    void setBUTTONTEXTCOLOR(const QColor& colour) { _NBUTTONCOLOR = colour; }
    void DISABLE();
    void ENABLE();

    // The icon's left edge for the current width: 8 pixels left of the centre.
    int MOVEICONTOCENTER() const;
    // Where the icon and the caption go in the current state.
    QRect iconRect() const;
    QRect textRect() const;
    bool isPressedLook() const { return _LPRESSED; }
    int repaints() const { return m_repaints; }

    QIcon _OICONUP;
    QIcon _OICONDOWN;
    QIcon _OICONDISABLED;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void repaintButton();
    bool _LPRESSED = false;
    int _NLEFT = 4;
    bool _LFOCUS = false;
    QColor _NBUTTONCOLOR;
    bool _LDISABLED = false;
    bool _LFIRSTDRAW = true;
    int m_repaints = 0;
};

class VELTOMLEPUSHBUTTON : public ICONPUSHBUTTON {
    Q_OBJECT
public:
    explicit VELTOMLEPUSHBUTTON(QWidget* owner = nullptr, const QString& caption = QString());
};
