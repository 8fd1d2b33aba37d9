#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>

// The page a benchmark shares with the outside colour feeder it had the program start: the rate it
// asks for and the frames the main window took. Both processes map the same file.
struct FeedControl {
    // Frames a second to send; 0: none.
    std::atomic<uint32_t> framesPerSecond{0};
    // Frames the main window answered.
    std::atomic<uint64_t> taken{0};
};

// The environment variable that names the file to the feeder.
inline constexpr const char* kFeedControlVariable = "NORVANE_FEED_CONTROL";

// Maps the file (made the size of the page if it is shorter); null when it cannot be.
inline FeedControl* mapFeedControl(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    void* page = nullptr;
    if (::ftruncate(fd, sizeof(FeedControl)) == 0) {
        page = ::mmap(nullptr, sizeof(FeedControl), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    ::close(fd);
    return page == MAP_FAILED ? nullptr : static_cast<FeedControl*>(page);
}

inline void unmapFeedControl(FeedControl* control)
{
    if (control != nullptr) ::munmap(control, sizeof(FeedControl));
}
