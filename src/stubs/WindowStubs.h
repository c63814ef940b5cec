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

class QMainWindow;
#include <QString>
class QWidget;

// The menu bar the main window shows with no child active (menus).
void installShellMenu(QMainWindow* window);
// The version news dialog: the document, read-only, with a print button (menus).
void showVersionNews(QWidget* owner, const QString& file);
