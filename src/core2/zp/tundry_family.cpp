// The bear's three children (actors 490, 491 and 492), who each wait for their present,
// the bear at home (actor 829), who thanks the player once all three are served, and
// the three display presents (actors 826 to 828) shown once piece 46 is collected. A
// present given here or by a co-op partner shows as the child's step bit of puzzle 11.
#include "core2/zp/race_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Network/KelstoGame.h"

using namespace race;

namespace {

// Level flags 17 to 19 tie this code together. Each child's update first brings its own flag and
// its step bit into line, then counts the set flags, and the count chooses the text of thanks. A
// child turns happy when its flag is seen, not at the moment the carried present is dropped. When
// the last thanks closes, its callback brings out piece 46, whose state the children, the home
// bear and the display presents check on their first frame. The home bear reads the same three
// flags to choose between greeting and thanks.
enum ChildState : int32_t { kWaiting = 1, kHappy = 2 };

// One row ties a child's marker kind to its flag, present, counter and sounds. The step bits must
// stay separate powers of two, because they are added to and tested in one shared word.
struct Child {
    int32_t markerKind;
    int32_t givenFlag;
    int32_t presentKind;
    int32_t presentId;
    int32_t dropNode;
    int32_t stepBit;
    int32_t syncKind;
    int32_t itemCounter;
    float voiceA;
    float voiceB;
    float startPhase;
};

constexpr Child kChildren[] = {
    { 506, 17, 509, 493, 494, 1, 7, 32, 1.0f, 1.2f, 0.0f },
    { 507, 18, 510, 495, 496, 2, 8, 31, 1.1f, 1.3f, 0.4f },
    { 508, 19, 511, 497, 498, 4, 9, 33, 1.2f, 1.4f, 0.7f },
};

constexpr int32_t kStepPuzzle = 11;
constexpr int32_t kRequestHeardFlag = 25;
constexpr int32_t kPiece = 46;
constexpr int32_t kRacePiece = 44;
constexpr int32_t kParadeFlag = 193;
constexpr int32_t kLastThanks = 3097;
constexpr int32_t kRequestText = 3098;
constexpr int32_t kHomeThanks = 3103;
constexpr int32_t kHomeGreeting = 3102;
constexpr int32_t kHomeHook = 118;
constexpr uint32_t kGreeted = 0x80u;
constexpr float kTalkRange = 250.0f;
const Vec3f kPiecePoint = { -5.0f, 180.0f, 1.0f };

// The children's voice pitches and the bear's thanked flag.
constexpr int32_t kVoiceA = 0;
constexpr int32_t kVoiceB = 1;
// Uses the same word as kVoiceA without a clash: the voices are kept on the children, this flag on
// the home bear.
constexpr int32_t kThanked = 0;

const Child& ChildOf(const ActorRecord* actor) {
    const int32_t kind = marker_kind_get(actor->marker);
    for (const Child& child : kChildren) {
        if (child.markerKind == kind) {
            return child;
        }
    }
    // A marker kind without a row falls back to the first child, so callers always get a valid
    // reference.
    return kChildren[0];
}

bool PlayerCanTalk() {
    const int32_t movement = player_movement_class();
    return movement == 0 || movement == 8;
}

int32_t PresentsGiven() {
    int32_t given = 0;
    for (const Child& child : kChildren) {
        given += flags_level_get(child.givenFlag) != 0 ? 1 : 0;
    }
    return given;
}

void BeHappy(ActorRecord* actor) {
    actor_state_play_at(actor, kHappy, 0.001f, 1);
}

// The team may remember more of this child's presents carried than the player holds:
// the counter catches up (a present already given counts once less).
void CatchUp(const Child& child) {
    // This only tops the counter up. With one present remembered, none held and the step bit
    // clear, one is added; with the bit set the remembered count drops to 0 and nothing is added.
    int32_t remembered = WormSync_CountForKind(child.syncKind);
    if ((PuzzleStep_GetBits(kStepPuzzle) & child.stepBit) != 0) {
        remembered--;
    }
    const int32_t held = gamestate_item_get(child.itemCounter);
    if (remembered > held) {
        gamestate_item_add_quiet(child.itemCounter, remembered - held);
    }
}

void ChildFirstFrame(ActorRecord* actor, const Child& child) {
    DrawDeferred(actor, false);
    LocalFloatSet(actor, kVoiceA, child.voiceA);
    LocalFloatSet(actor, kVoiceB, child.voiceB);
    creature::PhaseSet(actor, child.startPhase);
    // Once the piece is collected or the parade flag is set, the child starts out happy and skips
    // its thanks. The random start, below 0.9, keeps the three from moving in step.
    if (puzzlepiece_is_collected(kPiece) || flags_global_get(kParadeFlag)) {
        actor_state_play_at(actor, kHappy, rand_unit() * 0.9f, 1);
    }
    CatchUp(child);
}

void ChildWaiting(ActorRecord* actor, const Child& child, int32_t given) {
    // The request is for a player who has given nothing and does not yet know the race piece.
    // dialog_start stands last so that it is tried only when the rest holds, and the flag is set
    // only if the text opened; a refused text is tried again on the next update.
    if (!flags_level_get(kRequestHeardFlag) && actor_player_within_active(actor, kTalkRange) && PlayerCanTalk() &&
        given == 0 && !puzzlepiece_is_known(kRacePiece) &&
        dialog_start(kRequestText, 42, nullptr, nullptr, nullptr, nullptr)) {
        flags_level_set(kRequestHeardFlag, 1);
    }
    // The count already includes this child, so it is at least 1 here: the first present gives
    // text 3095, the second 3096 and the third the last thanks. Going happy at the same time keeps
    // the text from being started again.
    if (flags_level_get(child.givenFlag)) {
        BeHappy(actor);
        const int32_t text = given == 1 ? 3095 : given == 2 ? 3096 : kLastThanks;
        dialog_start(text, text == kLastThanks ? 47 : 3, &actor->position.x, actor->marker, tundry_kid_dialog_done,
                     nullptr);
        return;
    }
    player_near_point_with_id2(&actor->position, 600.0f, child.presentId, nullptr);
    // The interrupt is the last test because it acts on the player: someone out of range, or
    // carrying another child's present, must not be made to let go.
    if (actor_player_within_active(actor, 400.0f) && player_carried_marker_kind() == child.presentKind &&
        player_interrupt_carry_drop()) {
        player_node_pos_to_saved(child.dropNode, &actor->position);
    }
    if (actor_anim_crossed(actor, 0.45f) && !dialog_is_open()) {
        sfx_play_at(177, 0.9f + rand_unit() * 0.2f, 32000, &actor->position, 150.0f, 700.0f);
    }
}

void ChildHappy(ActorRecord* actor) {
    // Sounds whose moment passes while a dialog is open are skipped, not played late.
    if (dialog_is_open()) {
        return;
    }
    if (actor_anim_crossed(actor, 0.4f)) {
        sfx_play_at(178, LocalFloat(actor, kVoiceA), 32000, &actor->position, 100.0f, 600.0f);
    } else if (actor_anim_crossed(actor, 0.75f)) {
        sfx_play_at(83, LocalFloat(actor, kVoiceB), 32000, &actor->position, 100.0f, 600.0f);
    }
}

bool Greeted(const ActorRecord* actor) {
    return (actor->flagWord & kGreeted) != 0;
}

void Greet(ActorRecord* actor) {
    actor->flagWord |= kGreeted;
}

} // namespace

