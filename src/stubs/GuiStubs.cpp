#include "stubs/GuiStubs.h"

