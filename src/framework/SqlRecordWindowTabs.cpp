// The tab set of the record window: the rows of ATABINFO become the tabs, the
// pages asked for at opening are made with the window, the others hold an
// empty placeholder until their tab is selected and lose their page again when
// it is left. A tab carries a check mark while its page's table has rows for
// the record; the window answers for each page in TABSETPAGEIMAGE.
#include <QFont>
#include <QTabBar>
#include <memory>

#include "framework/SqlRecordWindow.h"
#include "framework/VeltoTabWidget.h"
#include "gui/IconClasses.h"

namespace {

constexpr int TAB_IMAGE_ROLE = 0; // the tab's data holds its image number

QIcon checkMark()
{
    static const QIcon icon = [] {
        const std::optional<VELTOICON> mark = createIcon(QStringLiteral("BLACKSMALLCHECKICON"));
        return mark ? mark->icon : QIcon();
    }();
    return icon;
}

} // namespace

void VELTOSQLMAINWINDOW::TABSETUP()
{
    TABACTIVATE();
    if (!m_tabs)
        return;
    if (!STABCONTROL.isEmpty())
        m_tabs->setObjectName(STABCONTROL);
    if (LTABSHOWCHECKS)
        m_tabs->setIconSize(QSize(8, 8));
    if (LTABBOLDCAPTIONS) {
        QFont font = m_tabs->tabBar()->font();
        font.setBold(true);
        m_tabs->tabBar()->setFont(font);
    }
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->tabBar()->setTabData(i, TAB_IMAGE_ROLE);
    if (BTABCONTROL)
        BTABCONTROL(m_tabs);

    m_tabs->setLeaveCheck([this](int index) {
        return index >= ATABINFO.size() || TABSELECTIONCHANGING(ATABINFO.at(index).name);
    });
    // A page put into its tab, or a placeholder put in its place, refreshes
    // the tab's mark; the pages made with the window are left alone.
    auto shown = std::make_shared<int>(m_tabs->currentIndex());
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, shown](int index) {
        const int left = *shown;
        *shown = index;
        if (!LTABSHOWCHECKS)
            return;
        for (const int tab : {left == index ? -1 : left, index})
            if (tab >= 0 && tab < ATABINFO.size() && !ATABINFO.at(tab).createAtOpen)
                TABSETPAGEIMAGE(ATABINFO.at(tab).name);
    });
}

void VELTOSQLMAINWINDOW::TABSETIMAGE(const QString& page, int image)
{
    TABSETIMAGES({{page, image}});
}

void VELTOSQLMAINWINDOW::TABSETIMAGES(const QList<std::pair<QString, int>>& marks)
{
    if (!m_tabs)
        return;
    QList<std::pair<int, QIcon>> icons;
    for (const auto& [page, image] : marks) {
        const int index = m_tabs->indexOfPage(page);
        if (index < 0)
            continue;
        m_tabs->tabBar()->setTabData(index, image);
        icons.append({index, image == 1 ? checkMark() : QIcon()});
    }
    m_tabs->setTabIcons(icons);
}

int VELTOSQLMAINWINDOW::TABIMAGE(const QString& page) const
{
    const int index = m_tabs ? m_tabs->indexOfPage(page) : -1;
    return index < 0 ? 0 : m_tabs->tabBar()->tabData(index).toInt();
}

QWidget* VELTOSQLMAINWINDOW::TABPAGE(const QString& page) const
{
    return m_tabs ? m_tabs->builtPage(m_tabs->indexOfPage(page)) : nullptr;
}

QString VELTOSQLMAINWINDOW::TABSELECTED() const
{
    const int index = m_tabs ? m_tabs->currentIndex() : -1;
    return index >= 0 && index < ATABINFO.size() ? ATABINFO.at(index).name : QString();
}

void VELTOSQLMAINWINDOW::TABSETALLPAGEIMAGES()
{
    for (const TabInfoRow& row : ATABINFO)
        TABSETPAGEIMAGE(row.name);
}

bool VELTOSQLMAINWINDOW::TABSETPAGEIMAGE(const QString&)
{
    return false;
}

bool VELTOSQLMAINWINDOW::TABSELECTIONCHANGING(const QString&)
{
    return true;
}
