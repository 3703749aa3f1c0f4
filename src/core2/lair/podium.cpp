// The picture podiums of the hub: the player steps onto the podium in front of a
// world's picture and places the pieces he holds (item 38) one by one or all at once,
// or takes them back; each placed piece fades in on the wall. A complete picture opens
// its world, the door to the final area or doubles the player's health. In co-op one
// player at a time holds a podium.
#include "core2/lair/lair.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/gc/dialoghint.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/lair/lair_internal.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>
#include <cmath>

namespace {

// A use runs from kIdle through kWalkingOn, then kExplaining until the player has once come with
// pieces, to kPlacing. The placed and removed states are timed pauses that return to kPlacing, or
// go to kCompleted when the picture is full. kIdle gives the podium up again.
enum PodiumState {
    kIdle = 1,
    kWalkingOn = 2,
    kExplaining = 3,
    kPlacing = 4,
    kPlacedOne = 5,
    kPlacedAll = 6,
    kCompleted = 7,
    kRemovedOne = 8,
};

constexpr int32_t kPieces = 38;
constexpr int32_t kPictureCount = 11;
constexpr int32_t kSpinningPicture = 9;
constexpr int32_t kFinalDoorPicture = 10;
constexpr int32_t kHealthPicture = 11;
// The built-in cost of the final door's picture, which its first hint compares with.
constexpr int32_t kFinalDoorBuiltInCost = 25;
// Only Glow asks for this id: the podium with it has its glow meshes at 402 and 403 instead of 400
// and 401.
constexpr int32_t kSecondPodiumId = 956;

constexpr uint32_t kSurfacePodium = 0x8000000u;
constexpr int32_t kUseRadius = 300;
constexpr float kHudRadius = 500.0f;
constexpr int32_t kHeldCounter = 43;
constexpr int32_t kGlowStep = 8;
constexpr float kWalkHeight = 50.0f;
constexpr float kWalkSpeed = 150.0f;
constexpr float kFade = 1.0f;

// Progress flags.
constexpr int32_t kFlagStoodOn = 22;
constexpr int32_t kFlagHadEnough = 23;
constexpr int32_t kFlagSwitchPressed = 83;
constexpr int32_t kFlagSpinDone = 84;
constexpr int32_t kFlagNearText = 167;
constexpr int32_t kFlagDoubleHealth = 185;
constexpr int32_t kFlagUsedAll = 222;
constexpr int32_t kFlagCanRemove = 223;
constexpr int32_t kFlagCanPlaceAll = 224;
constexpr int32_t kFlagSeenFinalPodium = 246;
constexpr int32_t kLevelFlagWorldOpen = 27;
constexpr int32_t kLevelFlagFinalDoor = 63;

// Texts.
constexpr int32_t kTextNoPieces = 3928;
constexpr int32_t kTextFirstUse = 3929;
constexpr int32_t kTextAgain = 3930;
constexpr int32_t kTextCanRemove = 3964;
constexpr int32_t kTextCanPlaceAll = 3965;
constexpr int32_t kTextFirstComplete = 3966;
constexpr int32_t kTextFinalNotEnough = 4011;
constexpr int32_t kTextFinalComplete = 4012;
constexpr int32_t kTextUsedAll = 4028;
constexpr int32_t kTextFinalEnough = 4032;
constexpr int32_t kClosedTexts[] = { 3963, 3968, 3967 };

// Tracks and sounds.
constexpr int32_t kTrackRefused = 44;
constexpr int32_t kTrackPlaced = 103;
constexpr int32_t kTrackComplete = 101;
constexpr int32_t kTrackRemoved = 130;
constexpr int32_t kTrackShown = 67;
constexpr int32_t kSoundStep = 274;
constexpr int32_t kSoundShown = 275;
constexpr int32_t kSoundCompleteClose = 234;

// Behaviour ids asked here.
constexpr int32_t kHookTouch = 121;
constexpr int32_t kHookHiddenPodium = 75;
constexpr int32_t kHookResync = 76;

// Set while the podium may be claimed. Walking on clears it, and it returns only after the player
// has left the podium floor, so someone who quits while still standing there is not pulled
// straight back in.
constexpr uint32_t kRearm = 0x1u;
// Set by the touch callback and cleared at the end of the update, so it has to be earned again by
// a new touch.
constexpr uint32_t kStoodOn = 0x2u;
constexpr uint32_t kHudShown = 0x4u;
// Slots a mask records.
constexpr int32_t kMaskSlots = 32;

// The local copy of one picture's progress. The count is what gets stored; mask can be worked out
// from it again, because Slot gives the same order each time. The timer is counted down by the
// frame time, while spin is degrees per update.
struct Podium {
    uint32_t mask;
    int32_t count;
    int32_t glow;
    float timer;
    float spin;
    uint32_t bits;
};
static_assert(sizeof(Podium) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the podium's block fits");

// The picture of the podium on which a refused claim was last signalled (0 none).
int32_t sLastRefused = 0;

Podium& PodiumOf(ActorRecord* actor) {
    return *reinterpret_cast<Podium*>(actor->local);
}

int32_t PictureOf(const ActorRecord* actor) {
    return lair::SpawnNumber(actor);
}

// Pictures count from 1 and the cost lookup from 0. The update turns away numbers outside 1 to 11
// before this is reached.
int32_t Needed(int32_t picture) {
    return hub_picture_get_piece_cost(picture - 1);
}

// The k-th placed piece's slot (k from 1): the same for the same picture and count.
int32_t Slot(int32_t picture, int32_t k) {
    const int32_t needed = Needed(picture);
    // These cases fill in plain order, piece k in slot k - 1. The drawn bit set below holds 32
    // slots, and a k above needed could never collect enough distinct slots, so the loop would not
    // end.
    if (picture >= kFinalDoorPicture || k > needed || needed > kMaskSlots) {
        return k - 1;
    }
    // Starting from the picture number each time makes the draws repeatable, which lets a removal
    // find the slot that the matching placement used. It also restarts the shared random sequence
    // for whoever draws next.
    rand_seed_reset_skip(picture);
    uint32_t drawn = 0;
    int32_t slot = 0;
    for (int32_t distinct = 0; distinct < k;) {
        slot = rand_int_range(0, needed);
        // A repeated slot is skipped without counting. With draws 2, 0, 2, 3 and k = 3, slots 2
        // and 0 count as first and second, the second 2 is passed over, and 3 is the answer.
        if (slot < 0 || slot >= needed || (drawn & (1u << slot)) != 0) {
            continue;
        }
        drawn |= 1u << slot;
        distinct++;
    }
    return slot;
}

// Gives no bit for a slot beyond the mask, as shifting a 32-bit value by 32 or more is undefined.
// Such a piece still counts in the podium's count.
uint32_t Bit(int32_t slot) {
    return slot >= 0 && slot < kMaskSlots ? 1u << slot : 0u;
}

int32_t PieceObject(int32_t picture, int32_t slot) {
    // The general rule would give 400 + 2 = 402 here, which is also the id of picture 3's first
    // slot.
    if (picture == 7 && slot == 2) {
        return 422;
    }
    const int32_t base = picture == 3 ? 402 : picture == 8 ? 410 : picture == 11 ? 430 : 400;
    return base + slot;
}

void FadePiece(int32_t picture, int32_t slot, float from, float to) {
    if (EnvMover* piece = envobj_find_mover(PieceObject(picture, slot))) {
        envobj_color_tween_set(piece, from, to, kFade);
    }
}

// Sets the pieces to shown or hidden at once, without the one-second fade that FadePiece gives.
// Slots whose object is not found are passed over.
void RefreshPieces(int32_t picture, uint32_t mask) {
    for (int32_t slot = 0; slot < Needed(picture) && slot < kMaskSlots; slot++) {
        if (EnvMover* piece = envobj_find_mover(PieceObject(picture, slot))) {
            envobj_color_tween_reset(piece, (mask & Bit(slot)) != 0 ? 255.0f : 0.0f);
        }
    }
}

// Rebuilds the mask from the stored count alone: a count of 3 sets the bits of Slot for k = 1, 2
// and 3. It is used at the start and when the stored count no longer matches the local one.
void Replay(ActorRecord* actor) {
    Podium& p = PodiumOf(actor);
    const int32_t picture = PictureOf(actor);
    const int32_t stored = hub_picture_placed_count(picture);
    p.mask = 0;
    p.count = 0;
    for (int32_t k = 1; k <= stored; k++) {
        p.count++;
        p.mask |= Bit(Slot(picture, k));
    }
    RefreshPieces(picture, p.mask);
}

bool PlayerOnPodiumFloor() {
    return player_landed_fwd() && groundprobe_floor_flags_test(kSurfacePodium) != 0;
}

// The floor test alone is true on any podium; the touch bit narrows it to this one.
bool StandsOn(ActorRecord* actor) {
    return PlayerOnPodiumFloor() && (PodiumOf(actor).bits & kStoodOn) != 0;
}

// Falls back to the podium's own position when the map has no node table, so callers get a usable
// point either way.
void CameraPoint(int32_t picture, const ActorRecord* actor, Vec3f* out) {
    *out = actor->position;
    ModelNodeTable* nodes = mapmodel_node_table_get();
    if (nodes == nullptr) {
        return;
    }
    Vec3i at;
    model_node_position_int(nodes, picture == 3 || picture == 8 || picture == 11 ? 31 : 30, &at);
    *out = { static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z) };
}

void PlaceOne(ActorRecord* actor, int32_t picture) {
    Podium& p = PodiumOf(actor);
    // Raised before the slot is asked for, because Slot counts pieces from 1. The new count is not
    // stored here; the caller does that once after its last piece.
    p.count++;
    const int32_t slot = Slot(picture, p.count);
    FadePiece(picture, slot, 0.0f, 255.0f);
    p.mask |= Bit(slot);
    gamestate_item_add_quiet(kPieces, -1);
}

void Hints(ActorRecord* actor, int32_t picture) {
    const int32_t placed = PodiumOf(actor).count;
    if (hub_picture_is_complete(picture)) {
        return;
    }
    if (picture >= 2 && placed > 0 && !flags_progress_get(kFlagCanRemove)) {
        // The flag is set only if the dialog did start, so a hint that could not be shown gets
        // another chance after the next piece. The place-all hint waits until this one has been
        // given.
        if (dialog_start(kTextCanRemove, 2, nullptr, nullptr, nullptr, nullptr)) {
            flags_progress_set(kFlagCanRemove, 1);
        }
    } else if (picture >= 3 && placed >= 2 && !flags_progress_get(kFlagCanPlaceAll)) {
        if (dialog_start(kTextCanPlaceAll, 2, nullptr, nullptr, nullptr, nullptr)) {
            flags_progress_set(kFlagCanPlaceAll, 1);
        }
    }
}

void OnCompleteTextClosed(ActorMarker*, int32_t, int8_t) {
    sfx_play_id(kSoundCompleteClose);
}

void GrantDoubleHealth() {
    hud_counter_set_step_sound(20, 1047);
    hud_counter_set_done_jingle(20, 43);
    flags_progress_set(kFlagDoubleHealth, 1);
    gamestate_max_health_update_fill();
    gamestate_item_add(20, 0);
}

// Runs two seconds after completion with the picture number as its argument, not the actor, so it
// does not depend on the podium still being there.
void AfterComplete(uint64_t pictureWord) {
    const int32_t picture = static_cast<int32_t>(pictureWord);
    if (picture >= 1 && picture <= kSpinningPicture) {
        // Picture 1 sets level flag 28 and picture 9 sets flag 36.
        flags_level_set(picture + kLevelFlagWorldOpen, 1);
    } else if (picture == kFinalDoorPicture) {
        player_lock_push_or_pop(0);
        player_lock_push_or_pop(2);
        flags_level_set(kLevelFlagFinalDoor, 1);
    } else if (picture == kHealthPicture) {
        // The block is lifted by a call of its own, due with the grant, so that a map
        // change that drops the grant still lifts it.
        pausemenu_block_adjust(0);
        delay_call(1.5f, GrantDoubleHealth);
        delay_pausemenu_unblock(1.5f);
    }
}

ActorRecord* Speaker(ActorMarker* marker) {
    return marker != nullptr ? marker_get_actor(marker) : nullptr;
}

void OnDialogClosed(ActorMarker* speaker, int32_t textId, int8_t) {
    if (ActorRecord* actor = Speaker(speaker)) {
        // Without pieces there is nothing to place, so the podium is released; the other
        // explaining texts lead on to placing.
        hub_podium_set_state(actor, textId == kTextNoPieces ? kIdle : kPlacing);
    }
}

void OnArrive(ActorMarker* marker) {
    ActorRecord* actor = Speaker(marker);
    if (actor == nullptr) {
        return;
    }
    // The walk's hold on the player is ended first, and then a new lock is pushed that is aimed at
    // the picture.
    player_release_to_idle(2);
    player_lock_push_or_pop(0);
    Vec3f point;
    CameraPoint(PictureOf(actor), actor, &point);
    player_lock_push_at(4, &point);
    // The flag is set only by an explanation given to a player holding pieces. Someone who came
    // with none is therefore told again on the next visit.
    hub_podium_set_state(actor, flags_progress_get(kFlagHadEnough) ? kPlacing : kExplaining);
}

void Touched(ActorMarker* marker, ActorMarker* other, int32_t) {
    if (PortEnhancements_VanillaBehavior(kHookTouch, true, marker, other)) {
        PodiumOf(marker_get_actor(marker)).bits |= kStoodOn;
    }
}

// Clearing the counter marks the podium as no longer hidden, which lets the update go past its
// waiting check. The burst and sounds are left out once the spin is done.
void Show(ActorRecord* actor) {
    lair::CounterSet(actor, 0);
    if (flags_progress_get(kFlagSpinDone)) {
        return;
    }
    bundle_spawn_at(32, &actor->position);
    music_track_play(kTrackShown, 32767);
    delay_music_stop(2.1f, kTrackShown);
    sfx_play_id(kSoundShown);
}

void Spin(ActorRecord* actor) {
    Podium& p = PodiumOf(actor);
    actor->yaw = std::fmod(actor->yaw + p.spin, 360.0f);
    // Starting at 8 degrees and losing 0.089888 per update, the spin reaches 0 after 89 updates.
    // The steps add up to almost exactly 360 degrees, so the podium ends facing the way it began;
    // another start or loss would leave it turned.
    p.spin = std::fmax(p.spin - 0.089888f, 0.0f);
    if (!lair::OnScreen(actor)) {
        return;
    }
    ParticleEmitter* emitter = particle_emitter_new(6);
    if (emitter == nullptr) {
        return;
    }
    const int32_t tint[3] = { 255, 255, rand_int_range(0, 255) };
    particle_emitter_set_model(emitter, 1808);
    particle_emitter_set_position(emitter, &actor->position);
    particle_emitter_set_color(emitter, tint);
    particle_emitter_set_alpha(emitter, 255);
    particle_emitter_set_scale_range(emitter, 0.17f, 0.24f);
    particle_emitter_set_end_scale_range(emitter, 0.08f, 0.13f);
    particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
    particle_emitter_set_lifetime_range(emitter, 0.9f, 0.9f);
    particle_emitter_set_spawn_offset_range(emitter, -30.0f, -40.0f, -30.0f, 30.0f, 20.0f, 30.0f);
    particle_emitter_spawn(emitter, 6);
}

void SetGlowEffect(ActorRecord* actor, int32_t meshId, int32_t alpha) {
    if (EnvMover* effect = actorfx_find_kind3(actor->marker->vertexEffects, meshId)) {
        const int32_t white[4] = { 255, 255, 255, alpha };
        // The same colour at both ends and a duration of 0 set the alpha directly instead of
        // fading to it.
        envobj_color_tween_start2(effect, white, white, 0.0f);
    }
}

void Glow(ActorRecord* actor) {
    Podium& p = PodiumOf(actor);
    // Takes 32 updates from 0 to 255, the last step being cut short at the limit. The update calls
    // this only while the podium is on screen, so the glow holds its value otherwise.
    p.glow = StandsOn(actor) ? std::min(p.glow + kGlowStep, 255) : std::max(p.glow - kGlowStep, 0);
    const int32_t first = actor_id_of(actor) == kSecondPodiumId ? 402 : 400;
    SetGlowEffect(actor, first, 255);
    SetGlowEffect(actor, first + 1, p.glow);
}

void RequestPlace(ActorRecord* actor, int32_t state) {
    if (gamestate_item_get(kPieces) > 0) {
        hub_podium_set_state(actor, state);
        return;
    }
    music_track_play_default(kTrackRefused);
    // The first refusal explains itself and leaves the player at the podium. Once that text has
    // been shown, a further refusal sends the podium to idle.
    if (flags_progress_get(kFlagUsedAll)) {
        hub_podium_set_state(actor, kIdle);
    } else if (dialog_start(kTextUsedAll, 4, nullptr, nullptr, nullptr, nullptr)) {
        flags_progress_set(kFlagUsedAll, 1);
    }
}

void IdleUpdate(ActorRecord* actor, int32_t picture) {
    Podium& p = PodiumOf(actor);
    if ((p.bits & kRearm) == 0 && !PlayerOnPodiumFloor()) {
        p.bits |= kRearm;
    }
    if (actor_player_within_active(actor, kUseRadius)) {
        if (picture == kFinalDoorPicture && !flags_progress_get(kFlagSeenFinalPodium)) {
            // Compares with the fixed 25 even if the picture's actual cost, as returned by Needed,
            // is different.
            const int32_t text = gamestate_item_get(kPieces) < kFinalDoorBuiltInCost ? kTextFinalNotEnough
                                                                                      : kTextFinalEnough;
            if (dialog_start(text, 0, nullptr, nullptr, nullptr, nullptr)) {
                flags_progress_set(kFlagSeenFinalPodium, 1);
            }
        } else if (picture == 1) {
            dialog_hint_progress(kFlagNearText);
        }
    }
    const int32_t movement = player_movement_class();
    const bool usable = StandsOn(actor) && (p.bits & kRearm) != 0 && !hub_picture_is_complete(picture) &&
                        (movement == 0 || movement == 8);
    if (!usable) {
        // Forgets the refusal once this podium is no longer usable, so stepping on again can sound
        // it again. The check on the picture keeps other idle podiums from clearing it.
        if (sLastRefused == picture) {
            sLastRefused = 0;
        }
        return;
    }
    // The claim is tried on each update while the player stands here, so a podium that becomes
    // free is taken without stepping off. The refusal sound plays only for the first failed try.
    if (PodiumSync_TryClaim(picture) == 1) {
        hub_podium_set_state(actor, kWalkingOn);
    } else if (sLastRefused != picture) {
        music_track_play_default(kTrackRefused);
        sLastRefused = picture;
    }
}

bool Pressed(int32_t heldFrames) {
    return heldFrames == 1;
}

void PlacingUpdate(ActorRecord* actor, int32_t picture) {
    JigsawPodiumInputArgs args = {};
    args.podium = picture;
    EventSystemCallEvent(PortEventIds::OnJigsawPodiumInput, &args, "src/lair/jigsawpicture", 593,
                         "src/lair/jigsawpicture:593");
    const int32_t open = dialog_current_id();
    // While either hint is open the buttons belong to the text; otherwise the press that moves it
    // on could also place or remove a piece.
    if (open == kTextCanRemove || open == kTextCanPlaceAll) {
        return;
    }
    int32_t face[6] = {};
    int32_t shoulders[3] = {};
    pad_face_buttons_get(0, face);
    pad_shoulder_buttons_get(0, shoulders);
    // One action at most per update: if several buttons go down together, the earlier branch wins.
    // Placing all needs its hint to have been given, while taking a piece back does not.
    if (Pressed(face[0])) {
        RequestPlace(actor, kPlacedOne);
    } else if (Pressed(face[1])) {
        hub_podium_set_state(actor, kIdle);
    } else if (Pressed(shoulders[0]) && flags_progress_get(kFlagCanPlaceAll)) {
        RequestPlace(actor, kPlacedAll);
    } else if (Pressed(face[3])) {
        if (PodiumOf(actor).count > 0) {
            hub_podium_set_state(actor, kRemovedOne);
        } else {
            music_track_play_default(kTrackRefused);
            hub_podium_set_state(actor, kIdle);
        }
    }
}

void TimedUpdate(ActorRecord* actor, int32_t picture, int32_t next) {
    Podium& p = PodiumOf(actor);
    p.timer -= frametime_delta();
    if (p.timer > 0.0f) {
        return;
    }
    // A next state other than 0 wins. kCompleted passes kIdle that way, since its picture is still
    // complete and would otherwise enter kCompleted again without end.
    hub_podium_set_state(actor, next != 0 ? next : hub_picture_is_complete(picture) ? kCompleted : kPlacing);
}

void FirstUpdate(ActorRecord* actor, int32_t picture) {
    Podium& p = PodiumOf(actor);
    p.glow = StandsOn(actor) ? 255 : 1;
    p.bits |= kRearm;
    Replay(actor);
    // Replaces the first collision callback only and passes the other two back unchanged.
    marker_collision_callbacks_set(actor->marker, Touched, actor->marker->collision1, actor->marker->collision2);
    if (picture != kSpinningPicture) {
        return;
    }
    p.spin = 8.0f;
    if (flags_progress_get(kFlagSwitchPressed)) {
        Show(actor);
    } else if (PortEnhancements_VanillaBehavior(kHookHiddenPodium, true, actor, 0)) {
        actor_remove(actor->marker);
    } else {
        // A counter of 1 marks the podium as waiting for the switch; the update then does nothing
        // else until the switch flag is set.
        lair::CounterSet(actor, 1);
    }
}

void HeldCounter(ActorRecord* actor) {
    Podium& p = PodiumOf(actor);
    if (actor_player_within(actor, kHudRadius)) {
        // Resetting and hiding happen only when the range is crossed. The bit is kept per podium,
        // so a distant podium does not keep hiding the counter that a nearer one shows.
        if ((p.bits & kHudShown) == 0) {
            hud_counters_reset();
            p.bits |= kHudShown;
        }
        hud_counter_show(kHeldCounter);
    } else if ((p.bits & kHudShown) != 0) {
        hud_counter_hide(kHeldCounter);
        p.bits &= ~kHudShown;
    }
}

} // namespace

