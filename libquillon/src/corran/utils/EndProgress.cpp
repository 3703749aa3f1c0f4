/*
 * Counts progress marks and names the current step, so a watching thread can tell a slow end from
 * a held one.
 */
#include "corran/utils/EndProgress.h"

#include <atomic>

namespace Corran {

namespace {

std::atomic<uint64_t> sMarks { 0 };
std::atomic<const char*> sStep { "the start" };

} // namespace

void MarkEndProgress(const char* step) {
    // Stored before the count's release, so a reader that acquires the count sees this step or a
    // later one.
    sStep.store(step, std::memory_order_relaxed);
    sMarks.fetch_add(1, std::memory_order_release);
}

EndProgress CurrentEndProgress() {
    const uint64_t marks = sMarks.load(std::memory_order_acquire);
    return { marks, sStep.load(std::memory_order_relaxed) };
}

EndStep::EndStep(const char* step) : mOuter(sStep.load(std::memory_order_relaxed)) {
    MarkEndProgress(step);
}

EndStep::~EndStep() {
    MarkEndProgress(mOuter);
}

} // namespace Corran
