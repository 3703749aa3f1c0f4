// The player's marker: its two sweeps a frame over the nearby props and the reactions
// to what they touch.
#include "core2/zv/marker.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/stopnjubb.h"
#include "core1/zvmotor.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/ch/bundle.h"
#include "core2/ch/collectible.h"
#include "core2/ch/collisionproviders.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/touchtable.h"
#include "core2/ch/trainerpads.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/bursts.h"
#include "core2/fx/eggburst.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/gc/pendingwarp.h"
#include "core2/world/groundprobe.h"
#include "core2/util/heading.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/hudcounters.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/nc/camera_script.h"
#include "core2/zv/playerpredicates.h"
#include "core2/hud/plinketscore.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/level/world_actors.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Romhack/GameConfig.h"

#include <algorithm>

namespace {

constexpr const char* kSource = "src/core2/zv/marker.c";
// The two sweep phases double as the sweep number given to player_touch_point_get, so their values
// matter there too.
constexpr uint8_t kPhaseInner = 0;
constexpr uint8_t kPhaseOuter = 1;
constexpr uint8_t kPhaseNone = 255;

// Marks a prop already dealt with in this update, so the outer sweep skips what the inner one
// touched. player_marker_update takes the mark off again at its end.
constexpr uint16_t kPropHandled = 0x2000;

constexpr int32_t kFlagFlightPad = 1;
constexpr int32_t kFlagShockPad = 2;
constexpr int32_t kFlagPiecePending = 7;
constexpr int32_t kFlagHazard = 8;
constexpr int32_t kFlagLongLegPad = 14;
constexpr int32_t kFlagTrotPad = 16;
constexpr int32_t kFlagLook = 23;

constexpr int32_t kItemNotes = 12;
constexpr int32_t kItemPiecesRefused = 14;
constexpr int32_t kItemBonusPieces = 19;
constexpr int32_t kItemHealth = 20;
constexpr int32_t kItemExtraLives = 22;
constexpr int32_t kItemAir = 23;
// The same item as kItemHealth: picking up the dropped item adds one to the player's health.
constexpr int32_t kItemDropped = 20;
constexpr int32_t kItemPieces = 38;
constexpr int32_t kTrackFanfare = 48;
constexpr int32_t kTrackSecret = 136;
constexpr int32_t kSoundSwitch = 144;
constexpr int32_t kAttackPound = 1;
constexpr int32_t kAttackPeck = 5;
constexpr int32_t kAttackTransformed = 6;
constexpr int32_t kClassHeld = 1;
constexpr int32_t kInterruptPiece = 9;
constexpr int32_t kInterruptLongLeg = 27;
constexpr int32_t kInterruptTrot = 26;
constexpr int32_t kActorPadPuff = 78;

// Behaviour ids of "VanillaBehavior".
constexpr int32_t kHookFirstPieceDialog = 111;
constexpr int32_t kHookPieceCutscene = 9;
constexpr int32_t kHookPiece47 = 50;
constexpr int32_t kHookBonusPiece18 = 112;
constexpr int32_t kHookHiddenEgg = 45;

struct TouchRadii {
    int32_t inner;
    int32_t outer;
};

struct MarkerModule {
    ActorMarker* marker;
    // kPhaseNone outside the sweeps; player_touch_is_peck_reach depends on it.
    uint8_t phase;
    // The first prop of the update that is both a marker and a model. It stays set after the
    // sweeps for player_collision_mask_get and is dropped when the next ones start.
    ActorMarker* firstModelActor;
    // An inner radius of 0 means no override, and the radii then follow the player's form.
    TouchRadii override;
    // Records that TouchPlinket pushed a player lock which FanfareLockStep still has to pop.
    bool fanfareLockPending;
    int32_t carriedKind;
    // The props wearing kPropHandled, kept so the mark can be removed without searching the grid
    // again.
    Prop* handled[PLAYER_HANDLED_PROPS];
    int32_t handledCount;
};

// The values are matched to fields by position, so a field added to the struct in the middle needs
// its value here in the same place.
MarkerModule sModule = { nullptr, kPhaseNone, nullptr, {}, false, 0, {}, 0 };

// What a reaction row leaves for the closing callbacks.
struct Reaction {
    // Number passed to the player marker's collision callback, with the touched marker as the
    // other party.
    int32_t playerCallback;
    // Number passed to the touched marker's callback, and also to the shock effect at its actor.
    int32_t touchedCallback;
    // Ends the collision before both callbacks. Reactions that removed the touched actor return
    // it, so nothing is called on that actor afterwards.
    bool stop;
};

struct WaterSwitch {
    int16_t kind;
    // Chooses which flag set the flag number belongs to: the global flags when true, the progress
    // flags when false.
    bool global;
    int16_t flag;
    // From here on the fields go to warp_request unchanged and in this order.
    int16_t map;
    int16_t exit;
    int16_t number;
    int16_t c;
    int16_t d;
};

// One row per marker kind. Kind 259, for example, sets global flag 182 and requests a warp to map
// 105 by exit 38.
constexpr WaterSwitch kWaterSwitches[] = {
    { 259, true, 182, 105, 38, 1, 4, 24 },      { 260, true, 183, 111, 39, 2, 20, 25 },
    { 261, true, 184, 109, 40, 3, 20, 26 },     { 262, true, 185, 118, 41, 4, 14, 28 },
    { 283, false, 34, 119, 45, 5, 10, 35 },     { 284, false, 36, 119, 46, 6, 10, 37 },
    { 285, false, 38, 118, 47, 7, 10, 39 },     { 353, true, 190, 110, 125, 25, 20, 160 },
    { 354, true, 189, 113, 124, 24, 20, 159 },  { 358, true, 188, 106, 122, 23, 20, 154 },
    { 554, true, 186, 121, 57, 18, 21, 70 },    { 555, true, 187, 111, 58, 19, 21, 71 },
    { 562, false, 83, 107, 59, 20, 18, 84 },    { 572, false, 163, 146, 127, 26, 10, 164 },
    { 577, false, 198, 110, 129, 44, 10, 199 },
};

// The maps of the hidden-item egg and their items.
constexpr int32_t kHiddenItemMaps[][2] = { { 29, 6 }, { 44, 3 }, { 63, 2 }, { 97, 1 }, { 143, 5 }, { 146, 4 } };

// Inner and outer name the two sweeps, not their sizes: form 3 sweeps 32 and then 1, form 4 sweeps
// 32 and then 40. Form 1 and unlisted forms get the default.
TouchRadii FormRadii(int32_t form) {
    switch (form) {
        case 2:
            return { 28, 22 };
        case 3:
            return { 32, 1 };
        case 4:
            return { 32, 40 };
        case 5:
            return { 28, 24 };
        case 6:
            return { 32, 33 };
        default:
            return { 32, 28 };
    }
}

Vec3f PropPosition(const Prop* prop) {
    return { static_cast<float>(prop->x), static_cast<float>(prop->y), static_cast<float>(prop->z) };
}

Vec3s PropPositionShort(const Prop* prop) {
    return { prop->x, prop->y, prop->z };
}

void PlayerPosition(Vec3f* out) {
    player_pos_get_raw(out);
}

// The touch point's offset from the player, kept in the marker's bounds.
void StoreTouchPoint(int32_t sweep) {
    Vec3f point;
    Vec3f position;
    player_touch_point_get(&point, sweep);
    PlayerPosition(&position);
    // The casts drop the fraction, and the offset has to fit in 16 bits. It is relative to the
    // player, so it goes with the marker position set before the sweeps.
    sModule.marker->boundsX = static_cast<int16_t>(point.x - position.x);
    sModule.marker->boundsY = static_cast<int16_t>(point.y - position.y);
    sModule.marker->boundsZ = static_cast<int16_t>(point.z - position.z);
}

// Both bits must be set; a static model or a marker without a model does not count.
bool IsModelActorProp(const Prop* prop) {
    return (prop->flags & (PROP_FLAG_MARKER | PROP_FLAG_MODEL)) == (PROP_FLAG_MARKER | PROP_FLAG_MODEL);
}

// Runs one pass over the props near the marker and lets each unmarked one react once. The phase
// and touch point are stored first because the search and the reactions read them.
void Sweep(uint8_t phase, int32_t radius) {
    sModule.phase = phase;
    StoreTouchPoint(phase);
    marker_push_from_cube(sModule.marker, radius, 1);
    while (Prop* prop = cubegrid_actors_near_next(nullptr, 0, 0, 1)) {
        if ((prop->flags & kPropHandled) != 0) {
            continue;
        }
        // Noted before the reaction runs, which may remove the actor behind the prop.
        if (sModule.firstModelActor == nullptr && IsModelActorProp(prop)) {
            sModule.firstModelActor = prop->ref.marker;
        }
        player_marker_collide(prop);
        // A frame's two sweeps collect at most 62 props; one beyond the list stays
        // unmarked rather than written past it.
        if (sModule.handledCount < PLAYER_HANDLED_PROPS) {
            // The prop is written to after its reaction and once more at the end of the update, so
            // a reaction must leave the prop's own memory in place.
            prop->flags |= kPropHandled;
            sModule.handled[sModule.handledCount++] = prop;
        }
    }
}

void FanfareLockStep() {
    if (!sModule.fanfareLockPending) {
        return;
    }
    // The lock pushed at the pickup lasts until the fanfare track has stopped; clearing the mark
    // keeps it from being popped twice.
    if (!music_track_is_playing(kTrackFanfare)) {
        player_lock_push_or_pop(0);
        sModule.fanfareLockPending = false;
    }
}

// The static props: pads set a flag, collectibles are taken, the rest stop being tested.
void CollideStaticModel(Prop* prop) {
    const int32_t index = static_cast<int32_t>(prop->ref.word & 0xFFF);
    // The low 12 bits of the word are an index, and adding 721 turns it into the asset number:
    // index 12 is asset 733 and index 23 is asset 744.
    switch (index + 721) {
        case 733:
            player_flag_set(kFlagShockPad);
            break;
        case 744:
            player_flag_set(kFlagFlightPad);
            break;
        default:
            prop_asset_flags_clear(index);
            break;
    }
}

void CollideStaticSprite(Prop* prop) {
    const int32_t index = static_cast<int32_t>(prop->ref.word & 0xFFF);
    const int32_t asset = index + 1394;
    // Here the asset number is the index plus 1394, so asset 1408 is index 14. Sprites other than
    // these four lose their collision flags.
    if (asset != 1408 && asset != 1745 && asset != 1750 && asset != 1751) {
        prop_asset_flags_clear(index);
        return;
    }
    // Leaves before the sprite is hidden, so it stays in place to be collected by a later touch.
    if (player_touch_is_peck_reach()) {
        return;
    }
    // A static sprite has no actor to remove; clearing its visible bit is what takes it off the
    // map.
    prop->flags &= static_cast<uint16_t>(~PROP_FLAG_VISIBLE);
    switch (asset) {
        case 1408:
            collectible_collect_c(prop);
            break;
        case 1745:
            collectible_collect_b(prop);
            break;
        case 1750:
            note_collect(prop);
            break;
        // Asset 1751 is the one left for this branch, as the test above let just four through.
        default:
            collectible_collect_a(prop);
            break;
    }
}

// Kind is 0 for TouchPlinket and 1 for TouchBonusPiece. The line number and the text in where name
// the same place, so they change together.
void RaiseCollected(int32_t line, const char* where, int32_t kind, int32_t id) {
    CollectibleCollectedArgs args = {};
    args.kind = kind;
    args.id = id;
    EventSystemCallEvent(PortEventIds::OnCollectibleCollected, &args, kSource, line, where);
}

void HintAfter(float delay, int32_t hint) {
    // The lambda captures nothing, so the hint number travels as the delayed call's own argument.
    delay_call_1(
        delay, [](uint64_t n) { dialog_hint_global(static_cast<int32_t>(n)); }, static_cast<uint64_t>(hint));
}

void FirstPieceDialog(ActorRecord* actor) {
    const int32_t map = map_current_id();
    const int32_t text = map == 105 ? 3927 : map == 2 ? 2885 : 0;
    // TouchPlinket has already set the new piece, so the total tested here is the one after the
    // pickup. The behaviour hook comes last and is asked only when a text is really due.
    if (puzzlepiece_total() >= 3 || text == 0 || !PortEnhancements_VanillaBehavior(kHookFirstPieceDialog, 1)) {
        return;
    }
    const bool cutscene = PortEnhancements_VanillaBehavior(kHookPieceCutscene, 1);
    dialog_start(text, cutscene ? 42 : 34, nullptr, nullptr, nullptr, nullptr);
    // Without the cutscene, or in a form other than 1, the text is shown but the player's movement
    // and camera are left alone.
    if (!cutscene || player_transform_get() != 1) {
        return;
    }
    Vec3f position;
    Vec3f speaker;
    PlayerPosition(&position);
    actor_position_get(actor, &speaker);
    // The yaw is taken along the line from the player to the piece, so the player turns to face it
    // while standing still.
    heading_set_target(vec2f_yaw(speaker.x - position.x, speaker.z - position.z));
    heading_mode_set(1);
    player_move_mode_set(3);
    player_ground_mode_set(GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    player_camera_fixed_set(12);
}

Reaction TouchPlinket(Prop* prop, ActorRecord* actor) {
    if (player_touch_is_peck_reach()) {
        return { 0, 0, true };
    }
    const int32_t n = collectible_piece_index_get(actor);
    // Unless the hook answers true, piece 47 can be taken only by a landed player within 60 units.
    // The squared distance is compared with 3600, which saves a square root.
    if (n == 47 && !PortEnhancements_VanillaBehavior(kHookPiece47, 0, actor)) {
        Vec3f position;
        Vec3f piece = PropPosition(prop);
        PlayerPosition(&position);
        if (!player_landed() || vec3f_distance_sq(&position, &piece) > 3600.0f) {
            return { 0, 0, true };
        }
    }
    puzzlepiece_set(n, 1);
    RaiseCollected(583, "src/core2/zv/marker.c:583", 0, n);
    gamestate_item_add_quiet(kItemPieces, 1);
    if (n == 32 || n == 37) {
        challenge_timer_stop();
    }
    FirstPieceDialog(actor);
    // Holds the player for as long as the fanfare plays. The mark is what makes FanfareLockStep
    // undo the lock later, so the two lines belong together.
    if (music_track_is_playing(kTrackFanfare) && PortEnhancements_VanillaBehavior(kHookPieceCutscene, 1)) {
        player_lock_push_or_pop(1);
        sModule.fanfareLockPending = true;
    }
    // The position and piece number are copied into the queue entry because the actor is removed
    // right after, before the finish runs.
    spawnqueue_add4(player_piece_collect_finish, spawnqueue_float_word(prop->x), spawnqueue_float_word(prop->y),
                    spawnqueue_float_word(prop->z), static_cast<uintptr_t>(n));
    actor_remove(prop->ref.marker);
    return { 0, 0, true };
}

Reaction TouchBonusPiece(Prop* prop, ActorRecord* actor) {
    if (player_touch_is_peck_reach()) {
        return { 0, 0, true };
    }
    const int32_t n = item_get_id(actor);
    // Piece 18 can be taken in form 3 alone while the hook keeps its default answer.
    if (n == 18 && player_transform_get() != 3 && PortEnhancements_VanillaBehavior(kHookBonusPiece18, 1)) {
        return { 0, 0, true };
    }
    bonuspiece_set(n, 1);
    RaiseCollected(611, "src/core2/zv/marker.c:611", 1, n);
    music_track_play(23, 28000);
    HintAfter(2.0f, 11);
    if (gamestate_item_increment(kItemBonusPieces) > 5) {
        pausemenu_block_adjust(0);
    }
    // Copied out before the actor is removed, here and in the other pickups.
    const Vec3s at = PropPositionShort(prop);
    collect_effect_numbered_item(&at);
    actor_remove(prop->ref.marker);
    return { 0, 0, true };
}

// The hint and sound of a first collection on the lair's map 142.
void LairFirstCollection(int32_t hint, int32_t sound) {
    if (map_current_id() == 142 && flags_global_get(0) && !flags_progress_get(166)) {
        dialog_hint_progress_queued(hint);
        sfx_play_id(sound);
    }
}

Reaction TouchDroppedItem(Prop* prop) {
    if (player_touch_is_peck_reach()) {
        return { 0, 0, true };
    }
    LairFirstCollection(166, 294);
    music_track_play(22, 28000);
    HintAfter(0.75f, 10);
    gamestate_item_increment(kItemDropped);
    const Vec3s at = PropPositionShort(prop);
    collect_effect_numbered_item(&at);
    actor_remove(prop->ref.marker);
    return { 0, 0, true };
}

Reaction TouchExtraLife(Prop* prop, ActorRecord* actor) {
    if (player_touch_is_peck_reach()) {
        return { 0, 0, true };
    }
    LairFirstCollection(167, 295);
    music_track_play(21, 32767);
    HintAfter(1.5f, 12);
    const Vec3s at = PropPositionShort(prop);
    collect_effect_numbered_item(&at);
    gamestate_item_increment(kItemExtraLives);
    ConsumableCollectedArgs args = {};
    args.collectible = actor;
    args.prop = prop;
    // Raised before the removal, so listeners still receive the actor and prop in place.
    EventSystemCallEvent(PortEventIds::OnConsumableCollected, &args, kSource, 763, "src/core2/zv/marker.c:763");
    actor_remove(prop->ref.marker);
    return { 0, 0, true };
}

Reaction TouchCollect(Prop* prop, bool (*collect)(Prop*)) {
    if (player_touch_is_peck_reach()) {
        return { 0, 0, true };
    }
    // The collector decides: on false the actor stays where it is. The closing callbacks are
    // skipped either way.
    if (collect(prop)) {
        actor_remove(prop->ref.marker);
    }
    return { 0, 0, true };
}

// Serves two kinds of pad. With boots set the pad takes form 1, otherwise form 1 or 5, and each
// has its own ability test, flag, interrupt and reset.
Reaction TouchPad(Prop* prop, ActorRecord* pad, bool boots) {
    if (player_touch_is_peck_reach()) {
        return { 0, 0, true };
    }
    const int32_t form = player_transform_get();
    const bool formFits = boots ? form == 1 : (form == 1 || form == 5);
    const bool usable = boots ? pad_usable_ability14(pad) : pad_usable_ability17(pad);
    if (!formFits || player_flag_test(kFlagLook) || player_locked() || !usable) {
        return { 0, 0, true };
    }
    if (boots) {
        // The flag and the pad's value are stored before the interrupt, so a state entered by it
        // finds them ready.
        player_flag_set(kFlagLongLegPad);
        longleg_duration_set(pad_get_param(pad));
        player_interrupt(kInterruptLongLeg);
    } else {
        player_flag_set(kFlagTrotPad);
        player_trot_pad_value_set(pad_get_param(pad));
        player_interrupt(kInterruptTrot);
    }
    spawnqueue_add4(spawn_actor_at_float, kActorPadPuff, spawnqueue_float_word(prop->x), spawnqueue_float_word(prop->y),
                    spawnqueue_float_word(prop->z));
    // The interrupt's answer is not looked at, so the pad is reset and the puff queued even when
    // it was refused.
    if (boots) {
        pad_reset_b(pad);
    } else {
        pad_reset_a(pad);
    }
    return { 0, 0, true };
}

// A flag switched once by a pound, with the switch sound.
void PoundFlagOnce(int32_t flag) {
    // The test keeps the sound from starting again on each frame the contact lasts.
    if (!flags_map_get(flag)) {
        flags_map_set(flag, 1);
        sfx_play_id(kSoundSwitch);
    }
}

bool SwitchFlagGet(const WaterSwitch& s) {
    return s.global ? flags_global_get(s.flag) : flags_progress_get(s.flag);
}

void WaterSwitchPress(const WaterSwitch& s) {
    if (s.global) {
        flags_global_set(s.flag, 1);
    } else {
        flags_progress_set(s.flag, 1);
    }
    sfx_play_id(kSoundSwitch);
    // Shared by all the switches, on top of the flag that belongs to this one.
    flags_global_set(191, 1);
    warp_request(1.0f, s.map, s.exit, s.number, s.c, s.d);
}

// Null means the kind is not a water switch, and ReactByKind then falls through to its empty
// reaction.
const WaterSwitch* WaterSwitchOf(int32_t kind) {
    for (const WaterSwitch& s : kWaterSwitches) {
        if (s.kind == kind) {
            return &s;
        }
    }
    return nullptr;
}

void HiddenEgg(Prop* prop) {
    // Unless the hook answers true, the item belonging to the current map is stored here. On a map
    // outside the list nothing is stored, but the sounds, burst and spawn below still follow.
    if (!PortEnhancements_VanillaBehavior(kHookHiddenEgg, 0)) {
        for (const auto& [map, item] : kHiddenItemMaps) {
            if (map_current_id() == map) {
                secretitem_set_and_store(item, 0, 1);
            }
        }
    }
    music_track_play_default(kTrackSecret);
    sfx_play_packed(0x664EA114u);
    if (const ActorRecord* egg = marker_get_actor(prop->ref.marker)) {
        const Vec3f at = PropPosition(prop);
        fx_egg_burst(&at, static_cast<int32_t>(egg->optionWord >> 23));
    }
    // Counted after the new item was stored, so it is included. With two of the six held, actor
    // 3508 appears; from three on nothing more is spawned.
    int32_t held = 0;
    for (int32_t item = 1; item <= 6; item++) {
        held += secretitem_has(item, 0) ? 1 : 0;
    }
    if (held < 3) {
        const Vec3f at = PropPosition(prop);
        delay_actor_spawn(2.5f, 3506 + held, 0, &at);
    }
    actor_remove(prop->ref.marker);
}

// A marker in plain sight of the player's eyes: the 4-bit field of its state word
// becomes 2 or 1 by the progress flag of its variant.
Reaction TouchSightline(ActorRecord* actor, bool held) {
    Vec3f eye;
    PlayerPosition(&eye);
    // The sight line starts 40 units above the player's position, not at the model's eye point.
    eye.y += 40.0f;
    if (held || actor == nullptr || !collision_is_clear_above(&eye, actor, 135)) {
        return { 0, 0, true };
    }
    flags_global_set(30, 1);
    const int32_t variant = static_cast<int32_t>(actor->optionWord >> 23);
    // The xor swaps the variants in pairs: variant 1 reads progress flag 74 and variant 2 reads
    // flag 73.
    const uint32_t field = flags_progress_get(73 + ((variant - 1) ^ 1)) ? 2u : 1u;
    // Clears the four bits from bit 19 up before writing the new value, leaving the rest of the
    // word as it was.
    actor->stateWord = (actor->stateWord & ~(0xFu << 19)) | (field << 19);
    return {};
}

// Two steps: when the delay ends the piece is only queued, and the spawn queue then does the
// spawning.
void BonusPieceAfter(float delay, int32_t n) {
    delay_call_1(
        delay, [](uint64_t piece) { bonus_piece_spawn_queued(static_cast<int32_t>(piece)); }, static_cast<uint64_t>(n));
}

// The player's own reactions by marker kind, for kinds the touch table has no row for.
Reaction ReactByKind(Prop* prop, ActorMarker* touched, int32_t attack) {
    // May be null for a marker without an actor; TouchSightline tests for it.
    ActorRecord* actor = marker_get_actor(touched);
    const bool pound = attack == kAttackPound;
    const bool invulnerable = player_hurt_immunity_get() == PLAYER_HURT_IMMUNE;
    const bool held = player_movement_class() == kClassHeld;
    const int32_t kind = marker_kind_get(touched);
    switch (kind) {
        case 17:
            return TouchPad(prop, actor, true);
        case 56:
            return TouchPad(prop, actor, false);
        case 40:
            if (attack == kAttackTransformed) {
                sfx_play_id(32);
            } else {
                sfx_play_id_pitch_volume(101, 1.0f, 32760);
            }
            // The condition covers both tests: a transformed attack or an immune player gives
            // callback 0, otherwise the player gets 2.
            return { attack == kAttackTransformed || invulnerable ? 0 : 2, 0, false };
        case 69:
        case 576:
        case 609:
            if (ability_known(9)) {
                player_flag_set(kFlagFlightPad);
            } else if (!flags_global_set_old(13, 1)) {
                dialog_start(2597, 4, nullptr, nullptr, nullptr, nullptr);
            }
            return {};
        case 82:
            return TouchPlinket(prop, actor);
        case 83:
            return TouchBonusPiece(prop, actor);
        case 84:
            music_track_play(25, 28000);
            hud_timer_start_counter20();
            spawnqueue_add4(spawn_actor_at_float, kActorPadPuff, spawnqueue_float_word(prop->x),
                            spawnqueue_float_word(prop->y), spawnqueue_float_word(prop->z));
            actor_remove(touched);
            return { 0, 0, true };
        case 85:
            return TouchDroppedItem(prop);
        case 95:
            if (player_touch_is_peck_reach()) {
                return { 0, 0, true };
            }
            note_collect(prop);
            // Called while the note's marker still exists, so it has to stay ahead of the removal.
            NoteRetention_OnNoteSpawn(touched);
            actor_remove(touched);
            return { 0, 0, true };
        case 96:
            return TouchCollect(prop, collectible_collect_a);
        case 97:
            return TouchExtraLife(prop, actor);
        case 107:
            // Air is refilled in water mode 2 alone; in other modes the touch has no effect of its
            // own.
            if (player_water_mode() == 2) {
                gamestate_item_add(kItemAir, 1200);
            }
            return {};
        case 151:
            player_flag_set(kFlagHazard);
            // The touched side gets callback 1 even when immunity spares the player.
            return { invulnerable ? 0 : 1, 1, false };
        case 158:
        case 161:
            if (!pound) {
                return {};
            }
            buster_soft_bounce_set(1);
            player_flag_set(kFlagHazard);
            return { 0, 2, false };
        case 181:
            return TouchCollect(prop, collectible_collect_c);
        case 186:
            // The low four bits are a state value, and just 1 to 6 react.
            if (const uint32_t overlap = touched->drawOptions & 0xF; overlap >= 1 && overlap <= 6) {
                player_flag_set(kFlagHazard);
                return { 0, 1, false };
            }
            return {};
        case 212:
        case 578:
            if (ability_known(13)) {
                player_flag_set(kFlagShockPad);
            } else if (!flags_global_set_old(12, 1)) {
                dialog_start(2596, 4, nullptr, nullptr, nullptr, nullptr);
            }
            return {};
        case 236:
            if (pound) {
                flags_map_set(3, 1);
                sfx_play_id(kSoundSwitch);
            }
            return {};
        case 241:
            if (held) {
                return { 0, 0, true };
            }
            // No attack is asked for, unlike the neighbouring switches: touching it is enough, as
            // long as the player is not held.
            PoundFlagOnce(5);
            return {};
        case 242:
            // The flag test keeps the camera script and the bonus piece from being started twice
            // by a contact that lasts several frames.
            if (pound && !flags_map_get(13)) {
                flags_map_set(13, 1);
                sfx_play_id(kSoundSwitch);
                camera_script_start(20);
                BonusPieceAfter(1.5f, 11);
            }
            return {};
        case 243:
            if (attack == 3) {
                flags_map_set(6, 1);
                player_flag_set(kFlagHazard);
                return { 0, 1, false };
            }
            return {};
        case 245:
            if (pound) {
                switch_pair_press(32, 1, 3, 7);
            }
            return {};
        case 253:
            if (pound) {
                switch_pair_press(37, 10, 12, 8);
            }
            return {};
        case 254:
        case 272:
        case 575:
        case 275:
        case 277:
            if (!pound) {
                return {};
            }
            if (held) {
                return { 0, 0, true };
            }
            // Kinds 254, 272 and 575 share map flag 0, while 275 and 277 have flags 1 and 2.
            PoundFlagOnce(kind == 275 ? 1 : kind == 277 ? 2 : 0);
            return {};
        case 293:
        case 294:
        case 433:
            // Kinds 293 and 294 react to a plain touch; 433 needs a pound.
            if (kind == 433 && !pound) {
                return {};
            }
            player_flag_set(kFlagHazard);
            return { 0, 1, false };
        case 351:
            if (pound && !flags_map_get(0)) {
                flags_map_set(0, 1);
                sfx_play_id(kSoundSwitch);
                camera_script_start(126);
                BonusPieceAfter(1.5f, 15);
            }
            return {};
        case 360: {
            secretitem_set_and_store(7, 0, 1);
            music_track_play_default(kTrackSecret);
            const Vec3f at = PropPosition(prop);
            delay_actor_spawn(2.5f, 3509, 0, &at);
            actor_remove(touched);
            return { 0, 0, true };
        }
        case 361:
            HiddenEgg(prop);
            return { 0, 0, true };
        case 430:
            // These attacks turn the contact against the touched actor with callback 2. Without
            // one of them the player takes callback 2, unless immune.
            if (attack == 1 || attack == 2 || attack == 5 || attack == 6) {
                player_flag_set(kFlagHazard);
                return { 0, 2, false };
            }
            return { invulnerable ? 0 : 2, 0, false };
        case 485:
            return TouchCollect(prop, collectible_collect_b);
        case 561:
        case 580:
            return TouchSightline(actor, held);
        default:
            break;
    }
    // Reached by kinds without a case above, and no kind in the switch table has one. The flag
    // test stops a pressed switch from requesting its warp again, and a held player also skips the
    // closing callbacks.
    if (const WaterSwitch* s = WaterSwitchOf(kind)) {
        if (pound && !held && !SwitchFlagGet(*s)) {
            WaterSwitchPress(*s);
        }
        return { 0, 0, held };
    }
    return {};
}

// Settles one contact with a marker. The touch table goes first, and ReactByKind is asked only for
// a pair the table did not handle. The player's callback then runs before the touched marker's.
void CollideActorMarker(Prop* prop) {
    ActorMarker* touched = prop->ref.marker;
    ActorRecord* actor = marker_get_actor(touched);
    // An actor about to be removed, or one in bundle flight whose extra flag is clear, is ignored.
    // A marker without an actor goes on.
    if (actor != nullptr && (actor_removal_pending(actor) ||
                             ((actor->stateWord & ACTOR_BUNDLE_FLIGHT) != 0 && actor_extra_flag_clear(actor)))) {
        return;
    }
    // Read before the dispatch, so nothing a table row does to the player can change which attack
    // this contact counts as.
    const int32_t attack = player_attack_kind(touched);
    if (actor_touch_dispatch(sModule.marker, touched)) {
        return;
    }
    const Reaction reaction = ReactByKind(prop, touched, attack);
    if (reaction.stop) {
        return;
    }
    marker_collision_callback_call(sModule.marker, touched, reaction.playerCallback);
    marker_collision_callback_call(touched, sModule.marker, reaction.touchedCallback);
    if (actor != nullptr) {
        actor_shock_effect_spawn(actor, reaction.touchedCallback);
    }
}

// Whether bonus piece n is in the map already: a bonus-piece actor of that id, or one
// without its id yet while n is the pending id.
bool BonusPiecePresent(int32_t n) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        // Kind 83 is the one ReactByKind hands to TouchBonusPiece.
        if (actor == nullptr || actor_removal_pending(actor) || marker_kind_get(actor_marker_get(actor)) != 83) {
            continue;
        }
        const int32_t id = item_get_id(actor);
        if (id == n || (id == 0 && item_pending_id_get() == n)) {
            return true;
        }
    }
    return false;
}

