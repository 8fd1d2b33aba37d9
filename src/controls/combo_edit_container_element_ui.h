#pragma once

#include "ui/list.h"

namespace norvane {

namespace ui {
class Edit;
}

// A list row whose content comes from its own sub-skin, "XML/CustomControlXML/ComboEditElementItem.xml":
// two labels ("text1", "text2") and a delay edit ("delay_edit"). It behaves as a list row, and
// Enter also notifies "return". The row draws no state images: "normalimage", "hotimage" and
// "selectedimage" are accepted and ignored.
class CComboEditContainerElementUI : public ui::ListContainerElement {
public:
    static constexpr const char* kContentSkin = "XML/CustomControlXML/ComboEditElementItem.xml";

    QString className() const override { return QStringLiteral("ComboEditContainerElement"); }

    // The parts of the content; null until the row belongs to a window, or when the skin lacks them.
    ui::Control* text1() const { return text1_; }
    ui::Control* text2() const { return text2_; }
    ui::Edit* delayEdit() const { return delayEdit_; }

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void init() override;
    void handleEvent(ui::ControlEvent& event) override;

private:
    ui::Control* text1_ = nullptr;
    ui::Control* text2_ = nullptr;
    ui::Edit* delayEdit_ = nullptr;
};

}  // namespace norvane
