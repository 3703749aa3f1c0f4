// Our room server as plain peers see it: who receives a targeted packet, the team's
// stored save and queue, and who owns the room.
#include "RawPeer.h"
#include "support/KelstoTestServer.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qztest {
namespace test_server_test {

namespace {

using json = nlohmann::json;

class TestServerTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mServer.Start());
        mRed1 = std::make_unique<RawPeer>(mServer.Port());
        mRed2 = std::make_unique<RawPeer>(mServer.Port());
        mBlue = std::make_unique<RawPeer>(mServer.Port());
        ASSERT_TRUE(mRed1->Connected() && mRed2->Connected() && mBlue->Connected());
        mRed1Id = mRed1->Join("ZQVtable", "red");
        mRed2Id = mRed2->Join("ZQVtable", "red");
        mBlueId = mBlue->Join("ZQVtable", "blue");
        ASSERT_TRUE(mRed1Id != 0 && mRed2Id != 0 && mBlueId != 0);
    }

    // A packet from the first red peer to all that closes a step: each peer that sees
    // it has seen everything sent before it.
    void Fence(const std::string& marker) {
        mRed1->Send({ { "type", "MAP_LOAD" }, { "marker", marker } });
        ASSERT_FALSE(mRed2->WaitFor("MAP_LOAD").is_null());
        ASSERT_FALSE(mBlue->WaitFor("MAP_LOAD").is_null());
    }

    // A clock that moves only when a case moves it: the peers that never join stay.
    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    KelstoTestServer mServer { mClock };
    std::unique_ptr<RawPeer> mRed1;
    std::unique_ptr<RawPeer> mRed2;
    std::unique_ptr<RawPeer> mBlue;
    uint32_t mRed1Id = 0;
    uint32_t mRed2Id = 0;
    uint32_t mBlueId = 0;
};

TEST_F(TestServerTest, EachPacketReachesWhomItsEnvelopeNames) {
    struct Case {
        const char* marker;
        json envelope;
        bool red2;
        bool blue;
    };
    const Case cases[] = {
        { "room", json::object(), true, true },
        { "one client", { { "targetClientId", mBlueId } }, false, true },
        { "the other red", { { "targetClientId", mRed2Id } }, true, false },
        { "blue team", { { "targetTeamId", "blue" } }, false, true },
        { "red team", { { "targetTeamId", "red" } }, true, false },
        { "no such team", { { "targetTeamId", "green" } }, false, false },
    };
    for (const Case& c : cases) {
        json packet = c.envelope;
        packet["type"] = "SET_FLAG";
        packet["marker"] = c.marker;
        packet["clientId"] = 999;
        mRed1->Send(packet);
    }
    Fence("end");
    std::vector<std::string> red2;
    std::vector<std::string> blue;
    for (const Case& c : cases) {
        if (c.red2) {
            red2.push_back(c.marker);
        }
        if (c.blue) {
            blue.push_back(c.marker);
        }
    }
    EXPECT_EQ(mRed2->Markers("SET_FLAG"), red2);
    EXPECT_EQ(mBlue->Markers("SET_FLAG"), blue);
    EXPECT_TRUE(mRed1->Markers("SET_FLAG").empty());
    for (const json& packet : mBlue->Packets()) {
        if (packet.value("type", "") == "SET_FLAG") {
            EXPECT_EQ(packet["clientId"], mRed1Id);
        }
    }
}

// Many messages in one write, more than one read of the server takes, some split
// between two reads: each is passed on once, in order.
TEST_F(TestServerTest, MessagesWrittenTogetherArriveOnceAndInOrder) {
    std::vector<json> packets;
    std::vector<std::string> markers;
    const std::string padding(700, 'x');
    for (int n = 0; n < 400; n++) {
        markers.push_back(std::to_string(n));
        packets.push_back({ { "type", "SET_FLAG" }, { "marker", markers.back() }, { "padding", padding } });
    }
    mRed1->SendTogether(packets);
    Fence("end");
    EXPECT_EQ(mRed2->Markers("SET_FLAG"), markers);
    EXPECT_EQ(mBlue->Markers("SET_FLAG"), markers);
}