void HitBurst() {
    static constexpr int32_t kBurstColour[4] = { 255, 255, 255, 255 };
    Vec3f position;
    Vec3f eye;
    PlayerPosition(&position);
    player_point_get(PLAYER_POINT_EYE, &eye);
    // Raises the burst three quarters of the way to the eye: from y 100 with the eye at 180 it
    // appears at 160.
    position.y += (eye.y - position.y) * 0.75f;
    fx_burst_spawn(&position, nullptr, kBurstColour, true, 0.75f, 0.0f, 125, 250, 0);
}

} // namespace

// Creates the marker at the player's position, which must be set by then, and clears what the
// sweeps share. The carried kind is left as it was.
void player_marker_init(void) {
    Vec3f position;
    PlayerPosition(&position);
    sModule.marker = marker_new_at(&position, nullptr, true, 0);
    // Without a marker the rest still runs. player_collidable then answers false, which keeps
    // player_marker_update from sweeping.
    if (sModule.marker != nullptr) {
        sModule.marker->slotWord |= MARKER_ZONE_TRACKED;
        marker_collision_callbacks_set(sModule.marker, nullptr, player_hit_from_marker_b, player_hit_from_marker_a);
        marker_collision_handler_set(sModule.marker, player_touch_interaction);
    }
    player_flag_clear(kFlagFlightPad);
    player_flag_clear(kFlagShockPad);
    player_flag_clear(kFlagHazard);
    sModule.override = {};
    actor_touch_table_init();
    sModule.firstModelActor = nullptr;
    sModule.phase = kPhaseNone;
    sModule.handledCount = 0;
    sModule.fanfareLockPending = false;
}

