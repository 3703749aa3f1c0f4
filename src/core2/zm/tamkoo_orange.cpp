// The ape's oranges, which fly at the player, splat on the ground and fade, and the
// orange tiles: whatever touches a tile's trigger breaks the nearest intact tile, and
// the last one broken pays puzzle piece 8.
#include "core2/zm/mountain.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/fx/particle.h"
#include "core2/fx/piecelist.h"
#include "core2/fx/projectile.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/world/cube.h"
#include "core2/world/propmodelcache.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

namespace {

enum OrangeState {
    kFlying = 1,
    kLanded = 2,
};

// Intact is 0, the initial state that mountain_kinds.cpp gives the tile.
enum TileState {
    kIntact = 0,
    kBreaking = 1,
};

// Local words of an orange and of a tile.
enum Local {
    kSplatScale = 0,
    kGround = 1,
    // Shared by both kinds but run in opposite directions: an orange counts down from 340 to its
    // removal, a tile counts up to 255 and its alpha is the rest.
    kFade = 2,
};

constexpr int32_t kApeId = 8;
// Has to match kDefeated in tamkoo.cpp, which keeps its states to itself.
constexpr int32_t kApeDefeated = 3;
constexpr int32_t kTileId = 87;
constexpr int32_t kPiece = 8;
constexpr int32_t kFlagWarned = 6;
constexpr int32_t kFlagOrangeHit = 8;
constexpr int32_t kDialogOrangeHit = 2874;
constexpr int32_t kDialogLastTile = 2875;
constexpr int32_t kDialogWarning = 2877;
constexpr int32_t kSplatModel = 24;
constexpr int32_t kShardSprite = 2207;

constexpr uint32_t kInitialised = 0x400u;
constexpr uint16_t kPropActive = 0x1000u;

float Local(const ActorRecord* actor, int32_t word) {
    return creature::LocalFloat(actor, word);
}

void LocalSet(ActorRecord* actor, int32_t word, float value) {
    creature::LocalFloatSet(actor, word, value);
}

// Shows the hit dialog once. The flag is set only when the dialog was accepted, so a refused one
// gets another chance at the next touch.
void OrangeTouched(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    (void)marker;
    (void)other;
    (void)flag;
    if (player_state_is_65() || flags_map_get(kFlagOrangeHit)) {
        return;
    }
    if (dialog_start(kDialogOrangeHit, 0, nullptr, nullptr, nullptr, nullptr)) {
        flags_map_set(kFlagOrangeHit, 1);
    }
}

int32_t TileNode(ActorMarker* owner, int32_t value, Vec3f* out) {
    return marker_node_position(owner, value, out) ? 1 : 0;
}

// Undoes Word: the narrowing to int32_t brings a negative coordinate back with its sign.
void SpawnPiece(uint64_t x, uint64_t y, uint64_t z) {
    const Vec3f at = { static_cast<float>(static_cast<int32_t>(x)), static_cast<float>(static_cast<int32_t>(y)),
                       static_cast<float>(static_cast<int32_t>(z)) };
    fx_piece_spawn(kPiece, &at);
}

uint64_t Word(float value) {
    return static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(value)));
}

void Shatter(const Vec3f& at) {
    // The same 30 is spawned at the end, so a change to one number needs the other.
    ParticleEmitter* e = particle_emitter_new(30);
    if (e == nullptr) {
        return;
    }
    particle_emitter_set_sprite(e, kShardSprite);
    particle_emitter_set_position(e, &at);
    particle_emitter_set_scale_range(e, 0.09f, 0.19f);
    particle_emitter_set_end_scale_range(e, 0.0f, 0.0f);
    particle_emitter_set_velocity_range(e, -200.0f, 500.0f, -200.0f, 200.0f, 700.0f, 200.0f);
    particle_emitter_set_acceleration_range(e, 0.0f, -1200.0f, 0.0f, 0.0f, -1200.0f, 0.0f);
    particle_emitter_set_spin_range(e, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
    particle_emitter_set_interval_range(e, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(e, 4.0f, 4.0f);
    particle_emitter_set_bounce_damping(e, 0.01f);
    particle_emitter_set_draw_flags(e, 3);
    particle_emitter_set_bounce_pitch(e, 1.0f, 1.3f);
    particle_emitter_spawn(e, 30);
}

// The spawn node of an actor placed by the map (its link id).
int32_t SpawnNodeId(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->linkWord >> ACTOR_LINK_SHIFT) & ACTOR_LINK_MASK);
}