void tundry_kid_update(ActorRecord* actor) {
    const Child& child = ChildOf(actor);
    if (FirstFrame(actor)) {
        ChildFirstFrame(actor, child);
    }
    // The two records are levelled in both directions. A present given here adds the step bit; a
    // bit that came in without the flag sets the flag and makes the child happy at once, with no
    // text of thanks.
    if (flags_level_get(child.givenFlag)) {
        PuzzleStep_AddBits(kStepPuzzle, child.stepBit);
    } else if ((PuzzleStep_GetBits(kStepPuzzle) & child.stepBit) != 0) {
        flags_level_write(child.givenFlag, 1, 0);
        BeHappy(actor);
    }
    // Counted after the levelling above, so a present that has just come in through the step bits
    // is part of the number.
    const int32_t given = PresentsGiven();
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, 2.0f);
    player_push_from(&actor->position, 100.0f, -10.0f, 100.0f);
    switch (actor_state_get(actor)) {
        case kWaiting:
            ChildWaiting(actor, child, given);
            break;
        case kHappy:
            ChildHappy(actor);
            break;
        default:
            break;
    }
}

// The children's other thanks end here without effect. The piece appears at a fixed point, so it
// does not matter which child was served last.
void tundry_kid_dialog_done(ActorMarker*, int32_t textId, int8_t) {
    if (textId != kLastThanks) {
        return;
    }
    camera_script_start(37);
    fx_piece_spawn(kPiece, &kPiecePoint);
    music_track_play(45, 32000);
    music_track_play(91, 25000);
    music_main_fade(0, 4000);
    music_location_lock_adjust(0);
}