// A packet for a client that left reaches nobody; once a newcomer holds that id again,
// it reaches the newcomer.
TEST_F(TestServerTest, APacketForAClientReachesItsCurrentConnection) {
    mBlue->Close();
    ASSERT_TRUE(WaitWithin([&] { return mServer.OnlineClients("ZQVtable") == 2; }));
    mRed1->Send({ { "type", "SET_FLAG" }, { "targetClientId", mBlueId }, { "marker", "gone" } });
    mRed1->Send({ { "type", "MAP_LOAD" }, { "marker", "after the blue left" } });
    ASSERT_FALSE(mRed2->WaitFor("MAP_LOAD").is_null());

    RawPeer newcomer(mServer.Port());
    newcomer.Send({ { "type", "HANDSHAKE" },
                    { "roomId", "ZQVtable" },
                    { "clientId", mBlueId },
                    { "clientState", { { "teamId", "blue" } } } });
    ASSERT_FALSE(newcomer.WaitFor("ALL_CLIENT_STATE").is_null());
    mRed1->Send({ { "type", "SET_FLAG" }, { "targetClientId", mBlueId }, { "marker", "back" } });
    mRed1->Send({ { "type", "MAP_LOAD" }, { "marker", "end" } });
    ASSERT_FALSE(newcomer.WaitFor("MAP_LOAD").is_null());
    EXPECT_EQ(newcomer.Markers("SET_FLAG"), std::vector<std::string> { "back" });
    EXPECT_TRUE(mRed2->Markers("SET_FLAG").empty());
}

TEST_F(TestServerTest, TheTeamSaveAndQueueAreKeptAnsweredAndCleared) {
    mRed1->Send({ { "type", "UPDATE_TEAM_STATE" },
                  { "targetTeamId", "red" },
                  { "state", { { "fileProgressFlags", { 1, 2 } } } },
                  { "queue", json::array() } });
    // The sender's own state comes back to it, and goes to its team alone.
    EXPECT_EQ(mRed1->WaitFor("UPDATE_TEAM_STATE")["clientId"], mRed1Id);
    EXPECT_EQ(mRed2->WaitFor("UPDATE_TEAM_STATE")["state"]["fileProgressFlags"], json({ 1, 2 }));
    mRed1->Send({ { "type", "SET_FLAG" }, { "addToQueue", true }, { "marker", "queued" } });
    Fence("after queueing");
    EXPECT_EQ(mBlue->Markers("SET_FLAG"), std::vector<std::string> { "queued" });

    mBlue->Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "red" } });
    const json answer = mBlue->WaitFor("UPDATE_TEAM_STATE");
    EXPECT_EQ(answer["state"]["fileProgressFlags"], json({ 1, 2 }));
    ASSERT_EQ(answer["queue"].size(), 1u);
    const json queued = json::parse(answer["queue"][0].get<std::string>());
    EXPECT_EQ(queued["marker"], "queued");
    EXPECT_EQ(queued["clientId"], mRed1Id);
    EXPECT_FALSE(answer.contains("clientId"));

    mRed2->Send({ { "type", "UPDATE_TEAM_STATE" },
                  { "targetTeamId", "red" },
                  { "state", json::object() },
                  { "queue", json::array() } });
    ASSERT_FALSE(mRed2->WaitFor("UPDATE_TEAM_STATE").is_null());
    mBlue->Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "red" } });
    const json cleared = mBlue->WaitFor("UPDATE_TEAM_STATE");
    EXPECT_EQ(cleared["state"], json::object());
    EXPECT_EQ(cleared["queue"], json::array());
}

