// VELTOMULTIMEDIABROWSER: the thumbnail control of the media viewer, a list
// view in icon mode. Each clip is a file shown as its thumbnail (a picture
// scaled down; another file by its type's icon) with a caption under it. Clips
// are counted from 0 in the order they were added; several may be selected.
// Files dropped from the desktop, when dropping is on, are appended as clips
// after the existing ones and their number is reported (filesDropped).
#pragma once

#include <QColor>
#include <QListView>
#include <QString>

class QStandardItemModel;

// One display theme of the clips.
struct ClipTheme {
    QColor background, border, shadow, clip, highlight, text; // invalid: the system's colours
    int clipHeight = 130, clipWidth = 173, topMargin = 10, bottomMargin = 15, fontTop = 107;
    QString fontName;
    int fontSize = 9;
    bool bold = false, italic = false;
};

class VELTOMULTIMEDIABROWSER : public QListView {
    Q_OBJECT
public:
    explicit VELTOMULTIMEDIABROWSER(QWidget* parent = nullptr);

    // Ready for use; always true here.
    bool VELTOMULTIMEDIABROWSERINIT() { return true; }
    void VELTODEFAULTSETTINGS() {}

    int CLIPCOUNT() const;
    void ADDCLIP(const QString& path, const QString& caption);
    // The current clip; -1 when there is none.
    int GETCURSEL() const;
    // Makes the clip the current and only selected one.
    void SELECTCLIP(int index);
    bool GETSELECT(int index) const;
    void SETCLIPINFO(int index, const QString& path, const QString& caption);
    QString GETCLIPFILEPATH(int index) const;
    QString GETCLIPCAPTION(int index) const;
    void DELETECLIPBYINDEX(int index);
    void ENABLEDRAGFILE(bool on);
    void ENABLEDROPFILE(bool on);
    bool dropEnabled() const { return m_dropEnabled; }
    void applyTheme(const ClipTheme& theme);
    const ClipTheme& theme() const { return m_theme; }

    // The clip at a point of the viewport; -1 for none.
    int clipAt(const QPoint& point) const;
    // Appends the files as clips (as a drop does) and reports them.
    void dropFiles(const QStringList& paths);

Q_SIGNALS:
    void clipClicked(int index);
    void clipDoubleClicked(int index);
    void clipRightClicked(int index);
    void filesDropped(int count);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setClip(int row, const QString& path, const QString& caption);
    QStandardItemModel* m_model;
    ClipTheme m_theme;
    bool m_dropEnabled = false;
};
