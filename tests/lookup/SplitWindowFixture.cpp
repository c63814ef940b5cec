/*
 * Supplies the table, the record windows, the host window and the simulated user for the split
 * window tests. parameters() describes the code table by names: the record window and the DBF
 * server are registered classes, and the checks are methods of the creator that can be invoked by
 * name. open() then builds the MDI area, the creator and the split window in that order, and the
 * static helpers click and read the result. Names, order numbers and code widths must agree
 * between the constructors, create() and parameters().
 */
#include "SplitWindowFixture.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "common/TestEnv.h"
#include "core/ClassRegistry.h"
#include "grid/VeltoBBrowser.h"
#include "menus/controls/TreeAndListViews.h"
#include "menus/menu/VeltoMenu.h"

// The INSERT names no ID, so the table has to supply it. Code and description start as empty
// texts.
DWSPLITFIXCODE::DWSPLITFIXCODE(QWidget* owner) : VELTOSQLMAINWINDOW(owner) {
    CTABLE = QStringLiteral("SplitCodes");
    CKEYFIELDNAME = QStringLiteral("ID");
    CINSERTINTO = QStringLiteral("INSERT INTO SplitCodes (BaCode, BaName) VALUES ('', '')");
    declareControls({{QStringLiteral("BaCode"),
                      ControlKind::Text,
                      {QStringLiteral("Κωδικός")},
                      QStringLiteral("BaCode")},
                     {QStringLiteral("BaName"),
                      ControlKind::Text,
                      {QStringLiteral("Περιγραφή")},
                      QStringLiteral("BaName")}});
}

// Registration lets the class be made from the name that parameters() puts in SMAINWINDOW.
TOLVARIN_REGISTER_CLASS(DWSPLITFIXCODE, VELTOSQLMAINWINDOW, QWidget)

DTSPLITFIXCODES::DTSPLITFIXCODES(QObject* owner) : VELTODBSERVER(owner) {
    if (open(path())) {
        // Orders are numbered as they are added. NKEYFIELDORDER = 1 and NORDERTAGCODE = 2 count on
        // ID coming first and the code second.
        table().addOrder(QStringLiteral("ID"), QStringList{QStringLiteral("ID")});
        table().addOrder(QStringLiteral("BACODE"), QStringList{QStringLiteral("BACODE")});
        setOrder(1);
        goTop();
    }
}

QString DTSPLITFIXCODES::path() {
    return testenv::root() + QStringLiteral("/SPLITCODES.DBF");
}

void DTSPLITFIXCODES::create() {
    // Removes the file of an earlier test first, so no old records remain.
    QFile::remove(path());
    // The code field is 9 wide, exactly a full third-level code such as 01.01.001, and matches the
    // last entry of ALENGTHS. SplitWindowDbfTest reads and appends by this field order.
    DbfTable::create(path(), {{QStringLiteral("ID"), QLatin1Char('N'), 11, 0},
                              {QStringLiteral("BACODE"), QLatin1Char('C'), 9, 0},
                              {QStringLiteral("BANAME"), QLatin1Char('C'), 50, 0}});
}

TOLVARIN_REGISTER_CLASS(DTSPLITFIXCODES, VELTODBSERVER, QObject)

DWSPLITFIXDBFCODE::DWSPLITFIXDBFCODE(QWidget* owner) : VELTOMAINWINDOW(owner) {
    declareControls({{QStringLiteral("BaCode"),
                      ControlKind::Text,
                      {QStringLiteral("Κωδικός")},
                      QStringLiteral("BACODE")},
                     {QStringLiteral("BaName"),
                      ControlKind::Text,
                      {QStringLiteral("Περιγραφή")},
                      QStringLiteral("BANAME")}});
    // The object names are what the driver's click() searches for, so "OKButton" must keep its
    // spelling and case.
    addButton(QStringLiteral("OKButton"), {QStringLiteral("OK")}, [this] { OKBUTTON(); });
    addButton(QStringLiteral("CancelButton"), {QStringLiteral("Ακύρωση")},
              [this] { CANCELBUTTON(); });
    CKEYFIELDNAME = QStringLiteral("ID");
    NKEYFIELDORDER = 1;
}

TOLVARIN_REGISTER_CLASS(DWSPLITFIXDBFCODE, VELTOMAINWINDOW, QWidget)

