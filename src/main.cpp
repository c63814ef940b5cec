/*
 * Sets up the process around QApplication, then initializes APP and returns the result of START.
 */
#include <QApplication>

#include "app/App.h"
#include "app/ProcessSetup.h"

int main(int argc, char* argv[])
{
    processsetup::beforeApplication();
    QApplication qtApp(argc, argv);
    const auto process = processsetup::afterApplication();
    APP app;
    app.INITIALIZE();
    return app.START();
}
