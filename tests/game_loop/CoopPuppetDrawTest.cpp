// Another player's puppet through the game's own frames: a second client in the room
// sends its player update through the room server, the local client reads it off the
// connection and places the puppet, and the game's player draw pass draws the puppet's
// model where that player stands and queues its name tag above, until the player
// reports another map.
#include "core1/viewport.h"
#include "core2/model/modelrender.h"
#include "core2/map/gsworld.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Game.h"
#include "port/Nametag/Nametag.h"
#include "port/Nametag/NametagStore.h"
#include "port/Network/Kelsto.h"
#include "port/Network/Kelsto/DummyPlayer.h"
#include "support/GameLoopHarness.h"
#include "support/KelstoTestServer.h"
#include "support/WaitUntil.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace coop_puppet_draw_test {

struct ModelDrawn {
    const void* model;
    Vec3f at;
};

// Every model the game drew (the renderer answered it drawn), in order.
std::mutex sDrawnLock;
std::vector<ModelDrawn> sDrawn;

extern "C" void* __real_model_draw(Gfx** gfx, Mtx** mtx, const Vec3f* position, const Vec3f* rotation, float scale,
                                   const Vec3f* pivot, void* model);
extern "C" void* __wrap_model_draw(Gfx** gfx, Mtx** mtx, const Vec3f* position, const Vec3f* rotation, float scale,
                                   const Vec3f* pivot, void* model) {
    void* drawn = __real_model_draw(gfx, mtx, position, rotation, scale, pivot, model);
    if (drawn != nullptr && position != nullptr) {
        std::lock_guard lock(sDrawnLock);
        sDrawn.push_back({ drawn, *position });
    }
    return drawn;
}

namespace {

using nlohmann::json;

// The draws of model so far, where they were drawn.
std::vector<Vec3f> DrawsOf(const void* model) {
    std::lock_guard lock(sDrawnLock);
    std::vector<Vec3f> at;
    for (const ModelDrawn& draw : sDrawn) {
        if (draw.model == model) {
            at.push_back(draw.at);
        }
    }
    return at;
}

void ForgetDraws() {
    std::lock_guard lock(sDrawnLock);
    sDrawn.clear();
}

constexpr int32_t kLocalMap = 2;
constexpr int32_t kOtherMap = 7;

bool Project(const Vec3f* point, float* x, float* y) {
    *x = point->x;
    *y = point->y;
    return true;
}

float Near(const Vec3f*) {
    return 0.0f;
}

json PeerUpdate(int32_t map, const Vec3f& at) {
    return { { "type", "PLAYER_UPDATE" },
             { "map", map },
             { "exit", 1 },
             { "pos", { at.x, at.y, at.z } },
             { "rot", { 0.0, 0.0, 90.0 } },
             { "velocity", { 0.0, 0.0, 0.0 } },
             { "velRanges", { 0.0, 1000.0, 0.1, 10.0 } },
             { "durationRange", { 0.01, 100.0 } } };
}

class CoopPuppetDrawTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mServer.Start());
        // The puppet's model (the first transformation's) answers a model that draws.
        auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        map->Draw(DummyPlayer::ModelAssetFor(1)).Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
        qztest::Seams().kitMaps[kLocalMap] = map;
        qztest::Seams().firstMap = kLocalMap;
        mGame.Boot();
        ASSERT_EQ(map_current_id(), kLocalMap);
        const size_t bootLoads = MapLoads();
        mGame.OnGameThread([] {
            Nametag_SetProjector(Project);
            Nametag_SetDistanceFunc(Near);
            EventSystemRegisterListener(PortEventIds::OnPlayerDraw, Nametag_OnPlayerDraw, EVENT_PRIORITY_LOW,
                                        __FILE__, __LINE__);
        });

        CVarSetString("gRemote.Kelsto.Host", "127.0.0.1");
        CVarSetInteger("gRemote.Kelsto.Port", mServer.Port());
        CVarSetString("gRemote.Kelsto.RoomId", "puppets");
        CVarSetString("gRemote.Kelsto.Name", "Ardith");
        mGame.OnGameThread([] {
            Kelsto_Create();
            Kelsto_GetInstance()->RegisterHooks();
            Kelsto_GetInstance()->Enable();
        });
        mClient = Kelsto_GetInstance();
        ASSERT_TRUE(TurnUntil([&] { return mClient->IsConnected() && mClient->clientId.load() != 0; }));

        CVarSetString("gRemote.Kelsto.Name", "Brannoc");
        mPeer.Enable();
        // The room server's and the connections' threads answer these: a wait ends only once
        // they stood still.
        ASSERT_TRUE(qztest::WaitWithin([&] { return mServer.OnlineClients("ZQVpuppets") == 2; }));
        // The hooks follow the client that connected last, through a task its connection
        // thread posts before it reads the server's first answer: once that answer is in,
        // the task is queued, and the game's client takes the hooks back after it.
        ASSERT_TRUE(qztest::WaitWithin([&] { return PeerHeardTheServer(); }));
        mGame.OnGameThread([] {
            Game_DrainGameThreadTasks();
            Kelsto_GetInstance()->RegisterHooks();
        });
        ASSERT_TRUE(TurnUntil([&] { return PeerId().has_value(); }));
        KelstoRoomState room;
        room.syncItemsAndFlags = 1;
        mPeer.SetRoomState(room);
        // The team state the client asked for on connecting reloads the map, as soon or as
        // late as the room answers: the other player is placed once the camera has come to
        // rest on the reloaded map.
        ASSERT_TRUE(TurnUntil([&] { return !mClient->reloadAfterTeamState && MapLoads() > bootLoads; }));
        ASSERT_TRUE(TurnUntilTheCameraRests());
        // The other player stands in front of the camera.
        mGame.OnGameThread([this] {
            Vec3f camera {};
            Vec3f look {};
            viewport_position_get(&camera);
            viewport_look_dir_get(&look);
            mPeerAt = { camera.x + look.x * 600.0f, camera.y + look.y * 600.0f, camera.z + look.z * 600.0f };
        });
    }

    void TearDown() override {
        mPeer.Disable();
        if (mClient != nullptr) {
            mGame.OnGameThread([this] { mClient->Disable(); });
        }
        mGame.OnGameThread(Game_DrainGameThreadTasks);
        mGame.Shutdown();
        Nametag_Reset();
    }

    // The draws of model at the other player's place (the local player may share its model).
    size_t DrawsAtPeer(const void* model) const {
        size_t count = 0;
        for (const Vec3f& at : DrawsOf(model)) {
            count += std::abs(at.x - mPeerAt.x) < 1.0f && std::abs(at.z - mPeerAt.z) < 1.0f &&
                     std::abs(at.y - mPeerAt.y) < 10.0f;
        }
        return count;
    }

    // Turns the game (posted work, then a frame) until done holds; false when it never did
    // within the budget below.
    template <typename Done> bool TurnUntil(Done done) {
        for (int turn = 0; turn < kTurnBudget; turn++) {
            mGame.OnGameThread(Game_DrainGameThreadTasks);
            if (!mGame.RunTurns(1)) {
                return false;
            }
            bool now = false;
            mGame.OnGameThread([&] { now = done(); });
            if (now) {
                return true;
            }
        }
        return false;
    }

    // The turns a wait may take: the game's frames, whose pace a loaded machine slows
    // as much as the connection threads' that the room's answers come through.
    static constexpr int kTurnBudget = 6000;

    bool PeerHeardTheServer() {
        std::lock_guard lock(mPeer.incomingMutex);
        return !mPeer.incomingPackets.empty();
    }

    static size_t MapLoads() { return qztest::SeamLog::Calls({ "OnMapLoad" }).size(); }

    // Turns the game until the camera stood still for a turn.
    bool TurnUntilTheCameraRests() {
        std::optional<Vec3f> last;
        return TurnUntil([&] {
            Vec3f camera {};
            viewport_position_get(&camera);
            const bool still = last.has_value() && last->x == camera.x && last->y == camera.y && last->z == camera.z;
            last = camera;
            return still;
        });
    }

    // The other room member as the local client knows it, once the room told it.
    std::optional<uint32_t> PeerId() const {
        for (const auto& [id, state] : mClient->clients) {
            if (!state.self && state.online) {
                return id;
            }
        }
        return std::nullopt;
    }

    qztest::KelstoTestServer mServer;
    qztest::GameLoopHarness mGame;
    Kelsto* mClient = nullptr;
    Vec3f mPeerAt {};
    // The other player: a client of its own in the same room, whose packets go out
    // through the real writer and the server.
    Kelsto mPeer;
};