SplitFixtureCreator::SplitFixtureCreator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    m_area = new QWidget(this);
    m_area->setMinimumSize(700, 420);
    layout->addWidget(m_area, 1);
    // Each button bears the name of the split window method it calls.
    for (const char* name : {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON"}) {
        auto* b = new QPushButton(QString::fromLatin1(name), this);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        const QString command = QString::fromLatin1(name);
        connect(b, &QPushButton::clicked, this, [this, command] {
            // split is looked up at the moment of the click: it is set only after this
            // constructor, and the QPointer turns null when the window is deleted, after which the
            // buttons do nothing.
            if (split)
                QMetaObject::invokeMethod(split, command.toLatin1().constData());
        });
    }
    resize(720, 520);
}

QPushButton* SplitFixtureCreator::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// An ID that is not listed is allowed, so with the set empty nothing is refused.
bool SplitFixtureCreator::CANBEDELETED(qint64 id, const QString&) {
    return !refuseDelete.contains(id);
}

bool SplitFixtureCreator::CANBESELECTED(qint64 id, const QString&) {
    return !refuseSelect.contains(id);
}

void SplitFixtureCreator::OKBUTTON() {
    ++okCalls;
    // The split window is deleted in the middle of the creator's OK call, so a caller inside it
    // must not touch its members afterwards. The QPointer becomes null, and a further call deletes
    // nothing.
    if (endOnOk)
        delete split.data(); // the creator's window ends, and the split window with it
}

void SplitFixtureCreator::POPUPCUSTOMIZE(const QString& which, QObject* popup) {
    auto* menu = qobject_cast<VELTOMENU*>(popup);
    if (!customizeOn || !menu)
        return;
    // Noted only when the item is really added, so tests can tell which popups were customized.
    customized << which;
    menu->INSERTITEM(which == QLatin1String("TREE") ? QStringLiteral("TREEEDIT")
                                                    : QStringLiteral("LISTNEW"),
                     QStringLiteral("Παραγωγή Νέου"), QStringLiteral("GENERATE"));
}

void SplitFixtureCreator::POPUPCONTROLITEMS(const QString&, QObject* popup, bool enable) {
    // Without customizeOn the item was never inserted, so there is no state to set.
    if (auto* menu = qobject_cast<VELTOMENU*>(popup); menu && customizeOn)
        menu->SETENABLESTATE(QStringLiteral("GENERATE"), enable);
}

std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> SplitWindowDriver::parameters(bool sql) const {
    auto p = std::make_shared<VELTOSPLITWINDOWPARAMETERS>();
    p->CWINDOWCAPTION = QStringLiteral("Κατηγορίες");
    p->SMAINWINDOW = sql ? QStringLiteral("DWSPLITFIXCODE") : QStringLiteral("DWSPLITFIXDBFCODE");
    // Null until open() has made the area, which is why open() fills this in again on its first
    // call.
    p->OMAINWINDOWOWNER = mdi.get();
    p->SMETHODCANBEDELETED = QStringLiteral("CANBEDELETED");
    p->CTREEHEADERCAPTION = QStringLiteral("Όλες οι κατηγορίες");
    p->CREPORTTITLE = QStringLiteral("Εκτύπωση Κατηγοριών");
    p->SDATASERVER = sql ? QStringLiteral("SplitCodes") : QStringLiteral("DTSPLITFIXCODES");
    p->NORDERTAGCODE = 2;
    p->CORDERBYCODE = QStringLiteral("BaCode");
    p->CORDERBYNAME = QStringLiteral("BaName");
    p->CFIELDID = QStringLiteral("ID");
    p->CFIELDCODE = QStringLiteral("BaCode");
    p->CFIELDNAME = QStringLiteral("BaName");
    p->ALISTCOLS = {{QStringLiteral("Κωδικός"), QStringLiteral("BaCode"), 10},
                    {QStringLiteral("Περιγραφή"), QStringLiteral("BaName"), 30}};
    p->LSHOWCODENAME = true;
    p->NLEVELS = 3;
    p->CLEVELDELIMITER = QStringLiteral(".");
    // Start and width of each level's part, delimiter included: in 01.01.001 they are "01" at 1,
    // ".01" at 3 and ".001" at 6. ALENGTHS holds the running totals: 2, 2+3 = 5, 5+4 = 9. Both
    // lists need one entry for each of the NLEVELS levels.
    p->ALEVELS = {{1, 2}, {3, 3}, {6, 4}};
    p->ALENGTHS = {2, 5, 9};
    p->SONTREEDOUBLECLICKMETHOD = QStringLiteral("ONTREEDOUBLECLICK");
    return p;
}

