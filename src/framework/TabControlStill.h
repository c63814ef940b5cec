// A tab control answers every layout request of its own with a repaint of all
// it covers, the page shown with every control on it, though the request only
// passes on that a control inside changed its size hint (a tab's mark given,
// a list read again) and the tab bar and the page keep their places. Once
// kept still, a tab control lays itself out anew, and repaints, only when its
// tab bar's size hint or its own size changed since it last did; otherwise it
// passes the request on to the layout it lies in, as it would have.
#pragma once

class QTabWidget;

void keepTabControlStill(QTabWidget* tabs);
