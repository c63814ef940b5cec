// DLGMEDIAMULTIFILES: the date, user, category and comment written at once
// into the documents of the selected clips. Only what the user sets in the
// dialog is written; a field left as it opened keeps each row's own value
// (clearing the date is setting it: the rows get no date).
#pragma once

#include "framework/VeltoDialog.h"
#include "media/MediaStore.h"

class ESCCOMBOBOX;
class ESCRIGHTSLE;
class QLineEdit;

class DLGMEDIAMULTIFILES : public VELTODIALOG {
    Q_OBJECT
public:
    explicit DLGMEDIAMULTIFILES(QWidget* owner = nullptr);

    bool LOKPRESSED = false;
    // Categories and users as {text, id} rows; the user box shows `user`.
    void fill(const QVariantList& categories, const QVariantList& users, qint64 user);
    // What OK writes.
    MediaDocumentValues values() const;

    QDate DDATE() const;
    qint64 DCATEGORYID() const;
    qint64 DUSERID() const;
    QString DCOMMENT() const;

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();

private:
    ESCRIGHTSLE* m_date = nullptr;
    ESCCOMBOBOX* m_user = nullptr;
    ESCCOMBOBOX* m_category = nullptr;
    QLineEdit* m_comment = nullptr;
    bool m_dateSet = false, m_userSet = false, m_categorySet = false, m_commentSet = false;
};
