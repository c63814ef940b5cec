#include <QApplication>

#include "app/App.h"

int main(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    APP app;
    app.INITIALIZE();
    return app.START();
}
