// A list box that shows options whose texts carry a "/" level path as an
// outline opened one level at a time: a folded group is one row "Group [...]"
// (value -1); a click opens it in place, an Alt-click on a row inside an open
// group folds that group back. Each leaf row carries its option's value.
#pragma once

#include <QListWidget>
#include <QVector>

struct VirtualGroupOption {
    QString text; // a virtual-group code, possibly with blanks around it
    int value = 0;
};

class VELTOMULTILEVELLISTBOX : public QListWidget {
    Q_OBJECT
public:
    explicit VELTOMULTILEVELLISTBOX(QWidget* owner = nullptr);

    // Loads the options afresh (first-level groups folded), each row prefixed.
    void SETUP(const QVector<VirtualGroupOption>& options, const QString& prefix = {});
    // Adds the rows of AOPTIONSARRAY as one level (sorted, deeper groups folded).
    void LOAD(const QString& prefix);
    // Opens the folded group of the selected row, or with Alt folds the open
    // group that holds it. Clicks on the list call it themselves.
    void ONLISTBOXCLICK();
    // The options inside the group, their texts relative to it.
    QVector<VirtualGroupOption> ONLISTBOXCLICKPROCESS(const QString& groupPath) const;
    void SETTOOLTIPTEXT();
    void UPDATEHORIZONTALSCROLLBAR();
    void UPDATEVERTICALSCROLLBAR(int position);

    // The value of row n (1-based), as the owner window reads it.
    int GETITEMVALUE(int row) const;
    QString GETITEM(int row) const;
    int ITEMCOUNT() const { return count(); }
    // The horizontal extent the rows need (7 pixels a character).
    int horizontalExtent() const { return NMAXNAMELEN * 7; }

    QVector<VirtualGroupOption> AOPTIONSARRAY;
    QVector<VirtualGroupOption> AORIGINALOPTIONSARRAY;
    int NMAXNAMELEN = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void addRow(const QString& text, int value);

    int m_insertAt = -1; // LOAD inserts here; -1 appends
    Qt::KeyboardModifiers m_clickModifiers;
};