VELTOSPLITWINDOW* SplitWindowDriver::open(std::shared_ptr<VELTOSPLITWINDOWPARAMETERS> params) {
    if (!mdi) {
        mdi = std::make_unique<QMdiArea>();
        mdi->resize(1280, 1024);
        mdi->show();
        params->OMAINWINDOWOWNER = mdi.get();
    }
    creator = new SplitFixtureCreator;
    // Set before the split window exists, so it already holds if the popups are customized during
    // construction.
    creator->customizeOn = creatorCustomizes;
    mdi->addSubWindow(creator)->show();
    // The buttons must be added before params is moved away below.
    for (const char* name : {"NEWBUTTON", "EDITBUTTON", "DELETEBUTTON"})
        params->ADYNAMICCONTROLS << creator->button(name);
    auto* split = new VELTOSPLITWINDOW(creator, std::move(params));
    creator->split = split;
    split->SYNCSIZE(creator->area());
    split->show();
    return split;
}

void SplitWindowDriver::closeAll() {
    // Closes the windows one by one before the area itself is destroyed. Works also when open()
    // was never called, and a later open() starts with a new area.
    if (mdi)
        mdi->closeAllSubWindows();
    mdi.reset();
}

QStringList SplitWindowDriver::treeLines(const VELTOSPLITWINDOW* split) {
    QStringList lines;
    // Visits each parent before its children. The lambda calls itself through the std::function,
    // hence the capture by reference. A level 2 item gets four blanks, as in "    01.01|Τύπου 1".
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        const VELTOSPLITWINDOW::ItemValue v = VELTOSPLITWINDOW::valueOf(item);
        lines << (v.level == 0 ? item->text(0)
                               : QString(2 * v.level, QLatin1Char(' ')) + v.code.trimmed() +
                                     QLatin1Char('|') + v.name.trimmed());
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < split->OTREE->topLevelItemCount(); ++i)
        walk(split->OTREE->topLevelItem(i));
    return lines;
}

QStringList SplitWindowDriver::listCodes(VELTOSPLITWINDOW* split) {
    QStringList codes;
    const int rows = split->OLIST->knownRows(true);
    for (int row = 0; row < rows; ++row)
        codes << split->listValue(row, QStringLiteral("BaCode")).toString().trimmed();
    return codes;
}

void SplitWindowDriver::clickItem(VELTOSPLITWINDOW* split, const QString& code) {
    QTreeWidgetItem* item = split->itemByName(code.isEmpty() ? VELTOSPLITWINDOW::HEADER : code);
    ASSERT_TRUE(item) << code.toStdString();
    // An item under a collapsed parent has no rectangle to click, so all its ancestors are opened
    // first, then it is scrolled into view, and only then is its position taken.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    split->OTREE->scrollToItem(item);
    // Item views receive the mouse on their viewport, not on the widget itself.
    QTest::mouseClick(split->OTREE->viewport(), Qt::LeftButton, {},
                      split->OTREE->visualItemRect(item).center());
    ASSERT_EQ(split->OTREE->currentItem(), item);
}

void SplitWindowDriver::clickListRow(VELTOSPLITWINDOW* split, int row,
                                     Qt::KeyboardModifiers modifiers) {
    // Does not scroll: the row has to be visible already.
    const QRect rect = split->OLIST->visualRect(split->OLIST->model()->index(row, 0));
    QTest::mouseClick(split->OLIST->viewport(), Qt::LeftButton, modifiers, rect.center());
}

bool SplitWindowDriver::enabled(VELTOMENU* popup, const char* command) {
    QAction* action = popup->ITEMACTION(QString::fromLatin1(command));
    // A command the popup does not have counts as disabled.
    return action && action->isEnabled();
}

bool SplitWindowDriver::choose(VELTOMENU* popup, const char* command) {
    if (!enabled(popup, command))
        return false;
    // Runs the command at once, so answers to any modal box it opens must be queued beforehand.
    popup->ITEMACTION(QString::fromLatin1(command))->trigger();
    return true;
}

QWidget* SplitWindowDriver::recordWindow() const {
    QWidget* last = nullptr;
    // Subwindows come in creation order, so the last match is the newest. The casts look at the
    // subwindow itself, which leaves the creator out. Null when no record window is open.
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (qobject_cast<VELTOSQLMAINWINDOW*>(sub) || qobject_cast<VELTOMAINWINDOW*>(sub))
            last = sub;
    return last;
}

void SplitWindowDriver::type(QWidget* window, const char* name, const QString& text) {
    auto* e = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_TRUE(e) << name;
    e->setFocus();
    // Whatever the field held is replaced, not extended.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Key by key, Greek letters too (keyClicks knows only ASCII keys).
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void SplitWindowDriver::click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}