TEST_F(CoopPuppetDrawTest, AnotherPlayersUpdatePlacesItsPuppetAndThePlayerPassTagsIt) {
    const uint32_t peer = *PeerId();
    mPeer.SendJsonToRemote(PeerUpdate(kLocalMap, mPeerAt));
    ASSERT_TRUE(TurnUntil([&] { return mClient->GetWorldPuppet(peer) != nullptr; }));
    ForgetDraws();
    ASSERT_TRUE(mGame.RunTurns(2));

    std::vector<NametagTag> tags;
    Vec3f puppetAt {};
    const void* model = nullptr;
    mGame.OnGameThread([&] {
        tags = Nametag_QueuedTags();
        puppetAt = mClient->GetWorldPuppet(peer)->position;
        model = mClient->GetWorldPuppet(peer)->model;
    });
    EXPECT_FLOAT_EQ(puppetAt.x, mPeerAt.x);
    EXPECT_FLOAT_EQ(puppetAt.z, mPeerAt.z);
    // The puppet wears the player character's model, drawn where the other player stands.
    ASSERT_NE(model, nullptr);
    EXPECT_GE(DrawsAtPeer(model), 1u);
    // The tag stands above the player, with the name it joined the room under.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].id, static_cast<int32_t>(peer));
    EXPECT_EQ(tags[0].text, "Brannoc");
    EXPECT_FLOAT_EQ(tags[0].x, mPeerAt.x);
    EXPECT_GT(tags[0].y, mPeerAt.y);
    EXPECT_GT(tags[0].alpha, 0.0f);
}

TEST_F(CoopPuppetDrawTest, APlayerReportingAnotherMapIsNoLongerPlacedOrTagged) {
    const uint32_t peer = *PeerId();
    mPeer.SendJsonToRemote(PeerUpdate(kLocalMap, mPeerAt));
    ASSERT_TRUE(TurnUntil([&] { return mClient->GetWorldPuppet(peer) != nullptr; }));
    const void* model = nullptr;
    mGame.OnGameThread([&] { model = mClient->GetWorldPuppet(peer)->model; });
    mPeer.SendJsonToRemote(PeerUpdate(kOtherMap, mPeerAt));
    ASSERT_TRUE(TurnUntil([&] { return mClient->clients.at(peer).map == kOtherMap; }));
    ForgetDraws();
    ASSERT_TRUE(mGame.RunTurns(2));
    EXPECT_EQ(DrawsAtPeer(model), 0u);

    std::vector<NametagTag> tags;
    bool placed = true;
    mGame.OnGameThread([&] {
        tags = Nametag_QueuedTags();
        placed = mClient->GetWorldPuppet(peer) != nullptr;
    });
    EXPECT_FALSE(placed);
    EXPECT_TRUE(tags.empty());
}

} // namespace

}  // namespace coop_puppet_draw_test
