#pragma once
// The frame pacer's helper thread: while the main thread draws one interpolated frame,
// it fills the replacement map of the next. It is started with the first job and
// stopped and joined by Stop or the destructor.
#include "FrameInterpolationReplay.h"

#include <condition_variable>
#include <mutex>
#include <thread>

class FramePacingWorker {
  public:
    explicit FramePacingWorker(FrameInterpolationReplay& replay);
    // Stops and joins the thread.
    ~FramePacingWorker();
    FramePacingWorker(const FramePacingWorker&) = delete;
    FramePacingWorker& operator=(const FramePacingWorker&) = delete;

    // Hands over a job: fill map for fraction. The caller leaves map alone until
    // WaitIdle returns. After Stop the job runs on the calling thread.
    void Hand(float fraction, InterpolationResultMap* map);
    // Returns once the last job handed over is done.
    void WaitIdle();
    // Finishes a job handed over, then ends the thread and joins it.
    void Stop();
    bool IsStarted() const { return mThread.joinable(); }

  private:
    friend void FramePacing_InterpolationWorker(FramePacingWorker& worker);

    FrameInterpolationReplay& mReplay;
    std::mutex mMutex;
    std::condition_variable mChanged;
    // The job's map; null when no job waits.
    InterpolationResultMap* mJobMap = nullptr;
    float mJobFraction = 0.0f;
    bool mBusy = false;
    bool mStopping = false;
    std::thread mThread;
};

// The worker thread's body: runs jobs until the worker stops.
void FramePacing_InterpolationWorker(FramePacingWorker& worker);
