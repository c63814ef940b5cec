/*
 * Builds a month picker from a dialog resource, sets it up from the date edit that opens it and
 * relays the calendar's callbacks. The caller constructs the dialog and calls openFor before
 * showing it; DSELECTED holds the answer afterwards. Holiday queries and right clicks go on to the
 * parent widget by method name through Qt's meta-object, so the parent needs no common base class,
 * only an invokable method with the exact signature.
 */
#include "controls/CalendarDialog.h"

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "core/PracticeTime.h"
#include "core/RuntimeDefaults.h"
#include "gui/DialogResource.h"

DLGPECALENDAR::DLGPECALENDAR(QWidget* owner) : QDialog(owner) {
    DialogResource::build(this, QStringLiteral("_dlgPECalendar"));
    setObjectName(QStringLiteral("_DLGPECALENDAR"));
    const QRect place = DialogResource::toPixels(QRect(1, 0, 150, 87), font());
    m_calendar = new PECALENDAR(this, place.size());
    m_calendar->setObjectName(QStringLiteral("CALENDAR"));
    m_calendar->move(place.topLeft());
    setWindowTitle(GLT(
        {QStringLiteral("Ημερολόγιο"), QStringLiteral("Calendar"), QStringLiteral("Calendar")}));
    m_calendar->setFocus();
}

void DLGPECALENDAR::openFor(QObject* dateEdit) {
    auto* edit = qobject_cast<RIGHTSLE*>(dateEdit);
    if (!edit)
        return;
    // Text that does not parse gives an invalid date, and the calendar then starts on the day of
    // practiceNow().
    const QDate start = parseAppDate(edit->displayText().trimmed());
    m_calendar->setCURRENTDATE(start.isValid() ? start : practiceNow().date());
    // Any other value leaves the calendar's own first weekday as it was.
    if (edit->FIRSTDAYOFTHEWEEK == 1 || edit->FIRSTDAYOFTHEWEEK == 2)
        m_calendar->setFIRSTDAYOFTHEWEEK(edit->FIRSTDAYOFTHEWEEK);
    if (edit->ODATERANGE && !edit->ODATERANGE->isEmpty())
        m_calendar->setDATERANGE(edit->ODATERANGE);
    if (!edit->AHOLIDAY.isEmpty())
        m_calendar->setHOLIDAY(edit->AHOLIDAY);
    // Directly under the edit, by its left edge (or its right edge).
    const QPoint corner =
        edit->LALIGNCALENDARLEFT ? edit->rect().bottomLeft() : edit->rect().bottomRight();
    // QRect's bottom lies inside the rectangle: for an edit 20 pixels high it is 19, so the added
    // pixel puts the dialog at 20, touching the edit without covering it.
    move(edit->mapToGlobal(corner + QPoint(0, 1)));
}

std::optional<QList<CalendarHoliday>> DLGPECALENDAR::ONMONTHYEARMOVE(const QDate& date) {
    QObject* owner = parentWidget();
    if (!owner || owner->metaObject()->indexOfMethod("ONMONTHYEARMOVE(QDate)") < 0)
        return std::nullopt;
    QVariant answer;
    QMetaObject::invokeMethod(owner, "ONMONTHYEARMOVE", Qt::DirectConnection,
                              Q_RETURN_ARG(QVariant, answer), Q_ARG(QDate, date));
    // No value means that the parent gave no list; an empty list is an answer of its own, a month
    // without holidays.
    if (answer.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    QList<CalendarHoliday> holidays;
    for (const QVariant& entry : answer.toList()) {
        const QVariantList fields = entry.toList();
        if (fields.isEmpty())
            continue;
        // value() past the end gives an empty variant, so an entry with a date alone gets an empty
        // tip and colour.
        holidays.append(
            {fields.value(0).toDate(), fields.value(1).toString(), fields.value(2).toString()});
    }
    return holidays;
}

void DLGPECALENDAR::ONHOLIDAYDATERIGHTCLICK(const QDate& date) {
    QObject* owner = parentWidget();
    if (owner && owner->metaObject()->indexOfMethod("ONHOLIDAYDATERIGHTCLICK(QObject*,QDate)") >= 0)
        QMetaObject::invokeMethod(owner, "ONHOLIDAYDATERIGHTCLICK", Qt::DirectConnection,
                                  Q_ARG(QObject*, this), Q_ARG(QDate, date));
}

void DLGPECALENDAR::calendarClosed(const QDate& chosen) {
    DSELECTED = chosen;
    done(chosen.isValid() ? QDialog::Accepted : QDialog::Rejected);
}

TOLVARIN_REGISTER_CLASS(DLGPECALENDAR, QDialog, QWidget)
