/*
 * Finds patients in Asthen by a list of codes, a second code or a name, and supplies the condition
 * and sort column for the base find window's list. The constructor sets the table, columns and
 * order keys, builds the filter edits and the grid, and then runs the base's POSTINIT. The edits
 * hold the search's only state: CREATEWHERE and CREATEORDERBY read them afresh by control name
 * through filterText. Names go through patientNameCondition, which compares folded text with the
 * folded form kept in the name index, so case and accents do not matter.
 */
#include "patients/PatientSearchWindow.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ClassRegistry.h"
#include "core/Globals.h"
#include "core/Glt.h"
#include "core/TextFunctions.h"
#include "framework/StandardMenu.h"
#include "grid/ArrayServer.h"
#include "menus/controls/HostedControls.h"
#include "model/TableDefs.h"
#include "sql/SqlCondition.h"
#include "sql/SqlConnection.h"
#include "sql/SqlDialect.h"
#include "sql/SqlLiterals.h"
#include "sql/SqlWhere.h"

TOLVARIN_REGISTER_CLASS(DWFINDASTHEN, VELTOSQLFINDWINDOW, QWidget)

namespace {

// The name index (Asthen_NameKey): the greek_upper() form, then the name, in
// byte order, the program's order of names.
QString nameKey()
{
    // The order's second key, the name itself, only settles ties between equal forms, so a prefix
    // test needs the first key alone.
    return appNameOrder(QStringLiteral("AOnepon")).first();
}

// The same seven fields stand in ACOLUMNS in the constructor, in the same order. A column added or
// moved here belongs there too.
GridProfile patientProfile()
{
    return {{QStringLiteral("Κωδ. Α"), QStringLiteral("ACode"), 6},
            {QStringLiteral("Κωδ. Β"), QStringLiteral("ACode2"), 8},
            {QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("AOnepon"), 30},
            {QStringLiteral("Πατρώνυμο"), QStringLiteral("AFather"), 10},
            {QStringLiteral("Διεύθυνση"), QStringLiteral("AAddress"), 25},
            {QStringLiteral("Τόπος"), QStringLiteral("ATopos"), 20},
            {QStringLiteral("Τηλέφωνο"), QStringLiteral("ATel1"), 19}};
}

// createColumnSpec hands over ownership of the spec; the shared pointer takes it, so the control
// specs can be copied freely.
std::shared_ptr<const FIELDSPEC> asthenSpec(const char* column)
{
    return std::shared_ptr<const FIELDSPEC>(createColumnSpec(QStringLiteral("ASTHEN"), QString::fromLatin1(column)));
}

} // namespace

void ASTHENFINDBROWSERSETUP(VELTOBBROWSER* grid)
{
    const GridProfile profile = patientProfile();
    QList<ArrayField> fields;
    for (const GridColumnProfile& column : profile)
        fields << ArrayField{column.field, QLatin1Char('C'), 10, 0};
    // PREPAREDATABROWSER runs this setup again on the same grid. Without the clearing, a second
    // call would leave fourteen sort entries instead of seven.
    grid->ASORT_INFO.clear();
    // Sort entries count columns from 1, the profile from 0: AOnepon, at index 2, gets number 3.
    for (int i = 0; i < profile.size(); ++i)
        grid->ASORT_INFO << GridSortInfo{i + 1, profile.at(i).field, {}};
    grid->SETDATAPROFILE(std::make_shared<VELTOARRAYSERVER>(fields), profile);
    grid->CAPTIONCLICKSORTENABLE();
}

