// The application object: the start-up sequence and the program's life.
#pragma once

#include <QObject>

class APP : public QObject {
    Q_OBJECT
public:
    APP();
    ~APP() override;

    void INITIALIZE();
    // Runs the start-up and the message loop; returns the process exit code.
    int START();
};
