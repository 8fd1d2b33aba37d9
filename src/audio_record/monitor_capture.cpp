/*
 * Records the default output's monitor on PulseAudio's threaded mainloop, through a chain of
 * callbacks. The ready context subscribes to server changes and asks for server info, which names
 * the default sink. The sink's info names its monitor source, and record opens a mono float stream
 * on it. The read callback appends samples to pending_ under mutex_. setStatus and addSamples set
 * ready_, so the owner on its own thread wakes to call status and takeBlock. A server change
 * restarts the chain from askServerInfo.
 */
#include "audio_record/monitor_capture.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <pulse/pulseaudio.h>

namespace norvane::audio_record {
namespace {

constexpr const char* kClientName = "Norvane RT-C350 AudioRecord";
constexpr const char* kStreamName = "Desktop sound for the keyboard light";
// Blocks kept for an owner that is late; more would only make the light lag behind the sound.
constexpr size_t kMaxPendingBlocks = 4;
// The sound is handed over this many blocks at a time: each hand-over wakes the library's thread
// and the owner, so two blocks per hand-over halve those wakes for 20 ms more lag.
constexpr size_t kBlocksPerFragment = 2;

// The code never waits on an operation, so each one is unreferenced at once. Results arrive
// through callbacks, and a null from a refused request is skipped.
void release(pa_operation* operation)
{
    if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

// Static trampolines for the C callbacks. Each gets the MonitorCapture as its void* user data and,
// as a friend, reaches its private members.
struct MonitorCaptureCallbacks {
    static MonitorCapture* owner(void* self) { return static_cast<MonitorCapture*>(self); }
    static void onContextState(pa_context* context, void* self);
    static void onServerChange(pa_context* context, pa_subscription_event_type_t event, uint32_t index, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onSinkInfo(pa_context* context, const pa_sink_info* info, int last, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onStreamRead(pa_stream* stream, size_t bytes, void* self);
};

std::unique_ptr<MonitorCapture> MonitorCapture::start(uint32_t sampleRate, size_t blockSize)
{
    // An early null return destroys the partly built capture; its destructor checks each pointer
    // before freeing it.
    std::unique_ptr<MonitorCapture> capture(new MonitorCapture(sampleRate, blockSize));
    capture->loop_ = pa_threaded_mainloop_new();
    if (capture->loop_ == nullptr) return nullptr;
    capture->context_ = pa_context_new(pa_threaded_mainloop_get_api(capture->loop_), kClientName);
    if (capture->context_ == nullptr) return nullptr;
    pa_context_set_state_callback(capture->context_, MonitorCaptureCallbacks::onContextState, capture.get());
    // A capture helper never starts a sound server of its own: without one there is nothing to hear.
    if (pa_context_connect(capture->context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        debugLogf("AudioRecord: no sound server (%s)", pa_strerror(pa_context_errno(capture->context_)));
        // The capture is still returned: the owner learns of the failure through fd() and status,
        // not through a null.
        capture->setStatus(Status::Failed);
    }
    if (pa_threaded_mainloop_start(capture->loop_) < 0) return nullptr;
    return capture;
}

MonitorCapture::MonitorCapture(uint32_t sampleRate, size_t blockSize) : sampleRate_(sampleRate), blockSize_(blockSize) {}

MonitorCapture::~MonitorCapture()
{
    // Once the thread has stopped no callback runs, so the objects can go without the lock.
    if (loop_ != nullptr) pa_threaded_mainloop_stop(loop_);
    dropStream();
    if (context_ != nullptr) {
        // Cleared before disconnecting, because disconnecting moves the context to its terminated
        // state, whose callback would otherwise call setStatus during teardown.
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_ != nullptr) pa_threaded_mainloop_free(loop_);
}

MonitorCapture::Status MonitorCapture::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

bool MonitorCapture::takeBlock(std::vector<float>& block)
{
    std::lock_guard lock(mutex_);
    if (pending_.size() < blockSize_) return false;
    block.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(blockSize_));
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(blockSize_));
    return true;
}

void MonitorCapture::setStatus(Status status)
{
    {
        std::lock_guard lock(mutex_);
        // An unchanged status sets nothing, so Failed reported by several callbacks wakes the
        // owner once.
        if (status_ == status) return;
        status_ = status;
    }
    ready_.set();
}

void MonitorCapture::addSamples(const float* samples, size_t count)
{
    bool blockReady;
    {
        std::lock_guard lock(mutex_);
        const size_t blocksBefore = pending_.size() / blockSize_;
        if (samples != nullptr) {
            pending_.insert(pending_.end(), samples, samples + count);
        } else {
            // A hole is filled with count zeros, so the later samples keep their place in time.
            pending_.insert(pending_.end(), count, 0.0f);
        }
        const size_t limit = kMaxPendingBlocks * blockSize_;
        // Keeps only the newest limit samples: with 960-sample blocks, 4000 pending become the
        // last 3840, and the oldest 160 are dropped.
        if (pending_.size() > limit) pending_.erase(pending_.begin(), pending_.end() - static_cast<std::ptrdiff_t>(limit));
        // The sound comes in many small pieces: the owner is signalled once a fragment's blocks
        // are complete, not for every piece.
        const size_t blocksAfter = pending_.size() / blockSize_;
        // With 960-sample blocks, going from 1900 to 1930 samples crosses from 1 to 2 blocks and
        // signals. A later step from 2 to 3 blocks signals too. At the limit of 4 blocks, trimming
        // keeps blocksAfter equal to blocksBefore, so nothing is signalled until the owner takes
        // blocks.
        blockReady = blocksAfter > blocksBefore && blocksAfter >= kBlocksPerFragment;
    }
    if (blockReady) ready_.set();
}

void MonitorCaptureCallbacks::onContextState(pa_context* context, void* self)
{
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // Only a ready context takes requests, so the server subscription and the first server
        // info are asked for here.
        pa_context_set_subscribe_callback(context, onServerChange, self);
        release(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr));
        owner(self)->askServerInfo();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        debugLogf("AudioRecord: sound server connection ended (%s)", pa_strerror(pa_context_errno(context)));
        owner(self)->setStatus(MonitorCapture::Status::Failed);
        break;
    default:
        break;
    }
}

void MonitorCapture::askServerInfo()
{
    release(pa_context_get_server_info(context_, MonitorCaptureCallbacks::onServerInfo, this));
}

void MonitorCaptureCallbacks::onServerChange(pa_context*, pa_subscription_event_type_t event, uint32_t, void* self)
{
    // The default output may have changed.
    if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SERVER) owner(self)->askServerInfo();
}

void MonitorCaptureCallbacks::onServerInfo(pa_context* context, const pa_server_info* info, void* self)
{
    MonitorCapture* capture = owner(self);
    if (info == nullptr || info->default_sink_name == nullptr) {
        debugLog("AudioRecord: the sound server has no default output");
        capture->setStatus(MonitorCapture::Status::Failed);
        return;
    }
    // The same default output with a live stream keeps that stream. A new name, or no stream yet,
    // leads to a fresh lookup of the sink.
    if (capture->stream_ != nullptr && capture->outputName_ == info->default_sink_name) return;
    capture->outputName_ = info->default_sink_name;
    release(pa_context_get_sink_info_by_name(context, info->default_sink_name, onSinkInfo, self));
}

void MonitorCaptureCallbacks::onSinkInfo(pa_context*, const pa_sink_info* info, int last, void* self)
{
    MonitorCapture* capture = owner(self);
    // The list callback runs with last 0 for each entry and then with last 1 and no info; a
    // negative last means the lookup failed.
    if (last < 0 || (last == 0 && (info == nullptr || info->monitor_source_name == nullptr))) {
        debugLogf("AudioRecord: output %s has no monitor", capture->outputName_.c_str());
        capture->setStatus(MonitorCapture::Status::Failed);
        return;
    }
    if (last == 0) {
        capture->record(info->monitor_source_name);
    } else if (capture->stream_ == nullptr) {
        // The list ended without the output: it went away in between.
        capture->setStatus(MonitorCapture::Status::Failed);
    }
}

void MonitorCapture::record(const std::string& monitorName)
{
    // Any previous stream goes first, so a change of default output leaves just one stream.
    dropStream();
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, sampleRate_, 1};
    stream_ = pa_stream_new(context_, kStreamName, &format, nullptr);
    if (stream_ == nullptr) {
        setStatus(MonitorCapture::Status::Failed);
        return;
    }
    pa_stream_set_state_callback(stream_, MonitorCaptureCallbacks::onStreamState, this);
    pa_stream_set_read_callback(stream_, MonitorCaptureCallbacks::onStreamRead, this);
    pa_buffer_attr buffering{};
    buffering.maxlength = static_cast<uint32_t>(-1);
    // Asks the server to hand sound over in two-block pieces: with 960-sample blocks that is 2 *
    // 960 * 4 = 7680 bytes, or 40 ms at 48000 Hz. The fields set to -1 are left to the server.
    buffering.fragsize = static_cast<uint32_t>(kBlocksPerFragment * blockSize_ * sizeof(float));
    buffering.tlength = buffering.prebuf = buffering.minreq = static_cast<uint32_t>(-1);
    // Not moved elsewhere by the server: when the output goes away the stream ends, and a new
    // capture takes the new default.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(stream_, monitorName.c_str(), &buffering, flags) < 0) {
        debugLogf("AudioRecord: cannot record %s (%s)", monitorName.c_str(), pa_strerror(pa_context_errno(context_)));
        setStatus(MonitorCapture::Status::Failed);
    }
}

void MonitorCapture::dropStream()
{
    if (stream_ == nullptr) return;
    // Cleared first, so disconnecting a stream that is being replaced cannot report TERMINATED and
    // mark the capture Failed.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void MonitorCaptureCallbacks::onStreamState(pa_stream* stream, void* self)
{
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        debugLogf("AudioRecord: recording %s", pa_stream_get_device_name(stream));
        owner(self)->setStatus(MonitorCapture::Status::Recording);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        debugLog("AudioRecord: the recording stream ended");
        owner(self)->setStatus(MonitorCapture::Status::Failed);
        break;
    default:
        break;
    }
}

void MonitorCaptureCallbacks::onStreamRead(pa_stream* stream, size_t, void* self)
{
    const void* data = nullptr;
    size_t bytes = 0;
    // Each peeked piece is dropped after it is copied, so one callback drains everything readable;
    // a zero size ends the loop.
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        // No data with a size is a hole in the recording: silence.
        owner(self)->addSamples(static_cast<const float*>(data), bytes / sizeof(float));
        pa_stream_drop(stream);
    }
}

}  // namespace norvane::audio_record
