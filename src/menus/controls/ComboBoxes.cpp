/*
 * Fills combo boxes whose entries carry a text, a value and a picture number. setPictures turns
 * class names into icons, and ADDITEM then picks from them by number, so the pictures must be set
 * before the first entry is added. The derived boxes do both in their constructors from the
 * program's global lists.
 */
#include "menus/controls/ComboBoxes.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QHash>

#include "core/Globals.h"
#include "gui/ProgramIcons.h"

namespace {
constexpr int kImageRole = Qt::UserRole + 1;
} // namespace

// The first pair with the rating wins; 0 for an unknown rating means no picture to ADDITEM.
int GETVALIDFOLLOWUPRATINGIMAGE(int value) {
    for (const auto& [rating, image] : std::as_const(AFOLLOWUPRATINGIMAGEMAP))
        if (rating == value)
            return image;
    return 0;
}

QIcon pictureOfClass(const QString& className) {
    // The picture classes of the program, by name: a fixed list.
    static const QHash<QString, QIcon (*)()> classes{
        {QStringLiteral("BOOK01"), [] { return QIcon(BOOK01()); }},
        {QStringLiteral("BOOK02"), [] { return QIcon(BOOK02()); }},
        {QStringLiteral("ICON_BUTTON_COLOR_RED_LIGHT"),
         [] { return QIcon(ICON_BUTTON_COLOR_RED_LIGHT()); }},
        {QStringLiteral("ICON_BUTTON_SEARCH_NOW_23X140_256"),
         [] { return QIcon(ICON_BUTTON_SEARCH_NOW_23X140_256()); }},
        {QStringLiteral("ICON_ADTEXT_SET_16_256"), [] { return QIcon(ICON_ADTEXT_SET_16_256()); }},
        {QStringLiteral("ICON_ADTEXT_SHOW_16_256"),
         [] { return QIcon(ICON_ADTEXT_SHOW_16_256()); }},
    };
    // Case and outer blanks do not matter: " book01 " finds BOOK01.
    const auto it = classes.constFind(className.trimmed().toUpper());
    if (it == classes.cend()) {
        // An unknown name is only logged, and the null icon returned makes setPictures leave it
        // out.
        qWarning().noquote() << "combo box: unknown picture class" << className << "ignored";
        return {};
    }
    return (*it)();
}

VELTOCOMBOBOXEX::VELTOCOMBOBOXEX(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    // However tall the box is placed, its dropped list is 300 pixels.
    view()->setMinimumHeight(kListHeight);
    setMaxVisibleItems(30);
}

int VELTOCOMBOBOXEX::imageOf(int index) const {
    return itemData(index, kImageRole).toInt();
}

// Replaces the earlier pictures but leaves entries already added as they are. Only the first
// string of an entry is used, and numbers count the pictures kept, not the names given.
void VELTOCOMBOBOXEX::setPictures(const QList<QStringList>& names) {
    m_pictures.clear();
    for (const QStringList& entry : names) {
        if (entry.isEmpty() || entry.first().isEmpty())
            continue;
        const QIcon icon = pictureOfClass(entry.first());
        if (!icon.isNull())
            m_pictures << icon;
    }
}

// Picture numbers start at 1, so image 1 is m_pictures.at(0); 0 or a number past the end gives an
// entry without an icon. The number is stored either way, and imageOf returns it.
void VELTOCOMBOBOXEX::ADDITEM(const QString& text, int value, int image) {
    const QIcon icon =
        image >= 1 && image <= m_pictures.size() ? m_pictures.at(image - 1) : QIcon();
    addItem(icon, text, value);
    setItemData(count() - 1, image, kImageRole);
}

RATINGCOMBOBOXEX::RATINGCOMBOBOXEX(QWidget* parent) : VELTOCOMBOBOXEX(parent) {
    setPictures(AFOLLOWUPRATINGIMAGENAMES);
    // Without own images the picture number is looked up in the map; with them, the rating itself
    // is the number.
    for (const auto& [text, value] : std::as_const(AFOLLOWUPRATINGS))
        ADDITEM(text, value,
                AFOLLOWUPRATINGOWNIMAGES.isEmpty() ? GETVALIDFOLLOWUPRATINGIMAGE(value) : value);
}

AJENDASTATUSCOMBOBOXEX::AJENDASTATUSCOMBOBOXEX(QWidget* parent) : VELTOCOMBOBOXEX(parent) {
    setPictures(AAJENDASTATUSIMAGENAMES);
    // The status value doubles as the picture number, so status 2 shows the second picture.
    for (const auto& [text, value] : std::as_const(AAJENDASTATUSES))
        ADDITEM(text, value, value);
}

AJENDASTATUSWITHEMPTYCOMBOBOXEX::AJENDASTATUSWITHEMPTYCOMBOBOXEX(QWidget* parent)
    : VELTOCOMBOBOXEX(parent) {
    setPictures(AAJENDASTATUSIMAGENAMES);
    // Chosen by the force-English switch alone.
    const bool english = GLFORCEENGLISH;
    // The blank entry has value 0 and no picture, which puts values 1 to 3 at the rows of the same
    // number.
    ADDITEM(QString(), 0, 0);
    ADDITEM(english ? QStringLiteral("Cal") : QStringLiteral("Τηλ"), 1, 1);
    ADDITEM(english ? QStringLiteral("Act") : QStringLiteral("Ραν"), 2, 2);
    ADDITEM(english ? QStringLiteral("App") : QStringLiteral("Ενε"), 3, 3);
}