bool tundry_kids_all_served(void) {
    return PresentsGiven() == 3;
}

void tundry_home_update(ActorRecord* actor) {
    marker_collidable_clear(actor);
    if (FirstFrame(actor)) {
        // With the piece already known, the flags are filled in again so that the children and
        // tundry_kids_all_served agree that the presents were given.
        if (puzzlepiece_is_known(kPiece)) {
            for (const Child& child : kChildren) {
                flags_level_set(child.givenFlag, 1);
            }
        }
        // Whether he is home is settled once, on the first frame, and kept in the counter: 0 for
        // present, 1 for absent. Learning of the race piece later does not bring this actor in,
        // since the updates and the drawing both stop at a counter of 1.
        const bool home = PortEnhancements_VanillaBehavior(kHomeHook, puzzlepiece_is_known(kRacePiece), actor);
        CounterSet(actor, home ? 0 : 1);
        DrawDeferred(actor, home);
        if (!home) {
            return;
        }
    }
    if (Counter(actor) != 0 || actor_state_get(actor) != 1) {
        return;
    }
    // Marking him as greeted here rules out the ordinary greeting once the presents are given. The
    // thanks keep their own flag and can still open.
    if (puzzlepiece_is_known(kPiece) || tundry_kids_all_served()) {
        Greet(actor);
    }
    if (!actor_player_within_active(actor, kTalkRange) || !PlayerCanTalk()) {
        return;
    }
    // The thanks are marked as said only if the dialog opened, so a refused one is tried again
    // while the player stays near and able to talk.
    if (LocalFloat(actor, kThanked) == 0.0f && tundry_kids_all_served()) {
        if (dialog_start(kHomeThanks, 11, &actor->position.x, nullptr, nullptr, nullptr)) {
            Greet(actor);
            LocalFloatSet(actor, kThanked, 1.0f);
        }
    } else if (!Greeted(actor) && dialog_start(kHomeGreeting, 43, &actor->position.x, nullptr, nullptr, nullptr)) {
        Greet(actor);
    }
}

void tundry_home_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    if (Counter(actor) != 0) {
        return;
    }
    const int32_t open = dialog_current_id();
    model_draw_selector_set(1, 0);
    // Selector 3 takes the value 1 only while one of his own two texts is open, and 2 otherwise.
    model_draw_selector_set(3, open == kHomeGreeting || open == kHomeThanks ? 1 : 2);
    actor_draw(marker, gfx, mtx, vtx);
}

void present_display_update(ActorRecord* actor) {
    if (!FirstFrame(actor)) {
        return;
    }
    marker_collidable_clear(actor);
    // This asks for collected, not merely known: a piece that is out but not yet picked up leaves
    // the presents hidden. The choice is made once and not looked at again on later updates.
    const bool shown = puzzlepiece_is_collected(kPiece);
    CounterSet(actor, shown ? 0 : 1);
    DrawDeferred(actor, shown);
    if (shown) {
        creature::PhaseSet(actor, rand_unit());
    }
}
