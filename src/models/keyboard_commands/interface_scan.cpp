/*
 * Makes one discovery pass: copies the supported interface table, lets discoverInterfaces mark the
 * rows it finds through a scanning HidDevice, and returns them with the enumeration flag and the
 * paths denied for lack of permission.
 */
#include "models/keyboard_commands/interface_scan.h"

#include "device/hid_device.h"
#include "device/interface_discovery.h"

namespace norvane::commands {

InterfaceScan scanInterfaces(HidBackend& backend)
{
    InterfaceScan scan;
    const SupportedInterfaceTable& table = supportedInterfaceTable();
    scan.slots.assign(table.begin(), table.end());
    HidDevice scanner(backend);
    InterfaceDiscoveryResult result = discoverInterfaces(scanner, scan.slots);
    scan.enumerated = result.enumerated;
    scan.deniedPaths = std::move(result.deniedPaths);
    return scan;
}

}  // namespace norvane::commands
