/*
 * Runs one work function on a std::thread, with a fresh shared block for each start. When the work
 * returns, the thread sets finished under the mutex and notifies. stop sets the event and calls
 * wake, waits up to stopLimitMs for that mark, and then joins anyway.
 */
#include "platform/worker_thread.h"

#include "platform/debug_log.h"

#include <chrono>

namespace norvane {

WorkerThread::WorkerThread(uint32_t stopLimitMs, std::function<void()> wake)
    : stopLimitMs_(stopLimitMs), wake_(std::move(wake))
{
}

WorkerThread::~WorkerThread()
{
    // Joining its own thread would throw, so a destructor that runs on the worker detaches
    // instead.
    if (stop() == StopResult::WaitFailed) {
        // Only the worker itself destroys its owner this way; it is already on its way out and
        // touches nothing but the shared state after its work returns.
        thread_.detach();
    }
}

void WorkerThread::start(Work work)
{
    stop();
    // A new block for each run, so the next work never sees the previous run's set stop event or
    // finished flag.
    shared_ = std::make_shared<Shared>();
    thread_ = std::thread([shared = shared_, work = std::move(work)] {
        work(shared->stop);
        std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->finishedChanged.notify_all();
    });
}

void WorkerThread::requestStop()
{
    if (!thread_.joinable()) return;
    shared_->stop.set();
    if (wake_) wake_();
}

WorkerThread::StopResult WorkerThread::stop()
{
    if (!thread_.joinable()) return StopResult::NotRunning;
    requestStop();

    if (thread_.get_id() == std::this_thread::get_id()) {
        debugLog("线程退出：：错误");
        return StopResult::WaitFailed;
    }

    bool ended;
    {
        std::unique_lock lock(shared_->mutex);
        ended = shared_->finishedChanged.wait_for(lock, std::chrono::milliseconds(stopLimitMs_),
                                                  [&] { return shared_->finished; });
    }
    debugLog(ended ? "线程退出：：对象处于激发状态" : "线程退出：：对象处于非激发状态，超时");
    // Joins even after a timeout, so stop blocks until the work has returned.
    thread_.join();
    return ended ? StopResult::Ended : StopResult::TimedOut;
}

bool WorkerThread::isRunning() const
{
    if (!thread_.joinable()) return false;
    std::lock_guard lock(shared_->mutex);
    return !shared_->finished;
}

}  // namespace norvane