// The team's queue is capped in bytes as the answer to a joiner holds them, so that the
// answer stays within what a client reads: the oldest packets make way, and a packet
// larger than the whole cap is passed on but not kept.
TEST_F(TestServerTest, TheTeamsQueueKeepsItsNewestPacketsWithinItsByteCap) {
    const auto queue = [&](const std::string& marker, size_t fillerBytes) {
        mRed1->Send({ { "type", "SET_FLAG" },
                      { "addToQueue", true },
                      { "marker", marker },
                      { "filler", std::string(fillerBytes, 'x') } });
        Fence("after " + marker);
    };
    const size_t large = KelstoTestServer::kMaxQueuedBytes * 3 / 4;
    queue("first", large);
    queue("second", large);
    queue("third", large);
    queue("over the cap", KelstoTestServer::kMaxQueuedBytes);
    queue("small", 0);
    EXPECT_EQ(mBlue->Markers("SET_FLAG"),
              (std::vector<std::string> { "first", "second", "third", "over the cap", "small" }));

    mBlue->Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "red" } });
    const json answer = mBlue->WaitFor("UPDATE_TEAM_STATE");
    std::vector<std::string> kept;
    for (const json& text : answer.at("queue")) {
        kept.push_back(json::parse(text.get<std::string>()).at("marker").get<std::string>());
    }
    EXPECT_EQ(kept, (std::vector<std::string> { "third", "small" }));
    EXPECT_LE(answer.dump().size(), KelstoTestServer::kMaxQueuedBytes + 100);
}

TEST_F(TestServerTest, TheFirstClientOwnsTheRoomThenTheLowestOnlineId) {
    EXPECT_EQ(mRed1->WaitFor("UPDATE_ROOM_STATE")["state"]["ownerClientId"], mRed1Id);
    EXPECT_EQ(mBlue->WaitFor("UPDATE_ROOM_STATE")["state"]["ownerClientId"], mRed1Id);
    // A room state from someone else is not kept nor passed on.
    mBlue->Send({ { "type", "UPDATE_ROOM_STATE" }, { "state", { { "pvpMode", 7 } } } });
    mRed1->Close();
    const json handover = mBlue->WaitFor("UPDATE_ROOM_STATE");
    EXPECT_EQ(handover["state"]["ownerClientId"], std::min(mRed2Id, mBlueId));
    EXPECT_EQ(handover["state"]["syncItemsAndFlags"], 1);
    EXPECT_FALSE(handover["state"].contains("pvpMode"));

    const json all = mBlue->WaitFor("ALL_CLIENT_STATE");
    ASSERT_EQ(all["state"].size(), 3u);
    for (const json& entry : all["state"]) {
        EXPECT_EQ(entry["online"], entry["clientId"] != mRed1Id) << entry.dump();
        EXPECT_EQ(entry.value("self", false), entry["clientId"] == mBlueId) << entry.dump();
    }
    EXPECT_EQ(mServer.OnlineClients("ZQVtable"), 2u);
}

// A connection past the cap is told why it is closed; once one leaves, the next joins.
TEST_F(TestServerTest, AConnectionPastTheCapIsToldTheServerIsFull) {
    std::vector<std::unique_ptr<RawPeer>> more;
    while (more.size() + 3 < KelstoTestServer::kMaxConnections) {
        more.push_back(std::make_unique<RawPeer>(mServer.Port()));
        ASSERT_TRUE(more.back()->Connected());
    }
    ASSERT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == KelstoTestServer::kMaxConnections; }));
    RawPeer refused(mServer.Port());
    const json told = refused.WaitFor("SERVER_MESSAGE");
    EXPECT_EQ(told.value("message", ""), KelstoTestServer::kFullMessage) << told.dump();
    EXPECT_EQ(mServer.OpenConnections(), KelstoTestServer::kMaxConnections);

    more.pop_back();
    ASSERT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == KelstoTestServer::kMaxConnections - 1; }));
    RawPeer admitted(mServer.Port());
    EXPECT_NE(admitted.Join("ZQVtable", "red"), 0u);
}

