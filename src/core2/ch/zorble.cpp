// The shaman: greets the player near his hut, explains his trade once, and on the
// press of B on his spot turns the player into the hut's form (paying its price the
// first time) or back into the normal form. Two rare comic variants replace a purchase
// now and then; two resting variants idle in huts of their own.
#include "core2/ch/zorble.h"

#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/Shared/ZorbleReward.h"

#include <cmath>

namespace {

// Each update runs a small state machine: the actor waits, greets when someone comes near, talks
// if a dialog is due, then stands ready until a press of B starts the transforming animation. The
// talking state has no exit of its own; shaman_dialog_callback moves the actor on when a dialog
// ends. The form on offer lives in one shared HutState, so shaman_hut_detect_kind must choose it
// before the first update works out a price. Price, affordability and comic progress are kept as
// bit fields in the actor's own words. Player lock and pause block are taken on a purchase and
// given back at the end of the animation or by the callback.
constexpr const char* kSource = "zorble";
constexpr int32_t kUpdateLine = 223;

enum State {
    kWaiting = 1,
    kGreeting = 2,
    kTalking = 3,
    kReady = 4,
    kTransforming = 5,
    kRestingA = 7,
    kRestingB = 8,
    kTurning = 9,
};

constexpr uint32_t kFirstUpdate = 0x400u;
constexpr uint16_t kPropCollisionActive = 0x1000u;
// The price takes the low 10 bits of animWord, so it ranges from 0 to 1023; higher bits are
// dropped when it is stored.
constexpr uint32_t kCostMask = 0x3FFu;
// Shares animWord with the price, as the top bit. Change either one through its helper so that the
// other survives.
constexpr uint32_t kAffordable = 0x80000000u;
// With the 4-bit mask below, the saved kind sits in bits 19 to 22 of stateWord and can hold 0 to
// 15.
constexpr uint32_t kSavedKindShift = 19;
constexpr uint32_t kSavedKindMask = 0xFu;
// Set while the first comic variant plays. It makes Transform choose the normal form and keeps the
// player locked at the end of that pass.
constexpr uint32_t kComicARunning = 0x80u;
// Set on the actor once the second variant has been rolled successfully, so one actor starts it at
// most once.
constexpr uint32_t kComicBTried = 0x100u;

constexpr int32_t kHubMap = 122;
constexpr int32_t kNoComicMap = 14;
constexpr int32_t kFlagIntro = 1;
constexpr int32_t kFlagParade = 31;
constexpr int32_t kFlagRestingATalked = 17;
constexpr int32_t kFlagRestingBTalked = 18;
constexpr int32_t kProgressMet = 17;
constexpr int32_t kProgressExplained = 18;
constexpr int32_t kProgressOffered = 220;
constexpr int32_t kProgressComicA = 186;
constexpr int32_t kProgressComicB = 187;
constexpr int32_t kProgressHubPumpkin = 247;
constexpr int32_t kPaidFlagBase = 142;
constexpr int32_t kLevelFlagPoor = 62;

constexpr int32_t kRestingANode = 513;
constexpr int32_t kRestingBNode = 514;

constexpr int32_t kFormNormal = 1;
constexpr int32_t kMovementStill = 0;
constexpr int32_t kLockHeld = 2;

constexpr int32_t kHookTransform = 79;
constexpr int32_t kHookHints = 32;

// 188 units squared, since PlayerNear compares squared distances.
constexpr float kNearRadiusSq = 35344.0f;
constexpr float kSpotRadius = 60.0f;
constexpr float kPushRadius = 220.0f;

constexpr int32_t kJinglePaid = 43;
constexpr int32_t kJinglePoor = 44;
constexpr int32_t kTrackTransform = 29;

// The hut's form, the hint triggers' counter and touch flags.
struct HutState {
    // The form on offer, a ShamanHutKind. The second comic variant overwrites it for a while, so
    // it is not constant over a map.
    int32_t kind;
    // Counts the hints given by shaman_hint_touch_a; any value but 0 silences it until
    // shaman_hut_reset.
    int32_t hintCount;
    // The two flags turn a touch reported on every frame into a single event: this one collects
    // touches, the next remembers the frame before.
    bool hintThisFrame;
    bool hintLastFrame;
};
HutState sHut = { SHAMAN_HUT_TERMITE, 0, false, false };

struct Point {
    float x, z;
};

// A fixed world position for the map, not the actor's own. The greeting and the resting variants
// measure the player's distance from it.
Point HutPoint() {
    return map_current_id() == kHubMap ? Point{ 1107.0f, 0.0f } : Point{ 0.0f, -107.0f };
}

// Where the player must stand to buy, 17 units from the hut point on either kind of map.
Point SpotPoint() {
    return map_current_id() == kHubMap ? Point{ 1090.0f, 0.0f } : Point{ 0.0f, -90.0f };
}

int32_t Cost(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->animWord & kCostMask);
}

