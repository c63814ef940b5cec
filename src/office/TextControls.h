// The rich-text controls of the editor dialog and the rich-text custom
// control: the text control `VELTOTXTEXTEDIT` (a QTextEdit whose value moves
// as RTF through the program's RTF layer), its formatting button bar, rulers
// and status bar, and the editor's context menu with its format sub-menu.
//
// The text control answers the calls the editor makes of it by the same
// names: LoadFromMemory / SaveToMemoryBuffer (format 1 plain text, 5 RTF),
// Save (file formats below), ForeColor / TextBkColor, ViewMode, Alignment,
// ListType, CLIPBOARDACTIONS, FontDialog, FindReplace, ImageInsert,
// CurrentInputPosition and PrintDoc. Its bars follow it once it is told
// their handles (ButtonBarHandle, RulerHandle, VerticalRulerHandle,
// StatusBarHandle).
#pragma once

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QTextEdit>
#include <QToolBar>
#include <QVector>
#include <QWidget>

#include "menus/menu/VeltoMenu.h"

class QFontComboBox;
class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPrinter;

// File formats of Save: 1 text (UTF-8), 4 HTML, 5 RTF, 6 Unicode text
// (UTF-16 with a byte-order mark), 9 Word 97-2003 (refused: cannot be
// written here), 12 PDF, 13 Word (.docx).
enum TextFileFormat {
    TXF_TEXT = 1,
    TXF_HTML = 4,
    TXF_RTF = 5,
    TXF_UNICODE = 6,
    TXF_DOC = 9,
    TXF_PDF = 12,
    TXF_DOCX = 13,
};

// Lists of any rich-text edit's current paragraph: 1 none, 2 bullets, 3 numbers.
void setListTypeOf(QTextEdit* edit, int type);

class VELTOTXTEXTEDIT : public QTextEdit {
    Q_OBJECT
public:
    explicit VELTOTXTEXTEDIT(QWidget* owner = nullptr);

    // Embedding: there is nothing to embed; the defaults are applied.
    bool TXTEXTEDITINIT();
    VELTOTXTEXTEDIT* INITAUTOOBJECT();
    void VELTODEFAULTS();

    // The context menu shown on a right click (the control owns it).
    void setCONTEXTMENU(VELTOMENU* menu);
    VELTOMENU* CONTEXTMENU() const { return m_contextMenu; }

    QString Text() const { return toPlainText(); }
    // The document as RTF text.
    QString SaveToMemoryBuffer() const;
    // Replaces the document: format 5 RTF, anything else plain text.
    void LoadFromMemory(const QString& text, int format);
    void ResetContents();
    void setFontName(const QString& family);
    void setFontSize(int points);
    // Writes the document; false, with `error` set, when it cannot.
    bool Save(const QString& fileName, int format, QString* error = nullptr);
    // Colours of the selection (or of what is typed next).
    void setForeColor(const QColor& colour);
    void setTextBkColor(const QColor& colour);
    // 0: the page's width (with its margins), 2: the window's width.
    int ViewMode() const { return m_viewMode; }
    void setViewMode(int mode);
    // 0 left, 1 right, 2 centre, 3 justified.
    void setAlignment(int alignment);
    // 1 none, 2 bullets, 3 numbers.
    void setListType(int type);
    // 1 cut, 2 copy, 3 paste.
    void CLIPBOARDACTIONS(int action);
    // The font dialog for the selection; Cancel changes nothing.
    void FontDialog();
    // The colour dialog for the selection: kind 1 its background, any other
    // its text. Cancel applies no colour.
    void ColorDialog(int kind);
    // 1 find, 2 find and replace.
    void FindReplace(int mode);
    // Puts a picture in at the caret, scaled by percent; false when the file
    // holds no picture.
    bool ImageInsert(const QString& file, int scaleXPercent = 100, int scaleYPercent = 100);
    // {page, line, column} of the caret, each from 1.
    QVector<int> CurrentInputPosition() const;
    // The page size in twips.
    void setPageSize(double heightTwips, double widthTwips);
    int CurrentPages() const;
    // Prints the document on a printer (or a PDF printer).
    void PrintDoc(QPrinter* printer);

