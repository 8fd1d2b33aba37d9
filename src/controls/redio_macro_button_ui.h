#pragma once

#include "ui/button.h"

namespace norvane {

// The recording button of the macro page: a plain button that keeps the "redioimage" its skin
// gives, for the page to show while a recording runs.
class CRedioMacroButtonUI : public ui::Button {
public:
    QString className() const override { return QStringLiteral("RedioMacroButton"); }

    const QString& redioImage() const { return redioImage_; }

    bool setAttribute(const QString& name, const QString& value) override;

private:
    QString redioImage_;
};

}  // namespace norvane
