// The tab control of the data windows: a page is built when its tab is first
// selected, and the page shown may refuse to be left (a bad value): the change
// is refused before it happens, by click, key or code alike.
#pragma once

#include <QTabWidget>
#include <functional>

// What a page may answer to the tab control.
class TabPage {
public:
    virtual ~TabPage() = default;
    // False keeps the page shown (after telling the user why).
    virtual bool mayLeavePage() { return true; }
    // Entries on the page that closing its window without saving would lose.
    virtual bool hasUnsavedChanges() const { return false; }
};

class VeltoTabWidget : public QTabWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*(QWidget* parent)>;

    explicit VeltoTabWidget(QWidget* parent = nullptr);

    int addLazyPage(const QString& caption, PageFactory factory);
    // A page described by a row of the window: made at once or when its tab
    // is selected, and, when `dropWhenLeft`, dropped again when its tab is
    // left (only the pages asked for and the page shown then exist). `made`
    // runs for every page made for the row.
    struct PageRow {
        QString name;
        QString caption;
        bool createAtOpen = false;
        PageFactory factory;
        std::function<void(QWidget* page)> made;
        bool dropWhenLeft = false;
    };
    int addPageRow(const PageRow& row);
    int indexOfPage(const QString& name) const;
    // The page of a tab once built, else null.
    QWidget* builtPage(int index) const;
    // Gives tabs their icons (tab index, icon; a null icon takes it away):
    // the tab bar lays its tabs out once for the lot, not once per icon.
    void setTabIcons(const QList<std::pair<int, QIcon>>& icons);
    // Selects a tab when the page shown lets go; false when refused.
    bool selectTab(int index);
    // Whether the page shown may be left now.
    bool mayLeaveCurrent();
    // Whether the page shown holds entries not stored yet.
    bool currentHasUnsavedChanges() const;
    // A question of the window asked first when another tab is selected
    // (with the index of the tab shown); false keeps the tab shown.
    void setLeaveCheck(std::function<bool(int index)> check) { m_leaveCheck = std::move(check); }

Q_SIGNALS:
    void pageBuilt(int index, QWidget* page);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build(int index);
    void drop(int index);
    void changed(int index);
    QList<PageFactory> m_factories;
    QList<QWidget*> m_pages; // built pages, null until built
    QList<PageRow> m_rows;   // rows of addPageRow (empty name for lazy pages)
    int m_shown = -1;
    std::function<bool(int)> m_leaveCheck;
};
