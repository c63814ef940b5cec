/*
 * Puts a QToolBar on a window, fills it from a configuration of numbered buttons and keeps the
 * user's settings in the registry. CREATE makes the bar and POSTCREATE loads or chooses its
 * settings and builds the settings popup; fillBand then turns a list of button numbers into
 * actions and applyButtonLook gives them their look. Each action carries two numbers: the command
 * id it shares with the linked menu and the button number that selects its picture and place.
 * Clicks and the enable, hide and check calls find their item through the linked menu, so they do
 * nothing without one. A rebuild replaces the actions, so state that must outlast it is carried
 * over by fillBand or kept in ADISABLEDITEMS.
 */
#include "menus/menu/VeltoToolbarBase.h"

#include <QAction>
#include <QBoxLayout>
#include <QDebug>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>

#include "core/Glt.h"
#include "core/ModalRunner.h"
#include "core/RegistrySettings.h"
#include "menus/menu/CommandDispatch.h"
#include "menus/menu/ToolbarBandStyle.h"
#include "menus/menu/ToolbarCustomizeDialog.h"
#include "menus/menu/ToolbarXpStyle.h"
#include "menus/menu/VeltoMenu.h"

namespace {

// The command id is what the linked menu knows a button by, while the button number below
// identifies it in a definition. BUTTONS hands both to the menu.
const char* const kCommandId = SETOOLBAR::kCommandIdProperty;
const char* const kButtonNumber = "veltoButtonNumber";
// The user's arrangement of the buttons, beside the two layout letters.
const char* const kArrangementValue = "ToolBarButtons";

// Starting look of a toolbar without saved settings: large icons, captions shown, captions beside
// the icons.
struct KindDefaults {
    bool large;
    bool text;
    bool right;
};

// TOOLBARAGENDA, for example, starts with small icons and captions on the right. A name not listed
// gets small icons without captions.
KindDefaults defaultsOf(const QString& kind) {
    if (kind == QLatin1String("TOOLBARSHELL"))
        return {true, true, false};
    if (kind == QLatin1String("TOOLBARAGENDA") || kind == QLatin1String("TOOLBARMAIN") ||
        kind == QLatin1String("TOOLBARFIND"))
        return {false, true, true};
    return {false, false, false};
}

// Without a menu even a plain number resolves to 0, and the callers then leave the buttons alone.
int resolveItem(VELTOMENU* menu, const QVariant& item) {
    return menu ? menu->GETITEMID(item) : 0;
}

} // namespace

// The items of the settings popup: their commands go to the owner window, or
// to the toolbar itself when the window has no operation of that name.
class ToolbarPopupItems : public VELTOMENU {
public:
    explicit ToolbarPopupItems(VELTOTOOLBARBASE* toolbar)
        : VELTOMENU(toolbar), m_toolbar(toolbar) {}
    // Replaces the whole routing of the base menu, including the rebar and editor steps. The name
    // arrives in upper case, as NEWITEM stored it, and true is reported whether or not anything
    // ran.
    bool RUNCOMMAND(int id) override {
        m_toolbar->runPopupCommand(GETMETHODBYID(id));
        return true;
    }

private:
    // A plain pointer is enough: these items are a child of the context menu, which is itself a
    // child of the toolbar.
    VELTOTOOLBARBASE* m_toolbar;
};

// The first toolbar built for a menu becomes its toolbar. A later one still resolves its items
// through that menu, but the menu's own disable and enable calls do not reach it.
VELTOTOOLBARBASE::VELTOTOOLBARBASE(QWidget* owner, VELTOMENU* linkedMenu)
    : SETOOLBAR(owner), m_linkedMenu(linkedMenu) {
    // The window takes the toolbar over together with its menu.
    if (linkedMenu && !linkedMenu->TOOLBAR())
        linkedMenu->setTOOLBAR(this);
}

// The bar is a child of the owner window and not of this object, so without this it would stay on
// the window.
VELTOTOOLBARBASE::~VELTOTOOLBARBASE() {
    delete m_bar.data();
}

VELTOMENU* VELTOTOOLBARBASE::OLINKEDMENU() const {
    return m_linkedMenu;
}

