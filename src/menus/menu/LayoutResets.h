// The reset of every toolbar and grid layout, offered by the main window.
#pragma once

// Forgets every toolbar and grid layout after asking. True when deleted.
bool RESETTOOLBARSANDBROWSERSPOSITIONANDDIMENSION();
