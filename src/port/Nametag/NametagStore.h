#pragma once
// The name-tag store as the overlay and the tests see it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct NametagTag {
    int32_t id;
    // Game-screen position.
    float x;
    float y;
    // The projector's answer: a tag not visible is kept but not drawn.
    bool visible;
    float alpha;
    std::string text;
};

// What the main thread draws: the tags of the frame being presented and of the one
// before, and the game's screen size when the frame was handed over.
struct NametagDrawLists {
    std::vector<NametagTag> current;
    std::vector<NametagTag> previous;
    bool interpolate = false;
    float factor = 1.0f;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

// Frames handed over and not yet taken are kept at most this many hand-offs.
constexpr uint64_t kNametagFrameLifetime = 8;

// Main thread.
const NametagDrawLists& Nametag_DrawLists();
bool Nametag_HasProjector();
// Game thread: the queue as it stands.
std::vector<NametagTag> Nametag_QueuedTags();
// Frames in the store. Any thread.
size_t Nametag_StoredFrameCount();
// Forgets every queued, stored and drawn tag and the installed functions (tests).
void Nametag_Reset();
