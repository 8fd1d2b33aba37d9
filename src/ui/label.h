#pragma once

#include "ui/control.h"

namespace norvane::ui {

// A text on one line (or wrapped with wordbreak="true"), with its background.
class Label : public Control {
public:
    QString className() const override { return QStringLiteral("Label"); }

protected:
    void paintText(QPainter& painter) override;
};

// A text that wraps onto several lines.
class Text : public Label {
public:
    Text();
    QString className() const override { return QStringLiteral("Text"); }
};

}  // namespace norvane::ui