// Uses the run-time class, so each derived class that has its own meta-object gets its own
// registry key. A namespace is cut off: "a::B" gives "B".
QString VELTOTOOLBARBASE::className() const {
    QString name = QString::fromLatin1(metaObject()->className()).trimmed();
    const int scope = name.lastIndexOf(QLatin1String("::"));
    return scope >= 0 ? name.mid(scope + 2) : name;
}

QString VELTOTOOLBARBASE::layoutsKey() {
    return applicationRegistryKeyPath() + QStringLiteral("\\VeltoToolBars");
}

// The key depends on the class alone, so two toolbars of one class share their saved settings.
QString VELTOTOOLBARBASE::registryKey() const {
    return layoutsKey() + QLatin1Char('\\') + className();
}

// A failed deletion does not stop the loop, so as many layouts as possible go. The result is true
// when every one was deleted, and also when there were none.
bool VELTOTOOLBARBASE::DELETESAVEDLAYOUTS() {
    REGISTRYLOCALMACHINE registry;
    const QStringList keys = registry.GET_SUBKEY_VALUENAMES(layoutsKey());
    bool allGone = true;
    for (const QString& key : keys) {
        if (registry.DELETESUBKEY(layoutsKey() + QLatin1Char('\\') + key) != REGISTRY_SUCCESS)
            allGone = false;
    }
    return allGone;
}

bool VELTOTOOLBARBASE::isShellKind() const {
    return STOOLBARNAME == QLatin1String("TOOLBARSHELL");
}

// An owner that is neither a main window nor laid out by a box layout still gets the bar as a
// child, but in no layout. POSTCREATE comes last because it works on the finished bar.
void VELTOTOOLBARBASE::CREATE() {
    auto* window = qobject_cast<QMainWindow*>(m_owner.data());
    m_bar = new QToolBar(m_owner);
    m_bar->setObjectName(className());
    m_bar->installEventFilter(this);
    if (window) {
        m_bar->setStyle(ToolbarBandStyle::shared());
        window->addToolBar(m_bar);
    } else if (auto* box = m_owner ? qobject_cast<QBoxLayout*>(m_owner->layout()) : nullptr)
        box->insertWidget(0, m_bar); // a plain window shows it above its controls
    POSTCREATE();
}

// A bar already on this window is left where it is, since adding it again would move it.
void VELTOTOOLBARBASE::showOn(QMainWindow* window) {
    if (m_bar && window && m_bar->parentWidget() != window)
        window->addToolBar(m_bar);
}

