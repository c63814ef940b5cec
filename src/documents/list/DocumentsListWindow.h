// DWDOCUMENTSLISTANDPRINT: searches, lists and prints the documents of the
// editions that link documents to contacts, projects, properties and cases.
// An edition filter panel on top (dates, user, category, contact, typed
// parts of the comment and the path, and the edition's own pickers), a row of
// document-type boxes, the grid (newest first, sorted by a caption click),
// Edit, Print and Exit. A double click opens the row's file; the grid's
// context menu opens the master record, the document record or the file.
//
// The edition is asked of the application object when the window opens; an
// object without the question counts as the contacts edition, whose panel
// this edition shows. The document tables are those of documentsListSources().
#pragma once

#include <QCheckBox>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>

#include "documents/list/DocumentsListQueries.h"
#include "framework/VeltoWindow.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class SqlStatementSource;
class VELTOBBROWSER;

// The document-type boxes; the window tells them from its other boxes by this class.
class DOCSCOMMONWINDOWTYPECHECKBOX : public QCheckBox {
    Q_OBJECT
public:
    explicit DOCSCOMMONWINDOWTYPECHECKBOX(QWidget* owner = nullptr) : QCheckBox(owner) {}
};

// The grid's context menu: View, Edit Document Record, Open File; each item
// runs the list window's operation of its event name.
class DOCSCOMMONWINDOWPOPUP {
public:
    // The menu made for `owner`, its items named after their events.
    static QMenu* INIT(QWidget* owner);
};

// A filter panel: the boxes of one edition, laid out by its resource; its
// buttons call the list window's operations of their names.
class DocumentsFilterPanel : public QWidget {
    Q_OBJECT
public:
    DocumentsFilterPanel(QWidget* owner, const QString& resource);
    void VELTOTRANSLATE();
    QLineEdit* edit(const char* name) const;
    QCheckBox* check(const char* name) const;
    bool hasControl(const char* name) const;

Q_SIGNALS:
    // A button or an edit asked for the list window's operation of this name.
    void operation(const QString& name);
};

class DWCONTROLSMERKADO : public DocumentsFilterPanel {
    Q_OBJECT
public:
    explicit DWCONTROLSMERKADO(QWidget* owner = nullptr);
};
class DWCONTROLSPELIKON : public DocumentsFilterPanel {
    Q_OBJECT
public:
    explicit DWCONTROLSPELIKON(QWidget* owner = nullptr);
};
class DWCONTROLSDOMERIKO : public DocumentsFilterPanel {
    Q_OBJECT
public:
    explicit DWCONTROLSDOMERIKO(QWidget* owner = nullptr);
};
class DWCONTROLSQUORIAN : public DocumentsFilterPanel {
    Q_OBJECT
public:
    explicit DWCONTROLSQUORIAN(QWidget* owner = nullptr);
};

class DWDOCUMENTSLISTANDPRINT : public VELTOWINDOW {
    Q_OBJECT
public:
    explicit DWDOCUMENTSLISTANDPRINT(QWidget* owner = nullptr);
    ~DWDOCUMENTSLISTANDPRINT() override;

    bool LISPROJECTSVERSION = false;
    bool LISDOMERIKOVERSION = false;
    bool LISQUORIANVERSION = false;
    DocumentsFilterPanel* OFILTERSWINDOW = nullptr;
    std::array<QList<QVariantList>, PICKED_LIST_COUNT> AFILTERS;
    QString CCONDITIONPRINTTITLE;
    QString CFILTERPRINTTITLE;
    DocumentsListStatement CSQLCURSOR;

    VELTOBBROWSER* grid() const { return m_grid; }
    int rowCount() const { return m_count; }
    // The grid's popup menu; none while the list is empty.
    QMenu* popup() const { return m_popup; }

    void SELECTVALIDSUBWINDOW();
    void SETDEFAULTVALUES();
    void CLEARFILTERS();
    void CLEARCHECKTYPES();
    bool DATAVALIDATION();
    void LOADDATA();
    void PREPAREDATABROWSER();
    void SETCOUNTCAPTION();
    void ENABLEDISABLEACTIONITEMS();
    // The statement of the panel's filters, into CSQLCURSOR and the print titles.
    void CREATESELECTSTATEMENTS();
    QString CREATEDOCTYPESCHECKSFILTER(const QString& column) const;
    QString GETUSERSECURITYFILTER(const QString& column) const;
    QString SHOWPROSFORANAME(int type, qint64 key, const QString& name) const;
    bool CREATETEMPDBF(const QString& file);
    void VELTOTRANSLATE();

public Q_SLOTS:
    void REFRESHBUTTON();
    void SEARCHBUTTON() { REFRESHBUTTON(); }
    void HYPERCLEARCLICK();
    void EDITBUTTON();
    void PRINTBUTTON();
    void OPENFILEBUTTON();
    void OPENMASTERRECORDBUTTON();
    void CELLDOUBLECLICK() { OPENFILEBUTTON(); }
    void SELECTSALESMAN();
    void SELECTCONTACTSDOCCATEG();
    void SELECTCUSTOMER();
    void SELECTERGADOCCATEG();
    void SELECTERGO();
    void SELECTPROSFORADOCCATEG();
    void SELECTCASESDOCCATEG();
    void SELECTCASE();
    void SKIPPREVIOUS();
    void SKIPNEXT();
    void GOTOP();
    void GOBOTTOM();

private:
    void typeBoxClicked(DOCSCOMMONWINDOWTYPECHECKBOX* box);
    void runOperation(const QString& name);
    // A pick-many run over a table: the list's entries, then its box and a search.
    void pick(DocumentsPickedList list, const QString& tableClass, const QString& display, const QString& key,
              const QString& greek, const QString& english, const char* box);
    QVariant currentValue(const QString& field) const;
    // Moves the grid to the row of that document; false when it is not listed.
    bool goToDocument(int type, qint64 id);
    QVariant askApplication(const char* operation, const QVariant& argument = {}, bool* offered = nullptr) const;
    DocumentsFilterPanel* m_panels[4] = {};
    VELTOBBROWSER* m_grid = nullptr;
    QLabel* m_all = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_clear = nullptr;
    DOCSCOMMONWINDOWTYPECHECKBOX* m_allBox = nullptr;
    std::array<DOCSCOMMONWINDOWTYPECHECKBOX*, kDocumentTypeCount> m_types{};
    QPushButton* m_search = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_print = nullptr;
    QMenu* m_popup = nullptr;
    int m_count = 0;
};
