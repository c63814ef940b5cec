// The twelve pages of the patient window: which exist, in which order, when
// they are made; the tab marks; what must happen before a page is left or the
// window closes.
#include <QLabel>
#include <QMetaMethod>
#include <QVBoxLayout>

#include "core/ClassRegistry.h"
#include "core/Glt.h"
#include "framework/SqlPageWindow.h"
#include "patients/PatientWindow.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "sql/SqlConnection.h"
#include "sql/SqlExecute.h"

namespace {

// When a page is made: with the window (the page shown first); when its tab
// is first shown, then kept (the other identity pages, whose entries belong
// to the window's row until it is saved); or each time its tab is shown.
enum class Made { WithWindow, FirstShownKept, EachShow };

struct PageRow {
    const char* pageClass;
    const char* greek;
    const char* english;
    Made made;
    const char* table; // the rows behind the tab's mark, or none
};

constexpr PageRow PAGE_ROWS[] = {
    {"TABCONTROLASTHENID", "ID", "ID", Made::WithWindow, nullptr},
    {"TABCONTROLID2", "ID2", "ID2", Made::FirstShownKept, nullptr},
    {"TABCONTROLID3", "ID3", "ID3", Made::FirstShownKept, nullptr},
    {"TABCONTROLAJENDA", "Ραντεβού", "Appointments", Made::EachShow, "Ajenda"},
    {"TABCONTROLDOCUMENTS", "Εγγραφα", "Documents", Made::EachShow, "Documents"},
    {"TABCONTROLCURE", "Θεραπεία", "Treatment", Made::EachShow, "Cure"},
    {"TABCONTROLEXETAS", "Εξετάσεις", "Examinations", Made::EachShow, "Exetas"},
    {"TABCONTROLKLINEIK", "Κλινική Εικόνα", "Clinical Picture", Made::EachShow, "KlPict"},
    {"TCOFTHALM", "Οφθαλμοπάθεια", "Eye Disease", Made::EachShow, "Oftalm"},
    {"TABCONTROLNEFR", "Νεφροπάθεια", "Kidney Disease", Made::EachShow, "Nefro"},
    {"TABCONTROLNEURO", "Νευροπάθεια", "Nerve Disease", Made::EachShow, "Neuro"},
    {"TABCONTROLMACAGIA", "Μακροαγγειοπάθεια", "Large-Vessel Disease", Made::EachShow, "Agia"},
};

bool isPage(const QString& page, std::initializer_list<const char*> classes)
{
    for (const char* name : classes)
        if (page.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The pages whose visit is saved when they are left, and those of them whose
// values must pass their ranges first.
bool savedOnLeaving(const QString& page)
{
    return isPage(page, {"TABCONTROLCURE", "TCOFTHALM", "TABCONTROLNEFR", "TABCONTROLNEURO", "TABCONTROLMACAGIA"});
}
bool validatedPage(const QString& page)
{
    return isPage(page, {"TABCONTROLEXETAS", "TABCONTROLKLINEIK"});
}

// Runs a page operation without arguments by name; false only when the
// operation exists, gives a logical, and gives false.
bool callPage(QWidget* page, const char* method)
{
    if (!page)
        return true;
    const int index = page->metaObject()->indexOfMethod(QByteArray(method) + "()");
    if (index < 0)
        return true;
    const QMetaMethod call = page->metaObject()->method(index);
    if (call.returnType() == QMetaType::Bool) {
        bool answer = true;
        call.invoke(page, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
        return answer;
    }
    call.invoke(page, Qt::DirectConnection);
    return true;
}

void focusHistory(QWidget* page)
{
    if (QWidget* list = page ? page->findChild<QWidget*>(QStringLiteral("ODCLIST")) : nullptr)
        list->setFocus();
}

} // namespace

QString DWASTHEN::markTable(const QString& page)
{
    for (const PageRow& row : PAGE_ROWS)
        if (row.table && page.compare(QLatin1String(row.pageClass), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row.table);
    return {};
}

void DWASTHEN::TABSETINFO()
{
    STABCONTROL = QStringLiteral("TCASTHEN");
    LTABBOLDCAPTIONS = false;
    LTABSHOWCHECKS = true;
    ATABINFO.clear();
    for (const PageRow& row : PAGE_ROWS) {
        const QString pageClass = QString::fromLatin1(row.pageClass);
        const QStringList caption{QString::fromUtf8(row.greek), QString::fromLatin1(row.english),
                                  QString::fromLatin1(row.english)};
        // Rows of the pages with rows of their own refer to the patient: the
        // new patient is written before such a page is made.
        const bool needsRow = row.table != nullptr;
        TabInfoRow info;
        info.name = pageClass;
        info.caption = caption;
        info.createAtOpen = row.made == Made::WithWindow;
        info.factory = [this, pageClass, caption, needsRow](QWidget* parent) {
            return makePage(pageClass, caption, needsRow, parent);
        };
        if (row.made == Made::FirstShownKept) {
            info.keepOnceMade = true;
            info.made = [this](QWidget* page) { identityPageMade(page); };
        }
        ATABINFO.append(info);
    }
}

QWidget* DWASTHEN::makePage(const QString& pageClass, const QStringList& caption, bool needsRow, QWidget* parent)
{
    const auto emptyPage = [&] {
        auto* page = new QWidget(parent);
        page->setObjectName(pageClass);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(GLT(caption), page), 0, Qt::AlignCenter);
        return page;
    };
    if (needsRow && NUSERACTION == 1 && !m_rowInserted) {
        PRECOMMIT();
        if (!m_controls.validate() || !insertNewRow())
            return emptyPage();
    }
    QObject* made = ClassRegistry::contains(pageClass) ? ClassRegistry::create(pageClass, this) : nullptr;
    auto* page = qobject_cast<QWidget*>(made);
    if (!page) {
        delete made;
        return emptyPage();
    }
    if (auto* detail = qobject_cast<VELTOSQLPAGEWINDOW*>(page))
        detail->setRecordWindow(this);
    if (page->objectName().isEmpty())
        page->setObjectName(pageClass);
    page->setParent(parent);
    return page;
}

QList<bool> DWASTHEN::tablesWithRows(const QStringList& tables)
{
    QList<bool> hasRows(tables.size(), false);
    odbc::Connection* connection = appSqlConnection();
    // A new patient not yet written has no rows anywhere.
    if (tables.isEmpty() || !connection || !connection->isOpen() || (NUSERACTION == 1 && !m_rowInserted))
        return hasRows;
    // One statement whatever the number of tables: a count of each, side by side.
    QStringList counts;
    QVariantList codes;
    for (const QString& table : tables) {
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE ACode = ?)").arg(table);
        codes << XKEYFIELDVALUE;
    }
    const QString sql = QStringLiteral("SELECT ") + counts.join(QStringLiteral(", "));
    odbc::Statement count(*connection);
    if (!count.execute(sql, codes)) {
        const odbc::Error error = count.lastError();
        connection->finishImplicit(false);
        reportSqlFailure(error, sql, true);
        return hasRows;
    }
    if (count.next())
        for (int i = 0; i < tables.size(); ++i)
            hasRows[i] = count.getInt64(i) > 0;
    count.closeCursor();
    connection->finishImplicit(true);
    return hasRows;
}

bool DWASTHEN::TABSETPAGEIMAGE(const QString& page)
{
    const QString table = markTable(page);
    if (table.isEmpty())
        return false;
    const bool hasRows = tablesWithRows({table}).constFirst();
    TABSETIMAGE(page, hasRows ? 1 : 0);
    return hasRows;
}

void DWASTHEN::TABSETALLPAGEIMAGES()
{
    QStringList pages;
    QStringList tables;
    for (const PageRow& row : PAGE_ROWS)
        if (row.table) {
            pages << QString::fromLatin1(row.pageClass);
            tables << QString::fromLatin1(row.table);
        }
    const QList<bool> hasRows = tablesWithRows(tables);
    QList<std::pair<QString, int>> marks;
    for (int i = 0; i < pages.size(); ++i)
        marks.append({pages.at(i), hasRows.at(i) ? 1 : 0});
    TABSETIMAGES(marks);
}

bool DWASTHEN::TABSELECTIONCHANGING(const QString& page)
{
    if (!savedOnLeaving(page) && !validatedPage(page))
        return true;
    QWidget* shown = TABPAGE(page);
    focusHistory(shown);
    // The treatment and disease pages save whatever their OK answers; the
    // examinations and clinical picture keep the tab while a value is refused.
    const bool saved = callPage(shown, "OKBUTTON");
    return saved || !validatedPage(page);
}

bool DWASTHEN::QUERYCLOSE()
{
    // Values are tested only for a close that saves: Cancel and Exit never
    // stop on a refused value.
    if (LALLOWOPENWINDOW && LACCEPTCHANGES && validatedPage(TABSELECTED())) {
        QWidget* shown = TABPAGE(TABSELECTED());
        if (!callPage(shown, "DATAVALIDATION"))
            return false;
        focusHistory(shown);
    }
    if (!LALLOWOPENWINDOW || NUSERACTION == 3)
        return VELTOSQLMAINWINDOW::QUERYCLOSE();
    if (LACCEPTCHANGES) {
        PRECOMMIT();
        if (NUSERACTION == 1 && !m_rowInserted && !insertNewRow(true))
            return false;
        return VELTOSQLMAINWINDOW::QUERYCLOSE();
    }
    if (NUSERACTION == 1 && !m_rowInserted) {
        // Nothing was written: the base asks about the entries as for an
        // edit, and there is no row to delete.
        NUSERACTION = 2;
        const bool leave = VELTOSQLMAINWINDOW::QUERYCLOSE();
        NUSERACTION = 1;
        return leave;
    }
    return VELTOSQLMAINWINDOW::QUERYCLOSE();
}
