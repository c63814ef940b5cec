#pragma once

// The grid's cells, painted as the style paints an item view's cell, with the
// text of a cell that fits on one line laid out once and kept: a list painted
// again (a save, a window closing over it) shapes only the texts it has not
// shown before. The text is the key, so a cell whose text changed is laid out
// anew, never shown stale; a text that does not fit, wraps or is drawn
// beside a picture is left to the style. An empty cell draws only what the
// style draws behind a text (selection, focus, background).
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class GridTextDelegate : public QStyledItemDelegate {
public:
    explicit GridTextDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    static constexpr int kMostKept = 4096; // texts kept, about a hundred screens of a list

    // The font itself, not its key: QFont::key() writes the whole font out
    // as a text, again for every cell painted; a font compares and hashes by
    // what it asks for.
    struct Key {
        QString text;
        QFont font;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, key.font); }

    const QStaticText& laidOut(const QString& text, const QFont& font) const;

    mutable QHash<Key, QStaticText> m_kept;
};