// Blank input gives an empty condition, so an unused name filter restricts nothing.
FindCondition patientNameCondition(const QString& typed)
{
    FindCondition where;
    // Trimmed before the test for a blank: "ΠΑΠ " with a trailing blank is still one prefix, not a
    // surname with an empty first name.
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return where;
    const SqlDialect& dialect = appSqlDialect();
    if (!name.contains(QLatin1Char(' '))) {
        // The typed text is folded here because the indexed form is already folded; an unfolded
        // "παπ" would not match "ΠΑΠ".
        const SqlCondition prefix = dialect.startsWithIndexed(nameKey(), FULLGREEKUPPER(name));
        where.add(prefix.text(), prefix.params());
        return where;
    }
    // Both on the name index's columns alone: the first name is taken from
    // the indexed form, as greek_upper() maps each character alone and a
    // blank to itself (the form of the text after the first blank is the text
    // after the first blank of the form). Tested on the index's entries, no
    // form is computed again for each patient of the surname (tens of
    // microseconds each on PostgreSQL: a tenth of a second for a common
    // surname at 100,000 patients).
    const QString key = nameKey();
    // SPLITNAME counts the first name as part 1 and the surname as part 2, although the surname is
    // typed first. For "παπ γι" the surname prefix is "ΠΑΠ" and the first name pattern below is
    // "ΓΙ%".
    const SqlCondition surname = dialect.startsWithIndexed(key, FULLGREEKUPPER(SPLITNAME(name, 2).trimmed()));
    // The typed text is escaped before the closing % is added, so a % or _ from the user is
    // matched literally and only the last % is a wildcard.
    const SqlCondition firstName = SqlCondition::fixed(
        QStringLiteral("%1 LIKE ? ESCAPE '%2'")
            .arg(dialect.textAfterFirstBlank(key), QChar::fromLatin1(SQL_LIKE_ESCAPE_CHAR)),
        {sqlLikeEscaped(FULLGREEKUPPER(SPLITNAME(name, 1).trimmed())) + QLatin1Char('%')});
    // The order passed here is the one the list uses for names, so the condition and the sorting
    // rest on the same index. The brackets below keep the two tests together as one unit beside
    // the other filters.
    const SqlCondition both = dialect.onIndexEntries(QStringLiteral("Asthen"), appNameOrderBy(QStringLiteral("AOnepon")),
                                                     surname.andAlso(firstName));
    where.add(QStringLiteral("( ") + both.text() + QStringLiteral(" )"), both.params());
    return where;
}

DWFINDASTHEN::DWFINDASTHEN(QWidget* owner) : VELTOSQLFINDWINDOW(owner)
{
    setWindowTitle(GLT({QStringLiteral("Αρχείο Ασθενών"), QStringLiteral("Patients File"),
                        QStringLiteral("Hasta Dosyası")}));
    CTABLE = QStringLiteral("Asthen");
    STABLECLASS = QStringLiteral("ASTHEN");
    CKEYFIELDNAME = QStringLiteral("ACode");
    ACOLUMNS = {QStringLiteral("ACode"),    QStringLiteral("ACode2"), QStringLiteral("AOnepon"),
                QStringLiteral("AFather"),  QStringLiteral("AAddress"), QStringLiteral("ATopos"),
                QStringLiteral("ATel1")};
    SMAINWINDOWNAME = QStringLiteral("DWASTHEN");
    LLOCKSERVERS = false;
    LSEARCHATOPEN = false;
    LUSECUSTOMFILTERING = true;
    LUSECOLUMNCLICKSORT = true;
    // Names are listed in the order of the name index, which then serves a
    // page: their forms without case and accents, then the names themselves;
    // the other texts sorted by a caption in the same order of names.
    AORDERKEYS = appNameOrderKeys({QStringLiteral("AOnepon"), QStringLiteral("AFather"),
                                   QStringLiteral("AAddress"), QStringLiteral("ATopos")});
    ADYNAMICCONTROLS = {QStringLiteral("EditButton"), QStringLiteral("DeleteButton")};
    // A patient with history, appointments or documents is never deleted here.
    for (const char* table : {"Agia", "Cure", "Exetas", "KlPict", "Nefro", "Neuro", "Oftalm", "Ajenda", "Documents"})
        ADETAILINFORMATION.append({QString::fromLatin1(table), QStringLiteral("ACode"), {}});

    buildFilters();
    m_list = new ASTHENFINDBROWSER(this, QStringLiteral("LIST"));
    m_list->LREGISTRYMODE = true;
    setBrowser(m_list);
    ASTHENFINDBROWSERSETUP(m_list);
    setMENU(newStandardMenu(this));

    // PREPAREDATABROWSER and the filter methods of this class use m_list and the edits, so both
    // are made before the base's setup step can reach them.
    POSTINIT({});
    LMUTENOTFOUNDMESSAGE = false;
    // Captions are given in the order Greek, English, Turkish. A button that is not found by its
    // name is passed over.
    const QList<QPair<const char*, QStringList>> captions{
        {"NewButton", {QStringLiteral("Νέα Εγγραφή"), QStringLiteral("New Record"), QStringLiteral("Yeni Kayıt")}},
        {"EditButton", {QStringLiteral("Μεταβολή"), QStringLiteral("Edit"), QStringLiteral("Değiştir")}},
        {"DeleteButton", {QStringLiteral("Διαγραφή"), QStringLiteral("Delete"), QStringLiteral("Sil")}},
        {"CancelButton", {QStringLiteral("Εξοδος"), QStringLiteral("Exit"), QStringLiteral("Çıkış")}}};
    for (const auto& [name, caption] : captions)
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name)))
            button->setText(GLT(caption));
    if (auto* button = findChild<QPushButton*>(QStringLiteral("DeleteButton")))
        button->setToolTip(GLT({QStringLiteral("Διαγραφή Εγγραφής"), QStringLiteral("Delete Record")}));
    if (auto* view = findChild<QPushButton*>(QStringLiteral("ViewButton")))
        view->hide();
    SETFOCUSTOSEARCHCONTROL();
}

