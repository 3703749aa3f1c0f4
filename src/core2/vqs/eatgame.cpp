// The eating contest's controller (actor 312): it keeps the risen holes, the bout, the
// two scores and the timers, talks through Drasp, starts and ends bouts, pays the
// rewards and publishes its state for co-op. Six eating bouts and a catch bout make
// the contest; from the hub's quiz board it plays one bout on its own.
#include "core2/vqs/swamp.h"

#include "core1/heap.h"
#include "core1/math_trig.h"
#include "core1/music.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/assetfetch.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/vararray.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

using namespace swamp;

namespace {

enum ContestState {
    kCreated = 0,
    kWaiting = 1,
    kOffer = 2,
    kDeclined = 3,
    kAccepted = 4,
    kBout = 5,
    kLost = 6,
    kBiting = 7,
    kWon = 8,
    kFirstChallengeWon = 9,
    kCaught = 10,
};

struct Piece {
    int32_t kind;
    Vec3f position;
    ActorMarker* hole;
};

struct Contest {
    uint8_t goodKind;
    uint8_t bout;
    uint8_t highestBout;
    uint8_t playerScore;
    uint8_t draspScore;
    // Whether this controller holds the game-state lock (refills held back).
    uint8_t lockHeld;
    VarArray* pieces;
    void* altModel;
    float switchTimer;
    ActorMarker* drasp;
};
static_assert(offsetof(ActorRecord, local) % alignof(Contest) == 0, "the contest's block is aligned");
static_assert(sizeof(Contest) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the contest's block fits");

constexpr const char* kSource = "src/core2/vqs/eatgame.cpp";
constexpr int32_t kStateEventLine = 493;
constexpr int32_t kHookRunning = 66;
constexpr int32_t kHookPlayerEat = 65;
constexpr int32_t kAltModel = 1015;
constexpr int32_t kHoleModel = 1014;
constexpr int32_t kPiece = 40;
constexpr int32_t kCatchBout = 7;
constexpr int32_t kLastEatingBout = 6;
constexpr int32_t kLifeScore = 35;
constexpr float kPlayerReach = 65.25f;
constexpr float kDraspReach = 50.0f;
constexpr float kSwitchShown = 3.5f;
constexpr int32_t kCountdown = 3599;
constexpr int32_t kMusicVolume = 28000;
constexpr int32_t kMusicFadeStep = 400;
constexpr int32_t kBoutTrack = 85;
constexpr int32_t kLostTrack = 60;
constexpr int32_t kWonTrack = 59;
constexpr int32_t kLifeTrack = 21;
constexpr int32_t kEatingMovementClass = 7;
constexpr int32_t kPlayerHead = 2;

// Items.
constexpr int32_t kTimeItem = 0;
constexpr int32_t kTimedItem = 6;
constexpr int32_t kLivesItem = 22;
constexpr int32_t kPlayerScoreItem = 26;
constexpr int32_t kDraspScoreItem = 27;
constexpr int32_t kKind1Item = 29;
constexpr int32_t kKind0Item = 30;

// Global flags of the quiz board.
constexpr int32_t kQuizMode = 2;
constexpr int32_t kQuizRun = 3;
constexpr int32_t kQuizWon = 5;

Contest& Of(ActorRecord* actor) {
    return *reinterpret_cast<Contest*>(actor->local);
}

// The controller behind a marker; null when it is gone or is no controller.
ActorRecord* ControllerOf(ActorMarker* marker) {
    ActorRecord* actor = Resolve(marker);
    return actor != nullptr && actor_id_of(actor) == kControllerId ? actor : nullptr;
}

bool QuizMode() {
    return flags_global_get(kQuizMode);
}

float SwitchPeriod() {
    return QuizMode() ? 5.0f : 10.0f;
}

Vec3f DraspAt(Contest& c) {
    return c.drasp != nullptr ? mrdrasp_position(c.drasp) : Vec3f{ 0.0f, 0.0f, 0.0f };
}

float DraspYaw(Contest& c) {
    const ActorRecord* drasp = Resolve(c.drasp);
    return drasp != nullptr ? drasp->yaw : 0.0f;
}

void Drasp(Contest& c, void (*enter)(ActorMarker*)) {
    if (c.drasp != nullptr) {
        enter(c.drasp);
    }
}

void LockRaise(Contest& c) {
    if (!c.lockHeld) {
        gamestate_lock_adjust(0);
        c.lockHeld = 1;
    }
}

void LockLower(Contest& c) {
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
    if (c.switchTimer > kSwitchShown) {
        gamestate_item_add(c.goodKind == 0 ? kKind0Item : kKind1Item, 0);
    }
}

void IconsRearmed(int32_t item) {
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

void StartNextBout(ActorRecord* actor) {
    Contest& c = Of(actor);
    const uint8_t old = c.bout;
    c.bout = static_cast<uint8_t>(old + 1);
    if (c.bout > c.highestBout) {
        c.highestBout = c.bout;
    }
    if (old == kLastEatingBout) {
        Drasp(c, mrdrasp_enter_flee);
        return;
    }
    c.goodKind = 0;
    c.playerScore = 0;
    c.draspScore = 0;
    c.switchTimer = SwitchPeriod();
    gamestate_item_set(kTimeItem, kCountdown);
    gamestate_item_set(kTimedItem, 1);
    flags_map_set(kBoutRunsFlag, 1);
    Drasp(c, mrdrasp_enter_eat);
    BoutMusic();
}

void SetState(ActorRecord* actor, int32_t state);

// The end of a running bout, before the state that follows it.
void CloseBout(Contest& c, int32_t next) {
    if (c.bout != kCatchBout) {
        gamestate_item_set(kTimedItem, 0);
        if (next != kLost && next != kWon && next != kFirstChallengeWon) {
            MainMusicBack();
        }
    }
    Drasp(c, mrdrasp_enter_idle);
    LockLower(c);
}

ActorRecord* ControllerFromWord(uint64_t word) {
    return ControllerOf(reinterpret_cast<ActorMarker*>(word));
}

uint64_t Word(const ActorRecord* actor) {
    return reinterpret_cast<uintptr_t>(actor->marker);
}

// The contest's texts by the bout value r.
int32_t LostText(int32_t r) {
    constexpr int32_t kTexts[] = { 0, 3174, 3176, 3178, 3218, 3219, 3220 };
    return r >= 1 && r <= 6 ? kTexts[r] : 0;
}

int32_t WonText(int32_t r, bool firstTime) {
    constexpr int32_t kFirst[] = { 0, 3175, 3177, 0, 3221, 3222, 3223 };
    constexpr int32_t kReplay[] = { 0, 3182, 3183, 0, 3221, 3222, 3223 };
    return r >= 1 && r <= 6 ? (firstTime ? kFirst[r] : kReplay[r]) : 0;
}

int32_t DeclinedText(int32_t r) {
    return r == 3 ? 3215 : 3173;
}

int32_t AcceptedText(int32_t r, int32_t highest) {
    if (r == 3) {
        return 3214;
    }
    if (r == highest) {
        return 3172;
    }
    constexpr int32_t kBelow[] = { 3181, 3184, 3185 };
    return r >= 0 && r <= 2 ? kBelow[r] : 3181;
}

int32_t OfferText(int32_t r, int32_t highest) {
    if (r == 3) {
        return highest >= 4 ? 3217 : highest == 3 ? 3213 : 3216;
    }
    return r == highest ? 3171 : 3180;
}

void Say(ActorRecord* actor, int32_t text, int32_t flags, DialogCloseCallback onClose) {
    if (text == 0) {
        return;
    }
    const Vec3f at = DraspAt(Of(actor));
    dialog_start(text, flags, &at.x, actor->marker, onClose, nullptr);
}

// Every text's close hands the camera and the player's control back first.
void HandBack() {
    delay_camera_release(0.0f);
    player_lock_push_or_pop(0);
}

void OfferAnswered(ActorMarker* speaker, int32_t, int8_t answer) {
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, answer == 1 ? kAccepted : kDeclined);
    }
}

void DeclinedClosed(ActorMarker* speaker, int32_t, int8_t) {
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kWaiting);
    }
}