void CostSet(ActorRecord* actor, int32_t cost) {
    actor->animWord = (actor->animWord & ~kCostMask) | (static_cast<uint32_t>(cost) & kCostMask);
}

bool Affordable(const ActorRecord* actor) {
    return (actor->animWord & kAffordable) != 0;
}

void AffordableSet(ActorRecord* actor, bool on) {
    // Only the top bit changes; the price in the low bits stays.
    actor->animWord = on ? actor->animWord | kAffordable : actor->animWord & ~kAffordable;
}

int32_t SavedKind(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->stateWord >> kSavedKindShift) & kSavedKindMask);
}

void SavedKindSet(ActorRecord* actor, int32_t kind) {
    // The field is cleared before the new kind is merged in; otherwise saving 4 over 3 would leave
    // 7.
    actor->stateWord = (actor->stateWord & ~(kSavedKindMask << kSavedKindShift)) |
                       ((static_cast<uint32_t>(kind) & kSavedKindMask) << kSavedKindShift);
}

int32_t PaidFlag(int32_t kind) {
    // Kinds 2 to 6 map to progress flags 144 to 148, so the termite's flag is 144 and the bee's
    // 148.
    return kind + kPaidFlagBase;
}

// While either flag is set the greeting starts at any distance and leads to no dialog.
bool GuestsAround() {
    return flags_global_get(kFlagIntro) || flags_global_get(kFlagParade);
}

// What the hut's form costs the player now: nothing once paid, on the hub or when the
// player is transformed (a turn back is free).
int32_t CostNow() {
    if (player_transform_get() == kFormNormal && !flags_progress_get(PaidFlag(sHut.kind)) &&
        map_current_id() != kHubMap) {
        return shaman_transform_cost(sHut.kind);
    }
    return 0;
}

uint8_t SoundSlot(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
}

void HutSoundStart(ActorRecord* actor) {
    // Slot 0 means no slot. The states call this on every update, so this test keeps one sound per
    // actor, and a failed allocation is simply tried again on the next update.
    if (SoundSlot(actor) != 0) {
        return;
    }
    const uint8_t slot = sfx_slot_alloc();
    if (slot == 0) {
        return;
    }
    sfx_slot_set_sound(slot, 95);
    sfx_slot_set_mode(slot, 3);
    sfx_slot_set_volume(slot, 32767);
    sfx_slot_play(slot);
    // The slot is remembered in the actor so that Transforming can replay and stop the same sound.
    actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | slot;
}

bool PlayerNear(const Point& point, float radiusSq) {
    int32_t at[3];
    player_pos_get_int(at);
    const float dx = static_cast<float>(at[0]) - point.x;
    const float dz = static_cast<float>(at[2]) - point.z;
    // Height is ignored and the edge itself is outside. With the hut at z -107, a player at x 0
    // and z 80 is 187 away and near; at z 81 the distance is 188 and he is not.
    return dx * dx + dz * dz < radiusSq;
}

// For dialogs whose end must change the actor's state: they report to shaman_dialog_callback.
// Remarks that need no follow-up call dialog_start without it.
bool OpenDialog(ActorRecord* actor, int32_t text, int32_t flags) {
    return dialog_start(text, flags, &actor->position.x, actor->marker, shaman_dialog_callback, nullptr);
}

void Pay(ActorRecord* actor) {
    if (Cost(actor) != 0) {
        music_track_play(kJinglePaid, 28000);
        gamestate_item_add(ITEM_TOKENS, -Cost(actor));
        // Clearing the price makes a second call harmless: it takes no tokens and plays no jingle.
        CostSet(actor, 0);
    }
}

