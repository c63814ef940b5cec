// Combo boxes whose items carry a small picture: follow-up ratings and
// appointment statuses. The dropped list is always 300 pixels tall.
#pragma once

#include <QComboBox>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The program-wide lists the combo boxes are filled from (empty here).
// Picture names: the first element names a picture class ("" none).
inline QList<QStringList> AFOLLOWUPRATINGIMAGENAMES;
inline QList<QPair<QString, int>> AFOLLOWUPRATINGS;    // {caption, value}
inline QVariantList AFOLLOWUPRATINGOWNIMAGES;          // only emptiness counts
inline QList<QPair<int, int>> AFOLLOWUPRATINGIMAGEMAP; // {value, image number}
inline QList<QStringList> AAJENDASTATUSIMAGENAMES;
inline QList<QPair<QString, int>> AAJENDASTATUSES; // {caption, value}

// The image number of a rating value: the first map entry's, 0 when none.
int GETVALIDFOLLOWUPRATINGIMAGE(int value);
// The picture of a picture class, from the program's fixed list of picture
// classes; an unknown name gives no picture (logged).
QIcon pictureOfClass(const QString& className);

class VELTOCOMBOBOXEX : public QComboBox {
    Q_OBJECT
public:
    explicit VELTOCOMBOBOXEX(QWidget* parent = nullptr);
    static constexpr int kListHeight = 300;

    // The pictures (1-based image numbers); items refer to them by number.
    const QList<QIcon>& pictures() const { return m_pictures; }
    // The image number an item shows (0 none).
    int imageOf(int index) const;

protected:
    // Fills the picture list from picture names; empty and unknown names
    // take no image number.
    void setPictures(const QList<QStringList>& names);
    void ADDITEM(const QString& text, int value, int image);

private:
    QList<QIcon> m_pictures;
};

class RATINGCOMBOBOXEX : public VELTOCOMBOBOXEX {
    Q_OBJECT
public:
    explicit RATINGCOMBOBOXEX(QWidget* parent = nullptr);
};

class AJENDASTATUSCOMBOBOXEX : public VELTOCOMBOBOXEX {
    Q_OBJECT
public:
    explicit AJENDASTATUSCOMBOBOXEX(QWidget* parent = nullptr);
};

// Three fixed statuses after an empty entry.
class AJENDASTATUSWITHEMPTYCOMBOBOXEX : public VELTOCOMBOBOXEX {
    Q_OBJECT
public:
    explicit AJENDASTATUSWITHEMPTYCOMBOBOXEX(QWidget* parent = nullptr);
};