void AcceptedClosed(ActorMarker* speaker, int32_t, int8_t) {
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kBout);
    }
}

void LostClosed(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        Contest& c = Of(actor);
        if (c.bout > 0) {
            c.bout--;
        }
        SetState(actor, kBiting);
    }
}

void WonClosed(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kBout);
    }
}

void BackToWaiting(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        SetState(actor, kWaiting);
    }
}

void CaughtClosed(ActorMarker* speaker, int32_t, int8_t) {
    HandBack();
    if (ActorRecord* actor = ControllerOf(speaker)) {
        Of(actor).bout = 3;
        SetState(actor, kWaiting);
    }
}

// Piece 40 in front of Drasp, or between him and the world's middle when he is far
// out.
void SpawnRewardPiece(ActorRecord* actor) {
    Contest& c = Of(actor);
    const Vec3f drasp = DraspAt(c);
    const float yaw = DraspYaw(c);
    Vec3f at;
    if (std::hypot(actor->position.x, actor->position.z) <= 800.0f) {
        const Vec3f offset = { 0.0f, 150.0f, 300.0f };
        vec3f_rotate_y_deg(&at, &offset, yaw);
        at = { drasp.x + at.x, drasp.y + at.y, drasp.z + at.z };
        bundle_set_angle(yaw);
    } else {
        const float toMiddle = vec2f_yaw(-drasp.x, -drasp.z);
        Vec3f step;
        vec3f_from_yaw(&step, toMiddle, 150.0f);
        at = { drasp.x + step.x, drasp.y + 75.0f, drasp.z + step.z };
        bundle_set_angle(toMiddle);
    }
    fx_piece_spawn(kPiece, &at);
}