void hub_podium_update(ActorRecord* actor) {
    const int32_t picture = PictureOf(actor);
    if (picture < 1 || picture > kPictureCount) {
        return;
    }
    Podium& p = PodiumOf(actor);
    if (lair::FirstUpdate(actor)) {
        FirstUpdate(actor, picture);
        // The first update may have removed the podium or left it hidden, and in both cases
        // nothing below may run.
        if (actor_removal_pending(actor) || lair::Counter(actor) != 0) {
            return;
        }
    }
    if (lair::Counter(actor) != 0) {
        if (!flags_progress_get(kFlagSwitchPressed)) {
            return;
        }
        Show(actor);
    }
    if (picture == kSpinningPicture && !flags_progress_get(kFlagSpinDone)) {
        Spin(actor);
    }
    if (lair::OnScreen(actor)) {
        Glow(actor);
    }
    // The built-in answer is false, so the replay happens only when a listener asks for it, even
    // if the counts differ.
    if (hub_picture_placed_count(picture) != p.count && PortEnhancements_VanillaBehavior(kHookResync, false, actor)) {
        Replay(actor);
    }
    const int32_t state = actor_state_get(actor);
    // Ends the use when the podium is no longer this player's. IsFree has to answer nonzero for
    // the player's own claim, or each use would stop at once.
    if (state != kIdle && PodiumSync_IsFree(picture) == 0) {
        hub_podium_set_state(actor, kIdle);
        return;
    }
    switch (state) {
        case kIdle:
            IdleUpdate(actor, picture);
            break;
        case kPlacing:
            PlacingUpdate(actor, picture);
            break;
        case kPlacedOne:
        case kPlacedAll:
        case kRemovedOne:
            TimedUpdate(actor, picture, 0);
            break;
        case kCompleted:
            TimedUpdate(actor, picture, kIdle);
            break;
        default:
            break;
    }
    // Cleared only after Glow and the state code have read it; clearing it earlier would make
    // StandsOn false for both.
    p.bits &= ~kStoodOn;
    HeldCounter(actor);
}

