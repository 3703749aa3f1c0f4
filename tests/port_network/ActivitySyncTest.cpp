// The activities one client runs for its team, through our room server: the authority
// slots (the lower client id wins a concurrent claim; a holder's release, its move to
// another map or its departure frees a slot; an arriving teammate learns the holder),
// the final battle's packets (sequences, the late joiner's snapshot, nothing after the
// defeat starts), the crocodile minigame's holes and sequences, and the rising water.
#include "TeamFixture.h"
#include "core2/map/gsworld.h"
#include "port/Network/Kelsto/KelstoActivities.h"

namespace qztest {
namespace activity_sync_test {

namespace {

constexpr int32_t kFightMap = 144;
constexpr int32_t kDraspMap = 16;

class ActivitySyncTest : public TeamTest {
  protected:
    void SetUp() override {
        TeamTest::SetUp();
        Authority_Reset();
        FightSync_Reset();
    }

    void TearDown() override {
        Authority_Reset();
        FightSync_Reset();
        TeamTest::TearDown();
    }

    // The local client as id own, the teammate on the fight's map with it (the send
    // helpers compare with the loaded map).
    void OnMap(int32_t map, uint32_t own) {
        mGame.map = map;
        mClient->clientId.store(own);
        mClient->clients[kTeammate].map = map_current_id();
    }

    static json Claim(int32_t slot, bool claimed) {
        return { { "type", "AUTHORITY_STATE" }, { "activity", slot }, { "claimed", claimed } };
    }

    static uint32_t Holder(int32_t slot) {
        uint32_t holder = 0;
        return Authority_GetHolder(slot, &holder) ? holder : 0;
    }

    static std::pair<uint32_t, uint32_t> FightSequences() {
        std::pair<uint32_t, uint32_t> seq;
        FightSync_GetSequences(&seq.first, &seq.second);
        return seq;
    }

    static std::pair<uint32_t, uint32_t> DraspSequences() {
        std::pair<uint32_t, uint32_t> seq;
        DraspGame_GetSequences(&seq.first, &seq.second);
        return seq;
    }

