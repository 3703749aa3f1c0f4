#pragma once
// What the contest controller's modules share: its states, the record it keeps in its
// actor's local words, its numbers and the steps one module takes for another. The
// state machine lives in eatgame.cpp, the texts and scenes that follow a bout in
// eatgame_scenes.cpp and the co-op entry points in eatgame_coop.cpp.
#include "core2/actor/actor_record.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/vararray.h"
#include "core2/vqs/swamp.h"
#include "core2/vqs/swamp_internal.h"

#include <cstddef>
#include <cstdint>

namespace swamp::contest {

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

inline Contest& Of(ActorRecord* actor) {
    return *reinterpret_cast<Contest*>(actor->local);
}

// The controller behind a marker; null when it is gone or is no controller.
inline ActorRecord* ControllerOf(ActorMarker* marker) {
    ActorRecord* actor = Resolve(marker);
    return actor != nullptr && actor_id_of(actor) == kControllerId ? actor : nullptr;
}

inline bool QuizMode() {
    return flags_global_get(kQuizMode);
}

inline float SwitchPeriod() {
    return QuizMode() ? 5.0f : 10.0f;
}

inline Vec3f DraspAt(Contest& c) {
    return c.drasp != nullptr ? mrdrasp_position(c.drasp) : Vec3f{ 0.0f, 0.0f, 0.0f };
}

inline float DraspYaw(Contest& c) {
    const ActorRecord* drasp = Resolve(c.drasp);
    return drasp != nullptr ? drasp->yaw : 0.0f;
}

inline void Drasp(Contest& c, void (*enter)(ActorMarker*)) {
    if (c.drasp != nullptr) {
        enter(c.drasp);
    }
}

inline ActorRecord* ControllerFromWord(uint64_t word) {
    return ControllerOf(reinterpret_cast<ActorMarker*>(word));
}

inline uint64_t Word(const ActorRecord* actor) {
    return reinterpret_cast<uintptr_t>(actor->marker);
}

inline bool InBout(ActorRecord* controller) {
    return controller != nullptr && actor_state_get(controller) == kBout;
}

// The state machine's steps (eatgame.cpp).
void SetState(ActorRecord* actor, int32_t state);
void LockRaise(Contest& c);
void MainMusicBack();
void MainMusicBackLater(float seconds);
void BoutMusic();
void ScoresShown(const Contest& c);
// The first listed risen hole within reach of the point (stored heights are 0).
Piece* RisenNear(Contest& c, const Vec3f& point, float reach);

// The texts of the offer and its answers, and the scenes after a bout
// (eatgame_scenes.cpp); each follow-up takes the controller's marker as a word.
void SayOffer(ActorRecord* actor);
void SayDeclined(ActorRecord* actor);
void SayAccepted(ActorRecord* actor);
void LostFollowUp(uint64_t word);
void WonFollowUp(uint64_t word);
void FirstChallengeFollowUp(uint64_t word);
void FinalAward(uint64_t word);

} // namespace swamp::contest