// Sets up everything that depends on the kind of toolbar. The three event names are built in upper
// case because the popup stores its names that way and runPopupCommand compares exactly.
void VELTOTOOLBARBASE::POSTCREATE(std::optional<int> width) {
    NBUTTONWIDTH = width.value_or(120);
    const QString prefix = isShellKind() ? QStringLiteral("SHELL_") : QStringLiteral("CHILD_");
    SMETHOD_LARGEICONS = prefix + QStringLiteral("LARGEICONS");
    SMETHOD_TEXTBELLOWICONS = prefix + QStringLiteral("TEXTBELLOWICONS");
    SMETHOD_TEXTRIGHTICONS = prefix + QStringLiteral("TEXTRIGHTICONS");
    registerBand(mainBand(), m_bar);
    SETBANDSTYLE(ref(m_bar), RBBS_USECHEVRON);

    m_bar->setIconSize(QSize(16, 16));
    // The configuration has to exist before the registry is read, because loading writes straight
    // into it.
    m_config = std::make_unique<VELTOTOOLBARCONFIG>(m_linkedMenu, NBUTTONWIDTH);

    bool large, text, right;
    // Saved large icons count for the shell toolbar alone. The saved text has no letter for
    // captions on the right, so a toolbar with saved settings starts with that off.
    if (LOADCONFIGFROMREGISTRY()) {
        large = isShellKind() && m_config->LARGEICONS();
        text = m_config->BUTTONSTYLE() == 2;
        right = false;
    } else {
        const KindDefaults d = defaultsOf(STOOLBARNAME);
        large = d.large;
        text = d.text;
        right = d.right;
    }
    m_config->setLARGEICONS(large);
    m_config->TEXTTORIGHT = right;
    // Button style 2 shows captions with the icons and 1 shows icons alone; applyButtonLook also
    // knows 0, captions alone.
    m_config->setBUTTONSTYLE(text ? 2 : 1);
    // Writing the settings back at once means the kind's defaults are used on the first run, and
    // later runs find a saved definition.
    SAVECONFIGTOREGISTRY();

    // The settings popup: one sub-menu holding the items.
    m_context = new VELTOMENU(this);
    // The constructor argument is just the command target; this call is what makes the toolbar
    // delete the menu.
    m_context->setParent(this);
    auto* items = new ToolbarPopupItems(this);
    if (inherits("VELTOTOOLBARSHELL"))
        items->ADDITEM(
            greekOrEnglish(QStringLiteral("Μεγάλα Εικονίδια"), QStringLiteral("Large Icons")),
            SMETHOD_LARGEICONS);
    items->ADDITEM(greekOrEnglish(QStringLiteral("Εμφάνιση Κειμένου"), QStringLiteral("Show Text")),
                   SMETHOD_TEXTBELLOWICONS);
    if (right)
        items->ADDITEM(greekOrEnglish(QStringLiteral("Κείμενο Δεξιά Από Τα Εικονίδια"),
                                      QStringLiteral("Text On The Right Of The Icons")),
                       SMETHOD_TEXTRIGHTICONS);
    // The items must be complete before this line. Attaching copies their names into m_context,
    // and CHECKUNCHECKPOPUPITEM looks them up there, so an item added later would not be found.
    m_context->ADDMENU(QStringLiteral("Dummy"), items);
    setCONTEXTMENU(m_context);

    // Popup items that were not added for this kind of toolbar resolve to 0 and are passed over.
    CHECKUNCHECKPOPUPITEM(SMETHOD_LARGEICONS, large);
    CHECKUNCHECKPOPUPITEM(SMETHOD_TEXTBELLOWICONS, text);
    CHECKUNCHECKPOPUPITEM(SMETHOD_TEXTRIGHTICONS, right);
}

// The first letter stands for large icons and the second for captions: "FT" is small icons with
// captions. A missing second letter counts as no captions. False tells the caller to apply the
// kind's defaults.
bool VELTOTOOLBARBASE::LOADCONFIGFROMREGISTRY() {
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    REGISTRYLOCALMACHINE registry;
    const QString s = registry.GETSTRING(registryKey(), QStringLiteral("ToolBarDefinition"));
    if (s.isEmpty()) {
        m_config->RESET();
        return false;
    }
    m_config->setLARGEICONS(s.at(0) == QLatin1Char('T'));
    m_config->setBUTTONSTYLE(s.size() > 1 && s.at(1) == QLatin1Char('T') ? 2 : 1);
    return true;
}

void VELTOTOOLBARBASE::SAVECONFIGTOREGISTRY() {
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    const RegistryWriteBatch once;
    REGISTRYLOCALMACHINE registry;
    // The letters must stay in the order LOADCONFIGFROMREGISTRY reads them. Every button style
    // except 2 is saved as F.
    const QString d = QString(m_config->LARGEICONS() ? QLatin1Char('T') : QLatin1Char('F')) +
                      (m_config->BUTTONSTYLE() == 2 ? QLatin1Char('T') : QLatin1Char('F'));
    registry.WRITESTRING(registryKey(), QStringLiteral("ToolBarName"), className().toUpper());
    registry.WRITESTRING(registryKey(), QStringLiteral("ToolBarDefinition"), d);
}

void VELTOTOOLBARBASE::CHECKUNCHECKPOPUPITEM(const QString& event, bool check) {
    if (!m_context)
        return;
    const int id = m_context->GETITEMID(event);
    if (id <= 0)
        return;
    if (check)
        m_context->CHECKITEM(id);
    else
        m_context->UNCHECKITEM(id);
}

