// What our room server passes on, keeps and lets stay, held to what its clients read and
// to bounds of its own: no packet longer than a client frames or deeper than it parses
// goes out, the sender of one is told, a connection that never joins is closed in time,
// and what it keeps (the packets the tests read, team states and queues) stays within
// bytes as well as counts.
#include "RawPeer.h"
#include "port/Network/MessageFraming.h"
#include "support/KelstoTestServer.h"
#include "support/ManualClock.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qztest {
namespace test_server_bounds_test {

namespace {

using json = nlohmann::json;

constexpr int64_t kNsPerMs = 1'000'000;

// The packet with a filler key that makes its compact text exactly `bytes` long.
json PaddedTo(json packet, size_t bytes) {
    packet["zfiller"] = "";
    packet["zfiller"] = std::string(bytes - packet.dump().size(), 'x');
    return packet;
}

// A SET_FLAG text of exactly `bytes` with that marker, written without the JSON library:
// the cases that send many of them spend no time on it.
std::string PaddedText(const std::string& marker, size_t bytes) {
    const std::string head = "{\"type\":\"SET_FLAG\",\"marker\":\"" + marker + "\",\"zfiller\":\"";
    return head + std::string(bytes - head.size() - 2, 'x') + "\"}";
}

class TestServerBoundsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(mServer.Start());
        mSender = std::make_unique<RawPeer>(mServer.Port());
        mReceiver = std::make_unique<RawPeer>(mServer.Port());
        ASSERT_NE(mSender->Join("ZQVbounds", "red"), 0u);
        ASSERT_NE(mReceiver->Join("ZQVbounds", "red"), 0u);
    }

    // Each peer has had everything the server passed on to it before the other's marker.
    void Fence(const std::string& marker) {
        mSender->Send({ { "type", "MAP_LOAD" }, { "marker", marker } });
        ASSERT_EQ(mReceiver->WaitFor("MAP_LOAD").value("marker", ""), marker);
        mReceiver->Send({ { "type", "MAP_LOAD" }, { "marker", marker } });
        ASSERT_EQ(mSender->WaitFor("MAP_LOAD").value("marker", ""), marker);
    }

    static size_t Marked(RawPeer& peer, const std::string& marker) {
        const std::vector<json>& packets = peer.Packets();
        return std::count_if(packets.begin(), packets.end(),
                             [&](const json& packet) { return packet.value("marker", "") == marker; });
    }

    static std::vector<std::string> ServerMessages(RawPeer& peer) {
        std::vector<std::string> messages;
        for (const json& packet : peer.Packets()) {
            if (packet.value("type", "") == "SERVER_MESSAGE") {
                messages.push_back(packet.value("message", ""));
            }
        }
        return messages;
    }

    std::shared_ptr<ManualClock> mClock = std::make_shared<ManualClock>();
    KelstoTestServer mServer { mClock };
    std::unique_ptr<RawPeer> mSender;
    std::unique_ptr<RawPeer> mReceiver;
};

