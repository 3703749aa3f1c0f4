// The music actor: a zone that, entered, fades the main music out for track 172 with
// an actor that carries it, and, left, fades the track and the actor out. At most one
// music actor lives at a time.
#include "core2/cutscenes/scene_actors.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/level/world_actors.h"

namespace {

// Keeps one spawned actor in step with the zone's track. Entering queues fight_spawn_music_actor,
// which stores the new marker in sMusicActor and switches the music; the actor's first update
// registers fight_music_actor_freed, which clears the pointer and stops the track. Leaving starts
// the fades but keeps the pointer, so entering again before the actor is freed queues nothing.
constexpr int32_t kMusicActor = 412;
constexpr int32_t kZoneTrack = 172;
constexpr int32_t kReleasedTrack = 49;
constexpr int32_t kMainFadeStep = 5000;
constexpr int32_t kZoneFadeStep = 200;
constexpr int32_t kDefaultVolume = -1;
constexpr uint32_t kInitialised = 0x400u;
constexpr int32_t kZoneEnter = 54;
constexpr int32_t kZoneLeave = 55;

ActorMarker* sMusicActor = nullptr;

} // namespace

void fight_music_zone_enter(void) {
    if (sMusicActor == nullptr) {
        spawnqueue_add0(fight_spawn_music_actor);
    }
}

void fight_spawn_music_actor(void) {
    // Tested again because the spawn is queued: entering twice before the queue runs finds a null
    // pointer both times and queues two spawns, of which the second must do nothing.
    if (sMusicActor != nullptr) {
        return;
    }
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    ActorRecord* actor = actor_spawn_at(kMusicActor, &origin, 0);
    if (actor == nullptr) {
        return;
    }
    sMusicActor = actor->marker;
    music_main_fade(0, kMainFadeStep);
    music_main_release();
    music_track_play(kZoneTrack, kDefaultVolume);
}

void fight_music_actor_update(ActorRecord* actor) {
    // All the work is one-time setup, so later updates return here.
    if (actor->optionWord & kInitialised) {
        return;
    }
    actor->fadeWord &= ~(ACTOR_FADE_MODE_MASK << ACTOR_FADE_MODE_SHIFT);
    actor->optionWord |= kInitialised;
    actor_fade_in_start(actor);
    marker_collidable_clear(actor);
    marker_free_callback_set(actor->marker, fight_music_actor_freed);
}

void fight_music_actor_freed(ActorRecord*) {
    sMusicActor = nullptr;
    music_track_stop(kZoneTrack);
}

void fight_music_zone_leave(void) {
    ActorRecord* actor = marker_get_actor(sMusicActor);
    if (sMusicActor == nullptr || actor == nullptr) {
        return;
    }
    // This only lowers the volume to 0; the stop itself comes from fight_music_actor_freed once
    // the actor is gone.
    music_track_fade_to(kZoneTrack, 0, kZoneFadeStep);
    music_track_release(kReleasedTrack);
    actor_fade_out_start(actor);
}

void warpevent_final_battle(int32_t warpId, NodeProp*, ActorMarker*) {
    if (warpId == kZoneEnter) {
        fight_music_zone_enter();
    } else if (warpId == kZoneLeave) {
        fight_music_zone_leave();
    }
}

const ActorDescriptor gSharedKind412 = { 380, kMusicActor, 1388, 0, nullptr, fight_music_actor_update, nullptr,
                                         actor_draw, 0, 0, 0.0f, 0 };
