#pragma once

#include "platform/event.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace norvane::audio_record {

// Records what the desktop plays: the monitor of the sound server's default output, through the
// PulseAudio client library (which PipeWire desktops serve too). Everything happens on the
// library's own thread; the owner waits on fd() together with its other events and never blocks
// on the sound server. When the default output changes, recording follows it.
class MonitorCapture {
public:
    enum class Status {
        Connecting,  // reaching the server and its default output
        Recording,   // samples flow
        Failed,      // no server, no output, or the stream ended; start a new capture to retry
    };

    // Starts connecting. Samples are mono floats at sampleRate, handed out in blocks of blockSize.
    // Null when the library cannot start its thread.
    static std::unique_ptr<MonitorCapture> start(uint32_t sampleRate, size_t blockSize);

    // Stops the library's thread and leaves the server.
    ~MonitorCapture();
    MonitorCapture(const MonitorCapture&) = delete;
    MonitorCapture& operator=(const MonitorCapture&) = delete;

    // Readable when blocks are ready (two at a time) or the status has changed; takeBlock or status
    // then tell what. The owner takes every block each time: the next signal comes with new blocks.
    int fd() const { return ready_.fd(); }
    // Takes the signal that made fd() readable, before looking at what it announced.
    void acknowledge() { ready_.wait(0); }
    Status status() const;

    // Moves the oldest complete block into block; false when there is none. Blocks the owner did
    // not take in time are dropped, oldest first, so the frames never lag behind the sound.
    bool takeBlock(std::vector<float>& block);

private:
    MonitorCapture(uint32_t sampleRate, size_t blockSize);

    // The library's callbacks, which run on its thread.
    friend struct MonitorCaptureCallbacks;

    void askServerInfo();
    void record(const std::string& monitorName);
    void dropStream();
    void setStatus(Status status);
    void addSamples(const float* samples, size_t count);

    uint32_t sampleRate_;
    size_t blockSize_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    // Only touched on the library's thread (or before it starts and after it stops).
    pa_stream* stream_ = nullptr;
    std::string outputName_;

    mutable std::mutex mutex_;
    Status status_ = Status::Connecting;
    std::vector<float> pending_;
    Event ready_{Event::Reset::Automatic};
};

}  // namespace norvane::audio_record