TEST_F(TestServerBoundsTest, WhatAClientCouldNotReadIsNotPassedOnAndItsSenderIsToldOnce) {
    // Numbers the server writes back longer than they came: 1e5 goes out as 100000.0.
    std::string grown = "{\"type\":\"SET_FLAG\",\"marker\":\"grown\",\"clientId\":1,\"n\":[1e5";
    while (grown.size() < KelstoTestServer::kMaxMessageBytes - 16) {
        grown += ",1e5";
    }
    grown += "]}";
    struct Case {
        const char* marker;
        std::string text;
        bool passedOn;
    };
    const Case cases[] = {
        { "most", PaddedTo({ { "type", "SET_FLAG" }, { "marker", "most" } }, KelstoTestServer::kMaxMessageBytes).dump(),
          true },
        { "grown", grown, false },
        { "client state",
          json({ { "type", "UPDATE_CLIENT_STATE" },
                 { "marker", "client state" },
                 { "state", PaddedTo({ { "teamId", "red" } }, KelstoTestServer::kMaxClientStateBytes + 1) } })
              .dump(),
          false },
        { "team state",
          json({ { "type", "UPDATE_TEAM_STATE" },
                 { "marker", "team state" },
                 { "targetTeamId", "red" },
                 { "queue", json::array() },
                 { "state", PaddedTo(json::object(), KelstoTestServer::kMaxTeamStateBytes + 1) } })
              .dump(),
          false },
    };
    for (const Case& c : cases) {
        const size_t toldBefore = ServerMessages(*mSender).size();
        mSender->SendText(c.text);
        Fence(std::string("after ") + c.marker);
        EXPECT_EQ(Marked(*mReceiver, c.marker), c.passedOn ? 1u : 0u) << c.marker;
        const std::vector<std::string> told = ServerMessages(*mSender);
        ASSERT_EQ(told.size(), toldBefore + (c.passedOn ? 0 : 1)) << c.marker;
        if (!c.passedOn) {
            EXPECT_EQ(told.back().rfind(KelstoTestServer::kNotPassedOnMessage, 0), 0u) << told.back();
        }
    }
    // What was passed on is within what a client frames.
    for (const json& packet : mReceiver->Packets()) {
        EXPECT_LE(packet.dump().size(), kMaxReceivedMessageBytes);
    }
    // The team's stored save is still the empty one.
    mReceiver->Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "red" } });
    EXPECT_EQ(mReceiver->WaitFor("UPDATE_TEAM_STATE")["state"], json::object());
}

// The server parses as a client does: a packet nested deeper than a client takes is not
// passed on, whether the server reads only its header or all of it.
TEST_F(TestServerBoundsTest, APacketIsPassedOnOnlyWhenAClientCanParseIt) {
    struct Case {
        int levels;
        bool whole; // a "clientId" of the sender's own makes the server read it whole
    };
    const Case cases[] = { { kMaxMessageDepth, false }, { kMaxMessageDepth + 1, false }, { kMaxMessageDepth + 2, false },
                           { kMaxMessageDepth, true },  { kMaxMessageDepth + 1, true },  { kMaxMessageDepth + 2, true } };
    for (const Case& c : cases) {
        const std::string marker = std::to_string(c.levels) + (c.whole ? " whole" : " header");
        // The packet itself is the first level.
        const std::string text = "{\"type\":\"SET_FLAG\",\"marker\":\"" + marker + "\"," +
                                 (c.whole ? "\"clientId\":1," : "") + "\"x\":" + std::string(c.levels - 1, '[') +
                                 std::string(c.levels - 1, ']') + "}";
        bool clientParses = true;
        try {
            Message_Parse(text);
        } catch (const nlohmann::json::exception&) {
            clientParses = false;
        }
        EXPECT_EQ(clientParses, c.levels <= kMaxMessageDepth) << marker;
        mSender->SendText(text);
        Fence("after " + marker);
        EXPECT_EQ(Marked(*mReceiver, marker), clientParses ? 1u : 0u) << marker;
    }
}

TEST_F(TestServerBoundsTest, AConnectionThatDoesNotJoinIsClosedOnceItsTimeIsUp) {
    RawPeer idle(mServer.Port());
    ASSERT_TRUE(idle.Connected());
    ASSERT_TRUE(WaitWithin([&] { return mServer.OpenConnections() == 3; }));
    ASSERT_TRUE(mClock->Advance((KelstoTestServer::kJoinTimeoutMs - 1) * kNsPerMs, 0));
    EXPECT_EQ(mServer.OpenConnections(), 3u);
    ASSERT_TRUE(mClock->Advance(kNsPerMs, 0));
    EXPECT_EQ(mServer.OpenConnections(), 2u) << "the two that joined stay";
    Fence("after the time");
}

// Bounds small enough for a few packets to pass them.
constexpr KelstoTestServer::KeptBytes kSmallBounds { .recorded = 4u << 20, .recordedPerConnection = 1u << 20,
                                                     .teams = 2u << 20 };

class TestServerKeptBytesTest : public TestServerBoundsTest {
  protected:
    void SetUp() override {}

