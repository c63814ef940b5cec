/*
 * Reads a statement trace file into m_rows and shows it in a table that can be narrowed by date,
 * time of day and text. Loading reads the file anew, drops what the filter rejects, sorts by start
 * time and fills the table; searching only hides or shows table rows. Both build their Filter from
 * the same edits through currentFilter(), so a search cannot bring back a row the last load left
 * out. Table row i stands for m_rows[i]: sorting the table itself, or changing m_rows without
 * refilling the table, would hide the wrong rows.
 */
#include "support/TraceDataViewer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "core/MessageBox.h"

namespace {

const QString kDateForm = QStringLiteral("dd-MM-yyyy");
const QStringList kColumns{QStringLiteral("StartTime"), QStringLiteral("EndTime"),
                           QStringLiteral("ServerName"), QStringLiteral("HostName"),
                           QStringLiteral("ApplicationName"), QStringLiteral("SPID"),
                           QStringLiteral("Type"), QStringLiteral("TextData")};

QString shown(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) : QString();
}

QString typeOf(const QString& text)
{
    // Leading blanks and letter case do not matter: "  update x" gives "UPD", while a SELECT or an
    // EXEC gives an empty type.
    const QString head = text.trimmed().left(3).toUpper();
    return head == QLatin1String("INS") || head == QLatin1String("UPD") || head == QLatin1String("DEL")
               ? head
               : QString();
}

} // namespace

struct DDTRACEDATA::Filter {
    QDate from, upTo;
    QString fromTime, upToTime, text;

    // Date and time of day are separate tests, not one span: 01-03 to 03-03 with 09:00 to 10:00
    // passes that hour on each of the three days.
    bool passes(const statementtrace::Event& event) const
    {
        // A row without a start time has an empty date, before every date.
        const QDate date = event.started.date();
        const QString hhmm = event.started.isValid() ? event.started.toString(QStringLiteral("HH:mm")) : QString();
        if (from.isValid() && (!date.isValid() || date < from))
            return false;
        if (upTo.isValid() && date.isValid() && date > upTo)
            return false;
        // Two-digit hours and minutes sort as text in time order, "09:30" before "10:00". The
        // empty text of a row without a start sorts first, so it fails a lower limit and passes an
        // upper one.
        if (!fromTime.isEmpty() && hhmm < fromTime)
            return false;
        // Seconds are cut off, so a statement of 10:00:45 still passes an upper limit of 10:00.
        if (!upToTime.isEmpty() && hhmm > upToTime)
            return false;
        return text.isEmpty() || event.text.toUpper().contains(text);
    }
};

