// The trail rider: a short-lived object carried along the actors' shared trail set
// until it is touched or its ten seconds are over.
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/smallcritters.h"
#include "core2/state/frametime.h"
#include "core2/fx/refract_bubble.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"

namespace {

constexpr uint32_t kFirstUpdateDone = 1u << 10;
constexpr float kTrailSize = 200.0f;
constexpr float kLifetime = 10.0f;
constexpr int32_t kGoneSound = 197;

// The touched flag is local byte 0.
bool Touched(const ActorRecord* actor) {
    // Compares the low byte alone, so bits above it in the same word cannot count as a touch.
    return (actor->local[0] & 0xFFu) != 0;
}

void OnTouch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // The touch only leaves a mark here; the removal happens in the next trailrider_step. Clearing
    // the collidable state keeps further touches away until then.
    actor->local[0] |= 1u;
    marker_collidable_clear(actor);
}

// The bubble carries the rider's marker.
int32_t StepWithBubble(RefractBubble* bubble, float size, void* marker) {
    // Gives 1 in the step that removed the rider and 0 while it lives on.
    return trailrider_step(static_cast<ActorMarker*>(marker), &bubble->position, size) ? 1 : 0;
}

void OnFree(ActorRecord* actor) {
    sfx_play_at_water1(kGoneSound, 1.0f, 32000, &actor->position, 100.0f, 3000.0f);
}

} // namespace

bool trailrider_step(ActorMarker* marker, const Vec3f* point, float size) {
    ActorRecord* actor = marker_get_actor(marker);
    // The point is lowered by half the size: at size 200 a point at height 500 puts the rider at
    // 400 with scale 1, at size 100 at 450 with scale 0.5.
    actor->position = { point->x, point->y - size / 2.0f, point->z };
    actor->scale = size / kTrailSize;
    // kindFloat holds the seconds left, set to 10 by the first update.
    actor->kindFloat -= frametime_delta();
    if (actor->kindFloat < 0.0f || Touched(actor)) {
        actor_remove(marker);
        return true;
    }
    return false;
}

void trailrider_update(ActorRecord* actor) {
    if (actor->optionWord & kFirstUpdateDone) {
        return;
    }
    actor->optionWord |= kFirstUpdateDone;
    // Only the first handler is replaced; the other two are handed back as they were.
    marker_collision_callbacks_set(actor->marker, OnTouch, actor->marker->collision1, actor->marker->collision2);
    marker_free_callback_set(actor->marker, OnFree);
    refract_bubbles_add(actor_trail_set_get(), &actor->position, kTrailSize, actor->marker, StepWithBubble);
    actor->kindFloat = kLifetime;
}

const ActorDescriptor gSharedKind231 = {
    107, 0xE7, 1796, 0, nullptr, trailrider_update, actor_path_step, marker_model_draw_if_loaded, 0, 0, 0.0f, 0
};