// A static camera looking at Drasp from behind and above, turned aside until it lies
// within 1000 of the world's vertical axis.
void CameraAtDrasp(ActorRecord* actor, bool payPiece) {
    if (payPiece) {
        SpawnRewardPiece(actor);
    }
    Contest& c = Of(actor);
    const Vec3f drasp = DraspAt(c);
    const float yaw = DraspYaw(c);
    const Vec3f behind = { 0.0f, 600.0f, 1200.0f };
    Vec3f position = drasp;
    float offset = 0.0f;
    for (int32_t n = 2; n <= 59; n++) {
        offset = 10.0f * static_cast<float>(n / 2) * ((n % 2) != 0 ? -1.0f : 1.0f);
        Vec3f turned;
        vec3f_rotate_y_deg(&turned, &behind, yaw + offset);
        position = { drasp.x + turned.x, drasp.y + turned.y, drasp.z + turned.z };
        if (std::hypot(position.x, position.z) <= 1000.0f) {
            break;
        }
    }
    const Vec3f rotation = { -30.0f, yaw + offset, 0.0f };
    camera_static_set(&position, &rotation);
}

void LostFollowUp(uint64_t word) {
    if (ActorRecord* actor = ControllerFromWord(word)) {
        CameraAtDrasp(actor, false);
        Say(actor, LostText(Of(actor).bout), 15, LostClosed);
    }
}

void WonFollowUp(uint64_t word) {
    if (ActorRecord* actor = ControllerFromWord(word)) {
        Contest& c = Of(actor);
        CameraAtDrasp(actor, false);
        LockRaise(c);
        Say(actor, WonText(c.bout, c.bout == c.highestBout), 15, WonClosed);
    }
}

void FirstChallengeFollowUp(uint64_t word) {
    if (ActorRecord* actor = ControllerFromWord(word)) {
        CameraAtDrasp(actor, true);
        Say(actor, 3179, 15, BackToWaiting);
    }
}