// Only builds the window; the file is not read until the load button is pressed. The filter edits
// are created on the dialog and move into the group box when its layout takes them.
DDTRACEDATA::DDTRACEDATA(QWidget* owner, const QString& traceFilePath)
    : QDialog(owner), CTRACEFILENAME(traceFilePath)
{
    setWindowTitle(QStringLiteral("Πληροφορίες Trace"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    fromDate = edit("FROMDATE");
    upToDate = edit("UPTODATE");
    fromTime = edit("FROMTIME");
    upToTime = edit("UPTOTIME");
    textData = edit("TextData");
    for (QLineEdit* e : {fromDate, upToDate})
        e->setPlaceholderText(QStringLiteral("ηη-μμ-εεεε"));
    for (QLineEdit* e : {fromTime, upToTime})
        e->setPlaceholderText(QStringLiteral("ωω:λλ"));
    recordsLoaded = edit("RECORDSLOADED");
    recordsLoaded->setReadOnly(true);
    recordsLoaded->setAlignment(Qt::AlignRight);
    includeCursor = new QCheckBox(QStringLiteral("Include Exec sp_Cursor"), this);
    includeCursor->setObjectName(QStringLiteral("Check_Include_ExecSpCursor"));
    multiline = new QCheckBox(QStringLiteral("Multiline View"), this);
    multiline->setObjectName(QStringLiteral("MULTILINE"));
    list = new QTableWidget(0, int(kColumns.size()), this);
    list->setObjectName(QStringLiteral("List"));
    list->setHorizontalHeaderLabels(kColumns);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->horizontalHeader()->setStretchLastSection(true);

    auto* filters = new QGroupBox(QStringLiteral("Φίλτρα"), this);
    filters->setObjectName(QStringLiteral("GROUPBOXFILTER"));
    auto* fl = new QGridLayout(filters);
    fl->addWidget(new QLabel(QStringLiteral("Start Date"), filters), 0, 0);
    fl->addWidget(fromDate, 0, 1);
    fl->addWidget(upToDate, 0, 2);
    fl->addWidget(new QLabel(QStringLiteral("Start Time"), filters), 0, 3);
    fl->addWidget(fromTime, 0, 4);
    fl->addWidget(upToTime, 0, 5);
    fl->addWidget(new QLabel(QStringLiteral("Text Data"), filters), 1, 0);
    fl->addWidget(textData, 1, 1, 1, 2);
    int column = 3;
    for (const QString& word : {QStringLiteral("Insert"), QStringLiteral("Update"), QStringLiteral("Delete")}) {
        // "Insert" becomes the object name "INSERTFILTERBUTTON". The temporary byte array lives
        // until the end of this statement, long enough for button() to copy the name.
        QPushButton* quick = button(word, QStringLiteral("%1FILTERBUTTON").arg(word.toUpper()).toLatin1().constData());
        fl->addWidget(quick, 1, column++);
        connect(quick, &QPushButton::clicked, this, [this, word] { QUICKFILTER(word.toUpper()); });
    }

    QPushButton* load = button(QStringLiteral("Load Trace Data"), "LOADTRACEDATABUTTON");
    QFont bold = load->font();
    bold.setBold(true);
    load->setFont(bold);
    QPushButton* search = button(QStringLiteral("Search"), "SEARCHBUTTON");
    search->setFont(bold);
    // Enter typed in a filter edit therefore searches the loaded rows and does not read the file
    // again.
    search->setDefault(true);
    QPushButton* clear = button(QStringLiteral("Καθάρισμα"), "CLEARFILTERBUTTON");
    QPushButton* exit = button(QStringLiteral("Εξοδος"), "CANCELBUTTON");

    auto* layout = new QGridLayout(this);
    layout->addWidget(filters, 0, 0, 3, 1);
    layout->addWidget(load, 0, 1);
    layout->addWidget(includeCursor, 1, 1);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Records"), this));
    count->addWidget(recordsLoaded);
    layout->addLayout(count, 2, 1);
    layout->addWidget(search, 0, 2);
    layout->addWidget(clear, 1, 2);
    layout->addWidget(multiline, 2, 2);
    layout->addWidget(list, 3, 0, 1, 3);
    layout->addWidget(exit, 4, 2);
    layout->setRowStretch(3, 1);
    resize(1000, 600);

    connect(load, &QPushButton::clicked, this, &DDTRACEDATA::LOADTRACEDATABUTTON);
    connect(search, &QPushButton::clicked, this, &DDTRACEDATA::SEARCHBUTTON);
    connect(clear, &QPushButton::clicked, this, &DDTRACEDATA::CLEARFILTERBUTTON);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(multiline, &QCheckBox::toggled, this, &DDTRACEDATA::CONTROLMULTILINEVIEW);
    // The toggled signal does not come for the box's initial state, so the row heights are set
    // once by hand.
    CONTROLMULTILINEVIEW();
}

// An empty field is valid and means no limit. A field that cannot be read sets *valid to false;
// one message covers them all, and the callers then stop before changing anything.
DDTRACEDATA::Filter DDTRACEDATA::currentFilter(bool* valid) const
{
    Filter filter;
    *valid = true;
    auto date = [valid](QLineEdit* edit) {
        const QString text = edit->text().trimmed();
        const QDate value = QDate::fromString(text, kDateForm);
        if (!text.isEmpty() && !value.isValid())
            *valid = false;
        return value;
    };
    auto time = [valid](QLineEdit* edit) {
        const QString text = edit->text().trimmed();
        if (!text.isEmpty() && !QTime::fromString(text, QStringLiteral("HH:mm")).isValid())
            *valid = false;
        return text;
    };
    filter.from = date(fromDate);
    filter.upTo = date(upToDate);
    filter.fromTime = time(fromTime);
    filter.upToTime = time(upToTime);
    // In upper case because passes() looks for it in the upper-cased statement, which makes the
    // search ignore letter case.
    filter.text = textData->text().trimmed().toUpper();
    if (!*valid)
        MSGBOX(QStringLiteral("Προσοχή!"),
               QStringLiteral("Οι ημερομηνίες γράφονται ηη-μμ-εεεε και οι ώρες ωω:λλ."),
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    return filter;
}

void DDTRACEDATA::LOADTRACEDATABUTTON()
{
    bool valid = false;
    const Filter filter = currentFilter(&valid);
    if (!valid)
        return;
    // Emptied before reading, so rows of an earlier load never stay behind. After a read error the
    // method goes on and lists whatever events it was given, possibly none.
    m_rows.clear();
    NRECORDSLOADED = 0;
    QVector<statementtrace::Event> events;
    QString error;
    if (!statementtrace::read(CTRACEFILENAME, &events, &error))
        MSGBOX(QStringLiteral("Προσοχή!"),
               QStringLiteral("Το αρχείο ") + CTRACEFILENAME + QStringLiteral(" δεν διαβάζεται:") + CR + error,
               QStringLiteral("!"), QStringLiteral("O"), 1, true);
    const bool withCursor = includeCursor->isChecked();
    for (const auto& event : std::as_const(events)) {
        // The compared prefix is 14 characters long, so longer names such as sp_cursoropen and
        // sp_cursorfetch are left out too.
        if (!withCursor && event.text.trimmed().left(14).toUpper() == QLatin1String("EXEC SP_CURSOR"))
            continue;
        if (filter.passes(event))
            m_rows.append(event);
    }
    // The stable sort keeps statements with the same start time in the order in which they were
    // read.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const auto& a, const auto& b) { return a.started < b.started; });
    NRECORDSLOADED = int(m_rows.size());
    recordsLoaded->setText(QString::number(NRECORDSLOADED));
    list->setUpdatesEnabled(false);
    list->setRowCount(int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row) {
        const auto& event = m_rows.at(row);
        // The values follow the order of kColumns; the empty third one leaves ServerName blank.
        const QStringList values{shown(event.started), shown(event.ended), QString(), event.host,
                                 event.application, event.process, typeOf(event.text), event.text};
        for (int c = 0; c < values.size(); ++c)
            list->setItem(row, c, new QTableWidgetItem(values.at(c)));
    }
    list->setUpdatesEnabled(true);
    // Rows hidden by an earlier search keep that state by position, so it is set anew for the new
    // contents.
    SEARCHBUTTON();
}

void DDTRACEDATA::SEARCHBUTTON()
{
    bool valid = false;
    const Filter filter = currentFilter(&valid);
    if (!valid)
        return;
    for (int row = 0; row < m_rows.size(); ++row)
        list->setRowHidden(row, !filter.passes(m_rows.at(row)));
}

void DDTRACEDATA::CLEARFILTERBUTTON()
{
    for (QLineEdit* edit : {fromDate, upToDate, fromTime, upToTime, textData})
        edit->clear();
    SEARCHBUTTON();
}

// Replaces any text typed before. The word is found anywhere in a statement, not only at its
// start.
void DDTRACEDATA::QUICKFILTER(const QString& text)
{
    textData->setText(text);
    SEARCHBUTTON();
}

void DDTRACEDATA::CONTROLMULTILINEVIEW()
{
    const bool on = multiline->isChecked();
    list->setWordWrap(on);
    list->verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
    // A row grows to 15 text lines at most: with a line spacing of 16 pixels that is 240. The -1
    // puts the header's own limit back.
    list->verticalHeader()->setMaximumSectionSize(on ? list->fontMetrics().lineSpacing() * 15 : -1);
    list->doItemsLayout();
}
