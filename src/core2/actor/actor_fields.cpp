// The plain accessors of an actor's record that the rest of the game uses.
#include "core2/actor/actor_record.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

// Most of these functions read or replace one whole field, so to change a single flag a caller
// reads the word, alters its bits and writes it back. The path setters do more: one packs the path
// number into the id word, the other can also move the actor along that path.
uint32_t actor_flag_word_get(const ActorRecord* actor) {
    return actor->flagWord;
}

void actor_flag_word_set(ActorRecord* actor, uint32_t word) {
    actor->flagWord = word;
}

void actor_position_get(const ActorRecord* actor, Vec3f* out) {
    *out = actor->position;
}

void actor_position_set(ActorRecord* actor, const Vec3f* position) {
    actor->position = *position;
}

float actor_yaw_get(const ActorRecord* actor) {
    return actor->yaw;
}

void actor_yaw_set(ActorRecord* actor, float yaw) {
    actor->yaw = yaw;
}

ActorMarker* actor_marker_get(ActorRecord* actor) {
    return actor->marker;
}

int32_t actor_state_get(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->stateWord & ACTOR_STATE_MASK);
}

uint32_t actor_state_word_get(const ActorRecord* actor) {
    return actor->stateWord;
}

void actor_state_word_set(ActorRecord* actor, uint32_t word) {
    actor->stateWord = word;
}

uint32_t actor_extra_flags_get(const ActorRecord* actor) {
    return actor->optionWord;
}

void actor_extra_flags_set(ActorRecord* actor, uint32_t word) {
    actor->optionWord = word;
}

void actor_path_index_set(ActorRecord* actor, int32_t path) {
    // The number is cut to the field's width and the other id bits are kept. A path of -1 becomes
    // all ones, which actor_path_progress_set takes as no path.
    actor->idWord = (actor->idWord & ~(ACTOR_PATH_MASK << ACTOR_PATH_SHIFT)) |
                    ((static_cast<uint32_t>(path) & ACTOR_PATH_MASK) << ACTOR_PATH_SHIFT);
}

void actor_path_progress_set(ActorRecord* actor, float progress) {
    actor->pathProgress = progress;
    const int32_t path = static_cast<int32_t>((actor->idWord >> ACTOR_PATH_SHIFT) & ACTOR_PATH_MASK);
    // The progress is stored even without a path, but the position moves only if a spline is
    // found, so the path index has to be set first.
    if (const SplinePath* spline = path != ACTOR_PATH_MASK ? splinepath_get(path) : nullptr) {
        path_spline_point_clamped(spline, progress, &actor->position);
    }
}
