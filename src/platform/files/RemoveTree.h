// Removing a folder with everything below it, where others may have made
// names: no link is ever followed. Each step goes through the descriptor of
// the folder already opened (openat with O_NOFOLLOW, unlinkat), so a link,
// wherever it stands (in place of the folder itself too), is removed as a
// link, and a folder swapped for a link meanwhile is never entered: nothing
// outside the folder is touched. Only a folder of this user is entered.
#pragma once

#include <QString>

namespace filetree {

// Removes the folder `path` and all below it (a link there is removed as a
// link; a file there stays). True when nothing is left at the path; false
// when something stayed (another user's folder, one nested deeper than any
// the program makes, a file that could not be removed).
bool removeTree(const QString& path);

} // namespace filetree
