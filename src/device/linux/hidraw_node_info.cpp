/*
 * Gathers what sysfs holds about one hidraw node and turns it into interface path strings.
 * readHidrawNodeInfo reads vendor and product from the HID device's uevent and its raw report
 * descriptor, parses the descriptor, and, on USB, adds the interface number and the release number
 * from the interface directory and its parent. hidrawInterfacePaths builds from that info one path
 * per top-level collection, and hidrawNodeOfPath cuts such a path back to its node file. Every
 * file is read through readAttribute, which caps its size.
 */
#include "device/linux/hidraw_node_info.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/debug_log.h"

namespace norvane {
namespace {

// sysfs attributes are small; a report descriptor holds at most 4096 bytes.
constexpr size_t kMaxAttributeSize = 65536;

// Reads a whole file into bytes; nothing when it cannot be opened, on a read error, or when it
// holds more than kMaxAttributeSize bytes. The buffer is one byte larger than the cap so that an
// oversized file shows as a count above the cap instead of being cut silently; a short file only
// sets eof and fail, which are not treated as errors.
std::optional<std::vector<uint8_t>> readAttribute(const std::string& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::vector<uint8_t> content(kMaxAttributeSize + 1);
    stream.read(reinterpret_cast<char*>(content.data()), static_cast<std::streamsize>(content.size()));
    if (stream.bad() || static_cast<size_t>(stream.gcount()) > kMaxAttributeSize) return std::nullopt;
    content.resize(static_cast<size_t>(stream.gcount()));
    return content;
}

// Parses the leading hexadecimal number of a file, as bInterfaceNumber and bcdDevice hold it;
// trailing text such as the newline is ignored.
std::optional<unsigned long> readHexAttribute(const std::string& file)
{
    const auto content = readAttribute(file);
    if (!content) return std::nullopt;
    const std::string text(content->begin(), content->end());
    unsigned long value = 0;
    if (std::sscanf(text.c_str(), "%lx", &value) != 1) return std::nullopt;
    return value;
}

// HID_ID=<bus>:<vendor>:<product>, each hexadecimal, in the HID device's uevent.
std::optional<HidAttributes> readHidId(const std::string& hidDirectory)
{
    const auto content = readAttribute(hidDirectory + "/uevent");
    if (!content) return std::nullopt;
    std::istringstream lines(std::string(content->begin(), content->end()));
    // Example: the line HID_ID=0003:0000320F:00005055 gives vendor 0x320F and product 0x5055; the
    // bus is parsed but dropped, the casts keep the low 16 bits, and the version stays 0 until
    // bcdDevice is read.
    for (std::string line; std::getline(lines, line);) {
        unsigned int bus = 0, vendorId = 0, productId = 0;
        if (line.rfind("HID_ID=", 0) == 0 && std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vendorId, &productId) == 3)
            return HidAttributes{static_cast<uint16_t>(vendorId), static_cast<uint16_t>(productId), 0};
    }
    return std::nullopt;
}

std::string parentDirectory(const std::string& directory)
{
    // The directory one level up: "/sys/a/b" gives "/sys/a"; a path without a slash gives an empty
    // string.
    const size_t slash = directory.find_last_of('/');
    return slash == std::string::npos ? std::string() : directory.substr(0, slash);
}

}  // namespace

std::optional<HidrawNodeInfo> readHidrawNodeInfo(const HidrawNode& node)
{
    const std::optional<HidAttributes> attributes = readHidId(node.hidDirectory);
    std::optional<std::vector<uint8_t>> descriptor = readAttribute(node.hidDirectory + "/report_descriptor");
    // Both identity and descriptor are required; a missing interface or release number only leaves
    // that field at its default.
    if (!attributes || !descriptor) {
        debugLogf("hidraw node without readable HID identity or report descriptor: %s", node.devnode.c_str());
        return std::nullopt;
    }

    HidrawNodeInfo info;
    info.attributes = *attributes;
    info.reportDescriptor = std::move(*descriptor);
    info.parsed = parseReportDescriptor(info.reportDescriptor);
    if (!node.interfaceDirectory.empty()) {
        if (const auto number = readHexAttribute(node.interfaceDirectory + "/bInterfaceNumber"))
            info.interfaceNumber = static_cast<uint16_t>(*number);
        // The USB device above the interface carries the release number.
        if (const auto release = readHexAttribute(parentDirectory(node.interfaceDirectory) + "/bcdDevice"))
            info.attributes.versionNumber = static_cast<uint16_t>(*release);
    }
    return info;
}

std::vector<std::string> hidrawInterfacePaths(const HidrawNode& node, const HidrawNodeInfo& info)
{
    const size_t collections = info.parsed.collections.size();
    if (collections == 0) {
        debugLogf("hidraw node with an unusable report descriptor: %s", node.devnode.c_str());
        return {};
    }
    char tags[64];
    std::snprintf(tags, sizeof tags, "#vid_%04x&pid_%04x", info.attributes.vendorId, info.attributes.productId);
    std::string base = node.devnode + tags;
    // Example: vendor 0x320F, product 0x5055 and interface 1 on /dev/hidraw3 give the base
    // /dev/hidraw3#vid_320f&pid_5055&mi_01; a node without an interface number gets no &mi_ part.
    if (info.interfaceNumber) {
        std::snprintf(tags, sizeof tags, "&mi_%02x", *info.interfaceNumber);
        base += tags;
    }
    if (collections == 1) return {base};

    std::vector<std::string> paths;
    // Collections are numbered from 1 in at least two hexadecimal digits, so four collections give
    // paths ending &col01 to &col04.
    for (size_t number = 1; number <= collections; ++number) {
        std::snprintf(tags, sizeof tags, "&col%02zx", number);
        paths.push_back(base + tags);
    }
    return paths;
}

std::string_view hidrawNodeOfPath(std::string_view path)
{
    // A path without "#" comes back whole, since find then gives npos.
    return path.substr(0, path.find('#'));
}

}  // namespace norvane