void player_marker_free(void) {
    if (sModule.marker != nullptr) {
        marker_free(sModule.marker);
    }
    // With the pointer null, a second call frees nothing and the collidable setters do nothing.
    sModule.marker = nullptr;
}

ActorMarker* player_marker_get(void) {
    return sModule.marker;
}

// Also stands in for the null test in player_marker_update: the sweeps use the marker without
// checking it again.
bool player_collidable(void) {
    return sModule.marker != nullptr && (sModule.marker->slotWord & MARKER_COLLIDABLE) != 0;
}

void player_collidable_set(void) {
    if (sModule.marker != nullptr) {
        sModule.marker->slotWord |= MARKER_COLLIDABLE;
    }
}

void player_collidable_clear(void) {
    if (sModule.marker != nullptr) {
        sModule.marker->slotWord &= ~MARKER_COLLIDABLE;
    }
}

ActorMarker* player_marker_predraw(void) {
    if (sModule.marker != nullptr) {
        sModule.marker->kindWord |= MARKER_SEEN;
    }
    return sModule.marker;
}

// Clears last frame's touch flags, moves the marker to the player, sweeps twice and takes the
// marks off the props. The reactions set the flags anew, so a pad flag lasts only while the pad is
// being touched.
void player_marker_update(void) {
    // Ahead of the collidable test, so a pending lock is released even while the player cannot
    // collide.
    FanfareLockStep();
    player_flag_clear(kFlagHazard);
    if (!player_collidable()) {
        return;
    }
    int32_t radii[2];
    // Both radii are taken before the first sweep, so a change of form during it does not alter
    // the second.
    player_touch_radii_get(radii);
    player_flag_clear(kFlagFlightPad);
    player_flag_clear(kFlagShockPad);
    Vec3f position;
    PlayerPosition(&position);
    marker_position_set(&position, sModule.marker);
    sModule.firstModelActor = nullptr;
    sModule.handledCount = 0;
    Sweep(kPhaseInner, radii[0]);
    Sweep(kPhaseOuter, radii[1]);
    sModule.phase = kPhaseNone;
    // A mark left behind would hide the prop from the sweeps of later frames.
    for (int32_t i = 0; i < sModule.handledCount; i++) {
        sModule.handled[i]->flags &= static_cast<uint16_t>(~kPropHandled);
    }
    sModule.handledCount = 0;
}

