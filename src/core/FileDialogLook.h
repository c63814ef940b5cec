// Qt's own file dialog as the program shows it on any machine: the list's
// dates in the program's date form (day-month-year and the time, whatever the
// machine's locale), and columns wide enough for their captions, which the
// program's texts make Greek, and for what they hold.
#pragma once

class QFileDialog;

void fitFileDialog(QFileDialog& dialog);