    static json FightUpdate(uint32_t seq) {
        return { { "type", "FIGHT_UPDATE" }, { "seq", seq }, { "pos", { 1.0, 2.0, 3.0 } }, { "ph", 2 } };
    }
};

TEST_F(ActivitySyncTest, TwoClaimsInOneFrameEndWithTheLowerIdAsHolder) {
    struct Case {
        uint32_t own;
        uint32_t holder;
        bool mayAct;
    };
    size_t sent = 0;
    for (const Case& row : { Case { 9, kTeammate, false }, Case { 3, 3, true } }) {
        SCOPED_TRACE("own id " + std::to_string(row.own));
        Authority_Reset();
        OnMap(kFightMap, row.own);
        // Both claim before either hears of the other.
        Authority_Claim(1);
        EXPECT_EQ(Holder(1), row.own);
        Deliver(Claim(1, true));
        EXPECT_EQ(Holder(1), row.holder);
        EXPECT_EQ(Authority_MayAct(1), row.mayAct);
        EXPECT_TRUE(Authority_IsClaimed(1));
        ASSERT_EQ(SentOfType("AUTHORITY_STATE"), ++sent);
        const json claim = ReceivedOfType("AUTHORITY_STATE").back();
        EXPECT_EQ(claim["activity"], 1);
        EXPECT_EQ(claim["claimed"], true);
    }
    // A claim by a higher id changes nothing; the holder's own claim again neither.
    Deliver({ { "type", "AUTHORITY_STATE" }, { "activity", 1 }, { "claimed", true }, { "clientId", 7 } });
    EXPECT_EQ(Holder(1), 3u);
    // A slot held by another is left alone and nothing is sent.
    Authority_Reset();
    Deliver(Claim(2, true));
    Authority_Claim(2);
    EXPECT_EQ(Holder(2), kTeammate);
    EXPECT_EQ(SentOfType("AUTHORITY_STATE"), sent);
}

TEST_F(ActivitySyncTest, ASlotIsFreedOnlyByItsHoldersReleaseOrMove) {
    Deliver(Claim(0, true));
    Deliver({ { "type", "AUTHORITY_STATE" }, { "activity", 0 }, { "claimed", false }, { "clientId", 6 } });
    EXPECT_EQ(Holder(0), kTeammate) << "another client's release frees nothing";
    Deliver(Claim(0, false));
    EXPECT_FALSE(Authority_IsClaimed(0));

    // The holder of slot 0 (map 16) going to map 7 frees it; slot 3 (map 1) too.
    Deliver(Claim(0, true));
    Deliver(Claim(3, true));
    Deliver({ { "type", "MAP_LOAD" }, { "map", kDraspMap }, { "exit", 0 } });
    EXPECT_EQ(Holder(0), kTeammate);
    EXPECT_FALSE(Authority_IsClaimed(3));
    Deliver({ { "type", "MAP_LOAD" }, { "map", kMap }, { "exit", 0 } });
    EXPECT_FALSE(Authority_IsClaimed(0));

    // Slots outside 0-3 and unreadable claims change nothing.
    Deliver(Claim(4, true));
    Deliver({ { "type", "AUTHORITY_STATE" }, { "activity", "one" }, { "claimed", true } });
    Deliver({ { "type", "AUTHORITY_STATE" }, { "activity", 1 }, { "claimed", 1 } });
    for (int32_t slot = 0; slot < kAuthoritySlots; slot++) {
        EXPECT_FALSE(Authority_IsClaimed(slot)) << slot;
    }
    EXPECT_EQ(Errors("[Kelsto] Exception while processing incoming packet"), 2u);

    // Without sync nobody holds anything and every game may act.
    Deliver(Claim(2, true));
    Share(1, 0);
    KelstoRoomState off;
    mClient->SetRoomState(off);
    EXPECT_FALSE(Authority_IsClaimed(2));
    EXPECT_TRUE(Authority_MayAct(2));
}

TEST_F(ActivitySyncTest, TheOwnMoveGivesUpTheSlotAndAnArrivingTeammateLearnsTheHolder) {
    OnMap(kDraspMap, 2);
    Authority_Claim(0);
    Authority_Claim(3);
    ASSERT_EQ(SentOfType("AUTHORITY_STATE"), 2u);
    // A teammate arrives on the minigame's map: the claim goes out again.
    Deliver({ { "type", "MAP_LOAD" }, { "map", kDraspMap }, { "exit", 0 } });
    ASSERT_EQ(SentOfType("AUTHORITY_STATE"), 3u);
    EXPECT_EQ(ReceivedOfType("AUTHORITY_STATE").back()["activity"], 0);

    // The own player enters map 16: slot 3 (map 1) is given up and told, slot 0 kept.
    Authority_OnOwnMapLoad(kDraspMap);
    EXPECT_EQ(Holder(0), 2u);
    EXPECT_FALSE(Authority_IsClaimed(3));
    ASSERT_EQ(SentOfType("AUTHORITY_STATE"), 4u);
    const json release = ReceivedOfType("AUTHORITY_STATE").back();
    EXPECT_EQ(release["activity"], 3);
    EXPECT_EQ(release["claimed"], false);
}

TEST_F(ActivitySyncTest, AFightUpdateNotAboveTheLastIsIgnoredAndAChangeOfHolderRestarts) {
    OnMap(kFightMap, 9);
    Deliver(Claim(1, true));
    struct Step {
        uint32_t seq;
        uint32_t last;
    };
    for (const Step& step : { Step { 3, 3 }, Step { 3, 3 }, Step { 2, 3 }, Step { 4, 4 } }) {
        Deliver(FightUpdate(step.seq));
        EXPECT_EQ(FightSequences().second, step.last) << "seq " << step.seq;
    }
    // A bad packet changes nothing, not even the sequence.
    json bad = FightUpdate(9);
    bad["pos"] = "here";
    Deliver(bad);
    EXPECT_EQ(Errors("type must be array, but is string"), 1u);
    bad = FightUpdate(9);
    bad["ph"] = 6;
    Deliver(bad);
    EXPECT_EQ(FightSequences().second, 4u);

    // The holder leaves: both sequences restart, and 1 is taken again.
    Deliver(Claim(1, false));
    EXPECT_EQ(FightSequences(), std::make_pair(0u, 0u));
    Deliver(Claim(1, true));
    Deliver(FightUpdate(1));
    EXPECT_EQ(FightSequences().second, 1u);
    // Another map takes no fight packet.
    mGame.map = kMap;
    Deliver(FightUpdate(7));
    EXPECT_EQ(FightSequences().second, 1u);
}

TEST_F(ActivitySyncTest, AFollowerKeepsTheSnapshotInItsWireOrder) {
    OnMap(kFightMap, 9);
    Deliver(Claim(1, true));
    const json state = { { "type", "FIGHT_STATE" }, { "pad", 1 },  { "bar", 0 },
                         { "st", { 255, 3, 1, 0 } }, { "jg", { 0, 1, 0, 0 } }, { "jb", 1 },
                         { "jp", { 5, 4, 3, 2 } } };
    Deliver(state);
    FightSnapshot snapshot {};
    ASSERT_TRUE(FightSync_GetPendingSnapshot(&snapshot));
    EXPECT_EQ(snapshot, (FightSnapshot { 1, 0, 255, 3, 1, 0, 0, 1, 0, 0, 1, 5, 4, 3, 2 }));
    EXPECT_EQ(FightSync_GetFightFlags(), 1u << 2);

    // Short or unreadable snapshots are not taken.
    FightSync_Reset();
    json shortState = state;
    shortState["jp"] = { 5, 4, 3 };
    Deliver(shortState);
    json badByte = state;
    badByte["st"] = { 255, 3, 1, 256 };
    Deliver(badByte);
    EXPECT_FALSE(FightSync_GetPendingSnapshot(&snapshot));
    EXPECT_EQ(FightSync_GetFightFlags(), 0u);

    // The authority takes none.
    Authority_Reset();
    Authority_Claim(1);
    Deliver(state);
    EXPECT_FALSE(FightSync_GetPendingSnapshot(&snapshot));
}

TEST_F(ActivitySyncTest, NothingIsSentOrAppliedAfterTheDefeatStarts) {
    OnMap(kFightMap, 2);
    Authority_Claim(1);
    FightSync_SendEvent4(3);
    ASSERT_EQ(SentOfType("FIGHT_EVENT"), 1u);
    const json event = ReceivedOfType("FIGHT_EVENT").back();
    EXPECT_EQ(event["ev"], 4);
    EXPECT_EQ(event["a"], 3);
    EXPECT_EQ(event["targetClientId"], kTeammate);

    FightSync_Stop();
    FightSync_SendEvent1();
    FightSync_SendEvent5(1, 0);
    FightSync_OnPhaseFlag(2);
    FightSync_SendAttack(1);
    EXPECT_EQ(SentOfType("FIGHT_EVENT"), 1u);

    // As a follower: no snapshot and no update is taken, and the local game acts alone.
    Authority_Reset();
    mClient->clientId.store(9);
    Deliver(Claim(1, true));
    EXPECT_FALSE(FightSync_FollowerUpdate());
    EXPECT_FALSE(FightSync_RequestEvent7(2));
    Deliver({ { "type", "FIGHT_STATE" }, { "st", { 1, 1, 1, 1 } }, { "jg", { 0, 0, 0, 0 } }, { "jp", { 5, 5, 5, 5 } } });
    FightSnapshot snapshot {};
    EXPECT_FALSE(FightSync_GetPendingSnapshot(&snapshot));
    EXPECT_EQ(SentOfType("FIGHT_EVENT"), 1u);
}

TEST_F(ActivitySyncTest, AFollowersRequestsGoToTheHolderAndTheHoldersEventsNotBack) {
    OnMap(kFightMap, 9);
    Deliver(Claim(1, true));
    EXPECT_TRUE(FightSync_FollowerUpdate());
    EXPECT_TRUE(FightSync_RequestEvent7(2));
    EXPECT_TRUE(FightSync_RequestEvent8(5, 3));
    // A follower reports nothing of its own.
    FightSync_SendEvent4(1);
    ASSERT_EQ(SentOfType("FIGHT_EVENT"), 2u);
    const std::vector<json> sent = ReceivedOfType("FIGHT_EVENT");
    EXPECT_EQ(sent[0]["ev"], 7);
    EXPECT_EQ(sent[0]["a"], 2);
    EXPECT_EQ(sent[1]["ev"], 8);
    EXPECT_EQ(sent[1]["b"], 3);
    // Attack points that are not three numbers end the event.
    Deliver({ { "type", "FIGHT_EVENT" }, { "ev", 0 }, { "a", 1 }, { "p", { 0, 0, 0 } }, { "v", { 0, 0 } },
              { "w", { 0, 0, 0 } } });
    Deliver({ { "type", "FIGHT_EVENT" }, { "ev", 9 } });
    EXPECT_EQ(Errors("\"ev\" is out of range"), 1u);
    // Guardian 2's completion from the holder is noted.
    Deliver({ { "type", "FIGHT_EVENT" }, { "ev", 6 }, { "a", 2 } });
    EXPECT_EQ(FightSync_GetFightFlags(), 1u << 2);
}

TEST_F(ActivitySyncTest, TheNearestHoleIsTheClosestWithinOneHundredUnits) {
    struct Case {
        float x, z;
        int32_t hole;
    };
    for (const Case& row : { Case { -398, 898, 0 }, Case { 4, 897, 1 }, Case { 603, -604, 24 },
                             Case { -299, 898, 0 }, Case { -298, 898, -1 }, Case { 0, 0, -1 },
                             Case { 10000, 10000, -1 } }) {
        EXPECT_EQ(DraspGame_NearestHole(row.x, row.z), row.hole) << row.x << ", " << row.z;
    }
    float x = 0;
    float z = 0;
    EXPECT_TRUE(DraspGame_HolePosition(13, &x, &z));
    EXPECT_EQ(x, -197.0f);
    EXPECT_FALSE(DraspGame_HolePosition(25, &x, &z));
}

TEST_F(ActivitySyncTest, TheMinigamesSequenceAppliesOnceAndTwentyFourHolesApplyNothing) {
    OnMap(kDraspMap, 9);
    Deliver(Claim(0, true));
    const auto gameState = [](uint32_t seq, size_t holes) {
        return json { { "type", "DRASP_GAME_STATE" }, { "seq", seq }, { "gameState", 5 },
                      { "holeStates", std::vector<int>(holes, 1) }, { "holeTypes", std::vector<int>(holes, 0) } };
    };
    Deliver(gameState(1, 25));
    Deliver(gameState(1, 25));
    EXPECT_EQ(DraspSequences().second, 1u);
    // Too few holes: nothing applied, yet the sequence is taken.
    Deliver(gameState(2, 24));
    EXPECT_EQ(DraspSequences().second, 2u);
    // The three streamed packets share one sequence.
    Deliver({ { "type", "DRASP_HOLE_STATE" }, { "seq", 2 }, { "holeId", 3 }, { "holeState", 2 } });
    EXPECT_EQ(DraspSequences().second, 2u);
    Deliver({ { "type", "DRASP_UPDATE" }, { "seq", 3 }, { "pos", { 0, 0, 0 } }, { "rot", { 0, 0, 0 } } });
    EXPECT_EQ(DraspSequences().second, 3u);
    // A new holder restarts them.
    Deliver(Claim(0, false));
    Deliver(Claim(0, true));
    Deliver(gameState(1, 25));
    EXPECT_EQ(DraspSequences().second, 1u);
    // Unreadable values change nothing.
    json bad = gameState(5, 25);
    bad["holeStates"][4] = 300;
    Deliver(bad);
    EXPECT_EQ(DraspSequences().second, 1u);
    EXPECT_EQ(Errors("\"holeStates\" is out of range"), 1u);
}

TEST_F(ActivitySyncTest, AFollowerAsksTheHolderToJudgeItsBite) {
    OnMap(kDraspMap, 9);
    Deliver(Claim(0, true));
    mClient->SendPacket_DraspEatRequest(DraspGame_NearestHole(-398, 898));
    ASSERT_EQ(SentOfType("DRASP_EAT_REQUEST"), 1u);
    const json request = ReceivedOfType("DRASP_EAT_REQUEST").back();
    EXPECT_EQ(request["holeId"], 0);
    EXPECT_EQ(request["targetClientId"], kTeammate);
    // A follower never answers a request, and the holder sends no state from here.
    Deliver({ { "type", "DRASP_EAT_REQUEST" }, { "holeId", 4 } });
    mClient->SendPacket_DraspGameState();
    EXPECT_EQ(SentOfType("DRASP_EAT_RESULT") + SentOfType("DRASP_GAME_STATE"), 0u);
}

TEST_F(ActivitySyncTest, TheWaterStageKeepsTheHighestAndEndsWhenTheLocalCatchesUp) {
    const auto rise = [](int32_t map, int32_t kind, int32_t p1) {
        return json { { "type", "WATER_RISE" }, { "map", map }, { "kind", kind }, { "p1", p1 } };
    };
    Deliver(rise(118, 0, 3));
    Deliver(rise(118, 0, 2));
    EXPECT_EQ(WaterRise_GetState(118, 1), 3);
    EXPECT_EQ(WaterRise_GetState(118, 3), 3);
    EXPECT_EQ(WaterRise_GetState(118, 2), 2) << "the entry went once the local stage caught up";
    Deliver(rise(119, 0, 2));
    EXPECT_EQ(WaterRise_GetState(119, 3), 3);
    EXPECT_EQ(WaterRise_GetState(119, 1), 1);

    // A moving object of another map is neither moved nor remembered; bad values change
    // nothing.
    Deliver(rise(34, 1, 305));
    Deliver(rise(-1, 0, 3));
    Deliver({ { "type", "WATER_RISE" }, { "map", 120 }, { "kind", "0" }, { "p1", 3 } });
    EXPECT_EQ(WaterRise_GetState(34, 0), 0);
    EXPECT_EQ(WaterRise_GetState(120, 0), 0);
    EXPECT_EQ(Errors("type must be number, but is string"), 1u);

    // A switch of the water rooms tells the team its stage; another flag nothing.
    WaterRise_OnSwitch(118, 37);
    WaterRise_OnSwitch(118, 36);
    WaterRise_OnRise(34, 305, 400, 12.0f);
    ASSERT_EQ(SentOfType("WATER_RISE"), 2u);
    const std::vector<json> sent = ReceivedOfType("WATER_RISE");
    EXPECT_EQ(sent[0]["kind"], 0);
    EXPECT_EQ(sent[0]["p1"], 2);
    EXPECT_EQ(sent[1]["p2"], 400);
    EXPECT_EQ(sent[1]["dur"], 12.0);
    EXPECT_EQ(sent[1]["targetTeamId"], "default");
}

} // namespace

}  // namespace activity_sync_test
} // namespace qztest
