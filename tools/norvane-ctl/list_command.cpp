/*
 * Implements the list command. It scans the HID interfaces and prints one row for each connected
 * slot: the slot index, the kind's number and name, the role, and whether the kind goes through a
 * receiver. Afterwards it warns about each path it was denied.
 */
#include "list_command.h"

#include "models/keyboard_commands/interface_scan.h"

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
    // Reached for a kind value outside the listed cases.
    return "unknown";
}

bool throughReceiver(DeviceKind kind)
{
    return kind == DeviceKind::KeyboardReceiver || kind == DeviceKind::MouseReceiver;
}

}  // namespace

void runList(HidBackend& backend, commands::CommandOutput& output)
{
    const commands::InterfaceScan scan = commands::scanInterfaces(backend);
    if (!scan.enumerated) {
        output.fail("the HID interfaces could not be enumerated");
        return;
    }
    bool any = false;
    for (size_t slot = 0; slot < scan.slots.size(); ++slot) {
        const InterfaceSlot& interface = scan.slots[slot];
        if (!interface.connected) continue;
        // The header is printed only once a connected slot turns up, so a scan with nothing
        // connected prints none.
        if (!any) output.print("slot  kind                  role     link      path\n");
        any = true;
        output.printf("%4zu  %u %-18s  %-7s  %-8s  %s\n", slot, static_cast<unsigned>(interface.kind), kindName(interface.kind),
                      interface.role == InterfaceRole::Command ? "command" : "event",
                      throughReceiver(interface.kind) ? "receiver" : "wired", interface.path.c_str());
    }
    // With nothing connected, the denied paths go into the failure message instead of separate
    // warnings.
    if (!any) {
        output.fail(commands::noKeyboardMessage(scan.deniedPaths));
        return;
    }
    for (const std::string& path : scan.deniedPaths) output.warn(commands::permissionMessage(path));
}

}  // namespace norvane::ctl