// Listeners come first, and one that sets handled replaces the whole reaction. They get a null
// marker for static props.
void player_marker_collide(Prop* prop) {
    ActorCollisionArgs args = {};
    args.marker = (prop->flags & PROP_FLAG_MARKER) != 0 ? prop->ref.marker : nullptr;
    EventSystemCallEvent(PortEventIds::OnActorCollision, &args, kSource, 286, "src/core2/zv/marker.c:286");
    if (args.handled) {
        return;
    }
    // The marker bit must be tested before the model bit, because an actor with a model carries
    // both.
    if ((prop->flags & PROP_FLAG_MARKER) != 0) {
        CollideActorMarker(prop);
    } else if ((prop->flags & PROP_FLAG_MODEL) != 0) {
        CollideStaticModel(prop);
    } else {
        CollideStaticSprite(prop);
    }
}

// Turns the touched cell's packed attributes into lost health and one of two interrupts. The
// hazard flag is set first, so it stands even when immunity or a lock ends the call early.
void player_touch_interaction(ActorMarker*, ActorMarker* other, const void* cell, int32_t) {
    int32_t damage = touchattr_bits_5_6(cell);
    const int32_t strength = touchattr_bits_12_15(cell);
    const int32_t hazard = touchattr_bits_2_4(cell);
    if (hazard != 0) {
        player_flag_set(kFlagHazard);
    }
    const bool allDamage = damage == 3;
    // Immunity and an uninterruptible state block only touches that carry damage; a locked player
    // ignores the harmless ones as well.
    if ((damage != 0 && (player_hurt_immunity_get() == PLAYER_HURT_IMMUNE || !player_state_interruptible())) ||
        player_locked()) {
        return;
    }
    int32_t reaction = 0;
    // Strengths 1 to 5 push hard but cost one point less. Damage 2 with strength 3 takes 1 health
    // and raises interrupt 5 with a rumble of 2.3.
    if (strength >= 1 && strength <= 5) {
        damage = std::max(damage - 1, 0);
        reaction = 2;
    }
    ActorRecord* attacker = other != nullptr ? marker_get_actor(other) : nullptr;
    if (strength >= 7 && strength <= 11) {
        const int32_t part = touchattr_bits_10_11(cell);
        // The actor has three parts, so a part number of 3 is refused before it can index the
        // array.
        const bool partAlive = attacker != nullptr && part < 3 && attacker->partHealth[part] != 0;
        // Hazard values above 1 need the named part to have health left; 0 and 1 react regardless.
        if (hazard <= 1 || partAlive) {
            reaction = 1;
        }
    }
    if (damage != 0) {
        const int32_t health = gamestate_item_get(kItemHealth);
        // Damage bits 3 take all of the health, whatever the strength took off.
        gamestate_item_add(kItemHealth, allDamage ? -health : -damage);
    }
    // Reached with the health already lowered. A player with none left takes the strong interrupt
    // below, whatever the reaction was.
    if (gamestate_item_get(kItemHealth) != 0 && reaction != 2) {
        if (reaction == 1) {
            // Strengths 7 to 11 become levels 0 to 4 and so interrupts 8 to 12.
            const int32_t level = std::max(std::min(strength, 11) - 7, 0);
            player_interrupt_marker36(8 + level, other);
            rumble_start(0.8f, static_cast<float>(level) + 0.2f, 0.3f);
        }
        return;
    }
    // Clamped because a fatal touch can arrive with a strength outside 1 to 5: strength 0 gives
    // interrupt 3, and 9 gives interrupt 7.
    const int32_t level = std::max(std::min(strength, 5), 1) - 1;
    player_interrupt_marker33(3 + level, other);
    rumble_start(1.0f, static_cast<float>(level) + 0.3f, 0.5f);
    if (attacker != nullptr && (attacker->miscWord & (3u << 29)) != 0) {
        HitBurst();
    }
}

