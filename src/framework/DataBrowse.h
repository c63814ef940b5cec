// A find window's or page's list as a sub-window with a data browser: a
// double click in the list edits the current row in the window the list
// belongs to (its owner, else its owner's owner), DBF or SQL.
#pragma once

#include <QPointer>
#include <QTableView>
#include <QWidget>

class VELTODATABROWSE_BROWSER;

class VELTODATABROWSE : public QWidget {
    Q_OBJECT
public:
    // `owner`: the window the list belongs to (also the widget parent).
    explicit VELTODATABROWSE(QWidget* owner = nullptr);
    VELTODATABROWSE_BROWSER* BROWSER() const { return m_browser; }
    QWidget* owner() const { return m_owner; }
    virtual void MOUSEBUTTONDOUBLECLICK();

protected:
    // Calls EDITBUTTON of a find window or page; false for anything else.
    static bool editIn(QObject* window);
    static QObject* ownerOf(QObject* object);

private:
    QPointer<QWidget> m_owner;
    VELTODATABROWSE_BROWSER* m_browser = nullptr;
};

// The variant whose find window is two owners up.
class VELTODATABROWSEOWNER : public VELTODATABROWSE {
    Q_OBJECT
public:
    using VELTODATABROWSE::VELTODATABROWSE;
    void MOUSEBUTTONDOUBLECLICK() override;
};

class VELTODATABROWSE_BROWSER : public QTableView {
    Q_OBJECT
public:
    explicit VELTODATABROWSE_BROWSER(VELTODATABROWSE* owner);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    VELTODATABROWSE* m_owner;
};
