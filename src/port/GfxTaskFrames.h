#pragma once
// The graphics tasks between the game thread and the main thread. The game thread
// describes each graphics task it submits (which interpolation recordings it spans,
// when the game asked for the swap, whether it is to be interpolated); the main thread
// takes the pending task with its description and presents it through frame pacing,
// then posts the task's done events exactly once (held back while the signal
// processor's hold bit is set). Records are keyed by the task's display list.
#include "OS/OSMesg.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

struct GfxTaskFrameRecord {
    int32_t previousSlot = -1;
    int32_t currentSlot = -1;
    bool recordingValid = false;
    uint64_t sequence = 0;
    int64_t swapTimeNs = 0;
    uint32_t frameCounter = 0;
    bool interpolate = false;
};

class GfxTaskPresenter {
  public:
    // The process-wide presenter.
    static GfxTaskPresenter& Process();

    // Game thread: describes a graphics task record sent to the scheduler. Anything
    // else (a message number, an audio task, a call from another thread) is ignored.
    void Record(OSMesg message, bool onGameThread);
    // Main thread: presents the pending graphics task if it can be presented now.
    // True when one was presented.
    bool Service();
    // Posts the done events of the task being presented, once per task.
    void SignalDone();

    // The sequence number the next graphics task the game sends will have.
    uint64_t NextSequence();

    // The record kept for the display list, if any.
    std::optional<GfxTaskFrameRecord> FindRecord(const void* displayList);

  private:
    void PostDoneEvents();

    // Guards the records and the sequence; no other lock is taken while it is held.
    std::mutex mMutex;
    std::map<const void*, GfxTaskFrameRecord> mRecords;
    uint64_t mSequence = 0;
    // Main thread only.
    bool mDoneSignalled = false;
    bool mDoneDeferred = false;
};
