// The steps the document dialog, the link chooser and the placemark dialog
// share when they obtain a path: the folder check of the kinds that search a
// folder, the confirmation of a missing folder (editions with document
// settings), and the pickers of a file, a folder and a recent file.
#pragma once

#include <QString>

#include "documents/RecentFiles.h"

class QWidget;

// A window's copies of the three search folders.
struct SearchFolders {
    QString documents;
    QString emails;
    QString scanned;
    // The copy a kind searches; null for a kind with none.
    QString* of(int kind);
};

// The search folder of the kind is given; otherwise the local-settings message.
bool searchFolderGiven(int kind, const SearchFolders& folders);
// Asks for a missing folder and keeps it (the run's folders, the practice's
// settings table in the editions that have one); false when none was chosen.
bool confirmSearchFolder(QWidget* owner, int kind, SearchFolders& folders);
// The chosen file / folder, or empty when cancelled.
QString pickDocumentFile(QWidget* owner, const QString& startFolder);
QString pickDocumentFolder(QWidget* owner, const QString& startFolder);
// The recent-files search of a kind over the window's folders (ten minutes);
// `otherMask` is the mask of "other file of type"; `typeText` gets the type shown.
RecentFilesSearch recentFilesOfKind(int kind, const SearchFolders& folders, const QString& otherMask,
                                    QString* typeText);
