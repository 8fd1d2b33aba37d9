/*
 * A fixed table of the ten paths the simulator presents, five per link. The lookups scan it in
 * order and return the first match.
 */
#include "sim/keyboard_interfaces.h"

#include <array>

namespace norvane::sim {
namespace {

constexpr std::array<InterfacePath, 10> kPaths = {{
    {Link::Wired, 0, 0, "sim:/keyboard/if0#vid_320f&pid_5055&mi_00"},
    {Link::Wired, 1, 1, "sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col01"},
    {Link::Wired, 1, 2, "sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col02"},
    {Link::Wired, 1, 3, "sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col03"},
    {Link::Wired, 1, 4, "sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col04"},
    {Link::Receiver, 0, 0, "sim:/receiver/if0#vid_320f&pid_50ec&mi_00"},
    {Link::Receiver, 1, 1, "sim:/receiver/if1#vid_320f&pid_50ec&mi_01&col01"},
    {Link::Receiver, 1, 2, "sim:/receiver/if1#vid_320f&pid_50ec&mi_01&col02"},
    {Link::Receiver, 1, 3, "sim:/receiver/if1#vid_320f&pid_50ec&mi_01&col03"},
    {Link::Receiver, 1, 4, "sim:/receiver/if1#vid_320f&pid_50ec&mi_01&col04"},
}};

}  // namespace

std::span<const InterfacePath> interfacePaths()
{
    // The span views static storage, so it stays valid for the program's whole run.
    return kPaths;
}

const InterfacePath* findInterfacePath(std::string_view path)
{
    // The whole path must match exactly; a prefix or a case difference finds nothing.
    for (const InterfacePath& entry : kPaths) {
        if (entry.path == path) return &entry;
    }
    return nullptr;
}

std::string_view pathOf(Link link, uint8_t collection)
{
    // Each link has one entry with collection 0, its interface 0, so collection 0 finds that
    // entry. A collection above 4 finds nothing and returns an empty view.
    for (const InterfacePath& entry : kPaths) {
        if (entry.link == link && entry.collection == collection) return entry.path;
    }
    return {};
}

}  // namespace norvane::sim
