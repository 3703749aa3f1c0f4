#include "FightPad.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_array.h"
#include "core2/gc/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace fighttest {

namespace {

using worldtest::FlatDistance;
using worldtest::PadPlay;

constexpr int32_t kLowPerch = 60;
constexpr int32_t kPillarStanding = 2;
constexpr int32_t kLobFlying = 1;
constexpr float kLobFall = 1000.0f;
constexpr float kLobReach = 260.0f;
constexpr float kBurstReach = 300.0f;

bool Present() {
    return Witch() != nullptr;
}

// Her small lobs: where one in flight comes down (they fall at 1000, aimed where the
// player would be if he kept running), and where one burst.
struct Lobs {
    bool flying = false;
    bool landingNear = false;
    bool burstNear = false;
    Vec3f landing = {};
};

Lobs LobsAbout(const Vec3f& at) {
    Lobs lobs;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* lob = actor_array_at(slot);
        if (lob == nullptr || actor_id_of(lob) != kSmallLob) {
            continue;
        }
        if (actor_state_get(lob) != kLobFlying) {
            lobs.burstNear = lobs.burstNear || FlatDistance(lob->position, at) < kBurstReach;
            continue;
        }
        const float vy = lob->velocity.y;
        const float t =
            (vy + std::sqrt(std::max(vy * vy + 2.0f * kLobFall * (lob->position.y - at.y), 0.0f))) / kLobFall;
        const Vec3f down = { lob->position.x + lob->velocity.x * t, at.y, lob->position.z + lob->velocity.z * t };
        lobs.flying = true;
        if (FlatDistance(down, at) < kLobReach) {
            lobs.landingNear = true;
            lobs.landing = down;
        }
    }
    return lobs;
}

bool LobThreat(Vec3f* from) {
    const Lobs lobs = LobsAbout(PadPlay::Position());
    *from = lobs.landing;
    return lobs.landingNear;
}

// Runs away from where a lob threatens until none does; false when the game stalled.
bool Evade(worldtest::WorldRun& world, PadPlay& pad) {
    Vec3f from;
    for (int32_t frame = 0; frame < 60 && LobThreat(&from); frame++) {
        const Vec3f at = PadPlay::Position();
        float yaw = vec3f_yaw_to(&from, &at);
        if (FlatDistance(from, at) < 1.0f && Present()) {
            yaw = vec3f_yaw_to(&at, &Witch()->position) + 90.0f;
        }
        pad.StickToward(yaw, 1.0f);
        if (!world.Step()) {
            world.game.deck->SetPad(0, 0);
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return true;
}

// Runs toward target while going() holds, until within `within`; whether he got there.
bool RunAt(worldtest::WorldRun& world, PadPlay& pad, const Vec3f& target, float within, int32_t most,
           const std::function<bool()>& going) {
    for (int32_t frame = 0; frame < most && going(); frame++) {
        const Vec3f at = PadPlay::Position();
        if (FlatDistance(at, target) <= within) {
            break;
        }
        // Away from where a lob comes down; still while one flies (it leads a running
        // player) or bursts nearby; else on.
        const Lobs lobs = LobsAbout(at);
        if (lobs.landingNear) {
            pad.StickToward(vec3f_yaw_to(&lobs.landing, &at), 1.0f);
        } else if (lobs.flying || lobs.burstNear) {
            world.game.deck->SetPad(0, 0);
        } else {
            pad.StickToward(vec3f_yaw_to(&at, &target), 1.0f);
        }
        if (!world.Step()) {
            pad.Idle(0);
            return false;
        }
    }
    world.game.deck->SetPad(0, 0);
    return FlatDistance(PadPlay::Position(), target) <= within;
}

// Waits until done(), reading away any dialog meanwhile; false when it never came.
bool AwaitReading(worldtest::WorldRun& world, PadPlay& pad, int32_t frames, const std::function<bool()>& done) {
    for (int32_t frame = 0; frame < frames; frame++) {
        if (done()) {
            return true;
        }
        if (dialog_is_open()) {
            if (!worldtest::ReadAway(world)) {
                return false;
            }
            continue;
        }
        Vec3f from;
        if (PlayerFree() && LobThreat(&from)) {
            if (!Evade(world, pad)) {
                return false;
            }
            continue;
        }
        if (!world.Step()) {
            return false;
        }
    }
    return done();
}

std::string Situation() {
    std::string text = "health " + std::to_string(gamestate_item_get(ITEM_HEALTH));
    if (Present()) {
        text += ", phase " + std::to_string(Fields().phase) + ", state " + std::to_string(State()) + ", hits " +
                std::to_string(Fields().hitCount);
    } else {
        text += ", the witch gone";
    }
    return text;
}

// The first corner pillar that stands unbroken, or null.
ActorRecord* StandingPillar() {
    if (!Present()) {
        return nullptr;
    }
    for (int32_t slot = 0; slot < 4; slot++) {
        ActorMarker* marker = fight::TheArena().slots[slot];
        ActorRecord* pillar = marker != nullptr ? marker_get_actor(marker) : nullptr;
        if (pillar != nullptr && actor_state_get(pillar) == kPillarStanding) {
            return pillar;
        }
    }
    return nullptr;
}

} // namespace

// Crouched (Z held), count presses of C-up, each shot played out; a lob coming down on
// the player breaks off the crouch to run clear of it first.
bool Volley(worldtest::WorldRun& world, PadPlay& pad, int32_t count) {
    bool crouched = false;
    Vec3f from;
    for (int32_t press = 0; press < count; press++) {
        if (LobThreat(&from)) {
            if (!Evade(world, pad)) {
                return false;
            }
            crouched = false;
        }
        if (!crouched && !pad.Hold(PAD_BIT_Z, 8)) {
            return false;
        }
        crouched = true;
        if (!pad.Hold(PAD_BIT_Z | PAD_BIT_C_UP, 2) || !pad.Hold(PAD_BIT_Z, 10)) {
            return false;
        }
    }
    return pad.Idle(4);
}

std::shared_ptr<qztest::WorldKitMap> PadBattlements() {
    auto kit = Battlements({ 0, 300, 2000 }, -1, kLowPerch);
    kit->Draw(kWitchModel);
    kit->Draw(kCornerPillarModel);
    return kit;
}

// Her corner pillars broken by eggs, one after another from its side away from her (she
// hovers near the corners, and touching her hurts), until done() holds.
bool BreakCornerPillars(worldtest::WorldRun& world, PadPlay& pad, const std::function<bool()>& done) {
    for (int32_t round = 0; round < 60 && !done(); round++) {
        if (!AwaitReading(world, pad, 1200,
                          [&done] { return done() || (StandingPillar() != nullptr && PlayerFree()); })) {
            ADD_FAILURE() << "no pillar to strike (" << Situation() << ")";
            return false;
        }
        if (ActorRecord* pillar = StandingPillar(); pillar != nullptr && !done()) {
            const Vec3f at = pillar->position;
            const Vec3f her = Witch()->position;
            const Vec3f beyond = { 2.0f * at.x - her.x, 0.0f, 2.0f * at.z - her.z };
            RunAt(world, pad, worldtest::ShortOf(at, beyond, 300.0f), 60.0f, 300, [] { return PlayerFree(); });
            if (!pad.Face(at) || !Volley(world, pad, 4)) {
                return false;
            }
        }
    }
    EXPECT_TRUE(done()) << "the pillars' statues did not come to it (" << Situation() << ")";
    return done();
}

} // namespace fighttest