void player_touch_radii_get(int32_t out[2]) {
    // The inner radius alone decides: an override with inner 0 is ignored even when outer is set.
    if (sModule.override.inner != 0) {
        out[0] = sModule.override.inner;
        out[1] = sModule.override.outer;
        return;
    }
    const TouchRadii radii = FormRadii(player_transform_get());
    out[0] = radii.inner;
    out[1] = radii.outer;
}

// Answers how many radii were written to out.
int32_t player_touch_radii_query(int32_t out[2]) {
    player_touch_radii_get(out);
    return 2;
}

void player_touch_radii_override_set(int32_t inner, int32_t outer) {
    // Lasts until changed or until the next player_marker_init; an inner radius of 0 returns to
    // the form's radii.
    sModule.override = { inner, outer };
}

int32_t player_sweep_phase_get(void) {
    return sModule.phase;
}

// True during the outer sweep of a peck. Pickups refuse such a touch and stay in place, so a peck
// does not collect at its reach.
bool player_touch_is_peck_reach(void) {
    return sModule.phase == kPhaseOuter && player_attack_kind(nullptr) == kAttackPeck;
}

void player_carried_kind_set(int32_t kind) {
    sModule.carriedKind = kind;
}

int32_t player_carried_kind_get(void) {
    return sModule.carriedKind;
}

