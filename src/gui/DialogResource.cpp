#include "gui/DialogResource.h"

#include <QCheckBox>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGroupBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>

#include "core/ClassRegistry.h"
#include "gui/EnterOnButton.h"
#include "gui/InstalledFonts.h"
#include "gui/TextLimit.h"
#include "gui/ThemeIcon.h"

Q_LOGGING_CATEGORY(lcDialogResource, "tolvarin.dialogs")

namespace DialogResource {

namespace {

QRect rectFrom(const QJsonObject& object)
{
    const QJsonArray pos = object.value(QLatin1String("pos")).toArray();
    const QJsonArray size = object.value(QLatin1String("size")).toArray();
    return QRect(pos.at(0).toInt(), pos.at(1).toInt(), size.at(0).toInt(), size.at(1).toInt());
}

// Average width of the Latin letters, as the dialog-unit base of the system is measured.
double averageCharWidth(const QFontMetrics& metrics)
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return double((metrics.horizontalAdvance(letters) / 26 + 1) / 2);
}

Qt::Alignment alignmentFor(const QString& align)
{
    if (align == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (align == QLatin1String("center"))
        return Qt::AlignCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QPixmap imageFor(const QString& image, const QSize& size)
{
    if (image.startsWith(QLatin1Char(':')) || image.startsWith(QLatin1Char('/')))
        return QPixmap(image).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return themeIcon(image).pixmap(size);
}

// A dialog has one default button, the one Return presses. A layout may mark
// several where the dialog shows one of them (two OK buttons on one spot):
// the marked button shown is the default, so a hidden one never takes Return
// from the one the user sees.
class DefaultWhenShown : public QObject {
public:
    explicit DefaultWhenShown(QPushButton* button) : QObject(button), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_button && event->type() == QEvent::Show)
            m_button->setDefault(true);
        return false;
    }

private:
    QPushButton* m_button;
};

// Marks the first link of a link label that has the focus and no marked
// link, so Enter opens it.
void markFirstLinkNow(QLabel* label)
{
    if (!label->hasFocus() || label->hasSelectedText())
        return;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &key);
}

// A link label reached by Tab (or Shift+Tab) marks its first (or last) link
// at once, so Enter opens it: a label left to itself takes the focus without
// a marked link and only a second Tab marks one. A label given the focus
// otherwise (the window opening or coming back after a dialog or a long
// task) marks its first link unless one is marked already; a click opens
// the link it hits and marks nothing. Shift+Tab on a marked link goes on to
// the control before the label: the label itself would mark the same link
// again, its one link being both its first and its last.
class LinkLabelTabStop : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (event->type() == QEvent::KeyPress && !m_marking && label && label->hasFocus()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backtab ||
                (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
                return focusControlBefore(label);
            return false;
        }
        if (event->type() != QEvent::FocusIn || !label)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason)
            return false;
        // After the label has taken the focus: the Tab moves within its links.
        QTimer::singleShot(0, label, [this, label, reason] {
            if (!label->hasFocus())
                return;
            if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
                markFirstLinkNow(label);
                return;
            }
            QKeyEvent key(QEvent::KeyPress, reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab,
                          reason == Qt::TabFocusReason ? Qt::NoModifier : Qt::ShiftModifier);
            m_marking = true;
            QCoreApplication::sendEvent(label, &key);
            m_marking = false;
        });
        return false;
    }

private:
    // The previous control of the window that Tab stops at, as Shift+Tab finds it.
    static bool focusControlBefore(QWidget* label)
    {
        for (QWidget* w = label->previousInFocusChain(); w && w != label; w = w->previousInFocusChain()) {
            if (w->window() == label->window() && w->isVisibleTo(label->window()) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
                w->setFocus(Qt::BacktabFocusReason);
                return true;
            }
        }
        return false;
    }

    bool m_marking = false; // the key sent to mark a link, which the label handles itself
};

// A widget of the registered class, when the control names one of the right type.
template <class T> T* fromClass(const DialogControlSpec& spec, QWidget* parent)
{
    const QString className = spec.extra.value(QStringLiteral("class")).toString();
    if (className.isEmpty())
        return new T(parent);
    QObject* made = ClassRegistry::create(className, parent);
    if (auto* widget = qobject_cast<T*>(made))
        return widget;
    qCWarning(lcDialogResource, "control %s: class %s is not a %s", qPrintable(spec.name),
              qPrintable(className), T::staticMetaObject.className());
    delete made;
    return new T(parent);
}