    void Start() {
        ASSERT_TRUE(mSmall.Start());
        mSender = std::make_unique<RawPeer>(mSmall.Port());
        mReceiver = std::make_unique<RawPeer>(mSmall.Port());
        ASSERT_NE(mSender->Join("ZQVbounds", "red"), 0u);
        ASSERT_NE(mReceiver->Join("ZQVbounds", "red"), 0u);
    }

    KelstoTestServer mSmall { mClock, kSmallBounds };
};

// Connections that never join send many large packets: the server keeps the newest of
// each within its share, and no more than its bound in all.
TEST_F(TestServerKeptBytesTest, TheKeptPacketsStayWithinTheirBytesByConnectionAndInAll) {
    Start();
    const size_t large = kSmallBounds.recordedPerConnection / 4;
    std::vector<std::unique_ptr<RawPeer>> strangers;
    uint64_t sent = mSmall.BytesRead();
    const size_t perConnection = kSmallBounds.recordedPerConnection / large + 2;
    const size_t connections = kSmallBounds.recorded / kSmallBounds.recordedPerConnection + 2;
    for (size_t n = 0; n < connections; n++) {
        strangers.push_back(std::make_unique<RawPeer>(mSmall.Port()));
        for (size_t packet = 0; packet < perConnection; packet++) {
            strangers.back()->SendText(PaddedText(std::to_string(n) + "/" + std::to_string(packet), large));
            sent += large + 1;
        }
        // Read whole before the next connection writes, so that the kept ones follow the
        // connections' order.
        ASSERT_TRUE(WaitWithin([&] { return mSmall.BytesRead() >= sent; }));
        if (n == 0) {
            EXPECT_LE(mSmall.RecordedBytes(), kSmallBounds.recordedPerConnection + 3 * 1024u)
                << "one connection's share, and the joins'";
        }
    }
    EXPECT_LE(mSmall.RecordedBytes(), kSmallBounds.recorded);
    EXPECT_GT(mSmall.RecordedBytes(), kSmallBounds.recorded - 2 * large);
    const std::vector<json> kept = mSmall.Received();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().value("marker", ""),
              std::to_string(connections - 1) + "/" + std::to_string(perConnection - 1));
    const auto first = std::find_if(kept.begin(), kept.end(),
                                    [](const json& packet) { return packet.value("marker", "").rfind("0/", 0) == 0; });
    EXPECT_EQ(first, kept.end()) << "the first connection's went first in all";
}

// Queues of many teams: the kept bytes stay within the bound in all, and the newest
// team's queue is whole.
TEST_F(TestServerKeptBytesTest, TeamQueuesStayWithinTheirBytesInAll) {
    Start();
    const size_t large = kSmallBounds.teams / 8;
    const size_t teams = 6;
    for (size_t team = 0; team < teams; team++) {
        for (int packet = 0; packet < 2; packet++) {
            mSender->Send(PaddedTo({ { "type", "SET_FLAG" },
                                     { "targetTeamId", "team " + std::to_string(team) },
                                     { "addToQueue", true },
                                     { "marker", std::to_string(team) + "/" + std::to_string(packet) } },
                                   large));
        }
    }
    Fence("queued");
    EXPECT_LE(mSmall.KeptTeamBytes(), kSmallBounds.teams);
    EXPECT_GT(mSmall.KeptTeamBytes(), kSmallBounds.teams / 2);
    mReceiver->Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "team " + std::to_string(teams - 1) } });
    const json answer = mReceiver->WaitFor("UPDATE_TEAM_STATE");
    ASSERT_EQ(answer["queue"].size(), 2u);
    EXPECT_EQ(json::parse(answer["queue"][1].get<std::string>())["marker"], std::to_string(teams - 1) + "/1");
    mReceiver->Send({ { "type", "REQUEST_TEAM_STATE" }, { "targetTeamId", "team 0" } });
    EXPECT_LT(mReceiver->WaitFor("UPDATE_TEAM_STATE")["queue"].size(), 2u) << "the oldest made way";
}

} // namespace

}  // namespace test_server_bounds_test
} // namespace qztest
