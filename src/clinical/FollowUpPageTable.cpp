// The one table of follow-up pages: each row is a page's definition and the
// class that shows it; every page is registered by its class name so the
// patient window creates it by name.
#include "clinical/FollowUpPage.h"
#include "clinical/FollowUpPageTable.h"

namespace {

struct FollowUpPageRow {
    const FollowUpPageDef& (*definition)();
    FollowUpFactory factory; // empty: FollowUpPage itself
};

bool registerFollowUpPages()
{
    const FollowUpPageRow rows[] = {
        {exetasPageDef, {}},
    };
    for (const FollowUpPageRow& row : rows)
        registerFollowUpPage(row.definition(), row.factory);
    return true;
}

const bool followUpPagesRegistered = registerFollowUpPages();

} // namespace
