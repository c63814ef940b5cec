/*
 * Judges a typed date and, when the edit is left for another control of the same form, tells the
 * user and takes the focus back. The edit first gets a message from problem(), where an empty text
 * means nothing is wrong, then hands it to refuseOnLeaving with an emptying step if the date
 * cannot be stored.
 */
#include "controls/DateEntryCheck.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "controls/RefusedEntry.h"
#include "core/Glt.h"
#include "core/MessageBox.h"

namespace dateentry {

namespace {

// The window or work-area window the edit is part of.
QWidget* formOf(QWidget* widget)
{
    // Inside a work area a QMdiSubWindow is not a top-level window, so it is tested for by type;
    // otherwise two sub-windows would count as one form.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w))
            return w;
    return nullptr;
}

} // namespace

bool storable(const QDate& date)
{
    // Both ends are included. A null date sorts before every real one and so is not storable,
    // which is why callers test isValid() first.
    return date >= QDate(1753, 1, 1) && date <= QDate(7900, 12, 31);
}

QString impossibleText(const QString& typed)
{
    return GLT({QStringLiteral("Μη αποδεκτή ημερομηνία : ") + typed, QStringLiteral("Invalid date : ") + typed,
                QStringLiteral("Geçersiz tarih : ") + typed});
}

QString outOfRangeText(const QString& typed)
{
    return GLT({QStringLiteral("Η ημερομηνία πρέπει να είναι από 01-01-1753 έως 31-12-7900 : ") + typed,
                QStringLiteral("The date must lie between 01-01-1753 and 31-12-7900 : ") + typed,
                QStringLiteral("Tarih 01-01-1753 ile 31-12-7900 arasında olmalıdır : ") + typed});
}

QString problem(const QString& typed, const QDate& date, bool exists)
{
    if (!exists)
        return impossibleText(typed);
    if (date.isValid() && !storable(date))
        return outOfRangeText(typed);
    return {};
}

bool unstorable(const QDate& date, bool exists)
{
    return exists && date.isValid() && !storable(date);
}

bool refuseOnLeaving(QLineEdit* edit, const QString& problem, const std::function<void()>& empty)
{
    if (!edit || problem.isEmpty() || edit->isReadOnly() || !edit->isEnabled())
        return false;
    QWidget* form = formOf(edit);
    QWidget* now = QApplication::focusWidget();
    // No focus widget, or one outside the form, means the user went elsewhere, so nothing is
    // refused.
    if (!form || !form->isVisible() || !now || now == edit || !form->isAncestorOf(now))
        return false;
    // Giving up the form is no reason to correct it first.
    if (now->objectName().compare(QLatin1String("CANCELBUTTON"), Qt::CaseInsensitive) == 0)
        return false;
    // Never stored, and never left standing to be stored later.
    if (empty)
        empty();
    // The text was composed before the edit was emptied, so it still shows what was typed.
    VELTOWARNINGBOX(problem);
    if (edit->isVisible() && form->isVisible())
        takeBackRefusedEntry(edit);
    return true;
}

} // namespace dateentry
