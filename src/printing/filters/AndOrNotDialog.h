// VELTOANDORNOTDIALOG: the AND/OR/NOT value selection dialog the program
// opens, the three relations one below the other, each a list with "+" (the
// value picker) and "-" (remove the selected values).
#pragma once

#include "printing/filters/AndOrNotBase.h"

class QGroupBox;
class QPushButton;

class VELTOANDORNOTDIALOG : public VELTOANDORNOTBASE {
    Q_OBJECT
public:
    VELTOANDORNOTDIALOG(QWidget* owner, const QVariantList& params);

    QListWidget* LISTBOXAND() const { return m_lists[0]; }
    QListWidget* LISTBOXOR() const { return m_lists[1]; }
    QListWidget* LISTBOXNOT() const { return m_lists[2]; }

    void CREATEFILTERTEXT();
    void VELTOTRANSLATE();

protected:
    QListWidget* relationList(int relation) const override { return m_lists[relation - 1]; }

private:
    QListWidget* m_lists[3] = {};
};

// The window caption and group-box captions every AND/OR/NOT dialog sets by language.
void translateAndOrNotCaptions(QDialog* dialog, const QString& captionNoun, bool cancelToo = true);
