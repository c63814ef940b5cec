/*
 * Keeps the size and place of windows in the registry, one key per window class, and puts them
 * back. A save measures the window with marginsOf and writes the figures through
 * SAVEWINDOWPOSITIONANDDIMENSION; a restore reads them, checks that they still fit the area, and
 * hands them to applyMargins. The class's stored name is the mark that a record exists, so the
 * first save also writes the default set. The reset deletes these records, and the registry check
 * moves the application's settings from the root key to its own key on a first run.
 */
#include "gui/WindowGeometry.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWidget>

#include "core/AppSettings.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/RegistrySettings.h"

namespace {

const QString kWindowsData = QStringLiteral("WindowsData");

// The owner's client area a window's margins are measured in.
QRect ownerArea(QWidget* window)
{
    // This area, the child's and the screen's below each share the coordinates of the matching
    // window's geometry(), so the two can be subtracted directly.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
        return sub->mdiArea()->viewport()->rect();
    if (QWidget* parent = window->parentWidget(); parent && !window->isWindow())
        return parent->rect();
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // With no screen at all a fixed area stands in, so the margins can still be computed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

namespace windowlayout {

QString applicationSubkey(const QString& name)
{
    return applicationRegistryKeyPath() + QLatin1Char('\\') + name;
}

QString cautionTitle()
{
    return GLFORCEENGLISH ? QStringLiteral("Caution") : QStringLiteral("Προσοχή");
}

bool askYesNo(const QString& text)
{
    return MSGBOX(cautionTitle(), text, QStringLiteral("?"), QStringLiteral("YN"), 1, true)
        .toBool();
}

void tell(const QString& text)
{
    MSGBOX(cautionTitle(), text, QStringLiteral("!"));
}

QMdiArea* shellArea()
{
    return GOMAINWINDOW ? GOMAINWINDOW->findChild<QMdiArea*>() : nullptr;
}

// The main window's children are closed before the layouts go; false when the
// user would rather keep them.
bool closeChildrenFirst(const QString& question)
{
    // Without an MDI area or an active child there is nothing to ask about, and the caller may go
    // on.
    QMdiArea* area = shellArea();
    if (!area || !area->activeSubWindow())
        return true;
    if (!askYesNo(question))
        return false;
    area->closeAllSubWindows();
    return true;
}

void deleteSubkeysOf(REGISTRYLOCALMACHINE& registry, const QString& key)
{
    // The names are fetched once, before the first deletion, so deleting does not disturb the
    // walk. The key itself stays.
    for (const QString& name : registry.GET_SUBKEY_VALUENAMES(key))
        registry.DELETESUBKEY(key + QLatin1Char('\\') + name);
}

// A const at namespace scope is private to its source file unless declared extern; this one can be
// used from others.
extern const QString kCloseAllGreek = QStringLiteral(
    "Η εφαρμογή θα κλείσει όλα τα ανοικτά παράθυρα.\rΘέλετε σίγουρα να συνεχίσετε;");

} // namespace windowlayout

using namespace windowlayout;

QString windowClassKey(const QString& className)
{
    // Blanks around the name are dropped here, so " Orders " and "Orders" share one key.
    return applicationSubkey(kWindowsData) + QLatin1Char('\\') + className.trimmed();
}

bool ISWINDOWINREGISTRY(const QString& className)
{
    return !REGISTRYLOCALMACHINE()
                .GETSTRING(windowClassKey(className), QStringLiteral("ClassName"))
                .isEmpty();
}

// True is returned whatever was read, so a caller must judge the figures itself, as
// restoreWindowGeometry does. The flag picks the value names: "CurrentHeight" when true,
// "DefaultHeight" when false.
bool LOADWINDOWPOSITIONANDDIMENSION(const QString& className, int& height, int& width,
                                    int& leftMargin, int& bottomMargin, bool current)
{
    // The earlier value of the flag comes back on return, so nested quiet sections do not switch
    // each other off.
    const QScopedValueRollback silent(GLREGISTRYQUIET, true);
    REGISTRYLOCALMACHINE registry;
    const QString key = windowClassKey(className);
    const QString set = current ? QStringLiteral("Current") : QStringLiteral("Default");
    height = registry.GETINT(key, set + QStringLiteral("Height"));
    width = registry.GETINT(key, set + QStringLiteral("Width"));
    leftMargin = registry.GETINT(key, set + QStringLiteral("LeftMargin"));
    bottomMargin = registry.GETINT(key, set + QStringLiteral("BottomMargin"));
    return true;
}

bool SAVEWINDOWPOSITIONANDDIMENSION(const QString& className, int height, int width,
                                    int leftMargin, int bottomMargin, bool current)
{
    const QScopedValueRollback silent(GLREGISTRYQUIET, true);
    // Named so that it lives until the function returns and spans all five writes below.
    const RegistryWriteBatch once;
    REGISTRYLOCALMACHINE registry;
    const QString key = windowClassKey(className);
    const QString set = current ? QStringLiteral("Current") : QStringLiteral("Default");
    registry.WRITESTRING(key, QStringLiteral("ClassName"), className);
    registry.WRITEINT(key, set + QStringLiteral("Height"), height);
    registry.WRITEINT(key, set + QStringLiteral("Width"), width);
    registry.WRITEINT(key, set + QStringLiteral("LeftMargin"), leftMargin);
    registry.WRITEINT(key, set + QStringLiteral("BottomMargin"), bottomMargin);
    return true;
}

// When silent, neither question is asked, no child window is closed and no message is shown; the
// records are simply deleted.
bool RESETWINDOWSPOSITIONANDDIMENSION(bool silent)
{
    if (!silent &&
        !askYesNo(GLFORCEENGLISH ? QStringLiteral("All windows will regain their initial settings\r"
                                              "Do you wish to continue ?")
                             : QStringLiteral("Ολα τα παράθυρα θα αποκτήσουν τις αρχικές τους "
                                              "ρυθμίσεις\rΘέλετε σίγουρα να συνεχίσετε ;")))
        return false;
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    // This comes before any deletion, so a refusal here leaves every record as it was.
    if (!silent && !closeChildrenFirst(kCloseAllGreek)) {
        tell(GLFORCEENGLISH ? QStringLiteral("The procedure was not completed")
                        : QStringLiteral("Η διαδικασία δεν ολοκληρώθηκε."));
        return false;
    }
    REGISTRYLOCALMACHINE registry;
    // Default and current sets go together; restoreWindowGeometry then returns false for a class
    // until it is saved again.
    deleteSubkeysOf(registry, applicationSubkey(kWindowsData));
    if (!silent)
        tell(GLFORCEENGLISH ? QStringLiteral("The procedure was completed")
                        : QStringLiteral("Η διαδικασία ολοκληρώθηκε."));
    return true;
}

bool GETALLVELTOCLASSESKEYS()
{
    // The number tells how the value is read and written when moved: 1 as an integer, 0 as a
    // string.
    static const QVector<QPair<QString, int>> values = {
        {QStringLiteral("RpVersion"), 0},
        {QStringLiteral("FirstTime"), 1},
        {QStringLiteral("FTPAddress"), 0},
        {QStringLiteral("FTPUserName"), 0},
        {QStringLiteral("FTPPassword"), 0},
        {QStringLiteral("FTPPort"), 1},
        {QStringLiteral("FTPUploadDir"), 0},
        {QStringLiteral("ShowTipAtStart"), 1},
        {QStringLiteral("VoiceRecognitionActive"), 1},
        {QStringLiteral("VoiceRecognitionUpper"), 1},
        {QStringLiteral("VoiceRecognitionQuality"), 1},
        {QStringLiteral("SQLBackupFolder"), 0},
        {QStringLiteral("SQLBackupDays"), 1},
    };
    // Appended, not assigned: entries already in the list stay, and a further call adds these
    // again.
    RegistryValueList += values;
    return true;
}

bool VELTOCHECKREGISTRYSTRUCTURE()
{
    GETALLVELTOCLASSESKEYS();
    bool result = true;
    {
        // Quiet lasts only for this inner block; the flag is restored before the message at the
        // end is shown.
        const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
        REGISTRYLOCALMACHINE registry;
        const QString appKey = applicationRegistryKeyPath();
        const QString description = registry.GETSTRING(appKey, QStringLiteral("Description"));
        // An empty description marks an application key not yet set up. Once it is written, later
        // calls skip the move.
        if (RegistryRootPath.isEmpty() || AppRegistryKey.isEmpty()) {
            result = false;
        } else if (description.isEmpty()) {
            registry.CREATEKEY(appKey);
            registry.WRITESTRING(appKey, QStringLiteral("Description"),
                                 QStringLiteral("Ρυθμίσεις εφαρμογής ") +
                                     AppSettings.applicationName);
            registry.CREATEKEY(applicationSubkey(kWindowsData));
            for (const auto& [name, kind] : RegistryValueList) {
                if (kind == 1) {
                    const qint32 value = registry.GETINT(RegistryRootPath, name);
                    // Checked straight after the read, before another registry call can change it.
                    // A value that could not be read is skipped, neither written nor deleted.
                    if (registry.LASTERROR() != REGISTRY_SUCCESS)
                        continue;
                    registry.WRITEINT(appKey, name, value);
                } else {
                    const QString value = registry.GETSTRING(RegistryRootPath, name);
                    if (registry.LASTERROR() != REGISTRY_SUCCESS)
                        continue;
                    registry.WRITESTRING(appKey, name, value);
                }
                // Deleted from the root only after being written under the application's key.
                registry.DELETEVALUE(RegistryRootPath, name);
            }
        }
    }
    if (!result)
        MSGBOX(QStringLiteral("Προσοχή!"), QStringLiteral("Πρόβλημα με τις ονομασίες Registry"),
               QStringLiteral("!"));
    return result;
}

// A top-level window's size and place are those of its client area (frames
// differ between desktops and are not known before the window is shown).
WindowMargins marginsOf(QWidget* window)
{
    const QRect area = ownerArea(window);
    const QRect rect = window->geometry();
    return {rect.height(), rect.width(), rect.left() - area.left(), area.bottom() - rect.bottom()};
}

void applyMargins(QWidget* window, const WindowMargins& m)
{
    const QRect area = ownerArea(window);
    // QRect's bottom() is top + height - 1, hence the + 1. In an area of rows 0 to 767, a window
    // at top 100 with height 300 ends at 399 and has margin 368; back again, 767 - 368 - 300 + 1 =
    // 100.
    const int top = area.bottom() - m.bottomMargin - m.height + 1;
    window->setGeometry(area.left() + m.leftMargin, top, std::max(1, m.width),
                        std::max(1, m.height));
}

void saveWindowGeometry(QWidget* window, const QString& className)
{
    // The geometry of these states is not the window's normal one, so the last record is kept.
    if (window->isMinimized() || window->isMaximized())
        return;
    const WindowMargins m = marginsOf(window);
    // Must come before the current set is saved: that save writes the class name too, and the
    // default set would then never be written.
    if (!ISWINDOWINREGISTRY(className))
        SAVEWINDOWPOSITIONANDDIMENSION(className, m.height, m.width, m.leftMargin,
                                       m.bottomMargin, false);
    SAVEWINDOWPOSITIONANDDIMENSION(className, m.height, m.width, m.leftMargin, m.bottomMargin,
                                   true);
}

bool restoreWindowGeometry(QWidget* window, const QString& className)
{
    if (!ISWINDOWINREGISTRY(className))
        return false;
    WindowMargins m;
    LOADWINDOWPOSITIONANDDIMENSION(className, m.height, m.width, m.leftMargin, m.bottomMargin,
                                   true);
    const QRect area = ownerArea(window);
    // The same sum as in applyMargins, tried before the window is touched. Height 300 with margin
    // 368 on an area only 600 high gives 599 - 368 - 300 + 1 = -68, above the area, so the window
    // is left alone.
    const int top = area.bottom() - m.bottomMargin - m.height + 1;
    if (m.height <= 0 || m.width <= 0 || top < area.top() || top > area.bottom())
        return false;
    applyMargins(window, m);
    return true;
}
