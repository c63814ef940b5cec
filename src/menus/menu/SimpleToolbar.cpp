/*
 * Builds a toolbar out of single calls: each new button is recorded in the configuration, its
 * picture number is put into m_definition (0 marks a separator), and the list is shown as the new
 * default. Event names become command ids through the linked menu, while the picture number ties a
 * definition entry to its button. The standard toolbar fills itself this way while it is
 * constructed.
 */
#include "menus/menu/SimpleToolbar.h"

#include <QHash>

#include "menus/menu/MenuTexts.h"
#include "menus/menu/VeltoMenu.h"

using namespace menutexts;

namespace {
// Numbers above the strip for standard pictures without a counterpart.
constexpr int kOwnNumberBase = 1000;
} // namespace

VELTOTOOLBAR::VELTOTOOLBAR(QWidget* owner, VELTOMENU* menu) : VELTOTOOLBARBASE(owner, menu) {
    // Virtual calls made while this constructor runs reach the overrides of this class, such as
    // POSTCREATE, but not those of a class derived from it.
    CREATE();
}

void VELTOTOOLBAR::POSTCREATE(std::optional<int> width) {
    VELTOTOOLBARBASE::POSTCREATE(width);
    // Pictures only, 16 x 16.
    OCONFIG()->setLARGEICONS(false);
    OCONFIG()->setBUTTONSTYLE(1);
    SETCONFIGURATION(STOOLBARNAME, OCONFIG());
}

int VELTOTOOLBAR::pictureOf(int standardImage) {
    // The standard pictures this family uses, by subject.
    static const QHash<int, int> strip{{100, 6},  {2, 7},    {121, 8}, {101, 36}, {31, 24},
                                       {102, 51}, {5, 52},   {46, 5},  {129, 26}, {127, 27},
                                       {128, 28}, {130, 29}, {38, 40}};
    // Standard picture 5 becomes 52, while an unlisted 7 becomes 1007, so it cannot be mistaken
    // for picture 7 of the strip.
    return strip.value(standardImage, kOwnNumberBase + standardImage);
}

void VELTOTOOLBAR::ADDSEPARATOR() {
    m_definition.append(0);
    showDefinition();
}

// setDEFAULT only stores the list; RESET then drops any assigned definition and refills the band
// from that default, so it has to come second.
void VELTOTOOLBAR::showDefinition() {
    // The buttons as added are the default; an arrangement the user saved for
    // this toolbar class stays shown.
    OCONFIG()->setDEFAULT(m_definition);
    if (!savedArrangement())
        OCONFIG()->RESET();
}

void VELTOTOOLBAR::ADDITEM(int image, const QVariant& event, const QString& tooltip) {
    NEWITEM(0, image, event, tooltip);
}

void VELTOTOOLBAR::INSERTITEM(const QVariant& before, int image, const QVariant& event,
                              const QString& tooltip) {
    NEWITEM(before, image, event, tooltip);
}

// With m_definition {6, 7, 0} and `before` naming the item of button 7, the new number goes in at
// index 1: {6, new, 7, 0}. An id of 0, or a button that is not in the definition, leaves `at` at
// the end.
void VELTOTOOLBAR::NEWITEM(const QVariant& before, int image, const QVariant& event,
                           const QString& tooltip) {
    VELTOMENU* menu = OMENU();
    const int id = menu ? menu->GETITEMID(event) : 0;
    const int beforeId = menu ? menu->GETITEMID(before) : 0;
    const int number = pictureOf(image);
    VELTOTOOLBARCONFIG* c = OCONFIG();
    c->ADDBUTTON(number, id, {}, tooltip);
    int at = m_definition.size();
    if (beforeId != 0)
        if (const ToolbarButton* b = c->buttonByCommand(beforeId))
            if (const auto i = m_definition.indexOf(b->number); i >= 0)
                at = int(i);
    m_definition.insert(at, number);
    showDefinition();
}

VELTOSTANDARDMENUTOOLBAR::VELTOSTANDARDMENUTOOLBAR(QWidget* owner, VELTOMENU* menu)
    : VELTOTOOLBAR(owner, menu) {
    // The calls below leave the definition {6, 7, 0, 8, 0, 36, 24, 51, 0, 52, 0, 5, 0}.
    ADDITEM(100, QStringLiteral("NEWBUTTON"), tri("Νέα Εγγραφή", "New", "Yeni kayıt"));
    ADDITEM(2, QStringLiteral("EDITBUTTON"), tri("Μεταβολή Εγγραφής", "Edit", "Kayıt değişme"));
    ADDSEPARATOR();
    ADDITEM(121, QStringLiteral("DELETEBUTTON"),
            tri("Διαγραφή Εγγραφής", "Delete", "Kayıt iptalı"));
    ADDSEPARATOR();
    ADDITEM(101, QStringLiteral("CUT"),
            tri("Κοπή και αντιγραφή στο Clipboard", "Cut", "Clipboard'da kesim ve kopya etme"));
    ADDITEM(31, QStringLiteral("COPY"),
            tri("Αντιγραφή στο Clipboard", "Copy", "Clipboard'da kopya etme"));
    ADDITEM(102, QStringLiteral("PASTE"),
            tri("Επικόλληση από το Clipboard", "Paste", "Clipboard'dan üstüne yapıştırma"));
    ADDSEPARATOR();
    ADDITEM(5, QStringLiteral("PRINTBUTTON"), tri("Εκτύπωση", "Print", "Basım"));
    ADDSEPARATOR();
    DISABLEITEM(QStringLiteral("PRINTBUTTON"));
    HIDEITEM(QStringLiteral("PRINTBUTTON"));
    ADDITEM(46, QStringLiteral("MEDIAVIEWERBUTTON"), one("Media Viewer"));
    ADDSEPARATOR();
    DISABLEITEM(QStringLiteral("MEDIAVIEWERBUTTON"));
    HIDEITEM(QStringLiteral("MEDIAVIEWERBUTTON"));
    POSTINIT();
}