// Does the work of entering a state and writes the state last. Entering the same state again
// repeats that work, such as placing another piece.
void hub_podium_set_state(ActorRecord* actor, int32_t state) {
    Podium& p = PodiumOf(actor);
    const int32_t picture = PictureOf(actor);
    const int32_t needed = Needed(picture);
    switch (state) {
        case kIdle:
            // Leaving any use comes through here, so the claim and the player's lock are given up
            // together.
            PodiumSync_Release(picture);
            player_lock_push_or_pop(0);
            break;
        case kWalkingOn: {
            p.bits &= ~kRearm;
            const Vec3f target = { actor->position.x, actor->position.y + kWalkHeight, actor->position.z };
            Vec3f player;
            player_pos_get(&player);
            const float distance = std::sqrt((target.x - player.x) * (target.x - player.x) +
                                             (target.y - player.y) * (target.y - player.y) +
                                             (target.z - player.z) * (target.z - player.z));
            // The walk's time follows from the distance: 300 units at 150 per second take 2
            // seconds. OnArrive carries on from there, as the update does nothing for kWalkingOn
            // itself.
            player_state_from_path_with(&target, distance / kWalkSpeed, OnArrive, actor->marker);
            sfx_play_at(kSoundStep, 1.0f, 1000 * 32, &actor->position, 500.0f, 1000.0f);
            break;
        }
        case kExplaining: {
            for (const int32_t text : kClosedTexts) {
                dialog_close_if(text);
            }
            int32_t text = kTextNoPieces;
            if (gamestate_item_get(kPieces) > 0) {
                // Reads the stood-on flag before it is set below. A first visit with pieces gets
                // 3929, and a visit with pieces after an earlier one without gets 3930.
                text = flags_progress_get(kFlagStoodOn) ? kTextAgain : kTextFirstUse;
                flags_progress_set(kFlagHadEnough, 1);
            }
            Vec3f point;
            CameraPoint(picture, actor, &point);
            dialog_start(text, 6, &point.x, actor->marker, OnDialogClosed, nullptr);
            flags_progress_set(kFlagStoodOn, 1);
            flags_progress_set(kFlagNearText, 1);
            break;
        }
        case kPlacedOne:
            // With the picture already full nothing is placed and the timer is not restarted, so
            // TimedUpdate moves on as soon as the old time has run out.
            if (p.count < needed) {
                music_track_play_default(kTrackPlaced);
                p.timer = 1.0f;
                PlaceOne(actor, picture);
                // Stored before Hints, which asks whether the picture is complete and stays silent
                // if it is.
                hub_picture_store_count(picture, p.count);
                Hints(actor, picture);
            }
            break;
        case kPlacedAll:
            if (p.count < needed) {
                const int32_t held = gamestate_item_get(kPieces);
                // The smaller of what is missing and what is held: with 7 needed, 4 placed and 5
                // held, 3 are placed and 2 stay with the player.
                const int32_t n = needed - p.count < held ? needed - p.count : held;
                music_track_play_default(kTrackPlaced);
                p.timer = 1.0f;
                for (int32_t i = 0; i < n; i++) {
                    PlaceOne(actor, picture);
                }
                hub_picture_store_count(picture, p.count);
                Hints(actor, picture);
            }
            break;
        case kCompleted:
            music_track_play_default(kTrackComplete);
            if (picture == 1 || picture == kFinalDoorPicture) {
                delay_dialog_start(1.0f, picture == 1 ? kTextFirstComplete : kTextFinalComplete, 4, nullptr,
                                   actor->marker, OnCompleteTextClosed, nullptr);
            }
            // The reward comes at 2 seconds, after the text due at 1 second and before the
            // 3-second timer returns the podium to idle.
            delay_call_1(2.0f, AfterComplete, static_cast<uint64_t>(picture));
            p.timer = 3.0f;
            break;
        case kRemovedOne:
            if (p.count > 0) {
                music_track_play_default(kTrackRemoved);
                p.timer = 1.0f;
                // Asked for before the count drops, so the piece placed last goes first: from 3
                // pieces, slot 3 in the drawing order is emptied and the count becomes 2.
                const int32_t slot = Slot(picture, p.count);
                FadePiece(picture, slot, 255.0f, 0.0f);
                p.count--;
                p.mask &= ~Bit(slot);
                hub_picture_store_count(picture, p.count);
                gamestate_item_add(kPieces, 1);
            }
            break;
        default:
            break;
    }
    actor_state_set(actor, state);
}
