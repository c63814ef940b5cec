// Fixture of the tree-and-list window tests: a small hierarchical code table
// (codes 01, 01.01, 01.01.001: widths 2, 5 and 9 with "." between levels) on
// the test's SQL data source or as a DBF file, the record windows of its rows,
// and a creator window that hosts the split window and answers its call-backs.
#pragma once

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "framework/DbfRecordWindow.h"
#include "framework/DbfServer.h"
#include "framework/SqlRecordWindow.h"
#include "lookup/splitwindow/SplitWindow.h"
#include "menus/controls/TreeAndListViews.h"

// The record window of a code (SQL): code and description.
class DWSPLITFIXCODE : public VELTOSQLMAINWINDOW {
    Q_OBJECT
public:
    explicit DWSPLITFIXCODE(QWidget* owner = nullptr);
};

// The DBF table of the codes: order 1 by ID, order 2 by code.
class DTSPLITFIXCODES : public VELTODBSERVER {
    Q_OBJECT
public:
    explicit DTSPLITFIXCODES(QObject* owner = nullptr);
    static QString path();
    static void create(); // a new empty file in the test's folder
};

class DWSPLITFIXDBFCODE : public VELTOMAINWINDOW {
    Q_OBJECT
public:
    explicit DWSPLITFIXDBFCODE(QWidget* owner = nullptr);
    VELTODBSERVER* makeTable() override { return new DTSPLITFIXCODES; }
};

// The window that creates the split window: its delete and selection checks
// refuse the IDs listed, its OK ends the split window when asked to.
class SplitFixtureCreator : public QWidget {
    Q_OBJECT
public:
    explicit SplitFixtureCreator(QWidget* parent = nullptr);
    QWidget* area() const { return m_area; }
    QPushButton* button(const char* name) const;

    QSet<qint64> refuseDelete;
    QSet<qint64> refuseSelect;
    int okCalls = 0;
    int treeDoubleClicks = 0;
    bool endOnOk = false;
    QPointer<VELTOSPLITWINDOW> split;

    Q_INVOKABLE bool CANBEDELETED(qint64 id, const QString& code);
    Q_INVOKABLE bool CANBESELECTED(qint64 id, const QString& code);
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void ONTREEDOUBLECLICK() { ++treeDoubleClicks; }
    // Adds "Generate" before the popup's Edit (tree) or New (list) item.
    Q_INVOKABLE void POPUPCUSTOMIZE(const QString& which, QObject* popup);
    // Keeps "Generate" in step with the popup's Edit item.
    Q_INVOKABLE void POPUPCONTROLITEMS(const QString& which, QObject* popup, bool enable);
    Q_INVOKABLE void GENERATE() { ++generated; }
    bool customizeOn = false;
    int generated = 0;
    QStringList customized;

private:
    QWidget* m_area;
};

// One row of the fixture table.
struct FixtureCode {
    const char* code;
    const char* name;
};

// What the tests share: the parameters of the table, opening the window in an
// MDI area, and the user's moves on it.
class SplitWindowDriver {
public:
    virtual ~SplitWindowDriver() = default;

    std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> parameters(bool sql) const;
    VELTOSPLITWINDOW* open(std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> params);
    void closeAll();

    // The tree as "code|description" per item (the top item as its caption),
    // each indented by two blanks per level, in tree order.
    static QStringList treeLines(const VELTOSPLITWINDOW* split);
    // The codes the list shows, in order.
    static QStringList listCodes(VELTOSPLITWINDOW* split);
    // Clicks the tree item of a code (the top item for "").
    static void clickItem(VELTOSPLITWINDOW* split, const QString& code);
    static void clickListRow(VELTOSPLITWINDOW* split, int row,
                             Qt::KeyboardModifiers modifiers = {});
    // Chooses a popup command as the user does (false when it is disabled).
    static bool choose(VELTOMENU* popup, const char* command);
    static bool enabled(VELTOMENU* popup, const char* command);
    // The record window the split window opened last.
    QWidget* recordWindow() const;
    static void type(QWidget* window, const char* name, const QString& text);
    static void click(QWidget* window, const char* button);

    std::unique_ptr<QMdiArea> mdi;
    QPointer<SplitFixtureCreator> creator;
    bool creatorCustomizes = false; // the next creator adds its popup items
};