void TileStruck(ActorMarker* touching) {
    Vec3i p;
    marker_position_get(touching, &p);
    const Vec3f at = { static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z) };
    float distance = 0.0f;
    // Searches around whatever touched the trigger, not around the trigger itself. Passing
    // kBreaking leaves out tiles that are already going, so one tile is not broken twice.
    ActorRecord* tile = actor_find_closest_by_id(&at, kTileId, kBreaking, &distance);
    if (tile == nullptr || distance >= 500.0f) {
        return;
    }
    // Must come before the second search, which would otherwise find this same tile and miss that
    // it was the last.
    actor_state_set(tile, kBreaking);
    // overlay6_orange_tile_update asks for the record by the same marker kind and position, so the
    // tile's own position is stored and not that of the toucher.
    BreakObject_RecordBreak(marker_kind_get(tile->marker), tile->position.x, tile->position.y, tile->position.z);
    if (actor_find_closest_by_id(&tile->position, kTileId, kBreaking, nullptr) != nullptr) {
        music_track_play(43, 22000);
    } else {
        const int32_t node = SpawnNodeId(tile);
        // The tile's spawn node picks the camera script: node 262 plays 16, node 118 plays 15 and
        // the others 14.
        camera_script_start(node == 262 ? 16 : node == 118 ? 15 : 14);
        // The piece appears 50 above the spot where the toucher was, not above the tile, once the
        // 0.6 delay has run.
        delay_call_3(0.6f, SpawnPiece, Word(at.x), Word(at.y + 50.0f), Word(at.z));
        music_track_play(45, 32767);
        if (!puzzlepiece_is_collected(kPiece)) {
            dialog_start(kDialogLastTile, 4, nullptr, nullptr, nullptr, nullptr);
        }
    }
    Shatter(tile->position);
}

} // namespace

void tamkoo_orange_update(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    marker->slotWord |= MARKER_ZONE_TRACKED;
    // Replaces the middle callback alone and hands the other two back unchanged.
    marker_collision_callbacks_set(marker, marker->collision0, OrangeTouched, marker->collision2);
    switch (actor_state_get(actor)) {
        case kFlying: {
            // Gravity is applied before the move, with the 5 that FramesToFall in tamkoo.cpp
            // assumes; changing either one alone spoils the ape's aim.
            actor->velocity.y -= 5.0f;
            actor->position.x += actor->velocity.x;
            actor->position.y += actor->velocity.y;
            actor->position.z += actor->velocity.z;
            const float ground = mapmodel_surface_height_at(&actor->position);
            if (ground > actor->position.y) {
                actor->position.y = ground;
                // The height is kept separately because the orange sinks afterwards while its
                // splat stays on the surface.
                LocalSet(actor, kGround, ground);
                sfx_play_id(47);
                actor_state_set(actor, kLanded);
                LocalSet(actor, kSplatScale, 1.0f);
                LocalSet(actor, kFade, 340.0f);
            }
            break;
        }
        case kLanded: {
            const float fade = Local(actor, kFade);
            // Counting from 340 by 4, the sixth landed update reads 320 and ends the collisions,
            // so a fresh splat can still touch the player for a moment. The orange is removed on
            // the 85th.
            if (fade < 324.0f) {
                marker_collidable_clear(actor);
            }
            LocalSet(actor, kFade, fade - 4.0f);
            if (fade - 4.0f < 4.0f) {
                actor_remove(marker);
            }
            break;
        }
        default:
            break;
    }
}

