#pragma once

#include "editors/hook_messages.h"
#include "editors/hook_records.h"
#include "platform/registered_messages.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvane::test {

// One hook message as the receiver saw it, with a copy of the record behind its lParam.
struct HookCall {
    std::string name;
    uint32_t wParam = 0;
    KeyboardHookRecord key;    // keyboard messages (wParam 256..261)
    MouseHookRecord button;    // mouse messages (wParam 513..524)
};

inline bool isKeyboardMessage(uint32_t message)
{
    return message >= WM_KEYDOWN && message <= WM_SYSKEYUP;
}

// The main window's part: a window that keeps every hook message it is sent, reading the record
// while the message is handled, as the receivers do.
class HookReceiver : public ui::Window {
public:
    std::vector<HookCall> calls;
    // Runs for each message after it was kept, still inside the send.
    std::function<void(const HookCall&)> onCall;

    std::vector<HookCall> keyCalls() const { return filtered(true); }
    std::vector<HookCall> buttonCalls() const { return filtered(false); }

protected:
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override
    {
        handled = true;
        HookCall call;
        call.name = registeredMessageName(static_cast<uint32_t>(message));
        call.wParam = static_cast<uint32_t>(wParam);
        if (isKeyboardMessage(call.wParam)) {
            call.key = *reinterpret_cast<const KeyboardHookRecord*>(lParam);
        } else {
            call.button = *reinterpret_cast<const MouseHookRecord*>(lParam);
        }
        calls.push_back(call);
        if (onCall) onCall(call);
        return 0;
    }

private:
    std::vector<HookCall> filtered(bool keys) const
    {
        std::vector<HookCall> found;
        for (const HookCall& call : calls) {
            if (isKeyboardMessage(call.wParam) == keys) found.push_back(call);
        }
        return found;
    }
};

// Runs the event loop until the condition holds or the time is up; the condition's last answer.
inline bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace norvane::test
