/*
 * Label draws its text across the paint rect; Text enables wrapping and defaults to top-left
 * alignment.
 */
#include "ui/label.h"

namespace norvane::ui {

void Label::paintText(QPainter& painter)
{
    drawText(painter, paintRect(), text(), effectiveTextColor());
}

Text::Text()
{
    setAttribute(QStringLiteral("wordbreak"), QStringLiteral("true"));
    setDefaultTextAlignment(Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace norvane::ui
