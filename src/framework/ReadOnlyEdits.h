// Controls that show a value the user may not change, and coloured titles.
// READONLYSLE / READONLYMLE: dark blue text without a border, skipped by Tab,
// never focused by a click; the program still sets their value.
// VELTOFIXEDTEXTTITLE...: white text on a solid blue, green, red or grey band.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

class READONLYSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit READONLYSLE(QWidget* owner = nullptr);
};

class READONLYMLE : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit READONLYMLE(QWidget* owner = nullptr);
};

class VELTOFIXEDTEXTTITLE : public QLabel {
    Q_OBJECT
public:
    VELTOFIXEDTEXTTITLE(const QColor& background, const QString& text, QWidget* owner);
};

class VELTOFIXEDTEXTTITLEBLUE : public VELTOFIXEDTEXTTITLE {
    Q_OBJECT
public:
    explicit VELTOFIXEDTEXTTITLEBLUE(const QString& text = {}, QWidget* owner = nullptr)
        : VELTOFIXEDTEXTTITLE(QColor(0, 128, 192), text, owner) {}
};

class VELTOFIXEDTEXTTITLEGREEN : public VELTOFIXEDTEXTTITLE {
    Q_OBJECT
public:
    explicit VELTOFIXEDTEXTTITLEGREEN(const QString& text = {}, QWidget* owner = nullptr)
        : VELTOFIXEDTEXTTITLE(QColor(0, 200, 0), text, owner) {}
};

class VELTOFIXEDTEXTTITLERED : public VELTOFIXEDTEXTTITLE {
    Q_OBJECT
public:
    explicit VELTOFIXEDTEXTTITLERED(const QString& text = {}, QWidget* owner = nullptr)
        : VELTOFIXEDTEXTTITLE(QColor(240, 0, 0), text, owner) {}
};

class VELTOFIXEDTEXTTITLEGREY : public VELTOFIXEDTEXTTITLE {
    Q_OBJECT
public:
    explicit VELTOFIXEDTEXTTITLEGREY(const QString& text = {}, QWidget* owner = nullptr)
        : VELTOFIXEDTEXTTITLE(QColor(192, 192, 192), text, owner) {}
};
