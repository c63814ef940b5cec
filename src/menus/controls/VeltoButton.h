// Push buttons with an optional picture at the left and an optional drop-down
// part at the right: a press on that part opens a popup menu under the button
// and the chosen item's command goes to the window holding the button; a
// press elsewhere is an ordinary click. The Esc forms close their window (or
// the window's owner) on Escape; the OK forms offer a second way to confirm.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <memory>

class VELTOMENU;

class VELTOBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit VELTOBUTTON(const QString& caption = {}, QWidget* parent = nullptr);
    ~VELTOBUTTON() override;

    int NARROWWIDTH = 16;
    // The picture (16 x 15) shown at the left of the caption; null for none.
    void SETIMAGE(const QIcon& image) {
        m_image = image;
        update();
    }
    void CLEARIMAGE() { SETIMAGE({}); }
    // The popup (the button takes it over); null removes it.
    void SETPOPUP(VELTOMENU* popup);
    void CLEARPOPUP() { SETPOPUP(nullptr); }
    VELTOMENU* POPUP() const { return m_popup.get(); }
    // True when the point (button coordinates) opens the popup.
    bool MENUBUTTONPRESSED(const QPoint& pos) const;
    bool LMENUSHOWING() const { return m_menuShowing; }

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPopup();

    QIcon m_image;
    std::unique_ptr<VELTOMENU> m_popup;
    bool m_menuShowing = false;
};

// Escape on the focused button closes the window holding it.
class ESCVELTOBUTTON : public VELTOBUTTON {
    Q_OBJECT
public:
    using VELTOBUTTON::VELTOBUTTON;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The window Escape closes.
    virtual QWidget* escapeTarget() const;
};

// Escape on the focused button closes the owner of the window holding it.
class ESCOWNERVELTOBUTTON : public ESCVELTOBUTTON {
    Q_OBJECT
public:
    using ESCVELTOBUTTON::ESCVELTOBUTTON;

protected:
    QWidget* escapeTarget() const override;
};

// The popups of the OK buttons: "OK" (OKBUTTON) and a second confirmation.
VELTOMENU* VELTOOKNEWBUTTONPOPUP(QObject* owner);
VELTOMENU* VELTOOKSAMEBUTTONPOPUP(QObject* owner);

class VELTOOKNEWBUTTON : public VELTOBUTTON {
    Q_OBJECT
public:
    explicit VELTOOKNEWBUTTON(const QString& caption = {}, QWidget* parent = nullptr);
};
class ESCVELTOOKNEWBUTTON : public ESCVELTOBUTTON {
    Q_OBJECT
public:
    explicit ESCVELTOOKNEWBUTTON(const QString& caption = {}, QWidget* parent = nullptr);
};
class VELTOOKSAMEBUTTON : public VELTOBUTTON {
    Q_OBJECT
public:
    explicit VELTOOKSAMEBUTTON(const QString& caption = {}, QWidget* parent = nullptr);
};
class ESCVELTOOKSAMEBUTTON : public ESCVELTOBUTTON {
    Q_OBJECT
public:
    explicit ESCVELTOOKSAMEBUTTON(const QString& caption = {}, QWidget* parent = nullptr);
};