// For the states that end by themselves. They wait for the animation to cross 0.999, so it has to
// run once from its beginning.
void Restart(ActorRecord* actor, int32_t state) {
    actor_state_play_from_start(actor, state);
    actor_anim_mode_once(actor);
}

void FirstUpdate(ActorRecord* actor) {
    actor->optionWord |= kFirstUpdate;
    actor->marker->prop->flags &= static_cast<uint16_t>(~kPropCollisionActive);
    // The variant number: 0 for the working shaman, 1 and 2 for the resting ones. shaman_hut_draw
    // picks the model parts from it.
    actor->kindFloat = 0.0f;
    // The resting variants are recognised by a node in the map; if both nodes exist, the first
    // wins. With neither, the actor stays in the waiting state its descriptor gave it.
    if (nodeprop_find(kRestingANode, nullptr) != nullptr) {
        actor->kindFloat = 1.0f;
        actor_state_play_loop(actor, kRestingA);
    } else if (nodeprop_find(kRestingBNode, nullptr) != nullptr) {
        actor->kindFloat = 2.0f;
        actor_state_play_loop(actor, kRestingB);
    }
}

void CostOnce(ActorRecord* actor) {
    // The helper returns true when the flag was already taken, so what follows runs once per
    // actor.
    if (actor_once_flag_take(actor)) {
        return;
    }
    CostSet(actor, CostNow());
    SavedKindSet(actor, 0);
    actor->flagWord &= ~kComicARunning;
    // Must follow CostSet, as it reads the stored price. A free form counts as affordable even
    // with no tokens.
    AffordableSet(actor, gamestate_item_get(ITEM_TOKENS) >= Cost(actor));
}

void Waiting(ActorRecord* actor) {
    // Replaces the hook shaman_hut_update has just set, so it holds for this state alone and is
    // undone on the update after it ends.
    actor->drawHook = actor_blink_fixed;
    HutSoundStart(actor);
    if (actor_anim_crossed(actor, 0.1f)) {
        sfx_play_id_pitch_volume(93, 1.0f, 5984);
    }
    if (actor_anim_crossed(actor, 0.4f)) {
        sfx_play_id_pitch_volume(94, 1.0f, 5984);
    }
    actor_anim_mode_loop(actor);
    if (!PlayerNear(HutPoint(), kNearRadiusSq) && !GuestsAround()) {
        return;
    }
    Restart(actor, kGreeting);
    // The player is held through the greeting when progress says a first-visit talk is due;
    // closing dialog 3498 or 3499 lets him go.
    if (!flags_progress_get(kProgressMet) || (!flags_progress_get(kProgressOffered) && Affordable(actor))) {
        player_lock_push_or_pop(kLockHeld);
    }
}

void Greeting(ActorRecord* actor) {
    if (actor_anim_crossed(actor, 0.25f)) {
        sfx_play_id(65);
    }
    if (!actor_anim_crossed(actor, 0.999f)) {
        return;
    }
    // Text 0 stands for no dialog. The first meeting goes before the offer, and the offer waits
    // for a visit with enough tokens: someone who was too poor at the first meeting hears it on a
    // later one.
    int32_t text = 0;
    int32_t flag = 0;
    if (!flags_progress_get(kProgressMet) && !GuestsAround()) {
        text = 3471;
        flag = kProgressMet;
    } else if (!flags_progress_get(kProgressOffered) && !GuestsAround() && Affordable(actor)) {
        text = 3498;
        flag = kProgressOffered;
    }
    if (text == 0) {
        actor_state_play_loop(actor, kReady);
        return;
    }
    OpenDialog(actor, text, 14);
    actor_state_play_loop(actor, kTalking);
    flags_progress_set(flag, 1);
}

