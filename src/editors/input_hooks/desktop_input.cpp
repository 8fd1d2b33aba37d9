/*
 * Chooses the process's single desktop input source. It prefers a whole-desktop X11 source and
 * falls back to one that sees only this program's windows, and it routes what the source sees into
 * the device hook's delivery functions.
 */
#include "editors/input_hooks/desktop_input.h"

#include "editors/input_hooks/focused_window_input.h"
#include "editors/input_hooks/hook_routing.h"
#include "platform/debug_log.h"
#include "platform/desktop_session.h"

#if NORVANE_HAVE_X11
#include "editors/input_hooks/x11_desktop_input.h"
#endif

#include <memory>

namespace norvane {
namespace {

class HookSink final : public DesktopInputSink {
public:
    bool onKey(const InputKeyEvent& event) override { return deliverHookedKey(event); }
    void onButton(const InputButtonEvent& event) override { deliverHookedButton(event); }
};

std::unique_ptr<DesktopInput> openDesktopInput(DesktopInputSink& sink)
{
#if NORVANE_HAVE_X11
    if (!isWaylandSession()) {
        if (std::unique_ptr<DesktopInput> input = openX11DesktopInput(sink)) {
            debugLog("input hooks: X11 desktop");
            return input;
        }
    }
#endif
    debugLog("input hooks: this program's windows only");
    return std::make_unique<FocusedWindowInput>(sink);
}

}  // namespace

DesktopInput& sharedDesktopInput()
{
    static HookSink sink;
    // The sink is constructed first, so it outlives the source it was given to. The source is
    // picked once, on first use, for the whole process.
    static const std::unique_ptr<DesktopInput> input = openDesktopInput(sink);
    return *input;
}

}  // namespace norvane
