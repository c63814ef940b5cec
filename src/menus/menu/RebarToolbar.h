// The band side of the program's toolbars. The rebar is the owner window's
// top toolbar area; each band is a QToolBar there with an id of its own, and
// the bands this toolbar made are known by name (its main band by the
// toolbar's kind, a menu-bar band by "MENUBAR"). Every band operation takes a
// band reference:
// - a whole number n: the n-th band in the order shown (row by row, left to
//   right), counted from 1, not checked against the band count;
// - a QToolBar (as a QObject pointer): that band;
// - a text: the band of that name ("MAINTOOLBAR" names the first band made);
// - anything else: "MAINTOOLBAR".
// Band style bits: 0x1 starts a new row, 0x2 fixed size, 0x8 hidden, 0x100
// no gripper, 0x200 the chevron (the toolbar's extension button) shows once
// the band is narrower than its buttons.
#pragma once

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QVariant>
#include <QVector>
#include <optional>

class QMainWindow;
class QToolBar;
class QWidget;
class VELTOMENU;
class VELTOTOOLBARCONFIG;

inline constexpr int RBBS_BREAK = 0x1;
inline constexpr int RBBS_FIXEDSIZE = 0x2;
inline constexpr int RBBS_HIDDEN = 0x8;
inline constexpr int RBBS_NOGRIPPER = 0x100;
inline constexpr int RBBS_USECHEVRON = 0x200;

class SETOOLBAR;

// A window that offers every menu command to its toolbar before handling it
// itself, and keeps the toolbar while that carries a menu-bar band.
class RebarCommandWindow {
public:
    virtual ~RebarCommandWindow() = default;
    // The toolbar tells the window each time it gains or loses a menu bar.
    virtual void setMENUBAR(SETOOLBAR* toolbar) = 0;
    // True when the toolbar took the command.
    virtual bool PREMENUCOMMAND(int commandId) = 0;
};

class SETOOLBAR : public QObject {
    Q_OBJECT
public:
    // The property a button's QAction carries its command id in.
    static constexpr const char* kCommandIdProperty = "veltoCommandId";

    QWidget* OOWNERWINDOW() const { return m_owner; }
    // The owner window's top area: a rebar only when the owner is a main window.
    QMainWindow* rebar() const;
    // The band of a child name (null when none).
    QToolBar* HANDLE(const QString& name) const;
    // The name of one of this toolbar's bands; empty for any other.
    QString bandName(const QToolBar* band) const;

    // --- bands (RebarToolbar.cpp)
    int GETBANDINDEX(const QVariant& band) const;
    int GETBANDSTYLE(const QVariant& band) const;
    // The style before the change; 0 when there is no band.
    int SETBANDSTYLE(const QVariant& band, int bits, bool enable = true);
    int GETBANDWIDTH(const QVariant& band) const;
    bool ISBANDVISIBLE(const QVariant& band) const;
    bool SHOWBAND(const QVariant& band, bool show = true);
    // A maximised band is as wide as its row lets it (with ideal, as wide as
    // its ideal width); a minimised one shrinks to its gripper and chevron.
    // A double click on a band's gripper toggles between the two.
    bool MAXIMIZEBAND(const QVariant& band, bool ideal = false);
    bool MINIMIZEBAND(const QVariant& band);
    bool ISBANDMINIMIZED(const QVariant& band) const;
    bool MOVEBAND(const QVariant& band, const QVariant& toPlaceOf);
    bool DELETEBAND(const QVariant& band);
    // A value not given keeps the band's own; a minimum width of 0 or 1 lets
    // the band shrink to its gripper and chevron.
    // Child height and maximum child height of a band (the step is kept);
    // a value not given stays.
    bool SETBANDVARHEIGHTSIZE(const QVariant& band, std::optional<int> childHeight,
                              std::optional<int> maxChildHeight = std::nullopt,
                              std::optional<int> step = std::nullopt);
    bool SETBANDSIZE(const QVariant& band, std::optional<int> minWidth,
                     std::optional<int> minHeight, std::optional<int> width = std::nullopt,
                     std::optional<int> idealWidth = std::nullopt);
    // A header at the band's start: text, picture (0-based image number),
    // width, text colour; false (nothing changed) when none is given.
    bool SETBANDHEADER(const QVariant& band, std::optional<QString> text,
                       std::optional<int> image = std::nullopt,
                       std::optional<int> headerWidth = std::nullopt,
                       std::optional<QColor> colour = std::nullopt);
    // A QPixmap (held for the toolbar's life, once), a QColor or a COLORREF
    // number (the back colour), a QBrush, or nothing/a null picture (the band
    // loses its picture); anything else: false.
    bool SETBANDBACKGROUND(const QVariant& band, const QVariant& background);
    int heldBitmapCount() const { return m_bitmaps.size(); }
    // With ideal, the size that shows every button; else the band's size.
    QSize GETSIZE(const QString& name = QStringLiteral("MAINTOOLBAR"), bool ideal = false) const;
    bool ENABLECHEVRON(bool enable = true, const QString& name = QStringLiteral("MAINTOOLBAR"));
    // The band layout {id, width, style} of the owner's bands; empty when the
    // owner is no main window. Applying it: see the static form.
    QVector<int> LAYOUT() const;
    void SETLAYOUT(const QVector<int>& layout);
    static QVector<int> LAYOUT(QMainWindow* window);
    static void SETLAYOUT(QMainWindow* window, const QVector<int>& layout);
    static int bandId(const QToolBar* band);
    // A band as a band reference.
    static QVariant ref(QToolBar* band);
    // The first menu-bar band without a chevron keeps a row of its own, high
    // enough for its entries. Runs on every resize of the owner window.
    void RESIZE();