void Resting(ActorRecord* actor) {
    HutSoundStart(actor);
    // One function serves both resting states; the current state tells which remark and which
    // talked flag apply.
    const bool variantA = actor_state_get(actor) == kRestingA;
    const int32_t talked = variantA ? kFlagRestingATalked : kFlagRestingBTalked;
    if (PlayerNear(HutPoint(), kNearRadiusSq) && !flags_global_get(talked)) {
        // No callback is passed, because the actor goes on resting while the remark is shown. The
        // global flag keeps it from being repeated.
        dialog_start(variantA ? 3495 : 3496, 7, &actor->position.x, actor->marker, nullptr, nullptr);
        flags_global_set(talked, 1);
    }
    actor_anim_mode_loop(actor);
    // Variant A just loops. Variant B decides near the end of each loop: about 40% turn, 40%
    // change the animation's duration and 20% carry on unchanged.
    if (variantA || !actor_anim_crossed(actor, 0.99f)) {
        return;
    }
    const float r = rand_unit();
    if (r < 0.4f) {
        const float product = 2.0f * (rand_unit() - 0.5f) * 0.953f;
        // A turn step in degrees, kept in fadeDuration. Adding 0.476 with the product's sign keeps
        // the step from being close to zero: a roll of 0.75 gives 0.4765 + 0.476 = 0.9525, a roll
        // of 0.25 gives -0.9525.
        actor->fadeDuration = product + std::copysign(0.476f, product);
        actor_state_play_loop(actor, kTurning);
    } else if (r > 0.6f && actor->animator != nullptr) {
        anim_controller_duration_set(actor->animator, rand_range(0.6f, 1.8f));
    }
}

void Turning(ActorRecord* actor) {
    // The step is added on every update until the animation is nearly over. Resting enters this
    // state for variant B alone, hence the fixed return state.
    actor->yaw += actor->fadeDuration;
    if (actor_anim_crossed(actor, 0.99f)) {
        actor_state_play_loop(actor, kRestingB);
    }
}

bool OnSpotAndPressed(ActorRecord* actor) {
    int32_t face[6];
    pad_face_buttons_get(0, face);
    // B is claimed on every frame the player stands ready on the spot, so the player's own
    // update never sees the press the purchase answers.
    return PlayerNear(SpotPoint(), kSpotRadius * kSpotRadius) && player_movement_class() == kMovementStill &&
           player_movement_free() && player_request9_test() && face[1] == 1 &&
           PortEnhancements_VanillaBehavior(kHookTransform, true, actor);
}

// The comic variants replace a purchase now and then; true when one did.
bool ComicVariant(ActorRecord* actor) {
    const int32_t map = map_current_id();
    // Neither variant plays on the hub, on map 14 or while a romhack reward is active.
    if (map == kHubMap || map == kNoComicMap || !ZorbleReward_IsInactive()) {
        return false;
    }
    // A 1% roll until the progress flag is set. Dialog 3502 leads to a transformation into the
    // normal form, then dialog 3503 takes the price and starts the real one.
    if (!flags_progress_get(kProgressComicA) && rand_unit() < 0.01f) {
        dialog_start(3502, 6, &actor->position.x, actor->marker, shaman_dialog_callback, nullptr);
        flags_progress_set(kProgressComicA, 1);
        actor->flagWord |= kComicARunning;
        actor_state_play_loop(actor, kTalking);
        pausemenu_block_adjust(0);
        return true;
    }
    // A 2-bit counter of plays, 0 to 3; at 3 the variant is used up. This roll is reached only
    // when the first variant did not start.
    const uint32_t tries = flags_progress_read_bits(kProgressComicB, 2);
    if ((actor->flagWord & kComicBTried) == 0 && tries < 3 && rand_unit() < 0.05f) {
        actor->flagWord |= kComicBTried;
        // The hut's kind has to be saved before the next line overwrites it. The function returns
        // before Ready calls Pay, so no tokens are taken here.
        SavedKindSet(actor, sHut.kind);
        sHut.kind = SHAMAN_HUT_COMIC;
        flags_progress_write_bits(kProgressComicB, tries + 1, 2);
        Restart(actor, kTransforming);
        pausemenu_block_adjust(0);
        return true;
    }
    return false;
}

void Ready(ActorRecord* actor) {
    actor_anim_mode_loop(actor);
    if (!OnSpotAndPressed(actor)) {
        return;
    }
    // Worked out again at each press, since tokens and the player's form may have changed since
    // CostOnce. The comic form costs nothing.
    CostSet(actor, sHut.kind == SHAMAN_HUT_COMIC ? 0 : CostNow());
    AffordableSet(actor, sHut.kind == SHAMAN_HUT_COMIC || gamestate_item_get(ITEM_TOKENS) >= Cost(actor));
    if (!Affordable(actor)) {
        music_track_play(kJinglePoor, 22000);
        // The jingle answers each failed press, but the remark is given once per level flag. The
        // flag is set only if the dialog really started, so a refused one is tried again.
        if (!flags_level_get(kLevelFlagPoor) &&
            dialog_start(3500, 0, &actor->position.x, actor->marker, nullptr, nullptr)) {
            flags_level_set(kLevelFlagPoor, 1);
        }
        return;
    }
    // Comes after the price test, because the refusal above returns without releasing a lock.
    // Transforming releases this one.
    player_lock_push_at(kLockHeld, &actor->position);
    // A transformed player is never offered a comic variant.
    if (player_transform_get() == kFormNormal && ComicVariant(actor)) {
        return;
    }
    Pay(actor);
    Restart(actor, kTransforming);
    pausemenu_block_adjust(0);
}

