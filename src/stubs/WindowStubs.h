// Stand-ins for what the main window and its dialogs open or call from
// subsystems not merged yet. The windows are registered by class name (the main
// window creates them through the class registry): the owner of each deletes its
// registration here when the real class registers itself.
//
//   DWFINDASTHEN, VAVIZUZEZEZITOLVARIN, DWPRINTASTHEN, DWPRINTAJENDA  patients
//   DWFINDVALUES                                                      clinical
//   HF_ACE ... HF_DOCCATEG                                            lookup tables
//   HELPABOUT                                                         support tools
//   VELTOSQLREINDEX, DDUPDATESECURITY                                 maintenance
#pragma once
