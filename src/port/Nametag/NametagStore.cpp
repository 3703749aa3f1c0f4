// The tag queue of the game thread, the store of handed-over frames, and the draw lists
// of the main thread.
#include "Nametag.h"
#include "NametagStore.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace {

// handOff is the frame's serial number, from which Nametag_Flush tells its age.
struct StoredFrame {
    uint64_t handOff;
    std::vector<NametagTag> tags;
    int32_t screenWidth;
    int32_t screenHeight;
};

// Atomic because the game thread calls these functions while the main thread asks whether a
// projector is set.
std::atomic<NametagProjector> sProjector { nullptr };
std::atomic<NametagDistanceFunc> sDistance { nullptr };
std::atomic<NametagScreenSizeFunc> sScreenWidth { nullptr };
std::atomic<NametagScreenSizeFunc> sScreenHeight { nullptr };

// Game thread.
std::vector<NametagTag> sQueue;
// True once the player draw that filled the queue has ended. The tags stay available to
// Nametag_Flush until the next draw replaces them.
bool sStale = false;

// Guards sStore and sHandOffs, which both threads use.
std::mutex sStoreMutex;
std::unordered_map<const void*, StoredFrame> sStore;
uint64_t sHandOffs = 0;

// Main thread.
NametagDrawLists sDraw;

constexpr float kFadeShare = 0.25f;
constexpr float kMaxFadeBand = 500.0f;

} // namespace

void Nametag_SetProjector(NametagProjector projector) {
    sProjector.store(projector);
}

void Nametag_SetDistanceFunc(NametagDistanceFunc distance) {
    sDistance.store(distance);
}

void Nametag_SetScreenSize(NametagScreenSizeFunc width, NametagScreenSizeFunc height) {
    sScreenWidth.store(width);
    sScreenHeight.store(height);
}

void Nametag_Queue(int32_t id, float x, float y, float z, const char* text, float alpha) {
    const NametagProjector projector = sProjector.load();
    // Written as a negation so that a NaN alpha is turned away too.
    if (text == nullptr || !(alpha > 0.0f) || projector == nullptr) {
        return;
    }
    // The first tag of a new draw clears out those of the finished one.
    if (sStale) {
        sQueue.clear();
        sStale = false;
    }
    const Vec3f point = { x, y, z };
    NametagTag tag { id, 0.0f, 0.0f, false, std::min(alpha, 1.0f), text };
    tag.visible = projector(&point, &tag.x, &tag.y);
    sQueue.push_back(std::move(tag));
}

void Nametag_OnPlayerDraw(void*) {
    // Still stale means that nothing was queued since the last draw, so the old tags must go: a
    // draw with two tags followed by one with none leaves the queue empty.
    if (sStale) {
        sQueue.clear();
    }
    sStale = true;
}

float Nametag_FadeFactor(float x, float y, float z, float limit) {
    const NametagDistanceFunc distance = sDistance.load();
    if (distance == nullptr) {
        return 1.0f;
    }
    const Vec3f point = { x, y, z };
    const float d = distance(&point);
    if (!(d < limit)) {
        return 0.0f;
    }
    // A limit of 1000 fades over the last 250 units, so a distance of 900 gives 0.4. A limit of
    // 4000 is held to a band of 500 and fades from 3500.
    const float band = std::min(kFadeShare * limit, kMaxFadeBand);
    if (band > 0.0f && d > limit - band) {
        return (limit - d) / band;
    }
    return 1.0f;
}

void Nametag_Flush(const void* framebuffer) {
    const NametagScreenSizeFunc width = sScreenWidth.load();
    const NametagScreenSizeFunc height = sScreenHeight.load();
    // The queue is copied, not moved, so another flush without a player draw in between files the
    // same tags again. The copy and the size calls happen before the lock is taken.
    StoredFrame frame { 0, sQueue, width != nullptr ? width() : 0, height != nullptr ? height() : 0 };
    std::lock_guard<std::mutex> lock(sStoreMutex);
    frame.handOff = ++sHandOffs;
    sStore[framebuffer] = std::move(frame);
    // At hand-off 20, frame 11 goes (11 + 8 < 20) and frame 12 stays, which leaves at most the
    // nine frames 12 to 20.
    std::erase_if(sStore, [](const auto& entry) { return entry.second.handOff + kNametagFrameLifetime < sHandOffs; });
}

void Nametag_SetInterpolationFraction(float fraction) {
    sDraw.factor = std::clamp(fraction, 0.0f, 1.0f);
    // Catches NaN, which the clamp lets through.
    if (!(fraction >= 0.0f)) {
        sDraw.factor = 0.0f;
    }
}

void Nametag_SelectFrame(const void* framebuffer, bool interpolate) {
    StoredFrame taken { 0, {}, 0, 0 };
    {
        std::lock_guard<std::mutex> lock(sStoreMutex);
        const auto found = sStore.find(framebuffer);
        if (found != sStore.end()) {
            // A frame is taken out of the store, so selecting it again without a new flush finds
            // nothing.
            taken = std::move(found->second);
            sStore.erase(found);
        }
    }
    // Must come before current is overwritten. The lock is no longer needed, as sDraw belongs to
    // the main thread.
    sDraw.previous = std::move(sDraw.current);
    sDraw.current = std::move(taken.tags);
    sDraw.interpolate = interpolate;
    sDraw.screenWidth = taken.screenWidth;
    sDraw.screenHeight = taken.screenHeight;
}

const NametagDrawLists& Nametag_DrawLists() {
    return sDraw;
}

bool Nametag_HasProjector() {
    return sProjector.load() != nullptr;
}

std::vector<NametagTag> Nametag_QueuedTags() {
    return sQueue;
}

size_t Nametag_StoredFrameCount() {
    std::lock_guard<std::mutex> lock(sStoreMutex);
    return sStore.size();
}

// The queue and the draw lists have no lock, so no other thread may be using them during this
// call.
void Nametag_Reset() {
    Nametag_SetProjector(nullptr);
    Nametag_SetDistanceFunc(nullptr);
    Nametag_SetScreenSize(nullptr, nullptr);
    sQueue.clear();
    sStale = false;
    {
        std::lock_guard<std::mutex> lock(sStoreMutex);
        sStore.clear();
        // The count restarts together with the emptied store, since frame ages are measured
        // against it.
        sHandOffs = 0;
    }
    sDraw = NametagDrawLists {};
}
