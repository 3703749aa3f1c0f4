// The rotating blades: each turns about its roll at the speed of its kind and clanks
// as it passes upright (90 and 270 degrees). Its spawn yaw is its starting roll.
#include "core2/jv/cavern.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/map/gsworld.h"
#include "core2/state/frametime.h"

#include <cmath>

namespace {

// One row per kind, read through overlay2_blade_kind; the sign of speed is the direction of
// turning.
struct BladeKind {
    float speed;
    float pitch;
};
// Three speeds in each direction; a faster blade clanks at a higher pitch, whichever way it turns.
constexpr BladeKind kKinds[] = { { -80.0f, 0.4f }, { -160.0f, 0.6f }, { -240.0f, 0.8f },
                                 { 80.0f, 0.4f },  { 160.0f, 0.6f },  { 240.0f, 0.8f } };
constexpr int32_t kKindCount = 6;

// Local word: the strike cooldown in frames.
constexpr int32_t kLocalCooldown = 0;

constexpr uint32_t kInitialised = 0x400u;
constexpr int32_t kSwitchRoomMap = 33;
constexpr float kSwitchRoomShift = 64.0f;
constexpr float kGrid = 100.0f;

// Ids 61 to 66 give 0 to 5 and 656 to 661 give 6 to 11. The caller takes the remainder by
// kKindCount, so 656 becomes 6, then 0, and shares its row with 61.
int32_t KindIndex(int32_t actorId) {
    if (actorId >= 61 && actorId <= 66) {
        return actorId - 61;
    }
    if (actorId >= 656 && actorId <= 661) {
        return actorId - 650;
    }
    return -1;
}

// Whether the roll went from one side of mark to the other (or onto it).
bool Crossed(float before, float after, float mark) {
    // A step that starts exactly on the mark does not count, so a blade landing on 90 is reported
    // once: 88 to 90 is a crossing, 90 to 92 is not.
    return (before > mark && after <= mark) || (before < mark && after >= mark);
}

void SetUp(ActorRecord* blade) {
    blade->optionWord |= kInitialised;
    // The roll must be taken before the yaw is cleared, or the starting angle is lost.
    blade->roll = blade->yaw;
    blade->yaw = 0.0f;
    marker_collision_callbacks_set(blade->marker, overlay2_blade_touched, nullptr, overlay2_blade_struck);
    blade->local[kLocalCooldown] = 0;
    // Snaps to the nearest multiple of 100: an x of 1249 becomes 1200.
    blade->position.x = std::round(blade->position.x / kGrid) * kGrid;
    blade->position.y = std::round(blade->position.y / kGrid) * kGrid;
    blade->position.z = std::round(blade->position.z / kGrid) * kGrid;
    // The shift comes after the snapping: 1200 becomes 1264 here, where snapping afterwards would
    // turn it into 1300.
    if (map_current_id() == kSwitchRoomMap) {
        blade->position.z += kSwitchRoomShift;
    }
}

} // namespace

// The outputs are left untouched when the answer is false.
bool overlay2_blade_kind(int32_t actorId, float* speed, float* pitch) {
    const int32_t index = KindIndex(actorId);
    if (index < 0) {
        return false;
    }
    *speed = kKinds[index % kKindCount].speed;
    *pitch = kKinds[index % kKindCount].pitch;
    return true;
}

void overlay2_blade_touched(ActorMarker*, ActorMarker*, int32_t) {
    sfx_play_packed(creature::Packed(101, 29984 / 32, 1023));
}

void overlay2_blade_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* blade = marker_get_actor(marker);
    if (blade == nullptr) {
        return;
    }
    if (blade->local[kLocalCooldown] == 0) {
        sfx_play_packed(creature::Packed(32, 29984 / 32, 1023));
    }
    // Set on silent strikes too, so a steady run of strikes keeps renewing it and stays quiet
    // until overlay2_blade_update has counted it down to 0.
    blade->local[kLocalCooldown] = 2;
}

void overlay2_blade_update(ActorRecord* actor) {
    if (!(actor->optionWord & kInitialised)) {
        SetUp(actor);
    }
    float speed = 0.0f;
    float pitch = 0.0f;
    if (!overlay2_blade_kind(actor_id_of(actor), &speed, &pitch)) {
        return;
    }
    const float before = actor->roll;
    // fmod keeps the sign of its first operand, so a backward turn can fall below 0: 10 minus 12
    // gives -2, which is stored as 358.
    float after = std::fmod(before + speed * frametime_delta(), 360.0f);
    if (after < 0.0f) {
        after += 360.0f;
    }
    actor->roll = after;
    if (Crossed(before, after, 90.0f) || Crossed(before, after, 270.0f)) {
        sfx_play_at(2, pitch, 30000, &actor->position, 500.0f, 1000.0f);
    }
    if (static_cast<int32_t>(actor->local[kLocalCooldown]) > 0) {
        actor->local[kLocalCooldown]--;
    }
}