// Three extra-life bundles around Drasp, or the lives themselves once three are out.
void FinalAward(uint64_t word) {
    ActorRecord* actor = ControllerFromWord(word);
    if (actor == nullptr) {
        return;
    }
    CameraAtDrasp(actor, false);
    const ActorMarker* marker = actor->marker;
    int32_t lifeActors = actor_count_by_id(73);
    if (lifeActors > 0) {
        music_track_play(kLifeTrack, 32760);
    }
    for (float angle : { 0.0f, 30.0f, 60.0f }) {
        actor = marker_get_actor(const_cast<ActorMarker*>(marker));
        Contest& c = Of(actor);
        if (lifeActors < 3) {
            const Vec3f at = DraspAt(c);
            bundle_set_angle(DraspYaw(c) + angle);
            bundle_spawn_at(6, &at);
            lifeActors++;
        } else {
            gamestate_item_add(kLivesItem, 1);
        }
    }
    actor = marker_get_actor(const_cast<ActorMarker*>(marker));
    Say(actor, 3224, 15, CaughtClosed);
}

void MainMusicBackLater(float seconds) {
    delay_call(seconds, MainMusicBack);
}

// Entering a state: the closing of a running bout, the state's own steps, the event.
void SetState(ActorRecord* actor, int32_t state) {
    Contest& c = Of(actor);
    const int32_t old = actor_state_get(actor);
    flags_map_set(kBoutRunsFlag, 0);
    switch (state) {
        case kWaiting:
            Drasp(c, mrdrasp_enter_wander);
            break;
        case kOffer:
            Drasp(c, mrdrasp_enter_talk);
            Say(actor, OfferText(c.bout, c.highestBout), 14, OfferAnswered);
            break;
        case kDeclined:
            Say(actor, DeclinedText(c.bout), 4, DeclinedClosed);
            break;
        case kAccepted: {
            const int32_t text = AcceptedText(c.bout, c.highestBout);
            Say(actor, text, text == 3172 ? 14 : 15, AcceptedClosed);
            LockRaise(c);
            break;
        }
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
    if (piece == nullptr || !PortEnhancements_VanillaBehavior(kHookPlayerEat, 1, &piece->position)) {
        return;
    }
    const int32_t kind = piece->kind;
    ActorMarker* hole = piece->hole;
    const int32_t model = kind != 0 ? kAltModel : kHoleModel;
    if (kind != c.goodKind) {
        player_interrupt_with_arg(23, model);
        player_interrupt(24);
    } else {
        c.playerScore++;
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
    flags_global_set(kQuizRun, 0);
    flags_global_set(kQuizWon, c.playerScore > c.draspScore ? 1 : 0);
    flags_map_set(kBoutRunsFlag, 0);
    Drasp(c, mrdrasp_enter_wander);
    SetState(actor, kWaiting);
}

void EatingBout(ActorRecord* actor) {
    Contest& c = Of(actor);
    PlayerEatCheck(actor);
    if (c.bout == 3 || c.bout == 6) {
        c.switchTimer -= frametime_delta();
        if (c.switchTimer <= 0.0f) {
            c.goodKind ^= 1;
            c.switchTimer = SwitchPeriod();
        }
        GoodKindShown(c);
    }
    const int32_t shown = gamestate_item_get(kPlayerScoreItem);
    ScoresShown(c);
    if (shown != 0 && c.playerScore == 0) {
        hud_counters_reset();
    }
    if (gamestate_item_get(kTimedItem) != 0) {
        return;
    }
    if (QuizMode()) {
        QuizBoutOver(actor);
    } else if (c.draspScore >= c.playerScore) {
        SetState(actor, kLost);
    } else {
        SetState(actor, c.bout == 3 ? kFirstChallengeWon : kWon);
    }
}

void SetUp(ActorRecord* actor) {
    actor->optionWord |= kSetUp;
    marker_free_callback_set(actor->marker, eatgame_free);
    Contest& c = Of(actor);
    c.pieces = vararray_new(sizeof(Piece), 32);
    c.altModel = asset_fetch_model(kAltModel);
    c.bout = 0;
    c.drasp = nullptr;
    c.lockHeld = 0;
    if (actor_state_get(actor) != kCreated) {
        actor_state_set(actor, kCreated);
    } else {
        c.highestBout = 0;
    }
    if (puzzlepiece_is_known(kPiece)) {
        c.bout = 3;
        c.highestBout = 3;
    }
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
    if (actor_state_get(actor) == kBout && c.bout != kCatchBout) {
        PlayerEatCheck(actor);
    }
    GoodKindShown(c);
    c.switchTimer -= frametime_delta();
    ScoresShown(c);
}

bool InBout(ActorRecord* controller) {
    return controller != nullptr && actor_state_get(controller) == kBout;
}

} // namespace

void eatgame_update(ActorRecord* actor) {
    if (!(actor->optionWord & kSetUp)) {
        SetUp(actor);
    }
    Contest& c = Of(actor);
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
                if (flags_global_get(kQuizRun)) {
                    flags_map_set(kBoutRunsFlag, 0);
                    SetState(actor, kBout);
                }
            } else if (mrdrasp_is_close(c.drasp)) {
                SetState(actor, kOffer);
            }
            break;
        case kBout:
            if (c.bout == kCatchBout) {
                if (player_button_state(PLAYER_BUTTON_B) != 0 && mrdrasp_is_close(c.drasp)) {
                    SetState(actor, kCaught);
                }
            } else {
                EatingBout(actor);
            }
            break;
        case kBiting:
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
        const float side = distance > 0.0f ? (facing.x * dz - facing.z * dx) / (100.0f * distance) : 0.0f;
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
            return;
        }
    }
}

