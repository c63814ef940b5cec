/*
 * Finds an icon class by name, decides whether it may take a load option and a size, and builds
 * its QIcon. Two constant lists say which classes exist and which accept arguments; an ordered
 * table of word fragments leads from a name to a theme picture. createIcon checks the lists first,
 * then draws a check mark, loads the theme picture or falls back to a clear square, and greys the
 * _GRAY forms last. Names are trimmed and upper-cased before they meet the lists or the table. The
 * size is only stored at creation and takes effect in pixmap().
 */
#include "gui/IconClasses.h"

#include <QColor>
#include <QPainter>
#include <QHash>
#include <QPixmap>
#include <QStringList>
#include <utility>

#include "gui/ThemeIcon.h"

namespace {

// clang-format off
// Icon classes that take a load option, a width and a height.
const QStringList kWithLoadOptions{
    QStringLiteral("ICON_BUTTON_SEARCH_25X99_256"),
    QStringLiteral("ICON_BUTTON_SEARCH_35X140_256"),
    QStringLiteral("ICON_BUTTON_SEARCH_23X140_256"),
    QStringLiteral("ICON_BUTTON_SEARCH_23X127_256"),
    QStringLiteral("ICON_BUTTON_SEARCH_NOW_23X140_256"),
    QStringLiteral("ICON_FLAGSGREECE_32_256"),
    QStringLiteral("ICON_FLAGSFRANCE_32_256"),
    QStringLiteral("ICON_FLAGSRUSSIA_32_256"),
    QStringLiteral("ICON_FLAGSENGLAND_32_256"),
    QStringLiteral("ICON_FLAGSGERMANY_32_256"),
    QStringLiteral("ICON_FLAGSSERBIA_32_256"),
    QStringLiteral("ICON_FLAGSBULGARIA_32_256"),
    QStringLiteral("ICON_ANAVOLI"),
    QStringLiteral("ICON_MATAIOSI"),
    QStringLiteral("ICON_DIKASIMOS"),
    QStringLiteral("ICON_APOFASI"),
    QStringLiteral("ICON_INFO_16_256"),
    QStringLiteral("ICON_INFO_32_256"),
    QStringLiteral("ICON_INFO_48_256"),
    QStringLiteral("ICON_WARNING_16_256"),
    QStringLiteral("ICON_WARNING_32_256"),
    QStringLiteral("ICON_WARNING_48_256"),
    QStringLiteral("ICON_ERROR_16_256"),
    QStringLiteral("ICON_ERROR_32_256"),
    QStringLiteral("ICON_ERROR_48_256"),
    QStringLiteral("ICON_PUBLISHER"),
    QStringLiteral("ICON_PDF"),
    QStringLiteral("ICON_FOLDER"),
    QStringLiteral("ICON_AUTOCAD"),
    QStringLiteral("QUICKACTION_DOCUMENT_ICON"),
    QStringLiteral("QUICKACTION_AJENDA_ICON"),
    QStringLiteral("QUICKACTION_SCANDOC_ICON"),
    QStringLiteral("QUICKACTION_FOLLOWUP_ICON"),
    QStringLiteral("ICON_PORTAL_ACTIVE_16_256"),
    QStringLiteral("ICON_PORTAL_INACTIVE_16_256"),
    QStringLiteral("ICON_PORTAL01_32_256"),
    QStringLiteral("ICON_PORTAL01_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL02_32_256"),
    QStringLiteral("ICON_PORTAL02_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL03_32_256"),
    QStringLiteral("ICON_PORTAL03_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL04_32_256"),
    QStringLiteral("ICON_PORTAL04_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL05_32_256"),
    QStringLiteral("ICON_PORTAL05_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL06_32_256"),
    QStringLiteral("ICON_PORTAL06_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL07_32_256"),
    QStringLiteral("ICON_PORTAL07_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL08_32_256"),
    QStringLiteral("ICON_PORTAL08_32_256_GRAY"),
    QStringLiteral("ICON_PORTAL09_32_256"),
    QStringLiteral("ICON_PORTAL09_32_256_GRAY"),
    QStringLiteral("ICON_YOUTUBE_CIRCLE_48_256"),
    QStringLiteral("ICON_YOUTUBE_CIRCLE_48_256_GRAY"),
    QStringLiteral("ICON_MAP_32_256"),
    QStringLiteral("ICON_MAP_32_256_GRAY"),
    QStringLiteral("ICON_YOUTUBE_32_256"),
    QStringLiteral("ICON_YOUTUBE_32_256_GRAY"),
    QStringLiteral("ICON_TOLD_ON_16_256"),
    QStringLiteral("ICON_TOLD_OFF_16_256"),
    QStringLiteral("ICON_PRESENTED_OFF_16_256"),
    QStringLiteral("ICON_PRESENTED_ON_16_256"),
    QStringLiteral("ICON_DEAL_16_256"),
    QStringLiteral("IMAGEICON"),
    QStringLiteral("MEDIAICON"),
    QStringLiteral("SQUARE_GREEN"),
    QStringLiteral("SQUARE_RED"),
    QStringLiteral("F11_INCOMING"),
    QStringLiteral("F11_SENTITEMS"),
    QStringLiteral("F11_REMINDERS"),
    QStringLiteral("IEXPLORERICON"),
    QStringLiteral("CHECK2_GREEN"),
    QStringLiteral("CHECK2_RED"),
    QStringLiteral("RATING01"),
    QStringLiteral("RATING01NEG"),
    QStringLiteral("RATING01POS"),
    QStringLiteral("RATING02"),
    QStringLiteral("RATING03"),
    QStringLiteral("RATING04"),
    QStringLiteral("MEETINGICON"),
    QStringLiteral("TASKICON"),
    QStringLiteral("WARNING01_16"),
    QStringLiteral("PHONEICON"),
    QStringLiteral("WARNING01_32_256"),
    QStringLiteral("UNREADEDMESSAGE"),
    QStringLiteral("UNREADEDMESSAGE2"),
    QStringLiteral("UNREADEDMESSAGE3"),
    QStringLiteral("UNREADEDMESSAGE4"),
    QStringLiteral("CHECK_YELLOW"),
    QStringLiteral("CHECK_BLUE"),
    QStringLiteral("CHECK_GREEN"),
    QStringLiteral("CHECK_RED"),
    QStringLiteral("LIST01"),
    QStringLiteral("CHART01"),
    QStringLiteral("CHART02"),
    QStringLiteral("TODAYICON"),
    QStringLiteral("CHECK_ORANGE"),
    QStringLiteral("SQUAREICOORANGE"),
    QStringLiteral("SQUAREICORED"),
    QStringLiteral("SQUAREICOYELLOW"),
    QStringLiteral("EMAIL_16_256"),
    QStringLiteral("OPEN_16_256"),
    QStringLiteral("KEEPINSENTICON"),
    QStringLiteral("RATING02_01"),
    QStringLiteral("RATING02_02"),
    QStringLiteral("RATING02_03"),
    QStringLiteral("RATING02_04"),
    QStringLiteral("RATING02_05"),
    QStringLiteral("RATING02_06"),
    QStringLiteral("KEYICON"),
    QStringLiteral("SCANNER01_32X32"),
    QStringLiteral("SCANNER02_32X32"),
    QStringLiteral("SCANNER03_32X32"),
    QStringLiteral("SCANNER03_48X48"),
    QStringLiteral("IEXPLORERICON_GRAY"),
    QStringLiteral("BOOK_Y_FF"),
    QStringLiteral("BOOK01_FF"),
    QStringLiteral("MAP16_ICON"),
    QStringLiteral("MAPGO16_ICON"),
    QStringLiteral("IEALT"),
    QStringLiteral("RATING05"),
    QStringLiteral("CALCULATORICON"),
    QStringLiteral("SYNCICON"),
    QStringLiteral("HOME_ICON_32"),
    QStringLiteral("HOME_ICON_64"),
    QStringLiteral("ICON_COPY_16_256"),
    QStringLiteral("SMS_16_256"),
    QStringLiteral("SMS01"),
    QStringLiteral("ICON_SMS_NOT_OK"),
    QStringLiteral("ICON_SMS_OK"),
    QStringLiteral("CHECK2_YELLOW"),
    QStringLiteral("CHECK2_GRAY"),
    QStringLiteral("RATING06"),
    QStringLiteral("ICON_ADDRESS_16_256"),
    QStringLiteral("ICON_MAP_16_256"),
    QStringLiteral("ICON_STATS_16_256"),
    QStringLiteral("ICON_VADOZEZ_16_256"),
    QStringLiteral("ONLINE_UPDATE_ICON"),
    QStringLiteral("OUTLOOK"),
    QStringLiteral("SMS_ONLY_16_256"),
    QStringLiteral("EMAIL_ONLY_16_256"),
    QStringLiteral("SMS_AND_EMAIL_16_256"),
    QStringLiteral("ICON_ZOOM_16_256"),
    QStringLiteral("HELP_ICON_16_256"),
    QStringLiteral("HELP_ICON_24_256"),
    QStringLiteral("ICON_MAIL_ADD_32_256"),
    QStringLiteral("ICON_MAIL_DELETE_32_256"),
    QStringLiteral("ICON_MAIL_NOTICE_32_256"),
    QStringLiteral("ICON_REFRESH_RED_24_256"),
    QStringLiteral("ICON_REFRESH_YELLOW_24_256"),
    QStringLiteral("ICON_REFRESH_GREEN_24_256"),
    QStringLiteral("ICON_MULTI_EXPORT_48_256"),
    QStringLiteral("ICON_ESODA_32_256"),
    QStringLiteral("ICON_EXODA_32_256"),
    QStringLiteral("ICON_TRANSACTION_32_256"),
    QStringLiteral("ICON_TODO_DIALOG"),
    QStringLiteral("ICON_FOLLOWUP_DIALOG"),
    QStringLiteral("ICON_GOOGLE_SYNC_48_256"),
    QStringLiteral("ICON_EDIT_16_256"),
    QStringLiteral("ICON_FOLDER_OPEN_16_256"),
    QStringLiteral("ICON_INSERT_PHOTOS_16_256"),
    QStringLiteral("ICON_WIZARD_16_256"),
    QStringLiteral("VELTO_EYE"),
    QStringLiteral("VELTO_16_256"),
    QStringLiteral("VELTO_32_256"),
    QStringLiteral("VELTO_64_256"),
    QStringLiteral("ICON_PASTE_16_256"),
    QStringLiteral("ICON_PRINT_16_256"),
    QStringLiteral("EMAIL_48_256"),
    QStringLiteral("NULL_ICON"),
    QStringLiteral("ICON_PASTE_FROM_CLIPBOARD_16_256"),
    QStringLiteral("ICON_FATSES_48_256"),
    QStringLiteral("ICON_CONTACT_48_256"),
    QStringLiteral("PRINTER_PDF_64X64_256"),
    QStringLiteral("PRINTER_DOC_64X64_256"),
    QStringLiteral("PRINTER_SCREEN_64X64_256"),
    QStringLiteral("PRINTER_PRINTER_64X64_256"),
    QStringLiteral("PRINTER_LABELS_64X64_256"),
    QStringLiteral("WARNING01_256"),
    QStringLiteral("WARNING01_256_SETTINGS"),
    QStringLiteral("WARNING01_256_AJENDA"),
    QStringLiteral("ICON_BUTTON_COLOR_RED_LIGHT"),
    // The document-linking icons.
    QStringLiteral("ICON_DOC_CONNECT_DISK"),
    QStringLiteral("ICON_DOC_CONNECT_FOLDER"),
    QStringLiteral("ICON_DOC_CONNECT_KEYBOARD"),
    QStringLiteral("ICON_DOC_CONNECT_EMAIL_MSG"),
    QStringLiteral("ICON_DOC_CONNECT_EMAIL_EML"),
    QStringLiteral("ICON_DOC_CONNECT_IMAGE"),
    QStringLiteral("ICON_DOC_CONNECT_PDF"),
    QStringLiteral("ICON_DOC_CONNECT_VIDEO"),
    QStringLiteral("ICON_DOC_CONNECT_OTHER"),
    QStringLiteral("ICON_DOC_CONNECT_GOOGLE_EARTH"),
    QStringLiteral("ICON_DOC_CONNECT_WORD"),
    QStringLiteral("ICON_DOC_CONNECT_OFFICE"),
    QStringLiteral("ICON_DOC_CONNECT_MORE_16"),
    QStringLiteral("ICON_DOC_CONNECT_WORD_16"),
    QStringLiteral("ICON_DOC_CONNECT_OFFICE_16"),
    QStringLiteral("ICON_DOC_CONNECT_GOOGLE_EARTH_16"),
    QStringLiteral("ICON_DOC_CONNECT_GOOGLE_EARTH_16_DISABLED"),
    QStringLiteral("ICON_DOC_CONNECT_PUBLISHER"),
    QStringLiteral("ICON_DOC_CONNECT_PUBLISHER_16"),
    QStringLiteral("GENERICDOCUMENT")};
// Icon classes whose initialiser takes nothing.
const QStringList kWithoutArguments{
    QStringLiteral("ICON_EXCEL"),
    QStringLiteral("ICON_IE"),
    QStringLiteral("ICON_IMAGE"),
    QStringLiteral("ICON_MEDIA"),
    QStringLiteral("ICON_OUTLOOK"),
    QStringLiteral("ICON_OUTLOOK_EXPRESS"),
    QStringLiteral("ICON_POWERPOINT"),
    QStringLiteral("ICON_RAR"),
    QStringLiteral("ICON_TEXT"),
    QStringLiteral("ICON_WORD"),
    QStringLiteral("ICON_ZIP"),
    QStringLiteral("REDICON"),
    QStringLiteral("DISK"),
    QStringLiteral("NOTE"),
    QStringLiteral("GREENICON"),
    QStringLiteral("MALEICON"),
    QStringLiteral("FEMALEICON"),
    QStringLiteral("RANTEV01ICON"),
    QStringLiteral("KARTEL01ICON"),
    QStringLiteral("BOOK03ICON"),
    QStringLiteral("FOLDER01ICON"),
    QStringLiteral("FOLDER02ICON"),
    QStringLiteral("PHONE01ICON"),
    QStringLiteral("TODO01ICON"),
    QStringLiteral("WIZZARDICON"),
    QStringLiteral("KEYS01ICON"),
    QStringLiteral("CHECKICON"),
    QStringLiteral("UNCHECKICON"),
    QStringLiteral("BLUEICON"),
    QStringLiteral("EMPTYICON"),
    QStringLiteral("SMALLCHECKICON"),
    QStringLiteral("REDBOX"),
    QStringLiteral("TIMERICON"),
    QStringLiteral("MEMOICON"),
    QStringLiteral("CLIPICO"),
    QStringLiteral("CLIPICON"),
    QStringLiteral("THREEPAPERS"),
    QStringLiteral("ONEPAPER"),
    QStringLiteral("FAKEL01"),
    QStringLiteral("BOOK01"),
    QStringLiteral("BOOK02"),
    QStringLiteral("STATUS3"),
    QStringLiteral("STATUS2"),
    QStringLiteral("STATUS1"),
    QStringLiteral("VOLUME1"),
    QStringLiteral("VOLUME2"),
    QStringLiteral("VOLUME3"),
    QStringLiteral("VOLUME4"),
    QStringLiteral("BELLICON"),
    QStringLiteral("EXCLAMICON"),
    QStringLiteral("BLACKSMALLCHECKICON"),
    QStringLiteral("PENCILICON"),
    QStringLiteral("SPEAKER1"),
    QStringLiteral("SPEAKER2"),
    QStringLiteral("SPEAKER3"),
    QStringLiteral("SPEAKER4"),
    QStringLiteral("SPEAKER5"),
    QStringLiteral("PAPER03ICO"),
    QStringLiteral("PAPER04ICO"),
    QStringLiteral("TAPE_FF"),
    QStringLiteral("TAPE_STOP"),
    QStringLiteral("TAPE_REW"),
    QStringLiteral("TAPE_REC"),
    QStringLiteral("TAPE_PLAY"),
    QStringLiteral("TAPE_DFF"),
    QStringLiteral("TAPE_DREW"),
    QStringLiteral("TAPE_DPLAY"),
    QStringLiteral("TAPE_DREC"),
    QStringLiteral("TAPE_DSTOP"),
    QStringLiteral("NEWICON"),
    QStringLiteral("BOOK_FF"),
    QStringLiteral("BOOK_STOP"),
    QStringLiteral("POSTIT"),
    QStringLiteral("POSTIT_NO_PIN"),
    QStringLiteral("QUEST01"),
    QStringLiteral("FILM01"),
    QStringLiteral("QUEST02"),
    QStringLiteral("CANCELICON"),
    QStringLiteral("FAKELOPEN"),
    QStringLiteral("KEYBOARD"),
    QStringLiteral("MAGNIFY"),
    QStringLiteral("PRINTER1ICON"),
    QStringLiteral("INTERNET_ON"),
    QStringLiteral("INTERNET_OFF"),
    QStringLiteral("LOCK_ON"),
    QStringLiteral("LOCK_OFF"),
    QStringLiteral("ICON_CALL_END"),
    QStringLiteral("ICON_CALL_START"),
    QStringLiteral("ICON_TAPI_CALL"),
    QStringLiteral("ICON_TAPI_CENTER")};
// clang-format on

// The theme picture of a class, by the words of its name; the first match wins.
// clang-format off
const std::pair<const char*, const char*> kPictures[] = {
    {"ICON_CALL_END", "process-stop"}, {"ICON_CALL_START", "media-playback-start"},
    {"ICON_TAPI_CALL", "audio-input-microphone"}, {"ICON_TAPI_CENTER", "network-wired"},
    {"DOC_CONNECT_DISK", "drive-harddisk"}, {"DOC_CONNECT_FOLDER", "folder"},
    {"DOC_CONNECT_KEYBOARD", "input-keyboard"}, {"DOC_CONNECT_EMAIL", "internet-mail"},
    {"DOC_CONNECT_IMAGE", "image-x-generic"}, {"DOC_CONNECT_PDF", "x-office-document"},
    {"DOC_CONNECT_VIDEO", "video-x-generic"}, {"DOC_CONNECT_OTHER", "text-x-generic"},
    {"DOC_CONNECT_GOOGLE_EARTH", "internet-web-browser"}, {"DOC_CONNECT_MORE", "list-add"},
    {"DOC_CONNECT_OFFICE", "x-office-spreadsheet"}, {"GENERICDOCUMENT", "x-office-document"},
    {"NULL_ICON", ""}, {"EMPTYICON", ""}, {"UNCHECK", ""},
    {"ICON_SMS_OK", "emblem-favorite"}, {"ICON_SMS_NOT_OK", "dialog-error"},
    {"CHECK2_GREEN", "emblem-favorite"}, {"CHECK2_RED", "process-stop"},
    {"EXCEL", "x-office-spreadsheet"}, {"POWERPOINT", "x-office-presentation"},
    {"WORD", "x-office-document"}, {"PUBLISHER", "x-office-document"}, {"PDF", "x-office-document"},
    {"PRINTER_DOC", "x-office-document"}, {"PRINTER_SCREEN", "video-display"},
    {"PRINT", "printer"}, {"SCAN", "camera-photo"},
    {"MAIL", "internet-mail"}, {"OUTLOOK", "internet-mail"}, {"UNREADEDMESSAGE", "internet-mail"},
    {"KEEPINSENT", "internet-mail"}, {"F11_", "internet-mail"}, {"SMS", "internet-mail"},
    {"INTERNET_OFF", "network-offline"}, {"IEXPLORER", "internet-web-browser"},
    {"ICON_IE", "internet-web-browser"}, {"IEALT", "internet-web-browser"},
    {"INTERNET_ON", "internet-web-browser"}, {"PORTAL", "internet-web-browser"},
    {"YOUTUBE", "internet-web-browser"}, {"MAP", "internet-web-browser"},
    {"ADDRESS", "internet-web-browser"}, {"VADOZEZ", "internet-web-browser"},
    {"ZIP", "package-x-generic"}, {"RAR", "package-x-generic"},
    {"MEDIA", "video-x-generic"}, {"FILM", "video-x-generic"},
    {"IMAGE", "image-x-generic"}, {"PHOTOS", "image-x-generic"}, {"FLAGS", "image-x-generic"},
    {"AUTOCAD", "image-x-generic"},
    {"FOLDER_OPEN", "folder-open"}, {"FAKELOPEN", "folder-open"}, {"OPEN_16", "folder-open"},
    {"FOLDER", "folder"}, {"FAKEL", "folder"},
    {"SEARCH", "system-search"}, {"MAGNIFY", "system-search"}, {"ZOOM", "system-search"},
    {"INFO", "dialog-information"}, {"WARNING", "dialog-warning"}, {"EXCLAM", "dialog-warning"},
    {"ERROR", "dialog-error"}, {"CANCEL", "process-stop"}, {"NOT_OK", "process-stop"},
    {"QUEST", "help-browser"}, {"HELP", "help-browser"},
    {"TAPE_PLAY", "media-playback-start"}, {"TAPE_DPLAY", "media-playback-start"},
    {"STOP", "media-playback-stop"}, {"REC", "media-record"},
    {"REW", "media-seek-backward"}, {"FF", "media-seek-forward"},
    {"SPEAKER", "audio-volume-high"}, {"VOLUME", "audio-volume-high"}, {"BELL", "audio-volume-high"},
    {"PHONE", "audio-input-microphone"},
    {"KEYBOARD", "input-keyboard"}, {"KEY", "system-lock-screen"}, {"LOCK", "system-lock-screen"},
    {"CALCULATOR", "accessories-calculator"}, {"HOME", "go-home"},
    {"REFRESH", "view-refresh"}, {"SYNC", "view-refresh"}, {"UPDATE", "view-refresh"},
    {"PASTE", "edit-paste"}, {"COPY", "edit-copy"},
    {"EDIT", "accessories-text-editor"}, {"PENCIL", "accessories-text-editor"},
    {"WIZ", "system-installer"}, {"EXPORT", "document-save-as"}, {"NEWICON", "document-new"},
    {"DISK", "media-floppy"}, {"CLIP", "mail-attachment"},
    {"AJENDA", "x-office-calendar"}, {"RANTEV", "x-office-calendar"}, {"TODAY", "x-office-calendar"},
    {"MEETING", "x-office-calendar"}, {"TODO", "x-office-calendar"}, {"TASK", "x-office-calendar"},
    {"FOLLOWUP", "x-office-calendar"}, {"DIKASIMOS", "x-office-calendar"},
    {"ANAVOLI", "x-office-calendar"}, {"MATAIOSI", "x-office-calendar"},
    {"APOFASI", "x-office-calendar"}, {"TIMER", "appointment-new"},
    {"STATS", "x-office-spreadsheet"}, {"CHART", "x-office-spreadsheet"},
    {"LIST", "x-office-spreadsheet"}, {"ESODA", "x-office-spreadsheet"},
    {"EXODA", "x-office-spreadsheet"}, {"TRANSACTION", "x-office-spreadsheet"},
    {"CONTACT", "x-office-address-book"}, {"MALE", "x-office-address-book"},
    {"KARTEL", "x-office-address-book"}, {"BOOK", "x-office-address-book"},
    {"FATSES", "x-office-address-book"},
    {"TEXT", "text-x-generic"}, {"NOTE", "text-x-generic"}, {"MEMO", "text-x-generic"},
    {"PAPER", "text-x-generic"}, {"POSTIT", "text-x-generic"}, {"DOCUMENT", "text-x-generic"},
    {"RATING", "emblem-favorite"}, {"CHECK", "emblem-favorite"}, {"TOLD_ON", "emblem-favorite"},
    {"PRESENTED_ON", "emblem-favorite"}, {"DEAL", "emblem-favorite"},
    {"VELTO", "start-here"},
};
// clang-format on

// The colour a check-mark class names by its last word (CHECK2_GREEN,
// CHECK_ORANGE); black for the plain marks. A status shown by a green or red
// tick reads by its colour alone.
QColor checkMarkColour(const QString& className) {
    // Each word starts with an underscore, so only a separate last word counts: CHECK2_RED matches
    // _RED, while a name that merely ends in RED does not. No word is the ending of another, so
    // the order of these rows has no effect.
    static const std::pair<const char*, QRgb> kColours[] = {
        {"_GREEN", qRgb(0, 150, 0)},   {"_RED", qRgb(210, 0, 0)},     {"_YELLOW", qRgb(215, 170, 0)},
        {"_ORANGE", qRgb(240, 120, 0)}, {"_BLUE", qRgb(0, 70, 210)}};
    // The comparison respects letter case, so the name must arrive in upper case, as createIcon
    // passes it. The colour has to be the very end of the name: with a size after it, the mark
    // would come out black.
    for (const auto& [word, colour] : kColours)
        if (className.endsWith(QLatin1String(word)))
            return QColor(colour);
    // CHECKICON and SMALLCHECKICON end here, and so does CHECK2_GRAY, which has no row of its own:
    // it starts as a black tick and createIcon greys it afterwards.
    return Qt::black;
}

// A tick (or, unchecked, an empty box) on a clear 16 x 16 square.
QIcon drawnCheckMark(bool checked, const QColor& colour) {
    // This one picture is all the icon will hold. QIcon does not scale a pixmap up, so a check
    // mark asked for at 32 x 32 still comes out at 16 x 16.
    QPixmap picture(16, 16);
    // A new QPixmap has undefined contents; without the fill, leftover pixels could show around
    // the mark.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The strokes of the tick are slanted, and without smoothing their edges would show steps.
    painter.setRenderHint(QPainter::Antialiasing);
    if (checked) {
        painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A short stroke falls to the lowest point at (6.5, 12) and a long one rises to (13, 4),
        // as y grows downwards. Half the pen's width, 1.1, is added on each side, so the ink spans
        // about 1.9 to 14.1 across and 2.9 to 13.1 down and stays inside the square. A thicker pen
        // or points nearer the edge would be cut off.
        const QPointF tick[] = {{3.0, 8.5}, {6.5, 12.0}, {13.0, 4.0}};
        painter.drawPolyline(tick, 3);
    } else {
        // The box is black whatever colour was passed in. No brush is set, so drawRect leaves the
        // inside clear and the background shows through.
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(2, 2, 11, 11);
    }
    return QIcon(picture);
}

QString iconKey(const QString& name) {
    return name.trimmed().toUpper();
}

} // namespace

