// The queue of packets waiting to be written: one per-frame packet of each type waits
// per teammate, the newest; the team's progress stays past the caps and past the end of
// a connection; a closed queue (its session over) takes nothing; what it cannot hold is
// told.
#include "port/Network/Kelsto/KelstoOutgoing.h"
#include "port/Network/Kelsto/KelstoPacketBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qztest {
namespace outgoing_queue_test {

namespace {

using json = nlohmann::json;
using Admission = KelstoOutgoingQueue::Admission;

constexpr size_t kCap = 8;

json Update(uint32_t target, int frame) {
    return { { "type", "PLAYER_UPDATE" }, { "targetClientId", target }, { "frame", frame } };
}

json Flag(int n) {
    return { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 }, { "n", n } };
}

Admission Push(KelstoOutgoingQueue& queue, const json& packet, bool connected = true) {
    return queue.Push(packet, Kelsto_PacketBytes(packet), connected);
}

// Every waiting packet, taken out oldest first.
std::vector<json> TakeAll(KelstoOutgoingQueue& queue) {
    std::vector<json> packets;
    while (std::optional<json> packet = queue.Pop()) {
        packets.push_back(std::move(*packet));
    }
    return packets;
}

// The packets' "type" and, where they have one, "frame" or "n", in order.
std::vector<std::string> Shown(const std::vector<json>& packets) {
    std::vector<std::string> shown;
    for (const json& packet : packets) {
        std::string text = packet["type"].get<std::string>();
        for (const char* key : { "frame", "n" }) {
            if (packet.contains(key)) {
                text += " " + packet[key].dump();
            }
        }
        shown.push_back(text);
    }
    return shown;
}

std::vector<std::string> TakeShown(KelstoOutgoingQueue& queue) {
    return Shown(TakeAll(queue));
}

KelstoOutgoingQueue OpenQueue(size_t cap = kCap, size_t capBytes = SIZE_MAX) {
    KelstoOutgoingQueue queue(cap, capBytes);
    queue.Open();
    return queue;
}

// A queue full of player updates, one for each of teammates 1 to kCap, frames 0 to kCap - 1.
KelstoOutgoingQueue FullOfUpdates() {
    KelstoOutgoingQueue queue = OpenQueue();
    for (size_t n = 0; n < kCap; n++) {
        EXPECT_EQ(Push(queue, Update(static_cast<uint32_t>(1 + n), static_cast<int>(n))), Admission::Queued);
    }
    return queue;
}

// Each per-frame type keeps one waiting packet per teammate, the newest, in the place of
// the first; a full player update stays full, with its animation, when a plain one
// follows it, whatever the cap.
TEST(OutgoingQueueTest, OnePerFramePacketOfEachTypeWaitsPerTeammate) {
    KelstoOutgoingQueue queue = OpenQueue(1000);
    EXPECT_EQ(Push(queue, Update(1, 0)), Admission::Queued);
    EXPECT_EQ(Push(queue, Update(2, 1)), Admission::Queued);
    EXPECT_EQ(Push(queue, Flag(0)), Admission::Queued);
    for (const char* type : { "PLAYER_ANIM", "PLAYER_SUBRANGE", "PLAYER_SFX", "FIGHT_UPDATE", "DRASP_UPDATE" }) {
        for (int frame = 10; frame < 13; frame++) {
            EXPECT_EQ(Push(queue, { { "type", type }, { "targetClientId", 1u }, { "frame", frame } }),
                      frame == 10 ? Admission::Queued : Admission::Replaced)
                << type;
        }
    }
    EXPECT_EQ(Push(queue, Update(1, 2)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(2, 3)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(1, 4)), Admission::Replaced);
    EXPECT_EQ(TakeShown(queue),
              (std::vector<std::string> { "PLAYER_UPDATE 4", "PLAYER_UPDATE 3", "SET_FLAG 0", "PLAYER_ANIM 12",
                                          "PLAYER_SUBRANGE 12", "PLAYER_SFX 12", "FIGHT_UPDATE 12",
                                          "DRASP_UPDATE 12" }));

    json full = { { "type", "PLAYER_UPDATE_FULL" }, { "targetClientId", 1u }, { "anim_id", 7 }, { "frame", 5 } };
    EXPECT_EQ(Push(queue, full), Admission::Queued);
    EXPECT_EQ(Push(queue, Update(1, 6)), Admission::Replaced);
    const std::vector<json> merged = TakeAll(queue);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0]["type"], "PLAYER_UPDATE_FULL");
    EXPECT_EQ(merged[0]["anim_id"], 7);
    EXPECT_EQ(merged[0]["frame"], 6);
}

