/*
 * Builds the version news dialog from its resource and fills its list from the global
 * AppVersionNews. The constructor only finds the controls and connects the button; the texts,
 * columns and rows come from POSTINIT, which has to run before the dialog is shown.
 */
#include "update/VersionNewsList.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "gui/DialogResource.h"

NEWSDIALOGWINDOW::NEWSDIALOGWINDOW(QWidget* owner) : QDialog(owner)
{
    DialogResource::build(this, QStringLiteral("NewsDialogWindow"));
    // The controls are looked up by their resource names, so this has to follow the build.
    m_list = DialogResource::control<QTreeWidget>(this, QStringLiteral("LIST"));
    auto* cancel = DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"));
    connect(cancel, &QPushButton::clicked, this, &NEWSDIALOGWINDOW::CANCELBUTTON);
}

void NEWSDIALOGWINDOW::POSTINIT()
{
    if (GLFORCEENGLISH) {
        setWindowTitle(QStringLiteral("What's New In Version..."));
        DialogResource::control<QPushButton>(this, QStringLiteral("CANCELBUTTON"))->setText(QStringLiteral("Cancel"));
    }
    SETLISTIMAGEANDSTYLE();
    SETLISTCOLUMNS();
    SETLISTROWS();
    m_list->setFocus();
}

void NEWSDIALOGWINDOW::SETLISTIMAGEANDSTYLE()
{
    // Full-row selection with grid lines between the columns.
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(mid); "
                                         "border-bottom: 1px solid palette(mid); }"));
}

void NEWSDIALOGWINDOW::SETLISTCOLUMNS()
{
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({greekOrEnglish(QStringLiteral("Ημερομηνία"), QStringLiteral("Date")),
                             greekOrEnglish(QStringLiteral("Τίτλος"), QStringLiteral("Title")),
                             QStringLiteral("Version")});
    m_list->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // Widths in characters.
    const int character = QFontMetrics(m_list->font()).averageCharWidth();
    // Two characters are added to each as margin: with an average width of 7 pixels the title
    // column gets (40 + 2) * 7 = 294.
    const int widths[] = {8, 40, 6};
    for (int column = 0; column < 3; ++column)
        m_list->setColumnWidth(column, (widths[column] + 2) * character);
}

void NEWSDIALOGWINDOW::SETLISTROWS()
{
    m_list->clear();
    // Walks backwards to put the newest row on top; the index is signed, so an empty array starts
    // at -1 and adds nothing.
    for (qsizetype i = AppVersionNews.size() - 1; i >= 0; --i) {
        const QStringList& news = AppVersionNews.at(i);
        // value() gives an empty text where a row has fewer than three elements, while at() would
        // require them.
        auto* item = new QTreeWidgetItem(m_list, {news.value(0), news.value(1), news.value(2)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // True on the first pass only, so the newest entry starts out selected.
        if (i == AppVersionNews.size() - 1) {
            m_list->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

void NEWSDIALOGWINDOW::CANCELBUTTON()
{
    // The dialog ends with the result Accepted, despite the button's name.
    accept();
}

TOLVARIN_REGISTER_CLASS(NEWSDIALOGWINDOW, QDialog, QWidget)
