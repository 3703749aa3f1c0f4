/*
 * Keeps one slot's volume requests in two parallel vectors, entries and used flags, whose shared
 * index is the request id. Update is the way in: it checks the caller's id, then changes,
 * withdraws or adds a request and answers with the lowest one left. A new request louder than the
 * base replaces everything through Reset, while a quieter one gets its own entry from Take.
 */
#include "core1/musicrequests.h"

#include <algorithm>
#include <climits>

namespace {

constexpr size_t kInitialRoom = 4;

} // namespace

void MusicRequestPool::Reset(int32_t volume, int32_t step) {
    mEntries.assign(2, {});
    mUsed.assign(2, false);
    mEntries.reserve(kInitialRoom);
    mEntries[kBase] = { volume, step };
    mUsed[kBase] = true;
}

int32_t MusicRequestPool::Take() {
    for (size_t i = kBase + 1; i < mUsed.size(); i++) {
        if (!mUsed[i]) {
            mUsed[i] = true;
            return static_cast<int32_t>(i);
        }
    }
    mEntries.push_back({});
    mUsed.push_back(true);
    return static_cast<int32_t>(mEntries.size() - 1);
}

MusicVolumeRequest MusicRequestPool::Update(int32_t volume, int32_t step, int32_t* id, int32_t defaultVolume) {
    // An id that names no used entry counts as no request, for example 3 just after a Reset has
    // left two entries.
    if (*id <= kBase || *id >= static_cast<int32_t>(mUsed.size()) || !mUsed[static_cast<size_t>(*id)]) {
        *id = 0;
    }
    if (volume < 0) {
        volume = std::max(mEntries[kBase].volume, defaultVolume);
        if (*id != 0) {
            const int32_t withdrawnStep = mEntries[static_cast<size_t>(*id)].step;
            mUsed[static_cast<size_t>(*id)] = false;
            *id = 0;
            // With base {15000, 15000} and one request {0, 4000}, withdrawing it answers {15000,
            // 4000}: the way back up runs at the withdrawn request's step, not the base's.
            return { Lowest().volume, withdrawnStep };
        }
    }
    if (*id == 0) {
        const MusicVolumeRequest& base = mEntries[kBase];
        if (base.volume < volume || (base.volume == volume && step >= base.step)) {
            Reset(volume, step);
            return Lowest();
        }
        *id = Take();
    }
    mEntries[static_cast<size_t>(*id)] = { volume, step };
    return Lowest();
}

MusicVolumeRequest MusicRequestPool::Lowest() const {
    MusicVolumeRequest lowest { INT32_MAX, INT32_MAX };
    for (size_t i = kBase; i < mEntries.size(); i++) {
        const MusicVolumeRequest& entry = mEntries[i];
        if (mUsed[i] && (entry.volume < lowest.volume || (entry.volume == lowest.volume && entry.step < lowest.step))) {
            lowest = entry;
        }
    }
    return lowest;
}