void DWFINDASTHEN::buildFilters()
{
    // The name and second code edits take the spec of their column. SF_CODE has none, as it holds
    // a list such as "1,3,5-9" and not a single code.
    const QList<ControlSpec> specs{
        {QStringLiteral("TXTNAME"), ControlKind::Label, {QStringLiteral("Ονοματεπώνυμο"), QStringLiteral("Name")}},
        {QStringLiteral("SF_NAME"), ControlKind::Text, {}, {}, asthenSpec("AOnepon")},
        {QStringLiteral("TXTCODE"), ControlKind::Label, {QStringLiteral("Κωδικός"), QStringLiteral("Code")}},
        {QStringLiteral("SF_CODE"), ControlKind::Text, {}},
        {QStringLiteral("TXTCODE2"), ControlKind::Label, {QStringLiteral("Κωδικός-2"), QStringLiteral("Code-2")}},
        {QStringLiteral("SF_CODE2"), ControlKind::Text, {}, {}, asthenSpec("ACode2")}};
    // Built by the control table, then placed side by side with their captions.
    QFormLayout scratch;
    controls().build(specs, m_body, &scratch);
    // Deleting a layout item does not delete its widget, so the labels and edits outlive the
    // scratch layout and can be placed in the grid below.
    while (scratch.count() > 0)
        delete scratch.takeAt(0);
    VELTOSETCODEFILTERTOOLIPTEXT(control(QStringLiteral("SF_CODE")));

    OSEARCHBUTTON = new QPushButton(GLT({QStringLiteral("Αναζήτηση >>>"), QStringLiteral("Search >>>")}), m_body);
    OSEARCHBUTTON->setObjectName(QStringLiteral("SEARCHBUTTON"));
    QFont bold = OSEARCHBUTTON->font();
    bold.setBold(true);
    OSEARCHBUTTON->setFont(bold);
    m_clear = new VELTODBIHYPERLINK(m_body);
    m_clear->setObjectName(QStringLiteral("HYPERCLEAR"));
    if (m_clear->VELTODBIHYPERLINKINIT())
        m_clear->VELTODEFAULTSETTINGS(GLFORCEENGLISH ? QStringLiteral("Clear") : QStringLiteral("Καθάρισμα"));
    connect(m_clear, &VELTODBIHYPERLINK::clicked, this, [this] { HYPERCLEARCLICK(); });

    auto* filters = new QGridLayout;
    // A further filter needs its specs above, a row here and a higher loop bound, and also its
    // part in SETINITIALFILTERVALUES, CREATEWHERE and CREATEORDERBY.
    const char* rows[][2] = {{"TXTNAME", "SF_NAME"}, {"TXTCODE", "SF_CODE"}, {"TXTCODE2", "SF_CODE2"}};
    for (int r = 0; r < 3; ++r) {
        filters->addWidget(control(QString::fromLatin1(rows[r][0])), r, 0);
        QWidget* edit = control(QString::fromLatin1(rows[r][1]));
        filters->addWidget(edit, r, 1);
        // Enter in a filter searches, as the search button is the default one.
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            connect(line, &QLineEdit::returnPressed, this, [this] { SEARCHBUTTON(); });
    }
    filters->addWidget(OSEARCHBUTTON, 0, 2);
    filters->addWidget(m_clear, 1, 2);
    // Only the column of the edits stretches; captions and buttons keep their width when the
    // window grows.
    filters->setColumnStretch(1, 1);
    m_form->addRow(filters);
}

