/*
 * Caches a one-line QTextLayout of a caption and draws it aligned in a rectangle, laying it out
 * again only when the text or the font changes. The draws check decides beforehand whether a text
 * qualifies. draw then places the line and clips only when its bounds leave the rectangle.
 */
#include "controls/key_caption.h"

#include <QPainter>
#include <QTextLine>
#include <QTextOption>

namespace norvane {

bool KeyCaption::draws(const QString& text, const QFont& font)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return false;
    if (font.underline() || font.overline() || font.strikeOut()) return false;
    for (const QChar character : text) {
        if (character == u'\n' || character == u'\r' || character == u'\t' || character == QChar(0x9C) ||
            character == QChar::LineSeparator || character == QChar::ParagraphSeparator) {
            return false;
        }
    }
    return true;
}

void KeyCaption::draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text)
{
    const QFont& font = painter.font();
    if (layout_ == nullptr || text_ != text || font_ != font) layOut(font, text);

    const QRectF area(rect);
    qreal top = 0;
    // Vertical placement uses ascent plus descent; with a 20-pixel rectangle and a 14-pixel line,
    // centring puts the top at 3.
    if (alignment & Qt::AlignBottom) {
        top = area.height() - height_;
    } else if (alignment & Qt::AlignVCenter) {
        top = (area.height() - height_) / 2;
    }
    const QTextLine line = layout_->lineAt(0);
    qreal left = 0;
    qreal boundsLeft = 0;
    // The line is placed by its advance while the fit test uses its natural width; left alignment
    // leaves both offsets at 0.
    if (alignment & Qt::AlignRight) {
        left = area.width() - line.horizontalAdvance();
        boundsLeft = area.width() - width_;
    } else if (alignment & Qt::AlignHCenter) {
        left = (area.width() - line.horizontalAdvance()) / 2;
        boundsLeft = (area.width() - width_) / 2;
    }
    // Clipping is set up only when the bounds leave the rectangle, and save and restore leave the
    // caller's clip as it was.
    const bool fits = area.contains(QRectF(area.x() + boundsLeft, area.y() + top, width_, height_));
    if (!fits) {
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(area.x() + left, area.y() + top));
    if (!fits) painter.restore();
}

void KeyCaption::layOut(const QFont& font, const QString& text)
{
    text_ = text;
    font_ = font;
    layout_ = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    option.setTextDirection(Qt::LeftToRight);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    // As wide as drawText lets a line be that it does not wrap.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout_->endLayout();
    // These two measures drive the vertical placement and the fit test in draw.
    height_ = line.ascent() + line.descent();
    width_ = line.naturalTextWidth();
}

}  // namespace norvane
