// VELTODIALOG: the base of the program's data dialogs. It keeps its geometry
// per class in the settings when asked, shows the application icon or none,
// names a temporary DBF table, and honours a switched-off close box: while the
// box is off, neither Escape, the frame nor the window manager closes it.
#pragma once

#include <QDialog>
#include <QPointer>

#include "framework/AllControlsSwitch.h"
#include "framework/ControlTable.h"
#include "framework/TempDbfNames.h"
#include "grid/GridEvents.h"

class QFormLayout;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;

class VELTODIALOG : public QDialog, public GridEventOwner, public DataWindowControls {
    Q_OBJECT
public:
    explicit VELTODIALOG(QWidget* owner = nullptr);

    bool LAPPICONENABLE = false;
    bool LSAVEPOSITIONANDDIMENSION = false;
    TempDbfNames tempDbf;

    // The settings key: the class name in upper case.
    QString dialogClassName() const;
    // Icons and the first focus; a subclass calls it after its own settings.
    void POSTINIT();
    void REGISTRYCONTROLOPEN();
    void REGISTRYCONTROLCLOSE();
    // Runs the dialog modally (through the program's modal runner).
    int SHOW();
    void GETUNIQUETEMPDBFINFO(const QString& folder, const QString& baseName);

    // Controls declared as data, and a row of buttons.
    void declareControls(const QList<ControlSpec>& specs);
    ControlTable& controls() { return m_controls; }
    QWidget* control(const QString& name) const { return m_controls.widget(name); }
    QPushButton* addButton(const QString& name, const QStringList& caption,
                           std::function<void()> slot);
    // A subclass that lays out its own controls puts its layout or widget
    // here: below the declared controls, above the button row.
    void addBodyLayout(QLayout* layout, int stretch = 1);
    void addBodyWidget(QWidget* widget, int stretch = 1);

    // What every data dialog does with its controls (as the data windows).
    virtual void EDITFOCUSCHANGE(QWidget* control, bool gained);
    void SETINITIALFOCUS();
    // Every declared control read-only, and those of the nested data windows;
    // enabling gives back what disabling found.
    void ENABLEALLCONTROLS() override;
    void DISABLEALLCONTROLS() override;
    bool AREANYVALUES() const { return m_controls.anyValues(); }
    void SETVELTOBUTTONS();

public Q_SLOTS:
    void reject() override;
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    QVBoxLayout* m_layout = nullptr;
    QFormLayout* m_form = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    ControlTable m_controls;
    AllControlsSwitch m_allControls;

private:
    bool m_closing = false;
    QPointer<QObject> m_focusWatch;

public:
    ~VELTODIALOG() override;
};