// Gives pairs of command id and button number, from which the menu's INITMENU takes pictures for
// items that lack one. Buttons without a command are left out, as no menu item could match them.
QVector<QPair<int, int>> VELTOTOOLBARBASE::BUTTONS() const {
    QVector<QPair<int, int>> buttons;
    for (QAction* a : m_buttonActions) {
        const int id = a->property(kCommandId).toInt();
        if (id != 0)
            buttons.append({id, a->property(kButtonNumber).toInt()});
    }
    return buttons;
}

// As in the menu, a flag that is not a bool holding true disables the item.
VELTOTOOLBARBASE* VELTOTOOLBARBASE::SETENABLESTATE(const QVariant& item, const QVariant& flag) {
    if (flag.typeId() == QMetaType::Bool && flag.toBool())
        ENABLEITEM(item);
    else
        DISABLEITEM(item);
    return this;
}

// Clearing the check also makes the button checkable, unlike the menu's UNCHECKITEM.
VELTOTOOLBARBASE* VELTOTOOLBARBASE::SETCHECKSTATE(const QVariant& item, const QVariant& flag) {
    if (QAction* a = buttonAction(resolveItem(m_linkedMenu, item))) {
        a->setCheckable(true);
        a->setChecked(flag.typeId() == QMetaType::Bool && flag.toBool());
    }
    return this;
}

// Buttons without a command carry 0, so a search for 0 must not reach the loop. If two buttons
// share a command, the first is the one found.
QAction* VELTOTOOLBARBASE::buttonAction(int commandId) const {
    if (commandId == 0)
        return nullptr;
    for (QAction* a : m_buttonActions)
        if (a->property(kCommandId).toInt() == commandId)
            return a;
    return nullptr;
}

// The configuration is not changed, so a later fillBand with this button's number in its list
// makes the button anew.
void VELTOTOOLBARBASE::DELETEITEM(const QVariant& item) {
    if (QAction* a = buttonAction(resolveItem(m_linkedMenu, item))) {
        m_buttonActions.removeAll(a);
        if (m_bar)
            m_bar->removeAction(a);
        delete a;
    }
}

void VELTOTOOLBARBASE::DISABLEITEM(const QVariant& item) {
    const int id = resolveItem(m_linkedMenu, item);
    if (id == 0)
        return;
    if (QAction* a = buttonAction(id))
        a->setEnabled(false);
    // The id is remembered even when the bar shows no such button now, so that DISABLEDREFRESH can
    // disable it once the user adds it. The test keeps each id in the list once.
    if (LTREATDISABLED && !ADISABLEDITEMS.contains(id))
        ADISABLEDITEMS.append(id);
}

void VELTOTOOLBARBASE::ENABLEITEM(const QVariant& item) {
    const int id = resolveItem(m_linkedMenu, item);
    if (id == 0)
        return;
    if (QAction* a = buttonAction(id))
        a->setEnabled(true);
    if (LTREATDISABLED)
        ADISABLEDITEMS.removeAll(id);
}

void VELTOTOOLBARBASE::HIDEITEM(const QVariant& item) {
    if (QAction* a = buttonAction(resolveItem(m_linkedMenu, item)))
        a->setVisible(false);
}

void VELTOTOOLBARBASE::SHOWITEM(const QVariant& item) {
    if (QAction* a = buttonAction(resolveItem(m_linkedMenu, item)))
        a->setVisible(true);
}

void VELTOTOOLBARBASE::REFRESH() {
    // One rebuild with the settings unchanged.
    m_config->refill();
}

// Does not save the settings or notify the owner, unlike TEXTRIGHTICONSCOMMAND.
void VELTOTOOLBARBASE::SETTEXTTORIGHT() {
    m_config->TEXTTORIGHT = true;
    CHECKUNCHECKPOPUPITEM(SMETHOD_TEXTRIGHTICONS, true);
    // Where the captions go is the buttons' look alone: the buttons stay.
    applyButtonLook();
}

void VELTOTOOLBARBASE::DISABLEDREFRESH() {
    if (!LTREATDISABLED)
        return;
    // Works on a copy because DISABLEITEM has access to the same list.
    const QVector<int> ids = ADISABLEDITEMS;
    for (int id : ids)
        DISABLEITEM(id);
}

