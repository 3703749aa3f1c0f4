// Animated textures: per model, four channels of texture frames that advance at
// their own rate; the renderer binds each channel's current frame to a segment.
#include "core2/actor/actors.h"
#include "core2/state/frametime.h"
#include "core2/model/modelrender_internal.h"

#include <algorithm>
#include <vector>

using modelrender::Read;

namespace {

constexpr int32_t kChannels = 4;
constexpr size_t kFirstRoom = 2;

// A bytesPerFrame of 0 marks an unused channel: the update skips it and the frame query answers
// false.
struct Channel {
    int16_t bytesPerFrame;
    int16_t frameCount;
    float framesPerSecond;
};

// Positions count in frames and keep their fraction, so slow rates still advance. Freed entries
// stay in the vector, which keeps the other numbers valid.
struct Entry {
    bool used;
    Channel channels[kChannels];
    float positions[kChannels];
};

// Entry 0 is never handed out.
std::vector<Entry> sEntries;

// Turns 0, negative, out-of-range and released numbers into null. The pointer must not be kept
// across anim_texture_alloc, whose push_back can move the entries.
Entry* entry_at(int32_t n) {
    return n > 0 && static_cast<size_t>(n) < sEntries.size() && sEntries[n].used ? &sEntries[n] : nullptr;
}

} // namespace

void anim_texture_table_new(void) {
    // The placeholder at index 0 makes the first number handed out 1.
    sEntries.assign(1, Entry {});
    sEntries.reserve(kFirstRoom);
}

void anim_texture_table_free(void) {
    sEntries.clear();
}

// Takes the lowest released slot before growing, so a number kept after its release may later name
// another user's entry.
int32_t anim_texture_alloc(void) {
    for (size_t n = 1; n < sEntries.size(); n++) {
        if (!sEntries[n].used) {
            sEntries[n] = Entry { true, {}, {} };
            return static_cast<int32_t>(n);
        }
    }
    // After anim_texture_table_free the placeholder is gone and has to be put back, or the push
    // would hand out 0.
    if (sEntries.empty()) {
        sEntries.assign(1, Entry {});
    }
    sEntries.push_back(Entry { true, {}, {} });
    return static_cast<int32_t>(sEntries.size() - 1);
}

void anim_texture_release(int32_t n) {
    if (Entry* entry = entry_at(n)) {
        entry->used = false;
    }
}

void anim_texture_setup(int32_t n, void* header) {
    Entry* entry = entry_at(n);
    if (entry == nullptr || header == nullptr) {
        return;
    }
    for (int32_t k = 0; k < kChannels; k++) {
        // Each channel takes 8 bytes: two 16-bit values, then a float. Channel 2 starts at byte
        // 16.
        const uint32_t base = 8u * static_cast<uint32_t>(k);
        entry->channels[k] = { Read<int16_t>(header, base), Read<int16_t>(header, base + 2),
                               Read<float>(header, base + 4) };
        entry->positions[k] = 0.0f;
    }
}

// Gives a byte offset, not a frame number: position 2.7 with 2048 bytes per frame gives 4096. On
// false, *out is left unwritten.
bool anim_texture_frame_get(int32_t n, int32_t k, int32_t* out) {
    const Entry* entry = entry_at(n);
    if (entry == nullptr || k < 0 || k >= kChannels || entry->channels[k].bytesPerFrame == 0) {
        return false;
    }
    const Channel& channel = entry->channels[k];
    int32_t frame = static_cast<int32_t>(entry->positions[k]);
    // The outer max matters for a frameCount of 0, where the inner limit is -1.
    frame = std::max(0, std::min(frame, channel.frameCount - 1));
    *out = channel.bytesPerFrame * frame;
    return true;
}

void anim_texture_update_all(void) {
    const float dt = frametime_delta();
    for (Entry& entry : sEntries) {
        if (!entry.used) {
            continue;
        }
        for (int32_t k = 0; k < kChannels; k++) {
            const Channel& channel = entry.channels[k];
            if (channel.bytesPerFrame == 0) {
                continue;
            }
            float& position = entry.positions[k];
            position += dt * channel.framesPerSecond;
            // A channel without frames stays at its start.
            while (channel.frameCount > 0 && position >= channel.frameCount) {
                // Subtracting keeps the fraction: with 4 frames, 4.25 becomes 0.25. The loop
                // covers a step longer than the whole cycle.
                position -= channel.frameCount;
            }
            if (position < 0.0f) {
                position = 0.0f;
            }
        }
    }
}