ActorMarker* player_pending_carry_marker_get(void) {
    // There is never a pending marker, so callers must accept null.
    return nullptr;
}

uint32_t player_collision_mask_get(void) {
    uint32_t mask = 0x400000;
    if (ActorMarker* actor = sModule.firstModelActor) {
        const uint32_t overlap = actor->drawOptions & 0xF;
        for (uint32_t i = 0; i < 4; i++) {
            // The low four bits hold one value, so at most one extra bit is added. Value 12 with
            // bit 5 set gives 0x10400000.
            if (overlap == 11 + i && (actor->drawOptions & (1u << (4 + i))) != 0) {
                mask |= 0x8000000u << i;
            }
        }
    }
    return mask;
}

// Run from the spawn queue with the values TouchPlinket packed, after the piece's actor was given
// up for removal.
void player_piece_collect_finish(uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t n) {
    const Vec3f origin = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    motioncurve_hit_origin_set(&origin);
    motioncurve_hit_arg_set(static_cast<int32_t>(n));
    // While flag 7 is set the interrupt is not even tried. Both that and a refusal end in the
    // count of pieces refused.
    if (!player_flag_test(kFlagPiecePending) && movestate_interrupt(kInterruptPiece) != MOVESTATE_REFUSED) {
        return;
    }
    gamestate_item_increment(kItemPiecesRefused);
}