void Transform(ActorRecord* actor) {
    const int32_t form = player_transform_get();
    // Turning back applies during the first comic variant, or when no kind is saved and the player
    // wears a form other than the reward's. A player in form 4 with saved kind 0 is therefore sent
    // to form 1.
    const bool turnBack = (actor->flagWord & kComicARunning) != 0 ||
                          (SavedKind(actor) == 0 && form != kFormNormal && form != ZorbleReward_GetDialogVariant());
    // When this returns false, no flag is marked paid and no stored value changes.
    if (!ZorbleReward_HandleTalk(turnBack ? kFormNormal : sHut.kind)) {
        return;
    }
    if (!turnBack && sHut.kind != ZorbleReward_GetDialogVariant() && sHut.kind != SHAMAN_HUT_COMIC) {
        // The old value of the flag tells whether this form had been bought before. If so,
        // velocity.x becomes 1.0 as a marker, and AfterTransformDialog leaves out the form's
        // introduction.
        if (flags_progress_set_old(PaidFlag(sHut.kind), 1)) {
            actor->velocity.x = 1.0f;
        }
        CostSet(actor, 0);
    }
    if (SavedKind(actor) == 1) {
        SavedKindSet(actor, 0);
    }
}

// The dialog after a transformation; false when none follows.
bool AfterTransformDialog(ActorRecord* actor) {
    const bool comicA = (actor->flagWord & kComicARunning) != 0;
    // Back in the normal form there is nothing to explain, except in the first comic variant,
    // whose dialog 3503 leads on to the real purchase.
    if (player_transform_get() == kFormNormal) {
        return comicA && OpenDialog(actor, 3503, 6);
    }
    if (SavedKind(actor) == 1) {
        return OpenDialog(actor, 3503 + static_cast<int32_t>(flags_progress_read_bits(kProgressComicB, 2)), 14);
    }
    // The general explanation comes before the form's own text; its callback opens that text next,
    // so neither is lost.
    if (!flags_progress_get(kProgressExplained)) {
        return OpenDialog(actor, 3472, 14);
    }
    if (actor->velocity.x != 1.0f) {
        // The text number follows the kind: 3473 for the termite (2), 3474 for the pumpkin (3), up
        // to 3477 for the bee (6).
        return OpenDialog(actor, sHut.kind + 3471, 6);
    }
    if (map_current_id() == kHubMap && sHut.kind == SHAMAN_HUT_PUMPKIN && !flags_progress_get(kProgressHubPumpkin)) {
        flags_progress_set(kProgressHubPumpkin, 1);
        return OpenDialog(actor, 3501, 6);
    }
    return false;
}

// A timeline over one pass of the animation. The marks are fractions of its length, so sounds,
// music and the change of form stay in step if its duration is altered.
void Transforming(ActorRecord* actor) {
    const uint8_t slot = SoundSlot(actor);
    if (actor_anim_crossed(actor, 0.35f) && slot != 0) {
        sfx_slot_play(slot);
    }
    if (actor_anim_crossed(actor, 0.56f) && slot != 0) {
        sfx_slot_stop(slot);
    }
    if (actor_anim_crossed(actor, 0.57f)) {
        sfx_play_id(1);
        sfx_play_id(1);
    }
    if (actor_anim_crossed(actor, 0.01f)) {
        music_track_play_default(kTrackTransform);
        // The main music is faded down for the transformation track and brought back at 0.79,
        // before the animation ends.
        music_main_fade(0, 1000);
        Transform(actor);
    }
    if (actor_anim_crossed(actor, 0.79f)) {
        music_main_fade(-1, 1000);
    }
    if (!actor_anim_crossed(actor, 0.999f)) {
        return;
    }
    // In the first comic variant a second pass follows its dialog, so the lock stays. By then the
    // flag is cleared and that pass releases it.
    if ((actor->flagWord & kComicARunning) == 0) {
        player_lock_push_or_pop(0);
    }
    music_track_stop(kTrackTransform);
    if (AfterTransformDialog(actor)) {
        // The pause menu stays blocked here; the dialog's callback lifts the block or starts
        // another pass.
        actor_state_play_loop(actor, kTalking);
        return;
    }
    pausemenu_block_adjust(1);
    actor_state_play_loop(actor, kReady);
}

