/*
 * Keeps the last id handed out and returns the next.
 */
#include "menus/menu/MenuIds.h"

namespace {
int g_lastMenuId = 5000;
}

int VELTOGETNEXTMENUID() {
    return ++g_lastMenuId;
}
