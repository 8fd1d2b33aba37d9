/*
 * Maps each hook mode to the registered message names that its keyboard and mouse hooks report
 * with, and tells those record messages apart from any other id. Names become ids through the
 * registered-message table. registerHookMessages registers every name the window admits, all nine
 * names of the mode table among them, plus the game names.
 */
#include "editors/hook_messages.h"

#include "platform/registered_messages.h"

#include <algorithm>
#include <array>

namespace norvane {
namespace {

struct ModeMessages {
    HookMode mode;
    std::string_view keyboard;
    std::string_view mouse;  // empty: the mouse hook reports nothing in this mode
};

// Key capture has only a keyboard name; the four recording modes report both keys and buttons.
constexpr std::array<ModeMessages, 5> kModeMessages{{
    {kHookModeKeyCapture, "WM_HOOK_KEY_SINGLEKEY_MSG", {}},
    {kHookModeRecordAppend, "WM_HOOK_KEY_KBMACRO_MSG", "WM_HOOK_KEY_MSMACRO_MSG"},
    {kHookModeRecordBefore, "WM_HOOK_KEY_KBMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
    {kHookModeRecordAfter, "WM_HOOK_KEY_KBMACROLATER_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG"},
    {kHookModeRecordReplace, "WM_HOOK_KEY_KBMACROSINGLE_MSG", "WM_HOOK_KEY_MSMACROSINGLE_MSG"},
}};

constexpr std::array<std::string_view, 20> kAdmittedNames{
    "WM_HOOK_KEY_SINGLEKEY_MSG",       "WM_HOOK_KEY_KBMACRO_MSG",         "WM_HOOK_KEY_KBMACROPREVIOUS_MSG",
    "WM_HOOK_KEY_KBMACROLATER_MSG",    "WM_HOOK_KEY_KBMACROSINGLE_MSG",   "WM_HOOK_KEY_MSMACRO_MSG",
    "WM_HOOK_KEY_MSMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG",    "WM_HOOK_KEY_MSMACROSINGLE_MSG",
    "WM_HOOK_KEY_HITKEY_MSG",          "WM_HOOK_MOU_SINGLEKEY_MSG",       "WM_HOOK_MOU_HITKEY_MSG",
    "WM_HOOK_MOU_KBMACRO_MSG",         "WM_HOOK_MOU_MSMACRO_MSG",         "UWM_MOUSERBUTTONDOWN_USER_MSG",
    "UWM_MOUSELBUTTONUP_USER_MSG",     "UWM_MOUSELBUTTONDOWN_USER_MSG",   "UWM_MOUSERBUTTONDOWN_USER_MSG",
    "UWM_MOUSERBUTTONUP_USER_MSG",     "UWM_MOUSEMOVE_USER_MSG",
};

constexpr std::array<std::string_view, 4> kGameNames{"Game_Start", "Game_End", "Game_Kill", "Game_Death"};

// This is a linear search over five rows. A mode not listed, such as 2, gives null and therefore
// no message names.
const ModeMessages* messagesOf(HookMode mode)
{
    for (const ModeMessages& row : kModeMessages) {
        if (row.mode == mode) return &row;
    }
    return nullptr;
}

}  // namespace

std::optional<std::string_view> keyboardHookMessageName(HookMode mode)
{
    const ModeMessages* row = messagesOf(mode);
    if (row == nullptr) return std::nullopt;
    return row->keyboard;
}

std::optional<std::string_view> mouseHookMessageName(HookMode mode)
{
    const ModeMessages* row = messagesOf(mode);
    if (row == nullptr || row->mouse.empty()) return std::nullopt;
    return row->mouse;
}

bool isHookRecordMessage(uint32_t message)
{
    // Zero is turned away before any id is looked up.
    if (message == 0) return false;
    // Only the nine names of the mode table count here; the other admitted names, such as the
    // HITKEY and MOU ones, never match. An empty mouse name is skipped rather than looked up.
    return std::ranges::any_of(kModeMessages, [message](const ModeMessages& row) {
        return registeredMessageId(row.keyboard) == message || (!row.mouse.empty() && registeredMessageId(row.mouse) == message);
    });
}

void registerHookMessages()
{
    for (std::string_view name : kAdmittedNames) registerWindowMessage(name);
    for (std::string_view name : kGameNames) registerWindowMessage(name);
}

}  // namespace norvane
