/*
 * Wraps one xcb connection together with its screen's root window and the atoms interned at
 * connect time. All window properties are read through one size-bounded reader that rejects a
 * wrong format or type. activeWindow and clientWindows read properties of the root window.
 * applicationOf turns a window's WM_CLASS, client machine and _NET_WM_PID into an
 * ActiveApplication, and iconOf picks one picture out of _NET_WM_ICON. Every reply is freed
 * through ReplyPointer.
 */
#include "platform/x11/x11_window_reader.h"

#include "platform/process_program.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace norvane {
namespace {

// Names longer than this are no program or class name a user would type.
constexpr uint32_t kMaxNameBytes = 1024;
// The largest icon set read: a window with 256, 128, 64, 48, 32 and 16 pixel pictures stays well
// under it.
constexpr uint32_t kMaxIconCardinals = 1u << 18;
constexpr uint32_t kMaxIconSide = 1024;

// xcb allocates replies with malloc, so they are released with free.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

std::string thisHostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    // One byte short of the buffer, so the zero at its end terminates the name even when the name
    // is cut.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// The NUL-separated strings of a STRING property (WM_CLASS: instance, then class).
std::vector<std::string> splitStrings(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> strings;
    std::string current;
    // The bytes xterm, NUL, XTerm, NUL give two strings; two NULs in a row yield an empty string
    // between them, and a trailing NUL adds no extra entry.
    for (uint8_t byte : bytes) {
        if (byte == 0) {
            strings.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(byte);
        }
    }
    if (!current.empty()) strings.push_back(std::move(current));
    return strings;
}

}  // namespace

std::unique_ptr<X11WindowReader> X11WindowReader::connect()
{
    int screenNumber = 0;
    // A null display name uses DISPLAY; xcb returns a connection object even on failure, and that
    // object must still be disconnected.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11WindowReader> reader(new X11WindowReader);
    reader->connection_ = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    // The reader owns the connection from here on, so returning null disconnects it through the
    // destructor.
    if (screens.rem == 0 || screens.data == nullptr) return nullptr;
    reader->root_ = screens.data->root;
    reader->activeWindow_ = reader->internAtom("_NET_ACTIVE_WINDOW");
    reader->clientList_ = reader->internAtom("_NET_CLIENT_LIST");
    reader->processId_ = reader->internAtom("_NET_WM_PID");
    reader->icon_ = reader->internAtom("_NET_WM_ICON");
    reader->hostName_ = thisHostName();
    // XCB_NONE here means the intern request failed, since internAtom asks the server to create
    // atoms that do not exist yet.
    if (reader->activeWindow_ == XCB_NONE || !reader->connected()) return nullptr;
    return reader;
}

X11WindowReader::~X11WindowReader()
{
    xcb_disconnect(connection_);
}

bool X11WindowReader::connected() const
{
    return xcb_connection_has_error(connection_) == 0;
}

xcb_atom_t X11WindowReader::internAtom(const char* name) const
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    return reply ? reply->atom : XCB_NONE;
}

std::optional<std::vector<uint8_t>> X11WindowReader::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                                                              uint8_t format, uint32_t maxBytes) const
{
    if (window == XCB_NONE || name == XCB_NONE) return std::nullopt;
    // The length is given in 32-bit units, rounded up: a maxBytes of 1024 asks for 256 units, and
    // a maxBytes of 5 asks for 2 units, whose extra bytes the copy below cuts off.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection_, 0, window, name, type, 0, (maxBytes + 3) / 4);
    xcb_generic_error_t* error = nullptr;
    const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, &error));
    std::free(error);
    // A missing property comes back with format 0, so it fails the format check just as a wrong
    // type does.
    if (!reply || reply->format != format || (type != XCB_ATOM_ANY && reply->type != type)) return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    if (length < 0) return std::nullopt;
    const auto* value = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint8_t>(value, value + std::min<uint32_t>(static_cast<uint32_t>(length), maxBytes));
}

std::vector<uint32_t> X11WindowReader::cardinals(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t maxCount) const
{
    const std::optional<std::vector<uint8_t>> bytes = property(window, name, type, 32, maxCount * 4);
    if (!bytes) return {};
    // A trailing partial value is dropped; memcpy makes the byte buffer's alignment irrelevant.
    std::vector<uint32_t> values(bytes->size() / 4);
    std::memcpy(values.data(), bytes->data(), values.size() * 4);
    return values;
}