// The event name must be given in upper case, since GETIDBYMETHOD compares exactly. Setting a
// check also enables the button.
void VELTOTOOLBARBASE::SETCHECK(const QString& event, bool check) {
    if (!m_linkedMenu)
        return;
    if (QAction* a = buttonAction(m_linkedMenu->GETIDBYMETHOD(event))) {
        a->setCheckable(true);
        a->setChecked(check);
        a->setEnabled(true);
    }
}

// The notice is optional for the window: it is called if the meta-object lists the method with
// this exact signature, which means a slot or an invokable method. The call is direct, so the
// window has reacted before this returns.
void VELTOTOOLBARBASE::ONTOOLBARCHANGE() {
    if (m_owner && m_owner->metaObject()->indexOfMethod("ONTOOLBARCHANGE(QString)") >= 0)
        QMetaObject::invokeMethod(m_owner, "ONTOOLBARCHANGE", Qt::DirectConnection,
                                  Q_ARG(QString, STOOLBARNAME));
}

QString VELTOTOOLBARBASE::mainBand() const {
    return STOOLBARNAME.isEmpty() ? QStringLiteral("MAINTOOLBAR") : STOOLBARNAME;
}

// The saved order has to be in place before INITIALIZE. It applies to the toolbar's own
// configuration alone, whose buttons must already be defined, because savedArrangement drops
// numbers it cannot find there.
void VELTOTOOLBARBASE::SETCONFIGURATION(const QString& band, VELTOTOOLBARCONFIG* config) {
    attachConfiguration(band, config);
    if (!config)
        return;
    if (config == m_config.get())
        if (const auto saved = savedArrangement())
            config->setDEFINITION(*saved);
    config->INITIALIZE(this);
}

// No value and an empty list mean different things: without a saved text the configuration keeps
// its own order, while an empty list is a bar with no buttons. With buttons 3 and 5 defined,
// "3,0,5" gives both with a separator between them, and "3,x,5" gives just the two.
std::optional<QVector<int>> VELTOTOOLBARBASE::savedArrangement() const {
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    REGISTRYLOCALMACHINE registry;
    const QString s = registry.GETSTRING(registryKey(), QLatin1String(kArrangementValue));
    if (s.isEmpty())
        return std::nullopt;
    QVector<int> definition;
    for (const QString& part : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        // Only the separator and buttons this toolbar defines; anything else
        // (an edited value, a button an older version had) is passed over.
        if (ok && (number == 0 || (m_config && m_config->buttonByNumber(number))))
            definition << number;
        else
            qWarning().noquote() << "toolbar" << className() << ": saved button" << part
                                 << "unknown, ignored";
    }
    return definition;
}

void VELTOTOOLBARBASE::saveArrangement(const QVector<int>& definition) {
    const QScopedValueRollback quiet(GLREGISTRYQUIET, true);
    REGISTRYLOCALMACHINE registry;
    // The default order is stored as the absence of the value, so savedArrangement then reports
    // nothing and the configuration's default applies.
    if (definition == m_config->DEFAULT()) {
        registry.DELETEVALUE(registryKey(), QLatin1String(kArrangementValue));
        return;
    }
    QStringList parts;
    for (int number : definition)
        parts << QString::number(number);
    // One blank marks an arrangement from which the user removed every button.
    registry.WRITESTRING(registryKey(), QLatin1String(kArrangementValue),
                         parts.isEmpty() ? QStringLiteral(" ") : parts.join(QLatin1Char(',')));
}

// Lets the user rearrange a band. The toolbar's own configuration is also saved and announced to
// the window; any other band just takes the new order for now.
void VELTOTOOLBARBASE::CONFIGURE(const QString& band) {
    VELTOTOOLBARCONFIG* config = GETCONFIGURATION(band.isEmpty() ? mainBand() : band);
    if (!config)
        return; // a band without configuration is not customised
    ToolbarCustomizeDialog dialog(m_owner, *config);
    runModal(dialog);
    const QVector<int> chosen = dialog.definition();
    if (config != m_config.get()) {
        config->setDEFINITION(chosen);
        return;
    }
    // An unchanged order ends here, so nothing is rebuilt, written or announced.
    if (chosen == m_config->DEFINITION())
        return;
    if (chosen == m_config->DEFAULT())
        m_config->RESET();
    else
        m_config->setDEFINITION(chosen);
    saveArrangement(chosen);
    // fillBand carries over the state of buttons that were on the bar before. A button the user
    // has just added has none, so the remembered disabled ids are applied again.
    DISABLEDREFRESH();
    ONTOOLBARCHANGE();
}

