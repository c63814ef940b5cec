// VELTOSEARCHSLE: the find windows' search edit. The user types part of a
// name and leaves the edit; the edit asks for the matches (SHOWLIST), keeps
// the picked code apart from what it shows (SHOWNAME) and writes the code into
// its bound field. Concrete search edits supply SHOWLIST and SHOWNAME.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "controls/FieldControl.h"

class VELTOSEARCHSLE;

class VELTOSEARCHSLEBUTTON : public QPushButton {
    Q_OBJECT
public:
    VELTOSEARCHSLEBUTTON(QWidget* owner, VELTOSEARCHSLE* edit);
    VELTOSEARCHSLE* const OSEARCHSLE;
};

class VELTOSEARCHSLE : public QLineEdit, public FieldControl {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ controlValue WRITE setControlValue NOTIFY changed USER true)
public:
    explicit VELTOSEARCHSLE(QWidget* owner = nullptr);
    ~VELTOSEARCHSLE() override;

    QVariant controlValue() const override { return XCHOSENVALUE; }
    void setControlValue(const QVariant& value) override { SETVALUE(value); }

    int SEARCH(bool force);
    void CONTROLFOCUS();
    bool ALLOWLOSEFOCUS() const;
    void SETVALUE(const QVariant& value);
    QVariant BLANKVALUE() const;
    QString EXTRACTFIELDNAME() const;
    void UPDATEDATASERVER(const QVariant& value);
    void SAYNAME();
    virtual QVariant SHOWLIST(QWidget* owner, const QString& typed);
    virtual QString SHOWNAME(const QVariant& value);
    void EXECUTEPOSTSELECTMETHOD();
    void EXECUTELOSTFOCUSMETHOD();
    VELTOSEARCHSLEBUTTON* dotButton() const { return ODOTBUTTON; }

    QPointer<QWidget> ONEXTCONTROL;
    bool LALLOWESCAPEKEY = false;
    QString CFILTER;
    QString CVALUEDATATYPE = QStringLiteral("N");
    QString SPOSTSELECTMETHOD;
    QString SLOSTFOCUSMETHOD;
    int NSEARCHRESULT = 0;
    bool LTABPRESSED = false;

Q_SIGNALS:
    void changed();

protected:
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CREATEDOTBUTTON();
    void callOwner(const QString& method, const QString& missingText);
    QVariant XCHOSENVALUE;
    QString m_shownValue; // the edit's value: the text it last displayed
    bool m_valueChanged = false;
    bool m_shrinking = false;
    VELTOSEARCHSLEBUTTON* ODOTBUTTON = nullptr;
};
