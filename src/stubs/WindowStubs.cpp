// Stand-ins for what the main window and its dialogs open or call from
// subsystems not merged yet. The windows are registered by class name (the main
// window creates them through the class registry): the owner of each deletes its
// registration here when the real class registers itself.
//
//   (none left)
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"

namespace {

// An empty working window that says what it stands for.
class PlaceholderWindow : public QWidget {
public:
    PlaceholderWindow(const QString& className, QWidget*)
    {
        setWindowTitle(className);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(className, this));
        resize(400, 250);
    }
};

// A dialog that closes with "rejected" when shown: nothing is confirmed or done.
class PlaceholderDialog : public QDialog {
public:
    PlaceholderDialog(const QString& className, QWidget* owner) : QDialog(owner)
    {
        setWindowTitle(className);
    }
};

template <bool Dialog> bool registerPlaceholder(const char* name)
{
    const QString className = QString::fromLatin1(name);
    return ClassRegistry::add(className, Dialog ? QStringLiteral("QDialog") : QStringLiteral("QWidget"),
                              [className](QObject* owner) -> QObject* {
                                  auto* parent = qobject_cast<QWidget*>(owner);
                                  if constexpr (Dialog)
                                      return new PlaceholderDialog(className, parent);
                                  else
                                      return new PlaceholderWindow(className, parent);
                              });
}

const bool g_registered = [] {
    for (const char* name :
         std::initializer_list<const char*>{})
        registerPlaceholder<false>(name);
    return true;
}();

} // namespace
