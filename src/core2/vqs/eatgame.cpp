// The eating contest's controller (actor 312): it keeps the risen holes, the bout, the
// two scores and the timers, talks through Drasp, starts and ends bouts and publishes
// its state. Six eating bouts and a catch bout make the contest; from the hub's quiz
// board it plays one bout on its own.
#include "core2/vqs/eatgame_internal.h"

#include "core1/heap.h"
#include "core1/music.h"
#include "core2/actor/actor_ops.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/assetfetch.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

using namespace swamp;
using namespace swamp::contest;

namespace swamp::contest {

void LockRaise(Contest& c) {
    // lockHeld keeps the two adjustments paired: a second raise before a lower does nothing, so
    // the shared lock is moved once for this controller.
    if (!c.lockHeld) {
        gamestate_lock_adjust(0);
        c.lockHeld = 1;
    }
}

void LockLower(Contest& c) {
    // CloseBout calls this for every bout it closes, also for one begun without LockRaise, such as
    // a quiz bout; the test makes that call do nothing.
    if (c.lockHeld) {
        gamestate_lock_adjust(1);
        c.lockHeld = 0;
    }
}

void MainMusicBack() {
    music_main_fade(-1, kMusicFadeStep);
}

void ScoresShown(const Contest& c) {
    gamestate_item_set(kPlayerScoreItem, c.playerScore);
    gamestate_item_set(kDraspScoreItem, c.draspScore);
}

// The HUD counter of an item shows its kind while the good kind was just flipped.
void GoodKindShown(const Contest& c) {
    // The timer counts down from SwitchPeriod, so the counter shows for the first 6.5 seconds of a
    // 10 second period, or the first 1.5 of the quiz's 5. Adding 0 touches the item without
    // changing its count.
    if (c.switchTimer > kSwitchShown) {
        gamestate_item_add(c.goodKind == 0 ? kKind0Item : kKind1Item, 0);
    }
}

void IconsRearmed(int32_t item) {
    // The animation is started three times, now and after 0.5 and 1 second. The lambdas capture
    // nothing and get the item through the delayed call's word.
    hud_sprite_counter_restart_anim(item);
    delay_call_1(0.5f, [](uint64_t n) { hud_sprite_counter_restart_anim(static_cast<int32_t>(n)); },
                 static_cast<uint64_t>(item));
    delay_call_1(1.0f, [](uint64_t n) { hud_sprite_counter_restart_anim(static_cast<int32_t>(n)); },
                 static_cast<uint64_t>(item));
}

void BoutMusic() {
    music_main_fade(0, 4000);
    delay_music_play(1.0f, kBoutTrack, kMusicVolume);
}

// Reached through SetState, which has just cleared kBoutRunsFlag. Eating bouts set the flag again
// here; the catch bout leaves it at 0.
void StartNextBout(ActorRecord* actor) {
    Contest& c = Of(actor);
    const uint8_t old = c.bout;
    c.bout = static_cast<uint8_t>(old + 1);
    if (c.bout > c.highestBout) {
        c.highestBout = c.bout;
    }
    // The test uses the number before the increment: after bout 6, c.bout is already 7, which is
    // kCatchBout. That bout has no countdown, scores or music of its own, so the steps below are
    // skipped.
    if (old == kLastEatingBout) {
        Drasp(c, mrdrasp_enter_flee);
        return;
    }
    c.goodKind = 0;
    c.playerScore = 0;
    c.draspScore = 0;
    c.switchTimer = SwitchPeriod();
    gamestate_item_set(kTimeItem, kCountdown);
    // This item is also the bout's end signal: EatingBout goes on while it is nonzero and settles
    // the result once it reads 0.
    gamestate_item_set(kTimedItem, 1);
    flags_map_set(kBoutRunsFlag, 1);
    Drasp(c, mrdrasp_enter_eat);
    BoutMusic();
}

// The end of a running bout, before the state that follows it.
void CloseBout(Contest& c, int32_t next) {
    // The catch bout started no countdown and did not fade the main music, so it has neither to
    // undo.
    if (c.bout != kCatchBout) {
        gamestate_item_set(kTimedItem, 0);
        // For these three results SetState plays a result track and schedules the main music's
        // return itself; bringing it back here would play it over that track.
        if (next != kLost && next != kWon && next != kFirstChallengeWon) {
            MainMusicBack();
        }
    }
    Drasp(c, mrdrasp_enter_idle);
    LockLower(c);
}

void MainMusicBackLater(float seconds) {
    delay_call(seconds, MainMusicBack);
}

// Entering a state: the closing of a running bout, the state's own steps, the event.
void SetState(ActorRecord* actor, int32_t state) {
    // The order matters. The first switch starts what the new state needs, CloseBout then ends the
    // old bout and puts Drasp to idle, and the second switch gives Drasp the pose of a result,
    // which CloseBout would otherwise undo.
    Contest& c = Of(actor);
    const int32_t old = actor_state_get(actor);
    // Cleared before the switch because StartNextBout sets it to 1 for an eating bout.
    flags_map_set(kBoutRunsFlag, 0);
    switch (state) {
        case kWaiting:
            Drasp(c, mrdrasp_enter_wander);
            break;
        case kOffer:
            Drasp(c, mrdrasp_enter_talk);
            SayOffer(actor);
            break;
        case kDeclined:
            SayDeclined(actor);
            break;
        case kAccepted:
            SayAccepted(actor);
            // Held from the player's acceptance until CloseBout lowers it at the end of the bout.
            LockRaise(c);
            break;
        case kBout:
            StartNextBout(actor);
            break;
        default:
            break;
    }
    if (old == kBout) {
        CloseBout(c, state);
    }
    const uint64_t word = Word(actor);
    // A loss is followed up after 4 seconds and a win after 3, at the same moment the main music
    // returns. The follow-up gets the marker as a word, so it can look the controller up again
    // when it runs.
    switch (state) {
        case kLost:
        case kWon:
        case kFirstChallengeWon: {
            const bool lost = state == kLost;
            const float followUp = lost ? 4.0f : 3.0f;
            Drasp(c, mrdrasp_enter_talk);
            player_lock_push_or_pop(1);
            delay_music_play(1.0f, lost ? kLostTrack : kWonTrack, kMusicVolume);
            MainMusicBackLater(followUp);
            delay_call_1(followUp, lost ? LostFollowUp : state == kWon ? WonFollowUp : FirstChallengeFollowUp, word);
            break;
        }
        case kBiting:
            Drasp(c, mrdrasp_enter_chase);
            break;
        case kCaught:
            Drasp(c, mrdrasp_enter_talk);
            delay_player_control(0.5f, PLAYER_CONTROL_LOCK_1);
            delay_music_play(1.0f, kWonTrack, kMusicVolume);
            delay_call_1(3.0f, FinalAward, word);
            break;
        default:
            break;
    }
    // The state is written before the event goes out, so a listener that reads the actor finds the
    // same state as in args.
    actor_state_set(actor, state);
    DraspGameStateArgs args = {};
    args.state = state;
    EventSystemCallEvent(PortEventIds::OnDraspGameStateChange, &args, kSource, kStateEventLine,
                         "src/core2/vqs/eatgame.cpp:493");
}

// The first listed risen hole within reach of the point (stored heights are 0).
Piece* RisenNear(Contest& c, const Vec3f& point, float reach) {
    if (c.pieces == nullptr) {
        return nullptr;
    }
    // Only the distance on the ground counts: a head at (10, 90, 0) is 40 from a hole at (50, 0,
    // 0) and so within the player's 65.25. With several in reach, list order decides, not
    // nearness.
    const Vec3f ground = Ground(point);
    for (int32_t i = 0; i < vararray_count(c.pieces); i++) {
        auto* piece = static_cast<Piece*>(vararray_at(c.pieces, i));
        if (Distance(piece->position, ground) <= reach && nomlet_is_risen(piece->hole)) {
            return piece;
        }
    }
    return nullptr;
}

// The player's bite: at most one hole a frame, in the crocodile form's biting states.
void PlayerEatCheck(ActorRecord* actor) {
    Contest& c = Of(actor);
    if (c.pieces == nullptr || vararray_count(c.pieces) == 0 || player_movement_class() != kEatingMovementClass) {
        return;
    }
    Vec3f head;
    player_model_node_point_get(kPlayerHead, &head);
    Piece* piece = RisenNear(c, head, kPlayerReach);
    // The listener is asked last, so it hears only of bites that would land. When it refuses,
    // score and hole stay as they are.
    if (piece == nullptr || !PortEnhancements_VanillaBehavior(kHookPlayerEat, 1, &piece->position)) {
        return;
    }
    // Kind and hole are copied because piece points into the list; once an element is removed, the
    // same address can hold another hole.
    const int32_t kind = piece->kind;
    ActorMarker* hole = piece->hole;
    const int32_t model = kind != 0 ? kAltModel : kHoleModel;
    // The wrong kind costs no points: it plays the extra interrupt 24 and leaves the score alone.
    // The hole is eaten either way.
    if (kind != c.goodKind) {
        player_interrupt_with_arg(23, model);
        player_interrupt(24);
    } else {
        c.playerScore++;
        // The score rises by one at a time here, so testing for exactly 35 gives the life once on
        // the way up and not for each point after it.
        if (c.playerScore == kLifeScore) {
            gamestate_item_add(kLivesItem, 1);
            music_track_play(kLifeTrack, 32760);
        }
        IconsRearmed(kPlayerScoreItem);
        player_interrupt_with_arg(23, model);
    }
    nomlet_eat(hole);
}

// The quiz board's bout ends without texts or rewards; the result goes to global
// flag 5.
void QuizBoutOver(ActorRecord* actor) {
    Contest& c = Of(actor);
    // The run flag must be cleared before the return to kWaiting, where eatgame_update would
    // otherwise start another bout at once. A draw counts as not won: 12 to 12 stores 0.
    flags_global_set(kQuizRun, 0);
    flags_global_set(kQuizWon, c.playerScore > c.draspScore ? 1 : 0);
    flags_map_set(kBoutRunsFlag, 0);
    Drasp(c, mrdrasp_enter_wander);
    SetState(actor, kWaiting);
}

// The bite comes first, so one made in the bout's last frame still counts in the result, and it is
// judged by the good kind that held before a switch in the same frame.
void EatingBout(ActorRecord* actor) {
    Contest& c = Of(actor);
    PlayerEatCheck(actor);
    if (c.bout == 3 || c.bout == 6) {
        c.switchTimer -= frametime_delta();
        if (c.switchTimer <= 0.0f) {
            // The exclusive or swaps 0 and 1. Listed holes keep their kind, so a hole that was
            // good becomes wrong on the spot and the other way round.
            c.goodKind ^= 1;
            c.switchTimer = SwitchPeriod();
        }
        GoodKindShown(c);
    }
    // Read before ScoresShown overwrites it: a nonzero item with a score of 0 means a new bout has
    // just begun, and the counters are reset once for it.
    const int32_t shown = gamestate_item_get(kPlayerScoreItem);
    ScoresShown(c);
    if (shown != 0 && c.playerScore == 0) {
        hud_counters_reset();
    }
    if (gamestate_item_get(kTimedItem) != 0) {
        return;
    }
    if (QuizMode()) {
        // Drasp wins a draw: 20 to 20 is a loss for the player.
        QuizBoutOver(actor);
    } else if (c.draspScore >= c.playerScore) {
        SetState(actor, kLost);
    } else {
        // Bout 3 ends the first challenge and has its own follow-up; the other eating bouts share
        // kWon.
        SetState(actor, c.bout == 3 ? kFirstChallengeWon : kWon);
    }
}

void SetUp(ActorRecord* actor) {
    actor->optionWord |= kSetUp;
    marker_free_callback_set(actor->marker, eatgame_free);
    Contest& c = Of(actor);
    // 32 is only the starting room, as eatgame_piece_add can grow the list. The result may be null
    // when memory is short, which is why the methods using the list test for it.
    c.pieces = vararray_new(sizeof(Piece), 32);
    c.altModel = asset_fetch_model(kAltModel);
    c.bout = 0;
    c.drasp = nullptr;
    c.lockHeld = 0;
    // Only an actor still in kCreated starts highestBout at 0; one set up from another state keeps
    // the value found in its local words.
    if (actor_state_get(actor) != kCreated) {
        actor_state_set(actor, kCreated);
    } else {
        c.highestBout = 0;
    }
    if (puzzlepiece_is_known(kPiece)) {
        // StartNextBout adds one, so a player who already has the piece goes on with bout 4.
        c.bout = 3;
        c.highestBout = 3;
    }
    // Must follow the piece test, since it overrides its bout number. Starting from 2 makes the
    // first quiz run bout 3, in which the good kind switches, here every 5 seconds.
    if (QuizMode()) {
        c.bout = 2;
        c.highestBout = 3;
    }
    flags_map_set(kBoutRunsFlag, 0);
    SetState(actor, kWaiting);
}

// The frame of a running contest whose behaviour a listener took over.
void TakenOver(ActorRecord* actor) {
    Contest& c = Of(actor);
    // Bites and the shown scores go on, but this path neither flips the good kind nor ends the
    // bout when the countdown is over.
    if (actor_state_get(actor) == kBout && c.bout != kCatchBout) {
        PlayerEatCheck(actor);
    }
    GoodKindShown(c);
    c.switchTimer -= frametime_delta();
    ScoresShown(c);
}

} // namespace swamp::contest

