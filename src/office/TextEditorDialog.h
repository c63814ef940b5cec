// The rich-text editor dialog `DDTEXTEDITOR`: one RTF text edited with a
// command toolbar (save as, print, PDF, font, colours, picture, find,
// replace, view mode, undo), the formatting button bar, two rulers, the text
// control and its status bar. Its result is the edited RTF text.
//
// Also here: moving RTF in and out of a text control (GETRTFVALUE,
// SETRTFVALUE), editing a control's text in the dialog (VELTOOPENTEXTEDITOR)
// and the save-as picker (VELTOSAVEFILE).
#pragma once

#include <QStringList>
#include <QVector>

#include "framework/VeltoDialog.h"

class QAction;
class QPushButton;
class QTextEdit;
class VELTODBITOOLBAR;
class VELTOTXBUTTONBAR;
class VELTOTXRULERBAR;
class VELTOTXSTATUSBAR;
class VELTOTXTEXTEDIT;

// The control's text as RTF; the empty text when the control holds no text,
// no picture, no list and no table. Reading never changes the control.
QString GETRTFVALUE(QTextEdit* control);
// Replaces the control's text: RTF when it begins with "{", plain text
// otherwise; an empty or blank text empties the control.
bool SETRTFVALUE(QTextEdit* control, const QString& text);
// Edits the control's text in the dialog; OK writes the result back.
bool VELTOOPENTEXTEDITOR(QTextEdit* control);

struct SaveFileChoice {
    QString fileName;   // empty when the user cancelled
    int filterIndex = 0; // from 1
};
SaveFileChoice VELTOSAVEFILE(QWidget* owner, const QString& caption, const QString& folder,
                             int filterIndex, const QStringList& patterns,
                             const QStringList& descriptions);

class DDTEXTEDITOR : public VELTODIALOG {
    Q_OBJECT
public:
    // `rtfText`: the text to edit (empty for a new one).
    DDTEXTEDITOR(QWidget* owner, const QString& rtfText);

    bool LOKPRESSED = false;
    QString CVORTFVALUE;

    VELTOTXTEXTEDIT* RICHEDITOCX() const { return m_edit; }
    VELTODBITOOLBAR* VELTOTOOLBAROCX() const { return m_toolbar; }
    VELTOTXBUTTONBAR* BUTTONBAROCX() const { return m_buttonBar; }
    VELTOTXRULERBAR* RULLEROCX() const { return m_ruler; }
    VELTOTXRULERBAR* RULLEROCXV() const { return m_rulerV; }
    VELTOTXSTATUSBAR* STATUSBAROCX() const { return m_statusBar; }
    // The toolbar's item of an index (from 1; separators count); null beyond.
    QAction* toolbarItem(int index) const;

    // The save-as filters: patterns, descriptions and the file format of each.
    static QStringList saveAsPatterns();
    static QStringList saveAsDescriptions();
    static int saveAsFormat(int filterIndex);

public Q_SLOTS:
    void SAVEASDIALOG();
    void PRINTDOCUMENT();
    void EXPORTTOPDF();
    void FONTDIALOG();
    void COLORDIALOGFOREGROUND();
    void COLORDIALOGBACKGROUND();
    void COLORDIALOG(int kind);
    void INSERTPICTURE();
    void FINDREPLACEDIALOG(int mode);
    void VIEWMODE();
    void UNDO();
    void CUT();
    void COPY();
    void PASTE();
    QString GENERALSAVE(int kind);
    void OKBUTTON();
    void CANCELBUTTON();
    void VELTOTOOLBAROCXITEMCLICK(int index);

    // The file the last PDF export wrote.
    QString lastPdfExport() const { return m_lastPdf; }

private:
    void INITALLCOMOBJECTS();
    void VELTOTOOLBARDEFAULTS();
    void CREATETOOLBARBUTTONS();
    void VELTORICHEDITDEFAULTS();
    void VELTOBUTTONBARDEFAULTS();
    void VELTORULLERDEFAULTS();
    bool saveWithMessage(const QString& fileName, int format);

    VELTODBITOOLBAR* m_toolbar = nullptr;
    VELTOTXBUTTONBAR* m_buttonBar = nullptr;
    VELTOTXRULERBAR* m_ruler = nullptr;
    VELTOTXRULERBAR* m_rulerV = nullptr;
    VELTOTXTEXTEDIT* m_edit = nullptr;
    VELTOTXSTATUSBAR* m_statusBar = nullptr;
    QVector<QIcon> m_images;
    QVector<QAction*> m_items;
    QString m_lastPdf;
};
