/*
 * Makes record ids from the wall clock in milliseconds, raised under a lock so that each call in
 * the process gets a later millisecond than the last, then formatted in local time. Also screens
 * ids read from files before they are used as file names.
 */
#include "platform/record_id.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace norvane {

std::string newRecordId()
{
    static std::mutex mutex;
    static long long lastMilliseconds = 0;

    long long milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    {
        std::lock_guard lock(mutex);
        // Example: two calls in millisecond 1000 give 1000 and 1001; a call at 1000 after the
        // clock stepped back gives 1002.
        if (milliseconds <= lastMilliseconds) milliseconds = lastMilliseconds + 1;
        lastMilliseconds = milliseconds;
    }

    // The date is formatted from the possibly raised value, so a raise past 999 carries into the
    // next second.
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(milliseconds % 1000));
    return text;
}

bool isUsableRecordId(std::string_view id)
{
    return !id.empty() && id.front() != '.' && id.find('/') == std::string_view::npos &&
           id.find('\0') == std::string_view::npos && id.find("..") == std::string_view::npos;
}

}  // namespace norvane
