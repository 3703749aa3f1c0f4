/*
 * Hands each submitted graphics task from the game thread to the main thread together with the
 * state it must be drawn with. Record snapshots that state under the task's display list and
 * claims the interpolation slots it spans; Service later takes the pending task, removes its
 * record, draws the frame and gives the claims back. Both sides share the record map and the
 * sequence counter under one mutex, while the done flags belong to the main thread alone.
 */
#include "GfxTaskFrames.h"

#include "Interpolation/FrameInterpolation.h"
#include "Interpolation/FramePacing.h"
#include "Nametag/Nametag.h"
#include "OS/OSSignal.h"
#include "OS/OSVI.h"
#include "Patches/FramePacingPatches.h"
#include "RetiredTextures.h"
#include "core1/graphics_thread.h"

namespace {

// A record older than this many submissions is dropped with its slots.
constexpr uint64_t kRecordLifetime = 4;

} // namespace

GfxTaskPresenter& GfxTaskPresenter::Process() {
    static GfxTaskPresenter presenter;
    return presenter;
}

void GfxTaskPresenter::Record(OSMesg message, bool onGameThread) {
    if (!onGameThread || message < SCHED_MSG_TASK_MIN) {
        return;
    }
    // Lower values are plain message numbers, so the cast to a task pointer is valid only after
    // the check above.
    const auto* task = reinterpret_cast<const SchedTask*>(static_cast<uintptr_t>(message));
    if (task->type != SCHED_TASK_GFX && task->type != SCHED_TASK_GFX_OTHER) {
        return;
    }
    const void* const displayList = task->dataStart;

    GfxTaskFrameRecord record;
    // Has to run before StopRecord below: once the recording has ended, the recorder answers -1,
    // -1 and false, and the task would lose its slots.
    FrameInterpolation_GetRecordState(&record.previousSlot, &record.currentSlot, &record.recordingValid);
    FrameInterpolation_ClaimSlots(record.previousSlot, record.currentSlot);
    record.swapTimeNs = OS_VI_GetSwapTime();
    record.frameCounter = FramePacing_GetFrameCounter();
    record.interpolate = FramePacing_ShouldInterpolate(record.currentSlot >= 0, FramePacing_GetGameFrameDivisor());
    FrameInterpolation_StopRecord();
    Nametag_Flush(displayList);

    std::lock_guard lock(mMutex);
    record.sequence = ++mSequence;
    auto [it, inserted] = mRecords.try_emplace(displayList, record);
    // The same display list was sent again before its record was taken: the old claims go back
    // first, or those slots would stay claimed.
    if (!inserted) {
        FrameInterpolation_ReleaseSlots(it->second.previousSlot, it->second.currentSlot);
        it->second = record;
    }
    for (auto old = mRecords.begin(); old != mRecords.end();) {
        // At sequence 10, record 5 is dropped (5 + 4 < 10) and record 6 stays.
        if (old->second.sequence + kRecordLifetime < mSequence) {
            FrameInterpolation_ReleaseSlots(old->second.previousSlot, old->second.currentSlot);
            old = mRecords.erase(old);
        } else {
            ++old;
        }
    }
}

bool GfxTaskPresenter::Service() {
    if (mDoneDeferred) {
        if (OS_SignalHoldIsSet()) {
            return false;
        }
        // Done events held back for the previous task go out before another task is taken.
        mDoneDeferred = false;
        PostDoneEvents();
    }
    const OSTask* pending = OS_PeekPendingTask();
    if (pending == nullptr) {
        return false;
    }
    if (OS_SignalHoldIsSet()) {
        // Only an interpolated frame may be drawn while the done events are held.
        std::lock_guard lock(mMutex);
        const auto it = mRecords.find(pending->dataPtr);
        if (it == mRecords.end() || !it->second.interpolate) {
            return false;
        }
    }
    const OSTask* task = OS_TakePendingTask();
    if (task == nullptr) {
        return false;
    }
    mDoneSignalled = false;

    // A task without a record is still drawn, with the defaults: slots -1, no valid recording, no
    // interpolation. The record is copied out so that presenting runs without the mutex.
    GfxTaskFrameRecord record;
    {
        std::lock_guard lock(mMutex);
        const auto it = mRecords.find(task->dataPtr);
        if (it != mRecords.end()) {
            record = it->second;
            mRecords.erase(it);
        }
    }
    FrameInterpolation_SetSlotPair(record.previousSlot, record.currentSlot, record.recordingValid);
    Nametag_SelectFrame(task->dataPtr, record.recordingValid);
    FramePacing_SetTiming(OS_VI_NextRetraceTime(record.swapTimeNs), record.frameCounter, record.interpolate);
    FramePacing_PresentFrame(static_cast<Gfx*>(const_cast<void*>(task->dataPtr)));
    // Released only after the frame is presented, since until then the slots may not be recorded
    // over.
    FrameInterpolation_ReleaseSlots(record.previousSlot, record.currentSlot);
    RetiredTextures_TaskPresented(record.sequence);
    SignalDone();
    return true;
}

void GfxTaskPresenter::SignalDone() {
    if (mDoneSignalled) {
        return;
    }
    // Set before the events go out, so a second call for the same task does nothing; under a hold,
    // a later Service posts them.
    mDoneSignalled = true;
    if (OS_SignalHoldIsSet()) {
        mDoneDeferred = true;
    } else {
        PostDoneEvents();
    }
}

uint64_t GfxTaskPresenter::NextSequence() {
    std::lock_guard lock(mMutex);
    return mSequence + 1;
}

std::optional<GfxTaskFrameRecord> GfxTaskPresenter::FindRecord(const void* displayList) {
    std::lock_guard lock(mMutex);
    const auto it = mRecords.find(displayList);
    return it != mRecords.end() ? std::optional(it->second) : std::nullopt;
}

void GfxTaskPresenter::PostDoneEvents() {
    OS_SendEventMesg(OS_EVENT_DP);
    OS_SendEventMesg(OS_EVENT_SP);
}
