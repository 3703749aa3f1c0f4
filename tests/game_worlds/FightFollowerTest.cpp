// A follower's witch on the battlements, with the game's co-op client in a room of our
// loopback server: a teammate with a lower id leads the fight, its claim and its
// updates of the witch arrive through the room and the client's own dispatcher, and
// the witch's update runs the follower's step in place of her phases.
#include "FightWorld.h"

#include "core2/fx/particle.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/EngineVersion.h"
#include "port/Game.h"
#include "port/Network/Kelsto.h"
#include "port/Network/Kelsto/KelstoActivities.h"
#include "support/KelstoTestServer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace fight_follower_test {

namespace {

using namespace std::string_literals;
using fighttest::kBattlements;
using fighttest::Witch;
using nlohmann::json;

constexpr uint32_t kOwnId = 9;
constexpr uint32_t kLeader = 5;
constexpr int32_t kFightSlot = 1;
constexpr int32_t kTrailPoint = 7;
// Where the leader puts the witch: in the camera's view of the arena.
constexpr Vec3f kLeaderPosition = { 200.0f, 320.0f, 1700.0f };

// The game's co-op client in a room of its own on our server, holding id 9, with the
// teammate 5 on the battlements beside it.
class FollowerRoom {
  public:
    explicit FollowerRoom(worldtest::WorldRun& world) : mWorld(world) {}

    ~FollowerRoom() {
        if (mClient != nullptr) {
            mWorld.game.OnGameThread([this] { mClient->Disable(); });
        }
    }

    // Connects and lets the teammate claim the fight; false when the client does not
    // end up following it.
    bool Join() {
        if (!mServer.Start()) {
            return false;
        }
        CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
        CVarSetInteger("gRemote.Kelsto.Port", mServer.Port());
        CVarSetString("gRemote.Kelsto.RoomId", "battlements");
        // The room starts without syncing and the client turns it on once joined:
        // joining a syncing room loads the team's save, which reloads the map.
        CVarSetInteger("gRemote.Kelsto.RoomSettings.SyncItemsAndFlags", 0);
        // The handshake presents the id of the last session, which the room keeps.
        CVarSetInteger("gRemote.Kelsto.LastClientId", static_cast<int32_t>(kOwnId));
        Kelsto_Create();
        mClient = Kelsto_GetInstance();
        mClient->Enable();
        if (!StepUntil([this] { return mClient->GetRoomState().ownerClientId == kOwnId && OwnEntryListed(); })) {
            return false;
        }
        KelstoRoomState room = mClient->GetRoomState();
        room.syncItemsAndFlags = 1;
        mClient->SetRoomState(room);
        mWorld.game.OnGameThread([this] {
            KelstoClientState& mate = mClient->clients[kLeader];
            mate.clientId = kLeader;
            mate.name = "Bo";
            mate.teamId = "default";
            mate.clientVersion = EngineVersion_Commit();
            mate.online = true;
            mate.isSaveLoaded = true;
            mate.map = kBattlements;
        });
        FromLeader({ { "type", "AUTHORITY_STATE" }, { "activity", kFightSlot }, { "claimed", true } });
        return StepUntil([] {
            uint32_t holder = 0;
            return Authority_GetHolder(kFightSlot, &holder) && holder == kLeader && !Authority_MayAct(kFightSlot);
        });
    }

    // A packet of the teammate's, as the room passes it on.
    void FromLeader(json packet) {
        packet["clientId"] = kLeader;
        mServer.SendRaw(packet.dump() + "\0"s);
    }

    // Runs turns of the game thread, each with what the client posted to it first, until
    // done() holds, for as long as the client's threads move.
    template <typename Done> bool StepUntil(Done done) {
        bool stepped = true;
        const bool held = qztest::WaitUntil([&] {
            mWorld.game.OnGameThread(Game_DrainGameThreadTasks);
            stepped = stepped && mWorld.Step(1);
            bool now = false;
            mWorld.game.OnGameThread([&] { now = done(); });
            return !stepped || now;
        });
        return held && stepped;
    }

    // A marker the client sends; what it sent between two markers is what it sent in
    // between.
    int32_t Mark() {
        const int32_t marker = ++mMarkers;
        mClient->SendJsonToRemote({ { "type", "PLAYER_SFX" }, { "marker", marker } });
        return marker;
    }

    // The types of the packets the client sent between the two markers, once the
    // second has reached the room.
    std::vector<std::string> SentBetween(int32_t first, int32_t second) {
        std::vector<json> all;
        const auto at = [&all](int32_t marker) {
            return std::find_if(all.begin(), all.end(),
                                [marker](const json& packet) { return packet.value("marker", 0) == marker; });
        };
        EXPECT_TRUE(qztest::WaitUntil([&] {
            all = mServer.Received();
            return at(second) != all.end();
        }));
        std::vector<std::string> types;
        for (auto packet = at(first); packet != all.end() && packet != at(second); ++packet) {
            if (packet->value("marker", 0) != first) {
                types.push_back(packet->value("type", ""));
            }
        }
        return types;
    }

