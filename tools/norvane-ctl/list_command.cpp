#include "list_command.h"

#include <cstdio>

#include "interface_scan.h"
#include "tool_messages.h"

namespace norvane::ctl {
namespace {

const char* kindName(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Keyboard: return "keyboard";
    case DeviceKind::KeyboardReceiver: return "keyboard receiver";
    case DeviceKind::Mouse: return "mouse";
    case DeviceKind::MouseReceiver: return "mouse receiver";
    case DeviceKind::MousePad: return "mouse pad";
    case DeviceKind::Headset: return "headset";
    }
    return "unknown";
}

bool throughReceiver(DeviceKind kind)
{
    return kind == DeviceKind::KeyboardReceiver || kind == DeviceKind::MouseReceiver;
}

}  // namespace

int runList(HidBackend& backend)
{
    const InterfaceScan scan = scanInterfaces(backend);
    if (!scan.enumerated) return fail("the HID interfaces could not be enumerated");

    bool any = false;
    for (size_t slot = 0; slot < scan.slots.size(); ++slot) {
        const InterfaceSlot& interface = scan.slots[slot];
        if (!interface.connected) continue;
        if (!any) std::printf("slot  kind                  role     link      path\n");
        any = true;
        std::printf("%4zu  %u %-18s  %-7s  %-8s  %s\n", slot, static_cast<unsigned>(interface.kind), kindName(interface.kind),
                    interface.role == InterfaceRole::Command ? "command" : "event",
                    throughReceiver(interface.kind) ? "receiver" : "wired", interface.path.c_str());
    }
    if (!any) return failNoKeyboard(scan.deniedPaths);
    for (const std::string& path : scan.deniedPaths) warn(permissionMessage(path));
    return kExitOk;
}

}  // namespace norvane::ctl
