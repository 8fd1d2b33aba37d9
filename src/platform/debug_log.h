#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// The program's diagnostic output: one line per message, never shown to the user.
// Silent unless NORVANE_DEBUG=1, then each line goes to standard error (UTF-8).
void debugLog(std::string_view line);

// printf-style convenience for the fixed-format lines of the device link.
void debugLogf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True when a line would reach any receiver; lets hot paths skip formatting.
bool debugLogEnabled();

// Collects every debug line for as long as it lives, whatever NORVANE_DEBUG says.
// Tests use it to check the exact lines; only one capture is active at a time.
class DebugLogCapture {
public:
    DebugLogCapture();
    ~DebugLogCapture();
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view line) const;
    void clear();
};

// Collects the debug lines the constructing thread writes for as long as it lives, whatever
// NORVANE_DEBUG says; lines of other threads pass it by. It lets one command's device exchanges
// be shown apart from what other threads log meanwhile. Captures of one thread may nest; the
// innermost collects.
class DebugLogThreadCapture {
public:
    DebugLogThreadCapture();
    ~DebugLogThreadCapture();
    DebugLogThreadCapture(const DebugLogThreadCapture&) = delete;
    DebugLogThreadCapture& operator=(const DebugLogThreadCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::vector<std::string>* outer_;
};

}  // namespace norvane
