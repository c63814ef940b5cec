#include "framework/VeltoTabWidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <utility>

#include "framework/PageKeys.h"
#include "framework/TabControlStill.h"

namespace {

// The tab bar asks its tab control before a click or key changes the tab.
class GuardedTabBar : public QTabBar {
public:
    explicit GuardedTabBar(VeltoTabWidget* owner) : QTabBar(owner), m_owner(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const int index = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex()) {
            m_owner->selectTab(index);
            event->accept();
            return;
        }
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
        if (step != 0) {
            const int index = currentIndex() + step;
            if (index >= 0 && index < count())
                m_owner->selectTab(index);
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    VeltoTabWidget* m_owner;
};

} // namespace

VeltoTabWidget::VeltoTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new GuardedTabBar(this));
    keepTabControlStill(this);
    installPageKeys();
    connect(this, &QTabWidget::currentChanged, this, [this](int index) { changed(index); });
}

int VeltoTabWidget::addLazyPage(const QString& caption, PageFactory factory)
{
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_factories.append(std::move(factory));
    m_pages.append(nullptr);
    m_rows.append(PageRow{});
    const int index = addTab(holder, caption); // the first tab becomes current and is built
    if (index == currentIndex())
        build(index);
    return index;
}

int VeltoTabWidget::addPageRow(const PageRow& row)
{
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_factories.append(row.factory);
    m_pages.append(nullptr);
    m_rows.append(row);
    const QSignalBlocker quiet(this); // the rows decide what is made, not the first selection
    const int index = addTab(holder, row.caption);
    if (row.createAtOpen)
        build(index);
    m_shown = currentIndex();
    return index;
}

int VeltoTabWidget::indexOfPage(const QString& name) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (!name.isEmpty() && m_rows[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void VeltoTabWidget::changed(int index)
{
    // The page left goes when its row asks so; its tab keeps an empty holder.
    if (m_shown >= 0 && m_shown < m_pages.size() && m_shown != index && m_rows[m_shown].dropWhenLeft &&
        m_pages[m_shown])
        drop(m_shown);
    m_shown = index;
    // A page made at opening whose row asks for it is made anew on every visit.
    if (index >= 0 && index < m_pages.size() && m_rows[index].dropWhenLeft && m_pages[index])
        drop(index);
    build(index);
    // Switching from a page that held the focus hands it to the new page's
    // holder, an empty box until the page is made: the focus goes back to the
    // tab bar, from where Tab enters the page, not round to the window's start.
    if (QWidget* holder = widget(index); holder && holder->hasFocus())
        tabBar()->setFocus(Qt::TabFocusReason);
}

void VeltoTabWidget::drop(int index)
{
    // Out of its holder's layout at once: until it is deleted, the page made
    // in its place has the whole holder.
    QWidget* page = std::exchange(m_pages[index], nullptr);
    page->hide();
    if (QLayout* layout = widget(index)->layout())
        layout->removeWidget(page);
    page->deleteLater();
}

void VeltoTabWidget::build(int index)
{
    if (index < 0 || index >= m_pages.size() || m_pages[index])
        return;
    QWidget* holder = widget(index);
    QWidget* page = m_factories[index](holder);
    m_pages[index] = page;
    holder->layout()->addWidget(page);
    page->show(); // a page made hidden shows with its tab; the holder decides when
    // A page made late would follow everything else of its window in the Tab
    // order: its controls follow the tab bar, in their own order. Those that
    // only a click focuses (the page's own buttons) move with them, so Tab
    // from one of them goes on past the page, not round to its start.
    QWidget* previous = tabBar();
    QList<QWidget*> controls;
    for (QWidget* w = page->nextInFocusChain(); w && w != page && page->isAncestorOf(w); w = w->nextInFocusChain())
        controls << w;
    // A control that hands its focus to one of its own (a tab control to its
    // tab bar) moves with all it holds, and what follows goes after the last
    // of them: Qt leaves a control put after one of those where it was.
    QWidget* compound = nullptr;
    for (QWidget* control : std::as_const(controls)) {
        if (control->focusPolicy() == Qt::NoFocus || (compound && compound->isAncestorOf(control)))
            continue;
        QWidget::setTabOrder(previous, control);
        previous = control;
        QWidget* proxy = control->focusProxy();
        compound = proxy && control->isAncestorOf(proxy) ? control : nullptr;
    }

    if (m_rows[index].made)
        m_rows[index].made(page);
    Q_EMIT pageBuilt(index, page);
}

void VeltoTabWidget::setTabIcons(const QList<std::pair<int, QIcon>>& icons)
{
    // The tab control places its tab bar again at each icon given through it;
    // given to the bar, the bar asks once for its new place and the control
    // places it once, here.
    for (const auto& [index, icon] : icons)
        if (index >= 0 && index < count() && !(tabIcon(index).isNull() && icon.isNull()) &&
            tabIcon(index).cacheKey() != icon.cacheKey())
            tabBar()->setTabIcon(index, icon);
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
}

QWidget* VeltoTabWidget::builtPage(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages[index] : nullptr;
}

bool VeltoTabWidget::mayLeaveCurrent()
{
    auto* page = dynamic_cast<TabPage*>(builtPage(currentIndex()));
    return !page || page->mayLeavePage();
}

bool VeltoTabWidget::currentHasUnsavedChanges() const
{
    const auto* page = dynamic_cast<const TabPage*>(builtPage(currentIndex()));
    return page && page->hasUnsavedChanges();
}

bool VeltoTabWidget::selectTab(int index)
{
    if (index == currentIndex())
        return true;
    if (m_leaveCheck && currentIndex() >= 0 && !m_leaveCheck(currentIndex()))
        return false;
    if (!mayLeaveCurrent())
        return false;
    setCurrentIndex(index);
    return true;
}

void VeltoTabWidget::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+PgUp/PgDown go through the same question.
    if (event->modifiers() & Qt::ControlModifier) {
        int step = pageKeyStep(*event);
        if (event->key() == Qt::Key_Tab)
            step = 1;
        else if (event->key() == Qt::Key_Backtab)
            step = -1;
        if (step != 0 && count() > 0) {
            stepPage(this, step);
            event->accept();
            return;
        }
    }
    QTabWidget::keyPressEvent(event);
}
