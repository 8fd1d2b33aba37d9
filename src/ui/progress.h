#pragma once

#include "ui/label.h"

namespace norvane::ui {

// A bar filled in proportion to value between minimum and maximum: the fore colour and the fore
// image cover the filled part, over the background.
class Progress : public Label {
public:
    Progress();
    QString className() const override { return QStringLiteral("Progress"); }

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int value() const { return value_; }
    // Keeps the value inside the range. A range with maximum below minimum is refused.
    bool setRange(int minimum, int maximum);
    void setValue(int value);
    bool isHorizontal() const { return horizontal_; }
    uint32_t foreColor() const { return foreColor_; }
    void setForeColor(uint32_t argb);

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void paintStatusImage(QPainter& painter) override;
    virtual void paintForeColor(QPainter& painter);
    virtual void paintForeImage(QPainter& painter);
    // The filled part of the control rectangle.
    QRect filledRect() const;

    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    bool horizontal_ = true;
    uint32_t foreColor_ = 0;
};

// A progress bar with a thumb the user drags: "movevaluechanged" while dragging (when the value
// changes), "valuechanged" when released or moved by the wheel. Setting the value from code
// notifies nothing.
class Slider : public Progress {
public:
    Slider();
    QString className() const override { return QStringLiteral("Slider"); }

    int step() const { return step_; }
    void setStep(int step);
    QRect thumbRect() const;

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void handleEvent(ControlEvent& event) override;
    void paintStatusImage(QPainter& painter) override;

private:
    int valueAt(QPoint point) const;
    int step_ = 1;
    QSize thumbSize_{10, 10};
    QString thumbImage_;
    QString thumbHotImage_;
    QString thumbPushedImage_;
    bool sendMove_ = true;
    bool dragging_ = false;
    bool hot_ = false;
    int valueAtPress_ = 0;
};

}  // namespace norvane::ui
