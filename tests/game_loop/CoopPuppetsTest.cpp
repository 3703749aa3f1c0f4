// The other players in the local game: the local player's state goes to each player
// on the map, their updates move their puppets (whole valid packets only), map loads
// place and remove puppets, and picture podiums go to the lower client id.
#include "CoopGameFixture.h"

#include "core2/anim/animctrl.h"
#include "core2/zv/physics.h"
#include "port/Network/Kelsto/DummyPlayer.h"
#include "port/Network/KelstoGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace qztest {
namespace coop_puppets_test {

namespace {

using nlohmann::json;

// Builds a PLAYER_UPDATE that a puppet accepts as it stands. Tests overwrite or erase single keys
// of it, so a refusal can be put down to the key that was changed. As the puppet reads them, the
// three "rot" numbers are pitch 5, roll 6 and yaw 270.
json Update(uint32_t from, int32_t map) {
    return { { "type", "PLAYER_UPDATE" },
             { "clientId", from },
             { "map", map },
             { "exit", 1 },
             { "pos", { 10.0, 20.0, 30.0 } },
             { "rot", { 5.0, 6.0, 270.0 } },
             { "velocity", { 0.0, 0.0, 0.0 } },
             { "velRanges", { 0.0, 1000.0, 0.1, 10.0 } },
             { "durationRange", { 0.01, 100.0 } } };
}

using CoopPuppetsTest = CoopGameTest;

TEST_F(CoopPuppetsTest, EachPlayerOnTheMapGetsItsOwnCopyOfTheUpdate) {
    Seat(9, 2);
    Seat(10, 2);
    Seat(11, 5);
    const std::vector<std::string> types = { "PLAYER_UPDATE" };
    // The result is dropped so that packets of this type left over from the seating do not count
    // in the exact comparison below.
    Arrived(types);
    const Vec3f at = { 1.0f, 2.0f, 3.0f };
    player_pos_set(&at);
    GameTurn();
    const std::vector<json> sent = Arrived(types);
    // A multiset keeps duplicates: a second copy sent to 9 would give 9, 9, 10 and fail, where a
    // plain set would hide it.
    std::multiset<uint32_t> targets;
    for (const json& packet : sent) {
        targets.insert(packet.at("targetClientId").get<uint32_t>());
        // 1, 2 and 3 are exact in both float and double, so the position can be compared without a
        // tolerance.
        EXPECT_EQ(packet.at("pos"), json({ 1.0, 2.0, 3.0 }));
        EXPECT_TRUE(packet.at("quiet").get<bool>());
    }
    EXPECT_EQ(targets, (std::multiset<uint32_t> { 9, 10 }));
}

TEST_F(CoopPuppetsTest, WithNobodyOnTheMapOnlyTheTransformationLeaves) {
    Seat(11, 5);
    const std::vector<std::string> types = { "PLAYER_UPDATE", "PLAYER_ANIM", "PLAYER_SUBRANGE", "PLAYER_TRANSFORM" };
    Arrived(types);
    GameTurn();
    // The animation and the subrange are sent by hand, because each must be held back on its own
    // account when nobody shares the map, not just the update of the turn.
    mClient.SendPlayerAnim(3, 1.0f, 2, 0.0f, 1.0f, false);
    mClient.SendPlayerSubrange(1.0f, 0.5f);
    PlayerTransformChangeArgs change = { false, 3 };
    EventSystemCallEvent(PortEventIds::OnPlayerTransformChange, &change, __FILE__, __LINE__, "CoopPuppetsTest");
    const std::vector<json> sent = Arrived(types);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("type"), "PLAYER_TRANSFORM");
    EXPECT_EQ(sent[0].at("id"), 3);
    // The transformation names no single receiver, unlike the updates, which are addressed to one
    // player each.
    EXPECT_FALSE(sent[0].contains("targetClientId"));
}

TEST_F(CoopPuppetsTest, AnUpdateTurnedByHalfARoundFacesTheOtherWay) {
    Seat(9, 2);
    json update = Update(9, 2);
    // A direction of 2 adds half a round to the yaw: 270 + 180 = 450, which wraps to 90. Pitch and
    // roll stay as sent.
    update["direction"] = 2;
    FromRoom({ update });
    const DummyPlayer* puppet = mClient.GetWorldPuppet(9);
    ASSERT_NE(puppet, nullptr);
    EXPECT_FLOAT_EQ(puppet->yaw, 90.0f);
    EXPECT_FLOAT_EQ(puppet->pitch, 5.0f);
    EXPECT_FLOAT_EQ(puppet->roll, 6.0f);
    EXPECT_FLOAT_EQ(puppet->position.z, 30.0f);
    Vec3f at {};
    float yaw = 0.0f;
    ASSERT_TRUE(Kelsto_GetClientPosition(9, &at, &yaw));
    EXPECT_FLOAT_EQ(at.y, 20.0f);
    EXPECT_FLOAT_EQ(yaw, 90.0f);
    // Client 10 was never seated, so the lookup must report failure instead of a position.
    EXPECT_FALSE(Kelsto_GetClientPosition(10, &at, &yaw));
}

TEST_F(CoopPuppetsTest, TheAnimationsDurationFollowsTheHorizontalSpeed) {
    Seat(9, 2);
    const struct {
        // The upper end of "durationRange", which caps the result: 5.05 passes under 100 but is
        // cut to 4 by the second case.
        float highest;
        float duration;
    } cases[] = { { 100.0f, 5.05f }, { 4.0f, 4.0f } };
    for (const auto& c : cases) {
        json update = Update(9, 2);
        update["updateType"] = 2;
        // The horizontal speed is sqrt(300² + 400²) = 500. Half of the 0 to 1000 range maps to
        // halfway between 0.1 and 10, so 0.1 + 0.5 x 9.9 = 5.05. Counting the vertical -50 would
        // give about 5.07 and miss the tolerance.
        update["velocity"] = { 300.0, -50.0, 400.0 };
        update["durationRange"] = { 0.01, c.highest };
        FromRoom({ update });
        DummyPlayer* puppet = mClient.GetWorldPuppet(9);
        ASSERT_NE(puppet, nullptr);
        ASSERT_NE(puppet->animation, nullptr);
        // The frame stepped the puppet after dispatching.
        EXPECT_NEAR(puppet->AnimationDuration(), c.duration, 1e-4) << c.highest;
    }
}

TEST_F(CoopPuppetsTest, ATransformationSwapsTheModelWithoutRestartingTheAnimation) {
    Seat(9, 2);
    json update = Update(9, 2);
    update["type"] = "PLAYER_UPDATE_FULL";
    update["anim_id"] = 101;
    update["anim_control"] = 2;
    update["duration"] = 2.0;
    FromRoom({ update });
    DummyPlayer* puppet = mClient.GetWorldPuppet(9);
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(puppet->modelId, DummyPlayer::ModelAssetFor(1));
    ASSERT_NE(puppet->animation, nullptr);
    // Animation and phase are noted before the transformation, to be compared with the same puppet
    // after its model has changed.
    const int32_t animation = anim_controller_anim_id_get(puppet->animation);
    const float phase = anim_controller_phase_get(puppet->animation);
    EXPECT_EQ(animation, 101);

    FromRoom({ { { "type", "PLAYER_TRANSFORM" }, { "clientId", 9 }, { "id", 3 } } });
    EXPECT_EQ(puppet->modelId, 879);
    EXPECT_EQ(anim_controller_anim_id_get(puppet->animation), animation);
    // The phase may have moved on, since the frame also steps the puppet, so equality would be too
    // strict. A restart would show as a smaller phase.
    EXPECT_GE(anim_controller_phase_get(puppet->animation), phase);
}

TEST_F(CoopPuppetsTest, APacketThePuppetCannotTakeChangesNothing) {
    Seat(9, 2);
    // A valid update first places the puppet at x = 10 on map 2, the state that every refused
    // packet below must leave untouched.
    FromRoom({ Update(9, 2) });
    DummyPlayer* puppet = mClient.GetWorldPuppet(9);
    ASSERT_NE(puppet, nullptr);
    struct Case {
        const char* what;
        const char* key;
        json value;
    };
    const Case cases[] = {
        { "a position far outside any map", "pos", { 1.0e30, 0.0, 0.0 } },
        { "a position of two numbers", "pos", { 1.0, 2.0 } },
        { "an eye past its end", "tolvarLeftEye", 1.5 },
        { "an animation no asset can be", "anim_id", 40000 },
        { "a negative duration", "duration", -1.0 },
        { "a marker kind that does not exist", "carry", 5000 },
        { "a duration mode the player has not", "updateType", 9 },
    };
    for (const Case& c : cases) {
        // Map 7 and the position of 99 are valid values that differ from the current state. If a
        // packet were applied in part before its bad key was found, the position, the recorded map
        // or the puppet's presence would give it away.
        json update = Update(9, 7);
        update["type"] = "PLAYER_UPDATE_FULL";
        update["pos"] = { 99.0, 99.0, 99.0 };
        // Set last, so that the "pos" cases replace the valid 99s with their own bad value.
        update[c.key] = c.value;
        FromRoom({ update });
        EXPECT_FLOAT_EQ(puppet->position.x, 10.0f) << c.what;
        EXPECT_EQ(mClient.clients.at(9).map, 2) << c.what;
        EXPECT_EQ(mClient.GetWorldPuppet(9), puppet) << c.what;
    }
    // A number that is not finite reaches no puppet either.
    json update = Update(9, 2);
    update["rot"] = { 0.0, 0.0, std::numeric_limits<double>::infinity() };
    FromRoom({ update });
    EXPECT_FLOAT_EQ(puppet->yaw, 270.0f);
    // Both numbers must be refused, leaving the puppet at transformation 1.
    for (const int transformation : { 0, 8 }) {
        FromRoom({ { { "type", "PLAYER_TRANSFORM" }, { "clientId", 9 }, { "id", transformation } } });
        EXPECT_EQ(puppet->transformation, 1) << transformation;
    }
    FromRoom({ { { "type", "PLAYER_ANIM" }, { "clientId", 9 }, { "id", -4 } } });
    EXPECT_NE(anim_controller_anim_id_get(puppet->animation), -4);
}

TEST_F(CoopPuppetsTest, APuppetLeavesTheWorldWhenItsPlayerReportsAnotherMap) {
    Seat(9, 2);
    FromRoom({ Update(9, 2) });
    ASSERT_NE(mClient.GetWorldPuppet(9), nullptr);
    FromRoom({ Update(9, 7) });
    EXPECT_EQ(mClient.GetWorldPuppet(9), nullptr);
    // The client's record takes the new map even though the puppet is gone.
    EXPECT_EQ(mClient.clients.at(9).map, 7);
    // An update without its position changes nothing, and fails.
    json partial = Update(9, 2);
    // The packet still names map 2. Taking the map before noticing the absent position would
    // change the recorded 7 and could bring the puppet back.
    partial.erase("pos");
    FromRoom({ partial });
    EXPECT_EQ(mClient.GetWorldPuppet(9), nullptr);
    EXPECT_EQ(mClient.clients.at(9).map, 7);
}

TEST_F(CoopPuppetsTest, APlayerEnteringTheLocalMapGetsTheLocalStateAtOnce) {
    Seat(9, 5);
    const std::vector<std::string> types = { "PLAYER_TRANSFORM", "PLAYER_UPDATE_FULL" };
    Arrived(types);
    FromRoom({ { { "type", "MAP_LOAD" }, { "clientId", 9 }, { "map", 2 }, { "exit", 4 } } });
    // The packet has no "returnMap", which reads as 0.
    EXPECT_EQ(mClient.clients.at(9).returnMap, 0);
    EXPECT_EQ(mClient.clients.at(9).exit, 4);
    EXPECT_TRUE(mClient.clients.at(9).isSaveLoaded);
    // The puppet is placed by the map load alone; no PLAYER_UPDATE from client 9 has come in.
    EXPECT_NE(mClient.GetWorldPuppet(9), nullptr);
    const std::vector<json> sent = Arrived(types);
    // The order counts: the transformation goes out before the full update, and here both are
    // addressed to the newcomer.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at("type"), "PLAYER_TRANSFORM");
    EXPECT_EQ(sent[0].at("targetClientId"), 9);
    EXPECT_EQ(sent[1].at("type"), "PLAYER_UPDATE_FULL");
    EXPECT_EQ(sent[1].at("targetClientId"), 9);

    FromRoom({ { { "type", "MAP_LOAD" }, { "clientId", 9 }, { "map", 145 }, { "exit", 0 }, { "returnMap", 2 } } });
    EXPECT_EQ(mClient.clients.at(9).returnMap, 2);
    EXPECT_FALSE(mClient.clients.at(9).isSaveLoaded);
    EXPECT_EQ(mClient.GetWorldPuppet(9), nullptr);
}

TEST_F(CoopPuppetsTest, ThePodiumGoesToTheLowerClientIdAndOnlyItsOwnerFreesIt) {
    const auto claim = [](uint32_t from, int32_t podium, bool claimed) {
        return json { { "type", "PEDESTAL_OWNER" }, { "clientId", from }, { "id", podium }, { "claimed", claimed } };
    };
    uint32_t owner = 0;
    // Podium 4 is claimed by 3 first and podium 6 by 5 first. Client 3 ends up with both, so the
    // id decides and not the order of arrival.
    FromRoom({ claim(3, 4, true), claim(5, 4, true), claim(5, 6, true), claim(3, 6, true) });
    ASSERT_TRUE(PodiumSync_GetOwner(4, &owner));
    EXPECT_EQ(owner, 3u);
    ASSERT_TRUE(PodiumSync_GetOwner(6, &owner));
    EXPECT_EQ(owner, 3u);
    // Client 5 lost podium 4, so its release must not free it for others.
    FromRoom({ claim(5, 4, false) });
    ASSERT_TRUE(PodiumSync_GetOwner(4, &owner));
    EXPECT_EQ(owner, 3u);
    // The owner's own release does free podium 4, while a claim on podium 40 records no owner at
    // all.
    FromRoom({ claim(3, 4, false), claim(3, 40, true) });
    EXPECT_FALSE(PodiumSync_GetOwner(4, &owner));
    EXPECT_FALSE(PodiumSync_GetOwner(40, &owner));
}

TEST_F(CoopPuppetsTest, TheLocalPlayersClaimIsToldAndLostToALowerId) {
    const std::vector<std::string> types = { "PEDESTAL_OWNER" };
    Arrived(types);
    const uint32_t own = mClient.clientId.load();
    ASSERT_EQ(PodiumSync_TryClaim(2), 1);
    // Free here means open to the local player, so a podium he holds himself still answers 1.
    EXPECT_EQ(PodiumSync_IsFree(2), 1);
    const std::vector<json> sent = Arrived(types);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("id"), 2);
    EXPECT_TRUE(sent[0].at("claimed").get<bool>());

    // A claim from a higher id does not displace the local player.
    FromRoom({ { { "type", "PEDESTAL_OWNER" }, { "clientId", own + 1 }, { "id", 2 }, { "claimed", true } } });
    EXPECT_EQ(PodiumSync_IsFree(2), 1);
    // Id 0 is below the local id as long as that is not 0 itself. The podium then changes hands,
    // and a new local claim fails.
    FromRoom({ { { "type", "PEDESTAL_OWNER" }, { "clientId", 0 }, { "id", 2 }, { "claimed", true } } });
    EXPECT_EQ(PodiumSync_IsFree(2), 0);
    EXPECT_EQ(PodiumSync_TryClaim(2), 0);
}

} // namespace

}  // namespace coop_puppets_test
} // namespace qztest