// Compares the whole name with the entries of both lists; a part of a name is not enough here,
// unlike in themeNameOfIconClass. The lists are objects built at program start, so a call from a
// static initialiser in another source file might come before they exist.
bool isIconClass(const QString& className) {
    const QString n = iconKey(className);
    return kWithLoadOptions.contains(n) || kWithoutArguments.contains(n);
}

// False has two meanings: the class takes no arguments, or there is no such class. A caller that
// must tell them apart asks isIconClass first, as createIcon does.
bool iconClassTakesLoadOptions(const QString& className) {
    return kWithLoadOptions.contains(iconKey(className));
}

// Joins the lists into a new one, the classes with load options first, so the caller may change
// the result freely. A class belongs in one list only: entered in both, it would appear twice here
// and count as one that takes load options.
QStringList iconClassNames() {
    return kWithLoadOptions + kWithoutArguments;
}

// Searches for fragments inside the name and does not ask whether the class exists, so an unknown
// name gets a picture too. An empty result is a valid answer and means that the class has no theme
// picture, as for NULL_ICON.
QString themeNameOfIconClass(const QString& className) {
    // The fragments in the table are in upper case and contains() respects letter case, so a
    // lower-case name would match nothing without this step.
    const QString n = iconKey(className);
    // The order of the rows decides, so a narrow fragment must stand before a wider one that fits
    // the same name. ICON_FOLDER_OPEN_16_256 meets FOLDER_OPEN before FOLDER and gives
    // folder-open; PRINTER_PDF_64X64_256 meets PDF before PRINT and gives x-office-document, not
    // printer. A short fragment also matches inside longer words, as MALE does in FEMALEICON, so a
    // new row should be tried against all the class names that contain it.
    for (const auto& [word, picture] : kPictures)
        if (n.contains(QLatin1String(word)))
            return QString::fromLatin1(picture);
    // Coloured marks, status squares and the like: one plain mark.
    return QStringLiteral("emblem-important");
}

