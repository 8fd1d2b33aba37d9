/*
 * Keeps one process-wide list of background receivers and the last background broadcast to them.
 * BackgroundReceiver adds itself to the list when built and removes itself when destroyed, and
 * applies each change to one named control of its window. broadcast stores the change before
 * handing it round, so a receiver built later can replay it with showCurrent.
 */
#include "ui/skin_observer.h"

#include "ui/control.h"
#include "ui/window.h"

#include <algorithm>

namespace norvane::ui {

SkinObserver& SkinObserver::instance()
{
    static SkinObserver observer;
    return observer;
}

void SkinObserver::addReceiver(SkinChangedReceiver* receiver)
{
    // Null and already registered receivers are ignored, so each receiver is called at most once
    // per broadcast.
    if (receiver == nullptr || std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end()) return;
    receivers_.push_back(receiver);
}

void SkinObserver::removeReceiver(SkinChangedReceiver* receiver)
{
    std::erase(receivers_, receiver);
}

void SkinObserver::broadcast(const SkinChangedParam& param)
{
    current_ = param;
    // A receiver may go away while the change is handed round.
    const std::vector<SkinChangedReceiver*> receivers = receivers_;
    // The loop runs over a copy so onSkinChanged may add or remove receivers; the check against
    // the live list skips any receiver removed earlier in the same round.
    for (SkinChangedReceiver* receiver : receivers) {
        if (std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end()) receiver->onSkinChanged(param);
    }
}

BackgroundReceiver::BackgroundReceiver(Window& window, QString controlName)
    : window_(window), controlName_(std::move(controlName))
{
    SkinObserver::instance().addReceiver(this);
}

BackgroundReceiver::~BackgroundReceiver()
{
    SkinObserver::instance().removeReceiver(this);
}

void BackgroundReceiver::showCurrent()
{
    if (const auto& current = SkinObserver::instance().current()) onSkinChanged(*current);
}

void BackgroundReceiver::onSkinChanged(const SkinChangedParam& param)
{
    Control* background = window_.findControl(controlName_);
    if (background == nullptr) return;
    // Colour and image exclude each other: a colour empties the image, and an image sets the
    // colour to 0.
    if (param.useColour) {
        background->setBkColor(param.colour);
        background->setBkImage(QString());
    } else {
        background->setBkColor(0);
        background->setBkImage(param.image);
    }
}

}  // namespace norvane::ui
