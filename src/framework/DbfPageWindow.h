// VELTOPAGEWINDOW: the tab page of a DBF record window that shows the detail
// records of the record on display. The detail table is scoped to the master
// record; rows are added in place (linked to the master, with the next code
// when asked) or through a row editor: a record dialog run modally, or a
// record window opened beside the page that tells the page when it saved.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "framework/DbfServer.h"
#include "framework/ControlTable.h"
#include "framework/VeltoTabWidget.h"
#include "platform/dbf/DbfOrder.h"

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class VELTOBBROWSER;
class VELTODBSERVER;
class VELTOMAINWINDOW;
class VELTOWINDOW;

class VELTOPAGEWINDOW : public QWidget, public TabPage {
    Q_OBJECT
public:
    explicit VELTOPAGEWINDOW(QWidget* parent = nullptr);
    ~VELTOPAGEWINDOW() override;

    // Binds the master record window and the detail table (taken over), then
    // scopes it and sets the controls.
    void OPEN(VELTOMAINWINDOW* owner, VELTODBSERVER* detail);
    VELTODBSERVER* server() const { return m_server; }
    VELTOMAINWINDOW* ownerWindow() const;

    // Settings.
    VELTOBBROWSER* OBROWSEWINDOW = nullptr;
    QString CRELATIONMASTERFIELDNAME;
    QString CRELATIONDETAILFIELDNAME;
    int NRELATIONORDER = 0;
    // The master's link value the detail table is scoped to (none: not scoped).
    std::function<QVariant(VELTODBSERVER& master)> CRELATIONEXPR;
    QList<QPointer<QWidget>> ADYNAMICCONTROLS;
    bool LMOVETOBOTTOM = true;
    bool LAUTOCODE = false;
    QString CKEYFIELDNAME;
    int NKEYFIELDORDER = 0;
    DbfRecordFilter CBASEFILTER;
    QList<QPointer<QWidget>> AEXTRAVIEWDISABLE;
    QString SDIALOG;      // row editor class: a record dialog or a record window
    QString SDIALOGTABLE; // table class made for the row editor

    // State.
    bool LDATAFOUND = false;
    qint64 NMASTERID = 0;

    VELTOPAGEWINDOW* MAKERELATIONS();
    bool AREANYDATAINPAGE();
    bool ENABLEDISABLECONTROLS();
    bool ENABLEDISABLECONTROLS(bool enable);
    void DISABLEALLCONTROLS();
    VELTOPAGEWINDOW* REFRESHBROWSER();
    VELTOPAGEWINDOW* NEWBUTTON();
    void EDITBUTTON();
    VELTOPAGEWINDOW* OKBUTTON();
    bool DELETEBUTTON();
    void RUNDIALOG(int mode);
    void RUNDIALOGPOSTSAVE(qint64 recno);
    void RUNWINDOWPOSTSAVE(VELTOWINDOW* window);

    virtual void POSTAPPEND() {}
    virtual void POSTRECORDMOVE() {}
    virtual void POSTDIALOG() {}

    // Controls for editing a row in place.
    void declareControls(const QList<ControlSpec>& specs);
    ControlTable& controls() { return m_controls; }
    QWidget* control(const QString& name) const { return m_controls.widget(name); }
    QPushButton* addButton(const QString& name, const QStringList& caption,
                           std::function<void()> slot);
    void setBrowser(VELTOBBROWSER* browser);
    void loadControls();

protected:
    void NOTIFY(int code);

private:
    QVariant masterValue(const QString& field) const;
    QPointer<VELTOMAINWINDOW> m_owner;
    QPointer<VELTODBSERVER> m_server;
    QVBoxLayout* m_layout = nullptr;
    QFormLayout* m_form = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    ControlTable m_controls;
};