void* eatgame_alt_model_get(ActorMarker* controller) {
    ActorRecord* actor = ControllerOf(controller);
    return actor != nullptr ? Of(actor).altModel : nullptr;
}

bool eatgame_read_game_state(ActorRecord* controller, EatGameState* record) {
    if (controller == nullptr || record == nullptr || actor_id_of(controller) != kControllerId) {
        return false;
    }
    const int32_t state = actor_state_get(controller);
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
    record->timeLeft = gamestate_item_get(kTimeItem);
    return true;
}

void eatgame_apply_game_state(ActorRecord* controller, const EatGameState* record) {
    if (controller == nullptr || record == nullptr || actor_id_of(controller) != kControllerId ||
        !(controller->optionWord & kSetUp)) {
        return;
    }
    // What a contest can be in; anything else is dropped whole.
    if (record->bout < 1 || record->bout > kCatchBout || record->highestBout > kCatchBout ||
        record->state > kCaught || record->goodKind > 1 || !std::isfinite(record->switchTimer)) {
        return;
    }
    Contest& c = Of(controller);
    c.bout = record->bout;
    c.highestBout = record->highestBout;
    c.goodKind = record->goodKind;
    c.switchTimer = record->switchTimer;
    c.playerScore = record->playerScore;
    c.draspScore = record->draspScore;
    ScoresShown(c);
    const int32_t state = actor_state_get(controller);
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
    const int32_t eatenKind = piece->kind;
    const bool isGood = eatenKind == c.goodKind;
    ActorMarker* hole = piece->hole;
    if (isGood) {
        c.playerScore++;
    }
    if (kind != nullptr) {
        *kind = eatenKind;
    }
    if (good != nullptr) {
        *good = isGood;
    }
    nomlet_eat(hole);
    return true;
}

void eatgame_show_eat_result(int32_t kind, bool good) {
    player_interrupt_with_arg(23, kHoleModel + (kind != 0 ? 1 : 0));
    if (!good) {
        player_interrupt(24);
    }
}
