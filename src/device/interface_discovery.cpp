/*
 * Matches the HID interfaces that are present against a table of slots and tracks which slots hold
 * a live interface. A discovery pass lists paths with the scanner device and skips any path that a
 * slot already holds or whose tags name no free slot. It opens the rest and gives each to the
 * first free slot that agrees with what the opened interface reports of itself. The slot's
 * connected flag and path are shared with the probe pass, which frees slots whose path has gone. A
 * slot is free only when both are cleared, so both passes set and clear them together.
 */
#include "device/interface_discovery.h"

#include <algorithm>
#include <optional>

#include "device/hex_tag.h"
#include "platform/debug_log.h"

namespace norvane {
namespace {

bool isFree(const InterfaceSlot& slot)
{
    // A slot that is disconnected but still keeps a path is not free, so discovery will not offer
    // it and hasFreeSlot will not count it.
    return !slot.connected && slot.path.empty();
}

bool sameInterface(const InterfaceSlot& slot, uint16_t vendorId, uint16_t productId, uint32_t interfaceNumber,
                   uint32_t collectionNumber)
{
    return slot.vendorId == vendorId && slot.productId == productId && slot.interfaceNumber == interfaceNumber &&
           slot.collectionNumber == collectionNumber;
}

// The cheap match on the path text alone, before anything is opened.
bool pathNamesFreeSlot(const std::string& path, const std::vector<InterfaceSlot>& slots)
{
    const uint16_t vendorId = parseHexTag(path, kVendorTag);
    const uint16_t productId = parseHexTag(path, kProductTag);
    const uint16_t interfaceNumber = parseHexTag(path, kInterfaceTag);
    const uint16_t collectionNumber = parseHexTag(path, kCollectionTag);
    // Usage page and usage are not compared here; firstMatchingFreeSlot checks them once the
    // interface is open.
    return std::any_of(slots.begin(), slots.end(), [&](const InterfaceSlot& slot) {
        return isFree(slot) && sameInterface(slot, vendorId, productId, interfaceNumber, collectionNumber);
    });
}

// The match on what the opened interface reports of itself.
std::optional<size_t> firstMatchingFreeSlot(const HidDevice& device, const std::vector<InterfaceSlot>& slots)
{
    const HidAttributes& attributes = device.attributes();
    const HidCaps& caps = device.caps();
    // Slots are scanned in index order, so when several free slots match, the lowest index takes
    // the interface.
    for (size_t index = 0; index < slots.size(); ++index) {
        const InterfaceSlot& slot = slots[index];
        if (isFree(slot) &&
            sameInterface(slot, attributes.vendorId, attributes.productId, device.interfaceNumber(), device.collectionNumber()) &&
            slot.usagePage == caps.usagePage && slot.usage == caps.usage)
            return index;
    }
    return std::nullopt;
}

bool heldBySlot(const std::string& path, const std::vector<InterfaceSlot>& slots)
{
    return std::any_of(slots.begin(), slots.end(), [&](const InterfaceSlot& slot) { return slot.path == path; });
}

}  // namespace

bool hasFreeSlot(const std::vector<InterfaceSlot>& slots)
{
    return std::any_of(slots.begin(), slots.end(), isFree);
}

InterfaceDiscoveryResult discoverInterfaces(HidDevice& scanner, std::vector<InterfaceSlot>& slots,
                                            const std::function<void(size_t)>& onArrived)
{
    InterfaceDiscoveryResult result;
    if (!hasFreeSlot(slots)) return result;
    // Any return other than 1 counts as failure: enumerated is cleared and no slot is touched.
    if (scanner.enumeratePaths() != 1) {
        result.enumerated = false;
        return result;
    }

    while (const std::string* next = scanner.nextPath()) {
        // The path is copied out before the scanner is opened and closed, so the string stored in
        // a slot does not depend on the enumeration's storage.
        const std::string path = *next;
        // An interface already held by one slot is not handed to an identical second slot.
        if (heldBySlot(path, slots) || !pathNamesFreeSlot(path, slots)) continue;
        // Only a return of 1 is success. A permission failure is logged and reported through
        // deniedPaths, and any other failure skips the path silently.
        if (scanner.openPath(path, true, false, true, false) != 1) {
            if (scanner.lastOpenError() == HidOpenError::PermissionDenied) {
                debugLogf("HID interface not accessible (permission denied): %s", path.c_str());
                result.deniedPaths.push_back(path);
            }
            continue;
        }
        const std::optional<size_t> index = firstMatchingFreeSlot(scanner, slots);
        // The scanner is closed whether or not a slot matched, so it is ready to open the next
        // path.
        scanner.closeDevice();
        if (!index) continue;

        // Setting both fields takes the slot out of the free set, so later paths in this pass
        // cannot claim it, and heldBySlot skips this path if it is listed again.
        slots[*index].connected = true;
        slots[*index].path = path;
        result.arrived.push_back(*index);
        if (onArrived) onArrived(*index);
    }
    scanner.freePaths();
    return result;
}

std::vector<size_t> probeConnectedInterfaces(HidBackend& backend, std::vector<InterfaceSlot>& slots,
                                             const std::function<void(size_t)>& onRemoved)
{
    std::vector<size_t> removed;
    for (size_t index = 0; index < slots.size(); ++index) {
        InterfaceSlot& slot = slots[index];
        // Only connected slots are probed, and a slot whose path still opens is left as it is.
        if (!slot.connected || backend.probe(slot.path)) continue;
        // Both fields are cleared so that isFree holds again and the next discovery pass can fill
        // the slot.
        slot.connected = false;
        slot.path.clear();
        removed.push_back(index);
        if (onRemoved) onRemoved(index);
    }
    return removed;
}

}  // namespace norvane