void HintTurnBack() {
    player_interrupt_transform(kFormNormal);
}

bool HintsApply() {
    const int32_t form = player_transform_get();
    // Hints address a transformed player; the normal and comic forms get none, and the hook can
    // switch them off.
    return PortEnhancements_VanillaBehavior(kHookHints, true) && form != kFormNormal && form != SHAMAN_HUT_COMIC;
}

} // namespace

int32_t shaman_transform_cost(int32_t kind) {
    const int32_t configured = GameConfig_GetTransformCost(kind);
    // A configured price of 0 is valid and makes the form free; a negative value means none is set
    // and the table below applies.
    if (configured >= 0) {
        return configured;
    }
    switch (kind) {
        case SHAMAN_HUT_TERMITE:
            return 5;
        case SHAMAN_HUT_PUMPKIN:
            return 20;
        case SHAMAN_HUT_WALRUS:
            return 15;
        case SHAMAN_HUT_CROC:
            return 10;
        case SHAMAN_HUT_BEE:
            return 25;
        default:
            return 0;
    }
}

int32_t shaman_hut_kind_get(void) {
    return sHut.kind;
}

void shaman_hut_detect_kind(void) {
    constexpr int32_t kNodes[][2] = { { 35, SHAMAN_HUT_BEE }, { 34, SHAMAN_HUT_WALRUS }, { 33, SHAMAN_HUT_CROC },
                                      { 32, SHAMAN_HUT_PUMPKIN } };
    // The termite is the fallback when no node is found. Otherwise the first match in table order
    // wins, so bee goes before walrus, croc and pumpkin.
    sHut.kind = SHAMAN_HUT_TERMITE;
    for (const auto& node : kNodes) {
        if (nodeprop_find(node[0], nullptr) != nullptr) {
            sHut.kind = node[1];
            return;
        }
    }
}

// Clears the hint state alone; the form on offer is left to shaman_hut_detect_kind.
void shaman_hut_reset(void) {
    sHut.hintCount = 0;
    sHut.hintThisFrame = false;
    sHut.hintLastFrame = false;
}

void shaman_hut_frame_end(void) {
    // Copy first, then clear. Run once per frame after the touches, this lets a hint sound again
    // once a whole frame has passed without contact.
    sHut.hintLastFrame = sHut.hintThisFrame;
    sHut.hintThisFrame = false;
}

void shaman_hint_touch_a(NodeProp*, ActorMarker*, int32_t) {
    if (!HintsApply() || sHut.hintCount != 0) {
        return;
    }
    // The progress flag's old value picks the text: 3933 the first time, 3934 later.
    dialog_start(flags_progress_set_old(132, 1) ? 3934 : 3933, 14, nullptr, nullptr, nullptr, nullptr);
    sHut.hintCount++;
    HintTurnBack();
}

void shaman_hint_touch_b(NodeProp*, ActorMarker*, int32_t) {
    if (!HintsApply()) {
        return;
    }
    sHut.hintThisFrame = true;
    // Speaks on the first frame of contact. Standing there keeps hintLastFrame true and silent;
    // after one frame away the next touch speaks again, now with 3932.
    if (!sHut.hintLastFrame) {
        dialog_start(flags_progress_set_old(131, 1) ? 3932 : 3931, 14, nullptr, nullptr, nullptr, nullptr);
    }
}

