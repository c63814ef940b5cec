// The patient window by Tab alone: on every page, Tab from the tab bar goes
// through the page and back to the tab bar without being held anywhere (a
// list of visits, a note), and reaches every field of the page in the order
// the page declares them; Shift+Tab goes the same way back.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ClinicalPageFixture.h"

namespace {

class PatientWindowTabOrder : public ClinicalPageFixture {
protected:
    // A field the user types into or ticks, as the window shows it now.
    static bool isField(const QWidget* w)
    {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            return false;
        if (auto* edit = qobject_cast<const QLineEdit*>(w))
            return !edit->isReadOnly() && !qobject_cast<const QComboBox*>(w->parentWidget()) &&
                   !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
        if (auto* memo = qobject_cast<const QPlainTextEdit*>(w))
            return !memo->isReadOnly();
        if (auto* rich = qobject_cast<const QTextEdit*>(w))
            return !rich->isReadOnly();
        return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w);
    }
    // Where the focus goes, key after key, from `start` until it is back there.
    static QList<QWidget*> walk(QWidget* start, bool forward)
    {
        QList<QWidget*> seen;
        start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        for (int step = 0; step < 400; ++step) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                break;
            if (forward)
                QTest::keyClick(focus, Qt::Key_Tab);
            else
                QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* now = QApplication::focusWidget();
            if (!now || now == start)
                break;
            seen << now;
        }
        return seen;
    }
    static QStringList names(const QList<QWidget*>& widgets)
    {
        QStringList out;
        for (const QWidget* w : widgets)
            out << w->objectName();
        return out;
    }
};

TEST_P(PatientWindowTabOrder, TabGoesThroughEveryPageAndReachesEveryFieldInItsOrder)
{
    const QList<std::pair<const char*, const char*>> visits = {
        {"Exetas", "ExDate"}, {"KlPict", "KDate"}, {"Oftalm", "ODate"}, {"Nefro", "NDate"},
        {"Neuro", "NeDate"},  {"Agia", "AgDate"},  {"Cure", "CDate"}};
    for (const auto& [table, date] : visits)
        run(QStringLiteral("INSERT INTO %1 (ACode, %2, %3Doctor) VALUES (?, '2024-03-01 00:00:00.000', 7)")
                .arg(QLatin1String(table), QLatin1String(date), QLatin1String(date).chopped(4)),
            {patient});
    openPage("TABCONTROLASTHENID");
    ASSERT_TRUE(window);
    QApplication::setActiveWindow(area.get());
    QTabBar* bar = window->tabs()->tabBar();
    for (const char* pageClass :
         {"TABCONTROLASTHENID", "TABCONTROLID2", "TABCONTROLID3", "TABCONTROLAJENDA", "TABCONTROLDOCUMENTS",
          "TABCONTROLCURE", "TABCONTROLEXETAS", "TABCONTROLKLINEIK", "TCOFTHALM", "TABCONTROLNEFR",
          "TABCONTROLNEURO", "TABCONTROLMACAGIA"}) {
        SCOPED_TRACE(pageClass);
        clickTab(pageClass);
        QApplication::processEvents();
        QWidget* page = window->TABPAGE(QString::fromLatin1(pageClass));
        ASSERT_TRUE(page);

        // The page's fields in the order the page declares them.
        ControlTable& table = qobject_cast<VELTOSQLPAGEWINDOW*>(page) ? qobject_cast<VELTOSQLPAGEWINDOW*>(page)->controls()
                                                                      : window->controls();
        QList<QWidget*> declared;
        for (const ControlSpec& spec : table.specs())
            if (QWidget* w = table.widget(spec.name); w && page->isAncestorOf(w) && isField(w) && !declared.contains(w))
                declared << w;
        QList<QWidget*> fields;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (isField(w))
                fields << w;
        EXPECT_EQ(fields.size(), declared.size()) << "every field shown is one the page declares";

        const QList<QWidget*> forward = walk(bar, true);
        ASSERT_FALSE(forward.isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), bar)
            << "Tab comes round to the tab bar: " << names(forward).join(' ').left(600).toStdString();
        for (QWidget* field : std::as_const(fields))
            EXPECT_EQ(forward.count(field), 1) << field->objectName().toStdString() << " reached once by Tab";
        // The page is one stretch of the way, its own buttons included, from the tab bar on.
        qsizetype last = -1;
        for (qsizetype i = 0; i < forward.size(); ++i)
            if (page->isAncestorOf(forward.at(i)))
                last = i;
        for (qsizetype i = 0; i <= last; ++i)
            EXPECT_TRUE(page->isAncestorOf(forward.at(i)))
                << forward.at(i)->objectName().toStdString() << " comes between controls of the page";
        QList<QWidget*> inOrder;
        for (QWidget* w : forward)
            if (declared.contains(w))
                inOrder << w;
        EXPECT_EQ(names(inOrder), names(declared));

        const QList<QWidget*> backward = walk(bar, false);
        EXPECT_EQ(QApplication::focusWidget(), bar) << "Shift+Tab comes round to the tab bar";
        QList<QWidget*> back;
        for (QWidget* w : backward)
            if (declared.contains(w))
                back.prepend(w);
        EXPECT_EQ(names(back), names(declared)) << "Shift+Tab goes the same way back";
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, PatientWindowTabOrder, testing::ValuesIn(testenv::sqlDataSources()),
                         testenv::dataSourceTestName);

} // namespace
