#include "app/App.h"

#include <QApplication>

APP::APP() = default;
APP::~APP() = default;

void APP::INITIALIZE() {}

int APP::START()
{
    return 0;
}
