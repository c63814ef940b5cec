// The two short animations of the wait window, drawn by the program: a
// magnifying glass moving over a page (a search) and a sheet going from one
// folder to another (a file copy). They stand where the window's animation
// files would play, a video format Qt does not read.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class WaitAnimation : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Search, Copy };
    explicit WaitAnimation(Kind kind, QWidget* parent = nullptr);

    // The animation that stands for an animation file name of the window
    // ("SEARCH.AVI", "FILECOPY.AVI"); false for any other name.
    static bool kindForFile(const QString& fileName, Kind* kind);

    Kind kind() const { return m_kind; }
    int frame() const { return m_frame; }
    bool isPlaying() const { return m_timer.isActive(); }
    QSize sizeHint() const override { return {190, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintSearch(class QPainter& painter, double phase) const;
    void paintCopy(class QPainter& painter, double phase) const;

    Kind m_kind;
    int m_frame = 0;
    QBasicTimer m_timer;
};
