/*
 * Paints a caption as a bare text control and builds a clickable link on top of it. Measuring and
 * painting both ask FONT(), so the size hint fits the drawn text. The setters store a value and
 * then schedule a repaint, and those that change the text's extent also tell the layout. A link
 * acts when the left button is released.
 */
#include "controls/HyperlinkControl.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

#include "core/ClassRegistry.h"
#include "core/FileFunctions.h"

VELTOCUSTOMTEXTCONTROL::VELTOCUSTOMTEXTCONTROL(QWidget* owner) : QWidget(owner) {}

void VELTOCUSTOMTEXTCONTROL::setCAPTION(const QString& text)
{
    m_caption = text;
    updateGeometry();
    update();
}

QFont VELTOCUSTOMTEXTCONTROL::FONT() const
{
    if (m_font)
        return *m_font;
    return parentWidget() ? parentWidget()->font() : font();
}

void VELTOCUSTOMTEXTCONTROL::setFONT(const std::optional<QFont>& font)
{
    m_font = font;
    // FONT() reads m_font, so the member must be set first; with none given, this hands the
    // parent's font to the widget.
    setFont(FONT());
    updateGeometry();
    update();
}

void VELTOCUSTOMTEXTCONTROL::setTEXTCOLOR(const QColor& colour)
{
    m_textColour = colour;
    update();
}

QSize VELTOCUSTOMTEXTCONTROL::sizeHint() const
{
    const QFontMetrics metrics(FONT());
    return QSize(metrics.horizontalAdvance(m_caption) + 2, metrics.height() + 2);
}

void VELTOCUSTOMTEXTCONTROL::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(FONT());
    painter.setPen(m_textColour.value_or(palette().color(QPalette::WindowText)));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_caption);
}

VELTOHYPERLINK::VELTOHYPERLINK(QWidget* owner) : VELTOCUSTOMTEXTCONTROL(owner)
{
    QFont link = font();
    link.setPointSize(8);
    link.setUnderline(true);
    setFONT(link);
    setTEXTCOLOR(palette().color(QPalette::Link));
    // Qt shows the pointer over the client area only.
    setCursor(Qt::PointingHandCursor);
}

void VELTOHYPERLINK::mouseReleaseEvent(QMouseEvent* event)
{
    VELTOCUSTOMTEXTCONTROL::mouseReleaseEvent(event);
    // Dragging off the link before releasing cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (ACTION.isEmpty()) {
        QWidget* owner = window();
        // The lookup needs the full signature with parentheses, while invokeMethod takes the bare
        // name. A method with parameters is not matched, and the click then falls through to the
        // opener.
        const QByteArray method = objectName().toLatin1() + "()";
        if (!objectName().isEmpty() && owner &&
            owner->metaObject()->indexOfMethod(method.constData()) >= 0) {
            QMetaObject::invokeMethod(owner, objectName().toLatin1().constData());
            return;
        }
    }
    // The safe opener reports a refused or missing target itself.
    VELTOOPENFILE(ACTION.isEmpty() ? CAPTION() : ACTION);
}

TOLVARIN_REGISTER_CLASS(VELTOCUSTOMTEXTCONTROL, QWidget, QWidget)
TOLVARIN_REGISTER_CLASS(VELTOHYPERLINK, VELTOCUSTOMTEXTCONTROL, QWidget)
