// Single-line edit and push button on which the Escape key closes the dialog
// that owns them (the dialog's reject, so its verdict stays negative).
#pragma once

#include <QLineEdit>
#include <QPushButton>

class ESCSINGLELINEEDIT : public QLineEdit {
    Q_OBJECT
public:
    explicit ESCSINGLELINEEDIT(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class ESCPUSHBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit ESCPUSHBUTTON(QWidget* owner = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
