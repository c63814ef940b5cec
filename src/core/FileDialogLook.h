// Qt's own file dialog as the program shows it on any machine: the list's
// dates in the program's date form (day-month-year and the time, whatever the
// machine's locale), and columns wide enough for their captions, which the
// program's texts make Greek, and for what they hold.
#pragma once

#include <QString>
#include <functional>

class QFileDialog;

void fitFileDialog(QFileDialog& dialog);
// The dialog's list shows only the files `shown` accepts (and every folder),
// with the program's look as well.
void showOnlyFiles(QFileDialog& dialog, std::function<bool(const QString& path)> shown);


// A file dialog opens in the folder it was given when that is there; given
// none (or one that is gone) it opens in the folder of the last file or
// folder chosen in this run, else in the user's home: never in the
// program's working folder, where Qt would open it.
void openInKnownFolder(QFileDialog& dialog);
// Keeps the folder of what an accepted dialog chose for the next one.
void rememberChosenFolder(const QFileDialog& dialog);
