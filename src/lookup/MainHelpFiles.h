// VELTOMAINHELPFILES: the record dialog of a code table with its controls (the
// code shown read-only, the name, the English name) and the command "OK and
// new on the same level", which saves the row and starts a new one whose name
// begins with the group part ("a/b/") of the saved name.
#pragma once

#include "lookup/MainHelpFilesCore.h"

class QPushButton;

class VELTOMAINHELPFILES : public VELTOMAINHELPFILESCORE {
    Q_OBJECT
public:
    explicit VELTOMAINHELPFILES(QWidget* owner = nullptr);

    bool POSTINIT(const QVariantList& parameters) override;
    // Saves the row and starts the next one on the same level; the dialog
    // stays open (false, as it was, when the save failed).
    bool OKSAMETREEBUTTON();

private:
    QPushButton* button(const char* name) const;
};