void bonus_piece_spawn_queued(int32_t n) {
    spawnqueue_add1(bonus_piece_spawn_at_node, static_cast<uintptr_t>(n));
}

void bonus_piece_spawn_at_node(uintptr_t n) {
    const int32_t piece = static_cast<int32_t>(n);
    // Drops a repeated request, so the same piece is not placed twice.
    if (BonusPiecePresent(piece)) {
        return;
    }
    Vec3f position;
    PlayerPosition(&position);
    const NodeProp* node = nodeprop_find_near_point(502, &position);
    // The spot comes from a node of kind 502 near the player. Without one nothing is spawned and
    // the pending id is untouched.
    if (node == nullptr) {
        return;
    }
    Vec3f at;
    nodeprop_position_to_vec3f(node, &at);
    // Set before the spawn, so BonusPiecePresent can recognise the new actor while its own id is
    // still 0.
    item_pending_id_set(piece);
    actor_spawn_at(71, &at, 0);
    music_track_play(43, 28000);
}

void switch_pair_press(int32_t p, int32_t a, int32_t b, int32_t c) {
    // Once piece p is collected the switch is dead. Until then there is no once-only guard as in
    // PoundFlagOnce, so each press plays the sound.
    if (puzzlepiece_is_collected(p)) {
        return;
    }
    if (flags_map_get(a) && flags_map_get(b)) {
        flags_map_set(c, 1);
    }
    flags_map_set(a, 1);
    sfx_play_id(kSoundSwitch);
}

// Counts the note and plays its effect, but leaves taking it off the map to the caller: a sprite
// is hidden, an actor removed.
void note_collect(const Prop* prop) {
    if (hud_counter_is_active(27)) {
        gamestate_item_add_quiet(kItemNotes, 1);
    } else {
        gamestate_item_increment(kItemNotes);
    }
    const int32_t configured = GameConfig_GetNotesMax();
    // A negative setting stands for the usual 100.
    const int32_t most = configured < 0 ? 100 : configured;
    // Tested after the count went up, so the note that reaches the maximum skips this sound and
    // hint: with 100, the 99th plays them and the 100th does not.
    if (gamestate_item_get(kItemNotes) < most) {
        music_track_play(9, 16000);
        HintAfter(0.75f, 3);
    }
    const Vec3s at = PropPositionShort(prop);
    collect_effect_numbered_item(&at);
}
