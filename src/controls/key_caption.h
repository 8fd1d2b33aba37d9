#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace norvane {

// A key's caption, laid out once and drawn again on every repaint of the key, where drawing it as
// text would shape it anew each time. It draws a one-line text exactly as QPainter::drawText
// (rectangle, alignment, text) does: the line placed on a whole pixel, aligned within the
// rectangle and clipped to it when it does not fit.
class KeyCaption {
public:
    // Whether the text is drawn here: one line without tabs, length variants or spaces at its ends,
    // in a font without decorations. Any other text is left to QPainter::drawText.
    static bool draws(const QString& text, const QFont& font);

    // Draws the text in the rectangle with the painter's font and pen.
    void draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text);

private:
    void layOut(const QFont& font, const QString& text);

    std::unique_ptr<QTextLayout> layout_;
    QString text_;
    QFont font_;
    // The height and width of the laid-out line as drawText measures them.
    qreal height_ = 0;
    qreal width_ = 0;
};

}  // namespace norvane