void shaman_hut_update(ActorRecord* actor) {
    ActorEventArgs update = {};
    update.actor = actor;
    EventSystemCallEvent(PortEventIds::OnActorUpdate, &update, kSource, kUpdateLine, "zorble:223");
    actor->drawHook = actor_blink_frame_update;
    if (!GuestsAround() && map_current_id() != kHubMap) {
        gamestate_item_add(ITEM_TOKENS, 0);
    }
    if ((actor->optionWord & kFirstUpdate) == 0) {
        FirstUpdate(actor);
    }
    CostOnce(actor);
    const float yaw = actor->yaw * static_cast<float>(M_PI) / 180.0f;
    // A point 10 units ahead of the actor: yaw 0 looks along +z, yaw 90 along +x. The player is
    // pushed from there in every state.
    const Vec3f front = { actor->position.x + 10.0f * std::sin(yaw), actor->position.y,
                          actor->position.z + 10.0f * std::cos(yaw) };
    player_push_from(&front, -20.0f, 110.0f, kPushRadius);
    switch (actor_state_get(actor)) {
        case kWaiting:
            Waiting(actor);
            break;
        case kGreeting:
            Greeting(actor);
            break;
        case kTalking:
            actor_anim_mode_loop(actor);
            break;
        case kReady:
            Ready(actor);
            break;
        case kTransforming:
            Transforming(actor);
            break;
        case kRestingA:
        case kRestingB:
            Resting(actor);
            break;
        case kTurning:
            Turning(actor);
            break;
        default:
            break;
    }
}

void shaman_dialog_callback(ActorMarker* marker, int32_t dialogId, int8_t) {
    ActorRecord* actor = marker_get_actor(marker);
    switch (dialogId) {
        case 3471:
            // The first meeting continues straight into the offer, or into 3499 when the tokens do
            // not suffice.
            OpenDialog(actor, Affordable(actor) ? 3498 : 3499, 14);
            return;
        case 3472:
            flags_progress_set(kProgressExplained, 1);
            // Opened without a callback, so the pause block is lifted and the actor made ready
            // here rather than at the end of this text.
            dialog_start(sHut.kind + 3471, 4, &actor->position.x, actor->marker, nullptr, nullptr);
            pausemenu_block_adjust(1);
            actor_state_play_loop(actor, kReady);
            return;
        case 3498:
            flags_progress_set(kProgressOffered, 1);
            player_lock_push_or_pop(0);
            actor_state_play_loop(actor, kReady);
            return;
        case 3499:
            player_lock_push_or_pop(0);
            actor_state_play_loop(actor, kReady);
            return;
        case 3502:
            Restart(actor, kTransforming);
            return;
        case 3503:
            // Cleared before the restart so that the second pass picks the hut's form. The price
            // from Ready is still stored, because Transform leaves it alone when turning back.
            actor->flagWord &= ~kComicARunning;
            Pay(actor);
            Restart(actor, kTransforming);
            return;
        case 3504:
        case 3505:
        case 3506:
            sHut.kind = SavedKind(actor);
            SavedKindSet(actor, 1);
            Pay(actor);
            Restart(actor, kTransforming);
            return;
        default:
            // The ending shared by the form texts and the hub remark: nothing more follows, so the
            // pause menu is freed.
            pausemenu_block_adjust(1);
            actor_state_play_loop(actor, kReady);
            return;
    }
}

void shaman_hut_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    // The selectors have to be set before actor_draw, which draws the model. Parts 4 and 6 belong
    // to variant 0, 5 and 7 to variant 1, and 8 to variant 2.
    const int32_t variant = static_cast<int32_t>(actor->kindFloat);
    model_draw_selector_set(4, variant == 0);
    model_draw_selector_set(6, variant == 0);
    model_draw_selector_set(5, variant == 1);
    model_draw_selector_set(7, variant == 1);
    model_draw_selector_set(8, variant == 2);
    model_draw_selector_set(9, 0);
    actor_draw(marker, gfx, mtx, vtx);
}

// Indexed by state number, so the order must match the State enum; talking and ready share
// animation 108.
const ActorStateAnim kShamanAnims[] = {
    { 0, 0.0f },    { 106, 2.6f }, { 107, 1.33f }, { 108, 6.67f }, { 108, 6.67f },
    { 109, 7.5f },  { 110, 0.67f }, { 366, 8.0f },  { 383, 2.0f },  { 384, 0.7f },
};

const ActorDescriptor gSharedKind7 = { 6, 0x7, 966, kWaiting, kShamanAnims, shaman_hut_update, actor_path_step,
                                       shaman_hut_draw, 0, 0, 0.0f, 0 };
