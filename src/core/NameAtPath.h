// What stands at a file's name, looked at without following a link (lstat).
// A name is free only when nothing at all stands there, not even a link that
// leads nowhere: a file made under a name a link holds would be made where
// the link leads, and in a folder with the sticky bit another user's link
// cannot even be replaced. What stands in the way is told by its kind and
// its owner.
#pragma once

#include <QString>
#include <sys/types.h>

struct NameAtPath {
    enum class Kind {
        Nothing, // the name is free
        File,    // a plain file
        Folder,
        Link,    // a symbolic link, whether or not it leads anywhere
        Other,   // a FIFO, a socket, a device
        Unknown, // the name could not be looked at (its folder, say)
    };
    Kind kind = Kind::Nothing;
    uid_t owner = 0;
    QString linkTarget; // Link: where it leads, as it is written
    int error = 0;      // Unknown: the system's error number

    // True when the user's own plain file stands there.
    bool ownFile() const;
};

NameAtPath nameAtPath(const QString& path);
// True when nothing stands at `path`, not even a link.
bool nameIsFree(const QString& path);
// What stands at the name when it is not the user's own plain file, in the
// user's language, to follow "The file <path> ": "is a link of the user
// «bob» to /tmp/x", "belongs to the user «bob», not to you", "is a
// folder"...; empty when nothing stands there or the user's own file does.
QString strangerAtName(const NameAtPath& found);
