// DWFINDVALUES: the list of the value ranges (table FiValues), searched by the
// beginning of a range's label. Edit opens the range in DWMAINVALUES; the menu's
// New and Delete act as in every find window. The shell keeps the one open list.
#pragma once

#include "framework/SqlFindWindow.h"

class ASTHENFINDBROWSER;

class DWFINDVALUES : public VELTOSQLFINDWINDOW {
    Q_OBJECT
public:
    explicit DWFINDVALUES(QWidget* owner = nullptr);

    void PREPAREDATABROWSER() override;

    // The search text (the window's field SF_NAME; it names no column).
    QString SF_NAME() const;
    void setSF_NAME(const QString& text);

private:
    void buildSearchRow();

    ASTHENFINDBROWSER* m_list = nullptr;
};