  private:
    bool OwnEntryListed() {
        const auto own = mClient->clients.find(kOwnId);
        return own != mClient->clients.end() && own->second.self;
    }

    worldtest::WorldRun& mWorld;
    qztest::KelstoTestServer mServer;
    Kelsto* mClient = nullptr;
    int32_t mMarkers = 0;
};

// The particle emitters listed now.
std::set<const ParticleEmitter*> Emitters() {
    std::set<const ParticleEmitter*> emitters;
    for (int32_t i = 0; i < particle_emitters_count(); i++) {
        emitters.insert(particle_emitters_get(i));
    }
    return emitters;
}

struct LeaderState {
    const char* name;
    int32_t state;
    int32_t phase;
    bool trails;
};

class FightFollowerTrailTest : public testing::TestWithParam<LeaderState> {};

// The leader's witch trails sparks from her hand in her flying states; the follower's
// witch, which runs none of her phases, leaves the same trail in those states from the
// state the leader gave her, throws nothing of her own (the leader's throws arrive as
// events), keeps the leader's phase, state and place, and the follower tells the room
// nothing of the fight.
TEST_P(FightFollowerTrailTest, TheWitchTrailsSparksInTheLeadersFlyingStates) {
    const LeaderState& row = GetParam();
    auto kit = fighttest::Battlements();
    kit->Draw(1341, { { kTrailPoint, { 0.0f, 100.0f, 0.0f } } });
    worldtest::WorldRun world(kit, kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    FollowerRoom room(world);
    ASSERT_TRUE(room.Join());

    room.FromLeader({ { "type", "FIGHT_UPDATE" },
                      { "seq", 1 },
                      { "pos", { kLeaderPosition.x, kLeaderPosition.y, kLeaderPosition.z } },
                      { "yaw", 0.0 },
                      { "st", row.state },
                      { "ph", row.phase },
                      { "quiet", true } });
    ASSERT_TRUE(room.StepUntil(
        [&row] { return actor_state_get(Witch()) == row.state && fight::BossOf(Witch()).phase == row.phase; }));
    // One frame draws her where the leader put her.
    ASSERT_TRUE(world.Step(1));

    std::set<const ParticleEmitter*> before;
    world.game.OnGameThread([&before] { before = Emitters(); });
    world.ClearTrace();
    const int32_t start = room.Mark();
    ASSERT_TRUE(world.Step(8));
    const int32_t end = room.Mark();

    int32_t trail = 0;
    bool seen = false;
    Vec3f hand = {};
    world.game.OnGameThread([&] {
        seen = marker_node_position(Witch()->marker, kTrailPoint, &hand);
        for (const ParticleEmitter* emitter : Emitters()) {
            if (before.count(emitter) == 0 && vec3f_distance(&emitter->position, &hand) < 1.0f) {
                trail++;
            }
        }
    });
    ASSERT_TRUE(seen) << "the witch is drawn";
    if (row.trails) {
        EXPECT_GT(trail, 0);
    } else {
        EXPECT_EQ(trail, 0);
    }
    EXPECT_EQ(actor_state_get(Witch()), row.state);
    EXPECT_EQ(fight::BossOf(Witch()).phase, row.phase);
    EXPECT_EQ(Witch()->position.x, kLeaderPosition.x);
    EXPECT_EQ(Witch()->position.y, kLeaderPosition.y);
    EXPECT_EQ(Witch()->position.z, kLeaderPosition.z);
    for (const std::string& line : world.TraceOf("spawn")) {
        for (const int32_t projectile : { fighttest::kSmallLob, fighttest::kHomingShot, fighttest::kBigLob }) {
            EXPECT_EQ(line.rfind("spawn(" + std::to_string(projectile) + ",", 0), std::string::npos) << line;
        }
    }
    for (const std::string& type : room.SentBetween(start, end)) {
        EXPECT_EQ(type.rfind("PLAYER_", 0), 0u) << type << ": only the player's own packets go to the room";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ByState, FightFollowerTrailTest,
    testing::Values(LeaderState { "FlyOut", 2, 1, true }, LeaderState { "Settle", 3, 1, true },
                    LeaderState { "TurnToPlayer", 4, 1, true }, LeaderState { "Dive", 6, 1, true },
                    LeaderState { "Overshoot", 7, 1, true }, LeaderState { "ClimbOut", 8, 1, true },
                    LeaderState { "PerchFlight", 14, 2, true }, LeaderState { "Roam", 21, 3, true },
                    LeaderState { "PhaseFourFlight", 28, 4, true }, LeaderState { "Intro", 1, 0, false },
                    LeaderState { "WindUp", 5, 1, false }, LeaderState { "Recover", 9, 1, false },
                    LeaderState { "FacingFromThePerch", 15, 2, false }, LeaderState { "HoverPause", 22, 3, false }),
    [](const testing::TestParamInfo<LeaderState>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace fight_follower_test
