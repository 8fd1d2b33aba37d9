/*
 * Keeps one process-wide mouse hook state. InstallHook records the window and the registered
 * message of the mode, and turns button watching on the shared desktop input on or off to match.
 * While watching, deliverHookedButton translates each button and sends it to that window.
 * UnInstallHook for the same window stops the watching and clears the state.
 */
#include "editors/input_hooks/hook_library.h"

#include "editors/hook_messages.h"
#include "editors/input_hooks/desktop_input.h"
#include "editors/input_hooks/hook_routing.h"
#include "platform/registered_messages.h"

namespace norvane {
namespace {

struct MouseHookState {
    ui::WindowId window = 0;
    uint32_t message = 0;  // 0: the mode reports no buttons
    bool watching = false;
};

MouseHookState& mouseHookState()
{
    static MouseHookState state;
    return state;
}

// Only a change reaches the shared input, so installing twice in the same mode does not toggle
// watching again.
void watch(MouseHookState& state, bool watching)
{
    if (state.watching == watching) return;
    sharedDesktopInput().watchButtons(watching);
    state.watching = watching;
}

}  // namespace

void deliverHookedButton(const InputButtonEvent& event)
{
    const MouseHookState& state = mouseHookState();
    if (!state.watching) return;
    const MouseHookEvent hooked = translateButton(event);
    MouseHookRecord record = hooked.record;
    // The record lives in this stack frame, so the pointer passed as the message parameter is
    // valid only until this call returns.
    ui::Window::sendTo(state.window, static_cast<int>(state.message), hooked.message, reinterpret_cast<intptr_t>(&record));
}

int InstallHook(ui::WindowId window, HookMode mode)
{
    MouseHookState& state = mouseHookState();
    const std::optional<std::string_view> name = mouseHookMessageName(mode);
    state.window = window;
    state.message = name ? registerWindowMessage(*name) : 0;
    watch(state, state.message != 0);
    return 1;
}

int UnInstallHook(ui::WindowId window)
{
    MouseHookState& state = mouseHookState();
    // A window other than the recorded one leaves watching and state untouched.
    if (window != state.window) return 0;
    watch(state, false);
    state = MouseHookState{};
    return 1;
}

}  // namespace norvane
