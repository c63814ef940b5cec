#include "menus/menu/ToolbarImages.h"

#include <QPixmap>
#include <array>

#include "gui/ThemeIcon.h"

namespace {

// Freedesktop names of the picture subjects, by picture number.
constexpr std::array<const char*, STANDARD_PICTURE_COUNT> kIconNames = {
    "x-office-address-book",    // 1 open address book
    "x-office-calendar",        // 2 calendar
    "office-calendar",          // 3 calendar
    "accessories-calculator",   // 4 calculator
    "camera-photo",             // 5 photo camera
    "document-new",             // 6 blank page
    "document-open",            // 7 open folder with arrow
    "edit-delete",              // 8 red cross
    "system-users",             // 9 two persons
    "contact-new",              // 10 two persons in a frame
    "contact-new",              // 11 identity card
    "system-users",             // 12 two persons
    "x-office-address-book",    // 13 persons on a note
    "help-browser",             // 14 help book
    "help-browser",             // 15 question mark
    "go-home",                  // 16 house
    "go-home",                  // 17 house
    "go-home",                  // 18 house
    "mail-message-new",         // 19 envelope
    "mail-forward",             // 20 envelope with arrow
    "mail-reply-all",           // 21 two envelopes
    "task-due",                 // 22 clipboard with tick
    "text-x-generic",           // 23 lined page
    "edit-copy",                // 24 two pages
    "edit-copy",                // 25 stacked pages
    "go-first",                 // 26 first
    "go-previous",              // 27 previous
    "go-next",                  // 28 next
    "go-last",                  // 29 last
    "edit-find",                // 30 magnifying glass
    "system-search",            // 31 tray with magnifier
    "mail-attachment",          // 32 note with pin
    "network-server",           // 33 globe and server
    "network-wired",            // 34 globe with cable
    "printer",                  // 35 printer
    "edit-cut",                 // 36 scissors
    "go-previous",              // 37 back
    "go-next",                  // 38 forward
    "go-jump",                  // 39 dot in a circle
    "view-refresh",             // 40 circular arrows
    "go-previous",              // 41 arrow left
    "media-playback-stop",      // 42 square
    "go-next",                  // 43 arrow right
    "object-flip-horizontal",   // 44 double arrow
    "list-remove",              // 45 minus
    "list-add",                 // 46 plus
    "x-office-presentation",    // 47 presentation board
    "object-select",            // 48 small tick
    "object-select",            // 49 large tick
    "avatar-default",           // 50 person figure
    "edit-paste",               // 51 clipboard
    "document-print",           // 52 small printer
    "view-refresh",             // 53 circular arrows
    "view-refresh",             // 54 circular arrows
    "system-search",            // 55 book with magnifier
    "appointment-soon",         // 56 stopwatch
    "appointment-new",          // 57 clock on a page
    "system-lock-screen",       // 58 key
    "system-lock-screen",       // 59 keys with person
    "window-new",               // 60 cascaded windows
    "folder-open",              // 61 open folder
    "folder",                   // 62 folders
    "system-search",            // 63 cube with magnifier
    "edit-find",                // 64 magnifying glass
    "web-browser",              // 65 globe with magnifier
    "document-open-recent",     // 66 book with clock
    "view-filter",              // 67 page with funnel
    "view-list",                // 68 list with arrows
    "dialog-warning",           // 69 pages with warning
    "view-list-bullet",         // 70 check list
    "document-send",            // 71 page with arrow
    "drawer",                   // 72 filing cabinet
    "network-wireless",         // 73 antenna
    "printer-network",          // 74 fax machine
    "x-office-document",        // 75 briefcase
    "x-office-calendar",        // 76 calendar sheet 1
    "x-office-calendar",        // 77 calendar sheet 7
    "view-sort-ascending",      // 78 up and down arrows
    "media-optical",            // 79 compact disc
    "x-office-spreadsheet",     // 80 page with chart
    "x-office-spreadsheet",     // 81 bar chart
    "document-new",             // 82 new page
    "contact-new",              // 83 page with person
    "applications-utilities",   // 84 toolbox
    "applications-utilities",   // 85 toolbox
    "starred",                  // 86 star
    "process-stop",             // 87 thin cross
    "document-edit",            // 88 hand writing
    "x-office-document",        // 89 newspaper
    "contact-new",              // 90 person card
    "x-office-document",        // 91 news page
    "applications-engineering", // 92 building with crane
    "emblem-important",         // 93 gavel
    "x-office-calendar",        // 94 calendar sheet 15
    "x-office-calendar",        // 95 calendar sheet 30
    "x-office-calendar",        // 96 calendar sheet 60
    "mail-send-receive",        // 97 envelope with arrow
    "mail-mark-junk",           // 98 envelope with cross
    "document-open-recent",     // 99 folder with clock
    "web-browser",              // 100 globe
    "drawer",                   // 101 drawer of folders
    "call-start",               // 102 telephone
    "process-stop",             // 103 cross in a red circle
    "dialog-information",       // 104 information
    "dialog-warning",           // 105 warning triangle
    "internet-group-chat",      // 106 speech bubble
    "phone",                    // 107 mobile phone
    "scanner",                  // 108 scanner
    "scanner",                  // 109 flatbed scanner
    "image-x-generic",          // 110 picture frame
    "edit-copy",                // 111 stacked documents
    "audio-volume-high",        // 112 speaker with tick
    "audio-volume-muted",       // 113 speaker with cross
    "camera-video",             // 114 camera with tick
    "camera-disabled",          // 115 camera with cross
    "emblem-default",           // 116 thumb up
    "insert-link",              // 117 link symbol
    "network-transmit-receive", // 118 globe and server with arrows
    "view-fullscreen",          // 119 full-screen frame
    "go-up",                    // 120 double arrow up
    "go-down",                  // 121 double arrow down
    "view-list",                // 122 list page
    "video-x-generic",          // 123 video site
    "internet-group-chat",      // 124 empty balloon
    "emblem-shared",            // 125 square logo
    "emblem-shared",            // 126 circular logo
    "system-users",             // 127 two persons
};

} // namespace

QString standardPictureIconName(int number) {
    if (number < 1 || number > STANDARD_PICTURE_COUNT)
        return {};
    return QString::fromLatin1(kIconNames[std::size_t(number - 1)]);
}

SETBIMGLIST::SETBIMGLIST(bool disabled, bool large) : m_disabled(disabled), m_large(large) {}

QString SETBIMGLIST::resourceName() const {
    return QStringLiteral("VELTO") + (m_large ? QStringLiteral("24") : QStringLiteral("16")) +
           (m_disabled ? QStringLiteral("D") : QString());
}

QIcon SETBIMGLIST::icon(int number) const {
    const QString name = standardPictureIconName(number);
    return name.isEmpty() ? QIcon() : themeIcon(name);
}

QPixmap SETBIMGLIST::pixmap(int number) const {
    const QIcon i = icon(number);
    if (i.isNull())
        return {};
    return i.pixmap(imageSize(), m_disabled ? QIcon::Disabled : QIcon::Normal);
}