QWidget* makeControl(const DialogControlSpec& spec, QWidget* dialog)
{
    const QString& kind = spec.kind;
    const QVariantMap& x = spec.extra;
    if (kind == QLatin1String("text")) {
        auto* label = fromClass<QLabel>(spec, dialog);
        label->setText(spec.text);
        label->setAlignment(alignmentFor(x.value(QStringLiteral("align")).toString()));
        label->setWordWrap(x.value(QStringLiteral("wrap")).toBool());
        return label;
    }
    if (kind == QLatin1String("link")) {
        auto* label = fromClass<QLabel>(spec, dialog);
        label->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(spec.text.toHtmlEscaped()));
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                       Qt::LinksAccessibleByKeyboard);
        label->setFocusPolicy(Qt::StrongFocus);
        label->installEventFilter(new LinkLabelTabStop(label));
        return label;
    }
    if (kind == QLatin1String("button")) {
        auto* button = fromClass<QPushButton>(spec, dialog);
        button->setText(spec.text);
        if (x.value(QStringLiteral("default")).toBool()) {
            button->setDefault(true);
            button->installEventFilter(new DefaultWhenShown(button));
        }
        button->setAutoDefault(false);
        return button;
    }
    if (kind == QLatin1String("edit")) {
        auto* edit = fromClass<QLineEdit>(spec, dialog);
        edit->setText(spec.text);
        if (x.value(QStringLiteral("password")).toBool())
            edit->setEchoMode(QLineEdit::Password);
        if (const int max = x.value(QStringLiteral("maxLength")).toInt(); max > 0)
            limitTextLength(edit, max);
        return edit;
    }
    if (kind == QLatin1String("multiline")) {
        auto* edit = fromClass<QPlainTextEdit>(spec, dialog);
        edit->setPlainText(spec.text);
        // Tab leaves for the next control, as in every other field.
        edit->setTabChangesFocus(true);
        return edit;
    }
    if (kind == QLatin1String("richedit")) {
        auto* edit = fromClass<QTextEdit>(spec, dialog);
        edit->setReadOnly(x.value(QStringLiteral("readOnly")).toBool());
        return edit;
    }
    if (kind == QLatin1String("combo")) {
        auto* combo = fromClass<QComboBox>(spec, dialog);
        combo->setEditable(x.value(QStringLiteral("editable")).toBool());
        combo->setProperty("sorted", x.value(QStringLiteral("sorted")).toBool());
        return combo;
    }
    if (kind == QLatin1String("group")) {
        auto* group = fromClass<QGroupBox>(spec, dialog);
        group->setTitle(spec.text);
        return group;
    }
    if (kind == QLatin1String("check")) {
        auto* check = fromClass<QCheckBox>(spec, dialog);
        check->setText(spec.text);
        return check;
    }
    if (kind == QLatin1String("radio")) {
        // Radio buttons of one dialog are exclusive among themselves (one group).
        auto* radio = fromClass<QRadioButton>(spec, dialog);
        radio->setText(spec.text);
        return radio;
    }
    if (kind == QLatin1String("bitmap") || kind == QLatin1String("icon")) {
        auto* label = fromClass<QLabel>(spec, dialog);
        label->setProperty("image", x.value(QStringLiteral("image")));
        return label;
    }
    if (kind == QLatin1String("progress")) {
        auto* bar = fromClass<QProgressBar>(spec, dialog);
        bar->setTextVisible(false);
        return bar;
    }
    if (kind == QLatin1String("list")) {
        auto* list = fromClass<QListWidget>(spec, dialog);
        list->setSortingEnabled(x.value(QStringLiteral("sorted")).toBool());
        list->setSelectionMode(x.value(QStringLiteral("multi")).toBool() ? QAbstractItemView::ExtendedSelection
                                                                          : QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return list;
    }
    if (kind == QLatin1String("listview")) {
        auto* view = fromClass<QTreeWidget>(spec, dialog);
        view->setRootIsDecorated(false);
        view->setAllColumnsShowFocus(true);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        return view;
    }
    if (kind == QLatin1String("slider")) {
        auto* slider = fromClass<QSlider>(spec, dialog);
        slider->setOrientation(x.value(QStringLiteral("vertical")).toBool() ? Qt::Vertical
                                                                           : Qt::Horizontal);
        return slider;
    }
    if (kind == QLatin1String("custom"))
        return fromClass<QWidget>(spec, dialog);
    qCWarning(lcDialogResource, "control %s: unknown kind %s", qPrintable(spec.name),
              qPrintable(kind));
    return nullptr;
}

} // namespace

std::optional<DialogResourceSpec> parse(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    DialogResourceSpec spec;
    spec.name = root.value(QLatin1String("name")).toString();
    spec.caption = root.value(QLatin1String("caption")).toString();
    const QJsonArray size = root.value(QLatin1String("size")).toArray();
    spec.units = QSize(size.at(0).toInt(), size.at(1).toInt());
    const QJsonObject font = root.value(QLatin1String("font")).toObject();
    spec.fontFamily = font.value(QLatin1String("family")).toString();
    spec.fontPointSize = font.value(QLatin1String("size")).toInt(8);
    for (const QJsonValue& value : root.value(QLatin1String("controls")).toArray()) {
        QJsonObject object = value.toObject();
        DialogControlSpec control;
        control.id = object.take(QLatin1String("id")).toInt();
        control.kind = object.take(QLatin1String("kind")).toString();
        control.name = object.take(QLatin1String("name")).toString();
        control.text = object.take(QLatin1String("text")).toString();
        control.units = rectFrom(object);
        object.remove(QLatin1String("pos"));
        object.remove(QLatin1String("size"));
        control.extra = object.toVariantMap();
        spec.controls.append(control);
    }
    if (spec.units.isEmpty())
        return std::nullopt;
    return spec;
}

