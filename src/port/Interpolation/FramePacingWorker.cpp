/*
 * Runs one map computation at a time on a thread started by the first Hand. Hand stores the job
 * under the mutex, the thread takes it and computes unlocked, and WaitIdle blocks until mBusy
 * clears. Callers wait before handing over again, since there is room for one job.
 */
#include "FramePacingWorker.h"

void FramePacing_InterpolationWorker(FramePacingWorker& worker) {
    std::unique_lock<std::mutex> lock(worker.mMutex);
    while (true) {
        worker.mChanged.wait(lock, [&] { return worker.mJobMap != nullptr || worker.mStopping; });
        // A job still waiting when Stop is called is run first; the thread ends only once none is
        // left.
        if (worker.mJobMap == nullptr) {
            return;
        }
        InterpolationResultMap* map = worker.mJobMap;
        const float fraction = worker.mJobFraction;
        // mBusy stays set, so WaitIdle keeps blocking while the map is filled.
        worker.mJobMap = nullptr;
        lock.unlock();
        worker.mReplay.ComputeInterpolation(fraction, map);
        lock.lock();
        worker.mBusy = false;
        worker.mChanged.notify_all();
    }
}

FramePacingWorker::FramePacingWorker(FrameInterpolationReplay& replay) : mReplay(replay) {}

FramePacingWorker::~FramePacingWorker() {
    Stop();
}

void FramePacingWorker::Hand(float fraction, InterpolationResultMap* map) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mStopping) {
            if (!mThread.joinable()) {
                mThread = std::thread(FramePacing_InterpolationWorker, std::ref(*this));
            }
            mJobFraction = fraction;
            mJobMap = map;
            mBusy = true;
            mChanged.notify_all();
            return;
        }
    }
    mReplay.ComputeInterpolation(fraction, map);
}

void FramePacingWorker::WaitIdle() {
    std::unique_lock<std::mutex> lock(mMutex);
    mChanged.wait(lock, [this] { return !mBusy; });
}

void FramePacingWorker::Stop() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
        mChanged.notify_all();
    }
    // Joined without the mutex, which the thread needs to finish.
    if (mThread.joinable()) {
        mThread.join();
    }
}