// A name with no line edit behind it reads as empty text, which the callers take as a filter not
// filled in.
QString DWFINDASTHEN::filterText(const QString& name) const
{
    auto* edit = qobject_cast<QLineEdit*>(control(name));
    return edit ? edit->text() : QString();
}

void DWFINDASTHEN::setFilterText(const QString& name, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control(name)))
        edit->setText(text);
}

void DWFINDASTHEN::SETINITIALFILTERVALUES()
{
    for (const char* name : {"SF_CODE", "SF_CODE2", "SF_NAME"})
        setFilterText(QString::fromLatin1(name), QString());
}

void DWFINDASTHEN::PREPAREDATABROWSER()
{
    ASTHENFINDBROWSERSETUP(m_list);
}

void DWFINDASTHEN::EDITFOCUSCHANGE(QWidget* control, bool gotFocus)
{
    VELTOSQLFINDWINDOW::EDITFOCUSCHANGE(control, gotFocus);
    // The code list is shown normalised as soon as it is left.
    if (!gotFocus && control && control->objectName() == QLatin1String("SF_CODE")) {
        // A list of blanks only is left as typed; CREATEWHERE ignores it too.
        const QString codes = filterText(QStringLiteral("SF_CODE"));
        if (!codes.trimmed().isEmpty())
            setFilterText(QStringLiteral("SF_CODE"), VELTOCOMMASTRINGFIXRANGE(codes));
    }
}

FindCondition DWFINDASTHEN::CREATEWHERE()
{
    FindCondition where;
    const QString codes = filterText(QStringLiteral("SF_CODE"));
    if (!codes.trimmed().isEmpty()) {
        // Normalised here as well, since Enter starts a search while the edit still has the focus
        // and EDITFOCUSCHANGE has not yet run. Writing the list back shows the user exactly what
        // was searched.
        const QString normalised = VELTOCOMMASTRINGFIXRANGE(codes);
        setFilterText(QStringLiteral("SF_CODE"), normalised);
        where.add(VELTOSQLCREATEIDLISTWHERE(QStringLiteral("ACode"), normalised));
    }
    const QString code2 = filterText(QStringLiteral("SF_CODE2")).trimmed();
    if (!code2.isEmpty()) {
        // A prefix test, so "12" finds "12" and "120" alike. Unlike the name, the text is not
        // folded here.
        const SqlCondition c = SqlCondition::startsWith(QStringLiteral("ACode2"), code2);
        where.add(c.text(), c.params());
    }
    const FindCondition name = patientNameCondition(filterText(QStringLiteral("SF_NAME")));
    where.add(name.text, name.params);
    return where;
}

// A code column sorts the list only when its filter is the sole one filled in. Codes "5-9" alone
// give ACode; with the name "ΠΑΠ" added, or with no filter at all, the list goes by AOnepon.
QString DWFINDASTHEN::CREATEORDERBY()
{
    // The same trimmed test as in CREATEWHERE, so a filter holding only blanks counts neither for
    // the condition nor for the order.
    const bool codes = !filterText(QStringLiteral("SF_CODE")).trimmed().isEmpty();
    const bool code2 = !filterText(QStringLiteral("SF_CODE2")).trimmed().isEmpty();
    const bool name = !filterText(QStringLiteral("SF_NAME")).trimmed().isEmpty();
    if (codes && !code2 && !name)
        return QStringLiteral("ACode");
    if (!codes && code2 && !name)
        return QStringLiteral("ACode2");
    return QStringLiteral("AOnepon");
}
