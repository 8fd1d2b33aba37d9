/*
 * Routes each debug line to up to three receivers: standard error when NORVANE_DEBUG is exactly
 * "1", the process-wide DebugLogCapture, and the innermost DebugLogThreadCapture of the writing
 * thread. The process-wide capture's vector is shared under a mutex, and an atomic flag lets
 * writers skip the lock when no capture exists. Thread captures chain through a thread-local
 * pointer, each one saving the capture it replaced.
 */
#include "platform/debug_log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace norvane {
namespace {

bool environmentEnabled()
{
    // The environment is read once, on first use, so later changes to it are not seen.
    static const bool enabled = [] {
        const char* value = std::getenv("NORVANE_DEBUG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

std::mutex captureMutex;
std::vector<std::string>* capturedLines = nullptr;
std::atomic<bool> captureActive{false};
// The lines of the innermost DebugLogThreadCapture of this thread.
thread_local std::vector<std::string>* threadLines = nullptr;

}  // namespace

bool debugLogEnabled()
{
    return environmentEnabled() || captureActive.load(std::memory_order_relaxed) || threadLines != nullptr;
}

void debugLog(std::string_view line)
{
    // threadLines is thread-local, so a line lands only in a capture that this same thread
    // constructed.
    if (threadLines != nullptr) threadLines->emplace_back(line);
    if (captureActive.load(std::memory_order_relaxed)) {
        // The flag is read without the lock, and the pointer is then tested again under the lock,
        // because the capture may end in between.
        std::lock_guard lock(captureMutex);
        if (capturedLines != nullptr) capturedLines->emplace_back(line);
    }
    if (environmentEnabled()) {
        // One write per line so lines of several threads never interleave.
        std::string text(line);
        text.push_back('\n');
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
}

void debugLogf(const char* format, ...)
{
    if (!debugLogEnabled()) return;
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf returns the length the whole message needs, so a longer message is cut: a length
    // of 600 gives a view of the 511 bytes that fit before the NUL.
    int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    debugLog(std::string_view(buffer, std::min<size_t>(static_cast<size_t>(length), sizeof buffer - 1)));
}

DebugLogCapture::DebugLogCapture()
{
    std::lock_guard lock(captureMutex);
    capturedLines = new std::vector<std::string>();
    captureActive = true;
}

DebugLogCapture::~DebugLogCapture()
{
    std::lock_guard lock(captureMutex);
    captureActive = false;
    delete capturedLines;
    capturedLines = nullptr;
}

std::vector<std::string> DebugLogCapture::lines() const
{
    std::lock_guard lock(captureMutex);
    return *capturedLines;
}

bool DebugLogCapture::contains(std::string_view line) const
{
    std::lock_guard lock(captureMutex);
    return std::find(capturedLines->begin(), capturedLines->end(), line) != capturedLines->end();
}

DebugLogThreadCapture::DebugLogThreadCapture() : outer_(threadLines)
{
    // The enclosing capture is restored by the destructor, which expects captures of a thread to
    // end in reverse order of creation.
    threadLines = &lines_;
}

DebugLogThreadCapture::~DebugLogThreadCapture()
{
    threadLines = outer_;
}

void DebugLogCapture::clear()
{
    std::lock_guard lock(captureMutex);
    capturedLines->clear();
}

}  // namespace norvane
