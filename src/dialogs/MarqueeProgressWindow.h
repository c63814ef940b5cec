// Two further progress windows: VELTOMARQUEEPROGRESSWINDOW (a running bar
// without position and a status text, for jobs without a count; it follows
// the progress window's closing rule) and PROGRESSWINDOW (a bar the caller
// drives by unit size, position and range, with one line of text).
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QStatusBar;

class VELTOMARQUEEPROGRESSWINDOW : public QDialog {
    Q_OBJECT
public:
    explicit VELTOMARQUEEPROGRESSWINDOW(QWidget* owner = nullptr);

    void SETUP() {}
    void SETWINDOWLAYOUT();
    void SHOWBAR();
    void SETTEXT(const QString& text);
    QString statusText() const;
    void SHOW(int showState = 3);
    void CANCELBUTTON();
    void ENDWINDOW();
    void PUSHBUTTON1() { ENDWINDOW(); }

    QProgressBar* bar = nullptr;
    bool LCANCLOSEWINDOW = false;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QStatusBar* m_status = nullptr;
    QLabel* m_infoText = nullptr;
};

class PROGRESSWINDOW : public QDialog {
    Q_OBJECT
public:
    // settings: {unit size, start position, range end[, caption[, text]]}
    PROGRESSWINDOW(QWidget* owner, const QVariantList& settings);

    // With arguments: unit size, position and range 1 to the end; without: the opening values.
    void RESETPROGRESS(const QVariantList& values = {});

    QProgressBar* ODCPROGRESSBAR = nullptr;
    QGroupBox* ODCGROUPBOX1 = nullptr;
    QLabel* ODCPROGRESSTEXT = nullptr;
    qint32 NDUNITSIZE = 1;
    qint32 NDPOSITION = 0;
    qint32 NDRANGE = 100;
    qint32 unitSize = 1; // the bar's unit size now
};
