// The areas of a site as entries for the value picker: the table MsExtArea
// (ID, AreaID integer id, AreaCID text id, AreaName, AreaNameFGU the name in
// FULLGREEKUPPER form, SiteID) holds each area's name with its levels
// ("Κρήτη/Χανιά"). The table belongs to the editions that keep sites; a
// database without it gives the blank entry alone, after the SQL layer's
// report.
#pragma once

#include <QString>

#include "printing/filters/SelectionEntries.h"

// An entry with a blank text and an empty id first (text ids: "", else 0).
// With no group: the site's first levels, one entry each ("Κρήτη/" for the
// areas under Κρήτη, the whole name of an area without a level), with empty
// ids, in order. With a group (compared in FULLGREEKUPPER form): the site's
// areas whose first level is that group, by name, each with its AreaCID
// (text ids) or its AreaID.
EntryList LOADMSEXTAREASGROUPARRAY(int siteId, bool textIds, const QString& group);
