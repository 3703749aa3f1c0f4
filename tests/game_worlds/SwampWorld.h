#pragma once
// Fixtures of the swamp world's cases: its map ids, the contest's field (controller,
// Drasp and holes around the player's entry point) and the contest read back.
#include "PadPlay.h"
#include "PlayerOverride.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/vqs/swamp.h"
#include "core2/zv/player.h"
#include "support/CachedAssets.h"
#include "support/TextBankBytes.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace swamptest {

constexpr int32_t kSwampMap = 13;
constexpr int32_t kContestMap = 16;
constexpr int32_t kController = 312;
constexpr int32_t kHole = 313;
constexpr int32_t kDrasp = 314;

struct Field {
    bool controller = true;
    bool drasp = true;
    Vec3i draspAt = { 3000, 0, 3000 };
    // Holes on a ring of this radius around the entry point (at the origin).
    int32_t holes = 8;
    int32_t holeRing = 40;
};

inline std::shared_ptr<qztest::WorldKitMap> ContestKit(const Field& field = {}) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -4, -1, -4 }, Vec3i { 3, 1, 3 });
    kit->Floor(-4000.0f, -4000.0f, 4000.0f, 4000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    if (field.controller) {
        kit->Spawn(kController, { -600, 0, -600 });
    }
    if (field.drasp) {
        kit->Spawn(kDrasp, field.draspAt);
    }
    for (int32_t n = 0; n < field.holes; n++) {
        const double angle = 6.283185307 * n / field.holes;
        kit->Spawn(kHole, { static_cast<int32_t>(std::lround(field.holeRing * std::sin(angle))), 0,
                            static_cast<int32_t>(std::lround(field.holeRing * std::cos(angle))) });
    }
    return kit;
}

inline ActorRecord* Controller() {
    return actor_find_by_id(kController);
}

inline ActorRecord* Drasp() {
    return actor_find_by_id(kDrasp);
}

// Every live hole.
inline std::vector<ActorRecord*> Holes() {
    return worldtest::LiveActors(kHole);
}

inline int32_t Risen() {
    int32_t risen = 0;
    for (ActorRecord* hole : Holes()) {
        risen += nomlet_is_risen(hole->marker) ? 1 : 0;
    }
    return risen;
}

// The contest as the co-op layer reads it; state 0xFF when it cannot be read.
inline EatGameState Read() {
    EatGameState record = {};
    record.state = 0xFF;
    if (!eatgame_read_game_state(Controller(), &record)) {
        record.state = 0xFF;
    }
    return record;
}

// A running bout imposed the co-op way.
inline EatGameState Running(uint8_t bout, uint8_t playerScore, uint8_t draspScore) {
    EatGameState record = {};
    record.state = 5;
    record.bout = bout;
    record.highestBout = bout;
    record.goodKind = 0;
    record.switchTimer = 10.0f;
    record.playerScore = playerScore;
    record.draspScore = draspScore;
    record.timeLeft = 3599;
    return record;
}

// The contest's texts, which the kit maps lack: of a first visit, Drasp's offer (a
// question), the accepted text, bout 1 won, bout 2 lost or won and bout 3 lost; once
// piece 40 is known, the offer of the second challenge, its accepted text and bout 4
// lost. Served through the port's asset cache, where the game's bank fetch finds them.
constexpr int32_t kOfferText = 3171;
constexpr int32_t kAcceptedText = 3172;
constexpr int32_t kFirstBoutWonText = 3175;
constexpr int32_t kSecondBoutLostText = 3176;
constexpr int32_t kSecondBoutWonText = 3177;
constexpr int32_t kThirdBoutLostText = 3178;
constexpr int32_t kSecondChallengeOfferText = 3213;
constexpr int32_t kSecondChallengeAcceptedText = 3214;
constexpr int32_t kFourthBoutLostText = 3218;

inline void ServeContestTexts() {
    qztest::CacheAsset(kOfferText, qztest::OneLineTextBank("EAT FASTER THAN ME?"));
    qztest::CacheAsset(kAcceptedText, qztest::OneLineTextBank("THEN EAT!"));
    qztest::CacheAsset(kFirstBoutWonText, qztest::OneLineTextBank("LUCK. AGAIN!"));
    qztest::CacheAsset(kSecondBoutLostText, qztest::OneLineTextBank("MINE! NOW A BITE OF YOU."));
    qztest::CacheAsset(kSecondBoutWonText, qztest::OneLineTextBank("LUCK AGAIN. ONCE MORE!"));
    qztest::CacheAsset(kThirdBoutLostText, qztest::OneLineTextBank("MINE AT LAST! A BITE OF YOU."));
    qztest::CacheAsset(kSecondChallengeOfferText, qztest::OneLineTextBank("A HARDER CONTEST?"));
    qztest::CacheAsset(kSecondChallengeAcceptedText, qztest::OneLineTextBank("EAT, THEN!"));
    qztest::CacheAsset(kFourthBoutLostText, qztest::OneLineTextBank("AND NOW ALL OF YOU."));
}

// The player walks to the point by the pad and pounds there (his moves learned and
// their hints seen, as a save reaching the swamp has them); then a few frames more.
inline bool Pound(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([] {
        ability_learn_all();
        ability_hints_show_all();
    });
    worldtest::PadPlay pad(world);
    return pad.WalkTo(at, 30.0f) && pad.Pound() && pad.Idle(3);
}

} // namespace swamptest