void tamkoo_orange_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    actor_draw_mode1(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor_state_get(actor) != kLanded) {
        return;
    }
    const float scale = Local(actor, kSplatScale);
    const Vec3f at = { actor->position.x, Local(actor, kGround) + 3.0f, actor->position.z };
    const Vec3f pivot = { 0.0f, -8.0f, 0.0f };
    if (void* splat = propmodel_get(kSplatModel)) {
        // The fade starts above 255, so the splat stays opaque for the first 21 steps and thins
        // out from the 22nd, at 252.
        model_draw_alpha_set(static_cast<int32_t>(std::min(255.0f, Local(actor, kFade))));
        model_draw_mode_set(1);
        model_draw(gfx, mtx, &at, nullptr, scale, &pivot, splat);
    }
    // The sinking and the growth of the splat advance with each draw, not with each update. From
    // 1.0 the scale takes 15 steps of 0.1 and stops near 2.5.
    actor->position.y -= 1.9f;
    if (scale < 2.428f) {
        LocalSet(actor, kSplatScale, scale + 0.1f);
    }
}

void overlay6_orange_tile_update(ActorRecord* actor) {
    if (!(actor->optionWord & kInitialised)) {
        if (Prop* prop = actor->marker->prop) {
            prop->flags |= kPropActive;
        }
        marker_collidable_clear(actor);
        actor->optionWord |= kInitialised;
    }
    if (!actor_once_flag_take(actor)) {
        // Keeps the ape's marker so that later updates need no search; if he is not found now, the
        // lookup further down searches again each time.
        const ActorRecord* ape = actor_find_closest_by_id(&actor->position, kApeId, -1, nullptr);
        actor->partnerMarker = ape != nullptr ? ape->marker : nullptr;
    }
    // A tile already on record as broken goes straight into the same fade as one broken just now.
    // The state test keeps the record from being asked again.
    if (actor_state_get(actor) != kBreaking &&
        BreakObject_IsBroken(map_current_id(), marker_kind_get(actor->marker), actor->position.x, actor->position.y,
                             actor->position.z)) {
        actor_state_set(actor, kBreaking);
    }
    const ActorRecord* ape = actor->partnerMarker != nullptr ? marker_get_actor(actor->partnerMarker)
                                                             : actor_find_closest_by_id(&actor->position, kApeId, -1, nullptr);
    // A player in movement class 0 on the tile is warned once, unless the ape is defeated. With no
    // ape found the warning is still given.
    if (actor_player_within(actor, 40.0f) && player_movement_class() == 0 && !flags_map_get(kFlagWarned) &&
        (ape == nullptr || actor_state_get(ape) != kApeDefeated) &&
        dialog_start(kDialogWarning, 0, nullptr, nullptr, nullptr, nullptr)) {
        flags_map_set(kFlagWarned, 1);
    }
    float fade = Local(actor, kFade);
    if (actor_state_get(actor) == kBreaking) {
        // Counting from 0 by 7, the values 0 to 70 pass this test, so the first 11 updates each
        // spawn a projectile at the tile's node.
        if (fade < 72.0f) {
            fx_projectile_set_next_owner(actor->marker, 5, TileNode);
            fx_projectile_spawn(9, 1);
        }
        fade = std::min(255.0f, fade + 7.0f);
        LocalSet(actor, kFade, fade);
        // The exact comparison works because std::min returns 255 itself: 36 steps reach 252 and
        // the 37th is capped. The return keeps the alpha call below from touching a removed tile.
        if (fade == 255.0f) {
            actor_remove(actor->marker);
            return;
        }
    }
    actor_alpha_set(actor, static_cast<uint32_t>(255.0f - fade));
}

void overlay6_tile_trigger(NodeProp* trigger, ActorMarker* marker) {
    (void)trigger;
    // The trigger is not used, as the tile is found from the marker's position; without a marker
    // nothing happens.
    if (marker != nullptr) {
        TileStruck(marker);
    }
}