    // --- buttons of a band (RebarButtons.cpp); name empty: "MAINTOOLBAR".
    // Values not given stay; state bits 0x1 checked, 0x4 enabled, 0x8 hidden;
    // style bits 0x2 check button, 0x8 drop-down; image: a 0-based picture
    // number, negative: none. False when the band lacks the command id.
    struct ButtonInfo {
        std::optional<QString> text;
        std::optional<int> state;
        std::optional<int> style;
        std::optional<int> width;
        std::optional<int> image;
        std::optional<int> commandId;
    };
    bool SETBUTTONINFO(int commandId, const QString& name, const ButtonInfo& info);
    bool SETBUTTONWIDTH(std::optional<int> minWidth = std::nullopt,
                        std::optional<int> maxWidth = std::nullopt, const QString& name = {});
    // 0 rows: the buttons show no caption.
    bool SETMAXTEXTROWS(int rows, const QString& name = {});
    // Extra room around each button's picture and caption; the old padding as
    // horizontal in the low word and vertical in the high word, 0 without band.
    int SETPADDING(std::optional<int> horizontal, std::optional<int> vertical,
                   const QString& name = {});
    QString GETBUTTONTEXT(const QString& name, int commandId) const;
    // Toolbar style bits of a band: 0x800 flat (a button rises only under
    // the mouse), 0x1000 list (captions beside the pictures); the others are
    // kept. Extended bits are kept for the band's users. False without band.
    bool SETTBSTYLE(int bits, bool enable = true, const QString& name = {});
    int GETTBSTYLE(const QString& name = {}) const;
    bool SETTBEXSTYLE(int bits, bool enable = true, const QString& name = {});
    int GETTBEXSTYLE(const QString& name = {}) const;
    // The main band flat or not.
    bool setFLAT(bool flat) { return SETTBSTYLE(0x800, flat); }
    // The configuration of a band: null removes the entry.
    void attachConfiguration(const QString& name, VELTOTOOLBARCONFIG* config);
    VELTOTOOLBARCONFIG* GETCONFIGURATION(const QString& name = {}) const;
    // The tooltip from the first configuration that knows the button
    // ("BUTTONID": id is a button number, else a command id), else the
    // tooltip of the band's button of that command id.
    QString GETTIPTEXT(int id, const QString& lookup = QStringLiteral("BUTTONID")) const;

    // --- context menus and menu bars (RebarToolbar.cpp)
    // Without a name: the menu of the band under the mouse (over its
    // buttons, not its gripper); a name without a menu of its own, or none,
    // gives the menu of the whole toolbar (registered with no name).
    VELTOMENU* CONTEXTMENU(std::optional<QString> name = std::nullopt) const;
    // Registers (or with no menu removes) the menu of a band, or of the whole
    // toolbar when the name is empty or the owner is no main window.
    VELTOMENU* setCONTEXTMENU(VELTOMENU* menu, const QString& name = {});
    QList<VELTOMENU*> contextMenus() const;
    // 0 find, 1 add, 2 remove: the 1-based place of a menu-bar band (0 when
    // absent; 0 after an add).
    int MENUBAR(QToolBar* band, int mode);
    bool HASMENUBAR() const;
    QToolBar* firstMenuBar() const;
    QList<QToolBar*> menuBars() const;

protected:
    explicit SETOOLBAR(QWidget* owner);
    // Makes a band known by name: it gets an id, a context menu, the gripper
    // double click and the resize rule.
    void registerBand(const QString& name, QToolBar* band, int position = 0);
    // Applies the band's caption rows, width range and padding to its buttons
    // (again after the buttons were rebuilt).
    void applyBandButtonMetrics(QToolBar* band);
    // A band of this toolbar is being deleted: drop what refers to its name.
    virtual void bandDeleted(const QString& name) { Q_UNUSED(name); }
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_owner;

private:
    struct Child {
        QString name;
        QPointer<QToolBar> band;
    };
    struct ContextMenu {
        QPointer<VELTOMENU> menu;
        QString name;
    };
    struct Config {
        QPointer<QToolBar> band;
        VELTOTOOLBARCONFIG* config;
    };
    QToolBar* resolve(const QVariant& band, int* index = nullptr) const;
    QList<QToolBar*> bands() const;
    void arrange(const QList<QPair<QToolBar*, int>>& order);
    bool overGripper(const QToolBar* band, const QPoint& pos) const;
    void showContextMenu(QToolBar* band, const QPoint& pos);
    const Config* configOf(const QToolBar* band) const;

    QVector<Child> m_children;
    QVector<ContextMenu> m_contextMenus;
    QVector<QPointer<QToolBar>> m_menuBars;
    QVector<Config> m_configs;
    QList<QPixmap> m_bitmaps;
    bool m_resizeQueued = false;
};