// Each kind of progress a full queue keeps, in place of the oldest per-frame packet.
TEST(OutgoingQueueTest, AFullQueueKeepsEveryKindOfProgress) {
    const json progress[] = {
        { { "type", "SET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 }, { "n", 0 } },
        { { "type", "UNSET_FLAG" }, { "flagSpace", 0 }, { "flag", 41 }, { "n", 1 } },
        { { "type", "COLLECT_ITEM" }, { "kind", 2 }, { "id", 17 }, { "n", 2 } },
        { { "type", "ITEM_COUNT" }, { "item", 5 }, { "count", 30 }, { "n", 3 } },
        { { "type", "PLINKET_SPAWN" }, { "piece", 9 }, { "n", 4 } },
        { { "type", "UPDATE_TEAM_STATE" }, { "state", { { "flags", { 1, 2 } } } }, { "queue", json::array() }, { "n", 5 } },
        { { "type", "PLAYER_TRANSFORM" }, { "id", 3 }, { "n", 6 } },
    };
    for (const json& packet : progress) {
        KelstoOutgoingQueue queue = FullOfUpdates();
        EXPECT_EQ(Push(queue, packet), Admission::Queued) << packet.dump();
        EXPECT_EQ(queue.Size(), kCap);
        const std::vector<std::string> shown = TakeShown(queue);
        EXPECT_EQ(shown.front(), "PLAYER_UPDATE 1") << packet.dump();
        EXPECT_EQ(shown.back(), Shown({ packet }).front());
    }
}

// A full queue still takes a teammate's newer update in place of its waiting one, and
// lets go of per-frame packets for a teammate none waits for.
TEST(OutgoingQueueTest, AFullQueueKeepsTheNewestPlayerUpdates) {
    KelstoOutgoingQueue queue = FullOfUpdates();
    EXPECT_EQ(Push(queue, Update(1, 100)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(2, 101)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(kCap + 1, 103)), Admission::Dropped);
    EXPECT_EQ(Push(queue, { { "type", "PLAYER_ANIM" }, { "id", 4 } }), Admission::Dropped);
    EXPECT_EQ(Push(queue, { { "type", "PLAYER_SUBRANGE" }, { "end", 0.5 } }), Admission::Dropped);
    const std::vector<std::string> expected = { "PLAYER_UPDATE 100", "PLAYER_UPDATE 101", "PLAYER_UPDATE 2",
                                                "PLAYER_UPDATE 3",   "PLAYER_UPDATE 4",   "PLAYER_UPDATE 5",
                                                "PLAYER_UPDATE 6",   "PLAYER_UPDATE 7" };
    EXPECT_EQ(TakeShown(queue), expected);
}

// Progress first takes the places of the per-frame packets; the first it finds none for
// is kept past the cap and told as an overflow, once until the queue empties.
TEST(OutgoingQueueTest, ProgressPastWhatTheQueueHoldsIsKeptAndToldOnce) {
    KelstoOutgoingQueue queue = FullOfUpdates();
    for (int n = 0; n < static_cast<int>(kCap); n++) {
        EXPECT_EQ(Push(queue, Flag(n)), Admission::Queued);
    }
    EXPECT_EQ(Push(queue, Update(1, 100)), Admission::Dropped);
    EXPECT_EQ(Push(queue, Flag(8)), Admission::Overflowed);
    EXPECT_EQ(Push(queue, Flag(9)), Admission::Queued);
    EXPECT_EQ(queue.Size(), kCap + 2);
    std::vector<std::string> flags;
    for (int n = 0; n < 10; n++) {
        flags.push_back("SET_FLAG " + std::to_string(n));
    }
    EXPECT_EQ(TakeShown(queue), flags);
    for (int n = 0; n < static_cast<int>(kCap); n++) {
        EXPECT_EQ(Push(queue, Flag(n)), Admission::Queued);
    }
    EXPECT_EQ(Push(queue, Flag(8)), Admission::Overflowed);
}

// The cap in bytes counts as the cap in packets does.
TEST(OutgoingQueueTest, TheByteCapKeepsProgressAsTheCountDoes) {
    const size_t updateBytes = Kelsto_PacketBytes(Update(1, 0));
    KelstoOutgoingQueue queue = OpenQueue(1000, 4 * updateBytes);
    for (int n = 0; n < 4; n++) {
        EXPECT_EQ(Push(queue, Update(static_cast<uint32_t>(1 + n), n)), Admission::Queued);
    }
    EXPECT_EQ(Push(queue, Update(2, 100)), Admission::Replaced);
    EXPECT_EQ(Push(queue, Update(5, 101)), Admission::Dropped);
    // Smaller than an update: one update makes room for it.
    EXPECT_EQ(Push(queue, { { "type", "SET_FLAG" }, { "n", 0 } }), Admission::Queued);
    EXPECT_LE(queue.Bytes(), 4 * updateBytes);
    EXPECT_EQ(TakeShown(queue), (std::vector<std::string> { "PLAYER_UPDATE 100", "PLAYER_UPDATE 2",
                                                            "PLAYER_UPDATE 3", "SET_FLAG 0" }));
    EXPECT_EQ(queue.Bytes(), 0u);
}

// A packet not wholly written goes back in front, and a newer update still finds it;
// one put back while a newer update waits for its teammate is let go.
TEST(OutgoingQueueTest, PacketsPutBackGoFirstAndTheirUpdatesAreReplaced) {
    KelstoOutgoingQueue queue = OpenQueue(4);
    EXPECT_EQ(Push(queue, Update(1, 0)), Admission::Queued);
    EXPECT_EQ(Push(queue, Flag(0)), Admission::Queued);
    std::optional<json> unsent = queue.Pop();
    ASSERT_TRUE(unsent.has_value());
    queue.PutBack(std::move(*unsent));
    EXPECT_EQ(Push(queue, Update(1, 1)), Admission::Replaced);
    unsent = queue.Pop();
    EXPECT_EQ(Push(queue, Update(1, 2)), Admission::Queued);
    queue.PutBack(std::move(*unsent));
    EXPECT_EQ(TakeShown(queue), (std::vector<std::string> { "SET_FLAG 0", "PLAYER_UPDATE 2" }));
}

// The end of a connection keeps the team's progress alone, for the next join; while
// the client is not connected, the progress is all it takes.
TEST(OutgoingQueueTest, OnlyTheProgressOutlivesItsConnection) {
    KelstoOutgoingQueue queue = OpenQueue(1000);
    const json connectionOwn[] = {
        Update(1, 0),
        { { "type", "MAP_LOAD" }, { "n", 1 } },
        { { "type", "REQUEST_TEAM_STATE" }, { "n", 2 } },
        { { "type", "UPDATE_TEAM_STATE" }, { "state", json::object() }, { "n", 3 } },
        { { "type", "FIGHT_UPDATE" }, { "n", 4 } },
        { { "type", "SCOPED_FLAG" }, { "targetClientId", 2 }, { "n", 5 } },
    };
    const json progress[] = {
        Flag(10),
        { { "type", "ITEM_COUNT" }, { "item", 28 }, { "count", 3 }, { "n", 11 } },
        { { "type", "SET_ABILITY" }, { "move", 3 }, { "value", 1 }, { "n", 12 } },
        { { "type", "PUZZLE_COUNT" }, { "counter", 1 }, { "delta", 1 }, { "n", 13 } },
    };
    for (size_t n = 0; n < std::size(connectionOwn); n++) {
        EXPECT_EQ(Push(queue, connectionOwn[n]), Admission::Queued);
        if (n < std::size(progress)) {
            EXPECT_EQ(Push(queue, progress[n]), Admission::Queued);
        }
    }
    queue.EndConnection();
    for (const json& packet : connectionOwn) {
        EXPECT_EQ(Push(queue, packet, false), Admission::Dropped) << packet.dump();
    }
    EXPECT_EQ(Push(queue, Flag(14), false), Admission::Queued);
    EXPECT_EQ(TakeShown(queue), (std::vector<std::string> { "SET_FLAG 10", "ITEM_COUNT 11", "SET_ABILITY 12",
                                                            "PUZZLE_COUNT 13", "SET_FLAG 14" }));
}

// A closed queue lets go of what waited and takes nothing, nor a packet put back, until
// it opens again, empty.
TEST(OutgoingQueueTest, AClosedQueueTakesNothing) {
    KelstoOutgoingQueue queue = OpenQueue();
    EXPECT_EQ(Push(queue, Flag(0)), Admission::Queued);
    std::optional<json> unsent = queue.Pop();
    EXPECT_EQ(Push(queue, Flag(1)), Admission::Queued);
    queue.Close();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(Push(queue, Flag(2)), Admission::Dropped);
    queue.PutBack(std::move(*unsent));
    EXPECT_EQ(queue.Size(), 0u);
    queue.Open();
    EXPECT_EQ(Push(queue, Flag(3)), Admission::Queued);
    EXPECT_EQ(TakeShown(queue), (std::vector<std::string> { "SET_FLAG 3" }));
}

} // namespace

} // namespace outgoing_queue_test
} // namespace qztest
