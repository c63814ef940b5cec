// `VELTOMEMOZOOMDIALOG`: one memo text in a large edit whose font steps along
// 8..72 points with "+" and "-" (the size kept in "MemoDefaultFontSize" by OK),
// handed back after OK. With ready-comments information the edit's right-click
// menu offers the ready comments, put in where the user right-clicked.
#pragma once

#include <QDialog>

#include "dialogs/ReadyCommentsInsert.h"

class QPlainTextEdit;

class VELTOMEMOZOOMDIALOG : public QDialog {
    Q_OBJECT
public:
    VELTOMEMOZOOMDIALOG(QWidget* owner, const QString& memoText, const QString& caption,
                        const ReadyCommentsInfo& readyComments = {});

    // After the dialog closed: LOKPRESSED is true only after OK; CMEMOTEXT is
    // then the edited text.
    QString CMEMOTEXT;
    QString CDIALOGCAPTION;
    ReadyCommentsInfo AREADYCOMMENTSINFO;
    bool LREADYCOMMENTS_ACTIVE = false;
    bool LOKPRESSED = false;
    int NCURRENTFONTSIZE = 8;
    // Selection start at the edit's last right-button press.
    int NLASTSTARTPOS = 0;

    QPlainTextEdit* MEMOTEXT() const { return m_edit; }
    int SHOW();

    static const QVector<int>& fontLadder();

public Q_SLOTS:
    void OKBUTTON();
    void CANCELBUTTON();
    void ZOOMINBUTTON();
    void ZOOMOUTBUTTON();
    void SELECTREADYCOMMENTS();
    void SXOLIOBUTTON() { SELECTREADYCOMMENTS(); }
    void SUGGESTBUTTON() { SELECTREADYCOMMENTS(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LOADFROMREGISTRY();
    void SAVETOREGISTRY();
    void SETFONTSIZE();
    void SETCURSORTOEND();
    void showContextMenu(const QPoint& pos);

    QPlainTextEdit* m_edit = nullptr;
};