TEST_F(TestServerTest, AMessageOverTheCapClosesItsConnection) {
    const std::string endless(KelstoTestServer::kMaxMessageBytes + 1, ' ');
    RawPeer flooder(mServer.Port());
    ASSERT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == 4; }));
    flooder.Send(json(endless)); // ends with its NUL only after the cap
    EXPECT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == 3; }));
}

// A peer that reads nothing only slows down its sender until it has taken no byte of
// what waits for it for a while of the server's clock; then it is cut off, and the others
// are served on.
TEST_F(TestServerTest, AConnectionThatReadsNothingIsClosedOnceItHasTakenNothingForAWhile) {
    constexpr int64_t kNsPerMs = 1'000'000;
    const std::string padding(1u << 20, 'x');
    // More than the cap and what the sockets' buffers hold on the way, from a thread of
    // its own: the server stops reading the sender meanwhile.
    std::thread sender([&] {
        for (size_t sent = 0; sent < 4 * KelstoTestServer::kMaxPendingBytes; sent += padding.size()) {
            mRed1->Send({ { "type", "SET_FLAG" }, { "targetClientId", mBlueId }, { "padding", padding } });
        }
    });
    EXPECT_TRUE(WaitWithin([&] { return mServer.MostPendingBytes() >= KelstoTestServer::kPaceBytes; }));
    EXPECT_TRUE(mClock->Advance((KelstoTestServer::kStalledReaderMs - 1) * kNsPerMs, 0));
    EXPECT_EQ(mServer.OpenConnections(), 3u);
    EXPECT_LE(mServer.MostPendingBytes(), KelstoTestServer::kMaxPendingBytes);
    EXPECT_TRUE(mClock->Advance(kNsPerMs, 0));
    // The server looks at its clock before it answers a call.
    const bool closed = mServer.OpenConnections() == 2;
    EXPECT_TRUE(closed) << "the reader was not closed once it had taken nothing for the while";
    if (!closed) {
        mServer.Stop(); // lets the sender go
    }
    sender.join();
    if (!closed) {
        return;
    }
    mRed1->Send({ { "type", "MAP_LOAD" }, { "marker", "after" } });
    EXPECT_EQ(mRed2->WaitFor("MAP_LOAD").value("marker", ""), "after");
}

// Six messages of nearly the most a client reads, back to back from one teammate while
// the others have not begun to read: the sender is slowed to their pace, each of them
// takes all six in order, and nobody is dropped.
TEST_F(TestServerTest, ABurstFromOneTeammateIsPacedToItsReadersAndDropsNobody) {
    constexpr int kBurst = 6;
    const std::string padding(KelstoTestServer::kMaxMessageBytes - 1024, 'x');
    std::vector<std::string> markers;
    for (int n = 0; n < kBurst; n++) {
        markers.push_back(std::to_string(n));
    }
    std::thread sender([&] {
        for (const std::string& marker : markers) {
            mRed1->Send({ { "type", "SET_FLAG" }, { "marker", marker }, { "padding", padding } });
        }
    });
    EXPECT_TRUE(WaitWithin([&] { return mServer.MostPendingBytes() >= KelstoTestServer::kPaceBytes; }));
    // As long as the readers take bytes: a busy machine carries the burst slowly.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const bool red2 = mRed2->Markers("SET_FLAG").size() == markers.size() || mRed2->Closed();
            const bool blue = mBlue->Markers("SET_FLAG").size() == markers.size() || mBlue->Closed();
            return red2 && blue;
        },
        [&] { return static_cast<int64_t>(mRed2->ReceivedBytes() + mBlue->ReceivedBytes()); }));
    sender.join();
    EXPECT_FALSE(mRed2->Closed());
    EXPECT_FALSE(mBlue->Closed());
    EXPECT_EQ(mRed2->Markers("SET_FLAG"), markers);
    EXPECT_EQ(mBlue->Markers("SET_FLAG"), markers);
    EXPECT_EQ(mServer.OpenConnections(), 3u);
    EXPECT_EQ(mServer.AcceptedCount(), 3u);
}

} // namespace

} // namespace test_server_test
} // namespace qztest