void eatgame_update(ActorRecord* actor) {
    if (!(actor->optionWord & kSetUp)) {
        SetUp(actor);
    }
    Contest& c = Of(actor);
    // The search is repeated each frame until Drasp is found, and the state machine stands still
    // until then.
    if (c.drasp == nullptr) {
        c.drasp = Nearest(actor, kDraspId);
        if (c.drasp == nullptr) {
            return;
        }
    }
    if (!PortEnhancements_VanillaBehavior(kHookRunning, 1)) {
        TakenOver(actor);
        return;
    }
    switch (actor_state_get(actor)) {
        case kWaiting:
            if (QuizMode()) {
                // The quiz board's flag starts the bout directly, with no offer and no need to be
                // near Drasp.
                if (flags_global_get(kQuizRun)) {
                    flags_map_set(kBoutRunsFlag, 0);
                    SetState(actor, kBout);
                }
            } else if (mrdrasp_is_close(c.drasp)) {
                SetState(actor, kOffer);
            }
            break;
        case kBout:
            // The catch bout has no time limit; it lasts until the player uses B close to Drasp.
            if (c.bout == kCatchBout) {
                if (player_button_state(PLAYER_BUTTON_B) != 0 && mrdrasp_is_close(c.drasp)) {
                    SetState(actor, kCaught);
                }
            } else {
                EatingBout(actor);
            }
            break;
        case kBiting:
            // Drasp falling idle ends the chase. CloseBout is called by hand because SetState does
            // so only when leaving kBout, and it comes first because it idles Drasp, whom SetState
            // then sends wandering.
            if (mrdrasp_is_idle(c.drasp)) {
                flags_map_set(kBoutRunsFlag, 0);
                Drasp(c, mrdrasp_enter_wander);
                CloseBout(c, kWaiting);
                SetState(actor, kWaiting);
            }
            break;
        default:
            break;
    }
}