// The icon itself is the same for every size; the width and height stored by createIcon come into
// play only here.
QPixmap VELTOICON::pixmap() const {
    // A missing side copies the other, and 16 stands in when both are missing: a width of 32 alone
    // gives 32 x 32, a height of 24 alone gives 24 x 24, and neither gives 16 x 16. Only an absent
    // value is replaced; a given 0 is passed on as 0.
    const QSize size(width.value_or(height.value_or(16)), height.value_or(width.value_or(16)));
    // QIcon may return a smaller picture than the size asked for, so a caller that lays out by the
    // result should measure the pixmap and not rely on width and height.
    return icon.pixmap(size);
}

// Builds the icon in steps, each of which fills it only if the one before left it null: drawn
// mark, theme picture, clear square. For example, "velto_eye" with a width of 32 passes both
// checks, is stored as VELTO_EYE, matches the VELTO row and asks the theme for start-here;
// pixmap() then asks for 32 x 32. The load option is stored for the caller and has no influence on
// the picture.
std::optional<VELTOICON> createIcon(const QString& className, std::optional<int> loadOption,
                                    std::optional<int> width, std::optional<int> height) {
    // This check must come first, because the picture lookup further down finds something even for
    // a name that is no icon class.
    if (!isIconClass(className))
        return std::nullopt;
    // What counts is whether an argument was given, not its value, so a load option of 0 is also
    // refused for a class without load options. ICON_EXCEL with a width of 32 gives nothing, while
    // ICON_EXCEL alone gives an icon.
    const bool options = loadOption || width || height;
    if (options && !iconClassTakesLoadOptions(className))
        return std::nullopt;
    VELTOICON made;
    // The stored name is the upper-case form, and the tests below for CHECK, UNCHECK and _GRAY
    // rely on that.
    made.className = iconKey(className);
    made.loadOption = loadOption;
    made.width = width;
    made.height = height;
    // Check marks are drawn: no theme has a plain tick, and a tab or cell mark
    // must read as one.
    if (made.className.contains(u"CHECK"))
        made.icon = drawnCheckMark(!made.className.contains(u"UNCHECK"), checkMarkColour(made.className));
    // For a check mark this name is not used, as its icon is already filled. Without the null test
    // below, CHECK_ORANGE would lose its drawn orange tick to emblem-favorite, the picture in the
    // CHECK row.
    const QString picture = themeNameOfIconClass(className);
    if (made.icon.isNull() && !picture.isEmpty())
        made.icon = themeIcon(picture);
    // Has to come before the grey step, which takes a pixmap from the icon and needs something to
    // take it from. It also means that a class with an empty picture name still yields a value, so
    // the caller sees a blank icon and not the empty result kept for refused requests.
    if (made.icon.isNull()) {
        // The empty pictures (and a theme without the picture): a clear square.
        QPixmap clear(16, 16);
        // As with the drawn marks, the contents are undefined until filled.
        clear.fill(Qt::transparent);
        made.icon = QIcon(clear);
    }
    // The grey forms show the picture as a switched-off control does.
    if (made.className.endsWith(u"_GRAY"))
        made.icon = QIcon(made.icon.pixmap(QSize(64, 64), QIcon::Disabled));
    // For a _GRAY class the icon now holds only the one picture taken at 64 x 64, so a larger size
    // asked for later cannot bring a bigger one from the theme.
    return made;
}

// Builds a new cursor by value on each call, so nothing is shared between callers. The shape is
// named, not drawn, and its look comes from the platform.
QCursor HAND() {
    return QCursor(Qt::PointingHandCursor);
}
