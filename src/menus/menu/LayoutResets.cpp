/*
 * Asks the user, has the open windows closed, then deletes the saved toolbar layouts and the
 * stored browser data and reports the outcome.
 */
#include "menus/menu/LayoutResets.h"

#include <QScopedValueRollback>

#include "core/Globals.h"
#include "core/RegistrySettings.h"
#include "gui/WindowGeometry.h"
#include "menus/menu/VeltoToolbarBase.h"

using namespace windowlayout;

bool RESETTOOLBARSANDBROWSERSPOSITIONANDDIMENSION()
{
    if (!askYesNo(GLFORCEENGLISH
                      ? QStringLiteral("All toobars and browsers will regain their initial "
                                       "settings\rDo you wish to continue ?")
                      : QStringLiteral("Ολες οι toolbars και οι browsers θα αποκτήσουν τις "
                                       "αρχικές τους ρυθμίσεις.\rΘέλετε σίγουρα να συνεχίσετε ;")))
        return false;
    // Stays true through the closing and the deletions; the destructor puts the former value back
    // on return.
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    // The deletions wait for this answer: on false both stored layouts stay, and the user is told
    // that nothing was completed.
    const bool goOn = closeChildrenFirst(
        GLFORCEENGLISH ? QStringLiteral("All opened windows will be closed\rDo you wish to continue ?")
                   : kCloseAllGreek);
    if (goOn) {
        REGISTRYLOCALMACHINE registry;
        VELTOTOOLBARBASE::DELETESAVEDLAYOUTS();
        deleteSubkeysOf(registry, applicationSubkey(QStringLiteral("BrowsersData")));
        tell(GLFORCEENGLISH ? QStringLiteral("The procedure was completed")
                        : QStringLiteral("Η διαδικασία ολοκληρώθηκε"));
    } else {
        tell(GLFORCEENGLISH ? QStringLiteral("The procedure was not completed")
                        : QStringLiteral("Η διαδικασία δεν ολοκληρώθηκε"));
    }
    return goOn;
}