// SetUp registers this on the marker. The pointer is cleared so that later calls find no list
// instead of a freed one.
void eatgame_free(ActorRecord* actor) {
    Contest& c = Of(actor);
    if (c.pieces != nullptr) {
        heap_free(c.pieces);
        c.pieces = nullptr;
    }
}

uint8_t eatgame_round_get(ActorMarker* controller) {
    ActorRecord* actor = ControllerOf(controller);
    return actor != nullptr ? Of(actor).bout : 0;
}

// Positive while Drasp leads: 12 against the player's 9 gives 3. A marker that is no controller
// gives 0, the same as a draw.
int32_t eatgame_score_lead(ActorMarker* controller) {
    ActorRecord* actor = ControllerOf(controller);
    return actor != nullptr ? static_cast<int32_t>(Of(actor).draspScore) - Of(actor).playerScore : 0;
}

bool eatgame_pick_target(ActorMarker* controller, const Vec3f* position, float yaw, Vec3f* target) {
    ActorRecord* actor = ControllerOf(controller);
    if (actor == nullptr || Of(actor).pieces == nullptr) {
        return false;
    }
    Contest& c = Of(actor);
    Vec3f facing = { 0.0f, 0.0f, 0.0f };
    vec3f_from_yaw(&facing, yaw, 100.0f);
    const Piece* best = nullptr;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i < vararray_count(c.pieces); i++) {
        const auto* piece = static_cast<const Piece*>(vararray_at(c.pieces, i));
        if (piece->kind != c.goodKind) {
            continue;
        }
        const float dx = piece->position.x - position->x;
        const float dz = piece->position.z - position->z;
        const float distance = std::hypot(dx, dz);
        const float dot = facing.x * dx + facing.z * dz;
        // Dividing by facing's length of 100 and by the distance leaves the sine of the angle to
        // the hole. With facing (0, 0, 100), an offset of (60, 80) gives -0.6 and qualifies, while
        // (96, 28) gives -0.96 and does not. Standing on the hole gives 0, which avoids a division
        // by zero.
        const float side = distance > 0.0f ? (facing.x * dz - facing.z * dx) / (100.0f * distance) : 0.0f;
        // Beyond 300 units a hole behind or beside qualifies too; nearer ones must lie in front,
        // within about 53 degrees to either side.
        const bool qualifies = distance > 300.0f || (side > -0.8f && side < 0.8f && dot >= 0.0f);
        if (qualifies && (best == nullptr || distance < bestDistance)) {
            best = piece;
            bestDistance = distance;
        }
    }
    if (best == nullptr) {
        return false;
    }
    *target = Ground(best->position);
    return true;
}

