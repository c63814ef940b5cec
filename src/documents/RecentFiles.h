// The recently saved files: the files of one kind that were saved in a folder
// tree within the last minutes of today, newest first, as the rows of an
// in-memory table (FName, FFile, FPath, FDate, FTime). A progress window with
// Cancel shows while the tree is listed. Every caller that offers "recently
// saved" files runs this search, then lets the user choose in the list
// dialog (VELTODOCLASTSAVED).
//
// The walk passes over names holding "~", files that are links, and files
// dated after the moment of the search (a clock difference); it stops at the
// first file older than the time window (a window of 0 minutes takes every
// file).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class VELTOARRAYSERVER;

struct RecentFilesSearch {
    QString folder;          // the folder searched with its subfolders
    QString mask = QStringLiteral("*.*");
    QStringList extensions;  // when given, only these extensions (any case, exactly)
    int minutes = 10;        // at most 59; 0: every matching file
    QDateTime now;           // the moment counted back from (the clock when not set)
};

// The rows found, newest first; null when the user cancelled the listing.
std::unique_ptr<VELTOARRAYSERVER> searchRecentFiles(const RecentFilesSearch& search, QWidget* owner);
// The search, then the list dialog: the chosen file's full path, or empty
// (cancelled, or nothing chosen). The list shows `typeText` and `minutesText`.
QString selectRecentFile(QWidget* owner, const RecentFilesSearch& search, const QString& typeText,
                         const QString& minutesText);
