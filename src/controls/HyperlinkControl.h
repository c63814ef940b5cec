// `VELTOCUSTOMTEXTCONTROL`: a control that paints its own text, with its own
// font (else its owner's) and text colour. `VELTOHYPERLINK`: its text
// underlined in the link colour with the hand pointer; a click calls the owner
// window's method named like the control (when ACTION is empty and the owner
// has one), else opens ACTION or the caption through the safe opener: only
// http, https and mailto addresses and existing non-executable files open.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>
#include <optional>

class VELTOCUSTOMTEXTCONTROL : public QWidget {
    Q_OBJECT
public:
    explicit VELTOCUSTOMTEXTCONTROL(QWidget* owner = nullptr);

    QString CAPTION() const { return m_caption; }
    void setCAPTION(const QString& text);
    QString TEXTVALUE() const { return CAPTION(); }
    void setTEXTVALUE(const QString& text) { setCAPTION(text); }

    // The own font, else the owner's; setting none goes back to the owner's.
    QFont FONT() const;
    void setFONT(const std::optional<QFont>& font);
    std::optional<QColor> TEXTCOLOR() const { return m_textColour; }
    void setTEXTCOLOR(const QColor& colour);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    std::optional<QFont> m_font;
    std::optional<QColor> m_textColour;
};

class VELTOHYPERLINK : public VELTOCUSTOMTEXTCONTROL {
    Q_OBJECT
public:
    explicit VELTOHYPERLINK(QWidget* owner = nullptr);

    // The link's target; empty: the owner's method or the caption.
    QString ACTION;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