bool eatgame_drasp_eat(ActorMarker* controller, const Vec3f* point) {
    ActorRecord* actor = ControllerOf(controller);
    if (!InBout(actor) || Of(actor).pieces == nullptr) {
        return false;
    }
    Contest& c = Of(actor);
    const Vec3f ground = Ground(*point);
    for (int32_t i = 0; i < vararray_count(c.pieces); i++) {
        auto* piece = static_cast<Piece*>(vararray_at(c.pieces, i));
        // The kind is not compared, so either kind scores for Drasp. When nomlet_eat refuses a
        // hole, the search goes on with the next one in reach.
        if (Distance(piece->position, ground) <= kDraspReach && nomlet_eat(piece->hole)) {
            c.draspScore++;
            IconsRearmed(kDraspScoreItem);
            return true;
        }
    }
    return false;
}

int32_t eatgame_piece_count(ActorMarker* controller) {
    ActorRecord* actor = ControllerOf(controller);
    return actor != nullptr && Of(actor).pieces != nullptr ? vararray_count(Of(actor).pieces) : 0;
}

void eatgame_piece_add(ActorMarker* controller, ActorMarker* hole, const Vec3f* position, int32_t kind) {
    ActorRecord* actor = ControllerOf(controller);
    if (actor == nullptr || Of(actor).pieces == nullptr) {
        return;
    }
    // The address of the field is passed because growing replaces the block; pointers taken from
    // the list earlier are then no longer valid.
    auto* piece = static_cast<Piece*>(vararray_push(&Of(actor).pieces));
    if (piece != nullptr) {
        *piece = { kind, Ground(*position), hole };
    }
}

void eatgame_piece_remove(ActorMarker* controller, ActorMarker* hole) {
    ActorRecord* actor = ControllerOf(controller);
    if (actor == nullptr || Of(actor).pieces == nullptr) {
        return;
    }
    VarArray* pieces = Of(actor).pieces;
    for (int32_t i = 0; i < vararray_count(pieces); i++) {
        if (static_cast<Piece*>(vararray_at(pieces, i))->hole == hole) {
            vararray_remove_at(pieces, i);
            // Leaving at once matters, as the removal has shifted the later elements and lowered
            // the count. If a hole was added twice, only its first entry goes.
            return;
        }
    }
}

void* eatgame_alt_model_get(ActorMarker* controller) {
    ActorRecord* actor = ControllerOf(controller);
    return actor != nullptr ? Of(actor).altModel : nullptr;
}