bool VELTOTOOLBARBASE::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the band's gripper toggles its size; elsewhere on
    // the band (not on a button) it customises the band.
    if (SETOOLBAR::eventFilter(watched, event))
        return true;
    // The event's type first: comparing with m_bar reads it as a QToolBar,
    // which a bar in its destructor (sending its last events) no longer is.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_bar) {
        // Queued, so the modal dialog opens after the mouse event has been fully handled and not
        // inside the bar's event delivery. If the toolbar is deleted first, the call is dropped.
        QMetaObject::invokeMethod(this, [this] { CONFIGURE(); }, Qt::QueuedConnection);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The check mark is set from the configuration after the change, which also overrides the flip Qt
// made on the click.
void VELTOTOOLBARBASE::LARGEICONSCOMMAND() {
    m_config->setLARGEICONS(!m_config->LARGEICONS());
    DISABLEDREFRESH();
    CHECKUNCHECKPOPUPITEM(SMETHOD_LARGEICONS, m_config->LARGEICONS());
    SAVECONFIGTOREGISTRY();
    ONTOOLBARCHANGE();
}

void VELTOTOOLBARBASE::TEXTBELLOWICONSCOMMAND() {
    // Swaps 2 and 1; captions alone, style 0, goes to 2.
    m_config->setBUTTONSTYLE(m_config->BUTTONSTYLE() == 2 ? 1 : 2);
    CHECKUNCHECKPOPUPITEM(SMETHOD_TEXTBELLOWICONS, m_config->BUTTONSTYLE() == 2);
    SAVECONFIGTOREGISTRY();
    ONTOOLBARCHANGE();
}

void VELTOTOOLBARBASE::TEXTRIGHTICONSCOMMAND() {
    const bool right = !m_config->TEXTTORIGHT;
    m_config->TEXTTORIGHT = right;
    CHECKUNCHECKPOPUPITEM(SMETHOD_TEXTRIGHTICONS, right);
    SAVECONFIGTOREGISTRY();
    // TEXTTORIGHT is a plain field, so changing it does not touch the buttons by itself.
    REFRESH();
    ONTOOLBARCHANGE();
}

// When the window has an operation of this name, the toolbar leaves its own settings alone and the
// window decides what happens.
void VELTOTOOLBARBASE::runPopupCommand(const QString& event) {
    // The window's own operation of that name first, else the toolbar's.
    if (operationHolder(event, {m_owner.data()})) {
        dispatchEventName(event, {m_owner.data()});
        return;
    }
    if (event == SMETHOD_LARGEICONS)
        LARGEICONSCOMMAND();
    else if (event == SMETHOD_TEXTBELLOWICONS)
        TEXTBELLOWICONSCOMMAND();
    else if (event == SMETHOD_TEXTRIGHTICONS)
        TEXTRIGHTICONSCOMMAND();
}

// Sends the event name directly, without the rebar, PREMENUCOMMAND and editor steps of the menu's
// RUNCOMMAND. The toolbar's owner is asked first, then the window the menu was given to.
void VELTOTOOLBARBASE::runButton(int commandId) {
    if (commandId == 0 || !m_linkedMenu)
        return;
    const QString event = m_linkedMenu->GETMETHODBYID(commandId);
    dispatchEventName(event, {m_owner.data(), m_linkedMenu->HOSTWINDOW()});
}

// Uses the same name and targets as runButton, so it tells in advance who would run the click.
QObject* VELTOTOOLBARBASE::BUTTONHOLDER(int commandId) const {
    if (commandId == 0 || !m_linkedMenu)
        return nullptr;
    return operationHolder(m_linkedMenu->GETMETHODBYID(commandId),
                           {m_owner.data(), m_linkedMenu->HOSTWINDOW()});
}

