// Picture buttons: WMBITMAPBUTTON draws one of two pictures, released or
// pressed (optionally latching); WMNEWBITMAPBUTTON shows a picture instead of
// a caption; SLEBUTTON is the little button at the right end of a field edit
// that asks its edit for the button action. Pictures come from the program's
// resources and the icon theme only.
#pragma once

#include <QPixmap>
#include <QPushButton>

class RIGHTSLE;

class WMBITMAPBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit WMBITMAPBUTTON(QWidget* owner = nullptr);

    bool LDOWN = false;
    QPixmap HBITMAPUP;
    QPixmap HBITMAPDOWN;
    bool LTWOSTATE = false;
    bool LINSTATE = false;
    // The button-state message: pushed or released.
    void setButtonState(bool pushed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class WMNEWBITMAPBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit WMNEWBITMAPBUTTON(QWidget* owner = nullptr);
    void setUSERESOURCE(bool on) { LUSERESOURCE = on; }
    // A picture by name (resource or theme; with USERESOURCE false, a ".bmp"
    // among the program's resources). Empty name: nothing changes, false.
    bool ASSIGNBITMAP(const QString& name);
    bool ASSIGNBITMAP(const QPixmap& picture);
    bool ASSIGNICON(const QString& name);
    bool LUSERESOURCE = false;
};

// A picture file; only an absolute path is read, never the current folder.
QPixmap WMBITMAPFROMDISK(const QString& fileName);

class SLEBUTTON : public WMNEWBITMAPBUTTON {
    Q_OBJECT
public:
    SLEBUTTON(QWidget* owner, RIGHTSLE* edit);
    RIGHTSLE* const OSLE;
    bool LMOUSEDOWN = false;
    unsigned NMESSAGE = 515; // the left double-click the edit receives

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