    void setButtonBarHandle(QWidget* bar);
    void setRulerHandle(QWidget* ruler);
    void setVerticalRulerHandle(QWidget* ruler);
    void setStatusBarHandle(QWidget* bar);

    // Name of the picture resources this control adds.
    static QString pictureResourceName(int number);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void mergeFormat(const QTextCharFormat& format);
    void applyViewMode();

    QPointer<VELTOMENU> m_contextMenu;
    int m_viewMode = 0;
    double m_pageWidthTwips = 11905.511811024;
    double m_pageHeightTwips = 16837.79527559;
    int m_pictures = 0;
};

// The formatting bar: font name and size, bold, italic, underline, the three
// list kinds, four alignments and the zoom, in the order their positions give.
class VELTOTXBUTTONBAR : public QToolBar {
    Q_OBJECT
public:
    explicit VELTOTXBUTTONBAR(QWidget* owner = nullptr);
    bool TXBUTTONBARINIT();
    VELTOTXBUTTONBAR* INITAUTOOBJECT();
    void VELTODEFAULTS();

    // An item's position: 0 hides it; above 1000, the position less 1000
    // with a separator before the item. Names as "PosFontBold".
    void setPosition(const QString& item, int position);
    int position(const QString& item) const { return m_positions.value(item, 0); }
    void setTextControl(VELTOTXTEXTEDIT* edit);

private:
    void rebuild();
    void showFormat();

    QHash<QString, int> m_positions;
    QHash<QString, QAction*> m_items;
    QPointer<VELTOTXTEXTEDIT> m_edit;
    QFontComboBox* m_font = nullptr;
    QComboBox* m_size = nullptr;
    QComboBox* m_zoom = nullptr;
    int m_zoomPercent = 100;
};

// A ruler in centimetres beside the text: Direction 0 across, 1 down.
class VELTOTXRULERBAR : public QWidget {
    Q_OBJECT
public:
    explicit VELTOTXRULERBAR(QWidget* owner = nullptr);
    bool TXRULERBARINIT();
    VELTOTXRULERBAR* INITAUTOOBJECT();
    void VELTODEFAULTS();
    void setDirection(int direction);
    int Direction() const { return m_direction; }
    void setTextControl(VELTOTXTEXTEDIT* edit);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_direction = 0;
    QPointer<VELTOTXTEXTEDIT> m_edit;
};

// Page, line and column of the caret.
class VELTOTXSTATUSBAR : public QWidget {
    Q_OBJECT
public:
    explicit VELTOTXSTATUSBAR(QWidget* owner = nullptr);
    bool TXSTATUSBARINIT();
    VELTOTXSTATUSBAR* INITAUTOOBJECT();
    void VELTODEFAULTS();
    void setTextControl(VELTOTXTEXTEDIT* edit);
    QString TEXT() const;

private:
    void showPosition();
    QLabel* m_label = nullptr;
    QPointer<VELTOTXTEXTEDIT> m_edit;
};

// The context menu the editor dialog and the custom control give their text
// control: Undo, Cut, Copy, Paste and the format sub-menu. Its commands go to
// the window holding the control (UNDO, CUT, COPY, PASTE, FONTDIALOG,
// COLORDIALOGFOREGROUND, COLORDIALOGBACKGROUND).
class VELTOTEXTEDITORCONTEXTMENU : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOTEXTEDITORCONTEXTMENU(VELTOTXTEXTEDIT* owner);
    // The menu shown (the items under the hidden "Dummy" entry).
    VELTOMENU* shown() const { return m_inner; }

private:
    VELTOMENU* m_inner = nullptr;
};

class VELTOTEXTEDITORCONTEXTMENUFORMAT : public VELTOMENU {
    Q_OBJECT
public:
    explicit VELTOTEXTEDITORCONTEXTMENUFORMAT(VELTOTXTEXTEDIT* owner);
};