// Rebuilds the bar from button numbers in display order: {3, 0, 5} is button 3, a separator and
// button 5. The old actions are replaced by new ones, so do not hold a QAction of this bar across
// a call.
void VELTOTOOLBARBASE::fillBand(const QVector<int>& definition) {
    if (!m_bar || !m_config)
        return;
    // A rebuild (other icon size, text to the right, a new arrangement) keeps
    // what the window did to its buttons: disabled, hidden, checked.
    struct ButtonState {
        bool enabled, visible, checkable, checked;
    };
    // Keyed by command id, so the state follows a button to its new place. Visibility is the
    // action's own setting and does not depend on whether the bar is on screen.
    QHash<int, ButtonState> kept;
    for (QAction* a : std::as_const(m_buttonActions))
        kept.insert(a->property(kCommandId).toInt(),
                    {a->isEnabled(), a->isVisible(), a->isCheckable(), a->isChecked()});
    m_bar->clear();
    // Clearing the bar takes the actions off it but does not delete them; as children of the bar
    // they would pile up with each rebuild.
    qDeleteAll(m_buttonActions);
    m_buttonActions.clear();
    const SETBIMGLIST images(false, m_config->LARGEICONS());
    m_bar->setIconSize(images.imageSize());
    for (int number : definition) {
        if (number == 0) {
            m_bar->addSeparator();
            continue;
        }
        const ToolbarButton* b = m_config->buttonByNumber(number);
        // A number the configuration does not define is skipped and leaves no gap.
        if (!b)
            continue;
        auto* a = new QAction(images.icon(b->number), b->caption, m_bar);
        a->setToolTip(b->tooltip);
        a->setProperty(kCommandId, b->commandId);
        a->setProperty(kButtonNumber, b->number);
        const int id = b->commandId;
        connect(a, &QAction::triggered, this, [this, id] { runButton(id); });
        // Buttons that were not on the bar before keep Qt's defaults: enabled, visible and
        // unchecked. Restoring the check does not emit triggered, so no command runs.
        if (const auto it = kept.constFind(id); it != kept.cend()) {
            a->setEnabled(it->enabled);
            a->setVisible(it->visible);
            a->setCheckable(it->checkable);
            a->setChecked(it->checked);
        }
        m_bar->addAction(a);
        m_buttonActions.append(a);
    }
    // Has to wait until the actions are on the bar, because their QToolButtons exist from then on.
    applyButtonLook();
}

// Dresses the existing buttons without rebuilding them, so their actions and state stay as they
// are.
void VELTOTOOLBARBASE::applyButtonLook() {
    if (!m_bar || !m_config)
        return;
    const int style = m_config->BUTTONSTYLE();
    for (QAction* a : std::as_const(m_buttonActions)) {
        auto* button = qobject_cast<QToolButton*>(m_bar->widgetForAction(a));
        if (!button)
            continue;
        const ToolbarButton* b = m_config->buttonByNumber(a->property(kButtonNumber).toInt());
        // Captions below the icons are the starting point, for style 2 without text on the right.
        // With text on the right, only buttons flagged BTNS_SHOWTEXT keep a caption, beside the
        // icon; the others show the icon alone.
        Qt::ToolButtonStyle look = Qt::ToolButtonTextUnderIcon;
        if (style == 1)
            look = Qt::ToolButtonIconOnly;
        else if (style == 0)
            look = Qt::ToolButtonTextOnly;
        else if (m_config->TEXTTORIGHT)
            look = b && (b->style & BTNS_SHOWTEXT) ? Qt::ToolButtonTextBesideIcon
                                                   : Qt::ToolButtonIconOnly;
        // Style, look and drop-down are set before the width is measured, because the size hint
        // depends on them. With a limit of 120, a caption button needing 150 may grow to 150 and
        // one needing 80 keeps the limit of 120.
        button->setStyle(SETOOLBARXP::shared());
        button->setToolButtonStyle(look);
        applyDropDown(a);
        // The width limit never cuts a caption: a longer one gets its room.
        button->setMaximumWidth(look == Qt::ToolButtonIconOnly
                                    ? QWIDGETSIZE_MAX
                                    : std::max(NBUTTONWIDTH, button->sizeHint().width()));
    }
    applyBandButtonMetrics(m_bar);
}
