#include "gui/ThemeIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>
#include <QStringList>

namespace {

void prepareThemes()
{
    static const bool prepared = [] {
        // Platforms without a desktop theme look only in the data folders.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = dir + QStringLiteral("/icons");
            if (!paths.contains(icons))
                paths << icons;
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Tango"));
        QIcon::setFallbackThemeName(QStringLiteral("Tango"));
        return true;
    }();
    Q_UNUSED(prepared);
}

// The program's own pictures of names an installed theme may lack
// (":/icons/own/<name>-<size>.png").
QIcon ownIcon(const QString& name)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        const QString file = QStringLiteral(":/icons/own/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

QIcon lookUp(const QString& name)
{
    prepareThemes();
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    if (icon.isNull())
        icon = ownIcon(name);
    return icon;
}

// Looks the icon up in the theme the first time anything asks about it (paints
// it, sizes it or asks whether there is one): the first look-up reads the
// themes' indexes, and menus hold many icons nobody sees before a menu opens.
class DeferredThemeIcon : public QIconEngine {
public:
    explicit DeferredThemeIcon(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        resolved().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return resolved().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return resolved().availableSizes(mode, state);
    }
    bool isNull() override { return resolved().isNull(); }
    QString iconName() override { return resolved().name(); }
    QString key() const override { return QStringLiteral("DeferredThemeIcon"); }
    QIconEngine* clone() const override { return new DeferredThemeIcon(*this); }

private:
    const QIcon& resolved()
    {
        if (!m_looked) {
            m_icon = lookUp(m_name);
            m_looked = true;
        }
        return m_icon;
    }

    QString m_name;
    QIcon m_icon;
    bool m_looked = false;
};

} // namespace

QIcon themeIcon(const QString& name)
{
    if (name.isEmpty())
        return {};
    return QIcon(new DeferredThemeIcon(name));
}
