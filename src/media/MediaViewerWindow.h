// VELTOMEDIAVIEWERWINDOW: the files linked to one master record of a host
// window, shown as thumbnails ("clips"). The host gives {application
// identifier, host class, master id}; the binding of that pair names the
// document table, and every clip is tied to its row through the clip table.
// From the window the user opens a file, adds documents (document dialog,
// drop, paste), edits one or several, deletes them, switches between five
// themes and, for the photos of a property, numbers the photos.
//
// Adding, editing and deleting follow the logged-in doctor's level: a doctor
// of level 1 or more may, anybody else (nobody logged in, level 0, an unknown
// doctor) only looks. The host's options may take the rights away, never give them.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "media/MediaBinding.h"
#include "media/MediaStore.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class VELTOMULTIMEDIABROWSER;
class VELTOPROGRESSWINDOW;

// One entry of the clip table: the clip, the position of its row in the row
// set (from 1) and the row's record id.
struct ClipEntry {
    int clip = 0;
    int row = 0;
    qint64 id = 0;
};

// The doctor's level from which documents may be added, edited and deleted.
inline constexpr int kMediaEditLevel = 1;
// The rights the logged-in doctor has on documents (all false without one).
bool mediaDoctorMayEdit();

class VELTOMEDIAVIEWERWINDOW : public QWidget {
    Q_OBJECT
public:
    // extra: {application identifier, host window class, master id}.
    VELTOMEDIAVIEWERWINDOW(QWidget* owner, const QVariantList& extra);
    ~VELTOMEDIAVIEWERWINDOW() override;

    // --- the window's fields
    int NAPPLICATIONID = 0;
    QString SCALLERCLASS;
    qint64 NMASTERID = 0;
    bool LSOMETHINGCHANGED = false;
    QPointer<QObject> OONCLOSE_METHODOWNER;
    QString SONCLOSE_METHODNAME;
    QList<ClipEntry> ADATAINDEX;
    int NNUMOFCLIPS = 0;
    bool LDOMERIKO = false;
    int NNUMOFPHOTOS = 0;
    std::optional<MediaBinding> binding;
    std::unique_ptr<MediaStore> ODATA;
    bool LALLOWNEW = false, LALLOWEDIT = false, LALLOWDELETE = false;
    bool LAPPSELFDOCS = false, LAPPNOEDDOCS = false;
    QList<QPair<QString, QVariant>> CFILTER;
    qint64 NUSERID = 0;
    QVariantList AUSERS, ADOCCATEGORIES;
    int NTOTALFILES = 0;

    VELTOMULTIMEDIABROWSER* LIST = nullptr;
    QComboBox* VIEWTYPE = nullptr;
    QLabel* TOTALFILES = nullptr;
    QLabel* INFOTEXT = nullptr;
    QPushButton* CANCELBUTTON = nullptr;
    QMenu* popup() const { return m_popup; }
    // The popup's item of an event name (null when the popup has none).
    QAction* popupItem(const QString& event) const;

    // --- rows and clips
    void SETUPDATA();
    void LOADHOSTDOCUMENTOPTIONS();
    void POPULATEBROWSER();
    // The current row: the one the row set stands on (0: none).
    int currentRow() const { return m_row; }
    const MediaRow* currentData() const;
    bool SYNCDATATOCLIP(int clip);
    // Lookups in the clip table; -1 (a clip) or 0 (a row or id) when absent.
    int GETRECNOBYCLIPINDEX(int clip) const;
    qint64 GETRECORDIDBYCLIPINDEX(int clip) const;
    int GETCLIPINDEXBYRECNO(int row) const;
    int GETCLIPINDEXBYRECORDID(qint64 id) const;
    int SELECTEDCLIPSCOUNT() const;
    QList<int> GETSELECTEDCLIPS() const;
    void SHOWMULTISELECTMESSAGE();
    static QString FORMATPROGRESSTEXT(const QString& text, int step, int total);
    void SHOWTOTALFILES();
    void REFRESHLIST();
    void APPLYVIEWTYPE();
    void ENABLEDISABLEITEMS();

    // --- adding files
    void LISTONDROPFILES(int count);
    void LISTONPASTEFILES();
    bool VALIDATEDOCUMENTPATHS(const QStringList& paths);
    void DELETEDROPEDORPASTEDFILECLIPS(int count);
    static void SHOWREJECTEDDUETOIMAGETYPEMESSAGE(int count);
    bool INSERTNEWFILES(const QStringList& paths);

    // --- photo numbers
    bool SETPHOTONUMBER(int number);
    bool VALIDATEDOCUMENT(int number);

public Q_SLOTS:
    void NEWBUTTON();
    void EDITBUTTON();
    bool DELETEBUTTON();
    void OPENBUTTON();
    void PASTEBUTTON() { LISTONPASTEFILES(); }
    void RUNDIALOG(int mode);
    void RUNDIALOGMULTI();
    void RESETPHOTONUMBER();
    void RESETPHOTONUMBERALL();
    void AUTONUMBERPHOTOSREST();
    // The upload status of the photos: handed to the application object's
    // operations of the same work with the property and the photos' files.
    void UPLOADSTATUSINFO();
    void RESETUPLOADSTATUSALL();
    void ___SETUPLOADSTATUS_OLD();
    void ___UPLOADNEXTTIME();
    void LISTRIGHTCLICK(int clip);

Q_SIGNALS:
    // The popup is about to show at the control (tests look at it here).
    void popupAboutToShow(QMenu* menu);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public:
    // An item of a popup menu named by its event, whose choice runs the command
    // of that name; its text by the interface language (`ruleL`) or by the
    // forced-English flag alone.
    QAction* addItem(QMenu* menu, const QString& english, const QString& greek, const QString& event, bool ruleL);
    // English when English is forced or the interface language is not Greek.
    static QString ruleLText(const QString& greek, const QString& english);

private:
    void placeOnScreen();
    void buildPopup();
    void runEvent(const QString& event);
    // The files of the selected clips, in list order, each clip made current in turn.
    QStringList selectedClipFiles();
    bool UPDATECLIPDATA(int mode, int row);
    void rereadRows();
    void numberDone(bool written);
    void callApplication(const QString& method, const QVariantList& args);

    QMenu* m_popup = nullptr;
    int m_row = 0; // the current row (from 1), 0 for none
    QRect m_listUnits;
    QSize m_designSize;
    bool m_closed = false;
    bool m_placed = false;
};
