/*
 * Implements the HID backend over hidraw nodes listed by a node source. Enumeration lists the
 * nodes, reads each node's info and expands it into its interface paths, skipping nodes whose info
 * cannot be read. Opening maps a path back to its node, requires that node in a fresh listing,
 * opens it with the requested access, and hands the fd, attributes and descriptor to a connection
 * that owns the fd from then on. A probe only checks that the node still exists.
 */
#include "device/linux/hidraw_backend.h"

#include "device/path_list_enumeration.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

#include "device/linux/hidraw_connection.h"
#include "device/linux/hidraw_node_info.h"
#include "device/linux/udev_node_source.h"

namespace norvane {
namespace {

int openFlags(HidAccess access)
{
    // Sharing has no counterpart on hidraw: several openers always share a node.
    const int mode = access.read && access.write ? O_RDWR : access.write ? O_WRONLY : O_RDONLY;
    // Non-blocking, so a read with no report queued returns WouldBlock instead of waiting;
    // close-on-exec keeps the fd out of child processes.
    return mode | O_NONBLOCK | O_CLOEXEC;
}

}  // namespace

HidrawBackend::HidrawBackend(std::unique_ptr<HidrawNodeSource> nodes) : nodes_(std::move(nodes)) {}

std::unique_ptr<HidEnumeration> HidrawBackend::beginEnumeration()
{
    std::vector<HidrawNode> nodes;
    // A failed listing yields no enumeration at all, which is distinct from an empty one.
    if (!nodes_->listNodes(nodes)) return nullptr;
    std::vector<std::string> paths;
    for (const HidrawNode& node : nodes) {
        const std::optional<HidrawNodeInfo> info = readHidrawNodeInfo(node);
        if (!info) continue;
        for (std::string& path : hidrawInterfacePaths(node, *info)) paths.push_back(std::move(path));
    }
    return std::make_unique<PathListEnumeration>(std::move(paths));
}

std::unique_ptr<HidConnection> HidrawBackend::open(const std::string& path, HidAccess access, HidOpenError& error)
{
    const std::string devnode(hidrawNodeOfPath(path));
    std::vector<HidrawNode> nodes;
    const HidrawNode* node = nullptr;
    // A failed listing leaves node null and is reported as NotFound; if several entries share the
    // devnode, the last one is used.
    if (nodes_->listNodes(nodes))
        for (const HidrawNode& candidate : nodes)
            if (candidate.devnode == devnode) node = &candidate;
    if (node == nullptr) {
        error = HidOpenError::NotFound;
        return nullptr;
    }

    const int fd = ::open(devnode.c_str(), openFlags(access));
    if (fd < 0) {
        error = openErrorFromErrno(errno);
        return nullptr;
    }
    std::optional<HidrawNodeInfo> info = readHidrawNodeInfo(*node);
    // The fd is closed here because no connection has taken ownership of it yet.
    if (!info) {
        ::close(fd);
        error = HidOpenError::Failed;
        return nullptr;
    }
    // usesReportIds decides whether the connection puts a 0 report id byte in front of input.
    return std::make_unique<HidrawConnection>(fd, info->attributes, std::move(info->reportDescriptor), info->parsed.usesReportIds);
}

bool HidrawBackend::probe(const std::string& path)
{
    // Like an open without access: the node must exist, its permissions do not matter.
    const int fd = ::open(std::string(hidrawNodeOfPath(path)).c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::unique_ptr<HidBackend> makeLinuxHidBackend()
{
    return std::make_unique<HidrawBackend>(std::make_unique<UdevHidrawNodeSource>());
}

// EACCES and EPERM become PermissionDenied, which discovery records in deniedPaths; errors for a
// node that is gone become NotFound, and all others become Failed.
HidOpenError openErrorFromErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return HidOpenError::PermissionDenied;
    case ENOENT:
    case ENODEV:
    case ENXIO: return HidOpenError::NotFound;
    default: return HidOpenError::Failed;
    }
}

}  // namespace norvane
