// WAITWINDOW: a small window that asks the user to wait while a long task
// runs: a search or file-copy animation over the text "Παρακαλώ, Περιμένετε...".
#pragma once

#include "framework/VeltoWindow.h"

class QLabel;
class WaitAnimation;

class WAITWINDOW : public VELTOWINDOW {
    Q_OBJECT
public:
    // kind: "SEARCH" or "COPY" in any case, or empty (a search).
    explicit WAITWINDOW(QWidget* owner = nullptr, const QString& kind = {});

    void SETMESSAGETEXT(const QString& text);
    QString messageText() const;
    // The animation file of a kind in the program's folder; empty for another kind.
    static QString animationFileName(const QString& kind);
    QString animationFile() const { return m_file; }
    // The drawn animation that plays for the file; none for another kind.
    WaitAnimation* animation() const { return m_animation; }

    QLabel* WAITANIMATION = nullptr;
    QLabel* MESSAGE = nullptr;

private:
    WaitAnimation* m_animation = nullptr;
    QString m_file;
};
