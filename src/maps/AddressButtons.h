// The small controls of the address fields of the map dialogs: an icon button
// that starts the address search, one that clears the address, Esc-aware forms
// of both (Esc in them closes their dialog), and two fixed icons. What a click
// does is the owning dialog's; these set caption, image and tooltip only. The
// tooltips follow the English switch at the moment the control is made.
#pragma once

#include <QLabel>
#include <QPushButton>

class VELTOSEARCHADDRESSBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit VELTOSEARCHADDRESSBUTTON(QWidget* owner = nullptr);
};

class VELTOCLEARADDRESSBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit VELTOCLEARADDRESSBUTTON(QWidget* owner = nullptr);
};

class ESCVELTOSEARCHADDRESSBUTTON : public VELTOSEARCHADDRESSBUTTON {
    Q_OBJECT
public:
    explicit ESCVELTOSEARCHADDRESSBUTTON(QWidget* owner = nullptr);
};

class ESCVELTOCLEARADDRESSBUTTON : public VELTOCLEARADDRESSBUTTON {
    Q_OBJECT
public:
    explicit ESCVELTOCLEARADDRESSBUTTON(QWidget* owner = nullptr);
};

// A fixed icon showing an icon class's picture.
class MapFixedIcon : public QLabel {
    Q_OBJECT
public:
    MapFixedIcon(QWidget* owner, const QString& iconClass);
    void setIconClass(const QString& iconClass);
    QString iconClass() const { return m_iconClass; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_iconClass;
};

class VELTOFIXEDICONMAP : public MapFixedIcon {
    Q_OBJECT
public:
    explicit VELTOFIXEDICONMAP(QWidget* owner = nullptr);
};

class VELTOFIXEDICONVADOZEZ : public MapFixedIcon {
    Q_OBJECT
public:
    explicit VELTOFIXEDICONVADOZEZ(QWidget* owner = nullptr);
};