xcb_window_t X11WindowReader::activeWindow() const
{
    const std::vector<uint32_t> windows = cardinals(root_, activeWindow_, XCB_ATOM_WINDOW, 1);
    return windows.empty() ? XCB_NONE : windows.front();
}

std::vector<xcb_window_t> X11WindowReader::clientWindows() const
{
    // A window manager's list is taken as it is; an empty or missing list falls back to the root's
    // children.
    std::vector<xcb_window_t> windows = cardinals(root_, clientList_, XCB_ATOM_WINDOW, kMaxWindows);
    if (!windows.empty()) return windows;
    const ReplyPointer<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = std::min<int>(xcb_query_tree_children_length(tree.get()), static_cast<int>(kMaxWindows));
    // The requests go out together, then their replies are read.
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (int index = 0; index < count; ++index) cookies.push_back(xcb_get_window_attributes(connection_, children[index]));
    for (int index = 0; index < count; ++index) {
        const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, cookies[static_cast<size_t>(index)], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect) {
            windows.push_back(children[index]);
        }
    }
    return windows;
}

ActiveApplication X11WindowReader::applicationOf(xcb_window_t window) const
{
    ActiveApplication application;
    if (window == XCB_NONE) return application;
    if (const auto classes = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, kMaxNameBytes)) {
        application.classNames = splitStrings(*classes);
    }
    // A process id means something only on the machine the window's program runs on.
    const std::optional<std::vector<uint8_t>> machine = property(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_ANY, 8, kMaxNameBytes);
    const std::vector<std::string> machineNames = machine ? splitStrings(*machine) : std::vector<std::string>{};
    // A window without a client machine name is taken to be local.
    const bool onThisMachine = machineNames.empty() || machineNames.front() == hostName_;
    const std::vector<uint32_t> processIds = cardinals(window, processId_, XCB_ATOM_CARDINAL, 1);
    // The id must be positive and fit an int before it is looked up as a process.
    if (onThisMachine && !processIds.empty() && processIds.front() > 0 && processIds.front() <= INT_MAX) {
        const long pid = static_cast<long>(processIds.front());
        application.executable = processProgramName(pid);
        application.ownProgram = pid == static_cast<long>(::getpid());
    }
    return application;
}

WindowIcon X11WindowReader::iconOf(xcb_window_t window, int size) const
{
    const std::vector<uint32_t> data = cardinals(window, icon_, XCB_ATOM_CARDINAL, kMaxIconCardinals);
    // Pictures one after the other: width, height, then width × height pixels.
    size_t best = data.size();
    uint64_t bestSide = 0;
    for (size_t at = 0; at + 2 <= data.size();) {
        const uint32_t width = data[at];
        const uint32_t height = data[at + 1];
        // A zero or oversized side ends the walk, since the offsets of later pictures cannot be
        // known past a bad header.
        if (width == 0 || height == 0 || width > kMaxIconSide || height > kMaxIconSide) break;
        const uint64_t pixels = uint64_t{width} * height;
        // The picture must fit in the data left after its two header values; at + 2 <= size keeps
        // this subtraction from wrapping.
        if (pixels > data.size() - at - 2) break;
        const uint64_t side = std::max(width, height);
        // The first picture is taken. While the best is below size, any larger picture replaces
        // it; once the best reaches size, only a picture still at least size but smaller replaces
        // it. For size 32 and pictures 16, 48, 32 in that order, the choice goes 16, then 48, then
        // 32. With only 16 and 24, the result is 24.
        const bool better = best == data.size() ||
                            (bestSide < static_cast<uint64_t>(size) ? side > bestSide
                                                                     : side >= static_cast<uint64_t>(size) && side < bestSide);
        if (better) {
            best = at;
            bestSide = side;
        }
        at += 2 + pixels;
    }
    WindowIcon icon;
    if (best == data.size()) return icon;
    icon.width = static_cast<int>(data[best]);
    icon.height = static_cast<int>(data[best + 1]);
    const auto first = data.begin() + static_cast<std::ptrdiff_t>(best + 2);
    // The walk checked this range against data.size(), so the copy stays inside the data.
    icon.pixels.assign(first, first + static_cast<std::ptrdiff_t>(icon.width) * icon.height);
    return icon;
}

}  // namespace norvane
