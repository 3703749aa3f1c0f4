// The contest's co-op entry points: its state read and a partner's applied (records
// holding what the contest cannot be in are dropped), a partner's bite and its show on
// the player.
#include "core2/vqs/eatgame_internal.h"

#include "core2/actor/actor_ops.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <cmath>
#include <cstdlib>

using namespace swamp;
using namespace swamp::contest;

bool eatgame_read_game_state(ActorRecord* controller, EatGameState* record) {
    if (controller == nullptr || record == nullptr || actor_id_of(controller) != kControllerId) {
        return false;
    }
    const int32_t state = actor_state_get(controller);
    // Offer, answers and the chase are not reported: in those states the call returns false and
    // the caller's record stays untouched.
    if (state != kWaiting && state != kBout && state != kLost && state != kWon && state != kFirstChallengeWon &&
        state != kCaught) {
        return false;
    }
    const Contest& c = Of(controller);
    *record = {};
    record->state = static_cast<uint8_t>(state);
    record->bout = c.bout;
    record->highestBout = c.highestBout;
    record->goodKind = c.goodKind;
    record->switchTimer = c.switchTimer;
    record->playerScore = c.playerScore;
    record->draspScore = c.draspScore;
    // The time is not part of Contest; it is read from the item that holds the running countdown.
    record->timeLeft = gamestate_item_get(kTimeItem);
    return true;
}

void eatgame_apply_game_state(ActorRecord* controller, const EatGameState* record) {
    // Before set-up the local words are not yet a Contest, and SetUp would overwrite the bout
    // written here.
    if (controller == nullptr || record == nullptr || actor_id_of(controller) != kControllerId ||
        !(controller->optionWord & kSetUp)) {
        return;
    }
    // What a contest can be in; anything else is dropped whole.
    if (record->bout < 1 || record->bout > kCatchBout || record->highestBout > kCatchBout ||
        record->state > kCaught || record->goodKind > 1 || !std::isfinite(record->switchTimer)) {
        return;
    }
    // Nothing is written until the whole record has passed the tests, so a dropped one leaves no
    // half-applied contest.
    Contest& c = Of(controller);
    c.bout = record->bout;
    c.highestBout = record->highestBout;
    c.goodKind = record->goodKind;
    c.switchTimer = record->switchTimer;
    c.playerScore = record->playerScore;
    c.draspScore = record->draspScore;
    ScoresShown(c);
    const int32_t state = actor_state_get(controller);
    // The change is made by hand, not through SetState: that would run StartNextBout, which raises
    // the bout number and zeroes the scores just applied. It also means no texts, follow-ups or
    // state event come from here.
    if (record->state != state) {
        if (record->state == kBout) {
            gamestate_item_set(kTimeItem, record->timeLeft);
            gamestate_item_set(kTimedItem, 1);
            flags_map_set(kBoutRunsFlag, 1);
            Drasp(c, mrdrasp_enter_eat);
            BoutMusic();
        } else {
            gamestate_item_set(kTimedItem, 0);
            flags_map_set(kBoutRunsFlag, 0);
            if (record->state == kLost) {
                delay_music_play(1.0f, kLostTrack, kMusicVolume);
                // The same 4 seconds after a loss and 3 after a win as in SetState, so the main
                // music returns after the same wait.
                MainMusicBackLater(4.0f);
            } else if (record->state >= kWon) {
                delay_music_play(1.0f, kWonTrack, kMusicVolume);
                MainMusicBackLater(3.0f);
            } else {
                MainMusicBack();
            }
        }
        actor_state_set(controller, record->state);
    } else if (state == kBout && std::abs(gamestate_item_get(kTimeItem) - record->timeLeft) > 15) {
        // Small differences are left alone so the clock does not jump with each record: 1200 here
        // against 1190 is kept, against 1180 it is replaced.
        gamestate_item_set(kTimeItem, record->timeLeft);
    }
}

bool eatgame_eat_piece_near(ActorRecord* controller, const Vec3f* point, int32_t* kind, bool* good) {
    if (controller == nullptr || point == nullptr || actor_id_of(controller) != kControllerId ||
        !InBout(controller)) {
        return false;
    }
    Contest& c = Of(controller);
    Piece* piece = RisenNear(c, *point, kPlayerReach);
    if (piece == nullptr) {
        return false;
    }
    // Copied before nomlet_eat, as piece points into a list whose elements can move.
    const int32_t eatenKind = piece->kind;
    const bool isGood = eatenKind == c.goodKind;
    ActorMarker* hole = piece->hole;
    if (isGood) {
        // The partner's bite adds to the same score as the player's own, but without the extra
        // life, the counter animation or the listener's question of PlayerEatCheck.
        c.playerScore++;
    }
    if (kind != nullptr) {
        *kind = eatenKind;
    }
    if (good != nullptr) {
        *good = isGood;
    }
    nomlet_eat(hole);
    // True means a hole was eaten, even one of the wrong kind; good tells which. When the result
    // is false, kind and good are not written.
    return true;
}

void eatgame_show_eat_result(int32_t kind, bool good) {
    // Kind 0 gives model 1014 and any other kind 1015, which is kAltModel. The score is not
    // touched here.
    player_interrupt_with_arg(23, kHoleModel + (kind != 0 ? 1 : 0));
    if (!good) {
        player_interrupt(24);
    }
}