std::optional<DialogResourceSpec> load(const QString& name)
{
    QFile file(QStringLiteral(":/dialogs/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDialogResource, "no dialog resource %s", qPrintable(name));
        return std::nullopt;
    }
    auto spec = parse(file.readAll());
    if (!spec)
        qCWarning(lcDialogResource, "dialog resource %s is not valid", qPrintable(name));
    return spec;
}

QFont fontFor(const QString& family, int pointSize)
{
    // The application's font, by its installed family once the start-up has
    // named it so (installedfonts).
    QFont font = QGuiApplication::font();
    static const QStringList windowsDialogFonts = {
        QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2"),
        QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")};
    if (!family.isEmpty() && !windowsDialogFonts.contains(family, Qt::CaseInsensitive)) {
        // A second family makes Qt look up the first one's stand-ins at once;
        // a family that stands in by the application's own needs none.
        const QString installed = installedfonts::familyFor(family);
        if (installed.compare(font.family(), Qt::CaseInsensitive) == 0)
            font.setFamilies({installed});
        else
            font.setFamilies({installed, font.family()});
    }
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

QRect toPixels(const QRect& units, const QFont& font)
{
    // The base of a font is measured once: a dialog converts every control
    // with the same font, and shaping the letters is the costly part.
    struct Base {
        QString font;
        double cx = 0;
        double cy = 0;
    };
    static Base last;
    const QString key = font.key();
    if (last.font != key) {
        const QFontMetrics metrics(font);
        last = {key, averageCharWidth(metrics), double(metrics.height())};
    }
    const double cx = last.cx;
    const double cy = last.cy;
    auto x = [cx](int u) { return int(std::lround(u * cx / 4.0)); };
    auto y = [cy](int u) { return int(std::lround(u * cy / 8.0)); };
    return QRect(x(units.x()), y(units.y()), x(units.width()), y(units.height()));
}

QSize toPixels(const QSize& units, const QFont& font)
{
    return toPixels(QRect(QPoint(0, 0), units), font).size();
}

void focusLink(QLabel* label)
{
    if (!label || !label->isEnabled())
        return;
    if (QWidget* window = label->window(); window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    if (label->hasFocus())
        markFirstLinkNow(label); // no focus change to mark it on
    else
        label->setFocus(Qt::OtherFocusReason);
}

void growToText(QWidget* dialog, QLabel* label)
{
    if (!dialog || !label)
        return;
    label->setWordWrap(true);
    const QRect before = label->geometry();
    const int grow = label->heightForWidth(before.width()) - before.height();
    if (grow <= 0)
        return;
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = child->geometry();
        if (child == label || r.contains(before))
            child->resize(r.width(), r.height() + grow); // the text and its frames
        else if (r.top() >= before.bottom())
            child->move(r.x(), r.y() + grow);
    }
    dialog->setFixedSize(dialog->width(), dialog->height() + grow);
}

bool build(QWidget* dialog, const QString& name)
{
    const auto spec = load(name);
    return spec && build(dialog, *spec);
}

bool build(QWidget* dialog, const DialogResourceSpec& spec)
{
    enterPressesFocusedButton();
    const QFont font = fontFor(spec.fontFamily, spec.fontPointSize);
    dialog->setFont(font);
    dialog->setWindowTitle(spec.caption);
    dialog->setFixedSize(toPixels(spec.units, font));
    QWidget* previous = nullptr;
    for (const DialogControlSpec& control : spec.controls) {
        QWidget* widget = makeControl(control, dialog);
        if (!widget)
            continue;
        widget->setObjectName(control.name);
        widget->setProperty("controlId", control.id);
        QRect rect = toPixels(control.units, font);
        // A drop-down list's height in a resource is that of its open list; the
        // closed box is one line high.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            rect.setHeight(combo->sizeHint().height());
            combo->setMaxVisibleItems(std::max(
                1, toPixels(control.units, font).height() / std::max(1, rect.height()) - 1));
        } else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) {
            // A one-line edit is as tall as its text and frames need in this
            // style, which a height in units of the dialog's font may fall
            // short of by a pixel or two: the letters are never cut.
            rect.setHeight(std::max(rect.height(), widget->minimumSizeHint().height()));
        }
        widget->setGeometry(rect);
        if (control.kind == QLatin1String("bitmap") || control.kind == QLatin1String("icon")) {
            auto* label = static_cast<QLabel*>(widget);
            label->setPixmap(imageFor(control.extra.value(QStringLiteral("image")).toString(),
                                      widget->size()));
            label->setAlignment(Qt::AlignCenter);
        }
        // The tab order is the resource's order, as on the system the layouts come from.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
    return true;
}

} // namespace DialogResource
