// The program's standard button pictures: 127 pictures, numbered from 1, in a
// small (16 px) and a large (24 px) size, each with its disabled form. The
// pictures come from the desktop's freedesktop icon theme; the table maps each
// picture number to a theme icon name of the same subject.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

inline constexpr int STANDARD_PICTURE_COUNT = 127;

// The theme icon name of a picture number; empty for numbers outside 1..127.
QString standardPictureIconName(int number);

// A standard picture strip ("VELTO16", "VELTO16D", "VELTO24", "VELTO24D").
class SETBIMGLIST {
public:
    explicit SETBIMGLIST(bool disabled = false, bool large = false);

    QString resourceName() const;
    QSize imageSize() const { return m_large ? QSize(24, 24) : QSize(16, 16); }
    int count() const { return STANDARD_PICTURE_COUNT; }
    bool disabled() const { return m_disabled; }
    bool large() const { return m_large; }
    // The picture as an icon (normal and disabled modes both come from the
    // theme); a null icon for an unknown number or a theme that lacks it.
    QIcon icon(int number) const;
    // The picture of this strip's size and form; null when the theme lacks it.
    QPixmap pixmap(int number) const;

private:
    bool m_disabled;
    bool m_large;
};
